#include "shell/ui/PageSettings.h"

#include "shell/core/Numbers.h"
#include "shell/core/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>

namespace uvv {

QString settingsSection() { return QStringLiteral("Settings"); }

void loadText(QLineEdit* edit, SettingsStore& store, const QString& key, const QString& defaultText) {
    edit->setText(store.read(settingsSection(), key, defaultText));
}

void saveText(QLineEdit* edit, SettingsStore& store, const QString& key) {
    store.write(settingsSection(), key, edit->text().trimmed());
}

void loadCheckState(QCheckBox* box, SettingsStore& store, const QString& key) {
    const double n = leadingNumber(store.read(settingsSection(), key, QStringLiteral("0")));
    box->setCheckState((std::isfinite(n) && roundHalfEven(n) == 1) ? Qt::Checked : Qt::Unchecked);
}

void saveCheckState(QCheckBox* box, SettingsStore& store, const QString& key) {
    store.write(settingsSection(), key, QString::number(box->checkState() == Qt::Checked ? 1 : 0));
}

bool readBoolean(SettingsStore& store, const QString& key, bool defaultValue) {
    const QString text = store.read(settingsSection(), key, QString()).trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    return defaultValue;
}

void writeBoolean(SettingsStore& store, const QString& key, bool value) {
    store.write(settingsSection(), key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

}  // namespace uvv
