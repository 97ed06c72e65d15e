#pragma once

#include <QByteArrayView>
#include <QString>

namespace uvv {

class SystemFacts;

// Six address bytes as two upper-case hex digits each, joined by "-" ("00-0A-0F-10-FF-01").
// Bytes past the sixth are not shown; a shorter address shows the bytes it has.
QString MacAddressText(QByteArrayView bytes);

// The hardware addresses of the machine's adapters (the non-loopback interfaces with a six-byte
// link-layer address, in interface index order), each followed by "|"; the empty text when no
// adapter could be read. Never fails.
QString GetAdapterMacList(SystemFacts& facts);

}  // namespace uvv
