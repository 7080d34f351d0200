#include "billing/batchfile.h"
#include "billing/billingreports.h"
#include "billingfixture.h"
#include "core/values.h"
#include "reports/format/reportformat.h"
#include "testmain.h"
#include "vouchers/batchvoucherlist.h"
#include "vouchers/poukazvd.h"

#include <QFile>

#include <cmath>

using namespace vidoraw;
using namespace vidoraw::test;

// The summaries and the protocol as report files: where rows and totals fall, page breaks,
// the protocol's cells, and a report that cannot be written.
class TestBillingReports : public QObject {
    Q_OBJECT
private slots:
    void invoiceSummaryWithoutBatches();
    void invoiceSummaryBreaksPages();
    void batchSummaryRows();
    void protocolNamesBatchesAsTheFiles();
    void protocolInShopCurrency_data();
    void protocolInShopCurrency();
    void failedReportAnswersFalse();
    void aidListRowsAndPages_data();
    void aidListRowsAndPages();
    void typedAmountsAgreeEverywhere_data();
    void typedAmountsAgreeEverywhere();
};

namespace {

ReportDocument Load(const QString& file) {
    ReportDocument doc;
    QString error;
    if (!LoadReport(file, doc, &error))
        qWarning("%s", qPrintable(error));
    return doc;
}

// Texts of a page whose cell begins at y (to the tenth of a millimetre), left to right.
QStringList TextsAt(const ReportPage& page, double y) {
    QList<std::pair<double, QString>> found;
    for (const ReportObject& o : page.objects)
        if (o.isText() && std::abs(o.y1 - y) < 0.05)
            found << std::pair{o.x1, o.text};
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& f : found)
        out << f.second;
    return out;
}

// The texts of every page that look like an amount starting as prefix does.
QStringList AmountsStarting(const ReportDocument& doc, const QString& prefix) {
    QStringList out;
    for (const ReportPage& page : doc.pages)
        for (const ReportObject& o : page.objects)
            if (o.isText() && o.text.trimmed().startsWith(prefix))
                out << o.text.trimmed();
    return out;
}

} // namespace

// No batch: the heading, the column heading and SPOLU with zeros.
void TestBillingReports::invoiceSummaryWithoutBatches() {
    BillingFixture f;
    f.addInvoice(1, "F1", "3", "2009");
    QVERIFY(PrintInvoiceSummary(f.app, 1, f.app.reports.ReportFileName()));
    const ReportDocument doc = Load(f.app.reports.ReportFileName());
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage& p = doc.pages[0];
    QCOMPARE(TextsAt(p, 16), QStringList({"Účtovné obdobie:", "3.2009", "IČO prijímateľa:", "35937874"}));
    QCOMPARE(TextsAt(p, 41), QStringList{"SPOLU:"});
    QCOMPARE(TextsAt(p, 46), QStringList({"0", "0", "0", "0,00", "0,00", "0,00"}));
}

// With a printable height of 287 mm the first page holds 58 rows (y = 41 … 269); the totals
// follow on the next page under a fresh column heading.
void TestBillingReports::invoiceSummaryBreaksPages() {
    BillingFixture f;
    f.app.reports.setPrinterMetrics(PrinterMetrics{0, 0, 200, 287});
    f.addInvoice(1, "F1", "1", "2007");
    for (int i = 1; i <= 58; ++i)
        f.addBatch(i, 1, i);
    QVERIFY(PrintInvoiceSummary(f.app, 1, f.app.reports.ReportFileName()));
    const ReportDocument doc = Load(f.app.reports.ReportFileName());
    QCOMPARE(doc.pages.size(), 2);
    QCOMPARE(TextsAt(doc.pages[0], 269).value(0), QString("58"));
    QCOMPARE(TextsAt(doc.pages[1], 0).value(0), QString("Číslo"));
    QCOMPARE(TextsAt(doc.pages[1], 10), QStringList{"SPOLU:"});
    QCOMPARE(TextsAt(doc.pages[1], 15).value(0), QString("58"));
}

