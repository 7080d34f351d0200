/*
 * Tests the forms of the voucher code lists that VouchersFixture registers by module number. Each
 * form gets a Baseline that passes every check, and a row then spoils one field, or two to show
 * which check comes first, expecting the message, title, focus, marked colour and sometimes the
 * normalised text of the refused field. Further tests check a field refused or normalised when
 * Enter leaves it, VAT rates taken from f.app.vatRates, the question about an empty ICO, what
 * accepted forms store, and RemoveHellers cutting the decimal part of CENA, also while another
 * process holds the data's write lock. Answers and dialog callbacks are queued on f.ui before the
 * module opens its form, in the order they will be taken.
 */
#include "testmain.h"
#include "vouchersfixture.h"

#include <QProcess>
#include <QPushButton>
#include <csignal>

using namespace vidoraw;
using namespace vidoraw::test;

// The checks on OK of the voucher code lists, in their order, with their messages; what the
// forms save; removing the hellers.
class TestVoucherForms : public QObject {
    Q_OBJECT
private slots:
    void checksFailInOrder_data();
    void checksFailInOrder();
    void leavingAField_data();
    void leavingAField();
    void vatRateInForce_data();
    void vatRateInForce();
    void emptyIcoQuestion_data();
    void emptyIcoQuestion();
    void acceptedSaves();
    void removeHellers_data();
    void removeHellers();
    void removeHellersUnderForeignLock();
};

namespace {

// What each form gets typed before a row's own values: enough for every check to pass.
QStringList Baseline(int module) {
    // A module without a case gets an empty list, so nothing is typed before the row's own values;
    // DIC=, PSC= and similar entries clear those fields.
    switch (module) {
    case module::kOptpom:
        return {"KODPOM=12345", "CENAMF=1", "CENAPOI=1", "CENA=1", "DPH=23"};
    case module::kPoist:
        return {"CPOI=27", "ICO=12345678", "DIC=", "PSC=", "STAT=Slovenská republika", "ODPOPOI="};
    case module::kLekar:
        return {"KODPOI=25", "KODP=", "KODNEW=123456789", "KODPZSNEW=123456789012", "PSC=",
                "STAT=Slovenská republika"};
    case module::kZmluva:
        return {"KODPOI=25", "PLATNOST=1.1.2024", "CISZML=Z-2"};
    case module::kDg:
        return {"KODD=H10"};
    }
    return {};
}

// Types FIELD=value pairs into a TfDbForm: the name is the text before the first '=', the value
// everything after it, so a value may contain '=' and an empty value clears the field.
void Type(TfDbForm& form, const QStringList& assignments) {
    for (const QString& assignment : assignments) {
        QLineEdit* e = Edit(form, assignment.section('=', 0, 0));
        // An unknown field name fails the test and returns from Type before any later pair is
        // typed.
        QVERIFY2(e, qPrintable(assignment));
        e->setText(assignment.section('=', 1));
    }
}

} // namespace

