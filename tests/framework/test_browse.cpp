/*
 * Drives TfBrowse lists over the fixture's fruit module through the scripted interaction. Each
 * test queues a dialog script and then calls Browse, LookupOrPick or PrintList. The script runs
 * while the list is open: it reads the grid, the buttons and the table, then closes the list with
 * commandBack or a key. Results go into locals captured by reference and are compared only after
 * the modal call returns. A queueDialog call inside a script answers the form that a later key
 * press opens, so scripts must be queued in the order their dialogs appear.
 */
#include "core/serverhelpers.h"
#include "frameworkfixture.h"
#include "framework/tablemodel.h"
#include "reports/format/reportformat.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {
// Collects the captions of the enabled buttons in the order of b.buttons, so comparing against a
// fixed list also checks the order of the buttons.
QStringList Enabled(TfBrowse& b) {
    QStringList out;
    for (QPushButton* p : b.buttons)
        if (p->isEnabled())
            out << p->text();
    return out;
}
} // namespace

// Qt Test runs each private slot as one test; a slot named X_data supplies rows that QFETCH reads
// in X, which then runs once per row.
class TestBrowse : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowTheTable();
    void stoppedServerKeepsListAndForm();
    void incrementalSearchByFieldType_data();
    void incrementalSearchByFieldType();
    void typingIntoAMultiFieldOrderStays();
    void typedTextOutsideCodePage1250Refused();
    void pickListBackAnswersFalse();
    void pickListPicks();
    void lookupFindsThroughAFilter();
    void deleteAllAsksTwiceAndCounts_data();
    void deleteAllAsksTwiceAndCounts();
    void printListWritesTheReport();
    void sortOrderRemembered();
    void savedRecordBecomesCurrent_data();
    void savedRecordBecomesCurrent();
    void popupFromTheKeyboard_data();
    void popupFromTheKeyboard();
};

// Opens the list with no records, captures the enabled buttons, adds one record through F2, and
// captures them again. The two captures show which commands need a current record.
void TestBrowse::buttonsFollowTheTable() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    // Removes the three seeded rows, so the first capture shows only the commands that work
    // without a record.
    QVERIFY(f.db->emptyTable(m.table().tableName(), nullptr));
    QStringList empty, full;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        empty = Enabled(b);
        // Queued before F2 so that it is waiting when the add form opens. It types a non-empty
        // name and a decimal price, both of which pass CheckFields, and then saves.
        f.ui.queueDialog([](QDialog& form) {
            auto& fr = As<TfOvocied>(form);
            fr.eNazov->setText("Kiwi");
            fr.eCena->setText("1");
            fr.pressOk();
        });
        QTest::keyClick(b.grid, Qt::Key_F2);
        full = Enabled(b);
        // One row confirms that the save reached the list before the second capture is compared.
        QCOMPARE(b.model->rowCount(), 1);
        QTest::keyClick(b.grid, Qt::Key_Escape);
    });
    TfBrowse browser(f.app);
    // Browse runs modally until the script's Escape; the test expects it to answer false when the
    // list is left this way.
    QVERIFY(!browser.Browse(kFruit, TfBrowse::DefaultButtons(), false));
    QCOMPARE(empty, QStringList({"Pridaj", "Späť", "Pomoc", "Iné"}));
    QCOMPARE(full, QStringList({"Pridaj", "Kópia", "Zmaž", "Oprav", "Index", "Hľadaj", "Ukáž",
                                "Tlač", "Späť", "Pomoc", "Iné"}));
    QVERIFY(f.ui.verifyNoSurprises());
}

