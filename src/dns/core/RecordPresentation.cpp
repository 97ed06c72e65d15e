#include "RecordPresentation.h"

#include "SvcParams.h"

#include <ldns/ldns.h>

#include <cstdlib>
#include <memory>

namespace uvv {

namespace {

struct RrFree {
    void operator()(ldns_rr* rr) const { ldns_rr_free(rr); }
};

std::optional<QString> fieldText(const ldns_rdf* rdf) {
    char* text = ldns_rdf2str(rdf);
    if (!text) return std::nullopt;
    QString result = QString::fromUtf8(text).trimmed();
    std::free(text);
    return result;
}

}  // namespace

std::optional<QStringList> PresentationFields(int type, const QByteArray& rdata) {
    if (type < 0 || type > 0xFFFF || rdata.size() > 0xFFFF) return std::nullopt;
    // A whole record around the data: the root as owner, class IN, TTL 0.
    QByteArray wire(11, '\0');
    wire[1] = static_cast<char>(type >> 8);
    wire[2] = static_cast<char>(type & 0xFF);
    wire[4] = 1;
    wire[9] = static_cast<char>(rdata.size() >> 8);
    wire[10] = static_cast<char>(rdata.size() & 0xFF);
    wire += rdata;
    ldns_rr* raw = nullptr;
    size_t pos = 0;
    const ldns_status status =
        ldns_wire2rr(&raw, reinterpret_cast<const uint8_t*>(wire.constData()),
                     static_cast<size_t>(wire.size()), &pos, LDNS_SECTION_ANSWER);
    std::unique_ptr<ldns_rr, RrFree> rr(raw);
    if (status != LDNS_STATUS_OK || !rr || pos != static_cast<size_t>(wire.size()))
        return std::nullopt;
    QStringList fields;
    for (size_t i = 0; i < ldns_rr_rd_count(rr.get()); ++i) {
        const ldns_rdf* rdf = ldns_rr_rdf(rr.get(), i);
        if (ldns_rdf_get_type(rdf) == LDNS_RDF_TYPE_SVCPARAMS) {
            const QByteArray bytes(reinterpret_cast<const char*>(ldns_rdf_data(rdf)),
                                   static_cast<qsizetype>(ldns_rdf_size(rdf)));
            const std::optional<QStringList> params = SvcParamTexts(bytes);
            if (!params) return std::nullopt;
            fields << *params;
            continue;
        }
        const std::optional<QString> text = fieldText(rdf);
        if (!text) return std::nullopt;
        fields << *text;
    }
    return fields;
}

QString GenericDataText(const QByteArray& rdata) {
    QString text = QStringLiteral("\\# ") + QString::number(rdata.size());
    if (!rdata.isEmpty()) text += u' ' + QString::fromLatin1(rdata.toHex());
    return text;
}

}  // namespace uvv
