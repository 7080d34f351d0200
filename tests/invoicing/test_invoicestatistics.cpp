/*
 * Checks the invoice module's statistics commands and its calculated Zaokr column against invoices
 * stored in an InvoicingFixture. A statistics case seeds the fixture, adds the invoices of
 * AddInvoices and any credit notes, and finds the command by its caption in the module's submenus.
 * It then queues a handler that inspects the TfSumarm window and closes it with OK, and only then
 * triggers the command, since the handler must be waiting when the window opens. Rows, total and
 * heading are compared as text, including the leading blanks of the formatted amounts.
 * printedToTheViewer and windowShowsEveryColumn take the same path through RunStatistics.
 */
#include "invoicedata.h"
#include "invoicing/sumarm.h"
#include "reports/format/reportformat.h"
#include "testmain.h"

#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>

using namespace vidoraw;
using namespace vidoraw::test;

// The invoice list's statistics and its calculated rounded total.
class TestInvoiceStatistics : public QObject {
    Q_OBJECT
private slots:
    void statistics_data();
    void statistics();
    void printedToTheViewer();
    void windowShowsEveryColumn();
    void roundedTotalColumn();
};

namespace {

// Three invoices: one last year, two this year (one in March, one in May to the same customer
// whose IČO begins with zeros), and one next year.
void AddInvoices(InvoicingFixture& f) {
    // Dates are built from the current year y, so invoice 1 (20.12 of y-1) lands in the "Do
    // 31.12." row and invoice 4 (2.1 of y+1) in the "Po 01.01." row whenever the test runs.
    const int y = QDate::currentDate().year();
    auto add = [&](qint64 code, const QString& ico, const QString& date, const QString& sum,
                   const QString& base) {
        // ICO_ODB gets the IČO as a number, so "0012345" is stored as "12345"; the by-customer
        // rows show that shortened form. SUMA is the amount the "s DPH" statistics and the
        // non-payer sum, and BEZDPH2 the one the "bez DPH" statistics sum.
        AddStoredInvoice(f, code, QString("N%1").arg(code), ico, date, {},
                         {{"ICO_ODB", QString::number(ico.toLongLong())},
                          {"SUMA", sum},
                          {"BEZDPH2", base}});
    };
    add(1, "0012345", QString("20.12.%1").arg(y - 1), "119", "100");
    add(2, "0012345", QString("3.3.%1").arg(y), "238", "200");
    add(3, "35697270", QString("9.5.%1").arg(y), "11,9", "10");
    add(4, "0012345", QString("2.1.%1").arg(y + 1), "1,19", "1");
}

// Searches only the submenus of the other commands, not their top-level actions. The caption must
// include the '&' mnemonic to match. Returns nullptr when nothing matches, which callers turn into
// a failed QVERIFY.
QAction* Command(TfFakd& m, QObject& parent, const QString& caption) {
    for (QAction* a : m.otherCommands(nullptr, &parent))
        if (a->menu())
            for (QAction* s : a->menu()->actions())
                if (s->text() == caption)
                    return s;
    return nullptr;
}

// The statistics command of that caption on the invoices above; look plays the user in its
// window, which is then closed with OK.
void RunStatistics(InvoicingFixture& f, const QString& caption,
                   const std::function<void(TfSumarm&)>& look) {
    // Seeds with the fixture's default settings, unlike statistics(), which also sets PLATCADAN.
    SeedInvoicing(f);
    AddInvoices(f);
    auto& m = f.module<TfFakd>(35);
    QObject parent;
    QAction* a = Command(m, parent, caption);
    QVERIFY(a);
    f.ui.queueDialog([&](QDialog& d) {
        auto& w = As<TfSumarm>(d);
        look(w);
        w.pressOk();
    });
    a->trigger();
}

} // namespace

