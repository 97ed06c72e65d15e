#include "tcpquery/ui/PortScannerPage.h"

#include "shell/core/Shell.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

PortScannerPage::PortScannerPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
    // The time-out indicator starts full.
    ui.TOProgress->setValue(ui.TOProgress->maximum());
    connect(ui.ScanPortsStopButton, &QPushButton::clicked, this,
            &PortScannerPage::ScanPortsStopButton_Click);
    connect(ui.ScanLocalPorts, &QRadioButton::clicked, this, &PortScannerPage::ScanLocalPorts_Click);
    connect(ui.ScanRemotePorts, &QRadioButton::clicked, this,
            &PortScannerPage::ScanRemotePorts_Click);
}

void PortScannerPage::ScanPortsStopButton_Click() { shell_.RequestStop(); }

void PortScannerPage::ScanLocalPorts_Click() { ui.PortScanIP->setEnabled(false); }

void PortScannerPage::ScanRemotePorts_Click() { ui.PortScanIP->setEnabled(true); }

const PageEntry& PortScannerPage::entry() const {
    static const PageEntry e{7, QStringLiteral("Port Scanner"), QStringLiteral("Port Scanner"),
                             QStringLiteral("Port Scanner Utility"), false, 7};
    return e;
}

TableLayout PortScannerPage::tableLayout() const {
    return {150,
            {{QStringLiteral("Port"), 2}, {QStringLiteral("Status"), 2},
             {QStringLiteral("Response"), 15}}};
}

void PortScannerPage::loadSettings(SettingsStore& store) {
    loadText(ui.ScanBeginPort, store, QStringLiteral("ScanBeginPort"), QStringLiteral("1"));
    loadText(ui.ScanEndPort, store, QStringLiteral("ScanEndPort"), QStringLiteral("65530"));
    loadText(ui.PortScanIP, store, QStringLiteral("PortScanIP"), QString());
    // Option buttons of one group: setting one checked unchecks the other. The program only ever
    // writes one "True" and one "False"; a store that checks neither or both gets the local scan.
    const bool local = readBoolean(store, QStringLiteral("ScanLocalPorts"), true);
    const bool remote = readBoolean(store, QStringLiteral("ScanRemotePorts"), false);
    ui.ScanLocalPorts->setChecked(local);
    ui.ScanRemotePorts->setChecked(remote);
    if (local == remote) {
        ui.ScanRemotePorts->setChecked(false);
        ui.ScanLocalPorts->setChecked(true);
    }
    ui.PortScanIP->setEnabled(ui.ScanRemotePorts->isChecked());
    loadText(ui.PScanMS, store, QStringLiteral("PScanMS"), QStringLiteral(".5"));
}

void PortScannerPage::saveSettings(SettingsStore& store) {
    saveText(ui.ScanBeginPort, store, QStringLiteral("ScanBeginPort"));
    saveText(ui.ScanEndPort, store, QStringLiteral("ScanEndPort"));
    saveText(ui.PortScanIP, store, QStringLiteral("PortScanIP"));
    writeBoolean(store, QStringLiteral("ScanLocalPorts"), ui.ScanLocalPorts->isChecked());
    writeBoolean(store, QStringLiteral("ScanRemotePorts"), ui.ScanRemotePorts->isChecked());
    saveText(ui.PScanMS, store, QStringLiteral("PScanMS"));
}

PageReport PortScannerPage::report() const {
    QStringList parameters{QStringLiteral("Beginning Port: ") + ui.ScanBeginPort->text().trimmed(),
                           QStringLiteral("Ending Port: ") + ui.ScanEndPort->text().trimmed()};
    if (ui.ScanRemotePorts->isChecked()) {
        parameters << QStringLiteral("Scan Type: Remote")
                   << QStringLiteral("Scan Host Address: ") + ui.PortScanIP->text().trimmed();
    } else {
        parameters << QStringLiteral("Scan Type: Local");
    }
    return {QStringLiteral("portscan.txt"), QStringLiteral("Output From the Port Scanner Utility..."),
            parameters, ListToText(ui.PORTSCANLV, 3)};
}

}  // namespace uvv
