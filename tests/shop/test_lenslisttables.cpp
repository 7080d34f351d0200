/*
 * Checks the eight lens-list modules against a fresh data directory. For each, the registry holds
 * a schema but reports the module unregistered, and its table appears only when OpenTable creates
 * it. The new table must be empty, with KOD first and then the schema's fields, and its secondary
 * indexes must match the schema, ignore case, and come through DefineIndexes unchanged. The row
 * then opens the module's browse and checks its title, its order choices and the table order each
 * choice sets. A second test checks that the contact-lens list shows each supplier's name in an
 * NAZOVF column.
 */
#include "shopfixture.h"
#include "testmain.h"

#include <QComboBox>

using namespace vidoraw;
using namespace vidoraw::test;

// The eight lens lists: their tables as a new data directory gets them, their reindexing and
// their list definitions.
class TestLensListTables : public QObject {
    Q_OBJECT
private slots:
    void tablesAndLists_data();
    void tablesAndLists();
    void contactLensListShowsTheSupplier();
};

// Columns: fields lists the stored columns after KOD in table order, indexes the secondary index
// names in creation order, orders the browse's order captions, and printTitles the column titles
// of the printed list.
void TestLensListTables::tablesAndLists_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("fields");  // after KOD
    QTest::addColumn<QStringList>("indexes"); // secondary, in order
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("printTitles");
    const QStringList codeAndName{"Kód", "Názov"};
    QTest::newRow("lens types") << 52 << "typskl.db" << "Typ skiel" << QStringList{"NAZOV"}
                                << QStringList{"Nazov"} << "Zoznam typov skiel"
                                << "Zoznam typov skiel" << codeAndName << codeAndName;
    QTest::newRow("frame types") << 53 << "typram.db" << "Typ rámu" << QStringList{"NAZOV"}
                                 << QStringList{"Nazov"} << "Zoznam typov rámov"
                                 << "Zoznam typov rámov" << codeAndName << codeAndName;
    QTest::newRow("contact-lens types")
        << 56 << "typks.db" << "Typ kontaktných šošoviek" << QStringList{"NAZOV", "KODF"}
        << QStringList{"Kodf", "Nazov"} << "Zoznam typov kontaktných šošoviek"
        << "Zoznam typov kontaktných šošoviek" << QStringList{"Kód", "Názov", "Kód firmy"}
        << QStringList{"Kód", "Názov", "Kód firmy"};
    QTest::newRow("adjustments") << 40 << "UPRAVA.DB" << "Úprava šošovky" << QStringList{"NAZOV"}
                                 << QStringList{"Nazov"} << "Zoznam úprav" << "Zoznam úprav"
                                 << codeAndName << codeAndName;
    QTest::newRow("diameters") << 41 << "PRIEMER.DB" << "Priemer" << QStringList{"NAZOV"}
                               << QStringList{"Nazov"} << "Zoznam priemerov" << "Zoznam priemerov"
                               << codeAndName << codeAndName;
    // Dioptres offer only two orders but print seven columns: both ranges and the cylinder.
    QTest::newRow("dioptres") << 42 << "DIOP.DB" << "Dioptrie"
                              << QStringList{"NAZOV", "DIOPOD1", "DIOPDO1", "DIOPOD2", "DIOPDO2",
                                             "CYLIN"}
                              << QStringList{"Nazov"} << "Zoznam dioptrií" << "Zoznam dioptrií"
                              << codeAndName
                              << QStringList{"Kód", "Názov", "Od", "Do", "Od", "Do", "Cylinder"};
    QTest::newRow("assortment") << 43 << "SORTIM.DB" << "Položka sortimentu"
                                << QStringList{"KODP", "NAZOV"} << QStringList{"Nazov", "Kodp"}
                                << "Zoznam šošoviek - sortiment" << "Zoznam šošoviek - sortiment"
                                << QStringList{"Kód", "Názov", "Kód pomôcky"}
                                << QStringList{"Kód", "Názov", "Kód opt. pomôcky"};
    // Suppliers are the only row whose list title differs from its print heading and whose printed
    // columns differ from its browse orders.
    QTest::newRow("suppliers") << 44 << "FIRMAO.DB" << "Firma - dodávateľ šošoviek"
                               << QStringList{"NAZOV", "ULICA", "DODPOSTA", "PSC", "ICO", "DICO",
                                              "TELEFON", "FAX"}
                               << QStringList{"Dodposta", "Ico", "Nazov"}
                               << "Zoznam - dodávateľov šošoviek"
                               << "Zoznam firiem - dodávateľov šošoviek"
                               << QStringList{"Kód", "Názov", "Dodávacia pošta", "IČO"}
                               << QStringList{"Kód", "Názov", "Ulica", "PSČ", "Dodávacia pošta"};
}

