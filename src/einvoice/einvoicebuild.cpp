/*
 * Turns a stored invoice into an EInvoice. BuildEInvoice clears the problem list and runs a
 * Builder, which reads the invoice through ReadInvoiceForPrint. It then fills the header, seller,
 * buyer, payment and lines in that order. Each step appends Slovak problem lines instead of
 * stopping, so one pass reports everything missing. Totals are computed only while the list is
 * still empty, because they rely on the per-rate line sums and flags that lines fills. A credit
 * note's sign_ of -1 turns its stored negative quantities and recapitulation amounts positive.
 */
#include "einvoice/einvoicebuild.h"

#include "core/values.h"
#include "invoicing/identifiers.h"
#include "framework/records.h"
#include "invoicing/invoiceprint.h"

#include <cmath>

namespace vidoraw {

// Every category other than Exempt maps to "S".
QString VatCategoryCode(VatCategory c) {
    return c == VatCategory::Exempt ? QStringLiteral("E") : QStringLiteral("S");
}

// The sign is split off so the remainder is never negative: -1230 gives "-12.30", and 5 gives
// "0.05".
QString CentsText(qint64 cents) {
    const qint64 a = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) +
           QLatin1Char('.') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The value is rounded to millionths, then the fraction's trailing zeros are dropped. For 33.3,
// the units are 33300000, giving "33" and "300000", which becomes "33.3". For 2 the fraction
// empties, giving "2". A value such as -0.0000001 rounds to zero units and gives "0" with no sign.
QString DecimalText(long double value) {
    // Cells hold at most five decimals; six keep every one of them.
    const long double scaled = std::round(value * 1000000.0L);
    const qint64 units = qint64(scaled);
    const qint64 a = units < 0 ? -units : units;
    QString out = QString::number(a / 1000000);
    QString fraction = QStringLiteral("%1").arg(a % 1000000, 6, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return units < 0 ? QLatin1Char('-') + out : out;
}

namespace {

// An amount rounded to cents, halves away from zero as printed amounts are.
qint64 Cents(long double value) { return std::llround(value * 100.0L); }

// An unparsable text yields an invalid QDate, which build reports as a missing date.
QDate DateOf(const QString& text) {
    double days = 0;
    return ParseDate(text, days) ? DateFromDays(days) : QDate();
}

// Each part is trimmed and blank parts are dropped: "Novák ", "", "Ján" becomes "Novák Ján".
QString Joined(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(u' ');
}

// Holds references to the reader, the options, the output and the problem list for one build. d_
// carries the print data, and sign_ is the credit-note factor. lineSums_ and used_ are indexed by
// the three rate levels of d_.rates.
class Builder {
public:
    Builder(RecordReader& records, const EInvoiceOptions& options, EInvoice& e, QStringList& problems)
        : r_(records), options_(options), e_(e), problems_(problems) {}

    bool build(qint64 invoiceCode);

private:
    void problem(const QString& text) { problems_ << text; }
    // The IČ DPH of a party: left out (a seller who pays no VAT), taken when there is one (a
    // buyer), or required (a seller who pays VAT).
    enum class IcDph { Omitted, Optional, Required };
    void party(EInvoiceParty& p, const QHash<QString, QString>& f, const QString& ico,
               const QString& dic, const QString& icDph, IcDph rule, const QString& who);
    void seller();
    void buyer();
    void payment();
    void lines();
    void totals();

    RecordReader& r_;
    const EInvoiceOptions& options_;
    EInvoice& e_;
    QStringList& problems_;
    InvoicePrintData d_;
    int sign_ = 1;
    // lineSums_ adds up the rounded line nets per rate level. used_ marks the levels that have at
    // least one line, so totals emits a tax entry only for those.
    std::array<qint64, 3> lineSums_{};
    std::array<bool, 3> used_{};
};

// The name comes from NAZOV, or else from surname, first name and title. The city comes from OBEC,
// or else from DODPOSTA. Missing values are reported for any country, but the formats of IČO, DIČ
// and IČ DPH are checked only when the country is SK.
void Builder::party(EInvoiceParty& p, const QHash<QString, QString>& f, const QString& ico,
                    const QString& dic, const QString& icDph, IcDph rule, const QString& who) {
    p.name = f.value("NAZOV").trimmed();
    if (p.name.isEmpty())
        p.name = Joined({f.value("PRIEZVISK"), f.value("MENO"), f.value("TITUL")});
    p.street = Joined({f.value("ULICA"), f.value("CISLO")});
    p.city = f.value("OBEC").trimmed().isEmpty() ? f.value("DODPOSTA").trimmed()
                                                 : f.value("OBEC").trimmed();
    p.postCode = Compact(f.value("PSC"));
    p.country = IsoCountry(f.value("STAT"));
    p.ico = Compact(ico);
    p.dic = Compact(dic);
    // With the Omitted rule, the IČ DPH is cleared even when the record has one.
    p.icDph = rule == IcDph::Omitted ? QString() : Compact(icDph).toUpper();
    p.endpointScheme = options_.endpointScheme;
    p.email = f.value("MAIL").trimmed();
    p.phone = f.value("TELEFON").trimmed();
    if (p.name.isEmpty())
        problem(who + QStringLiteral(": chýba názov (NAZOV)."));
    if (p.street.isEmpty())
        problem(who + QStringLiteral(": chýba ulica (ULICA)."));
    if (p.city.isEmpty())
        problem(who + QStringLiteral(": chýba obec (OBEC)."));
    if (p.postCode.isEmpty())
        problem(who + QStringLiteral(": chýba PSČ (PSC)."));
    if (p.country.isEmpty())
        problem(who + QStringLiteral(": štát „%1“ (STAT) nepoznám; napíšte napr. "
                                     "Slovenská republika.")
                          .arg(f.value("STAT").trimmed()));
    const bool slovak = p.country == QLatin1String("SK");
    if (p.ico.isEmpty())
        problem(who + QStringLiteral(": chýba IČO."));
    else if (slovak && !IsValidIco(p.ico))
        problem(who + QStringLiteral(": IČO „%1“ nemá 6 až 8 číslic.").arg(p.ico));
    if (p.dic.isEmpty())
        problem(who + QStringLiteral(": chýba DIČ (je aj adresou pre doručenie e-faktúry)."));
    else if (slovak && !IsValidDic(p.dic))
        problem(who + QStringLiteral(": DIČ „%1“ nemá 10 číslic.").arg(p.dic));
    if (rule == IcDph::Required && p.icDph.isEmpty())
        problem(who + QStringLiteral(": chýba IČ DPH (platiteľ DPH)."));
    else if (!p.icDph.isEmpty() && slovak && !IsValidIcDph(p.icDph))
        problem(who + QStringLiteral(": IČ DPH „%1“ nemá tvar SK a 10 číslic.").arg(p.icDph));
}

// DICON is preferred over DICO when it is not blank. The IČ DPH is required for a VAT payer and
// omitted otherwise.
void Builder::seller() {
    const QHash<QString, QString>& o = d_.owner;
    party(e_.seller, o, o.value("ICO"), o.value("DICON").trimmed().isEmpty() ? o.value("DICO")
                                                                             : o.value("DICON"),
          o.value("ICDPH"), d_.vatPayer ? IcDph::Required : IcDph::Omitted,
          QStringLiteral("Vlastník (Systém – Vlastník)"));
    // Email and phone are overwritten with values from r_.owner, replacing those party took from
    // the d_.owner hash.
    e_.seller.email = r_.owner(QStringLiteral("MAIL")).trimmed();
    e_.seller.phone = r_.owner(QStringLiteral("TELEFON")).trimmed();
}

// KODEODB "1" takes the buyer from the insurers' list, keyed by DOPLNOK. Any other value takes it
// from the companies' list, keyed by ICO_ODBA. When the record is not found, one problem is added
// and party is not called, so the buyer stays empty without further field problems.
void Builder::buyer() {
    const QString source = d_.invoice.value("KDEODB");
    if (source == QLatin1String("1")) {
        const QString code = d_.invoice.value("DOPLNOK").trimmed();
        const QHash<QString, QString> p = r_.record(
            module::kPoist, QStringLiteral("CPOI"), code,
            {"NAZOV", "ULICA", "CISLO", "OBEC", "PSC", "DODPOSTA", "STAT", "ICO", "DIC", "ICDPH",
             "MAIL", "TELEFON"});
        const QString who = QStringLiteral("Poisťovňa %1 (Poisťovne)").arg(code);
        if (p.isEmpty()) {
            problem(who + QStringLiteral(": nie je v zozname poisťovní."));
            return;
        }
        party(e_.buyer, p, p.value("ICO"), p.value("DIC"), p.value("ICDPH"), IcDph::Optional, who);
        return;
    }
    const QString ico = d_.invoice.value("ICO_ODBA").trimmed();
    const QHash<QString, QString> f = r_.record(
        module::kFirma, QStringLiteral("ICO"), ico,
        {"NAZOV", "TITUL", "MENO", "PRIEZVISK", "ULICA", "CISLO", "OBEC", "PSC", "DODPOSTA", "STAT",
         "DICO", "DICON", "ICDPH", "MAIL", "TELEFON"});
    const QString who = QStringLiteral("Odberateľ %1 (Firmy)").arg(ico);
    if (f.isEmpty()) {
        problem(ico.isEmpty() ? QStringLiteral("Odberateľ: faktúra nemá IČO odberateľa.")
                              : who + QStringLiteral(": nie je v zozname firiem."));
        return;
    }
    // The invoice's ICO_ODBA is passed as the IČO, not the company record's own field.
    party(e_.buyer, f, ico, f.value("DICON").trimmed().isEmpty() ? f.value("DICO") : f.value("DICON"),
          f.value("ICDPH"), IcDph::Optional, who);
}

// The payment form is decomposed and lower-cased, so "Hotovosť" and "hotovosť" both start with
// "hotovo". Cash gives "10", a credit note "1", and anything else "30". IBAN, BIC and the account
// name are always filled but checked only for a non-cash invoice. The first failing account check
// is reported, and BIC is checked on its own.
void Builder::payment() {
    const QString form = d_.paymentForm.normalized(QString::NormalizationForm_D).toLower();
    // Cash needs no account; everything else is paid to the invoice's account.
    const bool cash = form.startsWith(QStringLiteral("hotovo"));
    // A credit note's money goes back to the buyer, to an account the shop does not keep.
    e_.paymentMeansCode = cash ? QStringLiteral("10")
                          : e_.creditNote ? QStringLiteral("1")
                                          : QStringLiteral("30");
    e_.variableSymbol = VariableSymbol(e_.number);
    e_.constantSymbol = d_.invoice.value("KONSTS").trimmed();
    const QString account = d_.invoice.value("UCET_DOD").trimmed();
    const QString who = QStringLiteral("Účet %1 (Účty firmy)").arg(account);
    e_.iban = CompactIban(d_.account.value("IBAN"));
    e_.bic = Compact(d_.account.value("BICSWIFT")).toUpper();
    e_.accountName = d_.account.value("NAZOV").trimmed();
    if (cash || e_.creditNote)
        return;
    if (account.isEmpty())
        problem(QStringLiteral("Faktúra nemá účet dodávateľa (Peň. ústav), kam sa má platiť."));
    else if (d_.account.isEmpty())
        problem(who + QStringLiteral(": nie je v zozname účtov."));
    else if (e_.iban.isEmpty())
        problem(who + QStringLiteral(": chýba IBAN."));
    else if (!IsValidIban(e_.iban))
        problem(who + QStringLiteral(": IBAN „%1“ nemá správne kontrolné číslice.").arg(e_.iban));
    if (!e_.bic.isEmpty() && !IsValidBic(e_.bic))
        problem(who + QStringLiteral(": BIC „%1“ nemá 8 ani 11 znakov v správnom tvare.").arg(e_.bic));
}

// position counts every item, including skipped ones, so the number in a problem matches the
// item's place on the invoice. Empty items are skipped, and text-only items become note lines. For
// a VAT payer, the rate must be an integer equal to one of the three rates, and its index becomes
// the level. For a non-payer, level stays 0 and every line is exempt at 0 %.
void Builder::lines() {
    QStringList notes;
    int position = 0;
    for (const InvoiceItem& item : d_.items) {
        ++position;
        if (IsEmptyItem(item, d_.format))
            continue;
        if (IsTextOnly(item, d_.format)) {
            if (!item.text.trimmed().isEmpty())
                notes << item.text.trimmed();
            continue;
        }
        const QString who = QStringLiteral("Položka %1 „%2“").arg(position).arg(item.text.trimmed());
        int rate = 0;
        int level = 0;
        if (d_.format.vatPayer) {
            if (!IsRateCell(item.rate, rate)) {
                problem(who + QStringLiteral(": sadzba DPH „%1“ nie je celé číslo.").arg(item.rate));
                continue;
            }
            level = -1;
            // When two rates are equal, the first matching level is taken.
            for (int k = 0; k < 3 && level < 0; ++k)
                if (d_.rates[size_t(k)] == rate)
                    level = k;
            if (level < 0) {
                problem(who + QStringLiteral(": sadzba DPH %1 % nie je medzi sadzbami dňa dodania "
                                             "(%2, %3, %4 %).")
                                  .arg(rate)
                                  .arg(d_.rates[0])
                                  .arg(d_.rates[1])
                                  .arg(d_.rates[2]));
                continue;
            }
        }
        if (item.text.trimmed().isEmpty())
            problem(who + QStringLiteral(": chýba text položky."));
        // A credit note's stored quantity of -2 becomes 2. A price of -10 with quantity 3 becomes
        // price 10 with quantity -3, giving a net of -3000 cents.
        long double quantity = CellNumber(item.quantity) * sign_;
        long double price = CellNumber(item.price);
        // The document's prices are never negative: the sign goes to the quantity.
        if (price < 0) {
            price = -price;
            quantity = -quantity;
        }
        EInvoiceLine l;
        l.name = item.text.trimmed();
        l.unitCode = UnitCode(item.unit);
        l.quantity = DecimalText(quantity);
        l.price = DecimalText(price);
        // Rounded half away from zero: quantity 2 at 1.255 gives 251 cents.
        l.net = Cents(quantity * price);
        l.category = d_.format.vatPayer && rate > 0 ? VatCategory::Standard : VatCategory::Exempt;
        l.percent = d_.format.vatPayer ? rate : 0;
        lineSums_[size_t(level)] += l.net;
        used_[size_t(level)] = true;
        e_.lines << l;
    }
    e_.note = notes.join(u'\n');
    // The "no item" problem is added only when nothing else was reported, since earlier problems
    // already explain lines that were skipped.
    if (e_.lines.isEmpty() && problems_.isEmpty())
        problem(QStringLiteral("Doklad nemá žiadnu položku s množstvom a cenou."));
}

// Each used level yields one tax entry. A payer's taxable amount and tax come from the
// recapitulation in signed cents. A non-payer's taxable amount is quantity × price summed over
// every item. The gap between the taxable amount and the rounded line sum becomes an adjustment.
// For example, taxable 10000 against lines of 9999 is a charge of 1, and a gap of -2 adds 2 to
// allowanceTotal.
void Builder::totals() {
    const VatRecap& recap = d_.totals;
    const QString exempt = d_.format.vatPayer ? QStringLiteral("Oslobodené od DPH")
                                              : QStringLiteral("Dodávateľ nie je platiteľom DPH");
    for (size_t k = 0; k < 3; ++k) {
        if (!used_[k])
            continue;
        EInvoiceTax t;
        t.percent = d_.format.vatPayer ? d_.rates[k] : 0;
        // A payer's 0 % level is also treated as exempt.
        t.category = t.percent > 0 ? VatCategory::Standard : VatCategory::Exempt;
        if (d_.format.vatPayer) {
            t.taxable = Cents(recap.base[k]) * sign_;
            t.tax = Cents(recap.tax[k]) * sign_;
        } else {
            long double sum = 0;
            for (const InvoiceItem& item : d_.items)
                sum += CellNumber(item.quantity) * CellNumber(item.price);
            t.taxable = Cents(sum) * sign_;
        }
        if (t.category == VatCategory::Exempt)
            t.exemptionReason = exempt;
        if (const qint64 gap = t.taxable - lineSums_[k]) {
            e_.adjustments << EInvoiceAdjustment{gap, t.category, t.percent};
            (gap > 0 ? e_.chargeTotal : e_.allowanceTotal) += gap > 0 ? gap : -gap;
        }
        e_.taxes << t;
        e_.lineTotal += lineSums_[k];
        e_.taxExclusive += t.taxable;
        e_.taxTotal += t.tax;
    }
    e_.taxInclusive = e_.taxExclusive + e_.taxTotal;
    // rounding is the payable amount minus taxInclusive: payable 12346 against 12344 gives 2.
    e_.payable = Cents(recap.totalToPay) * sign_;
    e_.rounding = e_.payable - e_.taxInclusive;
}

// A failed read is reported alone and returns at once. e_ is reset only after a successful read,
// so a reused output keeps nothing from an earlier build. The buyer reference falls back to the
// invoice number when there is no order number, and a credit note must name the invoice it
// corrects.
bool Builder::build(qint64 invoiceCode) {
    if (!ReadInvoiceForPrint(r_, invoiceCode, d_)) {
        problem(QStringLiteral("Faktúra s kódom %1 nie je v zozname faktúr.").arg(invoiceCode));
        return false;
    }
    e_ = EInvoice();
    e_.creditNote = d_.creditNote;
    // sign_ must be set before lines and totals, which multiply by it.
    sign_ = d_.creditNote ? -1 : 1;
    e_.number = d_.invoice.value("CISFAKTU").trimmed();
    if (e_.number.isEmpty())
        problem(QStringLiteral("Doklad s kódom %1 nemá číslo.").arg(invoiceCode));
    e_.issueDate = d_.issued;
    e_.dueDate = DateOf(d_.invoice.value("DAT_SPL"));
    e_.taxPointDate = DateOf(d_.invoice.value("DAT_PLN"));
    if (!e_.issueDate.isValid())
        problem(QStringLiteral("Chýba dátum vystavenia (Deň vystavenia)."));
    if (!e_.dueDate.isValid())
        problem(QStringLiteral("Chýba dátum splatnosti (Deň splatnosti)."));
    if (!e_.taxPointDate.isValid())
        problem(QStringLiteral("Chýba deň dodania (dátum zdaniteľného plnenia)."));
    const QString currency = d_.invoice.value("MENA").trimmed();
    e_.currency = IsoCurrency(currency);
    if (e_.currency.isEmpty())
        problem(QStringLiteral("Mena „%1“ faktúry nemá kód ISO 4217; v zozname mien použite "
                               "napr. EUR.")
                    .arg(currency));
    const QString order = d_.invoice.value("CIS_OBJED").trimmed();
    e_.orderReference = order;
    e_.buyerReference = order.isEmpty() ? e_.number : order;
    e_.despatchReference = d_.invoice.value("CIS_DODL").trimmed();
    if (e_.creditNote) {
        e_.precedingInvoice = d_.invoice.value("POVFAKTU").trimmed();
        if (e_.precedingInvoice.isEmpty())
            problem(QStringLiteral("Dobropis neuvádza faktúru, ktorú opravuje (Opravuje faktúru)."));
    }
    seller();
    buyer();
    payment();
    lines();
    // totals is skipped when problems exist, because lines with problems were left out of
    // lineSums_.
    if (problems_.isEmpty())
        totals();
    return problems_.isEmpty();
}

} // namespace

// problems is cleared first, so it holds only this invoice's lines.
bool BuildEInvoice(RecordReader& records, qint64 invoiceCode, const EInvoiceOptions& options,
                   EInvoice& out, QStringList& problems) {
    problems.clear();
    Builder b(records, options, out, problems);
    return b.build(invoiceCode);
}

} // namespace vidoraw
