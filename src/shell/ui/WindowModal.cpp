#include "shell/ui/WindowModal.h"

#include "shell/waits/Wakeup.h"

#include <QDialog>
#include <QPointer>

namespace uvv {

QCoro::Task<int> ShowWindowModal(QDialog& dialog, const StopSignal* stop) {
    QPointer<QDialog> guard(&dialog);
    Wakeup closed(stop, EndsOn::Close, &dialog);
    closed.on(&dialog, &QDialog::finished);
    if (closed.woken()) co_return QDialog::Rejected;
    dialog.open();
    co_await closed;
    if (!guard) co_return QDialog::Rejected;
    if (dialog.isVisible()) dialog.reject();
    co_return dialog.result();
}

}  // namespace uvv
