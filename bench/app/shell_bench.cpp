// Figures of the application shell: time from process start to the main window being shown,
// CPU time spent by PauseSeconds beside a plain event loop wait, and resident memory of the idle
// window. With --startup it only prints "shown" and its resident memory once the main window is up
// and ends: startup_bench times that beside a Qt hello-world.
#include "shell/waits/Waits.h"
#include "app/ProductionPlatform.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include "support/SelfUsage.h"
#include "support/Spread.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Age of this process in milliseconds, from the kernel's record of its start.
double processAgeMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // Field 22 (starttime) is the 20th after the command name and state.
    const double startTicks = fields.value(19).toDouble();
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return (upSeconds - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

// CPU seconds spent holding for `seconds` in a plain QEventLoop ended by a timer: Qt's own floor
// for waiting with the event loop running.
double eventLoopWaitCpu(double seconds) {
    const double before = uvv::bench::cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return uvv::bench::cpuSeconds() - before;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    uvv::ProductionPlatform platform;
    uvv::AppServices services = platform.services(dir.filePath(QStringLiteral("settings.ini")));
    services.runModal = [](QDialog&) { return int(QDialog::Rejected); };

    auto window = uvv::StartApplication(std::move(services));
    QCoreApplication::processEvents();
    const double shownMs = processAgeMs();
    if (app.arguments().contains(QStringLiteral("--startup"))) {
        std::printf("shown rss=%ld\n", uvv::bench::residentKiB());
        std::fflush(stdout);
        window->hide();
        return 0;
    }

    // PauseSeconds and a plain event loop wait take turns, one second each.
    constexpr int kRounds = 7;
    std::vector<double> pause, floor, ratio;
    for (int i = 0; i < kRounds; ++i) {
        const double before = uvv::bench::cpuSeconds();
        QCoro::waitFor(uvv::PauseSeconds(1.0, nullptr));
        pause.push_back((uvv::bench::cpuSeconds() - before) * 100.0);
        floor.push_back(eventLoopWaitCpu(1.0) * 100.0);
    }
    std::printf("start-up to window shown: %.0f ms (platform %s; startup_bench gives the spread)\n",
                shownMs, qPrintable(QGuiApplication::platformName()));
    uvv::bench::printSpread("PauseSeconds(1) CPU", "% of one core", pause);
    uvv::bench::printSpread("QEventLoop 1 s wait CPU", "% of one core", floor);
    std::printf("%-28s %+.3f points of one core, ratio %.2f (target: PauseSeconds under 2 %%)\n",
                "PauseSeconds over the floor", uvv::bench::median(pause) - uvv::bench::median(floor),
                uvv::bench::median(pause) / uvv::bench::median(floor));
    std::printf("idle window resident memory: %ld KiB (startup_bench compares it with Qt's floor)\n",
                uvv::bench::residentKiB());
    window->hide();
    return 0;
}
