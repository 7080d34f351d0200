/*
 * Prints an invoice or credit note onto a ReportWriter. ReadInvoiceForPrint gathers the invoice
 * row, the owner, the customer (a company or an insurer), the supplier's account and the transport
 * and payment names. It then forms the item lines and either the VAT recapitulation or the
 * non-payer total. InvoicePainter draws this data: page one holds the supplier, invoice, customer
 * and date blocks, and later pages only a heading. Every page but the last ends with a running
 * subtotal, and the last gets the totals. FirstPageLines, FurtherPageLines and InvoicePages size
 * the pages from the owner's bottom margin.
 */
#include "invoicing/invoiceprint.h"

#include "core/base/numbertext.h"
#include "core/interaction.h"
#include "core/values.h"
#include "framework/records.h"
#include "framework/tfdbform.h"
#include "invoicing/invoiceqr.h"
#include "invoicing/invoicerecords.h"
#include "reports/reportwriter.h"

#include <algorithm>
#include <cmath>

namespace vidoraw {

namespace {

const QDate kVatNumbersFrom(2004, 5, 1);
// Alignment codes passed to ReportWriter as the text format: left, centred, right.
constexpr int kLeft = 36, kCentre = 37, kRight = 38;

// Trims each part and leaves out blank ones, so missing fields leave no double blanks: {" Hlavná",
// "", "5"} gives "Hlavná 5".
QString Joined(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(u' ');
}

// Two decimals for the sums the painter computes itself rather than reading them as formatted
// text.
QString Money(long double v) { return FormatFixed(double(v), 2); }

// The drawing of one invoice, every coordinate moved by the owner's shift.
class InvoicePainter {
public:
    // The X/Y shift and the bottom margin come from the owner record, and any of them that does
    // not parse counts as 0. e_ is how far the lower blocks move down: 0 with margin 20, 10 mm
    // with margin 10.
    InvoicePainter(ReportWriter& w, const InvoicePrintData& d) : w_(w), d_(d) {
        double v = 0;
        dx_ = DecimalFromText(d.owner.value("POSUNXF"), v) ? v : 0;
        dy_ = DecimalFromText(d.owner.value("POSUNYF"), v) ? v : 0;
        const double margin =
            DecimalFromText(d.owner.value("DOLNYOKRAJ"), v) ? v : 0;
        bottom_ = margin;
        e_ = 20 - margin;
        // The old layout applies only to a valid issue date before the cut-over day; an unreadable
        // date prints the current layout.
        old_ = d.issued.isValid() && d.issued < kVatNumbersFrom;
        mena_ = d.invoice.value("MENA");
        // The converted total, and the extra room it needs, appear only when ZOBRAZDM is exactly
        // "A" after trimming.
        showDm_ = d.invoice.value("ZOBRAZDM").trimmed() == QLatin1String("A");
    }

    void draw() {
        const int n = int(d_.items.size());
        const int c1 = FirstPageLines(bottom_);
        const int c2 = FurtherPageLines(bottom_);
        // Example: 70 items with margin 20 put 20 on page one, 40 on page two and 10 on page
        // three.
        const int pages = InvoicePages(n, bottom_);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                w_.ReportNewPage();
            // A page number is printed only when there is more than one page.
            if (pages > 1) {
                text(10, 0, 30, 7, 5, true, kRight, QStringLiteral("Strana :"));
                text(32, 0, 52, 7, 5, true, kLeft, QStringLiteral("%1 / %2").arg(page).arg(pages));
            }
            title();
            int first, count;
            double y;
            if (page == 1) {
                firstPage();
                first = 0;
                count = c1;
                y = 113;
            } else {
                // Later pages draw their own frame and a heading at y 7; with the heading's 13 mm,
                // the rule at y 20 closes it and items start at y 23.
                sumsBox(23 + 4.5 * c2);
                line(0, 20, 195, 20);
                line(0, 239 + e_, 195, 239 + e_);
                frame(0, 7, 195, 257 + e_);
                heading(7);
                // Items already printed before this page: c1 on page one plus c2 for each earlier
                // continuation page. With c1 20 and c2 40, page three starts at item 60.
                first = c1 + (page - 2) * c2;
                count = c2;
                y = 23;
            }
            // The last page stops at the item count instead of filling its quota.
            for (int i = 0; i < count && first + i < n; ++i)
                itemLine(d_.items[first + i], y + 4.5 * i);
            // base_ and tax_ accumulate across pages and are never reset, so each subtotal is the
            // running sum of all items drawn so far, not of this page alone.
            if (page < pages)
                subtotal();
            else
                totals();
        }
    }

private:
    // Every drawing helper adds dx_/dy_, so the whole layout moves together by the owner's shift.
    void text(double x1, double y1, double x2, double y2, double h, bool bold, int format,
              const QString& s) {
        w_.ReportText(w_.ReportFontName(), bold, false, false, false, x1 + dx_, y1 + dy_,
                      x2 + dx_, y2 + dy_, h, kBlack, format, s);
    }
    // A text the layout gives too little room for some values or captions: narrowed to fit.
    void fitted(double x1, double y1, double x2, double y2, double h, bool bold, int format,
                const QString& s) {
        w_.ReportFittedText(w_.ReportFontName(), bold, x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_, h,
                            kBlack, format, s);
    }
    void line(double x1, double y1, double x2, double y2) {
        w_.ReportLine(kBlack, x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_, 0.25);
    }
    void box(double x1, double y1, double x2, double y2) {
        w_.ReportBox(kBlack, kWhite, x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_, 0.25);
    }
    void frame(double x1, double y1, double x2, double y2) {
        w_.ReportFrame(kBlack, x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_, 0.5);
    }
    // The box of the subtotal or totals. With some bottom margins a full page's last line
    // reaches up to 1 mm into it: its top then stands below that line, its texts where they were.
    void sumsBox(double linesBottom) { box(0, std::max(202 + e_, linesBottom), 195, 230 + e_); }
    // Field accessors. A field missing from the record gives an empty string, so the block for a
    // missing record prints blank.
    QString o(const char* f) const { return d_.owner.value(QString::fromLatin1(f)); }
    QString c(const char* f) const { return d_.customer.value(QString::fromLatin1(f)); }
    QString inv(const char* f) const { return d_.invoice.value(QString::fromLatin1(f)); }