void TestInvoiceStatistics::statistics_data() {
    const int y = QDate::currentDate().year();
    QTest::addColumn<bool>("vatPayer");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows"); // "description=value", months without invoices left out
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("creditNotes"); // "SUMA|BEZDPH2" in March to Optika Sever
    // Total 370,09 = 119 + 238 + 11,90 + 1,19, the SUMA of all four invoices, including the ones
    // outside the current year.
    QTest::newRow("with VAT by month")
        << true << "&1. Hodnota faktúr s DPH podľa mesiacov"
        << QString("Vystavené faktúry s DPH podľa mesiacov v roku: %1").arg(y)
        << QStringList{QString("Do 31.12.%1=      119,00").arg(y - 1), "Marec=      238,00",
                       "Máj=       11,90", QString("Po 01.01.%1=        1,19").arg(y + 1)}
        << "      370,09" << QStringList{};
    // From BEZDPH2, IČO 12345 sums 100 + 200 + 1 = 301, and 35697270 has 10; 301 + 10 = 311.
    QTest::newRow("without VAT by customer")
        << true << "&4. Hodnota faktúr bez DPH podľa odberateľov"
        << "Vystavené faktúry bez DPH podľa odberateľov"
        // The name is found although the number lost the IČO's leading zeros.
        << QStringList{"12345 - Optika Sever s.r.o.=    301,00", "35697270 - Zrak a.s.=     10,00"}
        << "      311,00" << QStringList{};
    // A non-payer sums SUMA: 119 + 238 + 1,19 = 358,19 for IČO 12345.
    QTest::newRow("non-payer by customer")
        << false << "&2. Hodnota faktúr podľa odberateľov"
        << "Vystavené faktúry podľa odberateľov"
        << QStringList{"12345 - Optika Sever s.r.o.=    358,19", "35697270 - Zrak a.s.=     11,90"}
        << "      370,09" << QStringList{};
    // A credit note lowers the revenue, whether its amounts were typed positive or negative.
    const QStringList march{QString("Do 31.12.%1=      119,00").arg(y - 1), "Marec=      119,00",
                            "Máj=       11,90", QString("Po 01.01.%1=        1,19").arg(y + 1)};
    // A March credit note of 119 takes March from 238 down to 119 and the total from 370,09 down
    // to 251,09.
    QTest::newRow("credit note typed positive, by month")
        << true << "&1. Hodnota faktúr s DPH podľa mesiacov"
        << QString("Vystavené faktúry s DPH podľa mesiacov v roku: %1").arg(y) << march
        << "      251,09" << QStringList{"119|100"};
    // The same expected rows as the positive case, so the stored sign of a credit note makes no
    // difference.
    QTest::newRow("credit note stored negative, by month")
        << true << "&1. Hodnota faktúr s DPH podľa mesiacov"
        << QString("Vystavené faktúry s DPH podľa mesiacov v roku: %1").arg(y) << march
        << "      251,09" << QStringList{"-119|-100"};
    // The two bases, 100 and 20, are both subtracted: 301 - 100 - 20 = 181 for IČO 12345, and the
    // total is 191.
    QTest::newRow("credit notes of both signs, without VAT by customer")
        << true << "&4. Hodnota faktúr bez DPH podľa odberateľov"
        << "Vystavené faktúry bez DPH podľa odberateľov"
        << QStringList{"12345 - Optika Sever s.r.o.=    181,00", "35697270 - Zrak a.s.=     10,00"}
        << "      191,00" << QStringList{"119|100", "-23,8|-20"};
}

void TestInvoiceStatistics::statistics() {
    QFETCH(bool, vatPayer);
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    QFETCH(QStringList, creditNotes);
    InvoicingFixture f;
    // PLATCADAN "A" or "N" selects VAT payer or non-payer for the rows that test it.
    SeedInvoicing(f, {{"PLATCADAN", vatPayer ? "A" : "N"}});
    AddInvoices(f);
    // Credit notes take codes from 10 upward and numbers D0, D1…, so they stay clear of invoices 1
    // to 4. TYP "D" marks them, and the 10.3 date of the current year puts them in March.
    for (int i = 0; i < creditNotes.size(); ++i) {
        const QStringList amounts = creditNotes[i].split(u'|');
        AddStoredInvoice(f, 10 + i, QString("D%1").arg(i), "0012345",
                         QString("10.3.%1").arg(QDate::currentDate().year()), {},
                         {{"ICO_ODB", "12345"}, {"SUMA", amounts[0]}, {"BEZDPH2", amounts[1]},
                          {"TYP", "D"}});
    }
    auto& m = f.module<TfFakd>(35);
    // Order and current record are set before the command runs, so that the checks at the end can
    // show that both are restored.
    QVERIFY(m.table().setOrder("CISFAKTU"));
    QVERIFY(FindByKey(m.table(), "KOD", 3));
    QObject parent;
    QAction* a = Command(m, parent, command);
    QVERIFY(a);
    f.ui.queueDialog([&](QDialog& d) {
        auto& w = As<TfSumarm>(d);
        QCOMPARE(w.windowTitle(), QString("Sumárne údaje"));
        QCOMPARE(w.lNadpis->text(), title);
        QStringList shown;
        // Rows whose value trims to "0,00" are left out, which drops the empty months. A March
        // lowered by a credit note still shows, because it is not zero.
        for (int r = 0; r < w.sgSumar->rowCount(); ++r)
            if (w.sgSumar->item(r, 1)->text().trimmed() != "0,00")
                shown << w.sgSumar->item(r, 0)->text() + "=" + w.sgSumar->item(r, 1)->text();
        QCOMPARE(shown, rows);
        QCOMPARE(w.eSpolu->text(), total);
        w.pressOk();
    });
    a->trigger();
    // The list keeps its order and record.
    QCOMPARE(m.table().order(), QString("CISFAKTU"));
    QCOMPARE(m.table().field("KOD").asInteger(), 3);
}