void TestVoucherForms::checksFailInOrder_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("edit");         // edit the record with code 1 instead of adding
    QTest::addColumn<QStringList>("typed"); // FIELD=value over the baseline
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("shown"); // the refused field's text afterwards, when it matters

    const QString error = "Chyba";
    const QString valueError = "Chyba !";
    const QString aidLength = "Kód pomôcky musí mať 5 číslic!";
    const QString aidDigits = "Kód pomôcky musí byť tvorený číslicami, t.j. znakmi 0-9 !";
    const QString aidTaken = "Duplicitný kód pomôcky!";
    const QString badDecimal = " Nesprávne desatinné číslo! ";
    // The module numbers stand as the fixture registers them; two blanks count as an empty code.
    QTest::newRow("aid code empty") << 13 << false << QStringList{"KODPOM=  "} << aidLength
                                    << error << "KODPOM" << "";
    QTest::newRow("aid code with a letter") << 13 << false << QStringList{"KODPOM=12a45"}
                                            << aidDigits << error << "KODPOM" << "12a45";
    QTest::newRow("aid code of three digits")
        << 13 << false << QStringList{"KODPOM=123"} << aidLength << error << "KODPOM" << "123";
    QTest::newRow("aid code taken") << 13 << false << QStringList{"KODPOM=10001"} << aidTaken
                                    << error << "KODPOM" << "10001";
    // 00001 is five digits and accepted as such, so it fails only as a duplicate.
    QTest::newRow("leading zeros accepted, taken")
        << 13 << false << QStringList{"KODPOM=00001"} << aidTaken << error << "KODPOM" << "00001";
    // Editing record 1 with another aid's code is a duplicate too; the record's own code would not
    // be.
    QTest::newRow("another aid's code when editing")
        << 13 << true << QStringList{"KODPOM=10001"} << aidTaken << error << "KODPOM" << "";
    QTest::newRow("MF price not a number") << 13 << false << QStringList{"CENAMF=12,5x", "CENA=x"}
                                           << badDecimal << valueError << "CENAMF" << "";
    QTest::newRow("insurer price empty") << 13 << false << QStringList{"CENAPOI= "} << badDecimal
                                         << valueError << "CENAPOI" << "";
    // Both separators become commas in the field: 1.234,50 shows as 1,234,50 and is refused.
    QTest::newRow("price with two separators")
        << 13 << false << QStringList{"CENA=1.234,50"} << badDecimal << valueError << "CENA"
        << "1,234,50";
    // 6.5 is shown as 6,5 and refused as not a whole number before the rate list is consulted.
    QTest::newRow("VAT rate with decimals") << 13 << false << QStringList{"DPH=6.5"}
                                            << " Nesprávne celé číslo! " << valueError << "DPH"
                                            << "6,5";
    QTest::newRow("VAT rate not in force")
        << 13 << false << QStringList{"DPH=20"}
        << "Neprípustná hodnota dane. Použite jednu z nasledovných možností: 0, 6, 23!" << error
        << "DPH" << "";

    QTest::newRow("insurer code empty") << 11 << false << QStringList{"CPOI= ", "ICO=x"}
                                        << "Kód poisťovne nesmie byť prázdny!" << error << "CPOI"
                                        << "";
    QTest::newRow("insurer code with a letter") << 11 << false << QStringList{"CPOI=2a"}
                                                << "Kód poisťovne môže obsahovať znaky 0-9 !"
                                                << error << "CPOI" << "";
    const QString insurerLength = "Kód poisťovne môže byť dvojmiestny alebo štvormiestny !";
    QTest::newRow("insurer code of three digits") << 11 << false << QStringList{"CPOI=123"}
                                                  << insurerLength << error << "CPOI" << "";
    QTest::newRow("insurer code of one digit") << 11 << false << QStringList{"CPOI=7"}
                                               << insurerLength << error << "CPOI" << "";
    // The blank is trimmed: 25 is shown and found taken.
    QTest::newRow("insurer code taken") << 11 << false << QStringList{"CPOI= 25"}
                                        << "Duplicitný kód poisťovne!" << error << "CPOI" << "25";
    QTest::newRow("another insurer's code when editing")
        << 11 << true << QStringList{"CPOI=2400"} << "Duplicitný kód poisťovne!" << error << "CPOI"
        << "";
    QTest::newRow("IČO with a letter") << 11 << false << QStringList{"ICO=1234567a", "DIC=x"}
                                       << "IČO môže obsahovať iba znaky 0-9!" << error << "ICO"
                                       << "";
    QTest::newRow("DIČ with letters") << 11 << false << QStringList{"DIC=SK2020"}
                                      << "DIČO môže obsahovať iba znaky 0-9!" << error << "DIC"
                                      << "";
    QTest::newRow("corresponding code with a letter")
        << 11 << false << QStringList{"ODPOPOI=2x"}
        << "Odpovedajúci kód poisťovne môže obsahovať znaky 0-9 !" << error << "ODPOPOI" << "";
    QTest::newRow("corresponding code of one digit")
        << 11 << false << QStringList{"ODPOPOI= 7"}
        << "Odpovedajúci kód poisťovne môže byť dvojmiestny !" << error << "ODPOPOI" << "7";

    QTest::newRow("old doctor code half typed")
        << 14 << false << QStringList{"KODP=12345", "KODNEW=1"}
        << "Starý kód lekára musí byť vyplnený úplne!" << error << "KODP" << "";
    QTest::newRow("new doctor code of eight characters")
        << 14 << false << QStringList{"KODNEW=12345678"} << "Nový kód lekára musí byť vyplnený úplne!"
        << error << "KODNEW" << "";
    // Trimming leaves seven characters, too short, and the trimmed text stays in the field.
    QTest::newRow("new doctor code short once trimmed")
        << 14 << false << QStringList{"KODNEW= 1234567 "}
        << "Nový kód lekára musí byť vyplnený úplne!" << error << "KODNEW" << "1234567";
    QTest::newRow("doctor's provider code short")
        << 14 << false << QStringList{"KODPZSNEW=12345678901"}
        << "Kód PZS lekára musí byť vyplnený úplne!" << error << "KODPZSNEW" << "";

    const QString badDate = "Nesprávny dátum !";
    QTest::newRow("validity empty") << 10 << false << QStringList{"PLATNOST=", "CISZML="} << badDate
                                    << error << "PLATNOST" << "";
    QTest::newRow("validity 31 April") << 10 << false << QStringList{"PLATNOST=31.4.2024"}
                                       << badDate << error << "PLATNOST" << "";
    // The slashes and blanks are normalised to 29.2.2023 even though the date is refused.
    QTest::newRow("validity 29 February of a common year")
        << 10 << false << QStringList{"PLATNOST= 29/2/2023 "} << badDate << error << "PLATNOST"
        << "29.2.2023";
    // A two-digit year is refused rather than widened.
    QTest::newRow("validity with a two-digit year") << 10 << false << QStringList{"PLATNOST=1.2.24"}
                                                    << badDate << error << "PLATNOST" << "";
    QTest::newRow("contract number empty") << 10 << false << QStringList{"CISZML=  "}
                                           << "Čislo zmluvy nesmie byť prázdne!" << error
                                           << "CISZML" << "";

    QTest::newRow("diagnosis code empty") << 9 << false << QStringList{"KODD= "}
                                          << "Kód diagnózy nesmie byť prázdny!" << error << "KODD"
                                          << "";
    // Trimmed and put in capitals, h52 becomes H52 and matches an existing code.
    QTest::newRow("diagnosis code taken, in small letters")
        << 9 << false << QStringList{"KODD=h52 "} << "Duplicitný kód diagnózy!" << error << "KODD"
        << "H52";
}

