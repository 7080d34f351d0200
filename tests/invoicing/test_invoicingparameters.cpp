/*
 * Tests the invoicing parameters dialog (TfVlastnostm) that EditInvoicingParameters opens over the
 * owner record of an InvoicingFixture. Each test seeds a constant symbol and an account, may write
 * owner fields first, and queues a callback that inspects or types into the dialog. It then makes
 * the call that opens the dialog and checks its result (1 after an accepted OK, 0 otherwise), the
 * notices shown and the owner fields stored. The callback must be queued before that call, because
 * it runs while the dialog is open. Type fills every edit with a valid value first, so that only
 * the given changes decide which check fails.
 */
#include "invoicingfixture.h"
#include "core/values.h"
#include "invoicing/vlastnostm.h"
#include "testmain.h"

#include <QCheckBox>

using namespace vidoraw;
using namespace vidoraw::test;

// "Parametre fakturácie" over the owner record: what it shows, its checks in order, what it
// writes, and the menu command that opens it.
class TestInvoicingParameters : public QObject {
    Q_OBJECT
private slots:
    void showsTheOwnersValues();
    void checksInOrder_data();
    void checksInOrder();
    void rateLimits_data();
    void rateLimits();
    void unknownCodeClearsItsName();
    void vatTotalsOnlyForPayers_data();
    void vatTotalsOnlyForPayers();
    void commandReloadsTheFlag();
};

namespace {

// A constant symbol and an account for the parameters to refer to.
void Seed(InvoicingFixture& f) {
    // KODKS 0308 is the constant symbol that Type and showsTheOwnersValues use, so its name
    // "Tovar" can be looked up from KS.
    QVERIFY(f.addRow(38, {{"KOD", "1"}, {"KODKS", "0308"}, {"NAZOV", "Tovar"}}));
    // UCET VUB1 is the account code that Type and the owner record refer to, and CISUCET is what
    // the dialog shows beside it.
    QVERIFY(f.addRow(29, {{"KOD", "1"}, {"NAZOV", "VÚB"}, {"UCET", "VUB1"},
                          {"CISUCET", "1234567890"}, {"KODBAN", "0200"}, {"PBN", "B"}}));
}

// Maps owner field names to the dialog's edits. Type looks up each FIELD in this map, and
// checksInOrder finds the expected focus widget through it, so every field named in test data must
// be a key here.
QHash<QString, QLineEdit*> Edits(TfVlastnostm& d) {
    return {{"KS", d.eKs},           {"SPLAT", d.eSplat},   {"UCET", d.eUcet},
            {"KODD", d.eKodd},       {"KODU", d.eKodu},     {"DOLNYOKRAJ", d.eDolnyokraj},
            {"PDM", d.ePdm},         {"PDMZ", d.ePdmz},     {"POSUNXF", d.ePosunxf},
            {"POSUNYF", d.ePosunyf}, {"KODZAOK", d.eKodzaok}, {"MENA", d.eMena},
            {"DMENA", d.eDmena},     {"KURZ", d.eKurz}};
}

// Every field valid, then the given changes (FIELD=value).
void Type(TfVlastnostm& d, const QStringList& changes) {
    // Valid entries come first and the changes are appended, so a later entry for the same field
    // overwrites the earlier one; for example, "KURZ=0" replaces "KURZ=30,1234".
    const QHash<QString, QLineEdit*> edits = Edits(d);
    const QStringList valid{"KS=0308",     "SPLAT=14",  "UCET=VUB1",    "KODD=1",
                            "KODU=2",      "DOLNYOKRAJ=10", "PDM=2",    "PDMZ=2",
                            "POSUNXF=5",   "POSUNYF=5", "KODZAOK=3",    "MENA=Sk",
                            "DMENA=USD",   "KURZ=30,1234"};
    // section('=', 1) keeps everything after the first '=', and the field name is the text before
    // it.
    for (const QString& a : valid + changes)
        edits.value(a.section('=', 0, 0))->setText(a.section('=', 1));
}

} // namespace

