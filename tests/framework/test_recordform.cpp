/*
 * Drives the fruit module's record form end to end. Each test builds a FrameworkFixture and queues
 * a callback with f.ui.queueDialog that acts on the modal form once it opens. It then calls one
 * record command (AddRecord, EditRecord, CopyRecord, ShowRecord or DeleteRecord) and checks the
 * returned value, the table afterward and what f.ui recorded. Answers to questions are queued with
 * queueAnswer before the command runs, and notices are collected afterward with takeNotices or
 * takeNoticeTexts. Most tests end with verifyNoSurprises, so a question or dialog nobody queued
 * makes them fail. The fixture's table starts with three records, and the next code it proposes is
 * 4.
 */
#include "frameworkfixture.h"
#include "smalldisk.h"
#include "testmain.h"

#include "framework/bulkset.h"
#include "importrun.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <csignal>

using namespace vidoraw;
using namespace vidoraw::test;

class TestRecordForm : public QObject {
    Q_OBJECT
private slots:
    void addProposesAndSavesNextCode();
    void checksFailInOrderAndKeepTheForm();
    void backAsksOnlyWhenEditing_data();
    void backAsksOnlyWhenEditing();
    void editAndCopy();
    void deletionQuestion_data();
    void deletionQuestion();
    void saveUnderForeignLockKeepsWhatWasTyped();
    void saveOnFullDiskSaysSo();
    void enterWrapsAndArrowsMove();
    void textOutsideCodePage1250Refused_data();
    void textOutsideCodePage1250Refused();
    void amountsKeptAtCents_data();
    void amountsKeptAtCents();
    void registryKeepsAndReleases();
    void lastValueOnEmptyTable();
};

// The add form opens with the next code filled in and read-only. Pressing OK saves the record, and
// the table is left on the new record.
void TestRecordForm::addProposesAndSavesNextCode() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QString proposed;
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        proposed = form.eKod->text();
        QVERIFY(form.eKod->isReadOnly());
        form.eNazov->setText("Slivka");
        form.eCena->setText("3.25");
        form.pressOk();
    });
    // The queued callback runs inside AddRecord, so proposed holds the form's code only after this
    // call returns; 1 means the record was saved.
    QCOMPARE(m.AddRecord(), 1);
    QCOMPARE(proposed, QString("4"));
    QVERIFY(FindByKey(m.table(), "KOD", 4));
    QCOMPARE(m.table().field("NAZOV").asString(), QString("Slivka"));
    QCOMPARE(m.table().field("CENA").asFloat(), 3.25);
    QVERIFY(f.ui.verifyNoSurprises());
    // A successful add shows no notice at all.
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
}

// Validation stops at the first field that fails. With the name empty and the price "abc", only
// the name's notice appears and focus goes to the name. The form stays open after each refused OK,
// so what was typed survives until the third press saves.
void TestRecordForm::checksFailInOrderAndKeepTheForm() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QStringList seen;
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        form.eCena->setText("abc");
        form.pressOk(); // the name is checked first
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.eNazov);
        form.eNazov->setText("Broskyňa");
        form.pressOk(); // now the price
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.eCena);
        // A refused field also gets the application's incorrect colour as its background, not only
        // the focus.
        QCOMPARE(form.eCena->palette().color(QPalette::Base), f.app.colours.incorrect);
        form.eCena->setText("5");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.AddRecord(), 1);
    for (const RecordedNotice& n : f.ui.takeNotices())
        seen << n.text;
    // Exactly two notices in this order, one per refused OK; the successful third press adds none.
    QCOMPARE(seen, QStringList({"Názov nemôže byť prázdny!", " Nesprávne desatinné číslo! "}));
    // The three fixture records plus the one added.
    QCOMPARE(m.table().recordCount(), 4);
}

// Show opens the form read-only with OK disabled, so leaving it has nothing to lose and no
// question is expected.
void TestRecordForm::backAsksOnlyWhenEditing_data() {
    QTest::addColumn<int>("operation"); // 0 add, 1 edit, 2 show
    QTest::addColumn<bool>("asks");
    QTest::newRow("add") << 0 << true;
    QTest::newRow("edit") << 1 << true;
    QTest::newRow("show") << 2 << false;
}