void TestLensListTables::tablesAndLists() {
    QFETCH(int, module);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, indexes);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, printTitles);
    ShopFixture f;
    const std::optional<TableSchema> schema = f.app.registry.schema(module);
    QVERIFY(schema && !f.app.registry.isRegistered(module));
    auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(module));
    QVERIFY(m);
    QCOMPARE(m->windowTitle(), caption);
    // A fresh data directory has no table file until OpenTable creates one.
    QVERIFY(!m->table().exists());
    QVERIFY(m->OpenTable());
    Table& t = m->table();
    QCOMPARE(t.tableName(), file);
    QCOMPARE(t.recordCount(), 0);
    // fieldDefs may reach past the stored fields, so only the first tableFieldCount entries are
    // compared with the schema.
    const FieldDefs defs = t.fieldDefs().mid(0, t.tableFieldCount());
    QCOMPARE(defs, schema->fields);
    QStringList names;
    for (const FieldDef& d : defs)
        names << d.name;
    QCOMPARE(names, QStringList{"KOD"} + fields);
    QCOMPARE(defs.first().type, 'F');

    // The secondary indexes ignore case when made and after a reindex alike.
    const IndexDefs created = f.db->indexDefs(file);
    QCOMPARE(created, schema->indexes);
    QStringList secondary;
    // Index 0 is the primary one; every index after it must ignore case.
    for (const IndexDef& d : created.mid(1)) {
        secondary << d.name;
        QVERIFY2(d.caseInsensitive, qPrintable(d.name));
    }
    QCOMPARE(secondary, indexes);
    QString error;
    // Rebuilding the indexes must leave their definitions exactly as they were created.
    QVERIFY2(m->DefineIndexes(t, &error), qPrintable(error));
    QCOMPARE(f.db->indexDefs(file), created);

    QCOMPARE(m->list.listTitle, title);
    QCOMPARE(m->list.printHeading, QStringList{heading});
    QCOMPARE(m->list.printTitles, printTitles);
    // One print field for each print title.
    QCOMPARE(m->list.printFields.size(), printTitles.size());
    // A single row with code 1, so the browse has a record to show.
    QVERIFY(f.addRow(module, {{"KOD", "1"}}));
    TfBrowse browser(f.app);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), title);
        QStringList entries;
        for (int i = 0; i < b.cbIndex->count(); ++i)
            entries << b.cbIndex->itemText(i);
        QCOMPARE(entries, orders);
        for (int i = 0; i < orders.size(); ++i) {
            // Each order choice must set the table's order to the matching orderFields entry,
            // compared without regard to case.
            b.selectOrder(i);
            QCOMPARE(t.order().toUpper(), m->list.orderFields[i].toUpper());
        }
        QVERIFY(!b.button(TfBrowse::sFilter)->isEnabled());
        b.commandBack();
    });
    // Browse shows the list and runs the queued callback, which closes it with commandBack.
    browser.Browse(module, TfBrowse::DefaultButtons(), false);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestLensListTables::contactLensListShowsTheSupplier() {
    ShopFixture f;
    f.seed();
    TfDbForm& m = f.module(module::kTypks);
    TfBrowse browser(f.app);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // NAZOVF is not among the contact-lens type's stored fields, yet the browse model must
        // offer it as a column.
        const int column = b.model->columnOf("NAZOVF");
        QVERIFY(column >= 0);
        QStringList shown;
        for (int row = 0; row < b.model->rowCount(); ++row)
            shown << b.model->data(b.model->index(row, column), Qt::DisplayRole).toString();
        // One supplier name for each seeded type, in the model's row order.
        QCOMPARE(shown, QStringList({"Lens Juh", "Optika Sever"}));
        b.commandBack();
    });
    browser.Browse(module::kTypks, TfBrowse::DefaultButtons(), false);
    // Browsing changed nothing: the two seeded records are still all there is.
    QCOMPARE(m.table().recordCount(), 2);
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestLensListTables)
#include "test_lenslisttables.moc"
