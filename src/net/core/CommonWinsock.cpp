#include "CommonWinsock.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <atomic>

namespace uvv {

namespace {
std::atomic<int> g_starts{0};
}

bool SocketsStartup() {
    ++g_starts;
    return true;
}

void SocketsCleanup(Shell& shell) {
    int current = g_starts.load();
    while (current > 0 && !g_starts.compare_exchange_weak(current, current - 1)) {
    }
    if (current > 0) return;
    // A release without a start is the one way the release can fail here.
    shell.launch(shell.tell(QStringLiteral("Windows Sockets Error Occurred In Cleanup."),
                            MessageIcon::Information, kAppTitle));
}

int SocketsStartCount() { return g_starts.load(); }

}  // namespace uvv
