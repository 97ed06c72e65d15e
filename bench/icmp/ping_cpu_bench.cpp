// CPU used by the Ping page over a long run: by default 6 rounds of 10 attempts to 127.0.0.1 with
// a 1-second delay between them, through the real echo service and the page's waits. Beside it,
// at the same time, the system's ping sends as many echoes at the same interval to the same
// address. Prints the page's CPU time per echo (getrusage) as the median over the rounds with its
// quartiles and range, ping's CPU time per echo over its whole run (wait4) less its start-up, and
// their ratio.
//   ping_cpu_bench [rounds] [attempts-per-round] [delay-seconds]
#include "shell/core/Shell.h"
#include "shell/core/ShellState.h"
#include "shell/waits/Waits.h"
#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/PingPage.h"
#include "icmp/ui/PingTarget.h"
#include "platform/LinuxIcmpService.h"
#include "platform/NameResolver.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTreeWidget>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/SelfUsage.h"
#include "support/Spread.h"

namespace {

using namespace uvv;

class PrintingPrompts : public Prompts {
public:
    QCoro::Task<> message(QString text, MessageIcon, QString) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        co_return;
    }
    QCoro::Task<bool> askYesNo(QString, MessageIcon, QString) override { co_return false; }
    QCoro::Task<QString> inputText(QString, QString, QPoint) override { co_return QString(); }
};

// Loopback only: the address names itself, and its name is fixed, so no name server is asked.
class LoopbackResolver : public NameResolver {
public:
    QList<QHostAddress> addressesOf(const QString& host) override {
        if (host == QStringLiteral("127.0.0.1")) return {QHostAddress(QHostAddress::LocalHost)};
        return {};
    }
    std::optional<QString> nameOf(const QHostAddress& address) override {
        if (address == QHostAddress(QHostAddress::LocalHost)) return QStringLiteral("localhost");
        return std::nullopt;
    }
};

// A shell whose busy ticks and end of activity wait as the main window's do (50 and 80 ms with
// the window answering), without drawing anything.
class BenchShell : public Shell {
public:
    BenchShell() { platform_.prompts = &prompts_; }
    void SetStatusText(const QString&) override {}
    void BeginActivity() override {
        state_.Busy = true;
        state_.Idle = false;
    }
    QCoro::Task<> ActivityTick() override {
        BeginActivity();
        co_await PauseSeconds(0.05, &stopSignal(), EndsOn::Close);
    }
    QCoro::Task<> EndActivity() override {
        co_await PauseSeconds(0.08, &stopSignal(), EndsOn::Close);
        FinishActivity();
    }
    void BlinkActivity() override { BeginActivity(); }
    void FinishActivity() override {
        state_.Idle = true;
        state_.Busy = false;
    }
    void SelectCurrentButton() override {}
    QCoro::Task<int> runModal(QDialog&) override { co_return QDialog::Rejected; }
    ShellState& state() override { return state_; }
    Platform& platform() override { return platform_; }

private:
    PrintingPrompts prompts_;
    ShellState state_;
    Platform platform_;
};

using uvv::bench::cpuSeconds;

