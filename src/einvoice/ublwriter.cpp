/*
 * Writes an EInvoice as a UBL 2.1 Invoice or CreditNote declared for the Peppol billing profile.
 * UblDocument runs one Ubl writer over a local QByteArray. write emits the elements in the fixed
 * order the schema requires, calling party, payment, taxTotal, monetaryTotal and line in turn. The
 * helpers open and close aggregate elements and write basic ones, skipping empty values, so each
 * method must match every open with a close.
 */
#include "einvoice/ublwriter.h"

#include "einvoice/ublnames.h"

#include <QXmlStreamWriter>

namespace vidoraw {

namespace {

const QString kCbc = UblNamespace(QStringLiteral("CommonBasicComponents"));
const QString kCac = UblNamespace(QStringLiteral("CommonAggregateComponents"));

// Lives for one write; w_ writes straight into the caller's array.
class Ubl {
public:
    Ubl(const EInvoice& e, QByteArray& out) : e_(e), w_(&out) {}

    void write();

private:
    // An element of the basic components; an empty value writes nothing (the rules forbid
    // empty elements).
    void basic(const char* name, const QString& value) {
        if (!value.isEmpty())
            w_.writeTextElement(kCbc, QLatin1String(name), value);
    }
    // The attribute is written even when its value is empty; only an empty element value skips the
    // element.
    void basic(const char* name, const QString& value, const char* attribute, const QString& attributeValue) {
        if (value.isEmpty())
            return;
        w_.writeStartElement(kCbc, QLatin1String(name));
        w_.writeAttribute(QLatin1String(attribute), attributeValue);
        w_.writeCharacters(value);
        w_.writeEndElement();
    }
    // Every amount carries the document currency, so lines, subtotals and totals share one
    // currency.
    void amount(const char* name, qint64 cents) {
        basic(name, CentsText(cents), "currencyID", e_.currency);
    }
    void date(const char* name, const QDate& d) {
        if (d.isValid())
            basic(name, d.toString(Qt::ISODate));
    }
    void open(const char* name) { w_.writeStartElement(kCac, QLatin1String(name)); }
    void close() { w_.writeEndElement(); }
    void reference(const char* name, const QString& id) {
        if (id.isEmpty())
            return;
        open(name);
        basic("ID", id);
        close();
    }
    void taxScheme() {
        open("TaxScheme");
        basic("ID", QStringLiteral("VAT"));
        close();
    }
    // Percent is always written, 0 included, because QString::number never returns an empty
    // string.
    void category(const char* name, VatCategory c, int percent, const QString& reason = QString()) {
        open(name);
        basic("ID", VatCategoryCode(c));
        basic("Percent", QString::number(percent));
        basic("TaxExemptionReason", reason);
        taxScheme();
        close();
    }
    void party(const char* role, const EInvoiceParty& p);
    void payment();
    void taxTotal();
    void monetaryTotal();
    void line(int number, const EInvoiceLine& l);

