/*
 * Drives the six code-list forms through a scripted interaction. Each test queues handlers on the
 * fixture's ui and then calls a module's AddRecord, CopyRecord, EditRecord or ShowRecord. The form
 * opens and runs the queued handler against itself. The test then checks the return value, the
 * table's current record, and the notices and questions the ui recorded. A saved record returns 1,
 * and leaving without saving returns 0. A failed check on OK keeps the form open, records one
 * notice titled "Chyba", and moves the focus to the offending field in the incorrect colour. The
 * last test shows that the import and the bulk set rebuild the municipality key too.
 */
#include "codelistsfixture.h"
#include "testmain.h"

#include "framework/bulkset.h"
#include "importrun.h"

#include <QPushButton>

using namespace vidoraw;
using namespace vidoraw::test;

// Record operations and the checks on OK of the six code-list forms.
class TestCodeListForms : public QObject {
    Q_OBJECT
private slots:
    void addCopyEditShowDelete();
    // QTest runs the slot of the same name once for each newRow added here, and QFETCH reads that
    // row's columns.
    void checksFailInOrder_data();
    void checksFailInOrder();
    void acceptedSaves();
    void municipalityKeyWhoeverWrites_data();
    void municipalityKeyWhoeverWrites();
};

void TestCodeListForms::addCopyEditShowDelete() {
    CodeListsFixture f;
    // The fixture is not seeded, so the states table holds only its fresh record (code 1, SK), and
    // the form offers code 2 for the next record.
    auto& m = f.module<TfStatd>(12);

    // Add: the abbreviation goes in capitals, diacritics included.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfStatd>(d);
        QCOMPARE(form.windowTitle(), QString("Štát"));
        QCOMPARE(form.eKod->text(), QString("2"));
        QVERIFY(form.eKod->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), form.eSkratka);
        // Blanks are trimmed and the text is upper-cased, diacritics included: " čr " is saved as
        // "ČR", and the trailing blank of the name is dropped as well.
        form.eSkratka->setText(" čr ");
        form.eNazov->setText("Česká republika ");
        form.pressOk();
        // pressOk runs the checks and closes the form within the call, so the handler can check
        // visibility right away.
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.AddRecord(), 1);
    QVERIFY(FindByKey(m.table(), "KOD", 2));
    QCOMPARE(m.table().field("SKRATKA").asString(), QString("ČR"));
    QCOMPARE(m.table().field("NAZOV").asString(), QString("Česká republika"));

    // Copy: the copied abbreviation is a duplicate until it is changed.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfStatd>(d);
        // A copy takes the next code, 3, and the current record's fields, so its abbreviation "ČR"
        // clashes with record 2.
        QCOMPARE(form.eKod->text(), QString("3"));
        QCOMPARE(form.eNazov->text(), QString("Česká republika"));
        // The first OK fails on that duplicate and leaves the form open on the abbreviation. Only
        // the second OK, after "pl" is typed, saves.
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.eSkratka);
        form.eSkratka->setText("pl");
        form.eNazov->setText("Poľsko");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.CopyRecord(), 1);
    // The duplicate produced exactly one notice, although OK was pressed twice.
    const QList<RecordedNotice> duplicate = f.ui.takeNotices();
    QCOMPARE(TextsOf(duplicate), QStringList({"Duplicitná skratka štátu!"}));
    QCOMPARE(duplicate[0].title, QString("Chyba"));

    // Edit: the focus starts on the name; the record's own abbreviation is no duplicate.
    QVERIFY(FindByKey(m.table(), "KOD", 1));
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfStatd>(d);
        QCOMPARE(QApplication::focusWidget(), form.eNazov);
        QCOMPARE(form.eSkratka->text(), QString("SK"));
        form.eNazov->setText("Slovensko");
        // Ctrl+End acts as OK here: the form closes and EditRecord returns 1 with the new name
        // saved.
        QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.EditRecord(), 1);
    QCOMPARE(m.table().field("NAZOV").asString(), QString("Slovensko"));

    // Edit abandoned: Späť asks, and nothing is written.
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfStatd>(d);
        form.eNazov->setText("Zahodené");
        form.pressBack();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.EditRecord(), 0);
    // The question is compared with its leading blank, exactly as the form asks it.
    QCOMPARE(f.ui.questions, QStringList({" Mám naozaj ukončiť editáciu bez uchovania?"}));
    QCOMPARE(m.table().field("NAZOV").asString(), QString("Slovensko"));
    // The recorded questions are cleared so the Show step below can prove it asked none.
    f.ui.clear();

    // Show: nothing to confirm, Escape closes at once.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfStatd>(d);
        // Show mode disables OK, makes the fields read-only and starts on Späť, so Escape leaves
        // without a question.
        QVERIFY(!form.bbOk->isEnabled());
        QVERIFY(form.eNazov->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), form.bbSpat);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.ShowRecord(), 0);
    QVERIFY(f.ui.questions.isEmpty());

    // Delete from the list: the form shows the record and asks.
    TfBrowse browser(f.app);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), QString("Zoznam štátov"));
        QVERIFY(FindByKey(m.table(), "KOD", 3));
        b.syncGridToTable();
        b.commandDelete();
        b.commandBack();
    });
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfStatd>(d);
        QCOMPARE(form.eSkratka->text(), QString("PL"));
        QVERIFY(!form.bbOk->isVisible());
        // The delete form has no OK button and closes after the question rather than inside the
        // handler's call, so the check polls until it is hidden.
        QTRY_VERIFY(!form.isVisible());
    });
    f.ui.queueAnswer(1);
    QVERIFY(!browser.Browse(module::kStat, TfBrowse::DefaultButtons(), false));
    QCOMPARE(f.ui.questions, QStringList({"Mám naozaj zmazať tento záznam ?"}));
    // Three records existed (SK, ČR, PL); deleting PL leaves 2.
    QCOMPARE(m.table().recordCount(), 2);
    QVERIFY(!FindByKey(m.table(), "SKRATKA", "PL"));
    QVERIFY(f.ui.verifyNoSurprises());
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
}

