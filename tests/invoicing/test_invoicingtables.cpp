/*
 * Checks the ten invoicing code-list modules as a fresh InvoicingFixture creates them. It covers
 * table file names, row counts, field definitions against the registry schema, seeded values, the
 * indexes before and after DefineIndexes, list captions, orders and columns, and how TfBrowse
 * switches between orders. It also checks the sample numbers computed for number series and the
 * colours of rows marked with INDIK. Most data rows are keyed by module number and follow the same
 * sequence across freshTables, indexes and lists. Each test builds its own fixture, so none
 * depends on another's changes.
 */
#include "invoicingfixture.h"
#include "testmain.h"

#include "framework/tablemodel.h"
#include "framework/tfbrowse.h"

#include <QComboBox>
#include <QTableView>

using namespace vidoraw;
using namespace vidoraw::test;

// The ten invoicing code lists as a new data directory gets them: tables, first rows, indexes
// (also after a reindex) and lists.
class TestInvoicingTables : public QObject {
    Q_OBJECT
private slots:
    void freshTables_data();
    void freshTables();
    void indexes_data();
    void indexes();
    void lists_data();
    void lists();
    void itemListShowsVatOnlyToPayers_data();
    void itemListShowsVatOnlyToPayers();
    void seriesListShowsTheNextNumber();
    void markedRowsPainted_data();
    void markedRowsPainted();
};

// An empty values list checks only the file name, row count, field definitions and next code.
void TestInvoicingTables::freshTables_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("values"); // "KOD:FIELD=value"
    // Module numbers match the labels of these rows, for example 30 for tax levels and 37 for
    // number series.
    QTest::newRow("tax levels") << 30 << "DANE.DB" << 0 << QStringList();
    QTest::newRow("rounding") << 51 << "ZAOKRUH.DB" << 6
                              << QStringList{"1:POPIS=Na haliere", "2:POPIS=Na desaťhalierniky",
                                             "3:POPIS=Na celé koruny",
                                             "4:POPIS=Na celé desaťkorunáčky",
                                             "5:POPIS=Na celé stokorunáčky",
                                             "6:POPIS=Na päťdesiathalierniky"};
    QTest::newRow("currencies") << 34 << "MENA.DB" << 4
                                << QStringList{"1:KODMENY=EUR", "1:MENA=Euro",
                                               "2:KODMENY=Sk", "2:MENA=Slovenská koruna",
                                               "3:KODMENY=Čk", "3:MENA=Česká koruna",
                                               "4:KODMENY=USD", "4:MENA=Americký dolár"};
    QTest::newRow("accounts") << 29 << "UCTY.DB" << 0 << QStringList();
    // File names differ in case, as in "kodb.DB" and "Ks.db", and are compared exactly. Entries
    // such as "1:SKRATKAS=" expect an empty string.
    QTest::newRow("banks") << 28 << "kodb.DB" << 11
                           << QStringList{"1:KODB=4900", "1:NAZOV=ISTROBANKA", "1:SKRATKAS=",
                                          "1:KONTROLA=", "2:NAZOV=VÚB", "4:NAZOV=Slovenská Sporiteľňa",
                                          "8:KODB=0000", "8:NAZOV=Neznáma banka", "9:NAZOV=ČSOB",
                                          "10:KODB=1100", "11:KODB=8120",
                                          "11:NAZOV=Banka Slovakia"};
    QTest::newRow("constant symbols") << 38 << "Ks.db" << 0 << QStringList();
    // The prefix is the year the table was made in (checked below).
    QTest::newRow("number series") << 37 << "CISRAD.DB" << 1
                                   << QStringList{"1:MAXDLZKA=10", "1:OZNACENIE=Číslo faktúry",
                                                  "1:POUZI=B", "1:POCITADLO=1", "1:POCMIEST=3",
                                                  "1:POSTFIX="};
    // Transport row 4 is seeded with an empty name, and the check requires it to stay empty.
    QTest::newRow("transport") << 32 << "DOPRAVA.DB" << 5
                               << QStringList{"1:NAZOV=Poštou", "2:NAZOV=Spešninou",
                                              "3:NAZOV=Vlastné náklady", "4:NAZOV=",
                                              "5:NAZOV=Dobierkou"};
    QTest::newRow("payment forms") << 33 << "UHRADA.DB" << 4
                                   << QStringList{"1:NAZOV=Prevodný príkaz", "2:NAZOV=Hotovosť",
                                                  "3:NAZOV=Poštovou poukážkou",
                                                  "4:NAZOV=Dobierkou"};
    QTest::newRow("item texts") << 31 << "TEXTFA.DB" << 0 << QStringList();
}

