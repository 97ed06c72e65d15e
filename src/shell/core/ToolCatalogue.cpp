#include "ToolCatalogue.h"

#include <array>

namespace uvv {

std::optional<ToolEntry> ToolCatalogue(int index) {
    static const std::array<ToolEntry, 11> entries = {{
        {1, "DNS Lookup", "DNS", "DNS Utility", "DNSQuery", true, 1},
        {2, "IP Scanner", "IP Scanner", "IP Scanner Utility", "IPScanStart", false, 2},
        {3, "Traceroute", "Traceroute", "Traceroute Utility", "TRStartButton", true, 3},
        {4, "Ping", "Ping", "Ping Utility", "PingStart", true, 4},
        {5, "Whois", "Whois", "Whois Utility", "WhoisButton", false, 5},
        {6, "Finger", "Finger", "Finger Utility", "FingerButton", false, 6},
        {7, "Port Scanner", "Port Scanner", "Port Scanner Utility", "ScanPortsButton", false, 7},
        {8, "Time And Quote", "QOD", "Quote of the Day / Time Query", "GetTime", false, 8},
        {9, "Localhost", "LocalInfo", "Localhost Information (Your Machine)", "LIRefresh", false, 1},
        {11, "About", "", "About This Application", "", false, 1},
        {13, "Help", "", "Load The Help File", "", false, 1},
    }};
    for (const ToolEntry& e : entries)
        if (e.index == index) return e;
    return std::nullopt;
}

}  // namespace uvv
