/*
 * Tests a shop's first start on empty data through SetupFixture, which builds the whole program on
 * temporary data and settings directories and answers its dialogs from a queue. Each test queues
 * one callback per expected dialog with queueDialog, or an answer with queueAnswer, in the order
 * the start sequence shows them. It then calls runStartSequence and checks the result with
 * verifyNoSurprises. The fixture's rows and value helpers, OwnerField and RecordReader read the
 * outcome back from the records. Calling start() again restarts the program on the same data, so a
 * test can check a second start.
 */
#include "setupfixture.h"

#include "core/engine/database.h"
#include "core/engine/tableops.h"
#include "core/values.h"
#include "framework/radiogroup.h"
#include "framework/referencedata.h"
#include "framework/tfdbform.h"
#include "invoicing/vatrates.h"
#include "setup/setupsteps.h"
#include "testmain.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>

using namespace vidoraw;
using namespace vidoraw::test;

// A shop's first start on empty data: the reference code lists, today's defaults, the set-up.
class TestFirstDay : public QObject {
    Q_OBJECT
private slots:
    void firstStartFillsTheReferenceLists();
    void laterStartsLeaveTheListsAlone();
    void demoShopChosen();
    void refreshKeepsTheShopsOwnRows();
    void referenceFiles_data();
    void referenceFiles();
    void todaysDefaults();
    void driveFoldersAreMade();
    void setUpStepsWriteTheRecords();
    void setUpRefusesANamedField_data();
    void setUpRefusesANamedField();
};

namespace {

// The first question answered with Esc: the new shop's reference data, no set-up.
void StartWithoutSetUp(SetupFixture& f) {
    // The start sequence shows this dialog first; going back from it skips the set-up steps, but
    // the reference lists are still loaded, as the next test checks.
    f.ui.queueDialog([](QDialog& d) {
        QVERIFY(dynamic_cast<TfZaciatokf*>(&d));
        As<TfZaciatokf>(d).pressBack();
    });
    QVERIFY(f.program->runStartSequence());
}

} // namespace

// A fresh data directory makes createdNewData true; with the set-up skipped, each code list still
// gets its shipped rows, checked by count and by single fields looked up by key.
void TestFirstDay::firstStartFillsTheReferenceLists() {
    SetupFixture f;
    QVERIFY(f.created);
    QVERIFY(f.program->createdNewData());
    StartWithoutSetUp(f);
    QVERIFY(f.ui.verifyNoSurprises());
    // Three shipped insurers; the refresh test below builds its added and updated counts on this
    // number.
    QCOMPARE(f.rows(module::kPoist), 3);
    QCOMPARE(f.value(module::kPoist, "CPOI", "25", "ICO"), QString("35937874"));
    QCOMPARE(f.value(module::kPoist, "CPOI", "24", "NAZOV"),
             QString("Dôvera zdravotná poisťovňa, a. s."));
    QCOMPARE(f.rows(module::kOkres), 79);
    QCOMPARE(f.value(module::kOkres, "KOD", 1, "OKRES"), QString("Bratislava I"));
    QVERIFY(f.rows(module::kObce) > 60);
    // The towns' key joins the name, padded to 35 characters, with the postal code, so a lookup
    // must build it the same way: "Žilina" plus 29 spaces plus "01001".
    QCOMPARE(f.value(module::kObce, "NAZOVPSC", QString("Žilina").leftJustified(35) + "01001",
                     "OKRES"),
             QString("Žilina"));
    QCOMPARE(f.value(module::kPsc, "PSC", "01001", "POSTA"), QString("Žilina 1"));
    QVERIFY(f.rows(module::kStat) > 150);
    QCOMPARE(f.value(module::kStat, "KOD", 1, "SKRATKA"), QString("SK"));
    QCOMPARE(f.value(module::kStat, "SKRATKA", "CZ", "NAZOV"), QString("Česká republika"));
    QCOMPARE(f.value(module::kTitul, "NAZOV", "MUDr.", "NAZOV"), QString("MUDr."));
    QCOMPARE(f.value(module::kMena, "KOD", 1, "KODMENY"), QString("EUR"));
    QCOMPARE(f.value(module::kDg, "KODD", "H521", "NAZOV"), QString("Myopia"));
    QCOMPARE(f.value(module::kDg, "KODD", "H521", "DLZKA"), QString("4"));
    // The results below depend on the date: the day before a change and the day of it return
    // different triples.
    QCOMPARE(f.rows(module::kDane), 5);
    // The rates by date from the table, and those of the run.
    QCOMPARE(VatRatesAt(f.app, QDate(2025, 1, 1)), (VatRates{5, 19, 23}));
    QCOMPARE(VatRatesAt(f.app, QDate(2024, 12, 31)), (VatRates{5, 10, 20}));
    QCOMPARE(VatRatesAt(f.app, QDate(2010, 6, 1)), (VatRates{0, 10, 19}));
    // Today's rates and those kept in app.vatRates for the run agree on the third rate.
    QCOMPARE(VatRatesAt(f.app, QDate::currentDate())[2], 23);
    QCOMPARE(f.app.vatRates[2], 23);
    QCOMPARE(OwnerField(f.app, "MENA"), QString("EUR"));
}