// The server stops while a list is open: the list keeps its rows and says that the server does
// not answer, a new record is not offered code 1, an edited record stays in its form with the
// loss said, and it is saved once the server is back.
void TestBrowse::stoppedServerKeepsListAndForm() {
    if (!TestServerConfigured())
        QSKIP("needs PostgreSQL (VIDORAW_TEST_PG)");
    PrivateServer server;
    QString err;
    QVERIFY2(server.start(&err), qPrintable(err));
    // Made before the fixture and kept in scope to the end, so the fixture's Database::open and
    // every later call run while the override is in place.
    TestServerOverride onServer(server.conninfo());
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    // Reads column 1 of every model row, which holds the names in the order the list shows them.
    auto names = [](TfBrowse& b) {
        QStringList out;
        for (int r = 0; r < b.model->rowCount(); ++r)
            out << b.model->data(b.model->index(r, 1), Qt::DisplayRole).toString();
        return out;
    };
    QStringList during;
    QString said;
    bool saidWhileLost = false, saidAfter = true;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // Halts the server while the list is open. RefreshStep then tries to reload, and the test
        // expects the rows already shown to survive and lServer to become visible.
        QVERIFY(server.halt());
        b.RefreshStep();
        during = names(b);
        saidWhileLost = !b.lServer->isHidden();
        said = b.lServer->text();
        // Adding needs a new code. With the server down, the expected result is only a notice, the
        // first of the two checked later, and no form opens, so no script is queued for it.
        b.commandAdd(); // refused before any form opens
        // The first OK, made while the server is halted, must keep the form open with the typed
        // name. After resume, the second OK must save and close the form.
        f.ui.queueDialog([&](QDialog& form) {
            auto& fr = As<TfOvocied>(form);
            fr.eNazov->setText("Jablko zelené");
            fr.pressOk();
            QVERIFY(fr.isVisible());
            QCOMPARE(fr.eNazov->text(), QString("Jablko zelené"));
            QVERIFY(server.resume());
            fr.pressOk();
            QVERIFY(!fr.isVisible());
        });
        b.commandEdit();
        // Read after the edit form has closed: the label is expected to be hidden again once the
        // save has succeeded.
        saidAfter = !b.lServer->isHidden();
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(during, QStringList({"Jablko", "Hruška", "Čerešňa"}));
    QVERIFY2(saidWhileLost && said.startsWith("Server databázy neodpovedá"), qPrintable(said));
    QVERIFY(!saidAfter);
    const QStringList notices = f.ui.takeNoticeTexts();
    // Exactly two notices are expected: one from the refused add and one from the failed first
    // save. The second must not blame another user.
    QCOMPARE(notices.size(), 2);
    QVERIFY2(notices[0].contains("posledný kód") && notices[0].contains("Spojenie so serverom"),
             qPrintable(notices[0]));
    QVERIFY2(notices[1].contains("Spojenie so serverom") && !notices[1].contains("iným užívateľom"),
             qPrintable(notices[1]));
    // Record 1 carries the edited name and the count stays at 3, so the retried save updated the
    // record and did not add one.
    QVERIFY(FindByKey(m.table(), "KOD", 1));
    QCOMPARE(m.table().field("NAZOV").asString(), QString("Jablko zelené"));
    QCOMPARE(m.table().recordCount(), 3);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestBrowse::incrementalSearchByFieldType_data() {
    QTest::addColumn<int>("order"); // entry of the sort-order box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // name of the record it stands on
    QTest::addColumn<bool>("beeps");
    // Order entries follow list.orderFields: 0 is KOD, 1 is NAZOV, 2 is CENA. Each row starts on
    // Jablko. Typing "hr" lands on Hruška. Typing "2,1" lands on Čerešňa (4,75), because Hruška at
    // 2 is below 2,1. Text that does not parse as the field's type leaves the position on Jablko.
    QTest::newRow("text") << 1 << "hr" << "Hruška" << false;
    QTest::newRow("text, č after c") << 1 << "Č" << "Čerešňa" << false;
    QTest::newRow("decimal") << 2 << "2,1" << "Čerešňa" << false;
    QTest::newRow("bad decimal stays") << 2 << "2x" << "Jablko" << true;
    QTest::newRow("integer") << 0 << "2" << "Hruška" << false;
    QTest::newRow("bad integer stays") << 0 << "-2" << "Jablko" << true;
}

void TestBrowse::incrementalSearchByFieldType() {
    QFETCH(int, order);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, beeps);
    // The beeps column is fetched but not checked in this test.
    Q_UNUSED(beeps);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QString at;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // Sets the box and calls selectOrder directly; every test here uses this same pair to
        // switch the order.
        b.cbIndex->setCurrentIndex(order);
        b.selectOrder(order);
        // Places the table on Jablko first, so every row starts from the same record whatever the
        // order.
        QVERIFY(FindByKey(m.table(), "NAZOV", "Jablko"));
        b.incrementalSearch(typed);
        at = m.table().field("NAZOV").asString();
        // After the search, the grid's current row must match the table's record number.
        QCOMPARE(b.grid->currentIndex().row(), m.table().recNo());
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(at, expected);
}

