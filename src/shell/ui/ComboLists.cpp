#include "shell/ui/ComboLists.h"

#include "shell/core/SettingsStore.h"

#include <QComboBox>

namespace uvv {

namespace {

QString sectionOf(const QString& name) { return name + QStringLiteral("Servers"); }

QString entryKey(const QString& name, int position) {
    // At least two digits: HostServer00 ... HostServer99, HostServer100.
    return name + QStringLiteral("Server") + QStringLiteral("%1").arg(position, 2, 10, QChar(u'0'));
}

QString lastKey(const QString& name) { return QStringLiteral("Last") + name + QStringLiteral("Server"); }

bool listed(const QComboBox* box, const QString& name) {
    for (int i = 0; i < box->count(); ++i) {
        if (SameListEntry(box->itemText(i), name)) return true;
    }
    return false;
}

}  // namespace

bool SameListEntry(const QString& entry, const QString& name) {
    return entry.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

void AppendEntries(QComboBox* box, const QStringList& entries) {
    if (box == nullptr || entries.isEmpty()) return;
    // Adding the first entry to an empty box makes it current and would replace the typed text.
    const QString text = box->currentText();
    box->addItems(entries);
    if (box->isEditable()) box->setEditText(text);
}

void AddToComboList(QComboBox* box) {
    if (box == nullptr) return;
    const QString name = box->currentText().trimmed();
    if (name.isEmpty() || listed(box, name)) return;
    AppendEntries(box, {name});
}

void LoadComboList(QComboBox* box, SettingsStore& store, const QString& name,
                   const QString& defaultText) {
    if (box == nullptr) return;
    const QString section = sectionOf(name);
    QStringList entries;
    for (int i = 0; i <= 99; ++i) {
        const QString entry = store.read(section, entryKey(name, i), QString());
        if (entry.trimmed().isEmpty()) continue;
        bool seen = listed(box, entry);
        for (const QString& e : entries) seen = seen || SameListEntry(e, entry);
        if (!seen) entries << entry;
    }
    AppendEntries(box, entries);
    const QString text = store.contains(section, lastKey(name))
                             ? store.read(section, lastKey(name), QString())
                             : defaultText;
    if (box->isEditable()) {
        box->setEditText(text);
    } else {
        box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
    }
}

void SaveComboList(QComboBox* box, SettingsStore& store, const QString& name) {
    if (box == nullptr) return;
    const QString section = sectionOf(name);
    store.removeSection(section);
    store.write(section, lastKey(name), box->currentText().trimmed());
    for (int i = 0; i < box->count(); ++i) {
        const QString entry = box->itemText(i);
        if (!entry.trimmed().isEmpty()) store.write(section, entryKey(name, i), entry);
    }
}

}  // namespace uvv
