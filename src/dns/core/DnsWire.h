#pragma once

#include "DnsResolver.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace uvv {

// Wire form of one query (recursion desired) for the name, type and class, with message id `id`.
// Names that are not plain ASCII are converted to their IDNA (xn--) form first; a space stays a
// space octet of its label. Returns 0, or DnsError::InvalidArgument when the name cannot be
// encoded (empty label, label over 63 octets, name over 255 octets) or a code is outside 0..65535.
std::int32_t EncodeDnsQuery(const QString& name, int type, int cls, std::uint16_t id,
                            QByteArray* wire);

// What a query says beside its question.
struct DnsQueryOptions {
    // An EDNS(0) OPT record with this UDP payload size (RFC 6891); 0: none.
    int ednsPayload = 0;
    // The DO bit of the OPT record (only with EDNS) and the CD bit of the header.
    bool dnssecOk = false;
    bool checkingDisabled = false;
};

// The same, with the EDNS record and bits of `options`.
std::int32_t EncodeDnsQuery(const QString& name, int type, int cls, std::uint16_t id,
                            const DnsQueryOptions& options, QByteArray* wire);

// How a received message relates to the query that was sent.
enum class ReplyMatch {
    Answer,     // a reply to this query
    Truncated,  // a reply to this query with the truncation bit set: ask again over TCP
    Foreign,    // not a reply to this query (other id, not a response, other question)
    Malformed,  // carries this query's id but cannot be decoded
};
ReplyMatch MatchDnsReply(const QByteArray& query, const QByteArray& reply);

// Decodes every record of the answer, authority and additional sections, the response code, the
// header flags and the EDNS facts (into response->Facts). Returns 0, or DnsError::MalformedReply
// (and leaves `response` empty) when the message cannot be decoded.
std::int32_t DecodeDnsReply(const QByteArray& reply, DnsResponse* response);

// True when the message decodes and carries an OPT record.
bool AnswerHasOpt(const QByteArray& message);

// The response code of a message's header (its low four bits), or -1 for fewer than 4 bytes.
int HeaderRcode(const QByteArray& message);

}  // namespace uvv
