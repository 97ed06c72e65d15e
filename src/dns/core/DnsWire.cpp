#include "DnsWire.h"

#include "DnsErrors.h"

#include <QStringDecoder>
#include <QUrl>

#include <ldns/ldns.h>

#include <cstring>
#include <memory>

namespace uvv {

namespace {

struct PacketFree {
    void operator()(ldns_pkt* p) const { ldns_pkt_free(p); }
};
using PacketPtr = std::unique_ptr<ldns_pkt, PacketFree>;

struct BufferFree {
    void operator()(ldns_buffer* b) const { ldns_buffer_free(b); }
};

constexpr int kHeaderSize = 12;

PacketPtr parse(const QByteArray& wire) {
    ldns_pkt* pkt = nullptr;
    if (wire.size() < kHeaderSize) return nullptr;
    const auto* data = reinterpret_cast<const uint8_t*>(wire.constData());
    if (ldns_wire2pkt(&pkt, data, static_cast<size_t>(wire.size())) != LDNS_STATUS_OK) {
        if (pkt) ldns_pkt_free(pkt);
        return nullptr;
    }
    return PacketPtr(pkt);
}

std::uint16_t wireId(const QByteArray& wire) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(wire[0]) << 8) |
                                      static_cast<std::uint8_t>(wire[1]));
}

// Presentation text of a domain name, without the final dot (the root stays ".").
QString nameText(const ldns_rdf* rdf) {
    if (!rdf || ldns_rdf_get_type(rdf) != LDNS_RDF_TYPE_DNAME) return {};
    char* text = ldns_rdf2str(rdf);
    if (!text) return {};
    QString result = QString::fromLatin1(text);
    free(text);
    // ldns writes every name fully qualified: the last character is the root's dot.
    if (result.size() > 1 && result.endsWith(QLatin1Char('.'))) result.chop(1);
    return result;
}

