#include "Waits.h"

#include "Numbers.h"

#include <QTimer>

#include <cmath>

namespace uvv {

namespace {
int g_depth = 0;
}

detail::WaitDepthGuard::WaitDepthGuard() { ++g_depth; }
detail::WaitDepthGuard::~WaitDepthGuard() { --g_depth; }

int nestedWaitDepth() { return g_depth; }

void PauseSeconds(const QString& seconds) { PauseSeconds(leadingNumber(seconds)); }

void PauseSeconds(double seconds) { detail::pause(seconds, {}); }

void detail::pause(double seconds, const std::function<void(QEventLoop&)>& connectEnd) {
    if (!(seconds >= 0.0)) return;  // negative (or not a number): no wait at all
    detail::WaitDepthGuard depth;
    const double ms = std::ceil(seconds * 1000.0);
    const int interval = ms > 2.0e9 ? 2000000000 : static_cast<int>(ms);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (connectEnd) connectEnd(loop);
    timer.start(interval);
    loop.exec();
}

void letEventsRun() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace uvv
