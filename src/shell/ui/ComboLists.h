#pragma once

#include <QString>

class QComboBox;

namespace uvv {

class SettingsStore;

// True when `entry` and `name` are the same list entry: equal ignoring letter case and
// surrounding blanks.
bool SameListEntry(const QString& entry, const QString& name);

// Remembers the name typed into `box`: adds its trimmed text as a new entry unless it is blank or
// already listed (ignoring case and surrounding blanks). The box's text stays as typed.
void AddToComboList(QComboBox* box);

// Restores a remembered list from section `name` + "Servers": entries "<name>Server00" to "99"
// (blank and duplicate entries skipped), then the box's text from "Last<name>Server", or
// `defaultText` when that key is missing.
void LoadComboList(QComboBox* box, SettingsStore& store, const QString& name,
                   const QString& defaultText);

// Replaces section `name` + "Servers" by the box's entries (blank ones leave a gap in the
// numbering) and its trimmed text.
void SaveComboList(QComboBox* box, SettingsStore& store, const QString& name);

// Adds `entries` in order after the box's own without changing the box's text.
void AppendEntries(QComboBox* box, const QStringList& entries);

}  // namespace uvv
