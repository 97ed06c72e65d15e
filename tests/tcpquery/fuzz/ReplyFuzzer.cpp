// Feeds outside bytes to the time reply decoder and to the reply text, cut into pieces at a
// position taken from the input, and checks that pieces read as the whole and that the shown text
// holds no hidden control character.

#include "tcpquery/core/QueryTexts.h"
#include "tcpquery/core/TimeProtocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(4, 0), Qt::UTC);
    const auto time = uvv::DecodeTimeValue(bytes, size > 0 ? data[0] / 8.0 : 0, now);
    if ((size == 4) != time.has_value()) std::abort();
    if (time) {
        const QString text = uvv::TimeValueText(*time, QLocale::c());
        const auto back = uvv::ReadTimeValueText(text, QLocale::c());
        if (!back || *back != *time) std::abort();
    }
    const QString whole = uvv::ReplyTextOf(bytes);
    const qsizetype cut = size > 0 ? data[size - 1] % (size + 1) : 0;
    uvv::ReplyText pieces;
    QString joined = pieces.append(bytes.left(cut));
    joined += pieces.append(bytes.mid(cut));
    joined += pieces.finish();
    // The pieces give the text as received; shown, it is the whole reply's shown text.
    if (joined != uvv::ReceivedTextOf(bytes) || uvv::ShownReplyText(joined) != whole) std::abort();
    for (const QChar c : whole)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') std::abort();
    const QString oneLine = uvv::OneLineTextOf(bytes);
    for (const QChar c : oneLine)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) std::abort();
    uvv::ReplyText linePieces(true);
    QString lineJoined = linePieces.append(bytes.left(cut));
    lineJoined += linePieces.append(bytes.mid(cut));
    lineJoined += linePieces.finish();
    if (uvv::ShownReplyText(lineJoined) != oneLine) std::abort();
    (void)uvv::ConvertLineFeeds(whole);
    return 0;
}
