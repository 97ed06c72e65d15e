#include "WindowPlace.h"

#include "shell/core/SettingsStore.h"

#include <algorithm>
#include <cstdint>

namespace uvv {

namespace {

const QString kSection = QStringLiteral("Settings");
constexpr int kLimit = 100000;

// The stored whole number, or none when it is missing or is anything but a whole number within
// [low, kLimit].
std::optional<int> readWhole(const SettingsStore& store, const QString& key, int low) {
    bool ok = false;
    const int n = store.read(kSection, key, QString()).trimmed().toInt(&ok);
    if (!ok || n < low || n > kLimit) return std::nullopt;
    return n;
}

std::int64_t area(const QRect& r) {
    return r.isEmpty() ? 0 : std::int64_t(r.width()) * std::int64_t(r.height());
}

}  // namespace

WindowPlace ReadWindowPlace(const SettingsStore& store, QSize designSize) {
    WindowPlace place;
    const auto width = readWhole(store, QStringLiteral("WindowWidth"), 1);
    const auto height = readWhole(store, QStringLiteral("WindowHeight"), 1);
    place.size = width && height ? QSize(*width, *height) : designSize;
    const auto left = readWhole(store, QStringLiteral("WindowLeft"), -kLimit);
    const auto top = readWhole(store, QStringLiteral("WindowTop"), -kLimit);
    if (left && top) place.position = QPoint(*left, *top);
    place.maximized =
        store.read(kSection, QStringLiteral("WindowMaximized"), QString()).trimmed() ==
        QStringLiteral("True");
    return place;
}

void WriteWindowPlace(SettingsStore& store, const WindowPlace& place) {
    if (place.position) {
        store.write(kSection, QStringLiteral("WindowLeft"), QString::number(place.position->x()));
        store.write(kSection, QStringLiteral("WindowTop"), QString::number(place.position->y()));
    }
    store.write(kSection, QStringLiteral("WindowWidth"), QString::number(place.size.width()));
    store.write(kSection, QStringLiteral("WindowHeight"), QString::number(place.size.height()));
    store.write(kSection, QStringLiteral("WindowMaximized"),
                place.maximized ? QStringLiteral("True") : QStringLiteral("False"));
}

QRect KeepOnScreen(const QRect& wanted, const QList<QRect>& screens) {
    if (screens.isEmpty()) return wanted;
    QRect screen = screens.first();
    std::int64_t best = 0;
    for (const QRect& s : screens)
        if (const std::int64_t a = area(s.intersected(wanted)); a > best) {
            best = a;
            screen = s;
        }
    QRect placed(wanted.topLeft(), wanted.size().boundedTo(screen.size()));
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    return placed;
}

}  // namespace uvv