// Each row adds or edits in the seeded module, types the Baseline and then its own values, and
// expects OK to refuse exactly one field with one notice, leaving the form open and the record
// count unchanged.
void TestVoucherForms::checksFailInOrder() {
    QFETCH(int, module);
    QFETCH(bool, edit);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    QFETCH(QString, shown);
    VouchersFixture f;
    f.seed();
    // module() returns the registered module; only TfDbForm ones have these forms.
    auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(module));
    QVERIFY(m && m->OpenTable());
    // Edit rows work on the current record, so code 1 must be current before EditRecord.
    QVERIFY(FindByKey(m->table(), "KOD", 1));
    const int before = m->table().recordCount();
    f.ui.queueAnswer(1); // leaving with Späť afterwards
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        Type(form, Baseline(module));
        Type(form, typed);
        form.pressOk();
        // A refused OK leaves the form open.
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), Edit(form, focus));
        QCOMPARE(Edit(form, focus)->palette().color(QPalette::Base), f.app.colours.incorrect);
        if (!shown.isEmpty())
            QCOMPARE(Edit(form, focus)->text(), shown);
        form.pressBack();
    });
    QCOMPARE(edit ? m->EditRecord() : m->AddRecord(), 0);
    const QList<RecordedNotice> notices = f.ui.takeNotices();
    // Exactly one notice; once this holds, notices[0] below exists.
    QCOMPARE(TextsOf(notices), QStringList{message});
    QCOMPARE(notices[0].title, title);
    // Nothing was added, and an edit row did not add a copy either.
    QCOMPARE(m->table().recordCount(), before);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestVoucherForms::leavingAField_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // the field's text once left
    QTest::addColumn<QString>("message"); // empty: passed
    QTest::addColumn<bool>("focusStays");
    // A field refused when left keeps the focus, marked; one that passes lets it go on.
    QTest::newRow("diagnosis code empty") << 9 << "KODD" << " " << "" << "Kód diagnózy nesmie byť prázdny!"
                                          << true;
    QTest::newRow("diagnosis code in capitals") << 9 << "KODD" << "h52" << "H52" << "" << false;
    QTest::newRow("aid code short") << 13 << "KODPOM" << " 77" << "77"
                                    << "Kód pomôcky musí mať 5 číslic!" << true;
    QTest::newRow("aid code with a blank") << 13 << "KODPOM" << "7 7 7" << "7 7 7"
                                           << "Kód pomôcky musí byť tvorený číslicami, t.j. znakmi 0-9 !"
                                           << true;
    QTest::newRow("price with a point") << 13 << "CENAMF" << "1.5" << "1,5" << "" << false;
    QTest::newRow("insurer code of three digits")
        << 11 << "CPOI" << "123" << "123" << "Kód poisťovne môže byť dvojmiestny alebo štvormiestny !"
        << true;
}