    const EInvoice& e_;
    QXmlStreamWriter w_;
};

void Ubl::party(const char* role, const EInvoiceParty& p) {
    open(role);
    open("Party");
    // The endpoint is the party's DIČ under its endpoint scheme; without a DIČ no EndpointID is
    // written.
    basic("EndpointID", p.dic, "schemeID", p.endpointScheme);
    open("PartyName");
    basic("Name", p.name);
    close();
    open("PostalAddress");
    basic("StreetName", p.street);
    basic("CityName", p.city);
    basic("PostalZone", p.postCode);
    open("Country");
    basic("IdentificationCode", p.country);
    close();
    close();
    // A VAT scheme is written only for a VAT identifier; the reader in this document stores a VAT
    // scheme's number as icDph and any other scheme's as dic.
    if (!p.icDph.isEmpty()) {
        open("PartyTaxScheme");
        basic("CompanyID", p.icDph);
        taxScheme();
        close();
    }
    // The DIČ as the tax registration: the Slovak rules want the buyer's and a seller's
    // tax identifier even where there is no VAT identifier.
    open("PartyTaxScheme");
    basic("CompanyID", p.dic);
    open("TaxScheme");
    basic("ID", QStringLiteral("TAX"));
    close();
    close();
    open("PartyLegalEntity");
    // The same name is written as both trading and registration name.
    basic("RegistrationName", p.name);
    basic("CompanyID", p.ico);
    close();
    if (!p.email.isEmpty() || !p.phone.isEmpty()) {
        open("Contact");
        basic("Telephone", p.phone);
        basic("ElectronicMail", p.email);
        close();
    }
    close();
    close();
}

void Ubl::payment() {
    open("PaymentMeans");
    basic("PaymentMeansCode", e_.paymentMeansCode);
    // Only a credit note states its due date here; an invoice writes DueDate in its header
    // instead.
    if (e_.creditNote)
        date("PaymentDueDate", e_.dueDate);
    basic("PaymentID", e_.variableSymbol);
    // Bank details are written only for means code "30" on an invoice that has an IBAN.
    if (e_.paymentMeansCode == QLatin1String("30") && !e_.iban.isEmpty() && !e_.creditNote) {
        open("PayeeFinancialAccount");
        basic("ID", e_.iban);
        basic("Name", e_.accountName);
        if (!e_.bic.isEmpty()) {
            open("FinancialInstitutionBranch");
            basic("ID", e_.bic);
            close();
        }
        close();
    }
    close();
    // The variable and constant symbols also go into one free-text note, e.g. "Variabilný symbol:
    // 123, Konštantný symbol: 456".
    QStringList terms;
    if (!e_.variableSymbol.isEmpty())
        terms << QStringLiteral("Variabilný symbol: ") + e_.variableSymbol;
    if (!e_.constantSymbol.isEmpty())
        terms << QStringLiteral("Konštantný symbol: ") + e_.constantSymbol;
    if (!terms.isEmpty()) {
        open("PaymentTerms");
        basic("Note", terms.join(QStringLiteral(", ")));
        close();
    }
}

// One total with one subtotal per breakdown entry; the amounts are written as given, not summed
// here.
void Ubl::taxTotal() {
    open("TaxTotal");
    amount("TaxAmount", e_.taxTotal);
    for (const EInvoiceTax& t : e_.taxes) {
        open("TaxSubtotal");
        amount("TaxableAmount", t.taxable);
        amount("TaxAmount", t.tax);
        category("TaxCategory", t.category, t.percent, t.exemptionReason);
        close();
    }
    close();
}

// Allowance, charge and rounding totals are left out when zero; the other four always appear, 0
// included.
void Ubl::monetaryTotal() {
    open("LegalMonetaryTotal");
    amount("LineExtensionAmount", e_.lineTotal);
    amount("TaxExclusiveAmount", e_.taxExclusive);
    amount("TaxInclusiveAmount", e_.taxInclusive);
    if (e_.allowanceTotal)
        amount("AllowanceTotalAmount", e_.allowanceTotal);
    if (e_.chargeTotal)
        amount("ChargeTotalAmount", e_.chargeTotal);
    if (e_.rounding)
        amount("PayableRoundingAmount", e_.rounding);
    amount("PayableAmount", e_.payable);
    close();
}

// write numbers the lines from 1 in list order; the element names follow the document kind.
void Ubl::line(int number, const EInvoiceLine& l) {
    open(e_.creditNote ? "CreditNoteLine" : "InvoiceLine");
    basic("ID", QString::number(number));
    basic(e_.creditNote ? "CreditedQuantity" : "InvoicedQuantity", l.quantity, "unitCode", l.unitCode);
    amount("LineExtensionAmount", l.net);
    open("Item");
    basic("Name", l.name);
    category("ClassifiedTaxCategory", l.category, l.percent);
    close();
    open("Price");
    basic("PriceAmount", l.price, "currencyID", e_.currency);
    close();
    close();
}

void Ubl::write() {
    w_.setAutoFormatting(true);
    w_.setAutoFormattingIndent(2);
    w_.writeStartDocument();
    const QString root = e_.creditNote ? QStringLiteral("CreditNote") : QStringLiteral("Invoice");
    // Declared before the root starts, so the declarations sit on the root and every child can use
    // the cac and cbc prefixes.
    w_.writeDefaultNamespace(UblNamespace(root));
    w_.writeNamespace(kCac, QStringLiteral("cac"));
    w_.writeNamespace(kCbc, QStringLiteral("cbc"));
    w_.writeStartElement(UblNamespace(root), root);
    basic("CustomizationID",
          QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"));
    basic("ProfileID", QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"));
    basic("ID", e_.number);
    date("IssueDate", e_.issueDate);
    if (!e_.creditNote)
        date("DueDate", e_.dueDate);
    // A credit note states its tax point before its type, an invoice after its notes.
    if (e_.creditNote)
        date("TaxPointDate", e_.taxPointDate);
    basic(e_.creditNote ? "CreditNoteTypeCode" : "InvoiceTypeCode",
          e_.creditNote ? QStringLiteral("381") : QStringLiteral("380"));
    basic("Note", e_.note);
    if (!e_.creditNote)
        date("TaxPointDate", e_.taxPointDate);
    basic("DocumentCurrencyCode", e_.currency);
    basic("BuyerReference", e_.buyerReference);
    reference("OrderReference", e_.orderReference);
    if (!e_.precedingInvoice.isEmpty()) {
        open("BillingReference");
        reference("InvoiceDocumentReference", e_.precedingInvoice);
        close();
    }
    reference("DespatchDocumentReference", e_.despatchReference);
    // The PDF goes inline as base64 under the document's own number; the reader in this document
    // skips a top-level AdditionalDocumentReference whole.
    if (!e_.pdf.isEmpty()) {
        open("AdditionalDocumentReference");
        basic("ID", e_.number);
        basic("DocumentDescription", e_.creditNote ? QStringLiteral("Dobropis v tlačovej podobe")
                                                   : QStringLiteral("Faktúra v tlačovej podobe"));
        open("Attachment");
        w_.writeStartElement(kCbc, QStringLiteral("EmbeddedDocumentBinaryObject"));
        w_.writeAttribute(QStringLiteral("mimeCode"), QStringLiteral("application/pdf"));
        w_.writeAttribute(QStringLiteral("filename"), e_.pdfName);
        w_.writeCharacters(QString::fromLatin1(e_.pdf.toBase64()));
        w_.writeEndElement();
        close();
        close();
    }
    party("AccountingSupplierParty", e_.seller);
    party("AccountingCustomerParty", e_.buyer);
    payment();
    // A positive adjustment becomes a charge; any other becomes an allowance of the absolute
    // amount. For example, -3 cents gives ChargeIndicator false with Amount from 3 cents, and zero
    // gives an allowance of 0.
    for (const EInvoiceAdjustment& a : e_.adjustments) {
        open("AllowanceCharge");
        basic("ChargeIndicator", a.amount > 0 ? QStringLiteral("true") : QStringLiteral("false"));
        basic("AllowanceChargeReason", QStringLiteral("Zaokrúhlenie základu dane"));
        amount("Amount", a.amount > 0 ? a.amount : -a.amount);
        category("TaxCategory", a.category, a.percent);
        close();
    }
    taxTotal();
    monetaryTotal();
    int n = 0;
    for (const EInvoiceLine& l : e_.lines)
        line(++n, l);
    w_.writeEndElement();
    w_.writeEndDocument();
}

} // namespace

// The writer is a temporary, so the whole document, root closed, is in out before it is returned.
QByteArray UblDocument(const EInvoice& invoice) {
    QByteArray out;
    Ubl(invoice, out).write();
    return out;
}

} // namespace vidoraw
