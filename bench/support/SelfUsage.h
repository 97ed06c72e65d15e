#pragma once

// What this process has used so far: CPU time and resident memory.
#include <sys/resource.h>

#include <fstream>
#include <string>

namespace uvv::bench {

// User plus system seconds in a resource usage record.
inline double cpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6 +
           double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) / 1e6;
}

// User plus system seconds this process has used.
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return cpuSeconds(u);
}

// This process's resident memory in KiB (VmRSS), or -1 when it cannot be read.
inline long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

}  // namespace uvv::bench
