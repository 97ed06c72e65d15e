#include "SvcParams.h"

#include <ldns/ldns.h>

#include <cstdlib>

namespace uvv {

std::optional<QList<SvcParam>> SplitSvcParams(const QByteArray& bytes) {
    QList<SvcParam> params;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) return std::nullopt;
        const auto byte = [&bytes](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
        SvcParam param;
        param.key = static_cast<std::uint16_t>((byte(at) << 8) | byte(at + 1));
        const qsizetype length = (byte(at + 2) << 8) | byte(at + 3);
        at += 4;
        if (bytes.size() - at < length) return std::nullopt;
        param.value = bytes.mid(at, length);
        at += length;
        params.append(param);
    }
    return params;
}

QString SvcParamKeyName(std::uint16_t key) {
    static const char* const kNames[] = {"mandatory", "alpn",    "no-default-alpn",
                                         "port",      "ipv4hint", "ech",
                                         "ipv6hint",  "dohpath",  "ohttp"};
    if (key < std::size(kNames)) return QString::fromLatin1(kNames[key]);
    return QStringLiteral("key") + QString::number(key);
}

std::optional<QString> SvcParamText(const SvcParam& param) {
    // ldns writes a whole SvcParams field; a field of this one parameter gives its text.
    QByteArray wire;
    wire.append(static_cast<char>(param.key >> 8));
    wire.append(static_cast<char>(param.key & 0xFF));
    wire.append(static_cast<char>((param.value.size() >> 8) & 0xFF));
    wire.append(static_cast<char>(param.value.size() & 0xFF));
    wire.append(param.value);
    if (param.value.size() > 0xFFFF) return std::nullopt;
    ldns_rdf* rdf = ldns_rdf_new_frm_data(LDNS_RDF_TYPE_SVCPARAMS, static_cast<size_t>(wire.size()),
                                          wire.constData());
    if (!rdf) return std::nullopt;
    char* text = ldns_rdf2str(rdf);
    ldns_rdf_deep_free(rdf);
    if (!text) return std::nullopt;
    QString result = QString::fromUtf8(text).trimmed();
    std::free(text);
    if (result.isEmpty()) return std::nullopt;
    return result;
}

std::optional<QStringList> SvcParamTexts(const QByteArray& bytes) {
    const std::optional<QList<SvcParam>> params = SplitSvcParams(bytes);
    if (!params) return std::nullopt;
    QStringList texts;
    for (const SvcParam& param : *params) {
        const std::optional<QString> text = SvcParamText(param);
        if (!text) return std::nullopt;
        texts << *text;
    }
    return texts;
}

}  // namespace uvv
