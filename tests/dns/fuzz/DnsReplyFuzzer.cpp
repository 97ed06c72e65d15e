// Feeds arbitrary bytes to the reply decoder as a server's answer, then renders every decoded
// record and the answer's facts the way the DNS page and its details dialog do; the same bytes also
// go to the service parameter reader as an SVCB record's parameters.
#include "dns/core/AnswerFacts.h"
#include "dns/core/DnsWire.h"
#include "dns/core/RecordTexts.h"
#include "dns/core/SvcParams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray query = [] {
        QByteArray wire;
        uvv::EncodeDnsQuery(QStringLiteral("www.example.test"), 1, 1, 0x1234, &wire);
        return wire;
    }();
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)uvv::SvcParamTexts(reply);
    (void)uvv::MatchDnsReply(query, reply);
    uvv::DnsResponse response;
    if (uvv::DecodeDnsReply(reply, &response) != 0) return 0;
    (void)uvv::AnswerFactsText(response.Facts);
    for (const uvv::DnsRecordList* list : {&response.Answers, &response.Authority, &response.Additional})
        for (int i = 1; i <= list->Count(); ++i) {
            const uvv::DnsRecord& r = *list->Item(i);
            (void)uvv::RecordDataText(r);
            (void)uvv::RecordDetailText(r);
            (void)uvv::TtlText(r.TTL);
            (void)uvv::TypeMnemonic(r.Type);
        }
    return 0;
}
