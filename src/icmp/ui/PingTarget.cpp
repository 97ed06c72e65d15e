#include "icmp/ui/PingTarget.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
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