// Types into one field, presses Enter to leave it, and checks its shown text, whether the focus
// stayed, and its colour: normal when passed, incorrect when refused with the row's message.
void TestVoucherForms::leavingAField() {
    QFETCH(int, module);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(bool, focusStays);
    VouchersFixture f;
    auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(module));
    QVERIFY(m && m->OpenTable());
    // Answers the question asked when Späť leaves the unsaved form.
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        // The Baseline makes the fields the focus passes on its way valid, so only the row's own
        // field can be refused.
        Type(form, Baseline(module)); // what the focus passes on its way is fine
        QLineEdit* e = Edit(form, field);
        form.focusField(e);
        e->setText(typed);
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(e->text(), shown);
        QCOMPARE(QApplication::focusWidget() == e, focusStays);
        QCOMPARE(e->palette().color(QPalette::Base),
                 message.isEmpty() ? f.app.colours.normal : f.app.colours.incorrect);
        // Clicks the Späť button itself, so the form closes the way a user would close it.
        QTest::mouseClick(form.bbSpat, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    });
    // The result is not checked; a refused field could not be saved anyway.
    m->AddRecord();
    QCOMPARE(f.ui.takeNoticeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestVoucherForms::vatRateInForce_data() {
    QTest::addColumn<QList<int>>("rates");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    const QList<int> standard{0, 6, 23};
    const QList<int> other{0, 10, 20};
    QTest::newRow("23 in force") << standard << " 23" << "";
    QTest::newRow("0 in force") << standard << "0" << "";
    QTest::newRow("20 not in force")
        << standard << "20"
        << "Neprípustná hodnota dane. Použite jednu z nasledovných možností: 0, 6, 23!";
    QTest::newRow("20 in force elsewhere") << other << "20" << "";
    QTest::newRow("23 no longer in force")
        << other << "23"
        << "Neprípustná hodnota dane. Použite jednu z nasledovných možností: 0, 10, 20!";
    QTest::newRow("empty") << standard << "" << " Nesprávne celé číslo! ";
}

// The allowed rates come from f.app.vatRates, and the refusal message lists them in that order, so
// 23 passes with 0, 6, 23 and fails with 0, 10, 20.
void TestVoucherForms::vatRateInForce() {
    QFETCH(QList<int>, rates);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    VouchersFixture f;
    // Only the first three rates are used; every row gives three.
    f.app.vatRates = {rates[0], rates[1], rates[2]};
    auto& m = f.module<TfOptpomd>(13);
    // The answer for leaving with Späť is needed only when OK refuses.
    if (!message.isEmpty())
        f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOptpomd>(d);
        Type(form, Baseline(13));
        form.eDph->setText(typed);
        form.pressOk();
        if (!message.isEmpty()) {
            QVERIFY(form.isVisible());
            QCOMPARE(QApplication::focusWidget(), form.eDph);
            form.pressBack();
        }
    });
    QCOMPARE(m.AddRecord(), message.isEmpty() ? 1 : 0);
    QCOMPARE(f.ui.takeNoticeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty())
        QCOMPARE(m.table().field("DPH").asInteger(), typed.trimmed().toLongLong());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestVoucherForms::emptyIcoQuestion_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("leaveFirst"); // the user leaves the empty IČO before OK
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes on OK") << QList<int>{1} << false << 1 << true;
    QTest::newRow("no on OK") << QList<int>{0} << false << 1 << false;
    QTest::newRow("yes when leaving, not asked again") << QList<int>{1} << true << 1 << true;
    QTest::newRow("no when leaving, yes on OK") << QList<int>{0, 1} << true << 2 << true;
}