void TestInvoicingParameters::showsTheOwnersValues() {
    InvoicingFixture f;
    Seed(f);
    // KODD 3 and KODU 2 name rows of the transport and payment form lists, whose names the dialog
    // resolves to "Vlastné náklady" and "Hotovosť". SPLAT is written as an integer and shown as
    // "14".
    QVERIFY(WriteOwnerFields(f.app, {{"KS", "0308"}, {"UCET", "VUB1"}, {"KODD", "3"},
                                     {"KODU", "2"}, {"SPLAT", 14}, {"ZOBRAZDM", "A"}}));
    // The callback neither confirms nor cancels the dialog, so the dialog ends unaccepted and the
    // call below returns 0.
    f.ui.queueDialog([](QDialog& dialog) {
        auto& d = As<TfVlastnostm>(dialog);
        QCOMPARE(d.windowTitle(), QString("Parametre fakturácie"));
        QCOMPARE(d.eKsNazov->text(), QString("Tovar"));
        QCOMPARE(d.eCisucet->text(), QString("1234567890"));
        QCOMPARE(d.eDoprava->text(), QString("Vlastné náklady"));
        QCOMPARE(d.eUhrada->text(), QString("Hotovosť"));
        QCOMPARE(d.eSplat->text(), QString("14"));
        // The defaults of a new owner record.
        QCOMPARE(d.eKodzaok->text(), QString("2"));
        // Rounding code 2 resolves through the rounding list to its description.
        QCOMPARE(d.eZaokruh->text(), QString("Na desaťhalierniky"));
        QCOMPARE(d.eMena->text(), QString("EUR"));
        QCOMPARE(d.eMenaNazov->text(), QString("Euro"));
        QCOMPARE(d.eDmena->text(), QString("Sk"));
        QCOMPARE(d.eDmenaNazov->text(), QString("Slovenská koruna"));
        // The default rate, 30,126, is also the value rateLimits finds unchanged after a rejected
        // rate.
        QCOMPARE(d.eKurz->text(), QString("30,126"));
        QCOMPARE(d.ePosunxf->text(), QString("5"));
        QVERIFY(!d.cbAjsdph->isChecked());
        QVERIFY(d.cbZobrazdm->isChecked());
        // The name fields next to each code are display only; they are filled by lookup, not
        // typed.
        for (QLineEdit* name : {d.eKsNazov, d.eCisucet, d.eDoprava, d.eUhrada, d.eZaokruh,
                                d.eMenaNazov, d.eDmenaNazov})
            QVERIFY(name->isReadOnly());
    });
    QCOMPARE(EditInvoicingParameters(f.app, nullptr), 0);
    QVERIFY(f.ui.verifyNoSurprises());
}

// Each row gives the changes typed over a valid set and the one notice expected: its text, its
// title, and the field that gets focus. Format errors use the title "Chyba !" and range errors use
// "Chyba". The messages keep their surrounding spaces, because they are compared exactly.
void TestInvoicingParameters::checksInOrder_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString whole = " Nesprávne celé číslo! ";
    const QString decimal = " Nesprávne desatinné číslo! ";
    const QString rate = "Prípustná hodnota pre kurz : 0,0001 - 10000 !";
    const QString decimals = "Prípustná hodnota pre počet desatinných miest je : 0 - 5 !";
    // "3O" ends in a letter, so the rate fails as a decimal number before its range is checked.
    QTest::newRow("rate not a number") << QStringList{"KURZ=3O"} << decimal << "Chyba !" << "KURZ";
    QTest::newRow("rate zero") << QStringList{"KURZ=0"} << rate << "Chyba" << "KURZ";
    // Both SPLAT and KURZ are invalid here, but only the rate notice appears, so the rate is
    // checked before the due days.
    QTest::newRow("rate before due days")
        << QStringList{"SPLAT=x", "KURZ=20000"} << rate << "Chyba" << "KURZ";
    QTest::newRow("due days not whole") << QStringList{"SPLAT=14,5"} << whole << "Chyba !"
                                        << "SPLAT";
    QTest::newRow("bottom margin too large")
        << QStringList{"DOLNYOKRAJ=31"} << "Prípustná hodnota pre dolný okraj je : 0 - 30 mm!"
        << "Chyba" << "DOLNYOKRAJ";
    QTest::newRow("bottom margin not whole") << QStringList{"DOLNYOKRAJ=1,5"} << whole
                                             << "Chyba !" << "DOLNYOKRAJ";
    // POSUNYF is reported even though PDM=9 is also out of range, so the shift is checked before
    // the decimals.
    QTest::newRow("shift y") << QStringList{"POSUNYF=x", "PDM=9"} << decimal << "Chyba !"
                             << "POSUNYF";
    // PDM and PDMZ are both out of range, and PDM is reported, so it is checked first; the last
    // row shows that PDMZ has its own check.
    QTest::newRow("decimals rounded") << QStringList{"PDM=6", "PDMZ=7"} << decimals << "Chyba"
                                      << "PDM";
    QTest::newRow("decimals shown") << QStringList{"PDMZ=7"} << decimals << "Chyba" << "PDMZ";
}