// Starts the system's ping at 127.0.0.1 with `count` echoes every `interval` seconds; its pid.
pid_t startPing(int count, const QString& interval) {
    const std::string countText = std::to_string(count);
    const std::string intervalText = interval.toStdString();
    const char* argv[] = {"ping", "-n", "-q", "-c", countText.c_str(), "-i", intervalText.c_str(),
                          "127.0.0.1", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "ping", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The CPU seconds a ping started as `pid` used, once it has ended with every echo answered.
std::optional<double> pingCpu(pid_t pid) {
    int status = 0;
    rusage usage{};
    if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return cpuSeconds(usage);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 6);
    const int attempts = std::max(1, argc > 2 ? std::atoi(argv[2]) : 10);
    const QString delay = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("1");

    BenchShell shell;
    LoopbackResolver resolver;
    LinuxIcmpService icmp;
    shell.platform().resolver = &resolver;
    shell.platform().icmp = &icmp;
    PingTraceroute engine(icmp);
    PingTarget target;
    QGroupBox frame;
    QComboBox hostBox;
    hostBox.setEditable(true);
    hostBox.setEditText(QStringLiteral("127.0.0.1"));
    PingPage page(shell, &frame, &hostBox, engine, target);
    page.form().PingTimes->setText(QString::number(attempts));
    page.form().PingDelay->setText(delay);

    // ping's start-up and one echo, taken off its long run below like for like.
    std::vector<double> singles;
    for (int i = 0; i < 5; ++i)
        if (const auto cpu = pingCpu(startPing(1, delay))) singles.push_back(*cpu);
    const int echoes = rounds * attempts;
    const pid_t ping = startPing(echoes, delay);
    std::vector<double> pageMsPerEcho, pageShare;
    int failed = 0;
    QElapsedTimer wall;
    wall.start();
    for (int r = 0; r < rounds; ++r) {
        rusage before{};
        rusage after{};
        QElapsedTimer round;
        getrusage(RUSAGE_SELF, &before);
        round.start();
        QCoro::waitFor(page.PingStart_Click());
        const double roundSeconds = double(round.nsecsElapsed()) / 1e9;
        getrusage(RUSAGE_SELF, &after);
        QTreeWidget* rows = page.form().PINGLV;
        int answered = 0;
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            if (rows->topLevelItem(i)->text(4) == QStringLiteral("Success")) ++answered;
        if (answered != attempts) {
            std::fprintf(stderr, "round %d: %d of %d answered; left out\n", r, answered, attempts);
            ++failed;
            continue;
        }
        const double cpu = cpuSeconds(after) - cpuSeconds(before);
        pageMsPerEcho.push_back(cpu * 1000.0 / attempts);
        pageShare.push_back(100.0 * cpu / roundSeconds);
    }
    const double pageWall = double(wall.nsecsElapsed()) / 1e9;

    std::optional<double> pingMsPerEcho;
    const std::optional<double> pingTotal = pingCpu(ping);
    if (pingTotal && !singles.empty() && echoes > 1)
        pingMsPerEcho = (*pingTotal - uvv::bench::median(singles)) * 1000.0 / (echoes - 1);

    std::printf("ping page: %d rounds of %d attempts, delay %s s, %.1f s in all; system ping "
                "beside it with %d echoes at the same interval\n",
                rounds, attempts, qPrintable(delay), pageWall, rounds * attempts);
    uvv::bench::printSpread("page CPU per echo", "ms", pageMsPerEcho, failed);
    uvv::bench::printSpread("page CPU share of one core", "%", pageShare, failed);
    if (!pingMsPerEcho) {
        std::printf("%-28s not measured (ping %s)\n", "ping CPU per echo",
                    ping > 0 ? "did not answer every echo" : "could not be started");
        return 1;
    }
    std::printf("%-28s %8.3f ms over its whole run, less its start-up and first echo "
                "(%.3f ms, median of %zu one-echo runs)\n",
                "ping CPU per echo", *pingMsPerEcho, uvv::bench::median(singles) * 1000.0,
                singles.size());
    if (!pageMsPerEcho.empty() && *pingMsPerEcho > 0)
        std::printf("%-28s %8.1f (quartiles %.1f .. %.1f)\n", "page / ping CPU per echo",
                    uvv::bench::median(pageMsPerEcho) / *pingMsPerEcho,
                    uvv::bench::quantile(pageMsPerEcho, 0.25) / *pingMsPerEcho,
                    uvv::bench::quantile(pageMsPerEcho, 0.75) / *pingMsPerEcho);
    return pageMsPerEcho.size() == static_cast<std::size_t>(rounds) ? 0 : 1;
}
