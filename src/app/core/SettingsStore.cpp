#include "app/core/SettingsStore.h"

#include "app/core/AppInfo.h"
#include "app/core/Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace uvv {

namespace {

QString findIgnoringCase(const QStringList& names, const QString& name) {
    if (names.contains(name)) return name;
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    }
    return QString();
}

}  // namespace

SettingsStore::SettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
    // Never fall back to writing over the old file in place: a failed write leaves it intact.
    settings_->setAtomicSyncRequired(true);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFile() {
    const QString& name = kAppTitle;
    return QSettings(QSettings::IniFormat, QSettings::UserScope, name, name).fileName();
}

QString SettingsStore::fileName() const { return settings_->fileName(); }

QString SettingsStore::storedGroup(const QString& section) const {
    return findIgnoringCase(settings_->childGroups(), section);
}

QString SettingsStore::storedKey(const QString& group, const QString& key) const {
    if (group.isEmpty()) return QString();
    settings_->beginGroup(group);
    const QString found = findIgnoringCase(settings_->childKeys(), key);
    settings_->endGroup();
    return found.isEmpty() ? QString() : group + u'/' + found;
}

bool SettingsStore::contains(const QString& section, const QString& key) const {
    return !storedKey(storedGroup(section), key).isEmpty();
}

QString SettingsStore::read(const QString& section, const QString& key,
                            const QString& defaultText) const {
    const QString path = storedKey(storedGroup(section), key);
    if (path.isEmpty()) return defaultText;
    const QVariant value = settings_->value(path);
    // What this store writes always comes back as one text. A hand-edited value with bare commas
    // comes back from the INI reader as a list; join it again the way the reader split it.
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString();
        case QMetaType::QStringList:
            return value.toStringList().join(QStringLiteral(", "));
        case QMetaType::QByteArray:
            return QString::fromUtf8(value.toByteArray());
        default:
            return defaultText;
    }
}

void SettingsStore::write(const QString& section, const QString& key, const QString& text) {
    QString group = storedGroup(section);
    if (group.isEmpty()) group = section;
    const QString existing = storedKey(group, key);
    const QString path = group + u'/' + key;
    // One spelling per key: a hand-edited key in other letter case is replaced by ours.
    if (!existing.isEmpty() && existing != path) settings_->remove(existing);
    // A QString value is written quoted and escaped as needed, so it reads back unchanged.
    settings_->setValue(path, QVariant(text));
}

void SettingsStore::removeSection(const QString& section) {
    for (const QString& g : settings_->childGroups()) {
        if (g.compare(section, Qt::CaseInsensitive) == 0) settings_->remove(g);
    }
}

QString SettingsStore::flush() {
    const QString file = QDir::toNativeSeparators(settings_->fileName());
    const QFileInfo info(settings_->fileName());
    if (!QDir().mkpath(info.absolutePath())) {
        return QStringLiteral("The settings could not be saved: the folder \"%1\" cannot be created.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    }
    settings_->sync();
    switch (settings_->status()) {
        case QSettings::NoError:
            return QString();
        case QSettings::AccessError:
            return QStringLiteral(
                       "The settings could not be saved to \"%1\": the file or its folder cannot "
                       "be written (no permission, or the disk is full). The previous settings "
                       "were kept.")
                .arg(file);
        case QSettings::FormatError:
            return QStringLiteral("The settings could not be saved to \"%1\": the file is damaged.")
                .arg(file);
    }
    return QString();
}

QString ReadSetting(SettingsStore& store, const QString& key, const QString& defaultText) {
    const QString section = QStringLiteral("Settings");
    const QString k = key.trimmed();
    if (!store.contains(section, k)) return defaultText;
    return store.read(section, k, defaultText).trimmed();
}

std::int16_t ReadLastButton(SettingsStore& store) {
    const double n = leadingNumber(ReadSetting(store, QStringLiteral("LastButton"), QStringLiteral("1")));
    if (!std::isfinite(n)) return 1;
    const std::int64_t page = roundHalfEven(n);
    if (page < 1 || page > 9) return 1;
    return static_cast<std::int16_t>(page);
}

}  // namespace uvv
