/*
 * Picks the three VAT rates in force at a date. The tax levels table is scanned in year-month
 * order, and each row is fed to RatesWalk. If the date is invalid, the table or a column is
 * missing, or the table has no rows, the same walk runs over the reference rows shipped with the
 * program, sorted first. When those also yield nothing, kDefaultVatRates is returned.
 * VatRatesOfTheRun asks for 1 January of the given year.
 */
#include "invoicing/vatrates.h"

#include "core/engine/table.h"
#include "framework/records.h"
#include "framework/referencedata.h"

#include <algorithm>

#include <optional>

namespace vidoraw {

VatRates VatRatesAt(AppContext& app, const QDate& date) {
    RecordReader records(app);
    return VatRatesAt(records, date);
}

namespace {

// Walks rows (year, month, three rates) in date order; the last one not after the wanted
// month wins, else the earliest.
class RatesWalk {
public:
    // The key is year × 100 + month; March 2024 gives 202403, so comparing keys compares months.
    explicit RatesWalk(const QDate& date) : wanted_(qint64(date.year()) * 100 + date.month()) {}
    bool visit(qint64 year, qint64 month, const VatRates& rates) {
        // Rows arrive sorted, so the first row seen is the earliest.
        if (!earliest_)
            earliest_ = rates;
        // Rows at or before the wanted month keep overwriting inForce_, and the first later row
        // ends the walk. For example, with rows 202301 and 202405 and a wanted month of 202403,
        // 202301 wins.
        if (year * 100 + month > wanted_)
            return false;
        inForce_ = rates;
        return true;
    }
    // With a date before every row the earliest row counts; with no rows the result is empty.
    std::optional<VatRates> result() const { return inForce_ ? inForce_ : earliest_; }

private:
    qint64 wanted_;
    std::optional<VatRates> earliest_, inForce_;
};

VatRates ShippedRatesAt(const QDate& date) {
    ReferenceRows ref;
    // An invalid date or unreadable reference rows give the defaults without a walk.
    if (!date.isValid() || !ReadReferenceRows(module::kDane, ref))
        return kDefaultVatRates;
    const auto at = [&](const char* name) { return ref.fields.indexOf(QString::fromLatin1(name)); };
    const qsizetype year = at("ROK"), month = at("MESIAC");
    const qsizetype rate[3] = {at("SADZBA1"), at("SADZBA2"), at("SADZBA3")};
    // Each of the five columns must exist; otherwise the defaults are used.
    if (year < 0 || month < 0 || rate[0] < 0 || rate[1] < 0 || rate[2] < 0)
        return kDefaultVatRates;
    QList<QStringList> rows = ref.rows;
    // The reference rows are sorted on the same key as RatesWalk uses; a non-numeric year or month
    // reads as 0.
    std::sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
        return a.value(year).toInt() * 100 + a.value(month).toInt() <
               b.value(year).toInt() * 100 + b.value(month).toInt();
    });
    RatesWalk walk(date);
    for (const QStringList& r : rows)
        if (!walk.visit(r.value(year).toInt(), r.value(month).toInt(),
                        {r.value(rate[0]).toInt(), r.value(rate[1]).toInt(), r.value(rate[2]).toInt()}))
            break;
    return walk.result().value_or(kDefaultVatRates);
}

} // namespace

VatRates VatRatesAt(RecordReader& records, const QDate& date) {
    // An invalid date skips the table and ends at the defaults through ShippedRatesAt.
    Table* levels = date.isValid() ? records.table(module::kDane) : nullptr;
    if (!levels)
        return ShippedRatesAt(date);
    Table& t = *levels;
    const int year = t.fieldIndex(QStringLiteral("ROK"));
    const int month = t.fieldIndex(QStringLiteral("MESIAC"));
    const int rate[3] = {t.fieldIndex(QStringLiteral("SADZBA1")),
                         t.fieldIndex(QStringLiteral("SADZBA2")),
                         t.fieldIndex(QStringLiteral("SADZBA3"))};
    if (year < 0 || month < 0 || rate[0] < 0 || rate[1] < 0 || rate[2] < 0)
        return ShippedRatesAt(date);
    RatesWalk walk(date);
    // In date order, without moving the list's cursor.
    t.scanOrder(QStringLiteral("ROK;MESIAC"), {}, false,
                [&](qint64, const QVector<QVariant>& row) {
                    return walk.visit(ValueAsInteger(row[year]), ValueAsInteger(row[month]),
                                      {int(ValueAsInteger(row[rate[0]])),
                                       int(ValueAsInteger(row[rate[1]])),
                                       int(ValueAsInteger(row[rate[2]]))});
                });
    const std::optional<VatRates> rates = walk.result();
    // An empty table falls back to the shipped rows.
    return rates ? *rates : ShippedRatesAt(date);
}

VatRates VatRatesOfTheRun(AppContext& app, const QDate& today) {
    // Any day of the year maps to 1 January of that year.
    return VatRatesAt(app, QDate(today.year(), 1, 1));
}

} // namespace vidoraw