// One row per voucher in code order with its aids and amounts; the totals below.
void TestBillingReports::batchSummaryRows() {
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.addBatch(5, 1, 2);
    f.addVoucher(2, 1, 5, {{"SUMAPAC1", "1,5"}, {"KODOP2", "00001"}, {"SUMAPOI2", "0,125"}});
    f.addVoucher(1, 1, 5);
    QVERIFY(PrintBatchSummary(f.app, 5, f.app.reports.ReportFileName()));
    const ReportPage p = Load(f.app.reports.ReportFileName()).pages.value(0);
    QCOMPARE(TextsAt(p, 11), QStringList({"Číslo dávky:", "2", "Počet dokladov:", "2"}));
    QCOMPARE(TextsAt(p, 46), QStringList({"1", "1", "0,00", "10,00", "10,00"}));
    QCOMPARE(TextsAt(p, 50), QStringList({"2", "2", "1,50", "10,13", "11,63"}));
    QCOMPARE(TextsAt(p, 54), QStringList{"Spolu:"});
    QCOMPARE(TextsAt(p, 59), QStringList({"2", "3", "1,50", "20,13", "21,63"}));
}

// The protocol names each batch by its file and type as the export writes them, and its
// period cells hold the year and the padded month.
void TestBillingReports::protocolNamesBatchesAsTheFiles() {
    BillingFixture f;
    f.addInvoice(1, "F1", "3", "2009");
    f.addBatch(1, 1, 1);
    f.addBatch(3, 1, 3); // batch 2 was deleted
    f.addVoucher(1, 1, 1);
    f.addVoucher(2, 1, 3, {{"ICPOI", "AT1234567"}});
    QVERIFY(PrintBatchProtocol(f.app, 1, f.app.reports.ReportFileName()));
    const ReportPage p = Load(f.app.reports.ReportFileName()).pages.value(0);
    QCOMPARE(TextsAt(p, 50), QStringList({"2", "0", "0", "9", "0", "3"}));
    QCOMPARE(TextsAt(p, 60), QStringList({"1", "2"}));
    QCOMPARE(TextsAt(p, 80), QStringList({"1", "DAVKA.01", "N 738", "1", "10,00"}));
    QCOMPARE(TextsAt(p, 87), QStringList({"1", "DAVKA.03", "E 738", "1", "10,00"}));
    QCOMPARE(TextsAt(p, 94), QStringList({"Spolu EUR", "20,00"}));
}

void TestBillingReports::protocolInShopCurrency_data() {
    QTest::addColumn<QString>("currency"); // the owner's MENA; empty: as a new shop has it
    QTest::addColumn<QString>("sumCaption");
    QTest::addColumn<QString>("columnUnit");
    QTest::newRow("new shop") << "" << "Spolu EUR" << "EUR";
    QTest::newRow("crowns") << "Sk" << "Spolu Sk" << "Sk";
    QTest::newRow("no currency") << " " << "Spolu" << "";
}

// The amounts' column and the sum name the shop's own currency.
void TestBillingReports::protocolInShopCurrency() {
    QFETCH(QString, currency);
    QFETCH(QString, sumCaption);
    QFETCH(QString, columnUnit);
    BillingFixture f;
    if (!currency.isEmpty())
        QVERIFY(WriteOwnerFields(f.app, {{"MENA", currency}}));
    f.addInvoice(1, "F1", "3", "2009");
    f.addBatch(1, 1, 1);
    f.addVoucher(1, 1, 1);
    QVERIFY(PrintBatchProtocol(f.app, 1, f.app.reports.ReportFileName()));
    const ReportPage p = Load(f.app.reports.ReportFileName()).pages.value(0);
    QCOMPARE(TextsAt(p, 75), QStringList({"číslo", "(súboru)", "dokladu", "v dávke", columnUnit}));
    QCOMPARE(TextsAt(p, 87), QStringList({sumCaption, "10,00"}));
}

