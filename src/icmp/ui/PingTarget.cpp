#include "icmp/ui/PingTarget.h"

#include "app/core/AppInfo.h"
#include "app/core/Shell.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

namespace uvv {

void TellIcmpUnavailable(Shell& shell, PingTarget& target, const QString& reason) {
    if (target.icmpNoticeShown || reason.trimmed().isEmpty()) return;
    target.icmpNoticeShown = true;
    if (Prompts* prompts = shell.platform().prompts)
        prompts->message(reason, MessageIcon::Information, kAppTitle);
}

}  // namespace uvv
