// The host list dialog driven through its form, with recorded input boxes and answers.
#include "app/HostListDialog.h"
#include "support/Fakes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace uvv {
namespace {

using test::RecordingPrompts;

QStringList entries(const QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

// Five main-window boxes and a dialog over them.
struct Fixture {
    RecordingPrompts prompts;
    std::array<std::unique_ptr<QComboBox>, 5> main;
    std::unique_ptr<HostListDialog> dialog;

    explicit Fixture(const std::vector<QStringList>& lists) {
        std::array<QComboBox*, 5> boxes{};
        for (int i = 0; i < 5; ++i) {
            main[i] = std::make_unique<QComboBox>();
            main[i]->setEditable(true);
            if (i < int(lists.size())) main[i]->addItems(lists[i]);
            main[i]->setEditText(u"typed text"_qs);
            boxes[i] = main[i].get();
        }
        dialog = std::make_unique<HostListDialog>(prompts, boxes);
        dialog->show();
    }
    template <typename T>
    T* child(const QString& name) {
        return dialog->findChild<T*>(name);
    }
    QComboBox* list(int row) { return child<QComboBox>(u"HostList_%1"_qs.arg(row)); }
    void click(const char* button, int row) {
        auto* b = child<QPushButton>(QString::fromLatin1(button) + u'_' + QString::number(row));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST(HostListDialogTest, FormCarriesTheRowsCaptionsAndTips) {
    Fixture f({});
    EXPECT_EQ(f.dialog->objectName(), u"ZEZUREvuzavaRizo"_qs);
    EXPECT_EQ(f.dialog->windowTitle(), u"DOD Uvazeza Vuvor - Host List Maintenance"_qs);
    const QStringList labels = {u"Hostname/IP Address List"_qs, u"DNS Server List"_qs,
                                u"Whois Server List"_qs, u"QOD Server List"_qs,
                                u"Time Server List"_qs};
    const QStringList tips = {u"Hostname List"_qs, u"DNS Server List"_qs, u"Whois Server List"_qs,
                              u"QOD Server List"_qs, u"Time Server List"_qs};
    for (int row = 0; row < 5; ++row) {
        const QString n = QString::number(row);
        EXPECT_EQ(f.child<QLabel>(u"Label1_"_qs + n)->text(), labels[row]);
        EXPECT_EQ(f.dialog->GetListLabel(row), labels[row]);
        EXPECT_EQ(f.list(row)->toolTip(), tips[row]);
        EXPECT_EQ(f.child<QPushButton>(u"AddHost_"_qs + n)->text(), u"Add"_qs);
        EXPECT_EQ(f.child<QPushButton>(u"AddHost_"_qs + n)->toolTip(), u"Add a host to the list"_qs);
        EXPECT_EQ(f.child<QPushButton>(u"DeleteHost_"_qs + n)->text(), u"Delete"_qs);
        EXPECT_EQ(f.child<QPushButton>(u"DeleteHost_"_qs + n)->toolTip(),
                  u"Remove selected host from the list"_qs);
        EXPECT_EQ(f.child<QPushButton>(u"ClearAllHosts_"_qs + n)->text(), u"Delete All"_qs);
        EXPECT_EQ(f.child<QPushButton>(u"ClearAllHosts_"_qs + n)->toolTip(),
                  u"Delete All Entries From This List"_qs);
        // A screen reader tells the rows' buttons apart by their list.
        EXPECT_EQ(f.child<QPushButton>(u"AddHost_"_qs + n)->accessibleName(),
                  u"Add: "_qs + labels[row]);
        EXPECT_EQ(f.child<QPushButton>(u"ClearAllHosts_"_qs + n)->accessibleName(),
                  u"Delete All: "_qs + labels[row]);
    }
    EXPECT_NE(f.child<QPushButton>(u"ExitButton"_qs), nullptr);
}

TEST(HostListDialogTest, LoadCopiesListsSelectsFirstAndSetsButtons) {
    Fixture f({QStringList{u"h1"_qs, u"h2"_qs}, {}, QStringList{u"w1"_qs}, {}, {}});
    EXPECT_EQ(entries(f.list(0)), (QStringList{u"h1"_qs, u"h2"_qs}));
    EXPECT_EQ(f.list(0)->currentText(), u"h1"_qs);
    EXPECT_EQ(entries(f.list(2)), QStringList{u"w1"_qs});
    for (int row = 0; row < 5; ++row) {
        const bool has = f.list(row)->count() > 0;
        EXPECT_EQ(f.child<QPushButton>(u"DeleteHost_%1"_qs.arg(row))->isEnabled(), has) << row;
        EXPECT_EQ(f.child<QPushButton>(u"ClearAllHosts_%1"_qs.arg(row))->isEnabled(), has) << row;
        EXPECT_TRUE(f.child<QPushButton>(u"AddHost_%1"_qs.arg(row))->isEnabled()) << row;
    }
}

TEST(HostListDialogTest, AddPutsTheTrimmedAnswerFirstEvenIfListed) {
    Fixture f({{}, QStringList{u"ns1"_qs}, {}, {}, {}});
    f.prompts.inputAnswers = {u"  ns1  "_qs, u"   "_qs, QString()};
    f.click("AddHost", 1);
    ASSERT_EQ(f.prompts.boxesShown(), 1);
    ASSERT_EQ(f.prompts.inputs.size(), 1);
    EXPECT_EQ(f.prompts.inputs[0].title, u"Add Host Name"_qs);
    EXPECT_EQ(f.prompts.inputs[0].prompt,
              u"Enter The Hostname or IP Address To Add To: \r\n\r\nDNS Server List"_qs);
    EXPECT_EQ(f.prompts.inputs[0].offset, QPoint(200, 100));
    EXPECT_EQ(entries(f.list(1)), (QStringList{u"ns1"_qs, u"ns1"_qs}));
    EXPECT_EQ(f.list(1)->currentIndex(), 0);
    f.click("AddHost", 1);  // blank answer
    f.click("AddHost", 1);  // cancelled
    EXPECT_EQ(f.list(1)->count(), 2);

    f.prompts.inputAnswers = {u"first.example"_qs};
    f.click("AddHost", 3);
    EXPECT_EQ(entries(f.list(3)), QStringList{u"first.example"_qs});
    EXPECT_TRUE(f.child<QPushButton>(u"DeleteHost_3"_qs)->isEnabled());
    EXPECT_TRUE(f.child<QPushButton>(u"ClearAllHosts_3"_qs)->isEnabled());
    EXPECT_EQ(entries(f.main[3].get()), QStringList()) << "main box changes only on close";
}

TEST(HostListDialogTest, DeleteAsksAndRemovesTheSelectedEntry) {
    Fixture f({{}, {}, {}, {}, QStringList{u"(A) t1"_qs, u"(B) t2"_qs, u"(C) t3"_qs}});
    f.list(4)->setCurrentIndex(1);
    f.prompts.answers = {false};
    f.click("DeleteHost", 4);
    ASSERT_EQ(f.prompts.boxesShown(), 1);
    ASSERT_EQ(f.prompts.questions.size(), 1);
    EXPECT_EQ(f.prompts.questions[0].text,
              u"Remove \r\n\r\n(B) t2\r\n\r\nfrom\r\n\r\nTime Server List?"_qs);
    EXPECT_EQ(f.prompts.questions[0].caption, u"DOD Uvazeza Vuvor - List Maintenance"_qs);
    EXPECT_EQ(f.prompts.questions[0].icon, MessageIcon::None);
    EXPECT_EQ(f.list(4)->count(), 3) << "No keeps the entry";

    f.prompts.answers = {true};
    f.click("DeleteHost", 4);
    EXPECT_EQ(entries(f.list(4)), (QStringList{u"(A) t1"_qs, u"(C) t3"_qs}));
    EXPECT_EQ(f.list(4)->currentIndex(), 0);

    f.prompts.answers = {true, true};
    f.click("DeleteHost", 4);
    f.click("DeleteHost", 4);
    EXPECT_EQ(f.list(4)->count(), 0);
    EXPECT_FALSE(f.child<QPushButton>(u"DeleteHost_4"_qs)->isEnabled());
    EXPECT_FALSE(f.child<QPushButton>(u"ClearAllHosts_4"_qs)->isEnabled());
}

TEST(HostListDialogTest, DeleteAllAsksThenEmptiesTheList) {
    Fixture f({QStringList{u"a"_qs, u"b"_qs}, {}, {}, {}, {}});
    f.prompts.answers = {false};
    f.click("ClearAllHosts", 0);
    ASSERT_EQ(f.prompts.boxesShown(), 1);
    ASSERT_EQ(f.prompts.questions.size(), 1);
    EXPECT_EQ(f.prompts.questions[0].text,
              u"Remove *ALL* host entries from Hostname/IP Address List?"_qs);
    EXPECT_EQ(f.prompts.questions[0].caption, u"DOD Uvazeza Vuvor - List Maintenance"_qs);
    EXPECT_EQ(f.list(0)->count(), 2);
    f.prompts.answers = {true};
    f.click("ClearAllHosts", 0);
    EXPECT_EQ(f.list(0)->count(), 0);
    EXPECT_FALSE(f.child<QPushButton>(u"ClearAllHosts_0"_qs)->isEnabled());
}

TEST(HostListDialogTest, EveryWayOfClosingReplacesTheMainWindowLists) {
    enum class Way { ExitButton, CloseBox, Escape };
    for (Way way : {Way::ExitButton, Way::CloseBox, Way::Escape}) {
        Fixture f({QStringList{u"h1"_qs, u"h2"_qs}, {}, QStringList{u"w1"_qs}, {}, {}});
        f.prompts.inputAnswers = {u"new.example"_qs};
        f.click("AddHost", 0);
        f.prompts.answers = {true};
        f.click("ClearAllHosts", 2);
        switch (way) {
            case Way::ExitButton:
                QTest::mouseClick(f.child<QPushButton>(u"ExitButton"_qs), Qt::LeftButton);
                break;
            case Way::CloseBox:
                f.dialog->close();
                break;
            case Way::Escape:
                QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
                break;
        }
        EXPECT_FALSE(f.dialog->isVisible()) << int(way);
        EXPECT_EQ(entries(f.main[0].get()),
                  (QStringList{u"new.example"_qs, u"h1"_qs, u"h2"_qs})) << int(way);
        EXPECT_EQ(f.main[0]->currentText(), u"new.example"_qs) << int(way);
        EXPECT_EQ(f.main[2]->count(), 0) << int(way);
        // The typed text was no entry of the list: emptying the list leaves it.
        EXPECT_EQ(f.main[2]->currentText(), u"typed text"_qs) << int(way);
    }
}

TEST(HostListDialogTest, ClosingWithoutChangesKeepsWhatEachBoxShows) {
    Fixture f({QStringList{u"h1"_qs, u"h2"_qs}, QStringList{u"ns"_qs}, {}, {}, {}});
    // The host box shows a chosen entry, the whois box an empty text; the others keep their
    // typed text.
    f.main[0]->setCurrentIndex(1);
    f.main[2]->setEditText(QString());
    f.dialog->close();
    EXPECT_EQ(f.main[0]->currentText(), u"h2"_qs);
    EXPECT_EQ(f.main[0]->currentIndex(), 1);
    EXPECT_EQ(entries(f.main[0].get()), (QStringList{u"h1"_qs, u"h2"_qs}));
    EXPECT_EQ(f.main[1]->currentText(), u"typed text"_qs);
    EXPECT_EQ(f.main[2]->currentText(), QString());
    EXPECT_EQ(f.main[3]->currentText(), u"typed text"_qs);
}

// Clicks a row 0 button that asks, answering `yes`.
std::function<void(Fixture&)> confirmed(const char* button, bool yes) {
    return [button, yes](Fixture& f) {
        f.prompts.answers = {yes};
        f.click(button, 0);
    };
}

// Adds "new.example" to row 0.
void addNewExample(Fixture& f) {
    f.prompts.inputAnswers = {u"new.example"_qs};
    f.click("AddHost", 0);
}

TEST(HostListDialogTest, ABoxChangesOnlyWhenItsEntryIsPickedAddedOrDeleted) {
    struct Case {
        const char* name;
        QString shown;                              // the main window box's text before
        std::function<void(Fixture&)> act;          // what the user does in the dialog
        QString after;                              // the box's text after the dialog
    };
    const QStringList hosts{u"h1"_qs, u"h2"_qs, u"h3"_qs};
    const std::vector<Case> cases = {
        {"typed, another entry deleted", u"dual.example"_qs,
         confirmed("DeleteHost", true),
         u"dual.example"_qs},
        {"typed, list emptied", u"dual.example"_qs,
         confirmed("ClearAllHosts", true),
         u"dual.example"_qs},
        {"an entry shown, another deleted", u"h2"_qs,
         confirmed("DeleteHost", true),  // the list's selection, h1
         u"h2"_qs},
        {"the entry shown deleted", u"h1"_qs,
         confirmed("DeleteHost", true),
         u"h2"_qs},
        {"the entry shown deleted with the rest", u"h1"_qs,
         confirmed("ClearAllHosts", true),
         QString()},
        {"an entry picked", u"dual.example"_qs,
         [](Fixture& f) {
             f.list(0)->setCurrentIndex(2);
             emit f.list(0)->activated(2);
         },
         u"h3"_qs},
        {"an entry added", u"dual.example"_qs, addNewExample, u"new.example"_qs},
        {"an entry added and then deleted", u"dual.example"_qs,
         [](Fixture& f) {
             addNewExample(f);
             confirmed("DeleteHost", true)(f);
         },
         u"dual.example"_qs},
        {"a refused delete", u"h1"_qs,
         confirmed("DeleteHost", false),
         u"h1"_qs},
    };
    for (const Case& c : cases) {
        Fixture f({hosts, QStringList{u"ns"_qs}});
        f.dialog->close();  // the fixture's dialog is not the one under test
        f.main[0]->setEditText(c.shown);
        f.main[1]->setEditText(u"ns2.example"_qs);
        std::array<QComboBox*, 5> boxes{};
        for (int i = 0; i < 5; ++i) boxes[i] = f.main[i].get();
        f.dialog = std::make_unique<HostListDialog>(f.prompts, boxes);
        f.dialog->show();
        c.act(f);
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(f.main[0]->currentText(), c.after) << c.name;
        EXPECT_EQ(f.main[1]->currentText(), u"ns2.example"_qs) << c.name;
    }
}

TEST(HostListDialogTest, HostileAnswersAreKeptAsTyped) {
    Fixture f({});
    const QStringList hostile = {u"a,b=[c]"_qs, u"\\\"q\" ; #"_qs, u"Ærø.example"_qs};
    for (const QString& h : hostile) {
        f.prompts.inputAnswers = {u"  "_qs + h + u" "_qs};
        f.click("AddHost", 0);
    }
    f.dialog->close();
    EXPECT_EQ(entries(f.main[0].get()), (QStringList{hostile[2], hostile[1], hostile[0]}));
}

}  // namespace
}  // namespace uvv
