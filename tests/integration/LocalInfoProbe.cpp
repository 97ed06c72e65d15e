// Prints the localhost report's rows as the program builds them, one "item TAB value" line each
// (line ends in a value written as \r and \n), then any message boxes as "box TAB text" lines.
// The integration test runs it with `ip netns exec`, so that it sees a namespace's interfaces,
// routes, /sys and resolver files as a program started there does.

#include "localinfo/core/LocalInfo.h"
#include "platform/LinuxNameResolver.h"
#include "platform/LinuxSystemFacts.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "shell/core/Shell.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QString escaped(QString text) {
    return text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

class PrintingPrompts : public uvv::Prompts {
public:
    QCoro::Task<> message(QString text, uvv::MessageIcon, QString) override {
        boxes << text;
        co_return;
    }
    QCoro::Task<bool> askYesNo(QString text, uvv::MessageIcon, QString) override {
        boxes << text;
        co_return false;
    }
    QCoro::Task<QString> inputText(QString, QString prompt, QPoint) override {
        boxes << prompt;
        co_return QString();
    }
    QStringList boxes;
};

class ProbeShell : public uvv::Shell {
public:
    ProbeShell() {
        platform_.prompts = &prompts;
        platform_.facts = &facts;
        platform_.resolver = &resolver;
    }
    void SetStatusText(const QString&) override {}
    void BeginActivity() override {}
    QCoro::Task<> ActivityTick() override { co_return; }
    QCoro::Task<> EndActivity() override { co_return; }
    void BlinkActivity() override {}
    void FinishActivity() override {}
    void SelectCurrentButton() override {}
    QCoro::Task<int> runModal(QDialog&) override { co_return 0; }
    uvv::ShellState& state() override { return state_; }
    uvv::Platform& platform() override { return platform_; }

    PrintingPrompts prompts;
    uvv::LinuxSystemFacts facts;
    uvv::LinuxNameResolver resolver;

private:
    uvv::ShellState state_;
    uvv::Platform platform_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ProbeShell shell;
    QStringList lines;
    uvv::LocalInfoRowSink sink = [&lines](const QString& item, const QString& value) {
        lines << escaped(item) + QLatin1Char('\t') + escaped(value);
    };
    QCoro::waitFor(uvv::AppendLocalInfoRows(shell, std::move(sink)));
    for (const QString& box : shell.prompts.boxes) lines << QStringLiteral("box\t") + escaped(box);
    QTextStream(stdout) << lines.join(QLatin1Char('\n')) << '\n';
    return 0;
}
