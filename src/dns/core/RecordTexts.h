#pragma once

#include "DnsResolver.h"
#include "DnsTexts.h"
#include "RecordTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The texts the DNS page and the details dialog show; this header also brings the type and class
// tables and the query message texts.
namespace uvv {

// The data text of a record, chosen by its type; records of a class other than IN give the hex
// dump of their data. A, NS, CNAME, SOA, PTR, HINFO, MX, TXT, RP and LOC have their own layout,
// AAAA its address in RFC 5952 text; every other listed type its presentation format on one line
// (as ldns writes it), or the hex dump when its data does not decode; an unlisted type RFC 3597's
// "\# length hex". Lines are joined by CR LF; only HINFO ends with one.
QString RecordDataText(const DnsRecord& record);

// The data text the details dialog shows: that of RecordDataText, except that the presentation
// format has one field per line (each service parameter of SVCB and HTTPS on its own).
QString RecordDetailText(const DnsRecord& record);

// "1d 2h 3m 4s" from the non-zero parts; 0 gives the empty text, negative values negative parts.
QString TtlText(std::int32_t seconds);

// Rows of 8 bytes: the hex column, one space and the characters (Windows-1252, "." below 32),
// each row ending in CR LF; the last, partial piece is padded to 25 characters and has no CR LF.
QString HexDumpText(const QByteArray& bytes);

// A LOC size or precision byte (mantissa high nibble, exponent low nibble, centimetres) in metres.
float LocSizeMeters(std::uint8_t encoded);

// A LOC latitude or longitude field as degrees, minutes and seconds with the hemisphere letter:
// 42º 21' 43.528" N.
QString LocCoordinateText(std::int32_t raw, bool latitude);

// A LOC altitude field in metres above the reference level, as a number text: 123.45, -100.
QString LocAltitudeText(std::int32_t raw);

}  // namespace uvv
