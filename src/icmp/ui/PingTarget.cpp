#include "icmp/ui/PingTarget.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

namespace uvv {

QCoro::Task<> TellIcmpUnavailable(Shell& shell, PingTarget& target, QString reason) {
    if (target.icmpNoticeShown || reason.trimmed().isEmpty()) co_return;
    target.icmpNoticeShown = true;
    co_await shell.tell(reason, MessageIcon::Information, kAppTitle);
}

}  // namespace uvv
