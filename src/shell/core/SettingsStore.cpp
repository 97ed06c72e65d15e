#include "shell/core/SettingsStore.h"

#include "shell/core/AppInfo.h"
#include "shell/core/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace uvv {

namespace {

QString findIgnoringCase(const QStringList& names, const QString& name) {
    if (names.contains(name)) return name;
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    }
    return QString();
}

// A stored value as text. What this store writes always comes back as one text; a hand-edited
// value with bare commas comes back from the INI reader as a list and is joined again the way
// the reader split it. Values that are no text (a damaged "@Variant(...)") are left out.
std::optional<QString> textOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString();
        case QMetaType::QStringList:
            return value.toStringList().join(QStringLiteral(", "));
        case QMetaType::QByteArray:
            return QString::fromUtf8(value.toByteArray());
        default:
            return std::nullopt;
    }
}

using Sections = QMap<QString, QMap<QString, QString>>;

// Every (section, key) of an INI file; keys outside a section are not ours and are skipped.
Sections readFile(const QString& path) {
    Sections sections;
    QSettings file(path, QSettings::IniFormat);
    for (const QString& group : file.childGroups()) {
        file.beginGroup(group);
        for (const QString& key : file.childKeys()) {
            if (const auto text = textOf(file.value(key))) sections[group][key] = *text;
        }
        file.endGroup();
    }
    return sections;
}

QString writeFailure(const QString& file) {
    return QStringLiteral(
               "The settings could not be saved to \"%1\": the file or its folder cannot be "
               "written (no permission, or the disk is full). The previous settings were kept.")
        .arg(QDir::toNativeSeparators(file));
}

}  // namespace

SettingsStore::SettingsStore(const QString& iniPath)
    : path_(QFileInfo(iniPath).absoluteFilePath()), sections_(readFile(path_)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFile() {
    const QString& name = kAppTitle;
    return QSettings(QSettings::IniFormat, QSettings::UserScope, name, name).fileName();
}

QString SettingsStore::fileName() const { return path_; }

QString SettingsStore::storedSection(const QString& section) const {
    return findIgnoringCase(sections_.keys(), section);
}

QString SettingsStore::storedKey(const Section& keys, const QString& key) {
    return findIgnoringCase(keys.keys(), key);
}

bool SettingsStore::contains(const QString& section, const QString& key) const {
    const QString s = storedSection(section);
    return !s.isNull() && !storedKey(sections_[s], key).isNull();
}

QString SettingsStore::read(const QString& section, const QString& key,
                            const QString& defaultText) const {
    const QString s = storedSection(section);
    if (s.isNull()) return defaultText;
    const Section& keys = sections_[s];
    const QString k = storedKey(keys, key);
    return k.isNull() ? defaultText : keys[k];
}

void SettingsStore::write(const QString& section, const QString& key, const QString& text) {
    QString s = storedSection(section);
    if (s.isNull()) s = section;
    Section& keys = sections_[s];
    // One spelling per key: a hand-edited key in other letter case is replaced by ours.
    const QString existing = storedKey(keys, key);
    if (!existing.isNull()) keys.remove(existing);
    keys[key] = text;
}

void SettingsStore::removeSection(const QString& section) {
    for (const QString& s : sections_.keys()) {
        if (s.compare(section, Qt::CaseInsensitive) == 0) sections_.remove(s);
    }
}

// QSettings alone does not notice a short write (a full disk leaves a truncated file behind and
// reports success), so the new file is written beside the old one, read back from disk and
// compared, and only then moved over the old file in one step.
QString SettingsStore::flush() {
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) return writeFailure(path_);

    QTemporaryFile fresh(folder + QStringLiteral("/.") + info.fileName() +
                         QStringLiteral(".XXXXXX"));
    if (!fresh.open()) return writeFailure(path_);
    fresh.close();
    {
        QSettings out(fresh.fileName(), QSettings::IniFormat);
        out.setAtomicSyncRequired(true);
        for (auto s = sections_.cbegin(); s != sections_.cend(); ++s) {
            for (auto k = s->cbegin(); k != s->cend(); ++k) {
                // A QString value is written quoted and escaped as needed, so it reads back
                // unchanged.
                out.setValue(s.key() + u'/' + k.key(), QVariant(k.value()));
            }
        }
        out.sync();
        if (out.status() != QSettings::NoError) return writeFailure(path_);
    }
    // Read what reached the disk through a name no settings object has cached.
    const QString check = fresh.fileName() + QStringLiteral(".check");
    QFile::remove(check);
    if (!QFile::copy(fresh.fileName(), check)) return writeFailure(path_);
    const bool same = readFile(check) == sections_;
    QFile::remove(check);
    if (!same) return writeFailure(path_);

    if (std::rename(QFile::encodeName(fresh.fileName()).constData(),
                    QFile::encodeName(path_).constData()) != 0) {
        return writeFailure(path_);
    }
    fresh.setAutoRemove(false);
    return QString();
}

QString ReadSetting(SettingsStore& store, const QString& key, const QString& defaultText) {
    const QString section = QStringLiteral("Settings");
    const QString k = key.trimmed();
    if (!store.contains(section, k)) return defaultText;
    return store.read(section, k, defaultText).trimmed();
}

std::int16_t ReadLastButton(SettingsStore& store) {
    const double n =
        leadingNumber(ReadSetting(store, QStringLiteral("LastButton"), QStringLiteral("1")));
    if (!std::isfinite(n)) return 1;
    const std::int64_t page = roundHalfEven(n);
    if (page < 1 || page > 9) return 1;
    return static_cast<std::int16_t>(page);
}

}  // namespace uvv