// A second start on the same data must not reload the lists: the shop's own row survives and the
// insurers stay at three.
void TestFirstDay::laterStartsLeaveTheListsAlone() {
    SetupFixture f;
    StartWithoutSetUp(f);
    // A row added by the shop; if it is still there after the restart, nothing was loaded over the
    // list.
    QVERIFY(WriteRecord(f.app, module::kTitul, "NAZOV", "Bc. Ing.", {}, nullptr));
    // Started again on the same data: nothing asked, nothing loaded again.
    f.start();
    QVERIFY(f.created);
    QVERIFY(!f.program->createdNewData());
    f.ui.queueAnswer(0); // the first run was not ended: no reindexing
    QVERIFY(f.program->runStartSequence());
    QVERIFY(f.ui.verifyNoSurprises());
    QCOMPARE(f.rows(module::kPoist), 3);
    QCOMPARE(f.value(module::kTitul, "NAZOV", "Bc. Ing.", "NAZOV"), QString("Bc. Ing."));
}

// Choosing the second option of the first dialog runs the demo-shop builder given to
// RegisterFirstDay; this builder only records that it got the fixture's own AppContext.
void TestFirstDay::demoShopChosen() {
    SetupFixture f;
    bool made = false;
    RegisterFirstDay(*f.program, f.app, [&](AppContext& app, QString*) {
        made = &app == &f.app;
        return true;
    });
    f.ui.queueDialog([](QDialog& d) {
        auto& s = As<TfZaciatokf>(d);
        // Item index 1 of the radio group is the demo shop.
        s.rgVolba->setItemIndex(1);
        s.pressOk();
    });
    QVERIFY(f.program->runStartSequence());
    QVERIFY(made);
    QVERIFY(f.ui.verifyNoSurprises());
    QCOMPARE(f.ui.takeNoticeTexts(),
             QStringList{"Ukážková prevádzka je pripravená: vymyslená firma, klienti, lekári, "
                         "poukazy a faktúry dvoch mesiacov."});
    // The demo shop brings its own code lists: none loaded beside them.
    QCOMPARE(f.rows(module::kPoist), 0);
}