void TestInvoicingTables::freshTables() {
    QFETCH(int, module);
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(QStringList, values);
    // TestDay is created before the fixture, so the dates it offers to either cover the moment the
    // series table was made.
    TestDay day;
    InvoicingFixture f;
    const std::optional<TableSchema> schema = f.app.registry.schema(module);
    QVERIFY(schema);
    Table& t = f.module(module).table();
    QCOMPARE(t.tableName(), file);
    QCOMPARE(t.recordCount(), rows);
    // Only the first tableFieldCount definitions are compared with the schema; any further
    // definitions in fieldDefs are ignored.
    QCOMPARE(FieldDefs(t.fieldDefs().mid(0, t.tableFieldCount())), schema->fields);
    for (const QString& v : values) {
        // "11:NAZOV=Banka Slovakia" splits into code 11, field NAZOV and value "Banka Slovakia".
        // The value is everything after the first '='.
        const qint64 code = v.section(':', 0, 0).toLongLong();
        const QString field = v.section(':', 1).section('=', 0, 0);
        QCOMPARE(f.field(module, code, field), v.section('=', 1));
    }
    // The series prefix is the creation year plus a slash, so a year of 2008 gives "2008/".
    if (module == module::kCisrad)
        QVERIFY(day.either([&](const QDate& d) {
            return f.field(module, 1, "PREFIX") == QString::number(d.year()) + '/';
        }));
    // The next code follows the seeded rows: 11 banks give 12, and an empty table gives 1.
    QCOMPARE(f.module(module).nextCode(), qint64(rows + 1));
}

void TestInvoicingTables::indexes_data() {
    QTest::addColumn<int>("module");
    // The primary index is not listed in the data rows; the test adds it as "primary=KOD" to every
    // expectation.
    QTest::addColumn<QStringList>("secondary"); // "Name=FIELD;FIELD", "/ci" when case-insensitive
    QTest::newRow("tax levels") << 30 << QStringList{"Rokmesiac=ROK;MESIAC"};
    QTest::newRow("rounding") << 51 << QStringList{"POPIS=POPIS"};
    QTest::newRow("currencies") << 34 << QStringList{"MENA=MENA", "KODMENY=KODMENY"};
    QTest::newRow("accounts") << 29 << QStringList{"UCET=UCET", "NAZOV=NAZOV", "CISUCET=CISUCET"};
    QTest::newRow("banks") << 28 << QStringList{"Nazov=NAZOV/ci", "Kodb=KODB/ci"};
    QTest::newRow("constant symbols") << 38 << QStringList{"Kodks=KODKS/ci", "Nazov=NAZOV/ci"};
    QTest::newRow("number series") << 37 << QStringList{"iOznacenie=OZNACENIE/ci"};
    QTest::newRow("transport") << 32 << QStringList{"NAZOV=NAZOV"};
    QTest::newRow("payment forms") << 33 << QStringList{"NAZOV=NAZOV"};
    QTest::newRow("item texts") << 31 << QStringList{"TEXT=TEXT"};
}