void TestCodeListForms::checksFailInOrder_data() {
    // Module numbers as f.module uses them in these tests: 5 post offices (TfPscd), 6
    // municipalities (TfObecd), 7 districts, 8 titles (TfTituld), 12 states (TfStatd), 20 persons
    // (TfOsobad).
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("edit"); // edit the first record instead of adding
    QTest::addColumn<QStringList>("typed"); // FIELD=value
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString pscLength = "Poštové smerovacie číslo musí mať 5 číslic!";
    // The post office is empty too, yet the message concerns the postal code, so the postal code
    // is checked before the post office.
    QTest::newRow("postal code too short") << 5 << false << QStringList{"PSC=8101", "POSTA="}
                                           << pscLength << "PSC";
    // Six digits between blanks still fail the length rule, while the valid post office "X" is
    // never reached.
    QTest::newRow("postal code too long") << 5 << false << QStringList{"PSC= 811011 ", "POSTA=X"}
                                          << pscLength << "PSC";
    QTest::newRow("postal code with a letter")
        << 5 << false << QStringList{"PSC=81a01", "POSTA="}
        << "Poštové smerovacie číslo musí byť tvorené číslicami, t.j. znakmi 0-9 !" << "PSC";
    // The seeded data already holds postal code 81101.
    QTest::newRow("postal code taken") << 5 << false << QStringList{"PSC=81101", "POSTA=Iná"}
                                       << "Duplicitné poštové smerovacie číslo!" << "PSC";
    // A post office of blanks only counts as empty.
    QTest::newRow("post office empty") << 5 << false << QStringList{"PSC=81102", "POSTA=  "}
                                       << "Pošta nesmie byť prázdna!" << "POSTA";
    // The edit starts in the post office: moving to the postal code must not check it too.
    QTest::newRow("postal code first when editing")
        << 5 << true << QStringList{"PSC=811", "POSTA="} << pscLength << "PSC";
    QTest::newRow("municipality without name") << 6 << false << QStringList{"NAZOV=  ", "PSC="}
                                               << "Názov obce nesmie byť prázdny." << "NAZOV";
    // This name and postal code pair is already seeded. The duplicate is reported on the name
    // field.
    QTest::newRow("municipality and postal code taken")
        << 6 << false << QStringList{"NAZOV=Bratislava", "PSC=81101", "OKRES=Bratislava"}
        << "Duplicitná dvojica Obec a PSČ!" << "NAZOV";
    QTest::newRow("district empty") << 7 << false << QStringList{"OKRES= "}
                                    << "Okres nesmie byť prázdny!" << "OKRES";
    // A duplicate is found despite the leading blank and lower case, against the fresh district
    // "Lučenec".
    QTest::newRow("district taken, any case") << 7 << false << QStringList{"OKRES= lučenec"}
                                              << "Duplicitný názov okresu!" << "OKRES";
    // In edit mode the first record is renamed to another existing district, which is still a
    // duplicate.
    QTest::newRow("district renamed to another") << 7 << true << QStringList{"OKRES=Galanta"}
                                                 << "Duplicitný názov okresu!" << "OKRES";
    QTest::newRow("title taken") << 8 << false << QStringList{"NAZOV=Ing."} << "Duplicitný titul!"
                                 << "NAZOV";
    QTest::newRow("state abbreviation empty") << 12 << false << QStringList{"SKRATKA= ", "NAZOV="}
                                              << "Skratka štátu nesmie byť prázdna!" << "SKRATKA";
    QTest::newRow("state abbreviation taken in small letters")
        << 12 << false << QStringList{"SKRATKA=sk", "NAZOV=Slovensko"}
        << "Duplicitná skratka štátu!" << "SKRATKA";
    // "cz" passes the abbreviation checks, so the next check in order, the empty name, is the one
    // that fails.
    QTest::newRow("state name empty") << 12 << false << QStringList{"SKRATKA=cz", "NAZOV= "}
                                      << "Názov štátu nesmie byť prázdny!" << "NAZOV";
    QTest::newRow("person without surname")
        << 20 << false << QStringList{"PRIEZVISK= ", "PSC=", "MENO=Ján"}
        << "Priezvisko nesmie byť prázdne!" << "PRIEZVISK";
}