// Text of a character-string: UTF-8 when it is valid UTF-8, else one character per byte.
QString stringText(const ldns_rdf* rdf) {
    if (!rdf || ldns_rdf_get_type(rdf) != LDNS_RDF_TYPE_STR || ldns_rdf_size(rdf) < 1) return {};
    const auto* data = reinterpret_cast<const char*>(ldns_rdf_data(rdf));
    const qsizetype length = static_cast<std::uint8_t>(data[0]);
    if (static_cast<std::size_t>(length) + 1 > ldns_rdf_size(rdf)) return {};
    const QByteArrayView bytes(data + 1, length);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

bool fixedSize(const ldns_rdf* rdf, ldns_rdf_type type, std::size_t size) {
    return rdf && ldns_rdf_get_type(rdf) == type && ldns_rdf_size(rdf) == size;
}

std::uint32_t int32Field(const ldns_rdf* rdf) {
    return fixedSize(rdf, LDNS_RDF_TYPE_INT32, 4) || fixedSize(rdf, LDNS_RDF_TYPE_PERIOD, 4)
               ? ldns_rdf2native_int32(rdf)
               : 0;
}

std::int32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                     (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

const ldns_rdf* field(const ldns_rr* rr, std::size_t index) {
    return index < ldns_rr_rd_count(rr) ? ldns_rr_rdf(rr, index) : nullptr;
}

// Fills the fields of the record types that have a layout; a field whose data is missing or of
// an unexpected form keeps its empty value.
void fillTypedFields(const ldns_rr* rr, DnsRecord& record) {
    switch (record.Type) {
    case LDNS_RR_TYPE_A:
        if (const ldns_rdf* a = field(rr, 0); fixedSize(a, LDNS_RDF_TYPE_A, 4)) {
            const std::uint8_t* b = ldns_rdf_data(a);
            record.addr = QHostAddress((quint32{b[0]} << 24) | (quint32{b[1]} << 16) |
                                       (quint32{b[2]} << 8) | quint32{b[3]});
        }
        break;
    case LDNS_RR_TYPE_AAAA:
        if (const ldns_rdf* a = field(rr, 0); fixedSize(a, LDNS_RDF_TYPE_AAAA, 16))
            record.addr = QHostAddress(ldns_rdf_data(a));
        break;
    case LDNS_RR_TYPE_NS:
        record.server = nameText(field(rr, 0));
        break;
    case LDNS_RR_TYPE_CNAME:
        record.CName = nameText(field(rr, 0));
        break;
    case LDNS_RR_TYPE_SOA:
        record.server = nameText(field(rr, 0));
        record.EMail = nameText(field(rr, 1));
        record.Serial = int32Field(field(rr, 2));
        record.Refresh = int32Field(field(rr, 3));
        record.Retry = int32Field(field(rr, 4));
        record.Expire = int32Field(field(rr, 5));
        record.MinTtl = int32Field(field(rr, 6));
        break;
    case LDNS_RR_TYPE_PTR:
        record.Pointer = nameText(field(rr, 0));
        break;
    case LDNS_RR_TYPE_HINFO:
        record.Cpu = stringText(field(rr, 0));
        record.Os = stringText(field(rr, 1));
        break;
    case LDNS_RR_TYPE_MX:
        if (const ldns_rdf* p = field(rr, 0); fixedSize(p, LDNS_RDF_TYPE_INT16, 2))
            record.Preference = ldns_rdf2native_int16(p);
        record.Exchange = nameText(field(rr, 1));
        break;
    case LDNS_RR_TYPE_TXT:
        // The strings of one record form one text, as the TXT users (SPF, DKIM) read them.
        for (std::size_t i = 0; i < ldns_rr_rd_count(rr); ++i)
            record.String += stringText(ldns_rr_rdf(rr, i));
        break;
    case LDNS_RR_TYPE_RP:
        record.EMail = nameText(field(rr, 0));
        record.TxtDomain = nameText(field(rr, 1));
        break;
    case LDNS_RR_TYPE_LOC:
        if (const ldns_rdf* loc = field(rr, 0); loc && ldns_rdf_size(loc) >= 16) {
            const std::uint8_t* p = ldns_rdf_data(loc);
            record.Version = p[0];
            record.Size = p[1];
            record.HorzPre = p[2];
            record.VertPre = p[3];
            record.Latitude = bigEndian32(p + 4);
            record.Longitude = bigEndian32(p + 8);
            record.Altitude = bigEndian32(p + 12);
        }
        break;
    default:
        break;
    }
}

QByteArray rdataBytes(const ldns_rr* rr) {
    std::unique_ptr<ldns_buffer, BufferFree> buffer(ldns_buffer_new(LDNS_MAX_PACKETLEN));
    if (!buffer || ldns_rr_rdata2buffer_wire(buffer.get(), rr) != LDNS_STATUS_OK) return {};
    return QByteArray(reinterpret_cast<const char*>(ldns_buffer_begin(buffer.get())),
                      static_cast<qsizetype>(ldns_buffer_position(buffer.get())));
}

void appendSection(const ldns_rr_list* list, DnsRecordList& target) {
    if (!list) return;
    for (std::size_t i = 0; i < ldns_rr_list_rr_count(list); ++i) {
        const ldns_rr* rr = ldns_rr_list_rr(list, i);
        DnsRecord record;
        record.Name = nameText(ldns_rr_owner(rr));
        record.Type = static_cast<std::uint16_t>(ldns_rr_get_type(rr));
        record.Class = static_cast<std::uint16_t>(ldns_rr_get_class(rr));
        // A TTL with its top bit set reads as 0 (RFC 2181, section 8).
        const std::uint32_t ttl = ldns_rr_ttl(rr);
        record.TTL = ttl > 0x7FFFFFFFu ? 0 : static_cast<std::int32_t>(ttl);
        record.Data = rdataBytes(rr);
        fillTypedFields(rr, record);
        target.append(std::move(record));
    }
}

bool sameQuestion(const ldns_pkt* query, const ldns_pkt* reply) {
    const ldns_rr_list* asked = ldns_pkt_question(query);
    const ldns_rr_list* echoed = ldns_pkt_question(reply);
    const std::size_t echoedCount = echoed ? ldns_rr_list_rr_count(echoed) : 0;
    // Some servers leave the question out of an error reply; the id already ties it to us.
    if (echoedCount == 0) return true;
    if (!asked || echoedCount != 1 || ldns_rr_list_rr_count(asked) != 1) return false;
    const ldns_rr* a = ldns_rr_list_rr(asked, 0);
    const ldns_rr* b = ldns_rr_list_rr(echoed, 0);
    return ldns_rr_get_type(a) == ldns_rr_get_type(b) &&
           ldns_rr_get_class(a) == ldns_rr_get_class(b) &&
           ldns_dname_compare(ldns_rr_owner(a), ldns_rr_owner(b)) == 0;
}

}  // namespace

std::int32_t EncodeDnsQuery(const QString& name, int type, int cls, std::uint16_t id,
                            QByteArray* wire) {
    return EncodeDnsQuery(name, type, cls, id, DnsQueryOptions{}, wire);
}

std::int32_t EncodeDnsQuery(const QString& name, int type, int cls, std::uint16_t id,
                            const DnsQueryOptions& options, QByteArray* wire) {
    wire->clear();
    if (type < 0 || type > 0xFFFF || cls < 0 || cls > 0xFFFF) return DnsError::InvalidArgument;
    QByteArray ascii;
    bool plainAscii = true;
    for (QChar c : name) plainAscii = plainAscii && c.unicode() < 0x80;
    if (plainAscii) {
        ascii = name.toLatin1();
    } else {
        ascii = QUrl::toAce(name);
        if (ascii.isEmpty()) return DnsError::InvalidArgument;
    }
    // ldns reads the text up to its first NUL; a name holding one cannot be what was meant.
    if (ascii.isEmpty() || ascii.contains('\0')) return DnsError::InvalidArgument;

    ldns_rdf* owner = nullptr;
    if (ldns_str2rdf_dname(&owner, ascii.constData()) != LDNS_STATUS_OK || !owner) {
        if (owner) ldns_rdf_deep_free(owner);
        return DnsError::InvalidArgument;
    }
    PacketPtr pkt(ldns_pkt_query_new(owner, static_cast<ldns_rr_type>(type),
                                     static_cast<ldns_rr_class>(cls), LDNS_RD));
    if (!pkt) return DnsError::InvalidArgument;
    ldns_pkt_set_id(pkt.get(), id);
    if (options.ednsPayload > 0) {
        // ldns writes the OPT record when the payload size is set.
        ldns_pkt_set_edns_udp_size(pkt.get(), static_cast<uint16_t>(options.ednsPayload));
        ldns_pkt_set_edns_do(pkt.get(), options.dnssecOk);
    }
    ldns_pkt_set_cd(pkt.get(), options.checkingDisabled);
    uint8_t* data = nullptr;
    size_t size = 0;
    if (ldns_pkt2wire(&data, pkt.get(), &size) != LDNS_STATUS_OK || !data) {
        free(data);
        return DnsError::InvalidArgument;
    }
    *wire = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    free(data);
    return DnsError::Success;
}

ReplyMatch MatchDnsReply(const QByteArray& query, const QByteArray& reply) {
    if (query.size() < kHeaderSize || reply.size() < 2 || wireId(reply) != wireId(query))
        return ReplyMatch::Foreign;
    PacketPtr sent = parse(query);
    PacketPtr received = parse(reply);
    if (!sent || !received) return ReplyMatch::Malformed;
    if (!ldns_pkt_qr(received.get()) || !sameQuestion(sent.get(), received.get()))
        return ReplyMatch::Foreign;
    return ldns_pkt_tc(received.get()) ? ReplyMatch::Truncated : ReplyMatch::Answer;
}

std::int32_t DecodeDnsReply(const QByteArray& reply, DnsResponse* response) {
    *response = DnsResponse{};
    PacketPtr pkt = parse(reply);
    if (!pkt) return DnsError::MalformedReply;
    DnsResponse decoded;
    decoded.Rcode = static_cast<int>(ldns_pkt_get_rcode(pkt.get()));
    AnswerFacts& f = decoded.Facts;
    f.qr = ldns_pkt_qr(pkt.get());
    f.aa = ldns_pkt_aa(pkt.get());
    f.tc = ldns_pkt_tc(pkt.get());
    f.rd = ldns_pkt_rd(pkt.get());
    f.ra = ldns_pkt_ra(pkt.get());
    f.ad = ldns_pkt_ad(pkt.get());
    f.cd = ldns_pkt_cd(pkt.get());
    f.edns = ldns_pkt_edns(pkt.get());
    // The extended code's upper eight bits sit in the OPT record.
    f.rcode = decoded.Rcode | (f.edns ? ldns_pkt_edns_extended_rcode(pkt.get()) << 4 : 0);
    if (f.edns) {
        f.ednsVersion = ldns_pkt_edns_version(pkt.get());
        f.ednsPayload = ldns_pkt_edns_udp_size(pkt.get());
        f.ednsDo = ldns_pkt_edns_do(pkt.get());
    }
    f.size = reply.size();
    appendSection(ldns_pkt_answer(pkt.get()), decoded.Answers);
    appendSection(ldns_pkt_authority(pkt.get()), decoded.Authority);
    appendSection(ldns_pkt_additional(pkt.get()), decoded.Additional);
    *response = std::move(decoded);
    return DnsError::Success;
}

bool AnswerHasOpt(const QByteArray& message) {
    const PacketPtr pkt = parse(message);
    return pkt && ldns_pkt_edns(pkt.get());
}

int HeaderRcode(const QByteArray& message) {
    if (message.size() < 4) return -1;
    return static_cast<std::uint8_t>(message[3]) & 0x0F;
}

}  // namespace uvv