void TestBrowse::typingIntoAMultiFieldOrderStays() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    IndexDefs indexes = TfOvocied::Schema().indexes;
    indexes << IndexDef::Secondary("NazovCena", {"NAZOV", "CENA"}, true);
    // Rebuilds the table's indexes with a fourth, two-field index. The matching order entry
    // appended to the list becomes entry 3 of the box.
    QVERIFY(f.db->redefineIndexes(m.table().tableName(), indexes, nullptr));
    m.list.orderFields << "NAZOV;CENA";
    m.list.orderTitles << "Názov a cena";
    int before = -1, after = -1;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        b.cbIndex->setCurrentIndex(3);
        b.selectOrder(3);
        // An order over two fields allows no incremental search, so the search box is disabled.
        QVERIFY(!b.eHladanie->isEnabled());
        b.grid->setCurrentIndex(b.model->index(0, 0));
        before = b.grid->currentIndex().row();
        // "1" starts the code of the last row, "j" its name.
        for (char c : {'1', 'j', 'J'})
            QTest::keyClick(b.grid, c);
        // The row is 0 both before and after: keys that would match the code or the name of the
        // last row leave the grid in place.
        after = b.grid->currentIndex().row();
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(before, 0);
    QCOMPARE(after, 0);
}

void TestBrowse::typedTextOutsideCodePage1250Refused() {
    FrameworkFixture f;
    f.fruit();
    QString box;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        b.cbIndex->setCurrentIndex(1);
        b.selectOrder(1);
        // Sends each character to the search box as key text. The Cyrillic letter, which code page
        // 1250 cannot hold, is expected to be dropped and the Latin ones kept, giving "Hr".
        for (QString c : {"H", "ы", "r"})
            QTest::sendKeyEvent(QTest::Click, b.eHladanie, Qt::Key_unknown, c, Qt::NoModifier);
        box = b.eHladanie->text();
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(box, QString("Hr"));
}

void TestBrowse::pickListBackAnswersFalse() {
    FrameworkFixture f;
    f.fruit();
    QLineEdit key, name;
    key.setText("Neexistuje");
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // The select button is enabled in a list opened for lookup, so a pick is possible; Escape
        // leaves without picking.
        QVERIFY(b.button(TfBrowse::sVyber)->isEnabled());
        QTest::keyClick(b.grid, Qt::Key_Escape);
    });
    // The key text is looked up in NAZOV and the value of CENA goes into name. An unknown key
    // opens the list, and leaving it keeps key unchanged and name empty.
    QVERIFY(!LookupOrPick(f.app, kFruit, "NAZOV", "CENA", PickMode::LookUp, &name, &key));
    QCOMPARE(key.text(), QString("Neexistuje"));
    QCOMPARE(name.text(), QString());
    // A key that exists needs no list.
    key.setText("hruška");
    // The lower-case "hruška" still finds Hruška without opening a list, so no dialog is queued,
    // and name takes its price 2.
    QVERIFY(LookupOrPick(f.app, kFruit, "NAZOV", "CENA", PickMode::LookUp, &name, &key));
    QCOMPARE(name.text(), QString("2"));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestBrowse::pickListPicks() {
    FrameworkFixture f;
    f.fruit();
    QLineEdit key, name;
    key.setText("Hr");
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // Mode 3: the record commands are off in the pick list.
        QVERIFY(!b.button(TfBrowse::sPridaj)->isEnabled());
        QVERIFY(!b.button(TfBrowse::sUkaz)->isEnabled());
        QTest::keyClick(b.grid, Qt::Key_Return);
    });
    // PickReadOnly opens the list positioned at the nearest key to "Hr". Return picks that record:
    // key is rewritten to the full name and name receives KOD.
    QVERIFY(LookupOrPick(f.app, kFruit, "NAZOV", "KOD", PickMode::PickReadOnly, &name, &key));
    QCOMPARE(key.text(), QString("Hruška")); // placed on the nearest key and picked
    QCOMPARE(name.text(), QString("2"));
}

