// A Qt Widgets hello-world built like the program: a main window with one label. It prints
// "shown" and its resident memory once the window is up and ends; startup_bench times it as Qt's
// own start-up floor.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>

#include "support/SelfUsage.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    window.show();
    QCoreApplication::processEvents();
    std::printf("shown rss=%ld\n", uvv::bench::residentKiB());
    std::fflush(stdout);
    return 0;
}
