#include "tcpquery/ui/FingerPage.h"

#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

FingerPage::FingerPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
}

const PageEntry& FingerPage::entry() const {
    static const PageEntry e{6, QStringLiteral("Finger"), QStringLiteral("Finger"),
                             QStringLiteral("Finger Utility"), false, 6};
    return e;
}

void FingerPage::loadSettings(SettingsStore& store) {
    loadText(ui.FingerQuery, store, QStringLiteral("FingerQuery"), QString());
}

void FingerPage::saveSettings(SettingsStore& store) {
    saveText(ui.FingerQuery, store, QStringLiteral("FingerQuery"));
}

PageReport FingerPage::report() const {
    return {QStringLiteral("finger.txt"), QStringLiteral("Output From the Finger Utility..."),
            {QStringLiteral("Finger Query: ") + ui.FingerQuery->text().trimmed()},
            ShownText(ui.FingerText)};
}

}  // namespace uvv
