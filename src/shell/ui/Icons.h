#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's own pictures, drawn as SVG so they stay sharp at any scale. Every function
// returns a null icon for an index outside its range.
namespace uvv::icons {

// Registers the compiled-in pictures (":/uvv/icons/...") with Qt's resource system. Every
// function below does it itself; forms that name a picture by its resource path call it first.
void ensureResources();

// Tool-bar button picture by tool-bar index: 1 to 9 are the tool pages, 11 About, 13 Help
// (10 and 12 are separators and have none).
QIcon toolIcon(int index);

// Response-time meter of the ping and traceroute rows: 1 (fastest, short green bar) to 16
// (slowest, full red bar).
QIcon responseTimeIcon(int index);
inline constexpr int kResponseTimeIconCount = 16;
// The meter of a ping or traceroute row that got no answer: empty and crossed out.
QIcon noReplyIcon();

// DNS record section: 1 answer, 2 authority, 3 additional.
QIcon dnsSectionIcon(int index);
inline constexpr int kDnsSectionIconCount = 3;

// Picture buttons.
QIcon manageHostsIcon();
QIcon saveIcon();
QIcon exitIcon();
QIcon closeIcon();   // close button of the host-list dialog
QIcon goIcon();      // face of the quote and time query buttons

// The application's window and desktop icon.
QIcon appIcon();

// Product picture and banner at their design sizes (logical pixels); the pixmaps are rendered
// for the given device pixel ratio, keep the pictures' aspect ratio and fit inside the size.
inline constexpr QSize kProductPictureSize{64, 64};
inline constexpr QSize kBannerSize{300, 48};
QPixmap productPixmap(const QSize& size = kProductPictureSize, qreal devicePixelRatio = 1.0);
QPixmap bannerPixmap(const QSize& size = kBannerSize, qreal devicePixelRatio = 1.0);

}  // namespace uvv::icons
