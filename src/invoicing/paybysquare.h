#pragma once
// "PAY by square", the Slovak banks' payment QR code: one payment order written as the
// tab-separated fields of the banks' format, a CRC32 before them, compressed with raw LZMA1,
// behind a 2-byte header and the 2-byte length, in base32hex. Every Slovak banking app reads
// it. Knows nothing of invoices or forms.
#include <QDate>
#include <QString>
#include <QVector>

namespace vidoraw {

// One payment order, its fields as the banks' format wants them (the caller checks them):
// currency an ISO 4217 code, IBAN and BIC without blanks, symbols of digits. Empty fields are
// left out of the code.
struct PaymentOrder {
    qint64 amountCents = 0;
    QString currency;
    QString iban;
    QString bic;
    QString variableSymbol;   // at most 10 digits
    QString constantSymbol;   // at most 4 digits
    QString specificSymbol;   // at most 10 digits
    QDate dueDate;
    QString note;
    QString beneficiaryName;  // at most 70 characters
};

// The amount as the code writes it: shortest decimal form with "." (10000 → "100",
// 2530 → "25.3").
QString PayBySquareAmount(qint64 cents);

// The tab-separated fields of the order, before checksum and compression.
QString PayBySquareFields(const PaymentOrder& order);

// The text the QR code carries; empty when the compression fails.
QString PayBySquareText(const PaymentOrder& order);

// The modules of a QR code, row by row from the top left, true for dark; size 0 when the
// text does not fit into a QR code.
struct QrMatrix {
    int size = 0;
    QVector<bool> dark;
    bool at(int x, int y) const { return dark[y * size + x]; }
};
QrMatrix QrCodeOf(const QString& text);

} // namespace vidoraw
