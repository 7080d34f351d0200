#pragma once
// Issued and received e-invoices kept whole in EFAKTURA.DB. An invoice is issued once: its
// document is built, checked and stored with its SHA-256, and every later hand-over writes the
// stored bytes again. Files go to the access point's folder under a temporary name first.
#include "einvoice/einvoicebuild.h"

#include <QByteArray>
#include <QStringList>

namespace vidoraw {

struct AppContext;
class RecordReader;

struct IssuedEInvoice {
    qint64 code = 0;    // KOD in EFAKTURA.DB
    QString number;     // the invoice's number
    QString sellerIco;
    QByteArray xml;
    QString sha256;
    bool fresh = false; // made by this call (not stored before)
};

struct IssueOptions {
    EInvoiceOptions document;
    bool withPdf = true; // the printed invoice inside (the benchmark leaves it out)
};

// The stored e-invoice of the invoice, or a new one built, checked and stored now. False with
// the problems (Slovak lines) when it cannot be made or stored; nothing is stored then.
bool IssueEInvoice(AppContext& app, RecordReader& records, qint64 invoiceCode,
                   const IssueOptions& options, IssuedEInvoice& out, QStringList& problems);

// The same for many invoices at once, stored together in few transactions. Each answer holds
// the document or the problems of its invoice.
struct IssueAnswer {
    qint64 invoiceCode = 0;
    IssuedEInvoice document;
    QStringList problems;
};
QList<IssueAnswer> IssueEInvoices(AppContext& app, RecordReader& records,
                                  const QList<qint64>& invoiceCodes, const IssueOptions& options);

// The file name the access point gets: "<seller IČO>_<invoice number>.xml", characters a file
// name cannot carry replaced by "_".
QString EInvoiceFileName(const QString& sellerIco, const QString& number);

// The SHA-256 of bytes in lower-case hex.
QString Sha256Hex(const QByteArray& bytes);

// The folders of the access point's client program (VIDORAW.INI, section EFAKTURY: VYSTUP the
// outbox, VSTUP the inbox, SCHEMA the electronic address scheme) and their defaults under the
// user's documents.
QString EInvoiceOutbox();
QString EInvoiceInbox();
QString EInvoiceEndpointScheme();

} // namespace vidoraw