// A reindex rebuilds exactly what the table was made with, case rule included.
void TestInvoicingTables::indexes() {
    QFETCH(int, module);
    QFETCH(QStringList, secondary);
    InvoicingFixture f;
    TfDbForm& m = f.module(module);
    const QString file = m.table().tableName();
    // Turns index definitions into comparable strings. The primary index is named "primary", and
    // "/not unique" is added if it allows duplicates, which would fail the comparison. Secondary
    // indexes get "/ci" when they are case-insensitive.
    auto describe = [](const IndexDefs& defs) {
        QStringList out;
        for (const IndexDef& d : defs) {
            if (d.primary) {
                out << "primary=" + d.fields.join(';') + (d.unique ? "" : "/not unique");
                continue;
            }
            out << d.name + '=' + d.fields.join(';') + (d.caseInsensitive ? "/ci" : "");
        }
        return out;
    };
    const QStringList expected = QStringList{"primary=KOD"} + secondary;
    // The indexes are compared in their stored order, both before and after the rebuild.
    QCOMPARE(describe(f.app.db->indexDefs(file)), expected);
    QString error;
    // Calling DefineIndexes on an existing table must recreate the same set, case rule included,
    // and leave the table ordered by KOD.
    QVERIFY2(m.DefineIndexes(m.table(), &error), qPrintable(error));
    QCOMPARE(describe(f.app.db->indexDefs(file)), expected);
    // The order name is upper-cased, so a differently cased KOD still matches.
    QCOMPARE(m.table().order().toUpper(), QString("KOD"));
}

void TestInvoicingTables::lists_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("orders"); // "Title=FIELDS"
    QTest::addColumn<QStringList>("columns"); // "Title=FIELD"
    // Every order list starts with "Kód=KOD", while column lists need not include KOD; tax levels,
    // for example, start with ROK.
    QTest::newRow("tax levels")
        << 30 << "Daňové hladiny" << "Zoznam daňových hladín"
        << QStringList{"Kód=KOD", "Rok a mesiac=ROK;MESIAC"}
        << QStringList{"Rok=ROK", "Mesiac=MESIAC", "1. Sadzba=SADZBA1", "2. Sadzba=SADZBA2",
                       "3. Sadzba=SADZBA3"};
    QTest::newRow("rounding") << 51 << "Spôsob zaokrúhľovania" << "Spôsoby zaokrúhľovania"
                              << QStringList{"Kód=KOD", "Popis=POPIS"}
                              << QStringList{"Kód=KOD", "Popis=POPIS"};
    QTest::newRow("currencies")
        << 34 << "Mena" << "Zoznam peňažných mien"
        << QStringList{"Kód=KOD", "Kód meny=KODMENY", "Názov meny=MENA"}
        << QStringList{"Kód=KOD", "Kód meny=KODMENY", "Mena=MENA"};
    QTest::newRow("accounts")
        << 29 << "Účet firmy" << "Zoznam účtov firmy"
        << QStringList{"Kód=KOD", "Účet=UCET", "Názov účtu=NAZOV", "Číslo účtu=CISUCET"}
        << QStringList{"Kód=KOD", "Názov=NAZOV", "Účet=UCET", "Pobočka=POBOCKA",
                       "Číslo účtu=CISUCET", "Typ=PBN"};
    QTest::newRow("banks") << 28 << "Kód bánky" << "Zoznam kódov bánk"
                           << QStringList{"Kód=KOD", "Kód banky=KODB", "Názov banky=NAZOV"}
                           << QStringList{"Kód=KOD", "Kód banky=KODB", "Názov banky=NAZOV"};
    QTest::newRow("constant symbols")
        << 38 << "Konštantný symbol" << "Zoznam konštantných symbolov"
        << QStringList{"Kód=KOD", "Konštantný symbol=KODKS", "Názov=NAZOV"}
        << QStringList{"Kód=KOD", "Konštantný symbol=KODKS", "Názov=NAZOV"};
    QTest::newRow("number series")
        << 37 << "Číselný rad" << "Zoznam číselných radov"
        << QStringList{"Kód=KOD", "Označenie=OZNACENIE"}
        << QStringList{"Kód=KOD", "Označenie=OZNACENIE", "Použi=POUZI", "Prefix=PREFIX",
                       "Počítadlo=POCITADLO", "Počet miest=POCMIEST"};
    QTest::newRow("transport") << 32 << "Spôsob dopravy" << "Spôsoby dopravy"
                               << QStringList{"Kód=KOD", "Názov=NAZOV"}
                               << QStringList{"Kód=KOD", "Názov=NAZOV"};
    QTest::newRow("payment forms") << 33 << "Forma úhrady" << "Formy úhrady"
                                   << QStringList{"Kód=KOD", "Názov=NAZOV"}
                                   << QStringList{"Kód=KOD", "Názov=NAZOV"};
    QTest::newRow("item texts") << 31 << "Položka faktúry" << "Zoznam položiek faktúr"
                                << QStringList{"Kód=KOD", "Text=TEXT"}
                                << QStringList{"Kód=KOD", "Text=TEXT", "MJ=MJ", "Cena=CENA",
                                               "Množstvo=MNOZSTVO"};
}

