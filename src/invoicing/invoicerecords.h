#pragma once
// An invoice's lines and the owner's invoicing settings read as plain records, without the
// invoice or items window: the items editor, the print and the e-invoice read them alike.
#include "invoicing/invoiceitems.h"

#include <QList>

namespace vidoraw {

class RecordReader;

// Rounding and display decimals (PDM, PDMZ) and the layout (PLATCADAN) of the owner record.
ItemFormat InvoiceItemFormat(RecordReader& records);
// The owner's rounding code of invoice totals (KODZAOK); 6 when unset or unreadable.
double InvoiceRoundingCode(RecordReader& records);
// The lines of the invoice in the order of their KOD, their cells as the items editor shows
// them (numbers with the display decimals, the line amount rounded to PDM).
QList<InvoiceItem> ReadInvoiceItems(RecordReader& records, qint64 invoiceCode,
                                    const ItemFormat& format);

} // namespace vidoraw
