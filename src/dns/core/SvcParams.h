#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace uvv {

// One service parameter of an SVCB or HTTPS record (RFC 9460): its key and its value bytes.
struct SvcParam {
    std::uint16_t key = 0;
    QByteArray value;
    bool operator==(const SvcParam&) const = default;
};

// The parameters of the SvcParams field (the bytes after the target name): key, two-byte length,
// value, repeated. Nothing when a length runs past the end.
std::optional<QList<SvcParam>> SplitSvcParams(const QByteArray& bytes);

// The name of a key: mandatory, alpn, no-default-alpn, port, ipv4hint, ech, ipv6hint, dohpath,
// ohttp, or "key" + the number for any other.
QString SvcParamKeyName(std::uint16_t key);

// The presentation text of one parameter as ldns writes it ("alpn=h2,h3", "port=8443",
// "ipv6hint=2001:db8::1"); nothing when its value does not fit its key (a port of three bytes).
std::optional<QString> SvcParamText(const SvcParam& param);

// One text per parameter, in the record's order; nothing when any of them does not decode.
std::optional<QStringList> SvcParamTexts(const QByteArray& bytes);

}  // namespace uvv
