#include "shell/ui/Settings.h"

#include "shell/core/BuiltInServers.h"
#include "shell/core/Numbers.h"
#include "shell/ui/ComboLists.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

namespace uvv {

namespace {

const QString kSection = QStringLiteral("Settings");

// Page controls that may be missing from a window under test are simply skipped.
template <typename T>
T* control(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

void loadText(QWidget* window, SettingsStore& store, const char* name, const QString& key,
              const QString& defaultText) {
    if (auto* edit = control<QLineEdit>(window, name)) {
        edit->setText(store.read(kSection, key, defaultText));
    }
}

void saveText(QWidget* window, SettingsStore& store, const char* name, const QString& key) {
    if (auto* edit = control<QLineEdit>(window, name)) {
        store.write(kSection, key, edit->text().trimmed());
    }
}

// "True" and "False" as written by this program; anything else found in the store (a hand
// edit) reads as the default.
bool readBoolean(SettingsStore& store, const QString& key, bool defaultValue) {
    const QString text = store.read(kSection, key, QString()).trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    return defaultValue;
}

// The check box state as stored: the leading number of the text; values other than 0 and 1 read
// as the default 0.
Qt::CheckState readCheckState(SettingsStore& store, const QString& key) {
    const double n = leadingNumber(store.read(kSection, key, QStringLiteral("0")));
    return (std::isfinite(n) && roundHalfEven(n) == 1) ? Qt::Checked : Qt::Unchecked;
}

QComboBox* box(QWidget* window, const char* name) { return control<QComboBox>(window, name); }

}  // namespace

void LoadSettings(QWidget* window, SettingsStore& store) {
    if (window == nullptr) return;
    LoadComboList(box(window, "HostNameBox"), store, QStringLiteral("Host"), QString());
    LoadComboList(box(window, "DNSServer"), store, QStringLiteral("DNS"), QString());

    loadText(window, store, "WhoisDomain", QStringLiteral("LastWhoisDomain"), QString());
    // StartIP first: changing it rewrites EndIP.
    loadText(window, store, "StartIP", QStringLiteral("StartIP"), QString());
    loadText(window, store, "EndIP", QStringLiteral("EndIP"), QString());

    if (auto* resolve = control<QCheckBox>(window, "ResolveHosts")) {
        resolve->setCheckState(readCheckState(store, QStringLiteral("ResolveHosts")));
    }

    loadText(window, store, "PingTimes", QStringLiteral("PingTimes"), QStringLiteral("3"));
    loadText(window, store, "PingText", QStringLiteral("PingText"), QStringLiteral("PING"));
    loadText(window, store, "PingDelay", QStringLiteral("PingDelay"), QStringLiteral("0"));

    QComboBox* whois = box(window, "WhoisServer");
    LoadComboList(whois, store, QStringLiteral("Whois"), BuiltInWhoisServers().first());
    if (whois != nullptr && whois->count() == 0) AppendEntries(whois, BuiltInWhoisServers());

    loadText(window, store, "FingerQuery", QStringLiteral("FingerQuery"), QString());
    loadText(window, store, "ScanBeginPort", QStringLiteral("ScanBeginPort"), QStringLiteral("1"));
    loadText(window, store, "ScanEndPort", QStringLiteral("ScanEndPort"), QStringLiteral("65530"));
    loadText(window, store, "PortScanIP", QStringLiteral("PortScanIP"), QString());

    // Option buttons of one group: setting one checked unchecks the other, so a store that
    // checks neither or both keeps exactly one selected.
    const bool local = readBoolean(store, QStringLiteral("ScanLocalPorts"), true);
    const bool remote = readBoolean(store, QStringLiteral("ScanRemotePorts"), false);
    auto* localButton = control<QAbstractButton>(window, "ScanLocalPorts");
    auto* remoteButton = control<QAbstractButton>(window, "ScanRemotePorts");
    if (localButton != nullptr) localButton->setChecked(local);
    if (remoteButton != nullptr) remoteButton->setChecked(remote);
    if (localButton != nullptr && remoteButton != nullptr && local == remote) {
        // Neither or both stored: the program never writes that; fall back to the local scan.
        remoteButton->setChecked(false);
        localButton->setChecked(true);
    }

    loadText(window, store, "PScanMS", QStringLiteral("PScanMS"), QStringLiteral(".5"));

    LoadComboList(box(window, "QODServer"), store, QStringLiteral("QOD"), QString());
    QComboBox* time = box(window, "TimeServer");
    LoadComboList(time, store, QStringLiteral("Time"), QString());
    if (time != nullptr && time->count() == 0) AppendEntries(time, BuiltInTimeServers());
}

void SaveSettings(QWidget* window, std::int16_t lastButton, SettingsStore& store) {
    if (window == nullptr) return;
    store.write(kSection, QStringLiteral("LastButton"), QString::number(lastButton));
    SaveComboList(box(window, "HostNameBox"), store, QStringLiteral("Host"));
    SaveComboList(box(window, "DNSServer"), store, QStringLiteral("DNS"));
    saveText(window, store, "StartIP", QStringLiteral("StartIP"));
    saveText(window, store, "EndIP", QStringLiteral("EndIP"));
    if (auto* resolve = control<QCheckBox>(window, "ResolveHosts")) {
        store.write(kSection, QStringLiteral("ResolveHosts"),
                    QString::number(resolve->checkState() == Qt::Checked ? 1 : 0));
    }
    saveText(window, store, "PingTimes", QStringLiteral("PingTimes"));
    saveText(window, store, "PingText", QStringLiteral("PingText"));
    saveText(window, store, "PingDelay", QStringLiteral("PingDelay"));
    SaveComboList(box(window, "WhoisServer"), store, QStringLiteral("Whois"));
    saveText(window, store, "WhoisDomain", QStringLiteral("LastWhoisDomain"));
    saveText(window, store, "FingerQuery", QStringLiteral("FingerQuery"));
    saveText(window, store, "ScanBeginPort", QStringLiteral("ScanBeginPort"));
    saveText(window, store, "ScanEndPort", QStringLiteral("ScanEndPort"));
    saveText(window, store, "PortScanIP", QStringLiteral("PortScanIP"));
    const auto trueFalse = [](bool b) {
        return b ? QStringLiteral("True") : QStringLiteral("False");
    };
    if (auto* local = control<QAbstractButton>(window, "ScanLocalPorts")) {
        store.write(kSection, QStringLiteral("ScanLocalPorts"), trueFalse(local->isChecked()));
    }
    if (auto* remote = control<QAbstractButton>(window, "ScanRemotePorts")) {
        store.write(kSection, QStringLiteral("ScanRemotePorts"), trueFalse(remote->isChecked()));
    }
    saveText(window, store, "PScanMS", QStringLiteral("PScanMS"));
    SaveComboList(box(window, "QODServer"), store, QStringLiteral("QOD"));
    SaveComboList(box(window, "TimeServer"), store, QStringLiteral("Time"));
}

}  // namespace uvv
