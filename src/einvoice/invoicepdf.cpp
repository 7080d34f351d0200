#include "einvoice/invoicepdf.h"

#include "framework/appcontext.h"
#include "invoicing/invoiceprint.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>

namespace vidoraw {

QByteArray InvoicePdf(AppContext& app, const InvoicePrintData& data) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("vidoraw"));
        pdf.setTitle(data.invoice.value(QStringLiteral("CISFAKTU")).trimmed());
        // A writer of its own: the shop's margins and font, a whole A4 page as printable area.
        ReportWriter w(app.reports.settings());
        w.setPrinterMetrics(PrinterMetrics{});
        w.setPrintDevice(&pdf);
        if (!w.ReportBegin(QString()))
            return QByteArray();
        DrawInvoice(w, data);
        w.ReportEnd();
    }
    buffer.close();
    return bytes;
}

} // namespace vidoraw
