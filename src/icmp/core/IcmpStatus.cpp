#include "IcmpStatus.h"

namespace uvv {

QString GetIcmpStatusText(std::int32_t status) {
    switch (status) {
        case -1: return QStringLiteral("bad IP format");
        case 0: return QStringLiteral("success");
        case 500: return QStringLiteral("ping timeout");
        case 11001: return QStringLiteral("buffer too small");
        case 11002: return QStringLiteral("network unreachable");
        case 11003: return QStringLiteral("host unreachable");
        case 11004: return QStringLiteral("protocol unreachable");
        case 11005: return QStringLiteral("port unreachable");
        case 11006: return QStringLiteral("no resources");
        case 11007: return QStringLiteral("bad option");
        case 11008: return QStringLiteral("hardware error");
        case 11009: return QStringLiteral("packet too big");
        case 11010: return QStringLiteral("request timed out");
        case 11011: return QStringLiteral("bad request");
        case 11012: return QStringLiteral("bad route");
        case 11013: return QStringLiteral("ttl expired transit");
        case 11014: return QStringLiteral("ttl expired reassem");
        case 11015: return QStringLiteral("parameter problem");
        case 11016: return QStringLiteral("source quench");
        case 11017: return QStringLiteral("option too big");
        case 11018: return QStringLiteral("bad destination");
        case 11019: return QStringLiteral("address deleted");
        case 11020: return QStringLiteral("special mtu change");
        case 11021: return QStringLiteral("mtu change");
        case 11022: return QStringLiteral("unload");
        case 11023: return QStringLiteral("address added");
        case 11050: return QStringLiteral("general failure");
        case 11255: return QStringLiteral("pending");
        default: return QStringLiteral("unknown  msg returned");
    }
}

QString TitleCase(const QString& text) {
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i == 0 || result[i - 1] == u' ') result[i] = result[i].toUpper();
    }
    return result;
}

}  // namespace uvv