// Escape on a form that can change data asks before discarding. The first queued answer, 0, keeps
// the form open, so a second Escape is needed, and that one is answered 1. In every mode the
// command returns 0 and the table keeps its three names in order.
void TestRecordForm::backAsksOnlyWhenEditing() {
    QFETCH(int, operation);
    QFETCH(bool, asks);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    m.table().first();
    if (asks) {
        f.ui.queueAnswer(0); // "no": the form stays
        // The answer for the second Escape, which confirms leaving without saving.
        f.ui.queueAnswer(1);
    }
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        if (operation == 2) {
            QVERIFY(!form.bbOk->isEnabled());
            QVERIFY(form.eNazov->isReadOnly());
        }
        // In show mode the name is left as it is; the other modes change it so there is an unsaved
        // edit for Escape to ask about.
        form.eNazov->setText(operation == 2 ? form.eNazov->text() : "Zmenené");
        QTest::keyClick(&form, Qt::Key_Escape);
        if (asks) {
            QVERIFY(form.isVisible());
            QTest::keyClick(&form, Qt::Key_Escape);
        }
        QVERIFY(!form.isVisible());
    });
    const int r = operation == 0 ? m.AddRecord() : operation == 1 ? m.EditRecord() : m.ShowRecord();
    QCOMPARE(r, 0);
    // Two questions when asking, one per Escape, the first with the leave-without-saving text.
    QCOMPARE(f.ui.questions.size(), asks ? 2 : 0);
    if (asks)
        QCOMPARE(f.ui.questions.first(), QString(" Mám naozaj ukončiť editáciu bez uchovania?"));
    // Same names in the same order, so Escape saved nothing even after an edit.
    QCOMPARE(Walkthrough(m.table()), QStringList({"Jablko", "Hruška", "Čerešňa"}));
    QVERIFY(f.ui.verifyNoSurprises());
}

// The edit form shows the stored price 2 as "2,00". Ctrl+End confirms the form and 2,5 is stored
// as 2.5. CopyRecord then opens a form filled from the current record but with a new code, so
// saving leaves two records with the same name.
void TestRecordForm::editAndCopy() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QVERIFY(FindByKey(m.table(), "KOD", 2));
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        QCOMPARE(form.eNazov->text(), QString("Hruška"));
        QCOMPARE(form.eCena->text(), QString("2,00")); // money at its cents
        form.eCena->setText("2,5");
        QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier); // Ctrl+End is OK
    });
    QCOMPARE(m.EditRecord(), 1);
    QCOMPARE(m.table().field("CENA").asFloat(), 2.5);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        // The copy does not keep the source's code 2; it gets the next free code, 4.
        QCOMPARE(form.eKod->text(), QString("4"));
        QCOMPARE(form.eNazov->text(), QString("Hruška"));
        form.pressOk();
    });
    QCOMPARE(m.CopyRecord(), 1);
    QCOMPARE(CountEqual(m.table(), "NAZOV", "Hruška"), 2);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestRecordForm::deletionQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << 1;
    QTest::newRow("no") << 0;
}

// DeleteRecord shows the record in a form with OK hidden, asks its own question and closes without
// any key from the test. It returns the queued answer: 1 for yes, 0 for no.
void TestRecordForm::deletionQuestion() {
    QFETCH(int, answer);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    m.table().first();
    f.ui.queueAnswer(answer);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        QVERIFY(!form.bbOk->isVisible());
        QTRY_VERIFY(!form.isVisible()); // the 100 ms timer asks and closes
    });
    QCOMPARE(m.DeleteRecord(), answer);
    QCOMPARE(f.ui.questions, QStringList({"Mám naozaj zmazať tento záznam ?"}));
    QVERIFY(f.ui.placements.first().below);
    QVERIFY(f.ui.verifyNoSurprises());
}

