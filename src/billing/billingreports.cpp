/*
 * Draws the billing printouts through ReportWriter: the optical aids list, the invoice summary,
 * the batch summary and the batch protocol. It also counts a period's invoices, batches and
 * vouchers and shows those counts in a dialog. Each printer gathers its data first, calls
 * ReportBegin, draws, starts a new page when the next row would pass the printable height, and
 * returns what ReportEnd returns. Page narrows every text cell by its inset and draws in black.
 * Batch rows come from BatchesOf and TotalsOfBatch. The protocol also reads each batch through one
 * BatchReader, so its file names and types match what the export writes.
 */
#include "billing/billingreports.h"

#include "billing/batches.h"
#include "billing/batchfile.h"
#include "billing/batchlist.h"
#include "core/base/numbertext.h"
#include "core/interaction.h"
#include "core/values.h"
#include "framework/formrows.h"
#include "framework/tfbrowse.h"
#include "framework/tfdbform.h"
#include "reports/reportwriter.h"
#include "vouchers/vouchertotals.h"
#include "core/engine/table.h"
#include "framework/records.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <iterator>

namespace vidoraw {

namespace {

// These values are passed unchanged as ReportText's align argument.
enum Align { Left = 36, Centre = 37, Right = 38 };

// One page drawer: texts in cells narrowed by the inset, black, the report's font.
struct Page {
    ReportWriter& w;
    // The inset is taken off both sides of a text cell: with 0.2, the cell 10–40 draws text in
    // 10.2–39.8. The top and bottom are left as given.
    double inset = 0.2;
    void text(double x1, double y1, double x2, double y2, const QString& s, int align,
              double height = 4, bool bold = false) {
        w.ReportText(w.ReportFontName(), bold, false, false, false, x1 + inset, y1, x2 - inset, y2,
                     height, kBlack, align, s);
    }
    void box(double x1, double y1, double x2, double y2, double pen) {
        w.ReportBox(kBlack, kWhite, x1, y1, x2, y2, pen);
    }
};

// Two decimals with a comma, for example 12.5 becomes "12,50".
QString Amount(double v) { return FormatFixed(v, 2, u','); }
QString Today() { return QDate::currentDate().toString(QStringLiteral("d.M.yyyy")); }
// Day, month and hour carry no leading zero; minutes and seconds are always two digits.
QString Now() { return Today() + ' ' + QTime::currentTime().toString(QStringLiteral("H:mm:ss")); }

struct HeadingRow {
    const char* label;
    QString value;
};

// Label and bold value pairs of a summary heading, from y = 11 down, 5 mm apart; left column
// at x 10/50, right column at 105/145.
void SummaryHeading(Page& p, const QString& title, const QList<HeadingRow>& left,
                    const QList<HeadingRow>& right) {
    // The title sits top left at y 5–11, and "Stav ku" with the current time sits top right at y
    // 6–11.
    p.text(10, 5, 105, 11, title, Left, 5, true);
    p.text(105, 6, 190, 11, QStringLiteral("Stav ku :"), Left);
    p.text(145, 6, 190, 11, Now(), Left, 4, true);
    double y = 11;
    for (const HeadingRow& r : left) {
        p.text(10, y, 105, y + 5, QString::fromUtf8(r.label), Left);
        p.text(50, y, 105, y + 5, r.value, Left, 4, true);
        y += 5;
    }
    y = 11;
    // A null label draws nothing but still advances 5 mm, so the rows below it stay on the same
    // lines as the left column.
    for (const HeadingRow& r : right) {
        if (r.label) {
            p.text(105, y, 190, y + 5, QString::fromUtf8(r.label), Left);
            p.text(145, y, 190, y + 5, r.value, Left, 4, true);
        }
        y += 5;
    }
}

// Each cell gets two bold, centred lines of 5 mm each, 10 mm from y0 in all. upper and lower need
// at least as many entries as cells.
void ColumnHeading(Page& p, double y0, const QList<std::pair<double, double>>& cells,
                   const QStringList& upper, const QStringList& lower) {
    for (int i = 0; i < cells.size(); ++i) {
        p.text(cells[i].first, y0, cells[i].second, y0 + 5, upper[i], Centre, 4, true);
        p.text(cells[i].first, y0 + 5, cells[i].second, y0 + 10, lower[i], Centre, 4, true);
    }
}

// Value i spans x0 + i·width to x0 + (i+1)·width, right-aligned. With width 30 and x0 0, the third
// value sits in 60–90.
void ValueRow(Page& p, double y, double width, double x0, const QStringList& values, bool bold) {
    for (int i = 0; i < values.size(); ++i)
        p.text(x0 + i * width, y, x0 + (i + 1) * width, y + 5, values[i], Right, 4, bold);
}

struct InvoiceData {
    InvoiceHeader header;
    QString ownerIco;
};

// Combines the invoice header with the shop owner's ICO, the sender on every summary.
InvoiceData InvoiceDataOf(AppContext& app, qint64 invoiceCode) {
    return {InvoiceHeaderOf(app, invoiceCode), OwnerField(app, QStringLiteral("ICO"))};
}

} // namespace

namespace {

struct AidColumn {
    const char* caption;
    double width;
    const char* field; // NAZOV stands for the name and its supplement
    int align;
};

// The code and the prices get the width their texts need at this letter height (a five-digit
// code, a price of hundreds with its cents), the name gives it up: the page stays 201 mm wide.
const AidColumn kAidColumns[] = {
    {"Kód", 12, "KODPOM", Right},     {"Názov a doplnok názvu pomôcky ", 99, "NAZOV", Left},
    {"MJ", 8, "MJ", Centre},          {"Výr.", 8, "VYROBCA", Centre},
    {"Zem", 8, "KRAJINA", Centre},    {"Obmedz.", 16, "OBMEDZ", Left},
    {"Cen.MF", 14, "CENAMF", Right},  {"Cen.Poi", 14, "CENAPOI", Right},
    {"Cena", 14, "CENA", Right},      {"Dph", 8, "DPH", Right}};
// Equal to the sum of the column widths, 12+99+8+8+8+16+14+14+14+8 = 201, so the row box closes
// exactly at the last column's edge.
constexpr double kAidListWidth = 201;

// One ruled row of the aids' list: a box, the texts in their columns, a line between columns.
void AidRow(Page& p, double y, const QStringList& texts, bool captions) {
    // The outer box gives the row its border. A separator follows every column but the last, whose
    // right edge is the box itself. A missing text draws as empty through texts.value.
    p.box(0, y, kAidListWidth, y + 5, 0.4);
    double x = 0;
    for (int i = 0; i < int(std::size(kAidColumns)); ++i) {
        const AidColumn& c = kAidColumns[i];
        p.text(x, y, x + c.width, y + 5, texts.value(i), captions ? Centre : c.align);
        if (i + 1 < int(std::size(kAidColumns)))
            p.w.ReportLine(kBlack, x + c.width, y, x + c.width, y + 5, 0.2);
        x += c.width;
    }
}

// A 10 mm title box holds the title (0–6), the date on the left and the page number on the right
// (5–10). The caption row fills 10–15, so data rows start at y 15.
void AidListHeading(Page& p, const QString& title, int page) {
    p.box(0, 0, kAidListWidth, 10, 0.4);
    p.text(0, 0, kAidListWidth - 1, 6, title, Centre, 5);
    p.text(0, 5, kAidListWidth - 1, 10, QStringLiteral("Dátum : ") + Today(), Left);
    p.text(0, 5, kAidListWidth - 1, 10, QStringLiteral("Strana : ") + QString::number(page), Right);
    QStringList captions;
    for (const AidColumn& c : kAidColumns)
        captions << QString::fromUtf8(c.caption);
    AidRow(p, 10, captions, true);
}

} // namespace

// Walks the whole table from its first record and then returns to the saved bookmark, so the form
// keeps its position; whether that return works is not checked. A new page starts when a row's
// bottom would pass 10 mm above the printable height. Example with a height of 280: a row at y 265
// still fits (270), a row at 270 moves to the next page.
bool PrintAidList(AppContext& app, Table& aids, const QString& title, const QString& fileName) {
    ReportWriter& w = app.reports;
    if (!w.ReportBegin(fileName))
        return false;
    const double h = w.printerMetrics().printableHeight;
    Page p{w, 1};
    int page = 1;
    AidListHeading(p, title, page);
    double y = 15;
    const qint64 current = aids.bookmark();
    for (aids.first(); !aids.eof(); aids.next()) {
        if (y + 5 > h - 10) {
            w.ReportNewPage();
            AidListHeading(p, title, ++page);
            y = 15;
        }
        QStringList texts;
        for (const AidColumn& c : kAidColumns) {
            const QString field = QString::fromLatin1(c.field);
            // NAZOV prints the name and its supplement, each trimmed and joined by one space;
            // every other column prints its field's text as stored.
            if (field == QLatin1String("NAZOV"))
                texts << aids.field(field).asString().trimmed() + u' ' +
                             aids.field(QStringLiteral("DOPLNOK")).asString().trimmed();
            else
                texts << aids.field(field).asString();
        }
        AidRow(p, y, texts, false);
        y += 5;
    }
    (void)aids.gotoBookmark(current);
    return w.ReportEnd();
}

void RegisterAidListReport(AppContext& app) {
    // Only optical aid modules that are TfDbForm get the "Zostava" action. Its connection uses
    // form as context, so Qt drops the handler when the form is destroyed. The report prints the
    // form's own table after OpenTable succeeds.
    app.registry.addAfterCreate(module::kOptpom, [&app](RecordModule& m) {
        auto* form = dynamic_cast<TfDbForm*>(&m);
        if (!form)
            return;
        form->addOtherCommands([&app, form](TfBrowse* browser, QObject* parent) {
            auto* a = new QAction(QStringLiteral("&Zostava"), parent);
            a->setStatusTip(QStringLiteral("Zostava optických pomôcok vo formáte A4"));
            QObject::connect(a, &QAction::triggered, form, [&app, form, browser] {
                if (!form->OpenTable())
                    return;
                RunReport(
                    app.reports,
                    [&app, form](ReportWriter&, const QString& fileName) {
                        return PrintAidList(app, form->table(), QStringLiteral("Optické pomôcky"),
                                            fileName);
                    },
                    browser);
            });
            return QList<QAction*>{a};
        });
    });
}

// The header and the batch list are read before ReportBegin, so a failed begin has drawn nothing.
bool PrintInvoiceSummary(AppContext& app, qint64 invoiceCode, const QString& fileName) {
    ReportWriter& w = app.reports;
    const InvoiceData d = InvoiceDataOf(app, invoiceCode);
    const QList<BatchRef> batches = BatchesOf(app, invoiceCode);
    if (!w.ReportBegin(fileName))
        return false;
    const double h = w.printerMetrics().printableHeight;
    Page p{w};
    SummaryHeading(p, QStringLiteral("SUMÁR FAKTÚRY"),
                   {{"Číslo faktúry:", d.header.number},
                    {"Účtovné obdobie:", d.header.obdmm + '.' + d.header.obdrr},
                    {"Číslo zmluvy:", d.header.contractNumber}},
                   {{"IČO odosielateľa:", d.ownerIco}, {"IČO prijímateľa:", d.header.ico}});
    const QList<std::pair<double, double>> cells = {{10, 40},   {40, 70},   {70, 100},
                                                    {100, 130}, {130, 160}, {160, 190}};
    const QStringList upper = {"Číslo", "Počet", "Počet", "Úhrada", "Úhrada", "Úhrada"};
    const QStringList lower = {"dávky", "dokladov", "pomôcok", "pacienta", "poisťovne", "spolu"};
    ColumnHeading(p, 31, cells, upper, lower);
    double y = 41;
    BatchTotals sum;
    int k = 0;
    // The first column shows the running index k from 1, not the stored batch number. Rows are 4
    // mm apart. Checking after every row that y+15 ≤ h leaves room for the 10 mm "SPOLU" block;
    // otherwise a new page starts with the column heading at the top and rows from y 10.
    for (const BatchRef& b : batches) {
        const BatchTotals t = TotalsOfBatch(app, invoiceCode, b.code);
        sum += t;
        ++k;
        ValueRow(p, y, 30, 0,
                 {QString::number(k), QString::number(t.vouchers), QString::number(t.aids),
                  Amount(t.patient), Amount(t.insurer), Amount(t.patient + t.insurer)},
                 false);
        y += 4;
        if (y + 15 > h) {
            w.ReportNewPage();
            ColumnHeading(p, 0, cells, upper, lower);
            y = 10;
        }
    }
    p.text(10, y, 30, y + 5, QStringLiteral("SPOLU:"), Left, 4, true);
    // The total row repeats k, which is now the number of batches, and sums the batch totals
    // collected through operator+=.
    ValueRow(p, y + 5, 30, 0,
             {QString::number(k), QString::number(sum.vouchers), QString::number(sum.aids),
              Amount(sum.patient), Amount(sum.insurer), Amount(sum.patient + sum.insurer)},
             true);
    return w.ReportEnd();
}

bool PrintBatchSummary(AppContext& app, qint64 batchCode, const QString& fileName) {
    ReportWriter& w = app.reports;
    QStringList b;
    // The lookup's result is not checked. On failure b stays empty, invoiceCode stays 0 and the
    // batch number prints blank.
    LookupFields(app, module::kDavka, QStringLiteral("KOD"), {batchCode},
                 {QStringLiteral("KODFA"), QStringLiteral("CISDAV")}, b);
    qint64 invoiceCode = 0;
    IntegerFromText(b.value(0), invoiceCode);
    const InvoiceData d = InvoiceDataOf(app, invoiceCode);
    // The vouchers' totals in KOD order, numbered as the batch file numbers them.
    QList<VoucherTotals> rows;
    Table vouchers;
    // Sorted by invoice, batch and code, findKey lands on the batch's first voucher. The loop
    // stops at the first record of another invoice or batch. If the open, the ordering or the find
    // fails, rows stays empty and the summary prints with zero totals.
    if (OpenModuleCursor(app, module::kPoukaz, vouchers) &&
        vouchers.setOrder(QStringLiteral("KODFA;KODDAV;KOD")) &&
        vouchers.findKey({invoiceCode, batchCode})) {
        for (; !vouchers.eof() && vouchers.field(QStringLiteral("KODFA")).asInteger() == invoiceCode &&
               vouchers.field(QStringLiteral("KODDAV")).asInteger() == batchCode;
             vouchers.next())
            rows << TotalsOf(vouchers);
    }
    if (!w.ReportBegin(fileName))
        return false;
    const double h = w.printerMetrics().printableHeight;
    Page p{w};
    SummaryHeading(p, QStringLiteral("SUMÁR DÁVKY"),
                   {{"Číslo dávky:", b.value(1)},
                    {"Číslo faktúry:", d.header.number},
                    {"Účtovné obdobie:", d.header.obdmm + '.' + d.header.obdrr},
                    {"Číslo zmluvy:", d.header.contractNumber}},
                   {{"Počet dokladov:", QString::number(rows.size())},
                    {"IČO odosielateľa:", d.ownerIco},
                    {"IČO prijímateľa:", d.header.ico}});
    const QList<std::pair<double, double>> cells = {{10, 45}, {45, 80}, {80, 115}, {115, 150}, {150, 185}};
    const QStringList upper = {"Číslo", "Počet", "Úhrada", "Úhrada", "Úhrada"};
    const QStringList lower = {"dokladu", "pomôcok", "pacienta", "poisťovne", "spolu"};
    ColumnHeading(p, 36, cells, upper, lower);
    double y = 46;
    // Only the aids and the two payment parts are summed; the document count printed is the row
    // count k.
    VoucherTotals sum;
    int k = 0;
    for (const VoucherTotals& t : rows) {
        ++k;
        sum.aids += t.aids;
        sum.patient += t.patient;
        sum.insurer += t.insurer;
        ValueRow(p, y, 35, 0,
                 {QString::number(k), QString::number(t.aids), Amount(t.patient),
                  Amount(t.insurer), Amount(t.patient + t.insurer)},
                 false);
        y += 4;
        if (y + 15 > h) {
            w.ReportNewPage();
            ColumnHeading(p, 0, cells, upper, lower);
            y = 10;
        }
    }
    p.text(10, y, 45, y + 5, QStringLiteral("Spolu:"), Left, 4, true);
    ValueRow(p, y + 5, 35, 0,
             {QString::number(k), QString::number(sum.aids), Amount(sum.patient),
              Amount(sum.insurer), Amount(sum.patient + sum.insurer)},
             true);
    return w.ReportEnd();
}

namespace {

// One character per 8 mm cell, cut to the cells.
void CharacterCells(Page& p, double y, double x0, int count, const QString& value) {
    // Draws count boxes of 8 mm from x0, each from 1 mm above y to 7 mm below it, one character
    // per box. Characters past count are dropped, and missing ones leave their box empty. An ICO
    // of 8 characters from x 50 fills 50–114.
    for (int i = 0; i < count; ++i) {
        const double x = x0 + 8 * i;
        p.box(x, y - 1, x + 8, y + 7, 0.2);
        if (i < value.size())
            p.text(x, y, x + 8, y + 6, value.mid(i, 1), Centre);
    }
}

} // namespace

// The files, types and totals are gathered before ReportBegin. One BatchReader serves every batch,
// so the voucher table is opened once.
bool PrintBatchProtocol(AppContext& app, qint64 invoiceCode, const QString& fileName) {
    ReportWriter& w = app.reports;
    const InvoiceData d = InvoiceDataOf(app, invoiceCode);
    const QString ownerName = OwnerField(app, QStringLiteral("NAZOV"));
    struct Row {
        QString file, type;
        BatchTotals totals;
    };
    // The files and types as the export writes them, from the batches themselves.
    QList<Row> rows;
    const QString period = BatchPeriod(d.header.obdmm, d.header.obdrr);
    // The type code depends on the invoice period's layout: 738 for layout C, 138 for A and B. It
    // follows BatchType, for example "N 138".
    const QString code = VariantOfPeriod(period) == BatchVariant::C ? QStringLiteral("738")
                                                                    : QStringLiteral("138");
    BatchReader reader(app);
    for (const BatchRef& b : BatchesOf(app, invoiceCode)) {
        BatchFileHeader header;
        QList<BatchVoucher> vouchers;
        // collect's result is not checked. If the vouchers stay empty, BatchType gives "N". The
        // file name comes from the batch number, so batch 1 becomes "DAVKA.01".
        reader.collect(invoiceCode, b.code, header, vouchers);
        rows << Row{BatchFileName(b.number), BatchType(vouchers) + ' ' + code,
                    TotalsOfBatch(app, invoiceCode, b.code)};
    }
    if (!w.ReportBegin(fileName))
        return false;
    Page p{w};
    p.text(10, 5, 190, 11, QStringLiteral("Sprievodný protokol k zúčtovacím dokladom na disketách"),
           Centre, 5, true);
    p.text(10, 21, 60, 25, QStringLiteral("Kód poisťovne, pobočky:"), Left);
    CharacterCells(p, 20, 78, 4, d.header.insurer);
    p.text(10, 31, 60, 35, QStringLiteral("Názov PZS:"), Left);
    p.box(50, 29, 160, 37, 0.2);
    p.text(52, 30, 158, 35, ownerName, Left, 4, true);
    p.text(10, 41, 60, 45, QStringLiteral("IČO PZS:"), Left);
    CharacterCells(p, 40, 50, 8, d.ownerIco);
    p.text(10, 51, 90, 55, QStringLiteral("Zúčtovacie obdobie dávok (RRRRMM):"), Left);
    // Only a one-character month gets a leading "0" ("3" becomes "03"). The cells then show the
    // year text followed by the month.
    const QString month = d.header.obdmm.size() == 1 ? '0' + d.header.obdmm : d.header.obdmm;
    CharacterCells(p, 50, 90, 6, d.header.obdrr + month);
    p.text(10, 61, 80, 65, QStringLiteral("Disketa č. / počet dávok :"), Left);
    // The text is "1" followed by the batch count, one character per cell: 3 batches give "13".
    CharacterCells(p, 60, 90, 2, QStringLiteral("1") + QString::number(rows.size()));

    // Five columns of 35 mm each. The heading fills y 70–80, and rows follow at 7 mm each.
    const double xs[] = {10, 45, 80, 115, 150};
    const QStringList upper = {"Disketa", "Číslo dávky", "Typ", "Počet riadkov", "Suma"};
    // Amounts are in the shop's currency, whatever it is.
    const QString currency = OwnerField(app, QStringLiteral("MENA")).trimmed();
    const QStringList lower = {"číslo", "(súboru)", "dokladu", "v dávke", currency};
    for (int i = 0; i < 5; ++i) {
        p.box(xs[i], 70, xs[i] + 35, 80, 0.2);
        p.text(xs[i], 70, xs[i] + 35, 75, upper[i], Centre);
        p.text(xs[i], 75, xs[i] + 35, 80, lower[i], Centre);
    }
    double y = 80;
    double insurerSum = 0;
    int aids = 0;
    for (const Row& r : rows) {
        // The diskette column is always "1". The row-count column shows the batch's vouchers, and
        // the amount is the insurer part alone.
        const QStringList values = {QStringLiteral("1"), r.file, r.type,
                                    QString::number(r.totals.vouchers), Amount(r.totals.insurer)};
        for (int i = 0; i < 5; ++i) {
            p.box(xs[i], y, xs[i] + 35, y + 7, 0.2);
            p.text(xs[i], y, xs[i] + 35, y + 7, values[i], Centre);
        }
        insurerSum += r.totals.insurer;
        aids += r.totals.aids;
        y += 7;
    }
    // Only the last two columns get a total: a currency label and the sum of the insurer parts.
    p.box(115, y, 150, y + 7, 0.2);
    p.box(150, y, 185, y + 7, 0.2);
    p.text(115, y, 150, y + 7, JoinName(QStringLiteral("Spolu"), currency, QString()), Centre);
    p.text(150, y, 185, y + 7, Amount(insurerSum), Centre);
    const QStringList notes = {
        QStringLiteral("* Typ dokladu: N 137 - RP, N 138 - Poukazy očná optika,"),
        QStringLiteral("N 139 - Zdravotné poukazy"),
        QStringLiteral("** Počet riadkov v dávke: počet RP, počet ZP"),
        QString(),
        QStringLiteral("Poskytovateľ zdravotnej starostlivosti prehlasuje, že na disketách"),
        QStringLiteral("(v súboroch) sa nachádzajú len dávky určené k zúčtovaniu v zmluvne"),
        QStringLiteral("dohodnutom zúčtovacom období.")};
    double v = y + 10;
    for (const QString& n : notes) {
        p.text(10, v, 190, v + 5, n, Left);
        v += 5;
    }
    const double a = v + 10;
    p.text(11, a, 59, a + 7, QStringLiteral("Prílohy:"), Left);
    p.text(61, a, 79, a + 7, QStringLiteral("Počet"), Left);
    // The RP count is left blank, and the ZP count is the number of aids summed over all batches.
    const std::pair<QString, QString> attachments[] = {
        {QStringLiteral("Disketa:"), QStringLiteral("1")},
        {QStringLiteral("Počet RP"), QString()},
        {QStringLiteral("Počet ZP"), QString::number(aids)}};
    double r = a + 7;
    for (const auto& [label, value] : attachments) {
        p.box(10, r, 60, r + 7, 0.2);
        p.box(60, r, 80, r + 7, 0.2);
        p.text(11, r, 59, r + 7, label, Left);
        p.text(61, r, 79, r + 7, value, Right);
        r += 7;
    }
    // a+28 lies just below the title row and the three 7 mm attachment rows, so the date block
    // lines up with their bottom.
    const double dd = a + 28;
    p.text(110, dd, 159, dd + 7, Today(), Centre);
    w.ReportLine(kBlack, 110, dd + 7, 159, dd + 7, 0.2);
    p.text(110, dd + 7, 159, dd + 14, QStringLiteral("Dátum vyhotovenia"), Centre);
    return w.ReportEnd();
}

// Scans every invoice. Month and year are compared as integers, so a stored "03" matches month 3;
// a record whose month or year is not an integer is skipped. For each matching invoice it counts
// the batches and sums their voucher counts. All counts stay 0 if the invoice table does not open.
PeriodCounts CountPeriod(AppContext& app, int month, int year) {
    PeriodCounts c;
    Table invoices;
    if (!OpenModuleCursor(app, module::kFaktura, invoices))
        return c;
    for (invoices.first(); !invoices.eof(); invoices.next()) {
        qint64 m = 0, y = 0;
        if (!IntegerFromText(invoices.field(QStringLiteral("OBDMM")).asString(), m) ||
            !IntegerFromText(invoices.field(QStringLiteral("OBDRR")).asString(), y) || m != month ||
            y != year)
            continue;
        const qint64 code = invoices.field(QStringLiteral("KOD")).asInteger();
        ++c.invoices;
        for (const BatchRef& b : BatchesOf(app, code)) {
            ++c.batches;
            c.vouchers += TotalsOfBatch(app, code, b.code).vouchers;
        }
    }
    return c;
}

void ShowPeriodStatistics(AppContext&, const PeriodCounts& counts, QWidget* owner) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Štatistika za obdobie"));
    auto* body = new QWidget(&dialog);
    FormRows rows(body);
    const std::pair<QString, int> lines[] = {{QStringLiteral("Počet faktúr:"), counts.invoices},
                                             {QStringLiteral("Počet dávok:"), counts.batches},
                                             {QStringLiteral("Počet dokladov:"), counts.vouchers}};
    // Each read-only row takes its label as object name as well as caption.
    for (const auto& [label, value] : lines) {
        QLineEdit* e = rows.addRow(label, 0, 10);
        e->setText(QString::number(value));
        e->setObjectName(label);
        FormRows::makeDisplayOnly(e);
    }
    auto* back = new QPushButton(QStringLiteral("Späť"));
    QObject::connect(back, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* outer = new QVBoxLayout(&dialog);
    outer->addWidget(body);
    outer->addWidget(back, 0, Qt::AlignCenter);
    RunDialog(dialog);
}

} // namespace vidoraw
