/*
 * Fills invoice print templates page by page. TemplatePages works out how many pages the invoice
 * lines need. TemplatePageValues builds, for one page, the ordered list of placeholder names and
 * texts. PrintInvoiceFromTemplate reads the invoice, loads one template for a single page or a
 * first and a further template, and shifts each page's copy by the owner's offsets. It then adds
 * the PAY by square code, replaces the placeholders and writes or plays the page through the
 * shared report writer.
 */
#include "invoicing/invoicetemplate.h"

#include "core/values.h"
#include "framework/tfdbform.h"
#include "invoicing/invoiceprint.h"
#include "invoicing/invoiceqr.h"
#include "reports/reporttemplates.h"
#include "reports/reportwriter.h"

namespace vidoraw {

namespace {

// Trims each part, drops the blank ones and joins the rest with single spaces, so an empty street
// or post office leaves no stray blank: {" Hlavná ", "", "5"} gives "Hlavná 5".
QString Joined(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(u' ');
}

// Two-digit slot suffix of a line placeholder: 3 gives "03" and 12 gives "12".
QString Number(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The first line of page (1-based) and how many lines the page holds.
std::pair<int, int> PageLines(int page) {
    if (page == 1)
        return {0, kTemplateFirstLines};
    // Further pages follow the first page's lines, each holding kTemplateFurtherLines, so page 3
    // starts at kTemplateFirstLines + kTemplateFurtherLines.
    return {kTemplateFirstLines + (page - 2) * kTemplateFurtherLines, kTemplateFurtherLines};
}

} // namespace

int TemplatePages(int lines) {
    if (lines <= kTemplateFirstLines)
        return 1;
    // Rounds the lines left after the first page up to whole further pages: one line more than the
    // first page holds gives 1 + 1 = 2 pages. Zero lines still gives one page.
    return 1 + (lines - kTemplateFirstLines + kTemplateFurtherLines - 1) / kTemplateFurtherLines;
}

QList<std::pair<QString, QString>> TemplatePageValues(const InvoicePrintData& d, int page,
                                                      int pages, const QString& issuer) {
    QList<std::pair<QString, QString>> v;
    auto put = [&](const QString& name, const QString& value) { v.append({name, value}); };
    // Shorthands for a field of the owner, customer or invoice record, by field name.
    auto o = [&](const char* f) { return d.owner.value(QString::fromLatin1(f)); };
    auto c = [&](const char* f) { return d.customer.value(QString::fromLatin1(f)); };
    auto inv = [&](const char* f) { return d.invoice.value(QString::fromLatin1(f)); };
    const ItemFormat& fmt = d.format;
    const QString mena = inv("MENA");
    const bool last = page == pages;
    // Caption of the amount to pay, which the credit note replaces with its own total caption.
    const QString payable = d.creditNote ? CreditNoteTotalCaption() + u':'
                                         : QStringLiteral("Celkom k úhrade:");

    // The header, parties, dates and bank details are filled on the first page only.
    if (page == 1) {
        put("XXX_FIRMADOD", o("NAZOV"));
        put("XXX_ICODOD", o("ICO"));
        // A shop that is no VAT payer prints no IČ DPH, whatever its record holds.
        put("XXX_ICDPHDOD", d.vatPayer ? o("ICDPH") : QString());
        put("XXX_DICDOD", o("DICON"));
        put("XXX_MENODOD", JoinName(o("TITUL"), o("MENO"), o("PRIEZVISK")));
        put("XXX_ADR1DOD", Joined({o("ULICA"), o("CISLO")}));
        put("XXX_ADR2DOD", o("OBEC"));
        put("XXX_ADR3DOD", Joined({o("PSC"), o("DODPOSTA")}));
        put("XXX_ADR4DOD", o("STAT"));
        put("XXX_REGCISLO", o("REGCISLO"));
        put("XXX_FAKTURADOBROPIS", d.creditNote ? "DOBROPIS" : "FAKTÚRA");
        put("XXX_CISLOFD", d.creditNote ? "Dobropis č." : "Faktúra č.");
        put("XXX_CISFAKTU", inv("CISFAKTU"));
        put("XXX_KONSTS", inv("KONSTS"));
        const QString ico = inv("ICO_ODB").trimmed();
        // An IČO shorter than 6 characters after trimming is printed as empty.
        put("XXX_ICOODB", ico.size() >= 6 ? ico : QString());
        put("XXX_FIRMAODB", c("NAZOV"));
        put("XXX_MENOODB", JoinName(c("TITUL"), c("MENO"), c("PRIEZVISK")));
        // Unlike the supplier's address, these parts are joined with one blank even when a part is
        // empty.
        put("XXX_ADR1ODB", c("ULICA") + u' ' + c("CISLO"));
        put("XXX_ADR2ODB", c("OBEC"));
        put("XXX_ADR3ODB", c("PSC") + u' ' + c("DODPOSTA"));
        put("XXX_ADR4ODB", c("STAT"));
        put("XXX_DICODB", c("DICON"));
        put("XXX_ICDPHODB", c("ICDPH"));
        put("XXX_DATVYS", inv("DAT_VYS"));
        put("XXX_DATSPL", inv("DAT_SPL"));
        put("XXX_DATDOD", inv("DAT_PLN"));
        put("XXX_DATPLN", inv("DAT_PLN"));
        put("XXX_FORMAUHR", d.paymentForm);
        put("XXX_BANKA", d.account.value("NAZOV") + u' ' + d.account.value("POBOCKA"));
        put("XXX_UCET", d.account.value("CISUCET") + u'/' + d.account.value("KODBAN"));
        put("XXX_SWIFT", d.account.value("BICSWIFT"));
        put("XXX_IBAN", d.account.value("IBAN"));
        put("XXX_VYSTAVIL", issuer);
        put("XXX_LCKU", payable);
    }
    // Pages are numbered only when there is more than one, for example "Strana: 2/3".
    put("XXX_STRANA", pages > 1 ? QStringLiteral("Strana: %1/%2").arg(page).arg(pages) : QString());

    // Lines of the page, and the running sums of every line printed so far.
    long double amount = 0, base = 0, tax = 0;
    // first is the 0-based index of the page's first item, and count is the number of slots the
    // page holds.
    const auto [first, count] = PageLines(page);
    const int upTo = std::min<int>(first + count, int(d.items.size()));
    // The sums run over every item from the first page to the end of this one, so a later page
    // carries the earlier pages' amounts. Text-only items add nothing.
    for (int i = 0; i < upTo; ++i) {
        const InvoiceItem& item = d.items[i];
        if (IsTextOnly(item, fmt))
            continue;
        const long double lineAmount = CellNumber(item.amount);
        amount += lineAmount;
        base += lineAmount;
        // Tax of a line is its amount times its rate in percent: 100 at 20 adds 20.
        tax += lineAmount * CellNumber(item.rate) / 100;
    }
    const QStringList lineFields{"XXX_POPIS", "XXX_MNOZSTVO", "XXX_MJ",    "XXX_JC",    "XXX_1JC",
                                 "XXX_PERC",  "XXX_SPOLU",    "XXX_DPHJC", "XXX_SPOLJC"};
    // Each slot of the page gets all nine line placeholders with its suffix, such as
    // "XXX_POPIS03". Slots past the last item and columns a text-only item lacks get empty texts,
    // so no placeholder is left in the output.
    for (int n = 1; n <= count; ++n) {
        const int row = first + n - 1;
        const QString nn = Number(n);
        QHash<QString, QString> cell;
        if (row < d.items.size()) {
            const InvoiceItem& item = d.items[row];
            cell.insert("XXX_POPIS", item.text);
            if (!IsTextOnly(item, fmt)) {
                cell.insert("XXX_MNOZSTVO", item.quantity);
                cell.insert("XXX_MJ", item.unit);
                cell.insert("XXX_JC", item.price);
                cell.insert("XXX_SPOLU", item.amount);
                if (d.vatPayer) {
                    const long double rate = CellNumber(item.rate);
                    const long double price = CellNumber(item.price);
                    // The unit price in the XXX_1JC column is left empty for a rate written
                    // exactly as "0".
                    if (item.rate.trimmed() != QLatin1String("0"))
                        cell.insert("XXX_1JC", item.price);
                    cell.insert("XXX_PERC", item.rate);
                    // VAT of one unit, rounded to the format's decimals: price 10 at rate 20 gives
                    // 2. A zero result leaves the cell empty.
                    const long double vatPerUnit =
                        RoundDecimals(price * rate / 100, fmt.roundDecimals);
                    if (vatPerUnit != 0)
                        cell.insert("XXX_DPHJC", fmt.show(vatPerUnit));
                    // The line with its VAT.
                    const long double gross = RoundDecimals(
                        CellNumber(item.quantity) * price * (rate + 100) / 100, fmt.roundDecimals);
                    if (gross != 0)
                        cell.insert("XXX_SPOLJC", fmt.show(gross));
                }
            }
        }
        for (const QString& f : lineFields)
            put(f + nn, cell.value(f));
    }

    const long double total = CellNumber(d.total);
    // The first and the last page show the invoice's totals. The pages between show only the
    // running sums.
    const bool totals = page == 1 || last;
    if (!d.vatPayer) {
        // The first and the last page show the total and what its rounding added to the lines.
        put("XXX_MENA", mena);
        // Without VAT, a page between shows the running sum of the lines instead of the invoice
        // total.
        put("XXX_CIASTKA", fmt.show(totals ? total : amount));
        put("XXX_ZAOKRUH", totals ? d.rounding : QString());
        put("XXX_SPOLURIADKY", totals ? d.linesSum : QString());
    } else {
        put("XXX_MSZAKLAD", fmt.show(base));
        put("XXX_MSDAN", fmt.show(tax));
        put("XXX_MSMENA", mena);
        if (totals) {
            const RecapTexts& r = d.recap;
            put("XXX_LOSLOBODENE", FirstLevelCaption(d.rates));
            // Three rate levels come from d.rates. Index 3 of the recap holds the sums of the
            // bases and of the taxes.
            for (int k = 0; k < 3; ++k) {
                put(QStringLiteral("XXX_PERC%1").arg(k + 1), QString::number(d.rates[k]));
                put(QStringLiteral("XXX_BEZDANE%1").arg(k + 1), r.base(k));
                put(QStringLiteral("XXX_DAN%1").arg(k + 1), r.tax(k));
            }
            put("XXX_BEZDANESPOLU", r.base(3));
            put("XXX_DANSPOLU", r.tax(3));
            put("XXX_MENA", mena);
            // Rounding is what the total adds to the recap: total 120.00, bases 99.99 and taxes
            // 20.00 give 0.01.
            put("XXX_ZAOKRUH", fmt.show(total - CellNumber(r.base(3)) - CellNumber(r.tax(3))));
            put("XXX_CIASTKA", fmt.show(total));
        }
    }

    // Pages after the first set their footer placeholders explicitly: the last page gets the full
    // labels, and a page between gets empty texts and subtotal captions.
    if (page > 1) {
        if (last) {
            put("XXX_LPP", "Počet príloh:");
            put("XXX_PP", "0");
            put("XXX_LVYSTAVIL", "Vystavil:");
            put("XXX_VYSTAVIL", issuer);
            put("XXX_CFVS", "Číslo faktúry uvádzajte ako variabilný symbol");
            put("XXX_PAP", "Pečiatka a podpis");
            put("XXX_CELKOM", "Celkom:");
            put("XXX_CVDPH", "Čiastka vrátane dane z pridanej hodnoty:");
            if (d.vatPayer) {
                const char* labels[][2] = {{"XXX_LCENABD", "Cena bez dane:"},
                                           {"XXX_LDPH", "DPH:"},
                                           {"XXX_LSADZBAD", "Sadzba dane:"},
                                           {"XXX_LSPOLU", "S P O L U:"},
                                           {"XXX_LZAOKRUH", "Zaokrúhlenie:"},
                                           {"XXX_LPERC", "%"},
                                           {"XXX_LMCENABD", "Cena bez dane:"},
                                           {"XXX_LMDPH", "DPH:"},
                                           {"XXX_LMSADZBAD", "Sadzba dane:"}};
                for (const auto& l : labels)
                    put(QString::fromLatin1(l[0]), QString::fromUtf8(l[1]));
                put("XXX_LCKU", payable);
            }
        } else {
            for (const char* empty : {"XXX_LPP", "XXX_PP", "XXX_LVYSTAVIL", "XXX_VYSTAVIL",
                                      "XXX_CFVS", "XXX_PAP"})
                put(QString::fromLatin1(empty), QString());
            if (d.vatPayer) {
                for (const char* empty : {"XXX_LOSLOBODENE", "XXX_LCENABD", "XXX_LDPH",
                                          "XXX_LSADZBAD", "XXX_LSPOLU", "XXX_LZAOKRUH",
                                          "XXX_LPERC", "XXX_LCKU"})
                    put(QString::fromLatin1(empty), QString());
                // A VAT payer's page between shows its running base and tax in the third-rate
                // recap row under "MEDZISÚČET:", with the other recap cells blanked.
                put("XXX_LMCENABD", "Cena bez dane:");
                put("XXX_LMDPH", "DPH:");
                put("XXX_LMSADZBAD", "MEDZISÚČET:");
                put("XXX_BEZDANE3", fmt.show(base));
                put("XXX_DAN3", fmt.show(tax));
                for (const char* empty : {"XXX_PERC1", "XXX_PERC2", "XXX_PERC3", "XXX_BEZDANE1",
                                          "XXX_BEZDANE2", "XXX_BEZDANESPOLU", "XXX_DAN1",
                                          "XXX_DAN2", "XXX_DANSPOLU", "XXX_MENA", "XXX_ZAOKRUH",
                                          "XXX_CIASTKA", "XXX_CELKOM", "XXX_CVDPH"})
                    put(QString::fromLatin1(empty), QString());
            } else {
                put("XXX_CELKOM", "Medzisúčet:");
                put("XXX_CVDPH", QString());
            }
        }
    }
    return v;
}

// Returns false as soon as the invoice cannot be read, a template fails to load, the report cannot
// begin, a page fails to write or the report cannot end. The "fa" or "fadph" prefix picks the
// templates of a non-payer or a VAT payer.
bool PrintInvoiceFromTemplate(AppContext& app, qint64 invoiceCode, const QString& mode,
                              const QString& fileName) {
    InvoicePrintData d;
    if (!ReadInvoiceForPrint(app, invoiceCode, d))
        return false;
    const int pages = TemplatePages(int(d.items.size()));
    const QString prefix = d.vatPayer ? QStringLiteral("fadph") : QStringLiteral("fa");
    QStringList single, first, further;
    if (pages == 1) {
        if (!LoadTemplate(prefix + QStringLiteral("1.dsz"), single))
            return false;
    } else if (!LoadTemplate(prefix + QStringLiteral("12.dsz"), first) ||
               !LoadTemplate(prefix + QStringLiteral("2.dsz"), further)) {
        return false;
    }
    QString issuer;
    QStringList user;
    // The issuer is the name of the user with code 1. The issuer stays empty when that lookup
    // fails.
    if (LookupFields(app, module::kUziv, QStringLiteral("KOD"), {1.0},
                     {QStringLiteral("TITUL"), QStringLiteral("MENO"), QStringLiteral("PRIEZVISK")},
                     user))
        issuer = JoinName(user[0], user[1], user[2]);
    double dx = 0, dy = 0;
    // The owner's print offsets default to 0 when its fields hold no number.
    DecimalFromText(d.owner.value("POSUNXF"), dx);
    DecimalFromText(d.owner.value("POSUNYF"), dy);

    PaymentOrder payment;
    // When no payment order can be built, PutPayBySquare receives nullptr instead of a payment
    // order.
    const bool pays = InvoicePayment(d, payment);

    ReportWriter& w = app.reports;
    // Mode "A" skips ReportBegin and ReportEnd, leaving the report open around these pages.
    const bool whole = mode != QLatin1String("A");
    if (whole && !w.ReportBegin(fileName))
        return false;
    bool ok = true;
    for (int page = 1; page <= pages && ok; ++page) {
        // Each page works on its own copy of the template, because shifting and filling change the
        // lines in place.
        QStringList lines = pages == 1 ? single : page == 1 ? first : further;
        ReportShift(lines, dx, dy);
        PutPayBySquare(lines, pays ? &payment : nullptr);
        FillPlaceholders(lines, TemplatePageValues(d, page, pages, issuer), true);
        if (page > 1)
            w.ReportNewPage();
        ok = w.output() == ReportOutput::File ? w.ReportWriteLines(lines, false)
                                              : w.ReportPlay(lines, TemplateDirectory());
    }
    if (whole)
        return w.ReportEnd() && ok;
    return ok;
}

} // namespace vidoraw
