#include "EveryDialog.h"
#include "WindowHarness.h"
#include "shell/core/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace uvv {
namespace {

using test::WindowHarness;

// A caption as drawn: a single '&' marks the mnemonic and takes no room.
QString shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Why the caption of `w` does not fit in it, or nothing when it fits. Labels, buttons, check
// boxes, option buttons, frame titles, and the text a box shows when the window opens.
std::optional<QString> cutCaption(QWidget* w) {
    const QFontMetrics fm(w->font());
    auto describe = [&](const QString& text, int need, int room) -> std::optional<QString> {
        if (need <= room) return std::nullopt;
        return QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(w->objectName(), text).arg(need).arg(room);
    };
    auto fitsBoth = [&](const QString& text, const QRect& room) -> std::optional<QString> {
        if (auto cut = describe(text, fm.horizontalAdvance(text), room.width())) return cut;
        return describe(text + QStringLiteral(" (height)"), fm.height(), room.height());
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A rich-text caption takes the room of its text, not of its markup.
        QString text = label->textFormat() == Qt::PlainText ? label->text() : shown(label->text());
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setHtml(label->text());
            text = document.toPlainText();
        }
        if (text.isEmpty() || label->objectName().isEmpty()) return std::nullopt;
        const int m = label->margin();
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        if (label->wordWrap())
            return describe(text + QStringLiteral(" (wrapped height)"),
                            fm.boundingRect(room, Qt::TextWordWrap, text).height(), room.height());
        return fitsBoth(text, room);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = shown(button->text());
        if (text.isEmpty()) return std::nullopt;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(button)) return std::nullopt;
        QRect room = button->style()->subElementRect(contents, &option, button);
        if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
            room.setWidth(room.width() - button->iconSize().width() - 4);
        return fitsBoth(text, room);
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty()) return std::nullopt;
        // The title sits inside the frame, clear of its rounded corners.
        return describe(box->title(), fm.horizontalAdvance(shown(box->title())), box->width() - 16);
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return describe(combo->currentText(), fm.horizontalAdvance(combo->currentText()),
                        field.width() - 4);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w);
        edit && !qobject_cast<QComboBox*>(edit->parentWidget())) {
        // The frame and the line edit's own text margin of 2 px on each side.
        const int frame = edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        return describe(edit->text(), fm.horizontalAdvance(edit->text()), edit->width() - frame - 4);
    }
    return std::nullopt;
}

// Every cut caption under `root`, and every named control that does not lie wholly inside the
// widget that holds it.
QStringList cutCaptions(QWidget* root) {
    QStringList cut;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        if (auto why = cutCaption(w)) cut << *why;
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
            !w->isWindow() && !w->parentWidget()->rect().contains(w->geometry()))
            cut << QStringLiteral("%1 lies outside %2: %3,%4 %5x%6 in %7x%8").arg(w->objectName(), w->parentWidget()->objectName()).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()).arg(w->parentWidget()->width()).arg(w->parentWidget()->height());
    }
    return cut;
}

class FontGeometry : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        saved_ = QApplication::font();
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSize(GetParam());
        QApplication::setFont(font);
    }
    void TearDown() override {
        QApplication::setFont(saved_);
        SetTwipScale({});
    }

private:
    QFont saved_;
};

// With the desktop font at the given size, every caption on every page reads whole.
TEST_P(FontGeometry, NoCaptionIsCutOnAnyPage) {
    WindowHarness h;
    for (int page = 1; page <= 9; ++page) {
        h.selectTool(page);
        const QStringList cut = cutCaptions(&h.window());
        EXPECT_TRUE(cut.isEmpty()) << "page " << page << " at " << GetParam() << " pt:\n"
                                   << qPrintable(cut.join(QLatin1Char('\n')));
    }
}

// Where each control with a layout code stands, by name.
QStringList placesOf(QWidget* root) {
    QStringList places;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->property("Tag").isValid())
            places << QStringLiteral("%1 %2,%3 %4x%5")
                          .arg(w->objectName())
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height());
    return places;
}

// At every font size the window grows with the layout codes, comes back to the same layout when
// it shrinks back, and never gets smaller than where it began.
TEST_P(FontGeometry, ResizingFollowsTheLayoutAndComesBack) {
    WindowHarness h;
    h.selectTool(4);
    const QSize first = h.window().size();
    const QStringList before = placesOf(&h.window());
    auto* table = h.find<QWidget>(QStringLiteral("PINGLV"));
    const QRect tableBefore = table->geometry();
    h.window().resize(first + QSize(200, 150));
    QCoreApplication::processEvents();
    EXPECT_GT(table->width(), tableBefore.width());
    EXPECT_GT(table->height(), tableBefore.height());
    h.window().resize(first);
    QCoreApplication::processEvents();
    EXPECT_EQ(placesOf(&h.window()).join(QLatin1Char('\n')).toStdString(),
              before.join(QLatin1Char('\n')).toStdString());
    h.window().resize(first - QSize(100, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(h.window().size(), first);
}

// The dialogs' captions read whole too.
TEST_P(FontGeometry, NoCaptionIsCutInTheDialogs) {
    test::EveryDialog every;
    for (const auto& [name, dialog] : every.dialogs) {
        // A dialog built with layouts places its controls when it is first shown.
        if (dialog->layout() != nullptr) {
            dialog->show();
            QCoreApplication::processEvents();
        }
        const QStringList cut = cutCaptions(dialog.get());
        EXPECT_TRUE(cut.isEmpty()) << name << " at " << GetParam() << " pt:\n"
                                   << qPrintable(cut.join(QLatin1Char('\n')));
    }
}

INSTANTIATE_TEST_SUITE_P(PointSizes, FontGeometry, ::testing::Values(9, 11, 14));

}  // namespace
}  // namespace uvv
