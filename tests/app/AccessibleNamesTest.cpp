// What a screen reader hears: every control of the main window (all nine pages) and of the
// dialogs gives a non-empty accessible name.
#include "EveryDialog.h"
#include "WindowHarness.h"
#include "shell/ui/ActivityLight.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace uvv {
namespace {

// A widget the user works or reads results in, as opposed to a caption or a container. The parts
// Qt builds inside a control (a combo box's line edit and list, a view's header and scroll bars,
// the tool bar's overflow button) are named through the control that holds them.
bool isControl(const QWidget* w) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return false;
    if (qobject_cast<const QHeaderView*>(w)) return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const ActivityLight*>(w);
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// On Linux a combo box reports its current text as its name, and a screen reader names the box
// by the label it is related to: a combo box needs a label that names it as its buddy.
bool labelledWhereNeeded(QWidget* w) {
    if (!qobject_cast<QComboBox*>(w)) return true;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (iface == nullptr) return false;
    const auto labels = iface->relations(QAccessible::Label);
    return std::any_of(labels.begin(), labels.end(), [](const auto& relation) {
        return relation.first != nullptr && !relation.first->text(QAccessible::Name).trimmed().isEmpty();
    });
}

// The controls under `root` that give a screen reader no name, as "class objectName" lines, and
// every control looked at, so that a walk that reached nothing cannot pass.
struct Walk {
    QStringList unnamed;
    QList<QWidget*> seen;

    bool saw(const QString& name) const {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const QWidget* w) { return w->objectName() == name; });
    }
};

Walk walk(QWidget* root) {
    Walk result;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!isControl(w)) continue;
        const QString id = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                           w->objectName();
        result.seen << w;
        if (accessibleName(w).trimmed().isEmpty()) result.unnamed << id;
        else if (!labelledWhereNeeded(w)) result.unnamed << id + QStringLiteral(" (no label)");
    }
    return result;
}

TEST(AccessibleNames, EveryControlOfTheMainWindowAndItsNinePagesHasAName) {
    test::WindowHarness h;
    const Walk w = walk(&h.window());
    EXPECT_TRUE(w.unnamed.isEmpty()) << w.unnamed.join(QLatin1Char('\n')).toStdString();
    // The walk reached controls on every page, the shared controls, the tool bar and the lights.
    for (int page = 1; page <= 9; ++page) {
        const QWidget* frame = h.find<QWidget>(QStringLiteral("UtilFrame_%1").arg(page));
        ASSERT_NE(frame, nullptr) << page;
        EXPECT_TRUE(std::any_of(w.seen.begin(), w.seen.end(),
                                [&](const QWidget* c) { return frame->isAncestorOf(c); }))
            << page;
    }
    for (const char* name : {"HostNameBox", "SaveToFile", "ExitButton", "RUDAvudEru", "Act1", "Act2"})
        EXPECT_TRUE(w.saw(QString::fromLatin1(name))) << name;
}

TEST(AccessibleNames, EveryControlOfEachDialogHasAName) {
    // One control the walk must reach in each dialog; "" = any.
    const std::map<std::string, const char*> someControl = {
        {"NetBIOS", "QueryHostButton"}, {"DNS details", "txtName"}, {"host lists", "AddHost_0"},
        {"About", ""}, {"help", "HelpSearch"}};
    test::EveryDialog every;
    ASSERT_EQ(every.dialogs.size(), someControl.size());
    for (const auto& [name, dialog] : every.dialogs) {
        const Walk w = walk(dialog.get());
        EXPECT_TRUE(w.unnamed.isEmpty())
            << name << ":\n" << w.unnamed.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(w.seen.isEmpty()) << name;
        const char* control = someControl.at(name);
        if (*control != '\0') {
            EXPECT_TRUE(w.saw(QString::fromLatin1(control))) << name;
        }
    }
}

}  // namespace
}  // namespace uvv