// While another process holds the database lock, the first OK fails with the save error notice,
// and the form stays open with the typed name. After the holder is killed, a second OK saves the
// record with code 4.
void TestRecordForm::saveUnderForeignLockKeepsWhatWasTyped() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QString error;
    // The second program writes into a table of its own; the lock covers the whole data.
    QVERIFY(f.db->createTable("OSOBY.DB", {{"KOD", 'N', 0}, {"PRIEZ", 'A', 20}},
                              {IndexDef::Primary({"KOD"})}, &error));
    // A short lock timeout keeps the first, blocked save from waiting long before it reports the
    // failure.
    f.db->setLockTimeout(300);
    QProcess other;
    // ENGINE_WORKER is started with "hold" on the fixture's data directory. The test goes on only
    // once the worker prints HOLDING, waiting up to 20 seconds for it.
    other.start(QStringLiteral(ENGINE_WORKER), {"hold", f.dataDir.path()});
    QVERIFY(other.waitForReadyRead(20000));
    QVERIFY(other.readAll().contains("HOLDING"));
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        form.eNazov->setText("Marhuľa");
        form.eCena->setText("7");
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(form.eNazov->text(), QString("Marhuľa"));
        ::kill(pid_t(other.processId()), SIGKILL);
        // SIGKILL ends the holder with no clean shutdown; the next OK is still expected to save,
        // so the lock must not outlive the process.
        other.waitForFinished(20000);
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.AddRecord(), 1);
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QString("Chyba!"));
    QCOMPARE(shown[0].text, TfDbForm::saveErrorText());
    QVERIFY(FindByKey(m.table(), "NAZOV", "Marhuľa"));
    // The failed attempt did not use up a code: the record gets 4, as an add with no failure
    // would.
    QCOMPARE(m.table().field("KOD").asInteger(), qint64(4));
}

// A save that fails for another reason than a busy table says that reason, not "used by another
// user", and the form keeps what was typed.
void TestRecordForm::saveOnFullDiskSaysSo() {
    // A 16 MiB disk that is filled after the fixture is set up on it, so saving a record fails for
    // lack of space. The test is skipped where no such disk can be mounted.
    SmallDisk disk(16 << 20);
    if (!disk.ok())
        QSKIP("cannot mount a small disk here");
    FrameworkFixture f(disk.path());
    // Only a file-backed SQLite database lives on the small disk; with another backend there is
    // nothing on it to run out of space.
    if (!f.db->backend().databaseFile().endsWith(".sqlite"))
        QSKIP("the server run keeps no database file");
    TfOvocied& m = f.fruit();
    QVERIFY(disk.fill("vypln"));
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        form.eNazov->setText(QString("Hruška ").repeated(4));
        form.eCena->setText("7");
        form.pressOk();
        QVERIFY(form.isVisible());
        // Removing the filler frees space, so the second OK on the still-open form saves the
        // record.
        QVERIFY(QFile::remove(disk.filePath("vypln")));
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.AddRecord(), 1);
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(shown.size(), 1);
    // The notice must name the missing space and must not use the busy-table wording; its text is
    // printed if the check fails.
    QVERIFY2(shown[0].text.contains("nie je miesto") && !shown[0].text.contains("iným užívateľom"),
             qPrintable(shown[0].text));
    QVERIFY(FindByKey(m.table(), "NAZOV", QString("Hruška ").repeated(4)));
}

// Return moves focus to the next field and gives the focused edit a light yellow background, and
// Up and Down move between fields. From the last field Return goes to OK, from OK to Späť, and
// from Späť back to the first field.
void TestRecordForm::enterWrapsAndArrowsMove() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        form.eNazov->setFocus();
        QTest::keyClick(form.eNazov, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.eCena);
        QCOMPARE(form.eCena->palette().color(QPalette::Base), QColor(255, 255, 196));
        QTest::keyClick(form.eCena, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.eNazov);
        QTest::keyClick(form.eNazov, Qt::Key_Down);
        QTest::keyClick(form.eCena, Qt::Key_Return); // OK
        QTest::keyClick(form.bbOk, Qt::Key_Return);  // Späť
        QTest::keyClick(form.bbSpat, Qt::Key_Return); // wraps to the first field
        // Either the read-only code field or the name is accepted as the first stop.
        QVERIFY(QApplication::focusWidget() == form.eKod || QApplication::focusWidget() == form.eNazov);
        // Leaving an add form asks, so the answer 1 queued below must already be waiting when
        // AddRecord runs.
        form.pressBack();
    });
    f.ui.queueAnswer(1);
    m.AddRecord();
    QVERIFY(f.ui.verifyNoSurprises());
}

