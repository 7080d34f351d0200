/*
 * Builds the PAY by square code for a printed invoice and places it on a report. InvoicePayment
 * turns the print data into a payment order and refuses invoices that ask for no transfer.
 * PayBySquareObjects lays that order's code out inside a rectangle as black run boxes, then a
 * white box, then a caption. DrawReportObjects draws those objects on a report in progress.
 * PutPayBySquare writes them into a template in place of each command that holds the placeholder,
 * and takes the rectangle and font from that command.
 */
#include "invoicing/invoiceqr.h"

#include "core/base/codepage.h"
#include "core/base/numbertext.h"
#include "core/values.h"
#include "invoicing/identifiers.h"
#include "invoicing/invoiceitems.h"
#include "invoicing/invoiceprint.h"
#include "reports/reportwriter.h"

#include <QRegularExpression>

#include <cmath>

namespace vidoraw {

namespace {

// The quiet zone counts on both sides, so the usable side is divided by the code's size plus eight
// modules.
constexpr int kQuietModules = 4;
constexpr double kCaptionHeight = 4;    // the caption's box
constexpr double kCaptionLetter = 3.5;
// Below this a phone no longer reads a printed module reliably.
constexpr double kSmallestModule = 0.3;

// Each edge is rounded from the same formula, so a row's bottom and the next row's top come out
// equal and runs leave no hairline gaps or overlaps.
double Hundredths(double mm) { return std::round(mm * 100) / 100; }

ReportObject DarkBox(double x1, double y1, double x2, double y2) {
    ReportObject o = ShapeObject(kBox, x1, y1, x2, y2, 0, kBlack);
    o.fillColour = kBlack;
    return o;
}

} // namespace

bool InvoicePayment(const InvoicePrintData& d, PaymentOrder& o) {
    if (d.creditNote)
        return false;
    // The total exactly as "Celkom k úhrade" prints it.
    const QString printed = FormatFixed(double(CellNumber(d.total)), 2, u'.');
    o.amountCents = QString(printed).remove(u'.').toLongLong();
    o.currency = IsoCurrency(d.invoice.value("MENA"));
    o.iban = CompactIban(d.account.value("IBAN"));
    // Any of these failures means no code at all; the caller then prints nothing in the slot.
    if (o.amountCents <= 0 || o.currency.isEmpty() || !IsValidIban(o.iban))
        return false;
    const QString bic = Compact(d.account.value("BICSWIFT")).toUpper();
    // An unusable BIC is dropped rather than rejecting the order, since the IBAN alone identifies
    // the account.
    o.bic = IsValidBic(bic) ? bic : QString();
    o.variableSymbol = VariableSymbol(d.invoice.value("CISFAKTU"));
    const QString ks = d.invoice.value("KONSTS").trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    // Only one to four digits pass; anything else leaves the constant symbol empty.
    o.constantSymbol = digits.match(ks).hasMatch() ? ks : QString();
    double days = 0;
    // An unparsable due date leaves the date invalid instead of failing the order.
    o.dueDate = ParseDate(d.invoice.value("DAT_SPL"), days) ? DateFromDays(days) : QDate();
    QString name = d.owner.value("NAZOV").trimmed();
    // Without a company name the owner's personal name stands in.
    if (name.isEmpty())
        name = JoinName(d.owner.value("TITUL"), d.owner.value("MENO"), d.owner.value("PRIEZVISK"));
    // Banking apps differ in what they accept beyond plain letters; the IBAN decides anyway.
    o.beneficiaryName = StripDiacritics(name).left(70);
    return true;
}

QVector<ReportObject> PayBySquareObjects(const PaymentOrder& order, double x1, double y1,
                                         double x2, double y2, const QString& fontName) {
    QVector<ReportObject> out;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const QString text = PayBySquareText(order);
    const QrMatrix qr = text.isEmpty() ? QrMatrix() : QrCodeOf(text);
    if (qr.size == 0)
        return out;
    const double codeBottom = y2 - kCaptionHeight;
    const double side = std::min(x2 - x1, codeBottom - y1);
    // The module is floored to hundredths of a millimetre. For example, a 40 mm side with a
    // 25-module code gives 40/33, which is about 1.2121, so the module is 1.21 mm and the code is
    // 30.25 mm wide, centred in the box.
    const double module = std::floor(side / (qr.size + 2 * kQuietModules) * 100) / 100;
    // A code too small to read is left out entirely, caption included.
    if (module < kSmallestModule)
        return out;
    const double width = qr.size * module;
    const double left = Hundredths(x1 + (x2 - x1 - width) / 2);
    const double top = Hundredths(y1 + (codeBottom - y1 - width) / 2);
    for (int y = 0; y < qr.size; ++y) {
        const double rowTop = Hundredths(top + y * module);
        const double rowBottom = Hundredths(top + (y + 1) * module);
        // Each maximal run of dark modules in a row becomes one box, and x jumps to the run's end.
        for (int x = 0; x < qr.size;) {
            if (!qr.at(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < qr.size && qr.at(end, y))
                ++end;
            out << DarkBox(Hundredths(left + x * module), rowTop,
                           Hundredths(left + end * module), rowBottom);
            x = end;
        }
    }
    // An empty white box: printing straight on the page lays text over the last box's fill, as
    // the printer's own drawing does, so the code must not leave it black.
    ReportObject white = ShapeObject(kBox, x1, y1, x1, y1, 0, kWhite);
    white.fillColour = kWhite;
    out << white;
    ReportObject caption = DefaultObject(kBoxText);
    caption.x1 = x1;
    caption.y1 = codeBottom;
    caption.x2 = x2;
    caption.y2 = y2;
    caption.letterHeight = kCaptionLetter;
    caption.face = fontName;
    caption.textColour = kBlack;
    caption.format = 37;
    caption.text = QStringLiteral("PAY by square");
    out << caption;
    return out;
}

void DrawReportObjects(ReportWriter& w, const QVector<ReportObject>& objects) {
    for (const ReportObject& o : objects) {
        if (o.kind == kBox)
            w.ReportBox(o.penColour, o.fillColour, o.x1, o.y1, o.x2, o.y2, o.penWidth);
        else if (o.kind == kBoxText)
            w.ReportText(o.face, o.bold, o.italic, o.underline, o.strikeout, o.x1, o.y1, o.x2,
                         o.y2, o.letterHeight, o.textColour, o.format, o.text);
    }
}

// The loop index is moved past the inserted lines, and the decrement offsets the loop's increment,
// so the next line checked is the one after them. With no payment the command is simply removed
// and the same index is checked again.
void PutPayBySquare(QStringList& lines, const PaymentOrder* payment) {
    const QString placeholder = QString::fromLatin1(kPayBySquarePlaceholder);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(placeholder))
            continue;
        const ReportObject slot = ParseCommandLine(lines[i]);
        QStringList code;
        // Only text commands give a slot; any other command holding the placeholder is removed
        // without a code.
        if (payment && (slot.kind == kBoxText || slot.kind == kFittedText))
            for (const ReportObject& o :
                 PayBySquareObjects(*payment, slot.x1, slot.y1, slot.x2, slot.y2, slot.face))
                code += FormatObject(o);
        lines.remove(i);
        for (const QString& l : code)
            lines.insert(i++, l);
        --i;
    }
}

} // namespace vidoraw
