#pragma once

#include <QObject>

namespace uvv {

// What ends the waits of a run early: the user's Stop, which sets the shell's StopRequested flag
// until the next run clears it, and the closing of the window, which holds for good.
class StopSignal : public QObject {
    Q_OBJECT

public:
    explicit StopSignal(QObject* parent = nullptr) : QObject(parent) {}

    // The flag a Stop sets and a run clears when it starts; read by stopRequested().
    void watch(const bool* requested) { requested_ = requested; }

    // True while a stop is requested, and for good once the window is closing.
    bool stopRequested() const { return closing_ || (requested_ != nullptr && *requested_); }
    bool closing() const { return closing_; }

    // Tells every wait that a stop was requested (the flag is already set).
    void raise() { emit raised(); }
    // The window is closing: every wait ends now, and every later one at once.
    void close() {
        closing_ = true;
        emit raised();
    }

signals:
    void raised();

private:
    const bool* requested_ = nullptr;
    bool closing_ = false;
};

}  // namespace uvv
