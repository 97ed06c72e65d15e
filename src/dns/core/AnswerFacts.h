#pragma once

#include <QString>

#include <cstdint>

namespace uvv {

// What an answer says about itself and how it came, as dig prints it under every answer.
struct AnswerFacts {
    // Response code, with the upper bits of an EDNS extended code.
    int rcode = 0;
    // Header flags.
    bool qr = false, aa = false, tc = false, rd = false, ra = false, ad = false, cd = false;

    // The answer's own OPT record.
    bool edns = false;
    int ednsVersion = 0;
    int ednsPayload = 0;
    bool ednsDo = false;

    // The server asked, as dig names it: "198.18.3.53#53", "fd00::53#53".
    QString server;
    enum class Via { Udp, Tcp } via = Via::Udp;
    // The UDP answer was truncated and the question was asked again over TCP.
    bool tcpAfterTruncation = false;
    // The server answered FORMERR to EDNS and was asked again without it.
    bool ednsDropped = false;

    qint64 milliseconds = 0;
    qsizetype size = 0;
};

// The mnemonic of a response code as dig writes it (NOERROR, FORMERR, ... BADCOOKIE), or
// "RCODE" + the number.
QString RcodeMnemonic(int rcode);

// One line of the facts: "NOERROR; flags qr aa rd; 198.18.3.53#53 (UDP); 3 ms; 97 bytes;
// EDNS udp 1232 do". The transport says when TCP followed a truncated UDP answer and when EDNS
// was dropped for a server that refused it.
QString AnswerFactsText(const AnswerFacts& facts);

}  // namespace uvv
