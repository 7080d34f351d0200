/*
 * Parses the helper's answer as a byte stream: a start mark, then records, each a kind byte and a
 * four-byte little-endian length followed by its payload. feed buffers the bytes in pending_,
 * checks the mark once, and consumes every complete record, keeping a partial one for later.
 * record dispatches on the kind, and cell decodes a cell into SheetCells. Every fault goes through
 * broken, which keeps the first reason and clears the buffer; from then on every feed and finish
 * answers false. A reply with a request accepts only cells and cell failures, and one without a
 * request only sheet names and name failures.
 */
#include "framework/xlsreply.h"

#include <QDateTime>
#include <QStringDecoder>

#include <cstring>

namespace vidoraw {

namespace {

using namespace xlsread;

// Little-endian whatever the host's order is: the bytes 01 02 00 00 give 513.
quint32 U32(const char* p) {
    const auto* b = reinterpret_cast<const uchar*>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

quint16 U16(const char* p) {
    const auto* b = reinterpret_cast<const uchar*>(p);
    return quint16(b[0] | b[1] << 8);
}

// UTF-8 as it must be: a broken sequence is a broken answer, not a replacement character.
bool Utf8(QByteArrayView bytes, QString& out) {
    // A stateless decoder keeps no state between calls, and hasError reports any invalid sequence
    // in the input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out = decoder.decode(bytes);
    return !decoder.hasError();
}

// The cell as the readers give it: freexl's dates and times are texts.
SheetCell ValueOf(char kind, double number, const QString& text) {
    switch (kind) {
    case kNumber:
        return {number, false};
    case kText:
        // Empty text becomes an invalid QVariant, which cell() does not store.
        return {text.isEmpty() ? QVariant() : QVariant(text), false};
    case kDate: {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        // A text that does not parse is kept as text, with the second member set to true.
        return {d.isValid() ? QVariant(d) : QVariant(text), !d.isValid()};
    }
    case kDateTime: {
        const QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!d.isValid())
            return {text, true};
        // A date-time at exactly 00:00:00 becomes a plain date.
        return {d.time() == QTime(0, 0) ? QVariant(d.date()) : QVariant(d), false};
    }
    // Only kTime reaches this branch, because cell() passes no other kinds.
    default: { // kTime
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        return {t.isValid() ? QVariant(t) : QVariant(text), !t.isValid()};
    }
    }
}

quint32 MaxPayload(char kind) {
    switch (kind) {
    case kSheetName:
        return kMaxNameBytes;
    case kCell:
        return kCellHeadBytes + kMaxTextBytes;
    case kFailure:
        return kFailureBytes;
    // Unknown kinds and kEnd get 0, so an end record must have an empty payload.
    default:
        return 0;
    }
}

} // namespace

bool XlsReply::broken(const QString& why) {
    // Only the first reason is kept; later faults do not replace it.
    if (why_.isEmpty())
        why_ = why;
    pending_.clear();
    return false;
}

bool XlsReply::feed(QByteArrayView bytes) {
    if (!why_.isEmpty())
        return false;
    // Empty input changes nothing, even after the end record.
    if (bytes.isEmpty())
        return true;
    if (ended_)
        return broken(QStringLiteral("údaje za koncom"));
    total_ += bytes.size();
    // The total counts every chunk, so an oversized answer is refused even when it arrives in
    // small pieces.
    if (total_ > kMaxXlsAnswerBytes)
        return broken(QStringLiteral("odpoveď má viac ako %1 MB").arg(kMaxXlsAnswerBytes >> 20));
    pending_.append(bytes);
    qsizetype at = 0;
    if (!marked_) {
        // The mark is compared over as many bytes as have arrived. A wrong prefix fails at once; a
        // correct but short one waits for more.
        const qsizetype n = std::min<qsizetype>(pending_.size(), sizeof kMark);
        if (std::memcmp(pending_.constData(), kMark, size_t(n)) != 0)
            return broken(QStringLiteral("chýba značka začiatku"));
        if (n < qsizetype(sizeof kMark))
            return true;
        marked_ = true;
        at = sizeof kMark;
    }
    while (pending_.size() - at >= kRecordHeaderBytes) {
        const char kind = pending_[at];
        const quint32 length = U32(pending_.constData() + at + 1);
        // The length is checked before anything waits for it.
        if (kind != kEnd && MaxPayload(kind) == 0)
            return broken(QStringLiteral("neznámy záznam %1").arg(int(uchar(kind))));
        // A declared length is refused before any bytes are buffered for it, so a huge length
        // cannot make the reply wait and grow.
        if (length > MaxPayload(kind))
            return broken(QStringLiteral("záznam %1 s dĺžkou %2").arg(QChar(kind)).arg(length));
        if (pending_.size() - at - kRecordHeaderBytes < qsizetype(length))
            break;
        const QByteArrayView payload(pending_.constData() + at + kRecordHeaderBytes, length);
        if (!record(kind, payload))
            return false;
        at += kRecordHeaderBytes + length;
        // After the end record, any further byte in the same chunk breaks the answer.
        if (ended_ && at < pending_.size())
            return broken(QStringLiteral("údaje za koncom"));
    }
    pending_.remove(0, at);
    return true;
}

bool XlsReply::record(char kind, QByteArrayView payload) {
    // Once a failure record has arrived, only the end record may follow.
    if (failure_ != kNone && kind != kEnd)
        return broken(QStringLiteral("záznam za chybou"));
    switch (kind) {
    case kSheetName: {
        if (request_)
            return broken(QStringLiteral("meno listu medzi bunkami"));
        if (names_.size() >= kMaxSheets)
            return broken(QStringLiteral("priveľa listov"));
        QString name;
        if (!Utf8(payload, name))
            return broken(QStringLiteral("meno listu nie je v UTF-8"));
        names_ << name;
        return true;
    }
    case kCell:
        return cell(payload);
    case kFailure: {
        if (payload.size() != qsizetype(kFailureBytes))
            return broken(QStringLiteral("chybový záznam s dĺžkou %1").arg(payload.size()));
        const auto code = Failure(uchar(payload[0]));
        // A failure code that this kind of reply cannot give is refused.
        const bool forNames = code >= kOpenFailed && code <= kNoSheets;
        const bool forCells =
            code == kOpenFailed || code == kSheetUnreadable || code == kCellUnreadable;
        if (request_ ? !forCells : !forNames)
            return broken(QStringLiteral("neznáma chyba %1").arg(int(code)));
        failure_ = code;
        detail_ = qint32(U32(payload.data() + 1));
        // The row is clamped to kMaxSheetRows, and the column is a 16-bit value at offset 9.
        row_ = int(std::min<quint32>(U32(payload.data() + 5), kMaxSheetRows));
        column_ = U16(payload.data() + 9);
        return true;
    }
    default: // kEnd, empty
        // A names reply that ends with neither a failure nor any name is broken.
        if (!request_ && failure_ == kNone && names_.isEmpty())
            return broken(QStringLiteral("žiadny list"));
        ended_ = true;
        return true;
    }
}

bool XlsReply::cell(QByteArrayView payload) {
    if (!request_)
        return broken(QStringLiteral("bunka medzi menami listov"));
    if (payload.size() < qsizetype(kCellHeadBytes))
        return broken(QStringLiteral("bunka s dĺžkou %1").arg(payload.size()));
    // Cell head layout: row (4 bytes), column (2 bytes), kind (1 byte), then the value from
    // kCellHeadBytes on.
    const quint32 row = U32(payload.data());
    const int column = U16(payload.data() + 4);
    const char kind = payload[6];
    // The row is checked against kMaxSheetRows before it is cast to int, and the request must have
    // asked for the cell.
    if (row > quint32(kMaxSheetRows) || !request_->wants(int(row), column))
        return broken(QStringLiteral("bunka %1, %2 mimo žiadaných").arg(row).arg(column));
    const QByteArrayView bytes = payload.sliced(kCellHeadBytes);
    double number = 0;
    QString text;
    if (kind == kNumber) {
        if (bytes.size() != 8)
            return broken(QStringLiteral("číslo s dĺžkou %1").arg(bytes.size()));
        // The eight bytes are the little-endian bit pattern of a double, copied with memcpy.
        const quint64 bits = U32(bytes.data()) | quint64(U32(bytes.data() + 4)) << 32;
        std::memcpy(&number, &bits, sizeof number);
    } else if (kind == kText || kind == kDate || kind == kDateTime || kind == kTime) {
        if (!Utf8(bytes, text))
            return broken(QStringLiteral("text bunky nie je v UTF-8"));
    } else {
        return broken(QStringLiteral("neznámy druh bunky %1").arg(int(uchar(kind))));
    }
    const SheetCell value = ValueOf(kind, number, text);
    // Cells without a value are not stored.
    if (value.value.isValid())
        cells_.set(int(row), column, value);
    return true;
}

bool XlsReply::finish() {
    if (!why_.isEmpty())
        return false;
    // "chýba koniec" when the mark or some bytes had arrived, "žiadne údaje" when nothing arrived
    // at all.
    if (!ended_)
        return broken(marked_ || !pending_.isEmpty() ? QStringLiteral("chýba koniec")
                                                     : QStringLiteral("žiadne údaje"));
    return true;
}

} // namespace vidoraw
