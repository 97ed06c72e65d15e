#include "tcpquery/ui/QuoteTimePage.h"

#include "shell/core/BuiltInServers.h"
#include "shell/core/SettingsStore.h"
#include "shell/ui/ComboLists.h"
#include "shell/ui/Icons.h"
#include "shell/ui/ResultTable.h"

namespace uvv {

QuoteTimePage::QuoteTimePage(Shell& shell, QWidget* frame, QObject* parent)
    : QObject(parent), shell_(shell) {
    // The query buttons show the "go" picture from the shared resources.
    icons::ensureResources();
    ui.setupUi(frame);
}

const PageEntry& QuoteTimePage::entry() const {
    static const PageEntry e{8, QStringLiteral("Time And Quote"), QStringLiteral("QOD"),
                             QStringLiteral("Quote of the Day / Time Query"), false, 8};
    return e;
}

void QuoteTimePage::loadSettings(SettingsStore& store) {
    LoadComboList(ui.QODServer, store, QStringLiteral("QOD"), QString());
    LoadComboList(ui.TimeServer, store, QStringLiteral("Time"), QString());
    if (ui.TimeServer->count() == 0) AppendEntries(ui.TimeServer, BuiltInTimeServers());
}

void QuoteTimePage::saveSettings(SettingsStore& store) {
    SaveComboList(ui.QODServer, store, QStringLiteral("QOD"));
    SaveComboList(ui.TimeServer, store, QStringLiteral("Time"));
}

std::vector<RememberedList> QuoteTimePage::rememberedLists() const {
    return {{3, ui.QODServer}, {4, ui.TimeServer}};
}

bool QuoteTimePage::reportsFor(const QString& key) const {
    return key == QLatin1String("QOD") || key == QLatin1String("Time");
}

// Both queries in one layout: the servers asked, the quote, and the time returned.
PageReport QuoteTimePage::report() const {
    const QString crlf = QStringLiteral("\r\n");
    const QString body = QStringLiteral("QoD Server Queried: ") + ui.QODServer->currentText() +
                         crlf + crlf + QStringLiteral("Quote: ") + crlf + ShownText(ui.QODText) +
                         crlf + crlf + crlf + QStringLiteral("Time Server Queried: ") +
                         ui.TimeServer->currentText() + crlf + crlf +
                         QStringLiteral("Time Returned (UTC): ") + ui.TimeText->text() + crlf +
                         crlf;
    return {QStringLiteral("qodtime.txt"),
            QStringLiteral("Output From the Quote of the Day (QOD) & Time Utilities..."),
            {},
            body};
}

}  // namespace uvv
