/*
 * Drives the lens-list entry forms through a ShopFixture with scripted dialogs. Each test seeds
 * the data and queues a callback that types into the form the module opens and presses its
 * buttons. It then calls AddRecord, EditRecord or ShowRecord and checks the return value, the
 * recorded notices and the record count. Baseline supplies values that pass a list's other checks,
 * so a row breaks only the check it targets. Queued dialog callbacks run in the order the code
 * opens dialogs, and queued answers cover the question asked when leaving with Späť.
 * verifyNoSurprises at the end fails the test if anything queued or recorded is left unaccounted
 * for.
 */
#include "shopfixture.h"
#include "testmain.h"

#include <QPushButton>

using namespace vidoraw;
using namespace vidoraw::test;

// The lens lists' forms: the name checks with each list's messages, and the look-ups of
// suppliers, optical aids and post offices.
class TestLensListForms : public QObject {
    Q_OBJECT
private slots:
    void checksFailInOrder_data();
    void checksFailInOrder();
    void acceptedSaves();
    void leavingTheName_data();
    void leavingTheName();
    void lookupRequired_data();
    void lookupRequired();
    void lookupsFillTheirNames();
};

namespace {
// What passes every check of a list (its other look-ups found).
QStringList Baseline(int module) {
    // Lists whose forms also check a look-up get a value the seeded data must find: a supplier
    // code, an aid code already padded to five digits, or a postal code.
    switch (module) {
    case module::kTypks:
        return {"NAZOV=Denné", "KODF=1"};
    case module::kSortim:
        return {"KODP=00001", "NAZOV=Nové"};
    case module::kFirmao:
        return {"NAZOV=Nová firma", "PSC=81101"};
    }
    // Any other module needs only a non-empty name; a row's own typed values are entered after
    // this and overwrite it.
    return {"NAZOV=Nový"};
}
} // namespace

// Each row names the module, whether to edit record 1 instead of adding, the values typed after
// the baseline, the single error message expected and the field that must end up focused.
void TestLensListForms::checksFailInOrder_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("edit"); // edit the record with code 1 instead of adding
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("lens type without name") << 52 << false << QStringList{"NAZOV=  "}
                                            << "Názov typu skiel nesmie byť prázdny!" << "NAZOV";
    // The typed name has a leading space and lower case, yet the row expects a duplicate, so the
    // check must trim and ignore case.
    QTest::newRow("lens type taken, other case") << 52 << false << QStringList{"NAZOV= číre"}
                                                 << "Duplicitný názov typu skiel!" << "NAZOV";
    // Renaming record 1 to a name another record holds is refused, while acceptedSaves shows that
    // saving a record under its own name passes; the edit check must skip only the record being
    // edited.
    QTest::newRow("lens type renamed to another") << 52 << true << QStringList{"NAZOV=Tónované"}
                                                  << "Duplicitný názov typu skiel!" << "NAZOV";
    QTest::newRow("frame type without name") << 53 << false << QStringList{"NAZOV="}
                                             << "Názov typu rámu nesmie byť prázdny!" << "NAZOV";
    QTest::newRow("frame type taken") << 53 << false << QStringList{"NAZOV=Číre"}
                                      << "Duplicitný názov typu rámu!" << "NAZOV";
    // Both the name and the supplier code are empty, yet only the name message is expected: the
    // name is checked first and the form stops at the first failure.
    QTest::newRow("contact-lens type without name")
        << 56 << false << QStringList{"NAZOV= ", "KODF="}
        << "Názov typu kontaktných šošoviek nesmie byť prázdny!" << "NAZOV";
    QTest::newRow("adjustment taken") << 40 << false << QStringList{"NAZOV=Číre"}
                                      << "Duplicitný názov úpravy šošovky!" << "NAZOV";
    QTest::newRow("diameter taken") << 41 << false << QStringList{"NAZOV=Číre"}
                                    << "Duplicitný názov priemeru šošovky!" << "NAZOV";
    QTest::newRow("dioptres taken when adding") << 42 << false << QStringList{"NAZOV=Tónované"}
                                                << "Duplicitný názov dioptrie šošovky!" << "NAZOV";
    // The dioptre list words its duplicate message differently when adding and when editing; these
    // two rows pin both texts.
    QTest::newRow("dioptres taken when editing") << 42 << true << QStringList{"NAZOV=Tónované"}
                                                 << "Duplicitný dioptrie šošovky!" << "NAZOV";
    QTest::newRow("assortment item taken") << 43 << false << QStringList{"NAZOV=Tónované"}
                                           << "Duplicitný názov šošovky!" << "NAZOV";
    // PSC is blanked too, but only the duplicate name is reported, so the name is checked before
    // the postal-code look-up.
    QTest::newRow("supplier taken") << 44 << false << QStringList{"NAZOV=Lens Juh", "PSC="}
                                    << "Duplicitný názov dodávateľskej firmy!" << "NAZOV";
}

