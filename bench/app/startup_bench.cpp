// Start-up time of the program beside a Qt hello-world built the same way: each is started as a
// process in turn, and timed from the start until it reports its main window shown. Prints the
// median of each with the lowest and highest run, and what the program adds over Qt's floor.
// A run that fails or stays silent is reported and left out.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "support/Spread.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 15;

using uvv::bench::median;

struct Run {
    double ms;   // from start until "shown"
    long rssKiB;  // resident memory when shown
};

// Starts `program` and times it until it prints "shown"; nothing when it fails.
std::optional<Run> timeToShown(const QString& program, const QStringList& arguments) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    std::optional<double> shown;
    QByteArray output;
    while (!shown && process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
        if (output.contains("shown")) shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0 || !shown)
        return std::nullopt;
    output += process.readAllStandardOutput();
    const int at = output.indexOf("rss=");
    return Run{*shown, at < 0 ? -1 : output.mid(at + 4).trimmed().split('\n').value(0).toLong()};
}

struct Figure {
    std::vector<double> ms;
    std::vector<double> rssMiB;
    int failed = 0;
    void add(const std::optional<Run>& run) {
        if (!run) {
            ++failed;
            return;
        }
        ms.push_back(run->ms);
        if (run->rssKiB > 0) rssMiB.push_back(double(run->rssKiB) / 1024.0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Figure program, hello;
    timeToShown(QStringLiteral(UVV_QT_HELLO), {});  // loads the libraries into the page cache
    timeToShown(QStringLiteral(UVV_SHELL_BENCH), {QStringLiteral("--startup")});
    for (int i = 0; i < kRuns; ++i) {
        hello.add(timeToShown(QStringLiteral(UVV_QT_HELLO), {}));
        program.add(timeToShown(QStringLiteral(UVV_SHELL_BENCH), {QStringLiteral("--startup")}));
    }
    std::printf(
        "start to main window shown, platform %s, %d runs each, taking turns\n",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData(),
        kRuns);
    uvv::bench::printSpread("Qt hello-world", "ms", hello.ms, hello.failed);
    uvv::bench::printSpread("the program", "ms", program.ms, program.failed);
    if (!hello.ms.empty() && !program.ms.empty())
        std::printf("%-28s %+.1f ms (ratio %.2f)\n", "program over Qt floor",
                    median(program.ms) - median(hello.ms), median(program.ms) / median(hello.ms));
    uvv::bench::printSpread("Qt hello-world resident", "MiB", hello.rssMiB, hello.failed);
    uvv::bench::printSpread("the program resident", "MiB", program.rssMiB, program.failed);
    if (!hello.rssMiB.empty() && !program.rssMiB.empty())
        std::printf("%-28s %+.1f MiB (ratio %.2f)\n", "program over Qt floor",
                    median(program.rssMiB) - median(hello.rssMiB),
                    median(program.rssMiB) / median(hello.rssMiB));
    return 0;
}