    void title() {
        // A credit note gets its own title. The tax-document suffix is added only in the old
        // layout.
        QString t = d_.creditNote ? QStringLiteral("DOBROPIS") : QStringLiteral("FAKTÚRA");
        if (old_)
            t += QStringLiteral(" - DAŇOVÝ DOKLAD");
        text(0, 0, 190, 7, 5, true, kRight, t);
    }

    void firstPage() {
        box(0, 92, 195, 111);
        line(0, 98, 195, 98);
        // The sums box sits under the item area, with its top at 202 + e_ unless the first page's
        // last line ends lower. With margin 11, e_ is 9 and 22 lines end at 212, so the top moves
        // from 211 to 212.
        sumsBox(113 + 4.5 * FirstPageLines(bottom_));
        line(96, 7, 96, 41);
        line(96, 71, 96, 92);
        line(0, 45, 74, 45);
        line(0, 62, 74, 62);
        // The rule across the page drops 5 mm when the converted total is shown, so that it passes
        // below that total's line at 236–242 + e_.
        const double across = showDm_ ? 244 + e_ : 239 + e_;
        line(0, across, 195, across);
        frame(74, 41, 195, 71);
        frame(0, 7, 195, 257 + e_);

        // Supplier
        // A shop that is no VAT payer is not called one. The caption's box reaches to "(IČO)",
        // so that the payer's longer caption is not cut.
        text(2, 7.75, 45, 12.5, 4.75, true, kLeft,
             old_ || !d_.vatPayer ? QStringLiteral("1. Dodávateľ")
                                  : QStringLiteral("1. Dodávateľ-platiteľ"));
        text(45, 7.75, 60, 12.5, 4.75, true, kCentre, QStringLiteral("(IČO)"));
        text(65, 7.75, 95, 12.5, 4.75, true, kCentre, o("ICO"));
        text(6, 11.75, 95, 16.5, 4.75, true, kLeft, o("NAZOV"));
        text(6, 16.5, 95, 21.25, 4.75, false, kLeft, JoinName(o("TITUL"), o("MENO"), o("PRIEZVISK")));
        // The comma between street and town appears only when there is a street: "Hlavná 5,
        // Nitra", but just "Nitra" when the street is blank.
        QString street = Joined({o("ULICA"), o("CISLO")});
        if (!street.isEmpty())
            street += u',';
        text(6, 21.25, 95, 26, 4.75, false, kLeft, Joined({street, o("OBEC")}));
        text(6, 26, 95, 30.75, 4.75, false, kLeft, Joined({o("PSC"), o("DODPOSTA")}));
        text(2, 30.75, 40, 35.5, 4.75, true, kLeft, QStringLiteral("Peňažný ústav:"));
        const QString accountNumber =
            d_.account.value("CISUCET") + u'/' + d_.account.value("KODBAN");
        const QString bank = Joined({d_.account.value("NAZOV"), d_.account.value("POBOCKA")});
        // The old layout gives the bank and the account number a line each and shows the owner's
        // DICO. The current layout packs both into one narrowed line, shows IČ DPH only for
        // payers, and shows DICON as the DIČ.
        if (old_) {
            fitted(40, 30.75, 95, 35.5, 4.75, false, kLeft, bank);
            text(40, 35.5, 95, 40.25, 4.75, false, kCentre, accountNumber);
            text(2, 40.25, 20, 45, 4.75, true, kCentre, QStringLiteral("(DIČ)"));
            text(20, 40.25, 70, 45, 4.75, true, kCentre, o("DICO"));
        } else {
            // Right of "Peňažný ústav:" (about 31 mm), not over it; a long bank name narrowed,
            // never cut.
            fitted(35, 30.75, 95, 35.5, 3.5, false, kLeft, Joined({accountNumber, bank}));
            if (d_.vatPayer) {
                text(2, 35.5, 20, 40.25, 4.75, true, kLeft, QStringLiteral("IČ DPH:"));
                text(20, 35.5, 70, 40.25, 4.75, true, kCentre, o("ICDPH"));
            }
            text(2, 40.25, 20, 45, 4.75, true, kLeft, QStringLiteral("DIČ:"));
            text(20, 40.25, 70, 45, 4.75, true, kCentre, o("DICON"));
        }

        // Invoice
        text(98, 7.75, 195, 12.5, 4.75, true, kLeft, QStringLiteral("2. Faktúra"));
        const std::pair<const char*, const char*> rows[] = {{"Číslo faktúry :", "CISFAKTU"},
                                                            {"Konš. symbol :", "KONSTS"},
                                                            {"HZ-obj. číslo :", "CIS_OBJED"},
                                                            {"Dodací list č. :", "CIS_DODL"}};
        // Four label/value rows, 5 mm apart, from y 16 to y 36.
        double y = 16;
        for (const auto& [label, field] : rows) {
            text(102, y, 140, y + 5, 4.75, true, kRight, QString::fromUtf8(label));
            text(145, y, 195, y + 5, 4.75, false, kLeft, inv(field));
            y += 5;
        }
        // The payment code beside the number and symbol it carries, right of their values.
        PaymentOrder payment;
        // The payment code is drawn only when InvoicePayment can build a payment order. Its box
        // gets dx_/dy_ added here because DrawReportObjects does not go through the shifting
        // helpers.
        if (InvoicePayment(d_, payment))
            DrawReportObjects(w_, PayBySquareObjects(payment, 168 + dx_, 7 + dy_, 195 + dx_,
                                                     41 + dy_, w_.ReportFontName()));

        // Recipient, transport, customer
        text(2, 45.75, 73, 50.5, 4.75, true, kLeft, QStringLiteral("3. Príjemca"));
        text(6, 50.5, 73, 55.5, 4.75, false, kLeft, c("NAZOV"));
        text(6, 55.5, 73, 60.5, 4.75, false, kLeft, Joined({c("PSC"), c("DODPOSTA")}));
        text(2, 62.75, 73, 67.5, 4.75, true, kLeft, QStringLiteral("7. Spôsob dopravy"));
        text(6, 67.75, 73, 72.5, 4.75, false, kLeft, d_.transport);
        // Boxes wide enough for the whole captions in bold.
        text(2, 77.75, 37, 82.5, 4.75, true, kRight, QStringLiteral("Miesto určenia :"));
        text(39, 77.75, 93, 82.5, 4.75, false, kLeft, c("OBEC"));
        text(2, 87, 37, 92, 4.75, true, kRight, QStringLiteral("Miesto podniku :"));
        text(39, 87, 93, 92, 4.75, false, kLeft, c("OBEC"));
        // Up to the IČO's box: the caption is longer than its own.
        text(76, 41.75, 149, 46.5, 4.75, true, kLeft,
             old_ ? QStringLiteral("4. Odberateľ (IČO)")
                  : QStringLiteral("4. Odberateľ-príjemca (IČO)"));
        // The IČO as typed: leading zeros stay.
        text(150, 41.75, 190, 46.5, 4.75, true, kLeft, inv("ICO_ODBA"));
        text(100, 46.5, 190, 52.5, 6, false, kLeft, c("NAZOV"));
        text(100, 52.5, 190, 57.25, 4.75, false, kLeft, JoinName(c("TITUL"), c("MENO"), c("PRIEZVISK")));
        text(100, 57.25, 190, 62, 4.75, false, kLeft, Joined({c("ULICA"), c("CISLO"), c("OBEC")}));
        text(100, 62, 190, 66.5, 4.75, false, kLeft, Joined({c("PSC"), c("DODPOSTA")}));
        // In the old layout the customer's DICO is followed by its caption. In the current layout
        // IČ DPH and DICON are joined with " / ".
        if (old_) {
            text(120, 66.5, 190, 71, 4.75, true, kLeft, c("DICO"));
            text(170, 66.5, 190, 71, 4.75, true, kLeft, QStringLiteral("(DIČ)"));
        } else {
            text(100, 66.5, 190, 71, 4.75, true, kLeft, QStringLiteral("IČDPH / DIČ:"));
            text(130, 66.5, 190, 71, 4.75, true, kLeft, c("ICDPH") + QStringLiteral(" / ") + c("DICON"));
        }

        // Dates and payment
        text(99, 71.75, 160, 76.5, 4.75, true, kLeft, QStringLiteral("6. Deň splatnosti :"));
        text(165, 71.75, 193, 76.5, 4.75, false, kRight, inv("DAT_SPL"));
        text(103, 76.5, 160, 81.25, 4.75, false, kLeft, QStringLiteral("Forma úhrady :"));
        text(145, 76.5, 193, 81.25, 4.75, false, kRight, d_.paymentForm);
        text(103, 81.25, 160, 86, 4.75, false, kLeft, QStringLiteral("Deň vystavenia dokladu :"));
        text(145, 81.25, 193, 86, 4.75, false, kRight, inv("DAT_VYS"));
        // The supply-date caption has its own wording for non-payers, for old-layout payers and
        // for current payers, in that order of checks.
        const QString supplyLabel = !d_.vatPayer ? QStringLiteral("Dátum dodania :")
                                    : old_       ? QStringLiteral("Deň uskut. zdaň. plnenia :")
                                                 : QStringLiteral("Dátum dodávky :");
        text(103, 86, 160, 90.75, 4.75, false, kLeft, supplyLabel);
        text(145, 86, 193, 90.75, 4.75, false, kRight, inv("DAT_PLN"));
        // The owner's registration text fills the strip just above the item heading.
        text(2, 92, 190, 97, 4.5, true, kLeft, o("REGCISLO"));
        heading(98);
    }

