#pragma once
// The printed invoice as a PDF: the pages the drawn print makes, on A4, for the e-invoice to
// carry beside its data.
#include <QByteArray>

namespace vidoraw {

struct AppContext;
struct InvoicePrintData;

QByteArray InvoicePdf(AppContext& app, const InvoicePrintData& data);

} // namespace vidoraw