// LoadReferenceRows merges the shipped rows into the list by key: shipped keys are added back or
// overwritten, while a key of the shop's own keeps its name and its KOD.
void TestFirstDay::refreshKeepsTheShopsOwnRows() {
    SetupFixture f;
    StartWithoutSetUp(f);
    QString error;
    // An insurer of the shop's own, a shipped one renamed, another one deleted.
    QVERIFY(WriteRecord(f.app, module::kPoist, "CPOI", "99", {{"NAZOV", "Vlastná"}}, &error));
    QVERIFY(WriteRecord(f.app, module::kPoist, "CPOI", "24", {{"NAZOV", "Premenovaná"}}, &error));
    {
        Table t;
        QVERIFY(OpenRecords(f.app, module::kPoist, t));
        QVERIFY(FindByKey(t, "CPOI", "25"));
        QVERIFY(t.remove());
    }
    // The own row's KOD is kept here to prove that the load does not renumber it.
    const qint64 own = f.value(module::kPoist, "CPOI", "99", "KOD").toLongLong();
    ReferenceLoad done;
    QVERIFY2(LoadReferenceRows(f.app, module::kPoist, false, &done, &error), qPrintable(error));
    // Worked numbers: of three shipped rows one was deleted (25), so added is 1; the renamed 24
    // and the untouched third give updated 2; with the own 99 the list has 4 rows.
    QCOMPARE(done.added, 1);
    QCOMPARE(done.updated, 2);
    QCOMPARE(f.rows(module::kPoist), 4);
    QCOMPARE(f.value(module::kPoist, "CPOI", "99", "NAZOV"), QString("Vlastná"));
    QCOMPARE(f.value(module::kPoist, "CPOI", "99", "KOD").toLongLong(), own);
    QCOMPARE(f.value(module::kPoist, "CPOI", "24", "NAZOV"),
             QString("Dôvera zdravotná poisťovňa, a. s."));
    QCOMPARE(f.value(module::kPoist, "CPOI", "25", "ICO"), QString("35937874"));
    // The command of the list's "Iné" menu does the same after its question.
    f.ui.queueAnswer(1);
    RunReferenceLoad(f.app, module::kPoist, nullptr);
    QCOMPARE(f.ui.takeNoticeTexts(),
             QStringList{"Referenčné údaje sú načítané: pridaných 0, aktualizovaných 3 záznamov."});
    QCOMPARE(f.rows(module::kPoist), 4);
    // The command stands in the "Iné" menu of the lists that have shipped rows only.
    QObject parent;
    const auto commands = [&](int number) {
        QStringList texts;
        auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(number));
        // QVERIFY returns from the function it sits in, so it is wrapped in a lambda returning
        // void; the outer lambda returns a QStringList and could not hold it.
        [&] { QVERIFY(m && m->OpenTable()); }(); // as while its list is shown
        for (QAction* a : m->allOtherCommands(nullptr, &parent))
            texts << a->text();
        return texts;
    };
    QVERIFY(commands(module::kPoist).contains("Načítaj &referenčné údaje"));
    QVERIFY(commands(module::kOkres).contains("Načítaj &referenčné údaje"));
    // A list with no shipped rows has no such command.
    QVERIFY(!commands(module::kZmluva).contains("Načítaj &referenčné údaje"));
}

// The format shown here: a KLUC= line names the key field and a POLIA= line names the fields,
// separated by |. Rows follow, one per line; # lines and blank lines are skipped and CR LF endings
// are accepted. Parts beyond the field count stay in the last field, so "2|dva|s čiarou" under
// fields A|B ends in "dva|s čiarou".
void TestFirstDay::referenceFiles_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");    // -1: refused
    QTest::addColumn<QString>("last"); // the last field of the last row, or the error
    QTest::newRow("rows, comments, blank lines")
        << "# x\nKLUC=A\nPOLIA=A|B\n\n1|jeden\n2|dva|s čiarou\n" << 2 << "dva|s čiarou";
    QTest::newRow("CR LF") << "KLUC=A\r\nPOLIA=A|B\r\n1|jeden\r\n" << 1 << "jeden";
    // Errors name the line counting from 1, the KLUC= line included.
    QTest::newRow("rows before the fields") << "KLUC=A\n1|jeden\nPOLIA=A|B\n" << -1
                                            << "riadok 2: údaje pred riadkom POLIA=";
    // Three fields declared but only two parts given: refused.
    QTest::newRow("too few fields") << "KLUC=A\nPOLIA=A|B|C\n1|jeden\n" << -1
                                    << "riadok 3 má menej ako 3 polí";
    QTest::newRow("key not a field") << "KLUC=X\nPOLIA=A|B\n1|jeden\n" << -1
                                     << "kľúč X nie je medzi poliami";
    // Without KLUC= the file is refused even though POLIA= is present.
    QTest::newRow("no key") << "POLIA=A|B\n1|jeden\n" << -1 << "chýba riadok KLUC= alebo POLIA=";
}

void TestFirstDay::referenceFiles() {
    QFETCH(QString, text);
    QFETCH(int, rows);
    ReferenceRows out;
    QString error;
    const bool ok = ParseReferenceRows(text, out, &error);
    // The -1 marker in the data means refusal, so a refused file must return false and any other
    // true.
    QCOMPARE(ok, rows >= 0);
    if (!ok) {
        // For refused files the "last" column holds the expected error text.
        QTEST(error, "last");
        return;
    }
    QCOMPARE(int(out.rows.size()), rows);
    QTEST(out.rows.last().last(), "last");
}