    void heading(double y0) {
        // When the owner's payer flag is neither A nor N, the item heading is left out on every
        // page.
        if (!d_.payerFlagKnown)
            return;
        // Captions narrower columns cannot hold at their height ("%DPH", "Celkom v EUR") are
        // narrowed, half a millimetre clear of the frame, so that neighbours never touch.
        constexpr double kClear = 0.5;
        // Helpers for a caption over the full 13 mm, for a caption on two lines, and for a total
        // column whose first line names the invoice currency.
        auto one = [&](double x1, double x2, double h, const QString& s) {
            fitted(x1 + kClear, y0, x2 - kClear, y0 + 13, h, false, kCentre, s);
        };
        auto two = [&](double x1, double x2, double h, const QString& a, const QString& b) {
            fitted(x1 + kClear, y0 + 1, x2 - kClear, y0 + 6.5, h, false, kCentre, a);
            fitted(x1 + kClear, y0 + 6.5, x2 - kClear, y0 + 12, h, false, kCentre, b);
        };
        auto total = [&](double x1, double x2, double h, const QString& b) {
            fitted(x1 + kClear, y0, x2 - kClear, y0 + 6.5, h, false, kCentre,
                   QStringLiteral("Celkom v ") + mena_);
            fitted(x1 + kClear, y0 + 6.5, x2 - kClear, y0 + 12, h, false, kCentre, b);
        };
        // Three column sets: non-payer, payer with net amounts, and payer also showing gross.
        // itemLine uses the matching x ranges.
        if (!d_.vatPayer) {
            one(2, 103, 5, QStringLiteral("Označenie dodávky"));
            one(103, 128, 5, QStringLiteral("Množstvo"));
            one(128, 138, 5, QStringLiteral("Mj"));
            two(138, 165, 5, QStringLiteral("Jednotková"), QStringLiteral("cena"));
            one(165, 195, 5, QStringLiteral("Celkom v ") + mena_);
        } else if (!d_.withGross) {
            one(2, 100, 4.5, QStringLiteral("Označenie dodávky"));
            one(100, 115, 4.5, QStringLiteral("Množstvo"));
            one(115, 125, 4.5, QStringLiteral("Mj"));
            two(125, 152, 5, QStringLiteral("Jedn. cena"), QStringLiteral("bez dane"));
            one(152, 165, 5, QStringLiteral("%DPH"));
            total(165, 195, 5, QStringLiteral("bez dane"));
        } else {
            one(2, 100, 4.5, QStringLiteral("Označenie dodávky"));
            one(100, 115, 4.5, QStringLiteral("Množstvo"));
            one(115, 125, 4.5, QStringLiteral("Mj"));
            two(125, 145, 4.5, QStringLiteral("Jedn. cena"), QStringLiteral("bez dane"));
            one(145, 155, 4.25, QStringLiteral("%DPH")); // a 10 mm column
            total(155, 175, 4.5, QStringLiteral("bez dane"));
            total(175, 195, 4.5, QStringLiteral("s daňou"));
        }
    }

