/*
 * Checks how code-list forms fill and check fields from other code lists. A value not found on OK
 * opens that list's browse as a pick list. F7 or Insert in a field opens the list directly.
 * Leaving a field with a wrong value shows a notice and keeps the focus there. Handlers are queued
 * in the order the dialogs open, the form first and then each browse it opens. A nested dialog's
 * handler runs inside the outer handler's call, such as pressOk, which continues after the nested
 * one returns. The municipality tests cover the 40-character name and postal code key and a post
 * office read from the post office list.
 */
#include "codelistsfixture.h"
#include "testmain.h"

#include <QPushButton>
#include <QTableView>

using namespace vidoraw;
using namespace vidoraw::test;

// Code look-ups with their pick lists, checks when a field is left, and the municipality key
// with its post office.
class TestCodeListLookups : public QObject {
    Q_OBJECT
private slots:
    void pickListClosedWithBackKeepsTheForm();
    void titleLookup_data();
    void titleLookup();
    void insertOrF7PicksFromTheList_data();
    void insertOrF7PicksFromTheList();
    void municipalityKeyAndPostOffice();
    void leavingAField_data();
    void leavingAField();
};

void TestCodeListLookups::pickListClosedWithBackKeepsTheForm() {
    CodeListsFixture f;
    f.seed();
    auto& m = f.module<TfOsobad>(20);
    Table& posts = f.app.registry.module(module::kPsc)->table();
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOsobad>(d);
        form.ePriezvisk->setText("Nováková");
        // Postal code 99999 is not in the post office list, so OK opens the pick list (the second
        // handler), which is left with Späť.
        form.ePsc->setText("99999");
        form.eDodposta->setText("zostalo z minula");
        form.pressOk(); // not in the list: the pick list opens, Späť
        QVERIFY(form.isVisible());
        // (the closed pick list leaves no active window offscreen: ask the form)
        QCOMPARE(form.focusWidget(), form.ePsc);
        QCOMPARE(form.ePsc->text(), QString("99999"));
        // Leaving the pick list keeps the typed postal code but clears the delivery post office.
        QCOMPARE(form.eDodposta->text(), QString());
        // The second OK opens the list again. The third handler picks 04001 with F7, which fills
        // PSC and the post office "Košice 1" and saves the record.
        form.pressOk(); // again, and this time a post office is picked
        QVERIFY(!form.isVisible());
    });
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), QString("Zoznam dodávacích pôšt"));
        QVERIFY(b.button(TfBrowse::sVyber)->isEnabled());
        b.commandBack();
    });
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QVERIFY(FindByKey(posts, "PSC", "04001"));
        b.syncGridToTable();
        QTest::keyClick(b.grid, Qt::Key_F7);
    });
    QCOMPARE(m.AddRecord(), 1);
    QVERIFY(FindByKey(m.table(), "PRIEZVISK", "Nováková"));
    QCOMPARE(m.table().field("PSC").asString(), QString("04001"));
    QCOMPARE(m.table().field("DODPOSTA").asString(), QString("Košice 1"));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeListLookups::titleLookup_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("pickList");
    // An empty or blank title and a known title are accepted without a list. Only an unknown title
    // opens the title pick list.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("known") << "Ing." << false;
    QTest::newRow("unknown") << "Mudr." << true;
}

