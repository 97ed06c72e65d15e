#pragma once

#include <QGuiApplication>

namespace uvv {

// Shows the busy (hourglass) pointer for its lifetime, so that it is restored however the
// operation ends.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace uvv