    void itemLine(const InvoiceItem& item, double y) {
        const double y2 = y + 4.5;
        const double h = 4.25;
        // A text-only line spans the whole row and adds nothing to the sums.
        if (IsTextOnly(item, d_.format)) {
            text(2, y, 193, y2, h, false, kLeft, item.text);
            return;
        }
        // The painter's own sum uses quantity × price parsed from the cells, not the stored
        // amount.
        const long double amount = CellNumber(item.quantity) * CellNumber(item.price);
        base_ += amount;
        if (!d_.vatPayer) {
            text(2, y, 100, y2, h, false, kLeft, item.text);
            text(100, y, 125, y2, h, false, kRight, item.quantity);
            text(128, y, 138, y2, h, false, kCentre, item.unit);
            text(140, y, 162, y2, h, false, kRight, item.price);
            text(164, y, 193, y2, h, false, kRight, item.amount);
            return;
        }
        const long double rate = CellNumber(item.rate);
        // Tax accumulates unrounded: 2 × 10.00 at 20 % adds 4 to tax_. Rounding happens only when
        // Money formats the sum.
        tax_ += amount * rate / 100;
        text(2, y, 99, y2, h, false, kLeft, item.text);
        text(99, y, 114, y2, h, false, kRight, item.quantity);
        text(116, y, 124, y2, h, false, kCentre, item.unit);
        if (!d_.withGross) {
            text(126, y, 151, y2, h, false, kRight, item.price);
            text(153, y, 164, y2, h, false, kCentre, item.rate);
            text(166, y, 193, y2, h, false, kRight, item.amount);
        } else {
            text(125, y, 145, y2, h, false, kRight, item.price);
            text(145, y, 155, y2, h, false, kCentre, item.rate);
            text(155, y, 174, y2, h, false, kRight, item.amount);
            // The gross column is computed here: 20 net at 20 % shows 24.
            text(175, y, 194, y2, h, false, kRight, d_.format.show(amount * (rate + 100) / 100));
        }
    }

