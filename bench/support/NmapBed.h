#pragma once

// What a benchmark set beside nmap in network namespaces needs of the machine.
#include "support/NetNamespace.h"

#include <string>

namespace uvv::bench {

// Why namespaces cannot be built here or nmap is missing, or empty when the benchmark can run.
inline std::string nmapBedUnavailable() {
    if (std::string why = test::NetTestBed::unavailableReason(); !why.empty()) return why;
    if (test::runCommand("nmap --version").status != 0)
        return "nmap is not installed (Debian package nmap)";
    return {};
}

}  // namespace uvv::bench