// Each case types "A" and then the text into a line edit and into a memo. Typed key by key, a
// character outside code page 1250 is dropped and the others kept. In the line edit a paste with
// any such character is refused whole, so only "A" stays, while the memo drops just that
// character.
void TestRecordForm::textOutsideCodePage1250Refused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted"); // else typed key by key
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("memoKept"); // a memo drops only what it cannot hold
    QTest::newRow("Hungarian ő") << "ő" << false << "Aő" << "Aő";
    QTest::newRow("euro sign") << "€" << false << "A€" << "A€";
    QTest::newRow("Polish ł") << "ł" << false << "Ał" << "Ał";
    QTest::newRow("Cyrillic") << "ы" << false << "A" << "A";
    QTest::newRow("Chinese") << "中" << false << "A" << "A";
    QTest::newRow("pasted, all held") << "Žltá ruža €" << true << "AŽltá ruža €"
                                      << "AŽltá ruža €";
    QTest::newRow("pasted, one not held") << "Žltá ы!" << true << "A" << "AŽltá !";
}

void TestRecordForm::textOutsideCodePage1250Refused() {
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, memoKept);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QString line, memo;
    // A memo of the form is held to the same rule.
    auto* notes = new QPlainTextEdit(&m);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        // The form is made the active window and waited for, so focus and keyboard shortcuts such
        // as the paste reach the fields.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        for (QWidget* field : {static_cast<QWidget*>(form.eNazov), static_cast<QWidget*>(notes)}) {
            field->setFocus();
            // Each field starts with a typed "A", so the result shows whether the rest was
            // appended, dropped or refused.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, "A", Qt::NoModifier);
            if (pasted) {
                QApplication::clipboard()->setText(typed);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                // Key_unknown with the character as its text types letters that have no key code
                // of their own.
                for (QChar c : typed)
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
            }
        }
        line = form.eNazov->text();
        memo = notes->toPlainText();
        form.pressBack();
    });
    // Pressing Späť on an add form asks, so yes is queued before AddRecord.
    f.ui.queueAnswer(1);
    m.AddRecord();
    QCOMPARE(line, kept);
    QCOMPARE(memo, memoKept);
    QVERIFY(f.ui.verifyNoSurprises());
    // notes has the module, not the form, as parent; it outlives the dialog and is deleted here.
    delete notes;
}

// Each case runs through four writers: leaving the field, saving the form, the spreadsheet import
// and the bulk set. shown is the field's text after leaving it: 17,005 shows as "17" while 4,50
// keeps its zero. The exact half 0,125 goes to even, giving 0,12, and 2.675 becomes 2,67.
void TestRecordForm::amountsKeptAtCents_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // after leaving the field (the form's ways)
    QTest::addColumn<double>("stored");
    for (const char* way : {"leave", "save", "import", "bulk"}) {
        const QString w = QString::fromLatin1(way);
        QTest::addRow("%s 17,005", way) << w << "17,005" << "17" << 17.0;
        QTest::addRow("%s 2.675", way) << w << "2.675" << "2,67" << 2.67;
        QTest::addRow("%s exact half 0,125 to even", way) << w << "0,125" << "0,12" << 0.12;
        QTest::addRow("%s -3,14159", way) << w << "-3,14159" << "-3,14" << -3.14;
        QTest::addRow("%s two decimals kept as typed", way) << w << "4,50" << "4,50" << 4.5;
    }
}

