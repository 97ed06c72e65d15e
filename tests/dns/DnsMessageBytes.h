#pragma once

// Builders for hand-made DNS message fixtures.
#include <QByteArray>
#include <QList>

#include <cstdint>

namespace uvv::test {

inline QByteArray u16(unsigned v) {
    QByteArray b;
    b.append(static_cast<char>((v >> 8) & 0xFF));
    b.append(static_cast<char>(v & 0xFF));
    return b;
}

inline QByteArray u32(std::uint32_t v) { return u16(v >> 16) + u16(v & 0xFFFF); }

// Uncompressed wire name of a dotted name ("" is the root).
inline QByteArray wireName(const QByteArray& dotted) {
    QByteArray out;
    for (const QByteArray& label : dotted.split('.')) {
        if (label.isEmpty()) continue;
        out.append(static_cast<char>(label.size()));
        out.append(label);
    }
    out.append('\0');
    return out;
}

inline QByteArray header(unsigned id, unsigned flags, unsigned qd, unsigned an, unsigned ns,
                         unsigned ar) {
    return u16(id) + u16(flags) + u16(qd) + u16(an) + u16(ns) + u16(ar);
}

inline QByteArray question(const QByteArray& dotted, unsigned type, unsigned cls = 1) {
    return wireName(dotted) + u16(type) + u16(cls);
}

inline QByteArray resourceRecord(const QByteArray& owner, unsigned type, unsigned cls,
                                 std::uint32_t ttl, const QByteArray& rdata) {
    return owner + u16(type) + u16(cls) + u32(ttl) + u16(static_cast<unsigned>(rdata.size())) + rdata;
}

// Name compression pointer to an offset in the message (12 is the question's name).
inline QByteArray pointerTo(unsigned offset) { return u16(0xC000 | offset); }

constexpr unsigned kReplyFlags = 0x8180;  // response, recursion desired and available

}  // namespace uvv::test
