#include "tcpquery/ui/WhoisPage.h"

#include "shell/core/BuiltInServers.h"
#include "shell/core/SettingsStore.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/PageSettings.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

WhoisPage::WhoisPage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    ui.setupUi(frame);
}

const PageEntry& WhoisPage::entry() const {
    static const PageEntry e{5, QStringLiteral("Whois"), QStringLiteral("Whois"),
                             QStringLiteral("Whois Utility"), false, 5};
    return e;
}

void WhoisPage::loadSettings(SettingsStore& store) {
    loadText(ui.WhoisDomain, store, QStringLiteral("LastWhoisDomain"), QString());
    LoadComboList(ui.WhoisServer, store, QStringLiteral("Whois"), BuiltInWhoisServers().first());
    if (ui.WhoisServer->count() == 0) AppendEntries(ui.WhoisServer, BuiltInWhoisServers());
}

void WhoisPage::saveSettings(SettingsStore& store) {
    SaveComboList(ui.WhoisServer, store, QStringLiteral("Whois"));
    saveText(ui.WhoisDomain, store, QStringLiteral("LastWhoisDomain"));
}

std::vector<RememberedList> WhoisPage::rememberedLists() const { return {{2, ui.WhoisServer}}; }

PageReport WhoisPage::report() const {
    return {QStringLiteral("whois.txt"), QStringLiteral("Output From the Whois Utility..."),
            {QStringLiteral("Whois Server: ") + ui.WhoisServer->currentText().trimmed(),
             QStringLiteral("Whois Domain: ") + ui.WhoisDomain->text().trimmed()},
            ShownText(ui.txtWhois)};
}

}  // namespace uvv
