/*
 * Checks how VAT rates are picked from the rows of the DANE table, each holding a year, a month
 * and three rates. AddLevels writes such rows with KOD numbered in the order they are given.
 * ratesAt checks VatRatesAt for a date, and checks that the call leaves the open table's order and
 * record position as they were. ratesOfTheRun checks VatRatesOfTheRun for a given day. The last
 * two tests cover what program start puts into app.vatRates, and the rates given when there are
 * neither rows nor shipped reference data.
 */
#include "invoicingfixture.h"
#include "invoicing/daned.h"
#include "invoicing/vatrates.h"
#include "framework/referencedata.h"

#include <QScopeGuard>
#include "testmain.h"

using namespace vidoraw;
using namespace vidoraw::test;

// The VAT rates in force at a date, and the rates of the run loaded when the program starts.
class TestVatRates : public QObject {
    Q_OBJECT
private slots:
    void ratesAt_data();
    void ratesAt();
    void ratesOfTheRun_data();
    void ratesOfTheRun();
    void startLoadsTheRatesOfTheRun();
    void withoutRowsOrShippedRates();
};

namespace {

// "year-month:rate,rate,rate", in the order they were entered.
void AddLevels(InvoicingFixture& f, const QStringList& levels) {
    // Each entry becomes one row of module table 30 with KOD as its 1-based position:
    // "2011-03:0,10,20" given first yields KOD 1, ROK 2011, MESIAC 03 and rates 0, 10, 20.
    for (int i = 0; i < levels.size(); ++i) {
        const QString month = levels[i].section(':', 0, 0);
        const QStringList rates = levels[i].section(':', 1).split(',');
        QVERIFY(f.addRow(30, {{"KOD", QString::number(i + 1)},
                              {"ROK", month.section('-', 0, 0)},
                              {"MESIAC", month.section('-', 1)},
                              {"SADZBA1", rates[0]},
                              {"SADZBA2", rates[1]},
                              {"SADZBA3", rates[2]}}));
    }
}

// Given out of date order, so KOD order differs from date order: the 1993 row gets KOD 2 and the
// 2011 row KOD 1.
const QStringList kLevels{"2011-03:0,10,20", "1993-01:0,6,23", "2004-01:0,19,19"};

// Joins the three rates with commas, e.g. "0,19,19" for the 2004 row, so a whole result compares
// as one string.
QString Text(const VatRates& r) { return QString("%1,%2,%3").arg(r[0]).arg(r[1]).arg(r[2]); }

} // namespace

void TestVatRates::ratesAt_data() {
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("rates");
    // Dates before January 2004 fall back to the 1993 row, the latest one not after the date.
    QTest::newRow("before the 2004 row") << kLevels << QDate(2003, 12, 31) << "0,6,23";
    QTest::newRow("from its first day") << kLevels << QDate(2004, 1, 1) << "0,19,19";
    // February 2011 still precedes the 2011-03 row, so the 2004 rates hold until the first day of
    // March.
    QTest::newRow("month before a later row") << kLevels << QDate(2011, 2, 28)
                                              << "0,19,19";
    QTest::newRow("month of a later row") << kLevels << QDate(2011, 3, 1) << "0,10,20";
    QTest::newRow("long after") << kLevels << QDate(2030, 6, 1) << "0,10,20";
    // When no row is as early as the date, the earliest row's rates are used rather than none.
    QTest::newRow("year before every row, earliest row")
        << QStringList{"2004-01:0,19,19", "2011-03:0,10,20"} << QDate(2003, 6, 1)
        << "0,19,19";
    // Without rows the Slovak rates shipped with the program, by the same rule.
    QTest::newRow("no rows, shipped rates of 2010") << QStringList() << QDate(2010, 1, 1)
                                                    << "0,10,19";
    QTest::newRow("no rows, shipped rates of 2025") << QStringList() << QDate(2025, 3, 1)
                                                    << "5,19,23";
    // 2001 precedes every shipped level, so the earliest shipped rates apply, as with rows.
    QTest::newRow("no rows, before the shipped ones") << QStringList() << QDate(2001, 1, 1)
                                                      << "0,19,19";
}

void TestVatRates::ratesAt() {
    QFETCH(QStringList, levels);
    QFETCH(QDate, date);
    InvoicingFixture f;
    AddLevels(f, levels);
    // The list is put in KOD order on its last record before the call, so the checks after it can
    // show that VatRatesAt leaves order and position as it found them.
    Table& t = f.module(module::kDane).table();
    QVERIFY(t.setOrder("KOD"));
    t.last();
    QTEST(Text(VatRatesAt(f.app, date)), "rates");
    // The list keeps its order and its place.
    QCOMPARE(t.order(), QString("KOD"));
    QCOMPARE(t.recNo(), t.recordCount() - 1);
}

void TestVatRates::ratesOfTheRun_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("rates");
    // A row dated in March counts only from the next January.
    QTest::newRow("2011, after the March row") << QDate(2011, 6, 15) << "0,19,19";
    // January 2012 is the first date on which the March 2011 row counts.
    QTest::newRow("January 2012") << QDate(2012, 1, 1) << "0,10,20";
    // The 1993 row is dated January, so it already counts in its own year.
    QTest::newRow("1993") << QDate(1993, 5, 1) << "0,6,23";
}

void TestVatRates::ratesOfTheRun() {
    QFETCH(QDate, today);
    InvoicingFixture f;
    AddLevels(f, kLevels);
    // Today is passed in, so the result does not depend on the clock.
    QTEST(Text(VatRatesOfTheRun(f.app, today)), "rates");
}

void TestVatRates::startLoadsTheRatesOfTheRun() {
    TestDay day;
    // Rows are made for the current year and the next, so the expected rates follow from whatever
    // year the test runs in.
    const int year = QDate::currentDate().year();
    // The fixture gets a callback that creates DANE.DB with rows before the program starts. Under
    // the next-January rule the month 2 row (7,8,9) does not yet count this year, which is why
    // 1,2,3 are expected; next year the row of year+1 gives 4,5,6.
    InvoicingFixture f([year](Database& db) {
        const TableSchema s = TfDaned::Schema();
        QString error;
        QVERIFY2(CreateTableWithRows(db, "DANE.DB", s.fields, s.indexes,
                                     {QString("1|%1|1|1|2|3").arg(year),
                                      QString("2|%1|2|7|8|9").arg(year),
                                      QString("3|%1|1|4|5|6").arg(year + 1)},
                                     &error),
                 qPrintable(error));
    });
    QVERIFY(f.created);
    // The expected rates are chosen by the year of the date the check is given: 1,2,3 for the year
    // the rows were made, 4,5,6 for any other.
    QVERIFY(day.either([&](const QDate& d) {
        return f.app.vatRates == (d.year() == year ? VatRates{1, 2, 3} : VatRates{4, 5, 6});
    }));
}

void TestVatRates::withoutRowsOrShippedRates() {
    // Reference data point at an empty temporary folder, so no shipped rates are found; the scope
    // guard restores the setting when the test leaves, also after a failed check.
    QTemporaryDir nothing;
    SetReferenceDataDirectory(nothing.path());
    const auto back = qScopeGuard([] { SetReferenceDataDirectory(QString()); });
    InvoicingFixture f;
    // With neither rows nor shipped files, 2010 yields 5,19,23, not the 0,10,19 that the shipped
    // data give for the same date.
    QCOMPARE(Text(VatRatesAt(f.app, QDate(2010, 1, 1))), QString("5,19,23"));
}

VIDORAW_TEST(TestVatRates)
#include "test_vatrates.moc"
