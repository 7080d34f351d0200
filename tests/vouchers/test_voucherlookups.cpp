/*
 * Tests the look-ups a voucher form makes when it checks a value: an unknown insurer code, an
 * insurer's name and IČO, a post office found from a postal code, and a state. Each test seeds a
 * `VouchersFixture`. It queues one handler per dialog it expects, in the order they open, and then
 * calls the module method that opens the form. Browse dialogs opened from inside a form are
 * handled while the form's own handler is still running. Every test ends by checking that no
 * notice was shown and that `verifyNoSurprises()` holds.
 */
#include "testmain.h"
#include "vouchersfixture.h"

#include <QPushButton>

using namespace vidoraw;
using namespace vidoraw::test;

// Look-ups between the voucher code lists and into the general ones: insurer codes with their
// names and IČO, post offices and states.
class TestVoucherLookups : public QObject {
    Q_OBJECT
private slots:
    void unknownInsurerPicked_data();
    void unknownInsurerPicked();
    void insurerNameAndIcoShown();
    void postOffice_data();
    void postOffice();
    void unknownStateRefused();
};

// Runs the same check on the doctor form (module 14) and the contract form (module 10).
void TestVoucherLookups::unknownInsurerPicked_data() {
    QTest::addColumn<int>("module");
    QTest::newRow("doctor") << 14;
    QTest::newRow("contract") << 10;
}

// The first OK with insurer code 99 opens the insurer list, and Back from it leaves the form open.
// The second OK opens the list again, and a pick fills in 2400.
void TestVoucherLookups::unknownInsurerPicked() {
    QFETCH(int, module);
    VouchersFixture f;
    f.seed();
    auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(module));
    QVERIFY(m && m->OpenTable());
    Table& insurers = f.app.registry.module(module::kPoist)->table();
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        // Fills each form's other fields first. Each entry is split at its first '=', so the value
        // is everything after it.
        for (const QString& a : module == 14 ? QStringList{"KODNEW=123456789", "KODPZSNEW=123456789012",
                                                           "STAT=Slovenská republika", "MENO=Eva"}
                                             : QStringList{"PLATNOST=1.3.2024", "CISZML=Z-9"})
            Edit(form, a.section('=', 0, 0))->setText(a.section('=', 1));
        QLineEdit* code = Edit(form, "KODPOI");
        code->setText("99");
        // The second queued handler answers this press by going back.
        form.pressOk(); // not found: the insurers open, Späť
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), code);
        QCOMPARE(code->text(), QString("99"));
        // The third queued handler answers this press by picking.
        form.pressOk(); // again, and an insurer is picked
        QVERIFY(!form.isVisible());
        QCOMPARE(code->text(), QString("2400"));
    });
    // Runs inside the first `pressOk()` of the form handler above.
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), QString("Zoznam poisťovní"));
        QVERIFY(b.button(TfBrowse::sVyber)->isEnabled());
        b.commandBack();
    });
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // Positions the insurers table on code 2400, and `syncGridToTable()` moves the grid there
        // so that `commandPick()` takes that row.
        QVERIFY(FindByKey(insurers, "CPOI", "2400"));
        b.syncGridToTable();
        b.commandPick();
    });
    // A return of 1 means the new record was saved, and it is expected under KOD 2.
    QCOMPARE(m->AddRecord(), 1);
    QVERIFY(FindByKey(m->table(), "KOD", 2));
    QCOMPARE(m->table().field("KODPOI").asString(), QString("2400"));
    // For contracts, the IČO of the picked insurer is stored with the record.
    if (module == 10)
        QCOMPARE(m->table().field("ICOPOI").asString(), QString("35942436"));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestVoucherLookups::insurerNameAndIcoShown() {
    VouchersFixture f;
    f.seed();
    // Loading shows the insurer's name; F7 picks another one and brings its IČO.
    auto& contracts = f.module<TfZmluvad>(10);
    QVERIFY(FindByKey(contracts.table(), "KOD", 1));
    Table& insurers = f.app.registry.module(module::kPoist)->table();
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfZmluvad>(d);
        QCOMPARE(form.eNazovPoi->text(), QString("Všeobecná poisťovňa"));
        QCOMPARE(form.eIcopoi->text(), QString("35937874"));
        QVERIFY(form.eNazovPoi->isReadOnly());
        form.eKodpoi->setFocus();
        // F7 opens the insurer list, and the handler queued next picks 2400 there. After the pick,
        // the code, name and IČO fields all show that insurer.
        QTest::keyClick(form.eKodpoi, Qt::Key_F7);
        QCOMPARE(form.eKodpoi->text(), QString("2400"));
        QCOMPARE(form.eNazovPoi->text(), QString("Dôvera"));
        QCOMPARE(form.eIcopoi->text(), QString("35942436"));
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    f.ui.queueDialog([&](QDialog& d) {
        QVERIFY(FindByKey(insurers, "CPOI", "2400"));
        As<TfBrowse>(d).commandPick();
    });
    // A return of 1 means the edited contract was saved with the new IČO.
    QCOMPARE(contracts.EditRecord(), 1);
    QCOMPARE(contracts.table().field("ICOPOI").asString(), QString("35942436"));

    // The doctor's insurer name likewise; a new doctor starts without one.
    auto& doctors = f.module<TfLekard>(14);
    QVERIFY(FindByKey(doctors.table(), "KOD", 1));
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfLekard>(d);
        QCOMPARE(form.eNazovPoi->text(), QString("Všeobecná poisťovňa"));
        // Escape closes the form opened for viewing, so `ShowRecord()` returns 0.
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    QCOMPARE(doctors.ShowRecord(), 0);
    // This answer is queued ahead of the new doctor's form. Back from that form then makes
    // `AddRecord()` return 0.
    f.ui.queueAnswer(1);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfLekard>(d);
        QCOMPARE(form.eNazovPoi->text(), QString());
        form.pressBack();
    });
    QCOMPARE(doctors.AddRecord(), 0);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestVoucherLookups::postOffice_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("postalCode");
    QTest::addColumn<QString>("postOffice"); // saved
    // An empty postal code empties an insurer's post office but keeps a doctor's.
    QTest::newRow("insurer, known code") << 11 << "04001" << "Košice 1";
    // A code of one space is saved trimmed, which makes it empty, and the insurer's post office is
    // saved empty too.
    QTest::newRow("insurer, no code") << 11 << " " << "";
    QTest::newRow("doctor, known code") << 14 << "04001" << "Košice 1";
    // With an empty code, the doctor keeps the post office stored beforehand.
    QTest::newRow("doctor, no code") << 14 << "" << "Stará pošta";
}

