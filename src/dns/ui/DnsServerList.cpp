#include "dns/ui/DnsPage.h"

#include "dns/core/DnsAddressTool.h"
#include "platform/Prompts.h"
#include "shell/core/AppInfo.h"
#include "shell/core/Shell.h"
#include "shell/ui/ComboLists.h"

#include <QComboBox>

namespace uvv {

void LoadDnsServerList(Shell& shell, QComboBox* dnsServer,
                       const std::function<QString(const QString& key)>& readSetting,
                       DnsResolver& resolver) {
    shell.SetStatusText(QStringLiteral("Loading DNS Server Values"));
    for (int i = 0; i <= 20; ++i) {
        const QString value =
            readSetting(QStringLiteral("DNSServer%1").arg(i, 2, 10, QLatin1Char('0'))).trimmed();
        if (value.isEmpty()) break;
        dnsServer->addItem(value);
    }
    // The machine's servers of today join whatever list an earlier network left behind, each
    // once, after it: the servers the user has used still come first.
    const QList<DnsAddress> servers = resolver.SystemServers();
    for (const DnsAddress& address : servers) {
        const QString text = DnsAddressTool::AddressToText(address);
        bool listed = false;
        for (int i = 0; i < dnsServer->count() && !listed; ++i)
            listed = SameListEntry(dnsServer->itemText(i), text);
        if (!listed) dnsServer->addItem(text);
    }
    if (dnsServer->count() == 0) {
        shell.launch(shell.tell(QStringLiteral("No DNS Servers could Be Found! Please Supply One."),
                                MessageIcon::Critical, kAppTitle));
        return;
    }
    dnsServer->setCurrentIndex(0);
}

}  // namespace uvv