void TestCodeListLookups::titleLookup() {
    QFETCH(QString, title);
    QFETCH(bool, pickList);
    CodeListsFixture f;
    f.seed();
    auto& m = f.module<TfOsobad>(20);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOsobad>(d);
        QCOMPARE(QApplication::focusWidget(), form.eTitul);
        form.eTitul->setText(title);
        form.ePriezvisk->setText("Kováč");
        form.ePsc->setText("81101");
        form.pressOk();
        // After the pick list is left with Späť, the form stays on the unchanged title. The queued
        // 1 then answers the question Späť asks on the form.
        if (pickList) {
            QVERIFY(form.isVisible());
            QCOMPARE(form.focusWidget(), form.eTitul);
            QCOMPARE(form.eTitul->text(), title);
            f.ui.queueAnswer(1);
            form.pressBack();
        }
    });
    if (pickList)
        f.ui.queueDialog([](QDialog& d) { As<TfBrowse>(d).commandBack(); });
    QCOMPARE(m.AddRecord(), pickList ? 0 : 1);
    // The ui records the title of each dialog opened, in order, so a pick list shows up as a
    // second entry.
    const QStringList expected = pickList ? QStringList{"Osoba", "Zoznam titulov"} : QStringList{"Osoba"};
    QCOMPARE(f.ui.dialogs, expected);
    if (!pickList) {
        QVERIFY(FindByKey(m.table(), "PRIEZVISK", "Kováč"));
        // A blank title is saved trimmed, as an empty string.
        QCOMPARE(m.table().field("TITUL").asString(), title.trimmed());
        // The delivery post office is taken from the post office list for postal code 81101.
        QCOMPARE(m.table().field("DODPOSTA").asString(), QString("Bratislava 1"));
    }
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeListLookups::insertOrF7PicksFromTheList_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("F7") << int(Qt::Key_F7);
    QTest::newRow("Insert") << int(Qt::Key_Insert);
}

void TestCodeListLookups::insertOrF7PicksFromTheList() {
    QFETCH(int, key);
    CodeListsFixture f;
    f.seed();
    auto& m = f.module<TfObecd>(6);
    Table& districts = f.app.registry.module(module::kOkres)->table();
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfObecd>(d);
        form.eNazov->setText("Kamenec");
        form.eOkres->setFocus();
        // "Nitr" matches no district exactly. The key opens the district list on the nearest name,
        // and the pick writes the full "Nitra" back.
        form.eOkres->setText("Nitr");
        QTest::keyClick(form.eOkres, Qt::Key(key));
        QCOMPARE(form.eOkres->text(), QString("Nitra"));
        form.ePsc->setFocus();
        // For the empty postal code the list opens where it stands. The third handler moves it to
        // 04001 before picking, which also fills the read-only post office.
        QTest::keyClick(form.ePsc, Qt::Key(key));
        QCOMPARE(form.ePsc->text(), QString("04001"));
        QCOMPARE(form.ePosta->text(), QString("Košice 1"));
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    // The district list opens on the nearest name, the post offices where they stand.
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.windowTitle(), QString("Zoznam okresov"));
        QCOMPARE(districts.field("OKRES").asString(), QString("Nitra"));
        b.commandPick();
    });
    f.ui.queueDialog([&](QDialog& d) {
        Table& posts = f.app.registry.module(module::kPsc)->table();
        QVERIFY(FindByKey(posts, "PSC", "04001"));
        As<TfBrowse>(d).commandPick();
    });
    QCOMPARE(m.AddRecord(), 1);
    QVERIFY(FindByKey(m.table(), "NAZOV", "Kamenec"));
    QCOMPARE(m.table().field("OKRES").asString(), QString("Nitra"));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeListLookups::municipalityKeyAndPostOffice() {
    CodeListsFixture f;
    f.seed();
    auto& m = f.module<TfObecd>(6);
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfObecd>(d);
        QVERIFY(form.ePosta->isReadOnly());
        form.eNazov->setText(" Košice ");
        form.ePsc->setText("04001");
        // The form replaces the typed district with the spelling from the list, "Košice I", before
        // it closes.
        form.eOkres->setText("košice i"); // the list's spelling is taken over
        form.pressOk();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.eOkres->text(), QString("Košice I"));
    });
    QCOMPARE(m.AddRecord(), 1);
    Table& t = m.table();
    QVERIFY(FindByKey(t, "NAZOV", "Košice"));
    const QString key = t.field("NAZOVPSC").asString();
    // The key pads the name to 35 characters and appends the five-digit postal code: "Košice" has
    // 6 characters, plus 29 blanks and "04001", which gives 40.
    QCOMPARE(key, QString("Košice") + QString(29, ' ') + "04001");
    QCOMPARE(key.size(), 40);
    QVERIFY(FindByKey(t, "NAZOVPSC", key));
    // Posta is a calculated field of the municipality table, filled from the post office list.
    QCOMPARE(t.field("Posta").asString(), QString("Košice 1"));

    // The post office is read from the post office list, never stored with the municipality.
    auto& psc = f.module<TfPscd>(5);
    QVERIFY(FindByKey(psc.table(), "PSC", "04001"));
    f.ui.queueDialog([](QDialog& d) {
        As<TfPscd>(d).ePosta->setText("Košice 01");
        As<TfPscd>(d).pressOk();
    });
    QCOMPARE(psc.EditRecord(), 1);
    // The municipality table is reread so that Posta is calculated again from the edited post
    // office record.
    t.refresh();
    QVERIFY(FindByKey(t, "NAZOV", "Košice"));
    QCOMPARE(t.field("Posta").asString(), QString("Košice 01"));

    // Editing shows the post office and rewrites the key with the new postal code.
    f.ui.queueDialog([](QDialog& d) {
        auto& form = As<TfObecd>(d);
        QCOMPARE(form.ePosta->text(), QString("Košice 01"));
        form.ePsc->setText("81101");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.EditRecord(), 1);
    QVERIFY(FindByKey(t, "NAZOV", "Košice"));
    // The key is rebuilt from the unchanged name and the new postal code, and Posta follows to
    // that code's post office.
    QCOMPARE(t.field("NAZOVPSC").asString(), MunicipalityKey("Košice", "81101"));
    QCOMPARE(t.field("Posta").asString(), QString("Bratislava 1"));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeListLookups::leavingAField_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("focusStays");
    QTest::addColumn<int>("key"); // the key that leaves the field
    // A wrong field keeps the focus, marked, in every form, so that what is typed after the
    // message lands in it. The district is the last field: Enter would go to OK, Up goes to the
    // code.
    QTest::newRow("district empty") << 7 << "OKRES" << "" << "Okres nesmie byť prázdny!" << true
                                    << int(Qt::Key_Up);
    QTest::newRow("municipality without name")
        << 6 << "NAZOV" << " " << "Názov obce nesmie byť prázdny." << true << int(Qt::Key_Return);
    QTest::newRow("postal code short") << 5 << "PSC" << "811"
                                       << "Poštové smerovacie číslo musí mať 5 číslic!" << true
                                       << int(Qt::Key_Return);
    QTest::newRow("state abbreviation taken") << 12 << "SKRATKA" << "sk"
                                              << "Duplicitná skratka štátu!" << true
                                              << int(Qt::Key_Down);
    QTest::newRow("district empty, Enter onto OK") << 7 << "OKRES" << "" << "Okres nesmie byť prázdny!"
                                                   << true << int(Qt::Key_Return);
    // An accepted value moves the focus on, keeps the normal colour and shows no notice.
    QTest::newRow("district fine") << 7 << "OKRES" << "Nový okres" << "" << false
                                   << int(Qt::Key_Up);
}