void TestInvoicingParameters::checksInOrder() {
    QFETCH(QStringList, changes);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    InvoicingFixture f;
    Seed(f);
    // An answer is queued for the single notice the failed check raises.
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& dialog) {
        auto& d = As<TfVlastnostm>(dialog);
        Type(d, changes);
        d.pressOk();
        // A failed check keeps the dialog open, moves focus to the offending edit, and paints that
        // edit's base colour with the application's incorrect colour.
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), Edits(d).value(focus));
        QCOMPARE(Edits(d).value(focus)->palette().color(QPalette::Base), f.app.colours.incorrect);
        // Leaving with Back after the failure makes the call return 0 and stores nothing.
        d.pressBack();
    });
    QCOMPARE(EditInvoicingParameters(f.app, nullptr), 0);
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(TextsOf(shown), QStringList{message});
    QCOMPARE(shown[0].title, title);
    // KS was typed as 0308 but is still empty in the owner record, which shows that a failed OK
    // writes no field at all.
    QCOMPARE(OwnerField(f.app, "KS"), QString()); // nothing written
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestInvoicingParameters::rateLimits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");
    // The range is inclusive at both ends, 0,0001 and 10000. A decimal point is accepted as well
    // as a comma. The stored column is read only for accepted rows.
    QTest::newRow("0,00009") << "0,00009" << false << 0.0;
    QTest::newRow("0,0001") << "0,0001" << true << 0.0001;
    QTest::newRow("0.0001 with a point") << "0.0001" << true << 0.0001;
    QTest::newRow("10000") << "10000" << true << 10000.0;
    QTest::newRow("10000,0001") << "10000,0001" << false << 0.0;
}

// Accepted, every field is written at once, the check boxes as A or N.
void TestInvoicingParameters::rateLimits() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    InvoicingFixture f;
    Seed(f);
    // As a VAT payer the AJSDPH box is shown, so checking it here is stored.
    f.app.vatPayer = "A";
    // An answer is queued only when a rejected rate will raise a notice.
    if (!accepted)
        f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& dialog) {
        auto& d = As<TfVlastnostm>(dialog);
        Type(d, {"KURZ=" + typed});
        d.cbAjsdph->setChecked(true);
        d.cbZobrazdm->setChecked(false);
        d.pressOk();
        QCOMPARE(d.isVisible(), !accepted);
        if (!accepted)
            d.pressBack();
    });
    QCOMPARE(EditInvoicingParameters(f.app, nullptr), accepted ? 1 : 0);
    if (!accepted) {
        QCOMPARE(f.ui.takeNoticeTexts(),
                 QStringList{"Prípustná hodnota pre kurz : 0,0001 - 10000 !"});
        // After a rejection the rate keeps the default of a new owner record.
        QCOMPARE(OwnerField(f.app, "KURZ"), QString("30,126"));
        return;
    }
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    double rate = 0;
    // The stored rate is parsed back with DecimalFromText, so "0.0001" and "0,0001" both compare
    // as 0.0001.
    QVERIFY(DecimalFromText(OwnerField(f.app, "KURZ"), rate));
    QCOMPARE(rate, stored);
    const QStringList fields{"KS", "SPLAT", "UCET", "KODD", "KODU", "DOLNYOKRAJ", "PDM", "PDMZ",
                             "AJSDPH", "POSUNXF", "POSUNYF", "KODZAOK", "MENA", "DMENA",
                             "ZOBRAZDM"};
    QStringList written;
    for (const QString& name : fields)
        written << OwnerField(f.app, name);
    // These are the valid values from Type, with the checked AJSDPH stored as "A" and the
    // unchecked ZOBRAZDM stored as "N".
    QCOMPARE(written, QStringList({"0308", "14", "VUB1", "1", "2", "10", "2", "2", "A", "5", "5",
                                   "3", "Sk", "USD", "N"}));
}

