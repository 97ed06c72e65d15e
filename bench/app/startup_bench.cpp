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

// Milliseconds from starting `program` until it prints "shown", or nothing when it fails.
std::optional<double> timeToShown(const QString& program, const QStringList& arguments) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    std::optional<double> shown;
    while (process.waitForReadyRead(30000)) {
        if (process.readAllStandardOutput().contains("shown")) {
            shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return shown;
}

struct Figure {
    std::vector<double> ms;
    int failed = 0;
};

void print(const char* label, const Figure& f) {
    uvv::bench::printSpread(label, "ms", f.ms, f.failed);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Figure program, hello;
    timeToShown(QStringLiteral(UVV_QT_HELLO), {});  // loads the libraries into the page cache
    timeToShown(QStringLiteral(UVV_SHELL_BENCH), {QStringLiteral("--startup")});
    for (int i = 0; i < kRuns; ++i) {
        if (const auto t = timeToShown(QStringLiteral(UVV_QT_HELLO), {}))
            hello.ms.push_back(*t);
        else
            ++hello.failed;
        if (const auto t =
                timeToShown(QStringLiteral(UVV_SHELL_BENCH), {QStringLiteral("--startup")}))
            program.ms.push_back(*t);
        else
            ++program.failed;
    }
    std::printf(
        "start to main window shown, platform %s, %d runs each, taking turns\n",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData(),
        kRuns);
    print("Qt hello-world", hello);
    print("the program", program);
    if (!hello.ms.empty() && !program.ms.empty())
        std::printf("%-24s %+.1f ms (ratio %.2f)\n", "program over Qt floor",
                    median(program.ms) - median(hello.ms), median(program.ms) / median(hello.ms));
    return 0;
}
