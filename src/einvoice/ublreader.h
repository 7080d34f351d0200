#pragma once
// Received e-invoices: a UBL 2.1 Invoice or CreditNote read from outside bytes. The reader
// trusts nothing: no document type definition (so no entity is ever expanded), bounded size,
// depth and element count, the document's namespace checked, every amount and date parsed
// strictly. A document it cannot read is refused with a Slovak reason and nothing else.
// Only QtCore, so that the fuzz target can take it alone.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace vidoraw {

struct ReceivedParty {
    QString name;      // the legal name, else the trading name
    QString street;
    QString additionalStreet;
    QString city;
    QString postCode;
    QString country;
    QString ico;       // legal registration
    QString dic;       // tax registration ("TAX" scheme)
    QString icDph;     // VAT identifier
    QString endpoint;  // electronic address, "scheme:value"
    QString email;
    QString phone;
};

struct ReceivedLine {
    QString name;
    QString quantity;  // as written
    QString unitCode;
    QString price;     // net unit price as written
    qint64 net = 0;    // cents
    QString category;  // VAT category code
    QString percent;   // as written, "" when not given
};

struct ReceivedTax {
    QString category;
    QString percent;
    QString exemptionReason;
    qint64 taxable = 0;
    qint64 tax = 0;
};

struct ReceivedEInvoice {
    bool creditNote = false;
    QString number;
    QDate issueDate;
    QDate dueDate; // the invoice's due date, else the payment's
    QDate taxPointDate;
    QString currency;
    QString note;
    QString buyerReference;
    QString orderReference;
    QString precedingInvoice;
    ReceivedParty seller;
    ReceivedParty buyer;

    QString paymentMeansCode;
    QString paymentId; // the variable symbol of a Slovak supplier
    QString iban;
    QString bic;
    QString accountName;
    QString paymentTerms;

    QList<ReceivedLine> lines;
    QList<ReceivedTax> taxes;
    qint64 lineTotal = 0;
    qint64 allowanceTotal = 0;
    qint64 chargeTotal = 0;
    qint64 taxExclusive = 0;
    qint64 taxTotal = 0;
    qint64 taxInclusive = 0;
    qint64 prepaid = 0;
    qint64 rounding = 0;
    qint64 payable = 0;
};

struct UblLimits {
    qint64 maxBytes = 20 * 1024 * 1024;
    int maxDepth = 40;
    int maxElements = 200000;
};

// Reads the document; false with the reason why it is refused.
bool ReadUbl(const QByteArray& xml, ReceivedEInvoice& out, QString* why,
             const UblLimits& limits = UblLimits());

// An amount of the document ("-12.5", "1300") in cents, rounded half away from zero; false
// when it is not a plain decimal number or too large.
bool ParseUblAmount(const QString& text, qint64& cents);

} // namespace vidoraw