// A report file that cannot be made: false, so no viewer shows an older report.
void TestBillingReports::failedReportAnswersFalse() {
    BillingFixture f;
    f.addInvoice(1, "F1", "3", "2009");
    // Under a file, where no folder can be made.
    QFile blocker(f.dataDir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString nowhere = f.dataDir.filePath("blocker/zost1.zst");
    QVERIFY(!PrintInvoiceSummary(f.app, 1, nowhere));
    QVERIFY(!PrintBatchProtocol(f.app, 1, nowhere));
    QCOMPARE(f.ui.takeNotices().size(), 2);
}

void TestBillingReports::aidListRowsAndPages_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<double>("height"); // printable height
    QTest::addColumn<QStringList>("codes"); // first column of the rows, page after page
    QTest::addColumn<int>("pages");
    QTest::newRow("code order, one page") << "KOD" << "" << 287.0
                                          << QStringList{"00001", "00123", "10001"} << 1;
    QTest::newRow("name order") << "NAZOV" << "" << 287.0
                                << QStringList{"10001", "00001", "00123"} << 1;
    QTest::newRow("through the filter") << "KOD" << "CENA > 10" << 287.0
                                        << QStringList{"00123", "10001"} << 1;
    // Rows at 15 and 20 fit a height of 35 (20 + 5 <= 25), the third goes to page 2.
    QTest::newRow("two rows a page") << "KOD" << "" << 35.0
                                       << QStringList{"00001", "00123", "10001"} << 2;
}

// The aids as the list shows them: its order and filter, a ruled row per aid with the name and
// its supplement, the heading on every page; the list stays on its record.
void TestBillingReports::aidListRowsAndPages() {
    QFETCH(QString, order);
    QFETCH(QString, filter);
    QFETCH(double, height);
    QFETCH(QStringList, codes);
    QFETCH(int, pages);
    BillingFixture f;
    f.app.reports.setPrinterMetrics(PrinterMetrics{0, 0, 210, height});
    f.addRow(13, {{"KOD", "2"}, {"KODPOM", "00123"}, {"NAZOV", "Šošovka"}, {"DOPLNOK", " tórická "},
                  {"MJ", "ks"}, {"VYROBCA", "SK"}, {"KRAJINA", "703"}, {"OBMEDZ", "1 ks/rok"},
                  {"CENAMF", "12,5"}, {"CENAPOI", "11"}, {"CENA", "12,34"}, {"DPH", "20"}});
    f.addRow(13, {{"KOD", "3"}, {"KODPOM", "10001"}, {"NAZOV", "Lupa"}, {"CENA", "30"}});
    RecordModule* m = f.app.registry.module(module::kOptpom);
    Table& aids = m->table();
    QVERIFY(aids.setOrder(order));
    if (!filter.isEmpty()) {
        QVERIFY(aids.setFilterText(filter));
        aids.setFiltered(true);
    }
    aids.last();
    const qint64 current = aids.bookmark();
    QVERIFY(PrintAidList(f.app, aids, "Optické pomôcky", f.app.reports.ReportFileName()));
    QCOMPARE(aids.bookmark(), current);
    const ReportDocument doc = Load(f.app.reports.ReportFileName());
    QCOMPARE(doc.pages.size(), pages);
    QStringList printed;
    for (int i = 0; i < doc.pages.size(); ++i) {
        const ReportPage& page = doc.pages[i];
        QCOMPARE(TextsAt(page, 0), QStringList{"Optické pomôcky"});
        const QStringList dated = TextsAt(page, 5);
        QCOMPARE(dated.size(), 2);
        QCOMPARE(dated[1], QString("Strana : %1").arg(i + 1));
        QCOMPARE(TextsAt(page, 10),
                 QStringList({"Kód", "Názov a doplnok názvu pomôcky ", "MJ", "Výr.", "Zem",
                              "Obmedz.", "Cen.MF", "Cen.Poi", "Cena", "Dph"}));
        for (double y = 15; !TextsAt(page, y).isEmpty(); y += 5)
            printed << TextsAt(page, y).value(0);
    }
    QCOMPARE(printed, codes);
    if (filter.isEmpty() && order == "KOD") {
        const QStringList row = TextsAt(doc.pages[0], 20);
        QCOMPARE(row, QStringList({"00123", "Šošovka tórická", "ks", "SK", "703", "1 ks/rok",
                                   "12,5", "11", "12,34", "20"}));
    }
}

