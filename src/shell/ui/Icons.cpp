#include "Icons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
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

// Draws a picture with a mid-grey rim around its shape. The grey stands out from a white window
// and from a dark one alike, so the picture's shape shows on either, whatever its own colours.
class RimmedIconEngine : public QIconEngine {
public:
    explicit RimmedIconEngine(QIcon picture) : picture_(std::move(picture)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const quint64 key = (quint64(quint32(size.width()) & 0xffffff) << 40) |
                            (quint64(quint32(size.height()) & 0xffffff) << 16) |
                            (quint64(mode) << 8) | quint64(state);
        if (const auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
        const QPixmap drawn = rimmed(picture_.pixmap(size, 1.0, mode, state));
        cache_.insert(key, drawn);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return picture_.actualSize(size, mode, state);
    }

    QIconEngine* clone() const override { return new RimmedIconEngine(picture_); }
    QString key() const override { return QStringLiteral("RimmedIconEngine"); }

private:
    // The picture over its shape grown by a rim of one pixel for every 24 of its width.
    static QPixmap rimmed(const QPixmap& source) {
        if (source.isNull()) return source;
        const QImage picture = source.toImage().convertToFormat(QImage::Format_ARGB32);
        const int w = picture.width();
        const int h = picture.height();
        const int reach = std::max(1, w / 24);
        QImage out(picture.size(), QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy)
                    for (int dx = -reach; dx <= reach && !near; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                               qAlpha(picture.pixel(nx, ny)) >= 128;
                    }
                if (near) out.setPixel(x, y, qRgba(136, 136, 136, 255));
            }
        {
            QPainter painter(&out);
            painter.drawImage(0, 0, picture);
        }
        return QPixmap::fromImage(out);
    }

    QIcon picture_;
    QHash<quint64, QPixmap> cache_;  // by size, mode and state
};

QIcon plainFromResource(const QString& name) {
    initIconResources();
    return QIcon(QStringLiteral(":/uvv/icons/") + name + QStringLiteral(".svg"));
}

QIcon fromResource(const QString& name) {
    return QIcon(new RimmedIconEngine(plainFromResource(name)));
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

QIcon noReplyIcon() { return fromResource(QStringLiteral("rt-none")); }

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
// The program's own picture stands on its own coloured ground and needs no rim.
QIcon appIcon() { return plainFromResource(QStringLiteral("dod-uvazeza-vuvor")); }

QPixmap productPixmap(const QSize& size, qreal devicePixelRatio) {
    return appIcon().pixmap(size, devicePixelRatio);
}

QPixmap bannerPixmap(const QSize& size, qreal devicePixelRatio) {
    return plainFromResource(QStringLiteral("banner")).pixmap(size, devicePixelRatio);
}

}  // namespace uvv::icons