// Right after create(), with no start sequence run, the owner record already holds its currency
// fields and exchange rate, and the main settings file holds the drive paths.
void TestFirstDay::todaysDefaults() {
    SetupFixture f;
    QCOMPARE(OwnerField(f.app, "MENA"), QString("EUR"));
    QCOMPARE(OwnerField(f.app, "DMENA"), QString("Sk"));
    double rate = 0;
    QVERIFY(DecimalFromText(OwnerField(f.app, "KURZ"), rate));
    // A false return from DecimalFromText fails the test before the rate is compared.
    QCOMPARE(rate, 30.126);
    // Without the shipped rows the rates of the run are still today's, not those of 2004.
    QCOMPARE(f.app.vatRates[2], 23);
    // The drives are folders under the user's documents.
    const IniFile ini(QString::fromLatin1(kMainSettingsFile));
    QCOMPARE(ini.readString("MECHANIKY", "A"), UserDocumentsDirectory() + "/Mechanika A/");
    QCOMPARE(ini.readString("MECHANIKY", "B"), UserDocumentsDirectory() + "/Mechanika B/");
    QCOMPARE(ini.readString("CESTY", "ADRARCH"), UserDocumentsDirectory() + "/Archív/");
}

// EnsureDriveFolders makes the folders named under MECHANIKY, missing parents included: drive B's
// path goes through x, which does not exist yet.
void TestFirstDay::driveFoldersAreMade() {
    QTemporaryDir config, home;
    SetSettingsDirectory(config.path());
    // Resets the settings directory on every exit, a failing QVERIFY's early return included, so
    // later tests do not write into this removed temporary directory.
    const auto back = qScopeGuard([] { SetSettingsDirectory(QString()); });
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    QVERIFY(ini.writeString("MECHANIKY", "A", home.filePath("Mechanika A") + "/"));
    QVERIFY(ini.writeString("MECHANIKY", "B", home.filePath("x/Mechanika B") + "/"));
    QVERIFY(EnsureDriveFolders());
    QVERIFY(QFileInfo(home.filePath("Mechanika A")).isDir());
    QVERIFY(QFileInfo(home.filePath("x/Mechanika B")).isDir());
}

// Walks the whole set-up with one queued callback per step dialog, in the order the start sequence
// shows them. Afterwards the records hold the entered values, some of them normalised.
void TestFirstDay::setUpStepsWriteTheRecords() {
    SetupFixture f;
    QTemporaryDir folders;
    f.ui.queueDialog([](QDialog& d) { As<TfZaciatokf>(d).pressOk(); });
    f.ui.queueDialog([](QDialog& d) {
        auto& s = As<TfPrevadzkaf>(d);
        s.eNazov->setText("Optika Lúč s.r.o.");
        s.eIco->setText("12345678");
        s.eDic->setText("2023456789");
        // Entered in lower case; stored in upper case as SK2023456789.
        s.eIcdph->setText("sk2023456789");
        s.eUlica->setText("Hlavná");
        s.eCislo->setText("5");
        s.eObec->setText("Žilina");
        s.ePsc->setText("01001");
        // Entered with spaces; stored without them.
        s.eIban->setText("SK31 1200 0000 1987 4263 7541");
        s.pressOk();
    });
    f.ui.queueDialog([](QDialog& d) {
        auto& s = As<TfPzsf>(d);
        // Entered in lower case; the check dialog and KODPZS show it in upper case, and IDENTPZS
        // takes its first six characters.
        s.eKodpzs->setText("p12345012345");
        s.pressOk();
    });
    f.ui.queueDialog([](QDialog& d) {
        auto& s = As<TfMenaDphf>(d);
        // This step comes prefilled with the default currency and today's rates.
        QCOMPARE(s.eMena->text(), QString("EUR"));
        QCOMPARE(s.eMenaNazov->text(), QString("Euro"));
        QVERIFY(s.lSadzby->text().endsWith("23 %"));
        // Item index 0 is stored as PLATCADAN "A" and also set in app.vatPayer.
        s.rgPlatca->setItemIndex(0);
        s.pressOk();
    });
    f.ui.queueDialog([](QDialog& d) {
        auto& s = As<TfRadf>(d);
        s.ePrefix->setText("FA");
        s.ePocitadlo->setText("41");
        s.ePocmiest->setText("4");
        s.pressOk();
    });
    // Captures folders by reference, since the paths lie inside this test's temporary directory.
    f.ui.queueDialog([&](QDialog& d) {
        auto& s = As<TfPriecinkyf>(d);
        s.eExport->setText(folders.filePath("davky"));
        s.eArchiv->setText(folders.filePath("zalohy"));
        s.pressOk();
    });
    f.ui.queueDialog([](QDialog& d) {
        auto& s = As<TfKontrolaf>(d);
        QCOMPARE(int(s.items.size()), 4);
        QVERIFY(s.items[0].state->text().startsWith("chýba"));
        QCOMPARE(s.items[3].state->text(), QString("hotovo (záznamov: 3)"));
        QCOMPARE(s.lPzs->text(), QString("Kód PZS: P12345012345"));
        s.pressOk();
    });
    QVERIFY(f.program->runStartSequence());
    QVERIFY(f.ui.verifyNoSurprises());
    // The set-up path shows no notices at all.
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    RecordReader r(f.app);
    QCOMPARE(r.owner("NAZOV"), QString("Optika Lúč s.r.o."));
    QCOMPARE(r.owner("ICO"), QString("12345678"));
    QCOMPARE(r.owner("ICDPH"), QString("SK2023456789"));
    // DODPOSTA is never entered; it comes from the postal code, since 01001 gives "Žilina 1" in
    // the shipped PSC list, as the first test checks.
    QCOMPARE(r.owner("DODPOSTA"), QString("Žilina 1"));
    QCOMPARE(r.owner("PLATCADAN"), QString("A"));
    // The account goes into the kUcty list under key 1, and the owner refers to it by that key.
    QCOMPARE(r.owner("UCET"), QString("1"));
    QCOMPARE(r.value(module::kUcty, "UCET", {"1"}, "IBAN"), QString("SK3112000000198742637541"));
    QCOMPARE(r.system("KODPZS"), QString("P12345012345"));
    QCOMPARE(r.system("IDENTPZS"), QString("P12345"));
    QCOMPARE(r.value(module::kCisrad, "KOD", {1}, "PREFIX"), QString("FA"));
    QCOMPARE(r.value(module::kCisrad, "KOD", {1}, "POCITADLO"), QString("41"));
    QCOMPARE(f.app.vatPayer, QString("A"));
    const IniFile ini(QString::fromLatin1(kMainSettingsFile));
    // The export folder becomes drive A in the settings, with a trailing slash added.
    QCOMPARE(ini.readString("MECHANIKY", "A"), folders.filePath("davky") + "/");
    QVERIFY(QFileInfo(folders.filePath("zalohy")).isDir());
    // Set up: the next start asks nothing.
    QVERIFY(!f.program->shopNotSetUp());
}

