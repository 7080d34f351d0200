#pragma once
// The PAY by square code of a printed invoice: the payment the invoice asks for, and the code
// as filled boxes with its caption, drawn on the page or written into a form template, so that
// the report file, the viewer, its PDF and direct printing all show it as they are.
#include "invoicing/paybysquare.h"
#include "reports/format/reportformat.h"

#include <QStringList>

namespace vidoraw {

struct InvoicePrintData;
class ReportWriter;

// The placeholder of the form templates: the box of the command that holds it is where the
// code goes. A template without it has no code.
inline constexpr char kPayBySquarePlaceholder[] = "XXX_PAYBYSQUARE";

// The payment the printed invoice asks for: the total to pay as printed, its currency, the
// invoice's account, the invoice number's digits, the constant symbol, the due date and the
// owner's name. False where the invoice asks for no transfer: a credit note, a total not above
// zero, no valid IBAN, a currency without an ISO code.
bool InvoicePayment(const InvoicePrintData& data, PaymentOrder& order);

// The code of the order in the box [x1..x2]×[y1..y2] (mm): the caption "PAY by square" at the
// bottom, above it the largest square that keeps the quiet zone of four modules inside the
// box, its dark modules merged into one box per run of a row. Empty when the order gives no
// code.
QVector<ReportObject> PayBySquareObjects(const PaymentOrder& order, double x1, double y1,
                                         double x2, double y2, const QString& fontName);
void DrawReportObjects(ReportWriter& writer, const QVector<ReportObject>& objects);

// Every command of a template whose text holds the placeholder becomes the code in that
// command's box, captioned in that command's face; without a payment (null) it disappears.
void PutPayBySquare(QStringList& lines, const PaymentOrder* payment);

} // namespace vidoraw