void TestBrowse::lookupFindsThroughAFilter() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QVERIFY(m.table().setFilterText("KOD = 1"));
    m.table().setFiltered(true);
    QLineEdit key, name;
    key.setText("Čerešňa");
    // Čerešňa has code 3 and so lies outside the KOD = 1 filter. It is still found without a list,
    // and afterwards the filter is still on with its single record.
    QVERIFY(LookupOrPick(f.app, kFruit, "NAZOV", "CENA", PickMode::LookUp, &name, &key));
    QCOMPARE(name.text(), QString("4,75"));
    QVERIFY(m.table().isFiltered());
    QCOMPARE(m.table().recordCount(), 1);
}

void TestBrowse::deleteAllAsksTwiceAndCounts_data() {
    QTest::addColumn<int>("answer"); // to the question on the current record
    QTest::addColumn<int>("left");   // records the deletion of all finds
    // Answer 1 to the first question deletes the current record, so 2 remain for the delete-all
    // count. Answer 0 keeps it, and all 3 are counted.
    QTest::newRow("current record deleted first") << 1 << 2;
    QTest::newRow("current record kept") << 0 << 3;
}

void TestBrowse::deleteAllAsksTwiceAndCounts() {
    QFETCH(int, answer);
    QFETCH(int, left);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    // Alt+F8 is F8 first: the current record, then all of them.
    f.ui.queueAnswer(answer);
    // The two yes answers go to the two questions of the delete-all step, in the order they are
    // asked.
    f.ui.queueAnswer(1);
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // QTRY_VERIFY polls until this dialog is no longer visible, so the script returns only
        // after the dialog has closed by itself.
        f.ui.queueDialog([](QDialog& form) { QTRY_VERIFY(!form.isVisible()); });
        QTest::keyClick(b.grid, Qt::Key_F8, Qt::AltModifier);
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    const QString n = QString::number(left);
    // The record count n appears inside both delete-all questions and in the final notice, which
    // ties the count to the first answer.
    QCOMPARE(f.ui.questions,
             QStringList({"Mám naozaj zmazať tento záznam ?",
                          "Mám naozaj vymazať všetky záznamy(" + n + ")?",
                          "Ste si naozaj istí, že mám vymazať všetky záznamy(" + n + ")?"}));
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(shown.last().text,
             "Mazanie záznamov je ukončené, vymazali sme: " + n + " záznamov!");
    // The table is empty in both cases: the delete-all step removes whatever the first question
    // left.
    QVERIFY(IsTableEmpty(m.table()));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestBrowse::printListWritesTheReport() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    const QString file = f.configDir.filePath("zost1.zst");
    f.app.reports.setReportFileName(file);
    f.app.reports.setViewerProgram(QCoreApplication::applicationFilePath()); // any program will do
    QStringList launched;
    // Replaces the fixture's launcher so the arguments handed to the viewer are captured and
    // nothing is started. Returning true reports a successful start.
    f.app.reports.setLauncher([&](const QString&, const QStringList& args) {
        launched = args;
        return true;
    });
    // The filter keeps codes 2 and 3, so Jablko must not appear in the report while Hruška must.
    QVERIFY(m.table().setFilterText("KOD > 1"));
    m.table().setFiltered(true);
    // Queues 0 as the answer to the choice of output device that PrintList asks for.
    f.ui.queueOutputDevice(0);
    TfBrowse browser(f.app);
    // Called without Browse, so no dialog script is queued. The second argument is expected to
    // appear as a text box in the report, next to the list's own heading.
    QVERIFY(m.PrintList(&browser, "Len drahšie"));
    QCOMPARE(launched, QStringList({QFileInfo(file).absoluteFilePath()}));
    ReportDocument doc;
    QVERIFY(LoadReport(file, doc));
    QStringList texts;
    // Only the text boxes of the first page are collected; other object kinds are skipped.
    for (const ReportObject& o : doc.pages[0].objects)
        if (o.kind == kBoxText)
            texts << o.text;
    QVERIFY(texts.contains("Zoznam ovocia"));
    QVERIFY(texts.contains("Len drahšie"));
    QVERIFY(texts.contains("Hruška"));
    QVERIFY(!texts.contains("Jablko")); // filtered out
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestBrowse::sortOrderRemembered() {
    FrameworkFixture f;
    f.fruit();
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        b.cbIndex->setCurrentIndex(1);
        b.selectOrder(1);
        b.commandBack();
    });
    int entry = -1;
    f.ui.queueDialog([&](QDialog& d) {
        entry = As<TfBrowse>(d).cbIndex->currentIndex();
        As<TfBrowse>(d).commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    // Two modal runs in a row. The first script switches to entry 1; the second reads the box as
    // it opens, before changing anything.
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(entry, 1);
    // The key INDEX7 carries the module number kFruit, which is 7. The remembered entry must be 1
    // both in the reopened box and in the settings file.
    QCOMPARE(IniFile("VIDORAW.INI").readInteger("POLOHA", "INDEX7"), 1);
}

void TestBrowse::savedRecordBecomesCurrent_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row"); // in the name order, from Čerešňa, Hruška, Jablko
    // Starts on Hruška in name order. Adding Banán puts it first (row 0). Copying as Figa gives
    // Čerešňa, Figa, Hruška, Jablko (row 1). Editing Hruška to Zeler gives Čerešňa, Jablko, Zeler
    // (row 2).
    QTest::newRow("added") << int(Qt::Key_F2) << "Banán" << 0;
    QTest::newRow("copied") << int(Qt::Key_F12) << "Figa" << 1;
    QTest::newRow("edited, moved by its key") << int(Qt::Key_F6) << "Zeler" << 2;
}

