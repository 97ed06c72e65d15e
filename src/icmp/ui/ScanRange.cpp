#include "icmp/ui/ScanRange.h"

#include "shell/core/Numbers.h"
#include "icmp/ui/AddressText.h"
#include "platform/Addresses.h"

namespace uvv {

QString ScanRange::addressText(int part) const {
    if (ipv6) return AddressText(WithLastGroup(start, part));
    return prefix + u'.' + QString::number(part);
}

QString StartAddressProblem(const QString& startText) {
    if (startText.trimmed().isEmpty())
        return QStringLiteral("The Starting IP Address Field cannot be blank!");
    if (IsIpv6Text(startText)) {
        if (!Ipv6FromText(startText)) return QStringLiteral("Invalid IPv6 Address - Retry");
    } else if (!IsValidIP(startText)) {
        return QStringLiteral("Invalid IP Address - Retry");
    }
    return {};
}

std::variant<ScanRange, ScanInputProblem> ReadScanRange(const QString& startText,
                                                        const QString& endText) {
    if (const QString problem = StartAddressProblem(startText); !problem.isEmpty())
        return ScanInputProblem{problem, false};
    if (endText.trimmed().isEmpty())
        return ScanInputProblem{QStringLiteral("The Ending IP Address Field cannot be blank!"), true};
    ScanRange range;
    if (IsIpv6Text(startText)) {
        const std::optional<int> end = ParseHexGroup(endText);
        if (!end)
            return ScanInputProblem{
                QStringLiteral("Invalid IPv6 Address Group Found (0 To ffff Valid)"), true};
        range.ipv6 = true;
        range.start = *Ipv6FromText(startText);
        const Q_IPV6ADDR bytes = range.start.toIPv6Address();
        range.first = (bytes.c[14] << 8) | bytes.c[15];
        range.last = *end;
    } else {
        const double end = leadingNumber(endText);
        if (end < 0 || end > 255)
            return ScanInputProblem{
                QStringLiteral("Invalid IP Address Segment Found (0 To 255 Valid)"), true};
        range.prefix = TextBeforeLast(startText, u'.');
        range.first = static_cast<int>(leadingNumber(TextAfterLast(startText, u'.')));
        range.last = static_cast<int>(roundHalfEven(end));
    }
    if (range.first > range.last)
        return ScanInputProblem{QString::fromLatin1(kNothingToScan), true};
    return range;
}

}  // namespace uvv
