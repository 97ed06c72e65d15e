#pragma once

// Drives the Port Scanner page of the real main window through its controls.

#include "WindowHarness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace uvv::test {

// Scans ports `first` to `last` of `host` from the Port Scanner page in front, locally or
// remotely with the given wait, and returns when the scan has ended.
inline void ScanPorts(WindowHarness& w, bool remote, const QString& host, const QString& first,
                      const QString& last, const QString& wait) {
    w.find<QRadioButton>(remote ? QStringLiteral("ScanRemotePorts")
                                : QStringLiteral("ScanLocalPorts"))
        ->click();
    w.find<QLineEdit>(QStringLiteral("PortScanIP"))->setText(host);
    w.find<QLineEdit>(QStringLiteral("ScanBeginPort"))->setText(first);
    w.find<QLineEdit>(QStringLiteral("ScanEndPort"))->setText(last);
    w.find<QLineEdit>(QStringLiteral("PScanMS"))->setText(wait);
    w.clickAndSettle(w.find<QPushButton>(QStringLiteral("ScanPortsButton")));
}

}  // namespace uvv::test
