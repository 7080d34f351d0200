/*
 * Computes an invoice's VAT recapitulation, the non-payer totals and the display texts of the
 * recapitulation. RecapitulateVat adds each line's quantity × price to the level whose rate it
 * equals. It then rounds each level's gross and takes the tax back out of that gross.
 */
#include "invoicing/vatrecap.h"

#include "core/values.h"
#include "invoicing/rounding.h"

namespace vidoraw {

VatRecap RecapitulateVat(const QList<InvoiceItem>& items, const VatRates& rates,
                         int roundDecimals, double roundingCode) {
    VatRecap r;
    r.rates = rates;
    for (int i = 0; i < items.size(); ++i) {
        const InvoiceItem& item = items[i];
        const long double amount = CellNumber(item.quantity) * CellNumber(item.price);
        int rate = 0;
        // rate starts at 0 and the call's result is not checked, so whatever value the call leaves
        // is what gets matched.
        IsRateCell(item.rate, rate);
        int level = -1;
        // The first equal level wins, so with two equal rates every such line goes to the lower
        // level.
        for (int k = 0; k < 3 && level < 0; ++k)
            if (rate == rates[k])
                level = k;
        if (level < 0) {
            r.unmatched << i;
            continue;
        }
        r.base[level] += amount;
        // A provisional tax, used only to form the gross below.
        r.tax[level] += amount * rates[level] / 100.0L;
    }
    long double grossSum = 0;
    for (int k = 0; k < 3; ++k) {
        const long double gross = RoundDecimals(r.base[k] + r.tax[k], roundDecimals);
        // Example with 2 decimals at 23%: a base of 0.05 gives a gross of 0.0615, rounded to 0.06.
        // The tax is 0.06 − 0.06/1.23 = 0.01122, rounded to 0.01, which leaves a base of 0.05.
        r.tax[k] = RoundDecimals(gross - gross / (rates[k] / 100.0L + 1), roundDecimals);
        // Base is the rounded gross less the rounded tax, so base plus tax equals the level's
        // rounded gross.
        r.base[k] = gross - r.tax[k];
        r.totalBase += r.base[k];
        r.totalTax += r.tax[k];
        grossSum += RoundDecimals(r.base[k] + r.tax[k], roundDecimals);
    }
    // Only the sum of the rounded level grosses is rounded by the code.
    r.totalToPay = RoundByCode(grossSum, roundingCode);
    return r;
}

long double NonPayerLinesSum(const QList<InvoiceItem>& items) {
    long double sum = 0;
    for (const InvoiceItem& item : items)
        sum += CellNumber(item.quantity) * CellNumber(item.price);
    return sum;
}

long double NonPayerTotal(const QList<InvoiceItem>& items, double roundingCode) {
    return RoundByCode(NonPayerLinesSum(items), roundingCode);
}

RecapTexts RecapAsTexts(const VatRecap& recap, const ItemFormat& format) {
    RecapTexts t;
    for (int k = 0; k < 3; ++k)
        t.cells[k] = {format.show(recap.base[k]), QString::number(recap.rates[k]),
                      format.show(recap.tax[k]), format.show(recap.base[k] + recap.tax[k])};
    // The totals row leaves the rate column blank and shows the rounded amount to pay as its
    // gross.
    t.cells[3] = {format.show(recap.totalBase), QString(), format.show(recap.totalTax),
                  format.show(recap.totalToPay)};
    return t;
}

QString AllowedRatesText(const VatRates& rates) {
    return QStringLiteral("Prípustné hodnoty dane sú : %1, %2, %3 !")
        .arg(rates[0])
        .arg(rates[1])
        .arg(rates[2]);
}

} // namespace vidoraw
