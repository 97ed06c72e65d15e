#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

namespace uvv {

// The per-user settings store: (section, key) -> text in one INI file (QSettings' INI form). The
// file is read once when the store is made; every value is stored and read back as the exact
// text written (commas, quotes, "=", brackets, backslashes, surrounding blanks and non-ASCII
// letters included). Section and key names are matched ignoring letter case, so a hand-edited
// file is still understood. Nothing reaches the disk before flush().
class SettingsStore {
public:
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The per-user store file of the application: <config folder>/DOD Uvazeza Vuvor/DOD Uvazeza
    // Vuvor.ini.
    static QString defaultFile();

    QString fileName() const;

    // The stored text, or `defaultText` when the key is missing or its value cannot be read as
    // text.
    QString read(const QString& section, const QString& key, const QString& defaultText) const;
    bool contains(const QString& section, const QString& key) const;
    void write(const QString& section, const QString& key, const QString& text);
    // Deletes the section and all its keys; a missing section is no error.
    void removeSection(const QString& section);

    // Writes every change to disk atomically (the old file stays intact when the write fails).
    // Empty text on success, otherwise a reason fit to show the user.
    QString flush();

private:
    using Section = QMap<QString, QString>;
    // The section or key as spelt in the store, matched ignoring case; null when missing.
    QString storedSection(const QString& section) const;
    static QString storedKey(const Section& keys, const QString& key);

    QString path_;
    QMap<QString, Section> sections_;
};

// The value of `key` in section "Settings", key and value without surrounding blanks;
// `defaultText` when the key is missing.
QString ReadSetting(SettingsStore& store, const QString& key, const QString& defaultText);

// The stored page to reopen: "LastButton" read as a number; anything but a page number 1 to 9
// gives 1 (the DNS page).
std::int16_t ReadLastButton(SettingsStore& store);

}  // namespace uvv