void TestCodeListLookups::leavingAField() {
    QFETCH(int, module);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(bool, focusStays);
    QFETCH(int, key);
    CodeListsFixture f;
    auto* m = dynamic_cast<TfDbForm*>(f.app.registry.module(module));
    // The table is opened unseeded, with the rows a new data directory gets.
    QVERIFY(m && m->OpenTable());
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        QLineEdit* e = Edit(form, field);
        // In add mode each of these forms starts with the focus on the field under test.
        QCOMPARE(QApplication::focusWidget(), e);
        e->setText(value);
        QTest::keyClick(e, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget() == e, focusStays);
        const QColor expected = message.isEmpty() ? f.app.colours.normal : f.app.colours.incorrect;
        QCOMPARE(e->palette().color(QPalette::Base), expected);
        // Only the field that has the focus looks current.
        for (QLineEdit* other : form.findChildren<QLineEdit*>())
            if (other != e && other != QApplication::focusWidget())
                QVERIFY2(other->palette().color(QPalette::Base) != f.app.colours.current,
                         qPrintable(other->text()));
        // Leaving for Späť checks nothing.
        QTest::mouseClick(form.bbSpat, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    });
    // The result is not checked, because the form is always left with Späť and only the notices
    // matter.
    m->AddRecord();
    QCOMPARE(f.ui.takeNoticeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestCodeListLookups)
#include "test_codelistlookups.moc"