// Captions, list titles (also the print heading), orders and columns; every order is offered by
// the list window and sorts by its fields.
void TestInvoicingTables::lists() {
    QFETCH(int, module);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, columns);
    InvoicingFixture f;
    TfDbForm& m = f.module(module);
    QCOMPARE(m.windowTitle(), caption);
    // The list fields are filled only by prepareList, so they are read after this call.
    m.prepareList();
    QCOMPARE(m.list.listTitle, title);
    QCOMPARE(m.list.printHeading, QStringList{title});
    QStringList shownOrders, shownColumns;
    // value(i) yields an empty title when there are fewer titles than fields, so a missing title
    // shows up as a mismatch instead of an out-of-range access.
    for (int i = 0; i < m.list.orderFields.size(); ++i)
        shownOrders << m.list.orderTitles.value(i) + '=' + m.list.orderFields[i];
    for (int i = 0; i < m.list.printFields.size(); ++i)
        shownColumns << m.list.printTitles.value(i) + '=' + m.list.printFields[i];
    QCOMPARE(shownOrders, orders);
    QCOMPARE(shownColumns, columns);

    // Browse runs the queued callback while the list window is open, and commandBack ends it.
    TfBrowse browser(f.app);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), title);
        // The order combo must offer exactly one entry per order. Selecting each entry must set
        // the table order to that order's fields, for example "ROK;MESIAC" for tax levels.
        QCOMPARE(b.cbIndex->count(), int(orders.size()));
        for (int i = 0; i < orders.size(); ++i) {
            b.cbIndex->setCurrentIndex(i);
            b.selectOrder(i);
            QCOMPARE(m.table().order().toUpper(), orders[i].section('=', 1));
        }
        b.commandBack();
    });
    browser.Browse(module, TfBrowse::DefaultButtons(), false);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestInvoicingTables::itemListShowsVatOnlyToPayers_data() {
    QTest::addColumn<QString>("payer");
    QTest::addColumn<bool>("vatColumn");
    QTest::newRow("payer") << "A" << true;
    QTest::newRow("not a payer") << "N" << false;
}

void TestInvoicingTables::itemListShowsVatOnlyToPayers() {
    QFETCH(QString, payer);
    QFETCH(bool, vatColumn);
    InvoicingFixture f;
    // Module 31 is the item texts list, reached here as its TfTextfad form so that eDph can be
    // read.
    auto& m = f.module<TfTextfad>(31);
    // vatPayer is set before prepareList, because the DPH column is decided when the list is
    // built.
    f.app.vatPayer = payer;
    m.prepareList();
    QCOMPARE(m.list.printFields.contains("DPH"), vatColumn);
    QCOMPARE(m.list.printTitles.contains("DPH"), vatColumn);
    // The form asks for the rate either way.
    QVERIFY(m.eDph->isVisibleTo(&m));
}

