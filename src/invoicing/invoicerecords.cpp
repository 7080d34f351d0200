/*
 * Reads an invoice's lines and the owner's settings straight from the record reader.
 * InvoiceItemFormat and InvoiceRoundingCode take owner fields, and ReadInvoiceItems walks the
 * lines table by KODH and formats each cell with the given ItemFormat.
 */
#include "invoicing/invoicerecords.h"

#include "core/engine/table.h"
#include "core/values.h"
#include "framework/records.h"

namespace vidoraw {

ItemFormat InvoiceItemFormat(RecordReader& records) {
    ItemFormat f;
    f.roundDecimals = ClampDecimals(records.owner(QStringLiteral("PDM")));
    f.displayDecimals = ClampDecimals(records.owner(QStringLiteral("PDMZ")));
    // Any value but "N", an empty one included, counts as a VAT payer.
    f.vatPayer = records.owner(QStringLiteral("PLATCADAN")) != QLatin1String("N");
    return f;
}

double InvoiceRoundingCode(RecordReader& records) {
    double code = 0;
    // Zero and unreadable text both fall back to code 6.
    return DecimalFromText(records.owner(QStringLiteral("KODZAOK")), code) && code != 0 ? code : 6;
}

QList<InvoiceItem> ReadInvoiceItems(RecordReader& records, qint64 invoiceCode,
                                    const ItemFormat& format) {
    QList<InvoiceItem> lines;
    Table* t = records.table(module::kPol);
    // Without the lines table the invoice has no lines.
    if (!t)
        return lines;
    const int fText = t->fieldIndex(QStringLiteral("TEXT"));
    const int fMj = t->fieldIndex(QStringLiteral("MJ"));
    const int fCena = t->fieldIndex(QStringLiteral("CENA"));
    const int fMnozstvo = t->fieldIndex(QStringLiteral("MNOZSTVO"));
    const int fDph = t->fieldIndex(QStringLiteral("DPH"));
    const int fSpolu = t->fieldIndex(QStringLiteral("SPOLU"));
    const int fKodh = t->fieldIndex(QStringLiteral("KODH"));
    // Lines of one invoice follow each other in the order of their KOD.
    t->scanOrder(QStringLiteral("KODH"), {double(invoiceCode)}, false,
                 [&](qint64, const QVector<QVariant>& v) {
                     // The scan starts at this invoice's KODH; the first record of another invoice
                     // answers false.
                     if (v[fKodh].toDouble() != double(invoiceCode))
                         return false;
                     InvoiceItem item;
                     item.text = v[fText].toString();
                     item.unit = v[fMj].toString();
                     item.quantity = format.show(v[fMnozstvo].toDouble());
                     const double price = v[fCena].toDouble();
                     item.price = format.show(price);
                     // A non-payer's lines carry no rate. A missing rate shows "0" on a priced
                     // line and stays empty on a line with no price.
                     if (format.vatPayer)
                         item.rate = v[fDph].isNull()
                                         ? (price != 0 ? QStringLiteral("0") : QString())
                                         : QString::number(v[fDph].toInt());
                     // The amount is rounded to PDM first, then shown with the display decimals.
                     item.amount =
                         format.show(RoundDecimals(v[fSpolu].toDouble(), format.roundDecimals));
                     lines << item;
                     return true;
                 });
    return lines;
}

} // namespace vidoraw