// An empty ICO raises a question instead of a refusal: yes saves, no keeps the form open on eIco.
// A yes given when leaving the field is not asked again on OK, while a no is, so that row is asked
// twice.
void TestVoucherForms::emptyIcoQuestion() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, leaveFirst);
    QFETCH(int, asked);
    QFETCH(bool, saved);
    VouchersFixture f;
    f.seed();
    auto& m = f.module<TfPoistovd>(11);
    for (int a : answers)
        f.ui.queueAnswer(a);
    // After a no on OK the form stays open and Späť needs one more answer.
    if (!saved)
        f.ui.queueAnswer(1); // Späť
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfPoistovd>(d);
        Type(form, Baseline(11));
        // A single blank counts as empty.
        form.eIco->setText(" ");
        if (leaveFirst) {
            form.focusField(form.eIco);
            QTest::keyClick(form.eIco, Qt::Key_Return);
            // The field's colour shows the answer: normal after yes, incorrect after no.
            QCOMPARE(form.eIco->palette().color(QPalette::Base),
                     answers[0] == 1 ? f.app.colours.normal : f.app.colours.incorrect);
        }
        form.pressOk();
        QCOMPARE(form.isVisible(), !saved);
        if (!saved) {
            QCOMPARE(QApplication::focusWidget(), form.eIco);
            form.pressBack();
        }
    });
    QCOMPARE(m.AddRecord(), saved ? 1 : 0);
    const QString question = "IČO by nemalo byť prázdne, mám aj napriek tomu pokračovať?";
    QCOMPARE(f.ui.questions.count(question), asked);
    // The Baseline's CPOI 27 is found only if the insurer was saved.
    QCOMPARE(FindByKey(m.table(), "CPOI", "27"), saved);
    if (saved)
        QCOMPARE(m.table().field("ICO").asString(), QString());
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