// Each row sets one field of an otherwise valid step to a bad value and expects the named notice.
void TestFirstDay::setUpRefusesANamedField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "eNazov" << "" << "Názov firmy nesmie byť prázdny!";
    QTest::newRow("IČO of letters") << "eIco" << "12A" << "IČO môže obsahovať iba znaky 0-9!";
    QTest::newRow("IČ DPH") << "eIcdph" << "CZ12" << "IČ DPH nie je správne: SK a 10 číslic!";
    // Only the check digits differ from the IBAN accepted in the set-up test, so they no longer
    // match.
    QTest::newRow("IBAN check digits") << "eIban" << "SK32 1200 0000 1987 4263 7541"
                                       << "IBAN nie je správny: skontrolujte ho podľa zmluvy s "
                                          "bankou!";
}

void TestFirstDay::setUpRefusesANamedField() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    SetupFixture f;
    StartWithoutSetUp(f);
    // Built and driven directly, outside the start sequence, so that the dialog can be inspected
    // after a refused OK.
    TfPrevadzkaf step(f.app);
    // Name and IČO get valid values first so that only the field under test is wrong; the data row
    // may then overwrite one of them.
    step.eNazov->setText("Optika");
    step.eIco->setText("12345678");
    const QHash<QString, QLineEdit*> edits{{"eNazov", step.eNazov}, {"eIco", step.eIco},
                                           {"eIcdph", step.eIcdph}, {"eIban", step.eIban}};
    // QHash::value returns nullptr for a missing name, so every data row's field must be one of
    // these four.
    edits.value(field)->setText(value);
    step.show();
    step.pressOk();
    // A refused OK leaves the dialog open.
    QVERIFY(step.isVisible());
    QTEST(f.ui.takeNoticeTexts().value(0), "message");
    // The refused field has the focus and the colour of a wrong one.
    QCOMPARE(step.focusWidget(), static_cast<QWidget*>(edits.value(field)));
    QCOMPARE(edits.value(field)->palette().color(QPalette::Base), f.app.colours.incorrect);
    // Nothing reaches the owner record on refusal.
    QCOMPARE(OwnerField(f.app, "NAZOV"), QString());
}

VIDORAW_TEST(TestFirstDay)
#include "test_firstday.moc"
