#pragma once
// An invoice of FAK.DB made into an e-invoice: its lines and totals exactly as the printed
// invoice forms them, the shop as the seller, the company or insurer as the buyer, the
// invoice's account and currency. Every missing or malformed item is listed in Slovak, naming
// the record and the field, and nothing is made while one is.
#include "einvoice/einvoice.h"

#include <QStringList>

namespace vidoraw {

class RecordReader;

struct EInvoiceOptions {
    // Scheme of the parties' electronic addresses (their DIČ): 0245 is the Slovak DIČ.
    QString endpointScheme = QStringLiteral("0245");
};

// False with the problems (one line each) when the invoice cannot be an e-invoice.
bool BuildEInvoice(RecordReader& records, qint64 invoiceCode, const EInvoiceOptions& options,
                   EInvoice& out, QStringList& problems);

// A number as the document writes it: "." and no trailing zeros ("2", "33.3", "-0.5").
QString DecimalText(long double value);

} // namespace vidoraw