// An unknown code opens its list; left without a pick, the name beside the code is cleared and
// the code keeps the cursor.
void TestInvoicingParameters::unknownCodeClearsItsName() {
    InvoicingFixture f;
    Seed(f);
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& dialog) {
        auto& d = As<TfVlastnostm>(dialog);
        // KURZ=0 would fail the rate check, but no notice appears, so the unknown currency stops
        // the checks before the rate is reached.
        Type(d, {"DMENA=GBP", "KURZ=0"}); // a currency the list does not hold
        // Leftover text beside the code shows that the name is actively cleared, not just left
        // unfilled.
        d.eDmenaNazov->setText("zostalo z minula");
        d.pressOk();
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), d.eDmena);
        QCOMPARE(d.eDmenaNazov->text(), QString());
        d.pressBack();
    });
    // This second callback handles the currency list that OK opens for the unknown code, inside
    // the first dialog. commandBack leaves that list without picking a currency.
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), QString("Zoznam peňažných mien"));
        b.commandBack();
    });
    QCOMPARE(EditInvoicingParameters(f.app, nullptr), 0);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList()); // the rate is not reached
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestInvoicingParameters::vatTotalsOnlyForPayers_data() {
    QTest::addColumn<QString>("payer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("payer") << "A" << true;
    QTest::newRow("not a payer") << "N" << false;
}

// Hidden from a non-payer, the flag keeps its value.
void TestInvoicingParameters::vatTotalsOnlyForPayers() {
    QFETCH(QString, payer);
    QFETCH(bool, shown);
    InvoicingFixture f;
    Seed(f);
    // The flag is stored as "A" beforehand, so both rows can show that the box stays checked and
    // the value survives OK.
    QVERIFY(WriteOwnerFields(f.app, {{"AJSDPH", "A"}}));
    f.app.vatPayer = payer;
    f.ui.queueDialog([&](QDialog& dialog) {
        auto& d = As<TfVlastnostm>(dialog);
        // The box is visible only when vatPayer is "A", but it is still loaded from the record
        // either way.
        QCOMPARE(d.cbAjsdph->isVisible(), shown);
        QVERIFY(d.cbAjsdph->isChecked());
        Type(d, {});
        d.pressOk();
    });
    QCOMPARE(EditInvoicingParameters(f.app, nullptr), 1);
    QCOMPARE(OwnerField(f.app, "AJSDPH"), QString("A"));
}

void TestInvoicingParameters::commandReloadsTheFlag() {
    InvoicingFixture f;
    Seed(f);
    f.app.vatPayer = "A";
    // The application's copy of the flag starts as "N", separate from the owner record.
    QCOMPARE(f.app.ajsdph, QString("N"));
    // The menu command is found by its path. Triggering it opens the same dialog and runs the
    // queued callback before trigger returns.
    QAction* command = f.program->mainWindow()->command("Faktúry/Číselníky/P&arametre");
    QVERIFY(command && command->isEnabled());
    f.ui.queueDialog([](QDialog& dialog) {
        auto& d = As<TfVlastnostm>(dialog);
        Type(d, {});
        d.cbAjsdph->setChecked(true);
        d.pressOk();
    });
    command->trigger();
    // After the dialog is accepted, the command loads the newly stored "A" into f.app.ajsdph.
    QCOMPARE(f.app.ajsdph, QString("A"));
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestInvoicingParameters)
#include "test_invoicingparameters.moc"
