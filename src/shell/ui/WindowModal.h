#pragma once

#include <qcoro/qcorotask.h>

class QDialog;

namespace uvv {

class StopSignal;

// Opens the dialog modal to its window and waits until it closes, giving its result code; no
// event loop runs inside the wait. The window's close (through `stop`, which may be null) rejects
// a dialog that is still open.
QCoro::Task<int> ShowWindowModal(QDialog& dialog, const StopSignal* stop = nullptr);

}  // namespace uvv
