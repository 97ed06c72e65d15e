#include "ResultColumns.h"

#include "Numbers.h"

#include <utility>

namespace uvv {

namespace {

struct TableSpec {
    const char* key;
    const char* table;
    const char* toolTip;
    double margin;
    std::vector<std::pair<const char*, double>> columns;
};

const std::vector<TableSpec>& tables() {
    static const std::vector<TableSpec> specs = {
        {"DNS", "DNSLV",
         "DNS Results, Double-Click To Copy Row Data To Windows Clipboard and For Details", 100,
         {{"Name", 5}, {"Type", 1.5}, {"Data", 5.5}}},
        {"IP Scanner", "IPSCANLV",
         "IP Scan Results, Double-Click To Copy Row Data To Windows Clipboard", 150,
         {{"IP Address", 4}, {"Hostname", 10}}},
        {"Traceroute", "TRLV",
         "Traceroute Results, Double-Click To Copy Row Data To Windows Clipboard", 150,
         {{"Step", 1.5}, {"IP Address", 4}, {"MS", 1.5}, {"Hostname", 10}}},
        {"Ping", "PINGLV", "Ping Results, Double-Click To Copy Row Data To Windows Clipboard", 150,
         {{"IP Address", 4}, {"Bytes", 1.5}, {"MS", 2}, {"TTL", 1.5}, {"Status", 6}}},
        {"Port Scanner", "PORTSCANLV",
         "Port Scan Results, Double-Click To Copy Row Data To Windows Clipboard", 150,
         {{"Port", 2}, {"Status", 2}, {"Response", 15}}},
        {"LocalInfo", "LILV",
         "Local Information Results, Double-Click To Copy Row Data To Windows Clipboard", 150,
         {{"Item", 5}, {"Value", 15}}},
    };
    return specs;
}

const TableSpec* find(const QString& key) {
    for (const TableSpec& t : tables())
        if (key == QLatin1String(t.key)) return &t;
    return nullptr;
}

}  // namespace

QString ResultTableName(const QString& pageKey) {
    const TableSpec* t = find(pageKey);
    return t ? QString::fromLatin1(t->table) : QString();
}

QString ResultTableToolTip(const QString& pageKey) {
    const TableSpec* t = find(pageKey);
    return t ? QString::fromLatin1(t->toolTip) : QString();
}

std::vector<ResultColumn> ResultColumnsFor(const QString& pageKey, double tableWidthTwips) {
    std::vector<ResultColumn> out;
    const TableSpec* t = find(pageKey);
    if (!t) return out;
    const double u = static_cast<double>(roundHalfEven((tableWidthTwips - t->margin) / 12.0));
    for (const auto& [title, factor] : t->columns)
        out.push_back({QString::fromLatin1(title), u * factor});
    return out;
}

}  // namespace uvv
