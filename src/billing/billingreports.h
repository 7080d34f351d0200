#pragma once
// The printed reports of the monthly billing: the invoice summary (a row per batch), the batch
// summary (a row per voucher), the accompanying protocol of the batch files and the list of
// optical aids. Each begins
// and ends its report itself: a file name writes the report file, an empty name prints.
// They answer false when the report could not begin or be written, so no viewer starts on it.
#include <QString>

class QWidget;

namespace vidoraw {

struct AppContext;
class Table;

bool PrintInvoiceSummary(AppContext& app, qint64 invoiceCode, const QString& fileName);
bool PrintBatchSummary(AppContext& app, qint64 batchCode, const QString& fileName);
bool PrintBatchProtocol(AppContext& app, qint64 invoiceCode, const QString& fileName);
// The aids of the list's table (OPTPOM.DB) in its order and through its filter, on A4 pages
// under title; the list stays on the record it was on.
bool PrintAidList(AppContext& app, Table& aids, const QString& title, const QString& fileName);
// "&Zostava" of the aids' list: that list to the screen or the printer.
void RegisterAidListReport(AppContext& app);

// "Š&tatistika obdobia": the invoices of a month with their batches and vouchers.
struct PeriodCounts {
    int invoices = 0;
    int batches = 0;
    int vouchers = 0;
};
// The stored month and year are read as numbers ("03" is March).
PeriodCounts CountPeriod(AppContext& app, int month, int year);
// The window "Štatistika za obdobie".
void ShowPeriodStatistics(AppContext& app, const PeriodCounts& counts, QWidget* owner);

} // namespace vidoraw
