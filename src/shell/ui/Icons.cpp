#include "Icons.h"

#include <QString>

#include <array>

// The resources live in a static library, so they are registered explicitly before first use;
// Q_INIT_RESOURCE has to be expanded outside any namespace.
static void initIconResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace uvv::icons {

void ensureResources() { initIconResources(); }

namespace {

QIcon fromResource(const QString& name) {
    initIconResources();
    return QIcon(QStringLiteral(":/uvv/icons/") + name + QStringLiteral(".svg"));
}

}  // namespace

QIcon toolIcon(int index) {
    // Positions 10 and 12 of the tool bar are separators.
    static const std::array<const char*, 14> names = {
        nullptr,          "tool-dns",      "tool-ipscan", "tool-traceroute", "tool-ping",
        "tool-whois",     "tool-finger",   "tool-portscan", "tool-timequote", "tool-localhost",
        nullptr,          "tool-about",    nullptr,       "tool-help"};
    if (index < 0 || index >= static_cast<int>(names.size()) || names[index] == nullptr) return {};
    return fromResource(QString::fromLatin1(names[index]));
}

QIcon responseTimeIcon(int index) {
    if (index < 1 || index > kResponseTimeIconCount) return {};
    return fromResource(QStringLiteral("rt-%1").arg(index, 2, 10, QLatin1Char('0')));
}

QIcon dnsSectionIcon(int index) {
    static const std::array<const char*, 3> names = {"dns-answer", "dns-authority",
                                                     "dns-additional"};
    if (index < 1 || index > kDnsSectionIconCount) return {};
    return fromResource(QString::fromLatin1(names[index - 1]));
}

QIcon manageHostsIcon() { return fromResource(QStringLiteral("button-managehosts")); }
QIcon saveIcon() { return fromResource(QStringLiteral("button-save")); }
QIcon exitIcon() { return fromResource(QStringLiteral("button-exit")); }
QIcon closeIcon() { return fromResource(QStringLiteral("button-close")); }
QIcon goIcon() { return fromResource(QStringLiteral("go")); }
QIcon appIcon() { return fromResource(QStringLiteral("dod-uvazeza-vuvor")); }

QPixmap productPixmap(const QSize& size, qreal devicePixelRatio) {
    return appIcon().pixmap(size, devicePixelRatio);
}

QPixmap bannerPixmap(const QSize& size, qreal devicePixelRatio) {
    return fromResource(QStringLiteral("banner")).pixmap(size, devicePixelRatio);
}

}  // namespace uvv::icons
