// The file dialog wrapper: its filter form, what a dialog is asked to show, and what a choice or
// a cancel leaves in the properties.
#include "report/core/OpenSave.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace uvv::test {
namespace {

TEST(OpenSaveTest, FilterIsStoredWithZerosAndReadsBackAsSet) {
    struct Case {
        QString set;
        QString stored;
        QString readBack;
    };
    const QChar z(u'\0');
    const Case cases[] = {
        {QStringLiteral("Text Files (*.txt)|*.txt"),
         QStringLiteral("Text Files (*.txt)") + z + QStringLiteral("*.txt") + z + z,
         QStringLiteral("Text Files (*.txt)|*.txt")},
        {QStringLiteral("A|"), QStringLiteral("A") + z + z, QStringLiteral("A")},
        {QStringLiteral("A|B"), QStringLiteral("A") + z + QStringLiteral("B") + z + z,
         QStringLiteral("A|B")},
        {QString(), QString(z) + z, QString()},
    };
    clsOpenSave d(nullptr);
    EXPECT_EQ(d.Filter(), QStringLiteral("All Files (*.*)|*.*"));
    for (const Case& c : cases) {
        d.SetFilter(c.set);
        EXPECT_EQ(d.storedFilter(), c.stored) << c.set.toStdString();
        EXPECT_EQ(d.Filter(), c.readBack) << c.set.toStdString();
    }
    d.SetFilter(QStringLiteral("Text Files (*.txt)|*.txt|Logs|*.log;*.old"));
    EXPECT_EQ(d.dialogFilters(),
              (QStringList{QStringLiteral("Text Files (*.txt)"), QStringLiteral("Logs (*.log *.old)")}));
}

TEST(OpenSaveTest, DefaultsAtCreation) {
    clsOpenSave d(nullptr);
    EXPECT_EQ(d.FileExt(), 0);
    EXPECT_EQ(d.hWnd(), 0);
    EXPECT_EQ(d.MaxFileSize(), 260);
    EXPECT_EQ(d.flags(), 0);
    EXPECT_EQ(d.FilterIndex(), 1);
    EXPECT_TRUE(d.FileTitle().isEmpty());
    EXPECT_TRUE(d.FileName().isEmpty());
    EXPECT_TRUE(d.DialogTitle().isEmpty());
    EXPECT_TRUE(d.DefaultExt().isEmpty());
    EXPECT_FALSE(d.CancelError());
}

TEST(OpenSaveTest, SaveDialogIsAskedWhatThePropertiesSayAndTheChoiceComesBack) {
    RecordingFileDialogs dialogs;
    dialogs.choices.push_back(QStringLiteral("  /home/ann/reports/trace.run.txt "));
    clsOpenSave d(&dialogs);
    d.SetDialogTitle(QStringLiteral("Save File As..."));
    d.SetInitDir(QStringLiteral("/home/ann/"));
    d.SetFilter(QStringLiteral("Text Files (*.txt)|*.txt"));
    d.SetDefaultExt(QStringLiteral("txt"));
    d.Setflags(2);
    ASSERT_FALSE(QCoro::waitFor(d.ShowSave()));

    ASSERT_EQ(dialogs.requests.size(), 1);
    const FileDialogRequest& r = dialogs.requests.first();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, QStringLiteral("Save File As..."));
    EXPECT_EQ(r.initialDir, QStringLiteral("/home/ann/"));
    EXPECT_EQ(r.filters, QStringList{QStringLiteral("Text Files (*.txt)")});
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(r.confirmOverwrite);

    EXPECT_EQ(d.FileName(), QStringLiteral("/home/ann/reports/trace.run.txt"));
    EXPECT_EQ(d.FileTitle(), QStringLiteral("trace.run.txt"));
    EXPECT_EQ(d.FileName().mid(d.FileExt()), QStringLiteral("txt"));
    EXPECT_EQ(d.FilterIndex(), 1);

    // Without option 2 the dialog does not ask before overwriting.
    d.Setflags(0);
    QCoro::waitFor(d.ShowOpen());
    EXPECT_FALSE(dialogs.requests.last().save);
    EXPECT_FALSE(dialogs.requests.last().confirmOverwrite);
}

TEST(OpenSaveTest, CancelKeepsThePropertiesAndRaisesOnlyWhenAsked) {
    RecordingFileDialogs dialogs;
    clsOpenSave d(&dialogs);
    d.SetFileName(QStringLiteral("before.txt"));
    EXPECT_FALSE(QCoro::waitFor(d.ShowSave()));
    EXPECT_EQ(d.FileName(), QStringLiteral("before.txt"));

    d.SetCancelError(true);
    const OpenSaveError error = QCoro::waitFor(d.ShowSave());
    EXPECT_EQ(error.number, kCancelErrorNumber);
    EXPECT_EQ(error.source, QStringLiteral("Run-time error"));
    EXPECT_EQ(error.description, QStringLiteral("Cancel was selected"));
    EXPECT_EQ(d.FileName(), QStringLiteral("before.txt"));
}

TEST(OpenSaveTest, FileNameLongerThanTheBufferFailsBeforeTheDialog) {
    RecordingFileDialogs dialogs;
    clsOpenSave d(&dialogs);
    d.SetMaxFileSize(8);
    d.SetFileName(QStringLiteral("far-too-long.txt"));
    EXPECT_TRUE(QCoro::waitFor(d.ShowSave()));
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

}  // namespace
}  // namespace uvv::test
