/*
 * Builds the invoice addressed to a health insurer from the records behind it. ReadInsurerInvoice
 * follows a chain of lookups in which each step supplies the key for the next: invoice to contract
 * by the contract code, contract to insurer, insurer to its IČO. InsurerInvoiceItems turns that
 * source and its totals into fixed text lines and priced lines. ReadInsurerCustomer fills the
 * customer block and picks the tax-number layout by the issue date.
 */
#include "invoicing/insurertransfer.h"

#include "core/values.h"
#include "framework/tfdbform.h"

namespace vidoraw {

namespace {

// From this day the customer's tax number is written the new way.
const QDate kVatNumbersFrom(2004, 5, 1);

// Returns one value per requested name. A blank key or a failed lookup gives all empty strings,
// and a short result is padded, so callers can index every requested field by its position.
QStringList Fields(AppContext& app, int module, const QString& order, const QString& key,
                   const QStringList& names) {
    QStringList values;
    if (key.trimmed().isEmpty() ||
        !LookupFields(app, module, order, {key.trimmed()}, names, values))
        values.clear();
    while (values.size() < names.size())
        values << QString();
    return values;
}

} // namespace

InsurerInvoiceSource ReadInsurerInvoice(AppContext& app, qint64 invoiceCode) {
    InsurerInvoiceSource s;
    const QStringList invoice =
        Fields(app, module::kFaktura, QStringLiteral("KOD"), QString::number(invoiceCode),
               {"CISFAK", "OBDMM", "OBDRR", "KODZML"});
    s.number = invoice[0];
    s.month = invoice[1];
    s.year = invoice[2];
    // When the invoice is not found, invoice[3] is empty, so this lookup and the insurer lookup
    // after it return empty fields rather than failing.
    const QStringList contract = Fields(app, module::kZmluva, QStringLiteral("KOD"), invoice[3],
                                        {"CISZML", "PLATNOST", "KODPOI"});
    s.contractNumber = contract[0];
    s.contractDate = contract[1];
    s.insurerCode = contract[2];
    s.insurerIco =
        Fields(app, module::kPoist, QStringLiteral("CPOI"), s.insurerCode, {"ICO"})[0];
    return s;
}

QList<InvoiceItem> InsurerInvoiceItems(const InsurerInvoiceSource& source, const VatRates& rates,
                                       const ItemFormat& format) {
    auto text = [&](const QString& t) {
        InvoiceItem item = NewItem(format);
        item.text = t;
        return item;
    };
    QList<InvoiceItem> out;
    // The empty lines from NewItem serve as spacers between the texts.
    out << NewItem(format)
        << text(QStringLiteral("Na základe zmluvy č. ") + source.contractNumber +
                QStringLiteral(" zo dňa ") + source.contractDate)
        << NewItem(format)
        << text(QStringLiteral("Fakturujeme Vám na základe realizovaných poukazov v optike"))
        << NewItem(format);
    InvoiceItem period = text(QStringLiteral("Za obdobie: ") + source.month + u'.' + source.year +
                              QStringLiteral(" Poukazy: ") +
                              QString::number(source.totals.vouchers));
    // A non-payer gets a single priced line: quantity 1, no unit, and the insurer's total as both
    // price and amount.
    if (!format.vatPayer) {
        period.quantity = format.show(1);
        period.unit.clear();
        period.price = format.show(source.totals.insurer);
        period.amount = period.price;
    }
    // The list ends with two empty lines; the payer loop below writes into the last of them.
    out << period << NewItem(format) << NewItem(format);
    if (!format.vatPayer)
        return out;
    // The parts are gross; each becomes a net price at its rate, so that the recapitulation
    // gives the part back (a first level that is not 0 % is taxed like the others). Each part
    // fills the last line and two new lines follow it.
    const char* captions[] = {"Sadzba dane: ", "Sadzba dane: ", "Sadzba dane: "};
    for (int k = 0; k < 3; ++k) {
        const long double part = source.totals.vat[size_t(k)];
        // A VAT level with no amount gets no line.
        if (part == 0)
            continue;
        const int rate = rates[size_t(k)];
        // The part is gross, so the net price is the part divided by 1 + rate/100. A part of 120
        // at 20 % gives a price of 100, which the recapitulation taxes back to 120.
        const long double price = part / ((rate + 100.0L) / 100.0L);
        // The current trailing empty line is filled in place. The two empty lines appended after
        // it leave one spacer and a fresh last line for the next level.
        InvoiceItem& line = out.last();
        line.text = k == 0 && rate == 0
                        ? QStringLiteral("Oslobodené od dane")
                        : QString::fromUtf8(captions[k]) + QString::number(rate);
        line.quantity = format.show(1);
        line.price = format.show(price);
        line.amount = line.price;
        line.rate = QString::number(rate);
        out << NewItem(format) << NewItem(format);
    }
    return out;
}

bool ReadInsurerCustomer(AppContext& app, const QString& insurerCode, const QDate& issued,
                         bool vatPayer, InsurerCustomer& out) {
    QStringList v;
    // Returns false, leaving out untouched, when the code is blank or the insurer is not found.
    if (insurerCode.trimmed().isEmpty() ||
        !LookupFields(app, module::kPoist, QStringLiteral("CPOI"), {insurerCode.trimmed()},
                      {"NAZOV", "ULICA", "CISLO", "OBEC", "PSC", "DODPOSTA", "DIC", "ICDPH"}, v))
        return false;
    out.name = v[0];
    out.street = JoinName(v[1], v[2], v[3]);
    out.postCode = v[4];
    out.postOffice = v[5];
    // With a valid issue date, the cut-over day decides the layout. Without one, the supplier's
    // VAT status decides, and a non-payer keeps the old style.
    const bool oldNumbers = issued.isValid() ? issued < kVatNumbersFrom : !vatPayer;
    out.taxLabel = oldNumbers ? QStringLiteral("(DIČ)") : QStringLiteral("(IČDPH/DIČ)");
    // The new style writes IČ DPH and DIČ joined by a slash.
    out.taxNumber = oldNumbers ? v[6] : v[7] + u'/' + v[6];
    return true;
}

} // namespace vidoraw