// One accepted save per form, checking the stored and shown values after normalising: decimal
// points and commas, codes of full length, dates with other separators, a copied ICO, a diagnosis
// in capitals with its length, and an empty provider.
void TestVoucherForms::acceptedSaves() {
    VouchersFixture f;
    f.seed();

    // An aid: a price reads the same with "." or ",".
    auto& aids = f.module<TfOptpomd>(13);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfOptpomd>(d);
        QCOMPARE(QApplication::focusWidget(), form.eKodpom);
        form.eKodpom->setText("00123");
        form.eNazov->setText("Rám");
        form.eCenamf->setText("12.5");
        form.eCenapoi->setText("12,5");
        form.eCena->setText(" 199.90 ");
        form.eDph->setText("6");
        form.pressOk();
        QVERIFY(!form.isVisible());
        // The point typed in 12.5 is shown as a comma once OK has passed.
        QCOMPARE(form.eCenamf->text(), QString("12,5"));
    });
    QCOMPARE(aids.AddRecord(), 1);
    QVERIFY(FindByKey(aids.table(), "KODPOM", "00123"));
    // The new aid gets KOD 3 following the seeded rows.
    QCOMPARE(aids.table().field("KOD").asInteger(), 3);
    QCOMPARE(aids.table().field("CENAMF").asFloat(), 12.5);
    QCOMPARE(aids.table().field("CENAPOI").asFloat(), 12.5);
    QCOMPARE(aids.table().field("CENA").asFloat(), 199.9);
    QCOMPARE(aids.table().field("DPH").asInteger(), 6);
    // The edited aid keeps its own code.
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfOptpomd>(d);
        // 199.90 typed with blanks and a point is saved as 199.9 and shown again with two decimals
        // and a comma.
        QCOMPARE(form.eCena->text(), QString("199,90"));
        form.eNazov->setText("Rám kovový");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(aids.EditRecord(), 1);
    QCOMPARE(aids.table().field("NAZOV").asString(), QString("Rám kovový"));

    // An insurer of four digits; the corresponding insurer of two.
    auto& insurers = f.module<TfPoistovd>(11);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfPoistovd>(d);
        QCOMPARE(QApplication::focusWidget(), form.eCpoi);
        Type(form, Baseline(11));
        // Four digits for CPOI and two for ODPOPOI, the lengths each check accepts.
        form.eCpoi->setText("2700");
        form.eOdpopoi->setText("27");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(insurers.AddRecord(), 1);
    QVERIFY(FindByKey(insurers.table(), "CPOI", "2700"));
    QCOMPARE(insurers.table().field("ODPOPOI").asString(), QString("27"));

    // A doctor without an old code, then with a whole one.
    auto& doctors = f.module<TfLekard>(14);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfLekard>(d);
        QCOMPARE(QApplication::focusWidget(), form.eMeno);
        // The Baseline leaves KODP empty, which is allowed and saved as an empty string.
        Type(form, Baseline(14));
        form.ePriezvisk->setText("Nový");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(doctors.AddRecord(), 1);
    QVERIFY(FindByKey(doctors.table(), "PRIEZVISK", "Nový"));
    QCOMPARE(doctors.table().field("KODP").asString(), QString());
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfLekard>(d);
        form.eKodp->setText("123456789");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(doctors.EditRecord(), 1);
    // A whole old code of nine digits is saved with its dashes: 123456789 becomes 1234-56-789.
    QCOMPARE(doctors.table().field("KODP").asString(), QString("1234-56-789"));

    // A contract: any of the separators, the insurer's IČO copied in.
    auto& contracts = f.module<TfZmluvad>(10);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfZmluvad>(d);
        QCOMPARE(QApplication::focusWidget(), form.eKodpoi);
        // eIcopoi cannot be typed; it is filled from the seeded insurer 2400 on save.
        QVERIFY(form.eIcopoi->isReadOnly());
        form.eKodpoi->setText("2400");
        form.ePlatnost->setText(" 1-7/2024");
        form.eCiszml->setText(" 77/2024 ");
        form.pressOk();
        QVERIFY(!form.isVisible());
        // Blanks trimmed and both separators turned into points: " 1-7/2024" becomes 1.7.2024.
        QCOMPARE(form.ePlatnost->text(), QString("1.7.2024"));
    });
    QCOMPARE(contracts.AddRecord(), 1);
    QVERIFY(FindByKey(contracts.table(), "CISZML", "77/2024"));
    QCOMPARE(contracts.table().field("PLATNOST").asDate(), QDate(2024, 7, 1));
    QCOMPARE(contracts.table().field("ICOPOI").asString(), QString("35942436"));
    QCOMPARE(contracts.table().field("KODPOI").asString(), QString("2400"));

    // A diagnosis in capitals with its length.
    auto& diagnoses = f.module<TfDgd>(9);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfDgd>(d);
        form.eKodd->setText(" h5 ");
        form.eNazov->setText("Iná");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(diagnoses.AddRecord(), 1);
    QVERIFY(FindByKey(diagnoses.table(), "KODD", "H5"));
    // DLZKA holds the length of the trimmed code: H5 has 2.
    QCOMPARE(diagnoses.table().field("DLZKA").asInteger(), 2);

    // A provider: nothing is checked, an empty form saves.
    auto& providers = f.module<TfPzsd>(39);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfPzsd>(d);
        QCOMPARE(QApplication::focusWidget(), form.eIco);
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(providers.AddRecord(), 1);
    QCOMPARE(providers.table().recordCount(), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestVoucherForms::removeHellers_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << 1;
    QTest::newRow("no") << 0;
}

