#pragma once

// Every dialog of the program, built on fakes that ask no one: the NetBIOS node status dialog
// (with no local host name it queries nothing when it opens), the details of an A record, the
// host lists, the About box and the help window with the guide.

#include "FakeShell.h"
#include "Fakes.h"
#include "FixedSystemFacts.h"
#include "app/AboutBox.h"
#include "app/HelpFile.h"
#include "app/HelpWindow.h"
#include "app/HostListDialog.h"
#include "dns/ui/DnsDetails.h"
#include "netbios/ui/NetBiosForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>

#include <array>
#include <memory>
#include <vector>

namespace uvv::test {

class EveryDialog {
public:
    struct Entry {
        const char* name;
        std::unique_ptr<QDialog> dialog;
    };

    EveryDialog() {
        facts_.host.clear();
        shell_.platform().facts = &facts_;
        std::array<QComboBox*, HostListDialog::kRows> boxes{};
        for (std::size_t i = 0; i < lists_.size(); ++i) boxes[i] = &lists_[i];
        DnsRecord record;
        record.Name = QStringLiteral("www.example.test");
        record.Type = 1;
        record.Class = 1;
        record.Data = QByteArray("\xc0\x00\x02\x01", 4);
        dialogs.push_back({"NetBIOS", std::make_unique<NetBiosForm>(shell_)});
        dialogs.push_back({"DNS details", std::make_unique<DnsDetails>(record)});
        dialogs.push_back({"host lists", std::make_unique<HostListDialog>(shell_.prompts, boxes)});
        dialogs.push_back({"About", std::make_unique<AboutBox>(&documents_)});
        auto help = std::make_unique<HelpWindow>(&documents_);
        help->load(FindHelpFile(HelpFileCandidates(QCoreApplication::applicationDirPath())));
        dialogs.push_back({"help", std::move(help)});
    }

private:
    // Declared before the dialogs, so that they outlive them.
    FakeShell shell_;
    FixedSystemFacts facts_;
    RecordingDocumentOpener documents_;
    std::array<QComboBox, HostListDialog::kRows> lists_;

public:
    std::vector<Entry> dialogs;
};

}  // namespace uvv::test
