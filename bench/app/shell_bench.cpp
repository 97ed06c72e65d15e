// Figures of the application shell: time from process start to the main window being shown,
// CPU time spent by a 2-second PauseSeconds, and resident memory of the idle window.
// With --startup it only prints "shown" once the main window is up and ends: startup_bench times
// that beside a Qt hello-world.
#include "shell/core/Waits.h"
#include "app/ProductionPlatform.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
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

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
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
        std::printf("shown\n");
        std::fflush(stdout);
        window->hide();
        return 0;
    }

    const double cpuBefore = cpuSeconds();
    uvv::PauseSeconds(2.0);
    const double pauseCpu = cpuSeconds() - cpuBefore;

    uvv::PauseSeconds(1.0);
    const long rss = residentKiB();

    std::printf("start-up to window shown: %.0f ms (platform %s)\n", shownMs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("PauseSeconds(2) CPU time: %.4f s = %.3f%% of one core (target < 2%%)\n",
                pauseCpu, pauseCpu / 2.0 * 100.0);
    std::printf("idle window resident memory: %ld KiB\n", rss);
    window->hide();
    return 0;
}