void TestCodeListForms::checksFailInOrder() {
    QFETCH(int, module);
    QFETCH(bool, edit);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CodeListsFixture f;
    f.seed();
    // Rows name their module by number, so the form is reached through the registry as the common
    // TfDbForm base.
    auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(module));
    QVERIFY(m && m->OpenTable());
    // Edit rows work on the first record, and add rows are unaffected by the position.
    m->table().first();
    const int before = m->table().recordCount();
    f.ui.queueAnswer(1); // leaving with Späť afterwards
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        for (const QString& assignment : typed) {
            // Each "FIELD=value" is split at its first '=', and Edit finds the form's line edit
            // bound to that field. An unknown field fails the test with the assignment as its
            // message.
            QLineEdit* e = Edit(form, assignment.section('=', 0, 0));
            QVERIFY2(e, qPrintable(assignment));
            e->setText(assignment.section('=', 1));
        }
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), Edit(form, focus));
        // The failing field must both hold the focus and show the incorrect colour.
        QCOMPARE(Edit(form, focus)->palette().color(QPalette::Base), f.app.colours.incorrect);
        form.pressBack();
    });
    // Both modes return 0 because the form is left with Späť after the single failed OK.
    QCOMPARE(edit ? m->EditRecord() : m->AddRecord(), 0);
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(TextsOf(shown), QStringList{message});
    QCOMPARE(shown[0].title, QString("Chyba"));
    // An unchanged record count shows that the failed OK wrote nothing, even for adds.
    QCOMPARE(m->table().recordCount(), before);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeListForms::acceptedSaves() {
    CodeListsFixture f;
    f.seed();
    // A post office edited with its own unchanged postal code.
    auto& psc = f.module<TfPscd>(5);
    // Editing the record that owns 81101 while keeping that postal code must not count as a
    // duplicate of itself.
    QVERIFY(FindByKey(psc.table(), "PSC", "81101"));
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfPscd>(d);
        QCOMPARE(QApplication::focusWidget(), form.ePosta);
        form.ePosta->setText("Bratislava 11");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(psc.EditRecord(), 1);
    QVERIFY(FindByKey(psc.table(), "PSC", "81101"));
    QCOMPARE(psc.table().field("POSTA").asString(), QString("Bratislava 11"));

    // A municipality saved unchanged, and the same name with another postal code.
    auto& obce = f.module<TfObecd>(6);
    obce.table().first();
    // Saving a municipality unchanged passes the name and postal code pair check against its own
    // record.
    f.ui.queueDialog([](QDialog& d) { As<TfObecd>(d).pressOk(); });
    QCOMPARE(obce.EditRecord(), 1);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfObecd>(d);
        // A copy keeps the name Bratislava but takes another postal code, so the pair is new and
        // the name now occurs twice.
        form.ePsc->setText("04001");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(obce.CopyRecord(), 1);
    QCOMPARE(CountEqual(obce.table(), "NAZOV", "Bratislava"), 2);
    QVERIFY(FindByKey(obce.table(), "NAZOVPSC", MunicipalityKey("Bratislava", "04001")));

    // Titles may be empty, more than once.
    auto& titles = f.module<TfTituld>(8);
    // An empty title is never reported as a duplicate, even when saved twice in a row.
    for (int i = 0; i < 2; ++i) {
        f.ui.queueDialog([](QDialog& d) { As<TfTituld>(d).pressOk(); });
        QCOMPARE(titles.AddRecord(), 1);
    }
    // One seeded title plus the two empty ones gives 3.
    QCOMPARE(titles.table().recordCount(), 3);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeListForms::municipalityKeyWhoeverWrites_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("row"); // name;postal code;district;key as the workbook has it
    QTest::addColumn<QString>("key");
    QTest::newRow("import without a key") << "import" << "Šaľa;92701;Šaľa;"
                                          << MunicipalityKey("Šaľa", "92701");
    // A key in the row that does not match is replaced, not kept.
    QTest::newRow("import with a wrong key") << "import" << "Nitra;94901;Nitra;Nitra 11111"
                                             << MunicipalityKey("Nitra", "94901");
    // Blanks around the name are trimmed before the key is built.
    QTest::newRow("import with blanks around") << "import" << " Senec ;90301;Senec;"
                                               << MunicipalityKey("Senec", "90301");
    // Only the postal code column of this row is used. The bulk set writes 04001 into PSC, and the
    // seeded Bratislava record's key must follow.
    QTest::newRow("bulk set of the postal code") << "bulk" << "Bratislava;04001;;"
                                                 << MunicipalityKey("Bratislava", "04001");
}

