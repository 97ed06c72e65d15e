#include "icmp/ui/EchoRowIcon.h"

#include "icmp/core/EchoTexts.h"
#include "shell/core/Activity.h"
#include "shell/ui/Icons.h"

#include <array>

namespace uvv {

QIcon EchoRowIcon(std::optional<std::int64_t> roundTripMicroseconds) {
    static const QIcon noReply = icons::noReplyIcon();
    static std::array<QIcon, icons::kResponseTimeIconCount + 1> meters;
    if (!roundTripMicroseconds) return noReply;
    const int index = ResponseTimeIcon(IconMilliseconds(*roundTripMicroseconds));
    if (index < 1 || index > icons::kResponseTimeIconCount) return {};
    QIcon& icon = meters[static_cast<std::size_t>(index)];
    if (icon.isNull()) icon = icons::responseTimeIcon(index);
    return icon;
}

}  // namespace uvv