    void subtotal() {
        // The subtotal row stands at 211.5 + e_, inside the sums box.
        const double y1 = 196 + e_ + 15.5, y2 = y1 + 5;
        text(6, y1, 55, y2, 5, false, kLeft, QStringLiteral("M E D Z I S Ú Č E T :"));
        // Payers see the running net and tax sums; non-payers see only the net sum, in the
        // right-hand column.
        if (d_.vatPayer) {
            text(57, y1, 100, y2, 5, false, kLeft, QStringLiteral("Cena bez dane :"));
            text(90, y1, 118, y2, 5, false, kRight, Money(base_));
            text(120, y1, 132, y2, 5, false, kCentre, mena_);
            text(135, y1, 147, y2, 5, false, kCentre, QStringLiteral("DPH:"));
            text(147, y1, 178, y2, 5, false, kRight, Money(tax_));
            text(180, y1, 193, y2, 5, false, kCentre, mena_);
        } else {
            text(57, y1, 100, y2, 5, false, kLeft, QStringLiteral("Cena :"));
            text(155, y1, 178, y2, 5, false, kRight, Money(base_));
            text(180, y1, 193, y2, 5, false, kCentre, mena_);
        }
    }

    void totals() {
        const double y = 203 + e_;
        // The payable total comes from ReadInvoiceForPrint as formatted text and is parsed back
        // for the rounding and the conversion.
        const long double total = CellNumber(d_.total);
        if (d_.vatPayer) {
            // Three VAT levels 5 mm apart, each with base and tax from the recapitulation; index 3
            // of the recap holds the sums across all levels.
            for (int k = 0; k < 3; ++k) {
                const double r1 = y + 0.5 + 5 * k, r2 = r1 + 5;
                // The first level is the exempt one only while its rate is 0 %.
                if (k == 0 && d_.rates[0] == 0) {
                    text(6, r1, 55, r2, 5, false, kLeft, QStringLiteral("Oslobodené od DPH"));
                } else {
                    text(6, r1, 40, r2, 5, false, kLeft, QStringLiteral("Sadzba dane :"));
                    text(42, r1, 47, r2, 5, false, kRight, QString::number(d_.rates[k]));
                    text(48, r1, 53, r2, 5, false, kRight, QStringLiteral("%"));
                }
                text(57, r1, 100, r2, 5, false, kLeft, QStringLiteral("Cena bez dane :"));
                text(90, r1, 118, r2, 5, false, kRight, d_.recap.base(k));
                text(120, r1, 132, r2, 5, false, kCentre, mena_);
                text(135, r1, 147, r2, 5, false, kCentre, QStringLiteral("DPH:"));
                text(147, r1, 178, r2, 5, false, kRight, d_.recap.tax(k));
                text(180, r1, 193, r2, 5, false, kCentre, mena_);
            }
            double r1 = y + 15.5, r2 = r1 + 5;
            text(6, r1, 60, r2, 5, false, kLeft, QStringLiteral("S P O L U :"));
            text(90, r1, 118, r2, 5, false, kRight, d_.recap.base(3));
            text(120, r1, 132, r2, 5, false, kCentre, mena_);
            text(147, r1, 178, r2, 5, false, kRight, d_.recap.tax(3));
            text(180, r1, 193, r2, 5, false, kCentre, mena_);
            r1 += 5;
            r2 += 5;
            // The rounding is whatever the total differs from base plus tax: a total of 120.00
            // with 100.00 and 19.98 shows 0.02.
            const long double rounding =
                total - CellNumber(d_.recap.base(3)) - CellNumber(d_.recap.tax(3));
            text(6, r1, 60, r2, 5, false, kLeft, QStringLiteral("Zaokrúhlenie:"));
            text(147, r1, 178, r2, 5, false, kRight, Money(rounding));
            text(180, r1, 193, r2, 5, false, kCentre, mena_);
            if (d_.creditNote)
                text(6, y + 28, 123, y + 34, 5, false, kLeft, CreditNoteTotalCaption() + " :");
            else
                text(6, y + 28, 60, y + 34, 5, false, kLeft, QStringLiteral("Celkom k úhrade : "));
        } else {
            // The lines' sum, what the rounding code added to it, and the total they make.
            text(6, y + 6, 100, y + 12, 5, false, kLeft, QStringLiteral("Spolu :"));
            // The non-payer's lines sum and rounding are the texts prepared by
            // ReadInvoiceForPrint, not the painter's own sums.
            text(125, y + 6, 178, y + 12, 5, false, kRight, d_.linesSum);
            text(180, y + 6, 193, y + 12, 5, false, kCentre, mena_);
            text(6, y + 12, 100, y + 18, 5, false, kLeft, QStringLiteral("Zaokrúhlenie :"));
            text(125, y + 12, 178, y + 18, 5, false, kRight, d_.rounding);
            text(180, y + 12, 193, y + 18, 5, false, kCentre, mena_);
            // A credit note's longer caption gets a box reaching x 123 instead of 100.
            text(6, y + 28, d_.creditNote ? 123 : 100, y + 34, 6, false, kLeft,
                 d_.creditNote ? CreditNoteTotalCaption() + " :" : QStringLiteral("Celkom k úhrade :"));
        }
        text(125, y + 28, 178, y + 34, 6, true, kRight, Money(total));
        text(180, y + 28, 193, y + 34, 6, true, kCentre, mena_);
        // The receipt line moves 2 mm lower when the converted total is drawn above it.
        double received = y + 41;
        if (showDm_) {
            double rate = 0;
            // A KURZ that does not parse leaves rate at 0, which ConvertedTotal rejects, so no
            // converted line is drawn.
            DecimalFromText(inv("KURZ"), rate);
            long double converted = 0;
            if (ConvertedTotal(mena_, inv("DMENA"), rate, total, converted)) {
                text(6, y + 33, 100, y + 39, 5, false, kLeft,
                     QStringLiteral("Konverzný kurz: 1 EUR = ") + FloatAsText(rate) +
                         QStringLiteral(" SKK"));
                text(125, y + 33, 178, y + 39, 5, true, kRight, Money(converted));
                text(180, y + 33, 193, y + 39, 5, true, kCentre, inv("DMENA"));
            }
            received = y + 43;
        }
        text(10, received, 90, received + 5, 4.75, false, kLeft, QStringLiteral("Prevzal : "));
        text(115, y + 47, 180, y + 52, 4.75, false, kLeft, QStringLiteral("Pečiatka a podpis"));
    }