// The municipality key of name and postal code, which clients find their municipality by,
// follows the record whoever writes it: the spreadsheet import and the bulk set as the form.
void TestCodeListForms::municipalityKeyWhoeverWrites() {
    QFETCH(QString, way);
    QFETCH(QString, row);
    QFETCH(QString, key);
    CodeListsFixture f;
    f.seed();
    auto& obce = f.module<TfObecd>(6);
    QTemporaryDir dir;
    if (way == "import") {
        // The file holds a header line and one data row whose code column is "x".
        const QString path = WriteTestFile(
            dir, "obce.csv", ("Kód;Názov;PSČ;Okres;Kľúč\r\nx;" + row + "\r\n").toUtf8());
        TfImpexcm w(obce);
        w.cbAutoInc->setChecked(true);
        // Exactly one row must be imported.
        QCOMPARE(ImportRows(w, path, "List1", "2", "2"), 1);
    } else {
        TfBulkSet dialog(obce);
        dialog.eMeno->setText("PSC");
        dialog.eHodnota->setText(row.section(';', 1, 1));
        // The bulk set asks a confirmation question before writing, and this queued 1 answers it.
        f.ui.queueAnswer(1);
        QCOMPARE(dialog.execute(), 1);
    }
    // The notices these writers show are discarded, since only the stored key matters here.
    f.ui.takeNoticeTexts();
    // The table is reread so that records written by the import or the bulk set are seen.
    obce.table().refresh();
    QVERIFY(FindByKey(obce.table(), "NAZOVPSC", key));
    // The name is compared trimmed on both sides, which covers the " Senec " row.
    QCOMPARE(obce.table().field("NAZOV").asString().trimmed(), row.section(';', 0, 0).trimmed());
}

VIDORAW_TEST(TestCodeListForms)
#include "test_codelistforms.moc"
