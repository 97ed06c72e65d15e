// CPU used by the Ping page over a long run: by default 60 attempts to 127.0.0.1 with a 1-second
// delay between them, through the real echo service and the page's waits. Prints the process's
// user and system CPU time (getrusage) for the run, beside its wall-clock time.
//   ping_cpu_bench [attempts] [delay-seconds]
#include "shell/core/Shell.h"
#include "shell/core/ShellState.h"
#include "shell/core/Waits.h"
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

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace uvv;

class PrintingPrompts : public Prompts {
public:
    void message(const QString& text, MessageIcon, const QString&) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, MessageIcon, const QString&) override { return false; }
    QString inputText(const QString&, const QString&, QPoint) override { return {}; }
};

// Loopback only: the address names itself, and its name is fixed, so no name server is asked.
class LoopbackResolver : public NameResolver {
public:
    std::optional<Ipv4Bytes> hostByName(const QString& host) override {
        if (host == QStringLiteral("127.0.0.1")) return Ipv4Bytes{127, 0, 0, 1};
        return std::nullopt;
    }
    std::optional<QString> hostByAddr(const Ipv4Bytes& address) override {
        if (address == Ipv4Bytes{127, 0, 0, 1}) return QStringLiteral("localhost");
        return std::nullopt;
    }
};

// A shell whose busy ticks and end of activity wait as the main window's do (50 and 80 ms with
// the event loop running), without drawing anything.
class BenchShell : public Shell {
public:
    BenchShell() { platform_.prompts = &prompts_; }
    void SetStatusText(const QString&) override {}
    void BeginActivity() override {
        state_.Busy = true;
        state_.Idle = false;
    }
    void ActivityTick() override {
        BeginActivity();
        PauseSeconds(0.05);
    }
    void EndActivity() override {
        PauseSeconds(0.08);
        state_.Idle = true;
        state_.Busy = false;
    }
    void SelectCurrentButton() override {}
    int runModal(QDialog&) override { return QDialog::Rejected; }
    ShellState& state() override { return state_; }
    Platform& platform() override { return platform_; }

private:
    PrintingPrompts prompts_;
    ShellState state_;
    Platform platform_;
};

double cpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6 +
           double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int attempts = argc > 1 ? std::atoi(argv[1]) : 60;
    const QString delay = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("1");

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

    rusage before{};
    rusage after{};
    QElapsedTimer wall;
    getrusage(RUSAGE_SELF, &before);
    wall.start();
    page.PingStart_Click();
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    getrusage(RUSAGE_SELF, &after);

    QTreeWidget* rows = page.form().PINGLV;
    int answered = 0;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (rows->topLevelItem(i)->text(4) == QStringLiteral("Success")) ++answered;
    const double user = double(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                        double(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6;
    const double cpu = cpuSeconds(after) - cpuSeconds(before);
    std::printf("ping %d attempts, delay %s s: %d rows, %d answered\n", attempts,
                qPrintable(delay), rows->topLevelItemCount(), answered);
    std::printf("wall %.2f s, cpu %.3f s (user %.3f s, system %.3f s), %.2f%% of one core\n",
                wallSeconds, cpu, user, cpu - user, 100.0 * cpu / wallSeconds);
    return answered == attempts ? 0 : 1;
}