// After a save the list stands on the record just saved, wherever the order put it.
void TestBrowse::savedRecordBecomesCurrent() {
    QFETCH(int, key);
    QFETCH(QString, name);
    QFETCH(int, row);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QString current;
    int gridRow = -1;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        b.cbIndex->setCurrentIndex(1);
        b.selectOrder(1);
        b.grid->setCurrentIndex(b.model->index(1, 0)); // Hruška
        // The same form script serves whichever form the key opens: add, copy or edit. It types
        // the name and price 1, then saves.
        f.ui.queueDialog([&](QDialog& form) {
            auto& fr = As<TfOvocied>(form);
            fr.eNazov->setText(name);
            fr.eCena->setText("1");
            fr.pressOk();
        });
        // The key opens the form modally. After it returns, both the grid row and the table's
        // current record must point at the saved record.
        QTest::keyClick(b.grid, Qt::Key(key));
        gridRow = b.grid->currentIndex().row();
        current = m.table().field("NAZOV").asString();
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(current, name);
    QCOMPARE(gridRow, row);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestBrowse::popupFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// A list without the Filter button (the vouchers list) reaches its filter commands only
// through the middle mouse button; from the keyboard they come as a submenu of the popup.
void TestBrowse::popupFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FrameworkFixture f;
    f.fruit();
    QStringList items, filterItems;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // The Filter button is disabled on the fruit list, which matches the case described above.
        QVERIFY(!b.button(TfBrowse::sFilter)->isEnabled());
        // The popup opens inside keyClick and blocks, so the timer is set beforehand and fires
        // from the popup's event loop. It records the top-level entries and any submenu entries,
        // then closes the menu so that keyClick returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                items << a->text();
                // Only an entry that has a submenu contributes to filterItems; the expected lists
                // show that this is the final entry.
                if (a->menu())
                    for (QAction* sub : a->menu()->actions())
                        if (!sub->isSeparator())
                            filterItems << sub->text();
            }
            menu->close();
        });
        QTest::keyClick(b.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(items, QStringList({"&Hľadaj", "&Nastav pohľad", "&Počet záznamov", "&Export pre Excel",
                                 "&Import z Excelu", "Hromadné &dosadenie", "&Obnov", "&Filter"}));
    QCOMPARE(filterItems, QStringList({"&Výber z existujúcich", "&Nový filter", "&Zruš filter",
                                       "&Filtrovací reťazec"}));
    QVERIFY(f.ui.verifyNoSurprises()); // Shift+F10 does not print
}

VIDORAW_TEST(TestBrowse)
#include "test_browse.moc"
