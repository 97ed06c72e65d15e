#include "AnswerFacts.h"

#include <QStringList>

namespace uvv {

QString RcodeMnemonic(int rcode) {
    static const char* const kNames[] = {"NOERROR", "FORMERR",  "SERVFAIL", "NXDOMAIN",
                                         "NOTIMP",  "REFUSED",  "YXDOMAIN", "YXRRSET",
                                         "NXRRSET", "NOTAUTH",  "NOTZONE",  "DSOTYPENI"};
    if (rcode >= 0 && rcode < static_cast<int>(std::size(kNames)))
        return QString::fromLatin1(kNames[rcode]);
    switch (rcode) {
    case 16: return QStringLiteral("BADVERS");
    case 17: return QStringLiteral("BADKEY");
    case 18: return QStringLiteral("BADTIME");
    case 19: return QStringLiteral("BADMODE");
    case 20: return QStringLiteral("BADNAME");
    case 21: return QStringLiteral("BADALG");
    case 22: return QStringLiteral("BADTRUNC");
    case 23: return QStringLiteral("BADCOOKIE");
    default: return QStringLiteral("RCODE") + QString::number(rcode);
    }
}

QString AnswerFactsText(const AnswerFacts& f) {
    QStringList flags;
    const std::pair<bool, const char*> named[] = {{f.qr, "qr"}, {f.aa, "aa"}, {f.tc, "tc"},
                                                  {f.rd, "rd"}, {f.ra, "ra"}, {f.ad, "ad"},
                                                  {f.cd, "cd"}};
    for (const auto& [set, name] : named)
        if (set) flags << QString::fromLatin1(name);

    QString transport;
    switch (f.via) {
    case AnswerFacts::Via::Udp: transport = QStringLiteral("UDP"); break;
    case AnswerFacts::Via::Tcp:
        transport = f.tcpAfterTruncation ? QStringLiteral("TCP, the UDP answer was truncated")
                                         : QStringLiteral("TCP");
        break;
    }
    if (f.ednsDropped) transport += QStringLiteral(", asked again without EDNS after FORMERR");

    QString edns = QStringLiteral("no EDNS");
    if (f.edns) {
        edns = QStringLiteral("EDNS udp %1").arg(f.ednsPayload);
        if (f.ednsVersion != 0) edns += QStringLiteral(" version %1").arg(f.ednsVersion);
        if (f.ednsDo) edns += QStringLiteral(" do");
    }

    QStringList parts;
    parts << RcodeMnemonic(f.rcode);
    parts << QStringLiteral("flags ") + (flags.isEmpty() ? QStringLiteral("none") : flags.join(u' '));
    parts << f.server + QStringLiteral(" (") + transport + u')';
    parts << QStringLiteral("%1 ms").arg(f.milliseconds);
    parts << QStringLiteral("%1 bytes").arg(f.size);
    parts << edns;
    return parts.join(QStringLiteral("; "));
}

}  // namespace uvv