    ReportWriter& w_;
    const InvoicePrintData& d_;
    double dx_ = 0, dy_ = 0, e_ = 20, bottom_ = 0;
    bool old_ = false;
    bool showDm_ = false;
    QString mena_;
    long double base_ = 0, tax_ = 0;
};

} // namespace

// Caption of the first VAT level: "exempt" while its rate is 0, otherwise the rate, e.g. 10 gives
// "Sadzba dane: 10 %".
QString FirstLevelCaption(const VatRates& rates) {
    return rates[0] == 0 ? QStringLiteral("Oslobodené od DPH")
                         : QStringLiteral("Sadzba dane: %1 %").arg(rates[0]);
}

QString CreditNoteTotalCaption() { return QStringLiteral("Dobropis – suma v prospech odberateľa"); }

// Item rows are 4.5 mm apart and fill 90 + e mm on the first page, and (10e + 900)/45 is that
// height divided by 4.5. Margin 20 gives 20 lines; margin 10 gives floor(1000/45) = 22.
int FirstPageLines(double bottomMargin) {
    const double e = 20 - bottomMargin;
    return int(std::floor((10 * e + 900) / 45));
}

// Continuation pages have 180 + e mm for items, so margin 20 gives 40 lines.
int FurtherPageLines(double bottomMargin) {
    const double e = 20 - bottomMargin;
    return int(std::floor((10 * e + 1800) / 45));
}

