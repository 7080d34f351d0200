/*
 * Keeps the batches of an insurer invoice: it lists them, numbers and adds a new one, sums their
 * vouchers' totals per batch or per invoice, and deletes vouchers and batches. Each function opens
 * its own cursor through OpenModuleCursor, so no cursor state is shared between calls. Vouchers
 * are walked in the compound order KODFA;KODDAV;KOD. FirstVoucher puts the cursor on a batch's
 * first voucher, and InBatch ends the walk. AddBatch reads the next batch number and the next KOD
 * only after its write lock is taken, and its append is committed with that lock.
 */
#include "billing/batches.h"

#include "framework/records.h"

#include "core/engine/tableops.h"
#include "core/modulenumbers.h"
#include "framework/appcontext.h"
#include "vouchers/vouchertotals.h"

#include <algorithm>

namespace vidoraw {

namespace {

// Orders by invoice, then batch, then voucher, so the vouchers of one batch lie together and
// findKey on the first two parts lands on the first of them.
const QString kVoucherOrder = QStringLiteral("KODFA;KODDAV;KOD");

// Puts the cursor on the first voucher of the batch; false when it has none.
bool FirstVoucher(Table& vouchers, qint64 invoiceCode, qint64 batchCode) {
    return vouchers.setOrder(kVoucherOrder) && vouchers.findKey({invoiceCode, batchCode});
}

// Loop condition after FirstVoucher: the walk ends at the end of the table or at the first voucher
// of another invoice or batch.
bool InBatch(Table& vouchers, qint64 invoiceCode, qint64 batchCode) {
    return !vouchers.eof() && vouchers.field(QStringLiteral("KODFA")).asInteger() == invoiceCode &&
           vouchers.field(QStringLiteral("KODDAV")).asInteger() == batchCode;
}

} // namespace

// Returns false when the module's records can't be opened. Callers then report the cursor's
// lastError or give back an empty result.
bool OpenModuleCursor(AppContext& app, int moduleNumber, Table& cursor) {
    return OpenRecords(app, moduleNumber, cursor);
}

// Scans the KODFA order from the invoice code. An invoice with no batches, or a batch table that
// won't open, gives an empty list.
QList<BatchRef> BatchesOf(AppContext& app, qint64 invoiceCode) {
    QList<BatchRef> out;
    Table batches;
    if (!OpenModuleCursor(app, module::kDavka, batches))
        return out;
    const int kod = batches.fieldIndex(QStringLiteral("KOD"));
    const int kodfa = batches.fieldIndex(QStringLiteral("KODFA"));
    const int cisdav = batches.fieldIndex(QStringLiteral("CISDAV"));
    batches.scanOrder(QStringLiteral("KODFA"), {invoiceCode}, false,
                      [&](qint64, const QVector<QVariant>& row) {
                          // The scan starts at the key but would run on into later invoices, so
                          // the first row of another invoice returns false and ends it.
                          if (ValueAsInteger(row[kodfa]) != invoiceCode)
                              return false;
                          out << BatchRef{ValueAsInteger(row[kod]), ValueAsInteger(row[cisdav])};
                          return true;
                      });
    return out;
}

// Takes one above the highest existing number rather than the count, so numbers freed by deleted
// batches are not reused: batches 1 and 3 give 4, and no batches give 1.
qint64 NextBatchNumber(AppContext& app, qint64 invoiceCode) {
    qint64 highest = 0;
    for (const BatchRef& b : BatchesOf(app, invoiceCode))
        highest = std::max(highest, b.number);
    return highest + 1;
}

// Sets code and number before the append, so after a failure they hold the values that were tried.
// The error text is written only when error is non-null.
bool AddBatch(AppContext& app, qint64 invoiceCode, qint64& code, qint64& number, QString* error) {
    Table batches;
    if (!OpenModuleCursor(app, module::kDavka, batches)) {
        if (error)
            *error = batches.lastError();
        return false;
    }
    WriteLock lock(*batches.database());
    auto failed = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!lock.ok())
        return failed(lock.error());
    // Inside the lock: another workstation's batch is either fully counted or not yet begun.
    number = NextBatchNumber(app, invoiceCode);
    // KOD is one above the last KOD over the whole table, while the number counts only within the
    // invoice.
    code = LastValue(batches, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1;
    if (!batches.append() || !batches.field(QStringLiteral("KOD")).setValue(code) ||
        !batches.field(QStringLiteral("KODFA")).setValue(invoiceCode) ||
        !batches.field(QStringLiteral("CISDAV")).setValue(number) || !batches.post())
        return failed(batches.lastError());
    // A failed commit is reported with the lock's error, just as a failed lock is.
    if (!lock.commit())
        return failed(lock.error());
    return true;
}

// Adds the counts and amounts field by field, adds the three VAT parts slot by slot, and appends
// the unmatched aids.
BatchTotals& BatchTotals::operator+=(const BatchTotals& o) {
    vouchers += o.vouchers;
    aids += o.aids;
    patient += o.patient;
    insurer += o.insurer;
    for (int i = 0; i < 3; ++i)
        vat[i] += o.vat[i];
    unmatchedAids << o.unmatchedAids;
    return *this;
}

// Zero totals come back when the voucher table won't open or the batch has no vouchers. The VAT
// split runs only with withVat: it uses the given rates when rates is non-null and the overload
// without rates otherwise.
BatchTotals TotalsOfBatch(AppContext& app, qint64 invoiceCode, qint64 batchCode, bool withVat,
                          const VatRates* rates) {
    BatchTotals t;
    Table vouchers;
    if (!OpenModuleCursor(app, module::kPoukaz, vouchers) ||
        !FirstVoucher(vouchers, invoiceCode, batchCode))
        return t;
    for (; InBatch(vouchers, invoiceCode, batchCode); vouchers.next()) {
        const VoucherTotals v = TotalsOf(vouchers);
        ++t.vouchers;
        t.aids += v.aids;
        t.patient += v.patient;
        t.insurer += v.insurer;
        if (withVat) {
            const VatSplit split =
                rates ? SplitByVat(app, vouchers, *rates) : SplitByVat(app, vouchers);
            for (int i = 0; i < 3; ++i)
                t.vat[i] += split.parts[i];
            t.unmatchedAids << split.unmatchedAids;
        }
    }
    return t;
}

// Sums batch by batch, and each TotalsOfBatch call opens its own voucher cursor.
BatchTotals TotalsOfInvoice(AppContext& app, qint64 invoiceCode, bool withVat,
                            const VatRates* rates) {
    BatchTotals t;
    for (const BatchRef& b : BatchesOf(app, invoiceCode))
        t += TotalsOfBatch(app, invoiceCode, b.code, withVat, rates);
    return t;
}

// Looks up the batch's first voucher again after each removal until none is left. An empty batch
// returns true, and the first failed removal stops the loop.
bool DeleteBatchVouchers(AppContext& app, qint64 invoiceCode, qint64 batchCode, QString* error) {
    Table vouchers;
    bool ok = OpenModuleCursor(app, module::kPoukaz, vouchers) && vouchers.setOrder(kVoucherOrder);
    while (ok && vouchers.findKey({invoiceCode, batchCode}))
        ok = vouchers.remove();
    if (!ok && error)
        *error = vouchers.lastError();
    return ok;
}

// Removes each batch's vouchers before its own row. A batch whose KOD isn't found is skipped. The
// first failure stops the loop, and the deletions already done are kept.
bool DeleteInvoiceBatches(AppContext& app, qint64 invoiceCode, QString* error) {
    Table batches;
    if (!OpenModuleCursor(app, module::kDavka, batches) || !batches.setOrder(QStringLiteral("KOD"))) {
        if (error)
            *error = batches.lastError();
        return false;
    }
    // The list is read once before any deletion, so removing rows does not change which batches
    // are visited.
    for (const BatchRef& b : BatchesOf(app, invoiceCode)) {
        if (!DeleteBatchVouchers(app, invoiceCode, b.code, error))
            return false;
        if (batches.findKey({b.code}) && !batches.remove()) {
            if (error)
                *error = batches.lastError();
            return false;
        }
    }
    return true;
}

} // namespace vidoraw
