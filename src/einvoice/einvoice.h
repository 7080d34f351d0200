#pragma once
// An e-invoice as its document holds it: an invoice (type 380) or a credit note (381) of the
// European standard, with the Peppol and Slovak rules on top. Amounts are whole cents, signed
// as the document shows them (a credit note's stored negative amounts are turned positive).
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace vidoraw {

struct EInvoiceParty {
    QString name;
    QString street;      // street and number
    QString city;
    QString postCode;
    QString country;     // ISO 3166 alpha-2
    QString ico;         // legal registration (IČO)
    QString dic;         // tax registration (DIČ), also the electronic address
    QString icDph;       // VAT identifier (IČ DPH); empty for one who is not a VAT payer
    QString endpointScheme;
    QString email;
    QString phone;
};

// VAT categories of the standard that a Slovak shop uses.
enum class VatCategory { Standard, Exempt };
QString VatCategoryCode(VatCategory c); // "S", "E"

struct EInvoiceLine {
    QString name;
    QString unitCode;   // UN/ECE recommendation 20
    QString quantity;   // decimal with "."
    QString price;      // net unit price, decimal with "." (never negative)
    qint64 net = 0;     // cents: quantity × price rounded
    VatCategory category = VatCategory::Standard;
    int percent = 0;
};

// A document-level charge (positive) or allowance (negative) that brings a category's taxable
// amount from the sum of rounded lines to the base the printed recapitulation shows.
struct EInvoiceAdjustment {
    qint64 amount = 0;
    VatCategory category = VatCategory::Standard;
    int percent = 0;
};

struct EInvoiceTax {
    VatCategory category = VatCategory::Standard;
    int percent = 0;
    qint64 taxable = 0;
    qint64 tax = 0;
    QString exemptionReason; // for an exempt category
};

struct EInvoice {
    bool creditNote = false;
    QString number;
    QDate issueDate;
    QDate dueDate;
    QDate taxPointDate;
    QString currency; // ISO 4217
    QString buyerReference;
    QString orderReference;
    QString despatchReference;
    QString precedingInvoice; // the invoice a credit note corrects
    QString note;             // lines of text without amounts
    EInvoiceParty seller;
    EInvoiceParty buyer;

    QString paymentMeansCode; // "30" credit transfer, "10" cash
    QString variableSymbol;
    QString constantSymbol;
    QString iban;
    QString bic;
    QString accountName;

    QList<EInvoiceLine> lines;
    QList<EInvoiceAdjustment> adjustments;
    QList<EInvoiceTax> taxes;
    qint64 lineTotal = 0;
    qint64 allowanceTotal = 0; // positive
    qint64 chargeTotal = 0;
    qint64 taxExclusive = 0;
    qint64 taxTotal = 0;
    qint64 taxInclusive = 0;
    qint64 rounding = 0;
    qint64 payable = 0;

    QByteArray pdf; // the printed invoice
    QString pdfName;
};

// Cents as an amount of the document: "-12.30".
QString CentsText(qint64 cents);

} // namespace vidoraw