// One page while the lines fit the first page; otherwise the remaining lines divided by c2,
// rounded up. 70 lines at margin 20 give 1 + (50 + 39)/40 = 3 pages, and zero lines still give one
// page.
int InvoicePages(int lines, double bottomMargin) {
    const int c1 = FirstPageLines(bottomMargin);
    const int c2 = FurtherPageLines(bottomMargin);
    if (lines <= c1)
        return 1;
    return 1 + (lines - c1 + c2 - 1) / c2;
}

bool ConvertedTotal(const QString& currency, const QString& additional, double rate,
                    long double total, long double& converted) {
    const QString from = currency.trimmed().toUpper();
    const QString to = additional.trimmed().toUpper();
    // The rate must be positive and finite; !(rate > 0) also rejects NaN.
    if (!(rate > 0) || !std::isfinite(rate))
        return false;
    // Only the SK/EUR pair converts, in either direction, after both codes are trimmed and
    // upper-cased: 300 SK at rate 30 gives 10 EUR, and 10 EUR gives 300 SK. Any other pair returns
    // false and leaves converted unchanged.
    if (from == QLatin1String("SK") && to == QLatin1String("EUR")) {
        converted = total / rate;
        return true;
    }
    if (from == QLatin1String("EUR") && to == QLatin1String("SK")) {
        converted = total * rate;
        return true;
    }
    return false;
}

bool ReadInvoiceForPrint(AppContext& app, qint64 invoiceCode, InvoicePrintData& data) {
    // Opens a RecordReader on the context and delegates to the overload below.
    RecordReader records(app);
    return ReadInvoiceForPrint(records, invoiceCode, data);
}