// A money field holds whole cents whoever writes it: the form when the field is left and when
// it saves, the spreadsheet import and the bulk set.
void TestRecordForm::amountsKeptAtCents() {
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QTemporaryDir dir;
    // Both form ways type into the price; only "leave" moves focus away and checks the text before
    // OK.
    if (way == "leave" || way == "save") {
        f.ui.queueDialog([&](QDialog& d) {
            auto& form = As<TfOvocied>(d);
            form.eNazov->setText("Slivka");
            form.eCena->setFocus();
            form.eCena->setText(typed);
            if (way == "leave") {
                form.eNazov->setFocus();
                QCOMPARE(form.eCena->text(), shown);
            }
            form.pressOk();
        });
        QCOMPARE(m.AddRecord(), 1);
    } else if (way == "import") {
        // A CSV with a header row and one data row. With auto-increment checked, the import gives
        // the row the next code, so it is found under 4; ImportRows reads rows 2 to 2 of List1.
        const QString path = WriteTestFile(
            dir, "ovocie.csv", QString("Kód;Názov;Cena\r\nx;Slivka;\"%1\"\r\n").arg(typed).toUtf8());
        TfImpexcm w(m);
        w.cbAutoInc->setChecked(true);
        QCOMPARE(ImportRows(w, path, "List1", "2", "2"), 1);
    } else {
        // The bulk set writes the records the filter lets through, so the filter narrows it to
        // code 1 and one question is answered yes.
        QVERIFY(m.applyFilterText("KOD = 1", QString()));
        TfBulkSet dialog(m);
        dialog.eMeno->setText("CENA");
        dialog.eHodnota->setText(typed);
        f.ui.queueAnswer(1);
        QCOMPARE(dialog.execute(), 1);
        m.removeFilter();
    }
    // Notices from any writer are discarded so they do not stay recorded.
    f.ui.takeNoticeTexts();
    // The table is reread so the check sees the stored value.
    m.table().refresh();
    QVERIFY(FindByKey(m.table(), "KOD", way == "bulk" ? 1 : 4));
    QCOMPARE(m.table().field("CENA").asFloat(), stored);
    // Stored at cents: no tie left for the writers of files to round another way.
    QCOMPARE(FormatAmount(m.table().field("CENA").asString()),
             FormatAmount(QString::number(stored, 'f', 2)));
}

// EnsureModule creates the fruit module once and returns the same pointer after that. It returns
// null for module numbers without a factory. After ReleaseAll, only number 1 stays registered
// here, and a fruit module made again starts with its table closed. FindModuleByListKey returns a
// module number, or -1 when no list has the key.
void TestRecordForm::registryKeepsAndReleases() {
    FrameworkFixture f;
    RecordModule* a = f.app.registry.EnsureModule(kFruit);
    QVERIFY(a);
    QCOMPARE(f.app.registry.EnsureModule(kFruit), a);
    QCOMPARE(f.app.registry.ModuleIndex(kFruit), 0);
    QVERIFY(!f.app.registry.EnsureModule(module::kEfaktura));
    QVERIFY(!f.app.registry.EnsureModule(module::kDg)); // no factory yet
    // No module 0 is registered, so its index is -1.
    QCOMPARE(f.app.registry.ModuleIndex(0), -1);
    a->OpenTable();
    f.app.registry.ReleaseAll();
    QCOMPARE(f.app.registry.numbers(), std::vector<int>{1});
    RecordModule* fresh = f.app.registry.EnsureModule(kFruit);
    QVERIFY(fresh);
    QVERIFY(!fresh->table().isOpen());
    QCOMPARE(f.app.registry.FindModuleByListKey("OKRES"), 7);
    QCOMPARE(f.app.registry.FindModuleByListKey("NIC"), -1);
    // The search did not leave modules behind that it created only to look.
    QCOMPARE(f.app.registry.numbers(), (std::vector<int>{1, kFruit}));
}

// With the table emptied, nextCode starts at 1.
void TestRecordForm::lastValueOnEmptyTable() {
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QVERIFY(f.db->emptyTable(m.table().tableName(), nullptr));
    QCOMPARE(m.nextCode(), qint64(1));
}

VIDORAW_TEST(TestRecordForm)
#include "test_recordform.moc"