// The list's sample column shows the next number of every series that issues numbers.
void TestInvoicingTables::seriesListShowsTheNextNumber() {
    InvoicingFixture f;
    // Row 1 is the seeded series with POUZI B and POCMIEST 3; only its prefix and counter are
    // changed here.
    QVERIFY(f.setFields(37, 1, {{"PREFIX", "2008/"}, {"POCITADLO", "12"}}));
    QVERIFY(f.addRow(37, {{"KOD", "2"}, {"OZNACENIE", "Dobropisy"}, {"POUZI", "C"},
                          {"PREFIX", "D"}, {"POCITADLO", "7"}, {"POCMIEST", "4"},
                          {"POSTFIX", "/08"}}));
    QVERIFY(f.addRow(37, {{"KOD", "3"}, {"OZNACENIE", "Nepoužitý"}, {"POUZI", "A"},
                          {"PREFIX", "X"}, {"POCITADLO", "1"}, {"POCMIEST", "2"}}));
    // Row 4 has no POUZI, and row 3 uses A; both of these produce an empty sample.
    QVERIFY(f.addRow(37, {{"KOD", "4"}, {"OZNACENIE", "Bez spôsobu"}, {"POCITADLO", "1"}}));
    Table& t = f.module(module::kCisrad).table();
    QStringList samples;
    // Rows are read in the table's current order, so the samples follow codes 1 to 4.
    for (t.first(); !t.eof(); t.next())
        samples << t.field("UKAZKA").asString();
    // The counter is zero-padded to POCMIEST digits between the prefix and the postfix. Row 1
    // gives "2008/" + "012" + "", and row 2 gives "D" + "0007" + "/08".
    QCOMPARE(samples, QStringList({"2008/012", "D0007/08", "", ""}));
}

void TestInvoicingTables::markedRowsPainted_data() {
    QTest::addColumn<int>("number");
    // Invoices and constant symbols both have an INDIK field, which the test sets on a new row.
    QTest::newRow("invoices") << int(module::kFak);
    QTest::newRow("constant symbols") << int(module::kKs);
}

// A list whose table carries the mark INDIK paints a marked row yellow with red text, and in
// blue with yellow text while it is current; the other rows keep the list's colours.
void TestInvoicingTables::markedRowsPainted() {
    QFETCH(int, number);
    InvoicingFixture f;
    Table& t = f.module(number).table();
    // New codes continue after the highest KOD already present, so the two added rows never
    // collide with seeded ones.
    const qint64 last = LastValue(t, "KOD", "KOD");
    QVERIFY(f.addRow(number, {{"KOD", QString::number(last + 1)}}));
    // Only the second added row is marked, so the list holds at least one marked row and at least
    // one unmarked row.
    QVERIFY(f.addRow(number, {{"KOD", QString::number(last + 2)}, {"INDIK", "A"}}));
    using Cell = std::pair<QColor, QColor>;
    QList<Cell> painted; // the marked row, then another row and the marked one being current
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = dynamic_cast<TfBrowse&>(d);
        const int indik = t.fieldIndex("INDIK");
        int marked = -1;
        // The marked row is found by scanning for INDIK "A"; if several rows were marked, the last
        // one would win.
        for (int row = 0; row < b.model->rowCount(); ++row)
            if (t.valueAt(row, indik).toString() == "A")
                marked = row;
        QVERIFY(marked >= 0);
        // Another row always exists, because two rows were added; this picks row 1 when the marked
        // row is first, and row 0 otherwise.
        const int other = marked == 0 ? 1 : 0;
        auto cell = [&](int row) {
            const QModelIndex at = b.model->index(row, 0);
            return Cell(b.model->data(at, Qt::BackgroundRole).value<QColor>(),
                        b.model->data(at, Qt::ForegroundRole).value<QColor>());
        };
        // With another row current, the marked row is painted in its not-current colours.
        b.grid->setCurrentIndex(b.model->index(other, 0));
        painted << cell(marked);
        b.grid->setCurrentIndex(b.model->index(marked, 0));
        // Once the marked row is current, the other row must differ from the first marked pair,
        // and the marked row takes the current-row colours.
        painted << cell(other) << cell(marked);
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(number, TfBrowse::DefaultButtons(), false);
    QCOMPARE(painted.size(), 3);
    // Not current: yellow background with red text; current, below: blue background with yellow
    // text.
    QCOMPARE(painted[0], Cell(QColor(255, 255, 0), QColor(255, 0, 0)));
    QVERIFY(painted[1] != painted[0]);
    QCOMPARE(painted[2], Cell(QColor(0, 0, 255), QColor(255, 255, 0)));
}

VIDORAW_TEST(TestInvoicingTables)
#include "test_invoicingtables.moc"