void TestVoucherLookups::postOffice() {
    QFETCH(int, module);
    QFETCH(QString, postalCode);
    QFETCH(QString, postOffice);
    VouchersFixture f;
    f.seed();
    auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(module));
    QVERIFY(m && m->OpenTable());
    Table& t = m->table();
    QVERIFY(FindByKey(t, "KOD", 1));
    {
        WriteLock lock(*f.db);
        QVERIFY(t.edit());
        QVERIFY(t.field("PSC").setAsString("81101"));
        QVERIFY(t.field("DODPOSTA").setAsString("Stará pošta"));
        QVERIFY(t.field("STAT").setAsString("Slovenská republika"));
        QVERIFY(t.post() && lock.commit());
    }
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        if (module == 11)
            Edit(form, "ICO")->setText("35937874");
        Edit(form, "PSC")->setText(postalCode);
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m->EditRecord(), 1);
    QVERIFY(FindByKey(t, "KOD", 1));
    QCOMPARE(t.field("PSC").asString(), postalCode.trimmed());
    QCOMPARE(t.field("DODPOSTA").asString(), postOffice);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

// Answer 1 goes back, leaving the form open with the focus on the state field. Back then closes
// the form, and the list of states is also left with Back. Nothing is saved, so the insurers table
// still holds two records.
void TestVoucherLookups::unknownStateRefused() {
    VouchersFixture f;
    f.seed();
    auto& m = f.module<TfPoistovd>(11);
    f.ui.queueAnswer(1); // Späť
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfPoistovd>(d);
        form.eCpoi->setText("27");
        form.eIco->setText("1");
        form.eStat->setText("Rakúsko");
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), form.eStat);
        form.pressBack();
    });
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), QString("Zoznam štátov"));
        b.commandBack();
    });
    QCOMPARE(m.AddRecord(), 0);
    QCOMPARE(m.table().recordCount(), 2);
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestVoucherLookups)
#include "test_voucherlookups.moc"