void TestBillingReports::typedAmountsAgreeEverywhere_data() {
    QTest::addColumn<QStringList>("typed"); // the insurer amounts of the voucher's two aids
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("total");
    QTest::newRow("17,005 and 2,675") << QStringList{"17,005", "2,675"}
                                      << QStringList{"17.00", "2.67"} << "19,67";
    QTest::newRow("exact halves 5,125 and 0,375 to even") << QStringList{"5,125", "0,375"}
                                                          << QStringList{"5.12", "0.38"} << "5,50";
    QTest::newRow("two decimals") << QStringList{"12,34", "0,66"} << QStringList{"12.34", "0.66"}
                                  << "13,00";
}

// Amounts typed into the voucher form with more decimals than cents: what is stored is what
// the batch file writes and what the form, the invoice summary and the protocol add up.
void TestBillingReports::typedAmountsAgreeEverywhere() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, written);
    QFETCH(QString, total);
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.addBatch(1, 1, 1);
    QVERIFY(f.addRow(45, {{"KOD", "5"}, {"RODCIS", "800101/1007"}, {"MENO", "Ján"},
                          {"PRIEZVISK", "Čierny"}}));
    QVERIFY(f.addRow(module::kDg, {{"KOD", "1"}, {"KODD", "H52 0"}, {"NAZOV", "Hypermetropia"}}));
    f.addVoucher(1, 1, 1,
                 {{"KODKLIENT", "5"}, {"DIALKY", "62"}, {"BLIZKO", "60"}, {"KODOP2", "00001"},
                  {"POCET2", "1"}, {"SUMAPOI2", "10"}});
    TfZoznamPoukazov list(f.app, 1, 1, 1);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfPoukazvd>(d);
        for (int i = 0; i < 2; ++i) {
            form.lines[i].insurer->setFocus();
            form.lines[i].insurer->setText(typed[i]);
        }
        form.lines[1].patient->setFocus(); // leaves the second amount
        QCOMPARE(FormatAmount(form.aids->insurerSum->text()), total);
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    list.commandEdit();
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());

    BatchFileHeader header;
    QList<BatchVoucher> vouchers;
    QVERIFY(CollectBatch(f.app, 1, 1, header, vouchers));
    const QStringList lines = BatchFileLines(header, vouchers);
    QCOMPARE(lines.size(), 4);
    QCOMPARE((QStringList{lines[2].section('|', 9, 9), lines[3].section('|', 9, 9)}), written);

    QVERIFY(PrintInvoiceSummary(f.app, 1, f.app.reports.ReportFileName()));
    const QString whole = total.section(',', 0, 0) + ',';
    QStringList summary = AmountsStarting(Load(f.app.reports.ReportFileName()), whole);
    summary.removeDuplicates();
    QCOMPARE(summary, QStringList{total});
    QVERIFY(PrintBatchProtocol(f.app, 1, f.app.reports.ReportFileName()));
    QStringList protocol = AmountsStarting(Load(f.app.reports.ReportFileName()), whole);
    protocol.removeDuplicates();
    QCOMPARE(protocol, QStringList{total});
}

VIDORAW_TEST(TestBillingReports)
#include "test_billingreports.moc"
