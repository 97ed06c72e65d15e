#pragma once

#include <QString>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

namespace uvv {

class SettingsStore;

// The settings section every page keeps its keys in.
QString settingsSection();

// The stored text of `key` into the box, as stored (surrounding blanks kept); `defaultText` when
// the key is missing.
void loadText(QLineEdit* edit, SettingsStore& store, const QString& key, const QString& defaultText);
// The box's text without surrounding blanks; a blank box is written as an empty value.
void saveText(QLineEdit* edit, SettingsStore& store, const QString& key);

// A check box state stored as "0" or "1": the leading number of the text; values other than 0 and
// 1 (a hand edit) read as unchecked.
void loadCheckState(QCheckBox* box, SettingsStore& store, const QString& key);
void saveCheckState(QCheckBox* box, SettingsStore& store, const QString& key);

// A boolean stored as "True" or "False" (letter case ignored); anything else reads as the default.
bool readBoolean(SettingsStore& store, const QString& key, bool defaultValue);
void writeBoolean(SettingsStore& store, const QString& key, bool value);

}  // namespace uvv
