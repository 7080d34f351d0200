#include "invoicing/paybysquare.h"

#include <lzma.h>
#include <qrencode.h>
#include <zlib.h>

#include <QStringList>

#include <memory>

namespace vidoraw {

namespace {

// Type "PAY by square", document "payment order". The version half of the header stays 0:
// the name of the beneficiary (what 1.1 added) follows as trailing fields, which readers of
// 1.0 skip, while some banking apps refuse a code marked 1.1.
constexpr unsigned char kHeader[2] = {0x00, 0x00};

QByteArray Compressed(const QByteArray& data) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT))
        return {};
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.dict_size = 128 * 1024;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options},
                                   {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return {};
    std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> guard(&stream, lzma_end);
    QByteArray out(data.size() + data.size() / 2 + 64, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(data.constData());
    stream.avail_in = size_t(data.size());
    stream.next_out = reinterpret_cast<uint8_t*>(out.data());
    stream.avail_out = size_t(out.size());
    if (lzma_code(&stream, LZMA_FINISH) != LZMA_STREAM_END)
        return {};
    out.truncate(qsizetype(stream.total_out));
    return out;
}

// RFC 4648 base32 with the "extended hex" alphabet, no padding: the last bits filled with 0.
QString Base32Hex(const QByteArray& bytes) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    QString out;
    out.reserve(bytes.size() * 8 / 5 + 1);
    quint32 bits = 0;
    int held = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | quint8(c);
        held += 8;
        while (held >= 5) {
            held -= 5;
            out += QLatin1Char(kDigits[(bits >> held) & 31]);
        }
    }
    if (held > 0)
        out += QLatin1Char(kDigits[(bits << (5 - held)) & 31]);
    return out;
}

} // namespace

QString PayBySquareAmount(qint64 cents) {
    const bool negative = cents < 0;
    const quint64 v = negative ? quint64(-cents) : quint64(cents);
    QString s = QString::number(v / 100);
    if (const quint64 rest = v % 100) {
        s += u'.' + QString::number(rest / 10);
        if (rest % 10)
            s += QString::number(rest % 10);
    }
    return negative ? u'-' + s : s;
}

QString PayBySquareFields(const PaymentOrder& o) {
    const QString none;
    QStringList fields{
        none,                     // invoice id
        QStringLiteral("1"),      // payments
        QStringLiteral("1"),      // a payment order
        PayBySquareAmount(o.amountCents),
        o.currency,
        o.dueDate.isValid() ? o.dueDate.toString(QStringLiteral("yyyyMMdd")) : none,
        o.variableSymbol,
        o.constantSymbol,
        o.specificSymbol,
        none,                     // originator's reference
        o.note,
        QStringLiteral("1"),      // bank accounts
        o.iban,
        o.bic,
        QStringLiteral("0"),      // no standing order
        QStringLiteral("0"),      // no direct debit
        o.beneficiaryName,
        none,                     // beneficiary's address, two lines
        none,
    };
    // A tab or line break in a text would shift every field after it.
    for (QString& f : fields)
        for (QChar& c : f)
            if (c.unicode() < 32)
                c = u' ';
    return fields.join(u'\t');
}

QString PayBySquareText(const PaymentOrder& order) {
    const QByteArray fields = PayBySquareFields(order).toUtf8();
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(fields.constData()),
                            uInt(fields.size()));
    QByteArray data;
    for (int i = 0; i < 4; ++i)
        data += char((crc >> (8 * i)) & 0xFF);
    data += fields;
    if (data.size() > 0xFFFF)
        return {};
    const QByteArray packed = Compressed(data);
    if (packed.isEmpty())
        return {};
    QByteArray whole(reinterpret_cast<const char*>(kHeader), 2);
    whole += char(data.size() & 0xFF);
    whole += char(data.size() >> 8);
    whole += packed;
    return Base32Hex(whole);
}

QrMatrix QrCodeOf(const QString& text) {
    QrMatrix m;
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    if (!code)
        return m;
    m.size = code->width;
    m.dark.resize(qsizetype(m.size) * m.size);
    for (qsizetype i = 0; i < m.dark.size(); ++i)
        m.dark[i] = code->data[i] & 1;
    return m;
}

} // namespace vidoraw