// "Tlač" writes the rows, the total and the heading into the report file for the viewer.
void TestInvoiceStatistics::printedToTheViewer() {
    InvoicingFixture f;
    RunStatistics(f, "&3. Hodnota faktúr s DPH podľa odberateľov", [&](TfSumarm& w) {
        // The output-device choice is queued before Tlač is clicked. It is answered with 0, which
        // here leads to the report file the test reads back.
        f.ui.queueOutputDevice(0);
        w.bTlac->click();
    });
    ReportDocument doc;
    // Only the one page's text objects are compared, in page order: the heading, the two column
    // headers, a description and value per customer, then "Spolu:" and the total.
    QVERIFY(LoadReport(f.app.reports.ReportFileName(), doc));
    QCOMPARE(doc.pages.size(), 1);
    QStringList texts;
    for (const ReportObject& o : doc.pages[0].objects)
        if (o.isText())
            texts << o.text;
    QCOMPARE(texts, (QStringList{"Vystavené faktúry s DPH podľa odberateľov", "Popis", "Hodnota",
                                 "12345 - Optika Sever s.r.o.", "    358,19",
                                 "35697270 - Zrak a.s.", "     11,90", "Spolu:",
                                 "      370,09"}));
}

// The window opens 498 pixels wide and at least 336 high; both columns fit beside the scroll
// bar of the twelve months.
void TestInvoiceStatistics::windowShowsEveryColumn() {
    InvoicingFixture f;
    RunStatistics(f, "&1. Hodnota faktúr s DPH podľa mesiacov", [](TfSumarm& w) {
        // Waits until the window is exposed, so that its size and the table's viewport are laid
        // out before they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.width(), 498);
        QVERIFY2(w.height() >= 336, qPrintable(QString::number(w.height())));
        const int right = w.sgSumar->columnViewportPosition(1) + w.sgSumar->columnWidth(1);
        QVERIFY2(right <= w.sgSumar->viewport()->width(),
                 qPrintable(QString("%1 > %2").arg(right).arg(w.sgSumar->viewport()->width())));
        QVERIFY(w.sgSumar->verticalScrollBar()->isVisible());
    });
}

// Zaokr: the total to pay rounded by the module's code, two decimals.
void TestInvoiceStatistics::roundedTotalColumn() {
    InvoicingFixture f;
    // KODZAOK 3 selects the rounding code the Zaokr column applies.
    SeedInvoicing(f, {{"KODZAOK", "3"}});
    // With rounding code 3, 150,7 shows as 151,00, and -0,2 (the next invoice) shows as 0,00, not
    // as a negative zero.
    AddStoredInvoice(f, 1, "N1", "0012345", "1.2.2010", {}, {{"SUMA", "150,7"}});
    AddStoredInvoice(f, 2, "N2", "0012345", "1.2.2010", {}, {{"SUMA", "-0,2"}});
    auto& m = f.module<TfFakd>(35);
    QVERIFY(FindByKey(m.table(), "KOD", 1));
    QCOMPARE(m.table().field("Zaokr").asString(), QString("151,00"));
    QVERIFY(FindByKey(m.table(), "KOD", 2));
    QCOMPARE(m.table().field("Zaokr").asString(), QString("0,00"));
}

// Registers the test class with the test runner; the moc include below is required because the
// Q_OBJECT class is declared in this .cpp file.
VIDORAW_TEST(TestInvoiceStatistics)
#include "test_invoicestatistics.moc"