// Four aids, ordered by name in a browser with B current, get the remove-hellers command; yes cuts
// CENA towards zero and reports it, no keeps every price, and either way the list comes back on
// its order and record.
void TestVoucherForms::removeHellers() {
    QFETCH(int, answer);
    VouchersFixture f;
    auto& m = f.module<TfOptpomd>(13);
    f.addRow(13, {{"KOD", "1"}, {"KODPOM", "00001"}, {"NAZOV", "C"}, {"CENA", "199,90"},
                  {"CENAPOI", "199,90"}, {"CENAMF", "150,45"}});
    f.addRow(13, {{"KOD", "2"}, {"KODPOM", "00002"}, {"NAZOV", "A"}, {"CENA", "-12,5"}});
    f.addRow(13, {{"KOD", "3"}, {"KODPOM", "00003"}, {"NAZOV", "B"}});
    f.addRow(13, {{"KOD", "4"}, {"KODPOM", "00004"}, {"NAZOV", "D"}, {"CENA", "40"}});
    Table& t = m.table();
    TfBrowse browser(f.app);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        b.selectOrder(2); // by name
        // By name the order is A, B, C, D, so B (KOD 3) sits in grid row 1.
        QVERIFY(FindByKey(t, "NAZOV", "B"));
        b.syncGridToTable();
        QList<QAction*> commands = m.otherCommands(&b, &b);
        QAction* hellers = nullptr;
        for (QAction* a : commands)
            if (a->text() == "Od&stráň haliere")
                hellers = a;
        QVERIFY(hellers && hellers->isEnabled());
        QCOMPARE(hellers->statusTip(), QString("Odstráni desatinnú časť z ceny pre poisťovne"));
        // Queued right before trigger, because the question is asked during trigger.
        f.ui.queueAnswer(answer);
        hellers->trigger();
        // The list is back in its order, on its record.
        QCOMPARE(t.order().toUpper(), QString("NAZOV"));
        QCOMPARE(t.field("KOD").asInteger(), 3);
        QCOMPARE(b.grid->currentIndex().row(), 1);
        b.commandBack();
    });
    browser.Browse(module::kOptpom, TfBrowse::DefaultButtons(), false);
    QCOMPARE(f.ui.questions,
             QStringList{"Mám naozaj odstrániť desatinnú čast z ceny pre poisťovne?"});
    QCOMPARE(f.ui.takeNoticeTexts(),
             answer == 1 ? QStringList{"Operácia ukončená."} : QStringList());
    // By code: 199,90 → 199, -12,5 → -12, no price → 0 when read, 40 → 40.
    const QList<double> cut{199, -12, 0, 40};
    const QList<double> kept{199.9, -12.5, 0, 40};
    for (int code = 1; code <= 4; ++code) {
        QVERIFY(FindByKey(t, "KOD", code));
        QCOMPARE(t.field("CENA").asFloat(), (answer == 1 ? cut : kept)[code - 1]);
    }
    QVERIFY(FindByKey(t, "KOD", 1));
    QCOMPARE(t.field("CENAPOI").asFloat(), 199.9);
    QCOMPARE(t.field("CENAMF").asFloat(), 150.45);
    QVERIFY(FindByKey(t, "KOD", 3));
    QVERIFY(t.field("CENA").isNull()); // no price stays no price
    QVERIFY(f.ui.verifyNoSurprises());
}

// A worker process takes the data's write lock, so RemoveHellers fails with the save error and
// cuts nothing; once the worker is killed, a second run cuts both prices.
void TestVoucherForms::removeHellersUnderForeignLock() {
    VouchersFixture f;
    auto& m = f.module<TfOptpomd>(13);
    f.addRow(13, {{"KOD", "1"}, {"KODPOM", "00001"}, {"CENA", "199,90"}});
    f.addRow(13, {{"KOD", "2"}, {"KODPOM", "00002"}, {"CENA", "5,50"}});
    // Another workstation holds the write lock of the data.
    QString error;
    QVERIFY(f.db->createTable("OSOBY.DB", {{"KOD", 'N', 0}, {"PRIEZ", 'A', 20}},
                              {IndexDef::Primary({"KOD"})}, &error));
    // Makes the blocked attempt give up after the lock timeout rather than wait for the lock.
    f.db->setLockTimeout(300);
    QProcess other;
    other.start(QStringLiteral(ENGINE_WORKER), {"hold", f.dataDir.path()});
    QVERIFY(other.waitForReadyRead(20000));
    // RemoveHellers must not start before the worker reports that it holds the lock.
    QVERIFY(other.readAll().contains("HOLDING"));
    f.ui.queueAnswer(1);
    m.RemoveHellers(nullptr);
    ::kill(pid_t(other.processId()), SIGKILL);
    other.waitForFinished(20000);
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(TextsOf(shown), QStringList{TfDbForm::saveErrorText()});
    QCOMPARE(shown[0].title, QString("Chyba!"));
    // Nothing was cut, and the next try cuts everything.
    m.table().refresh();
    QVERIFY(FindByKey(m.table(), "KOD", 1));
    QCOMPARE(m.table().field("CENA").asFloat(), 199.9);
    f.ui.queueAnswer(1);
    m.RemoveHellers(nullptr);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Operácia ukončená."});
    // The second run cuts every row: 199,90 → 199 and 5,50 → 5.
    for (const auto& [code, price] : {std::pair{1, 199.0}, std::pair{2, 5.0}}) {
        QVERIFY(FindByKey(m.table(), "KOD", code));
        QCOMPARE(m.table().field("CENA").asFloat(), price);
    }
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestVoucherForms)
#include "test_voucherforms.moc"