bool ReadInvoiceForPrint(RecordReader& r, qint64 invoiceCode, InvoicePrintData& d) {
    static const QStringList invoiceFields{
        "KOD",     "CISFAKTU", "UCET_DOD", "KONSTS",  "CIS_OBJED", "CIS_DODL", "ICO_ODB",
        "SP_DOPR", "FORMA_UHR", "DAT_SPL", "DAT_VYS", "DAT_PLN",   "SUMA",     "MENA",
        "TYP",     "ICO_ODBA", "KDEODB",   "DOPLNOK", "DMENA",     "KURZ",     "ZOBRAZDM",
        "POVFAKTU"};
    d.invoice = r.record(module::kFak, QStringLiteral("KOD"), double(invoiceCode), invoiceFields);
    // Only a missing invoice makes this fail. A missing owner, customer or account record leaves
    // an empty map, and its fields print blank.
    if (d.invoice.isEmpty())
        return false;
    static const QStringList ownerFields{
        "NAZOV",  "TITUL", "MENO",    "PRIEZVISK", "ULICA",   "CISLO",      "OBEC",
        "PSC",    "DODPOSTA", "STAT", "ICO",       "DICO",    "DICON",      "ICDPH",
        "REGCISLO", "PLATCADAN", "AJSDPH", "DOLNYOKRAJ", "POSUNXF", "POSUNYF"};
    d.owner = r.record(module::kVlastn, QStringLiteral("KOD"), r.ownerNumber(), ownerFields);
    const QStringList customerFields{"NAZOV", "TITUL", "MENO",  "PRIEZVISK", "ULICA",
                                     "CISLO", "OBEC",  "PSC",   "DODPOSTA",  "STAT",
                                     "DICO",  "DICON", "ICDPH"};
    // KDEODB "1" takes the customer from the insurer list, by the code in DOPLNOK, and stores it
    // under the company field names so the painter reads both sources alike. Otherwise the company
    // is found by the IČO as typed on the invoice.
    if (d.invoice.value("KDEODB") == QLatin1String("1")) {
        // An insurer: its DIC stands where a company's DICON does.
        const QHash<QString, QString> insurer =
            r.record(module::kPoist, QStringLiteral("CPOI"), d.invoice.value("DOPLNOK"),
                     {"NAZOV", "ULICA", "CISLO", "OBEC", "PSC", "DODPOSTA", "STAT", "DIC", "ICDPH"});
        for (const QString& f : customerFields)
            d.customer.insert(f, insurer.value(f == QLatin1String("DICON") ? QStringLiteral("DIC") : f));
    } else {
        d.customer = r.record(module::kFirma, QStringLiteral("ICO"), d.invoice.value("ICO_ODBA"),
                              customerFields);
    }
    d.account = r.record(module::kUcty, QStringLiteral("UCET"), d.invoice.value("UCET_DOD"),
                         {"NAZOV", "POBOCKA", "CISUCET", "KODBAN", "BICSWIFT", "IBAN"});
    d.transport = r.value(module::kDoprava, QStringLiteral("KOD"), {d.invoice.value("SP_DOPR")},
                          QStringLiteral("NAZOV"));
    d.paymentForm = r.value(module::kUhrada, QStringLiteral("KOD"), {d.invoice.value("FORMA_UHR")},
                            QStringLiteral("NAZOV"));

    double days = 0;
    // A date that does not parse becomes an invalid QDate. With no issue date the current layout
    // is used; with no supply date, the application's current rates.
    d.issued = ParseDate(d.invoice.value("DAT_VYS"), days) ? DateFromDays(days) : QDate();
    const QDate supply = ParseDate(d.invoice.value("DAT_PLN"), days) ? DateFromDays(days) : QDate();
    d.creditNote = d.invoice.value("TYP") == QLatin1String("D");
    const QString payer = d.owner.value("PLATCADAN");
    // Only an explicit N makes the owner a non-payer. A blank flag prints as a payer, but
    // payerFlagKnown then leaves out the item heading.
    d.vatPayer = payer != QLatin1String("N");
    d.payerFlagKnown = payer == QLatin1String("A") || payer == QLatin1String("N");
    // The gross column needs a payer whose AJSDPH is A.
    d.withGross = d.vatPayer && d.owner.value("AJSDPH") == QLatin1String("A");

    // The lines and totals as the items editor forms them, with the rates of the supply date.
    d.rates = supply.isValid() ? VatRatesAt(r, supply) : VatRates(r.app().vatRates);
    d.format = InvoiceItemFormat(r);
    d.items = ReadInvoiceItems(r, invoiceCode, d.format);
    // One stored empty line is what an untouched grid saves: it prints none.
    if (d.items.size() == 1 && IsEmptyItem(d.items.first(), d.format))
        d.items.clear();
    const double roundingCode = InvoiceRoundingCode(r);
    VatRecap recap;
    recap.rates = d.rates;
    // The branch follows the item format's payer flag. Payers take the total from the gross sum
    // across all levels. Non-payers take it from NonPayerTotal, and their rounding is that total
    // minus the plain sum of the lines, both kept as formatted texts.
    if (d.format.vatPayer) {
        recap = RecapitulateVat(d.items, d.rates, d.format.roundDecimals, roundingCode);
        d.recap = RecapAsTexts(recap, d.format);
        d.total = d.recap.gross(3);
    } else {
        recap.totalToPay = NonPayerTotal(d.items, roundingCode);
        d.recap = RecapAsTexts(recap, d.format);
        d.total = d.format.show(recap.totalToPay);
        d.linesSum = d.format.show(NonPayerLinesSum(d.items));
        d.rounding = d.format.show(CellNumber(d.total) - CellNumber(d.linesSum));
    }
    // The numeric recap is kept alongside its text form.
    d.totals = recap;
    return true;
}

void DrawInvoice(ReportWriter& writer, const InvoicePrintData& data) {
    // A new painter for each call, so its running sums start at zero for every invoice.
    InvoicePainter(writer, data).draw();
}

bool PrintInvoice(AppContext& app, qint64 invoiceCode, const QString& mode,
                  const QString& fileName) {
    InvoicePrintData data;
    const bool found = ReadInvoiceForPrint(app, invoiceCode, data);
    ReportWriter& w = app.reports;
    // Mode A draws into a report the caller has already begun and leaves ending it to the caller.
    // Any other mode begins a report in fileName and ends it here.
    const bool whole = mode != QLatin1String("A");
    if (whole && !w.ReportBegin(fileName))
        return false;
    // When the invoice is missing, a whole-mode call still begins and ends an empty report and
    // returns ReportEnd's result.
    if (found)
        DrawInvoice(w, data);
    if (whole)
        return w.ReportEnd();
    return true;
}

} // namespace vidoraw
