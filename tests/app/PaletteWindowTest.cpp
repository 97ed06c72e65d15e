// The window follows the desktop palette: under a light or a dark application palette no control
// carries colours of its own, except a query button's red running face, and the activity lights
// stay visible discs.
#include "EveryDialog.h"
#include "WindowHarness.h"
#include "shell/ui/ActivityLight.h"
#include "support/Contrast.h"
#include "tcpquery/ui/QueryFaces.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace uvv {
namespace {

QPalette makePalette(QColor window, QColor text, QColor base, QColor button) {
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, base);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, text);
    }
    return p;
}

const struct {
    const char* name;
    QPalette palette;
} kPalettes[] = {
    {"light", makePalette(QColor(239, 239, 239), Qt::black, Qt::white, QColor(239, 239, 239))},
    {"dark", makePalette(QColor(53, 53, 53), QColor(238, 238, 238), QColor(35, 35, 35),
                         QColor(60, 60, 60))},
};

// Applies a palette to the whole application for the life of the object.
class AppPalette {
public:
    explicit AppPalette(const QPalette& p) : old_(QApplication::palette()) { QApplication::setPalette(p); }
    ~AppPalette() { QApplication::setPalette(old_); }

private:
    QPalette old_;
};

using test::ContrastRatio;

// The widgets under `root` that set a palette or a style sheet of their own, by object name.
QStringList ownColours(QWidget* root) {
    QStringList found;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all)
        if (w->testAttribute(Qt::WA_SetPalette) || !w->styleSheet().isEmpty())
            found << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                         w->objectName();
    return found;
}

TEST(Palette, NoWindowOrDialogControlCarriesColoursOfItsOwn) {
    for (const auto& p : kPalettes) {
        AppPalette applied(p.palette);
        test::WindowHarness h;
        EXPECT_EQ(h.window().palette().color(QPalette::Window), p.palette.color(QPalette::Window))
            << p.name;
        EXPECT_EQ(ownColours(&h.window()), QStringList()) << p.name;

        test::EveryDialog every;
        for (const auto& [name, dialog] : every.dialogs)
            EXPECT_EQ(ownColours(dialog.get()), QStringList()) << p.name << ' ' << name;
    }
}

TEST(Palette, ARunningQueryFaceIsRedAndAnIdleOneFollowsThePaletteAgain) {
    for (const auto& p : kPalettes) {
        AppPalette applied(p.palette);
        QPushButton button;
        const struct {
            bool running;
            bool ownPalette;
            QColor face;
        } steps[] = {
            {true, true, QColor(255, 0, 0)},
            {false, false, p.palette.color(QPalette::Button)},
            {true, true, QColor(255, 0, 0)},
            {false, false, p.palette.color(QPalette::Button)},
        };
        for (const auto& s : steps) {
            SetRunningColour(&button, s.running);
            EXPECT_EQ(button.testAttribute(Qt::WA_SetPalette), s.ownPalette) << p.name << s.running;
            EXPECT_EQ(button.palette().color(QPalette::Button), s.face) << p.name << s.running;
        }
    }
}

// The row of pixels through the middle of a light, as the window shows it.
QImage lightImage(test::WindowHarness& h, const char* name) {
    auto* light = h.find<ActivityLight>(QString::fromLatin1(name));
    const QRect area(light->mapTo(&h.window(), QPoint(0, 0)), light->size());
    return h.window().grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Palette, TheActivityLightsAreFilledDiscsRingedToStandOutFromTheWindow) {
    const QColor grey(64, 64, 64), green(0, 255, 0), black(0, 0, 0);
    const struct {
        int ticks;
        QColor act1, act2;
    } states[] = {{0, grey, grey}, {1, green, black}, {2, black, green}};
    for (const auto& p : kPalettes) {
        AppPalette applied(p.palette);
        const QColor window = p.palette.color(QPalette::Window);
        for (const auto& s : states) {
            test::WindowHarness h;
            for (int i = 0; i < s.ticks; ++i) QCoro::waitFor(h.window().ActivityTick());
            for (const auto& [name, fill] : {std::pair{"Act1", s.act1}, std::pair{"Act2", s.act2}}) {
                const QImage image = lightImage(h, name);
                ASSERT_FALSE(image.isNull());
                const int row = image.height() / 2, middle = image.width() / 2;
                const std::string what = std::string(p.name) + ' ' + name + " after " +
                                         std::to_string(s.ticks) + " ticks";
                // Filled: the middle of the disc is the fill colour.
                EXPECT_EQ(image.pixelColor(middle, row), fill) << what;
                // A disc: its corners show the window, not the fill.
                EXPECT_EQ(image.pixelColor(0, 0), window) << what;
                EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), window) << what;
                // Ringed: between the window at the left edge and the fill there is a pixel that
                // stands out clearly from the window.
                double best = 0;
                for (int x = 0; x < middle && image.pixelColor(x, row) != fill; ++x)
                    best = std::max(best, ContrastRatio(image.pixelColor(x, row), window));
                EXPECT_GE(best, 3.0) << what;
            }
        }
    }
}

}  // namespace
}  // namespace uvv