void TestLensListForms::checksFailInOrder() {
    QFETCH(int, module);
    QFETCH(bool, edit);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ShopFixture f;
    f.seed();
    TfDbForm& m = f.module(module);
    // Positions the table on code 1, the record EditRecord loads in the edit rows.
    QVERIFY(FindByKey(m.table(), "KOD", 1));
    // Taken before the form opens, to prove afterwards that the refused form stored nothing.
    const int before = m.table().recordCount();
    f.ui.queueAnswer(1); // leaving with Späť afterwards
    // The callback runs while the form is shown. A failing QVERIFY or QCOMPARE inside it returns
    // from the lambda only, so the checks after the call still run.
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        // Baseline first and the row's values second, so a row changes only the fields it means to
        // break.
        Type(form, Baseline(module));
        Type(form, typed);
        form.pressOk();
        // A failed check must leave the form open, move focus to the offending field and paint
        // that field's background in the fixture's incorrect colour.
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), Edit(form, focus));
        QCOMPARE(Edit(form, focus)->palette().color(QPalette::Base), f.app.colours.incorrect);
        // Leaving asks a question, which the answer queued above settles; an unused answer would
        // make verifyNoSurprises fail.
        form.pressBack();
    });
    // A refused form returns 0 from both AddRecord and EditRecord.
    QCOMPARE(edit ? m.EditRecord() : m.AddRecord(), 0);
    const QList<RecordedNotice> notices = f.ui.takeNotices();
    // Exactly one notice, carrying the first failing check's message, so later checks did not
    // report as well.
    QCOMPARE(TextsOf(notices), QStringList{message});
    QCOMPARE(notices[0].title, QString("Chyba"));
    QCOMPARE(m.table().recordCount(), before);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestLensListForms::acceptedSaves() {
    ShopFixture f;
    f.seed();
    // Saving a record unchanged passes its own name; the same name may stand in another list.
    for (int n : {52, 53, 40, 41, 42, 43, 56, 44}) {
        TfDbForm& m = f.module(n);
        QVERIFY(FindByKey(m.table(), "KOD", 1));
        f.ui.queueDialog([](QDialog& d) {
            TfDbForm& form = Form(d);
            // The assortment form opens with focus on its aid code; every other list's form opens
            // on the name.
            QCOMPARE(QApplication::focusWidget(), Edit(form, form.moduleNumber() == 43 ? "KODP" : "NAZOV"));
            form.pressOk();
            QVERIFY2(!form.isVisible(), qPrintable(form.windowTitle()));
        });
        // EditRecord returns 1 once the form is accepted and closed.
        QCOMPARE(m.EditRecord(), 1);
    }
    // Lists that only refuse duplicates take an empty name once.
    TfDbForm& adjustments = f.module(module::kUprava);
    f.ui.queueDialog([](QDialog& d) { Form(d).pressOk(); });
    QCOMPARE(adjustments.AddRecord(), 1);
    // The new adjustment is found under code 3, and its name was stored empty.
    QVERIFY(FindByKey(adjustments.table(), "KOD", 3));
    QCOMPARE(adjustments.table().field("NAZOV").asString(), QString());
    // A dioptre range keeps its free texts.
    TfDbForm& dioptres = f.module(module::kDiop);
    f.ui.queueDialog([](QDialog& d) {
        TfDbForm& form = Form(d);
        // NAZOV is padded with spaces on both sides; the look-up below finds it as Plus, so the
        // name is trimmed while the dioptre texts and the cylinder are stored as typed.
        Type(form, {"NAZOV= Plus ", "DIOPOD1=+0,25", "DIOPDO1=+4,00", "DIOPOD2=", "DIOPDO2=",
                    "CYLIN=2"});
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(dioptres.AddRecord(), 1);
    QVERIFY(FindByKey(dioptres.table(), "NAZOV", "Plus"));
    QCOMPARE(dioptres.table().field("DIOPOD1").asString(), QString("+0,25"));
    QCOMPARE(dioptres.table().field("CYLIN").asString(), QString("2"));
    // None of these saves produced a notice.
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

// An empty message marks a list that does not check the name when the field is left; the dioptre
// form checks only on OK.
void TestLensListForms::leavingTheName_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("message"); // empty: not checked on leaving
    QTest::newRow("lens type") << 52 << "Duplicitný názov typu skiel!";
    QTest::newRow("diameter") << 41 << "Duplicitný názov priemeru šošovky!";
    QTest::newRow("dioptres, only on OK") << 42 << "";
}

void TestLensListForms::leavingTheName() {
    QFETCH(int, module);
    QFETCH(QString, message);
    ShopFixture f;
    f.seed();
    TfDbForm& m = f.module(module);
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        QLineEdit* name = Edit(form, "NAZOV");
        QCOMPARE(QApplication::focusWidget(), name);
        name->setText("Číre");
        // Key_Up moves focus off the name, which runs the on-leave check in the lists that have
        // one; the colour shows whether it fired.
        QTest::keyClick(name, Qt::Key_Up);
        QCOMPARE(name->palette().color(QPalette::Base),
                 message.isEmpty() ? f.app.colours.normal : f.app.colours.incorrect);
        // Clicks the Späť button itself rather than calling pressBack; the queued answer lets the
        // form close.
        QTest::mouseClick(form.bbSpat, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    });
    // The return value is not compared; only the notices matter here.
    m.AddRecord();
    // Where the list checks on leaving, its duplicate message is recorded exactly once, and Späť
    // adds no further notice.
    QCOMPARE(f.ui.takeNoticeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(f.ui.verifyNoSurprises());
}

// Each row blanks or breaks one look-up code. codeAfter is how the refused form shows that code: a
// blank stays empty, an unknown code stays as typed, and a short aid code is padded to five
// digits, so 777 becomes 00777.
void TestLensListForms::lookupRequired_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("list");   // the pick list that opens
    QTest::addColumn<QString>("codeAfter"); // the code as the refused form shows it
    QTest::newRow("contact-lens type without supplier") << 56 << "KODF" << "" << "Zoznam - dodávateľov šošoviek" << "";
    QTest::newRow("contact-lens type, unknown supplier") << 56 << "KODF" << "9"
                                                         << "Zoznam - dodávateľov šošoviek" << "9";
    QTest::newRow("assortment without aid") << 43 << "KODP" << " " << "Zoznam optických pomôcok"
                                            << "";
    QTest::newRow("assortment, unknown aid") << 43 << "KODP" << "777"
                                             << "Zoznam optických pomôcok" << "00777";
    QTest::newRow("supplier without postal code") << 44 << "PSC" << "" << "Zoznam dodávacích pôšt"
                                                  << "";
    QTest::newRow("supplier, unknown postal code") << 44 << "PSC" << "99999"
                                                   << "Zoznam dodávacích pôšt" << "99999";
}

void TestLensListForms::lookupRequired() {
    QFETCH(int, module);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, list);
    QFETCH(QString, codeAfter);
    ShopFixture f;
    f.seed();
    TfDbForm& m = f.module(module);
    const int before = m.table().recordCount();
    f.ui.queueAnswer(1); // Späť
    // The first queued dialog is the form. Its OK fails the look-up and opens the pick list, which
    // takes the second queued callback before pressOk returns here.
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        Type(form, Baseline(module));
        QLineEdit* code = Edit(form, field);
        // The row's value replaces the baseline's value in the field under test.
        code->setText(typed);
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), code);
        QCOMPARE(code->text(), codeAfter);
        QCOMPARE(code->palette().color(QPalette::Base), f.app.colours.incorrect);
        // The name beside the code is empty, with whatever showed the last record.
        for (QLineEdit* e : form.findChildren<QLineEdit*>())
            if (e->isReadOnly() && e != form.eKod)
                QVERIFY2(e->text().isEmpty(), qPrintable(e->text()));
        form.pressBack();
    });
    // The pick list's title names the list searched; backing out of it picks nothing, so the form
    // stays refused.
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), list);
        b.commandBack();
    });
    // Neither a record nor a notice is produced: a failed look-up shows itself only through the
    // pick list and the marked field.
    QCOMPARE(m.AddRecord(), 0);
    QCOMPARE(m.table().recordCount(), before);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestLensListForms::lookupsFillTheirNames() {
    ShopFixture f;
    f.seed();
    // The assortment: a short aid code is padded and shows the aid's name and supplement.
    auto& assortment = dynamic_cast<TfSortimd&>(f.module(module::kSortim));
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfSortimd>(d);
        QCOMPARE(QApplication::focusWidget(), form.eKodp);
        // Only 1 is typed; on OK the form pads it to 00001 and fills the aid's name and supplement
        // from the seeded aid.
        form.eKodp->setText("1");
        form.eNazov->setText("Antireflex");
        form.pressOk();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.eKodp->text(), QString("00001"));
        QCOMPARE(form.eNazovPom->text(), QString("Okuliare"));
        QCOMPARE(form.eDoplnok->text(), QString("na diaľku"));
    });
    QCOMPARE(assortment.AddRecord(), 1);
    QVERIFY(FindByKey(assortment.table(), "NAZOV", "Antireflex"));
    QCOMPARE(assortment.table().field("KODP").asString(), QString("00001"));
    // Loading another item shows its own aid, without the last one's supplement.
    QVERIFY(FindByKey(assortment.table(), "KOD", 2));
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfSortimd>(d);
        QCOMPARE(form.eNazovPom->text(), QString("Šošovka"));
        QCOMPARE(form.eDoplnok->text(), QString());
        // Escape closes the shown record, and ShowRecord then returns 0.
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    QCOMPARE(assortment.ShowRecord(), 0);

    // The contact-lens type: the supplier picked with F7 fills code and name.
    auto& types = dynamic_cast<TfTypksd&>(f.module(module::kTypks));
    // The supplier table is taken from the registry so that the pick list's callback can position
    // it.
    Table& suppliers = f.app.registry.module(module::kFirmao)->table();
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfTypksd>(d);
        form.eNazov->setText("Ročné");
        form.eKodf->setFocus();
        // F7 opens the supplier pick list, served by the next queued callback, which positions it
        // on supplier 2 and picks; on return, the code and name are already filled.
        QTest::keyClick(form.eKodf, Qt::Key_F7);
        QCOMPARE(form.eKodf->text(), QString("2"));
        QCOMPARE(form.eNazovf->text(), QString("Lens Juh"));
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    f.ui.queueDialog([&](QDialog& d) {
        QVERIFY(FindByKey(suppliers, "KOD", 2));
        As<TfBrowse>(d).commandPick();
    });
    QCOMPARE(types.AddRecord(), 1);
    QVERIFY(FindByKey(types.table(), "NAZOV", "Ročné"));
    // The supplier is stored in KODF as the integer 2.
    QCOMPARE(types.table().field("KODF").asInteger(), 2);
    // Seeded type 2 must show its own supplier's name, looked up from its KODF, not the name left
    // from the pick above.
    QVERIFY(FindByKey(types.table(), "KOD", 2));
    f.ui.queueDialog([](QDialog& d) {
        QCOMPARE(As<TfTypksd>(d).eNazovf->text(), QString("Optika Sever"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QCOMPARE(types.ShowRecord(), 0);

    // The supplier: the post office comes with the postal code.
    auto& firms = dynamic_cast<TfFirmaod&>(f.module(module::kFirmao));
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfFirmaod>(d);
        form.eNazov->setText("Tretia");
        // Only the postal code is typed; saving fills DODPOSTA with the post office the seeded
        // data holds for it.
        form.ePsc->setText("81101");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(firms.AddRecord(), 1);
    QVERIFY(FindByKey(firms.table(), "NAZOV", "Tretia"));
    QCOMPARE(firms.table().field("DODPOSTA").asString(), QString("Bratislava 1"));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestLensListForms)
#include "test_lenslistforms.moc"
