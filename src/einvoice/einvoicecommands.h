#pragma once
// The e-invoice subsystem's place in the program: module 57 and the commands that hand
// invoices to the access point.
#include <QList>
#include <QStringList>

class QWidget;

namespace vidoraw {

struct AppContext;

// Tells the registry how to make module 57, and adds "Zapíš e-faktúru" to the invoice list.
void RegisterEInvoiceModules(AppContext& app);

struct EInvoiceRun {
    QStringList written;  // file paths
    QStringList problems; // "2025/003: …" lines
};
// Issues (or takes the stored) e-invoices of the invoices with these codes and writes them into
// folder; each invoice on its own, so one with a missing item does not hold back the others.
EInvoiceRun WriteEInvoices(AppContext& app, const QList<qint64>& invoiceCodes,
                           const QString& folder, bool withPdf = true);

// The command of the invoice list: the marked invoices of the list, or the current one when
// none is marked, into the outbox; the outcome told in one notice.
void WriteEInvoicesOfList(AppContext& app, const QList<qint64>& invoiceCodes, QWidget* owner);

} // namespace vidoraw
