/*
 * Exercises the customer-card module against a fresh ShopFixture in each test. It covers the
 * CardTotals arithmetic, the order in which OK refuses bad fields, and adding, reopening and
 * copying a card with its notes. It also covers the notes that SaveNotes and LoadNotes split into
 * chunks, deleting a card through TfBrowse, and printing to PDF without a printer. Modal calls
 * such as AddRecord, ShowRecord, CopyRecord and Browse are driven by answers and dialog handlers
 * queued on f.ui beforehand and used in queue order. Each test then checks the return value, the
 * recorded notices and the tables.
 */
#include "shopfixture.h"
#include "testmain.h"

#include "shop/cardtotals.h"
#include "framework/notes.h"
#include "shop/vekrad.h"
#include "vouchers/eyedatagrid.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>

using namespace vidoraw;
using namespace vidoraw::test;

// Customer cards: the price calculation, the checks on OK, the notes kept in chunks.
class TestCards : public QObject {
    Q_OBJECT
private slots:
    void cardTotals_data();
    void cardTotals();
    void checksOnOkInOrder_data();
    void checksOnOkInOrder();
    void addAndReopen();
    void notes_data();
    void notes();
    void deletingTakesTheNotes();
    void printedWithoutPrinter();
};

// Registers CardPrices with Qt's meta-type system so cardTotals_data can use it as a column type
// and cardTotals can QFETCH it.
Q_DECLARE_METATYPE(vidoraw::CardPrices)

// Where no printer is installed the card is kept as PDF in the documents and shown.
void TestCards::printedWithoutPrinter() {
    ShopFixture f;
    // A dynamic_cast to a reference throws std::bad_cast if the kVekra module is not a TfVekrad,
    // so a wrong module fails the test rather than being used through a null pointer.
    auto& m = dynamic_cast<TfVekrad&>(f.module(module::kVekra));
    QTemporaryDir docs;
    f.app.reports.setPrinterInstalled(false);
    // The PDF goes into a subdirectory of a QTemporaryDir, so the listing below sees only what
    // this print wrote, and all of it is removed when docs goes out of scope.
    f.app.reports.setPdfDirectory(docs.filePath("vidoraw"));
    QStringList shown;
    // Records the path instead of opening it on the desktop and returns true as a successful open,
    // so no viewer is started.
    f.app.openOnDesktop = [&](const QUrl& url) {
        shown << url.toLocalFile();
        return true;
    };
    f.ui.queueAnswer(1); // "Mám naozaj vytlačiť formulár?"
    m.PrintCard();       // no print dialog may come
    QVERIFY(f.ui.verifyNoSurprises());
    // The file name is not known beforehand, so the directory is listed by pattern; exactly one
    // PDF means one card was written.
    const QStringList pdfs = QDir(docs.filePath("vidoraw")).entryList({"*.pdf"});
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = docs.filePath("vidoraw/" + pdfs[0]);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    QCOMPARE(shown, QStringList{pdf});
    const QList<RecordedNotice> told = f.ui.takeNotices();
    // The user is told once, by an Information notice whose text holds the full PDF path; QVERIFY2
    // prints that text if the check fails.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].kind, NoticeKind::Information);
    QVERIFY2(told[0].text.contains(pdf), qPrintable(told[0].text));
}

namespace {

// Typed first by checksOnOkInOrder as "FIELD=value" entries, so in each row only the fields the
// row retypes can be refused; every price starts at 0.
QStringList ValidCard() {
    return {"PRIEZVISK=Malá", "MENO=Eva",     "OBEC=Bratislava", "PSC=81101", "DIALKY=0",
            "BLIZKO=0",       "CENAR=0",      "ZLAVARPERC=0",    "CENAS=0",   "CENARECEPT=0",
            "CENAI=0"};
}

// The chunks of one owner, in their order.
QStringList Chunks(Table& notes, qint64 owner) {
    // Walks the whole table from its first record, so chunks come back in table order; the table's
    // cursor is left at the end.
    QStringList out;
    for (notes.first(); !notes.eof(); notes.next())
        if (notes.field("KODH").asInteger() == owner)
            out << notes.field("TEXT").asString();
    return out;
}

} // namespace

void TestCards::cardTotals_data() {
    QTest::addColumn<CardPrices>("prices");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("afterDiscount");
    QTest::addColumn<double>("total");
    // 10 % of 1000 is a discount of 100, leaving 900, and the total is 900 + 500 − 200 = 1200: the
    // prescription amount is taken off, not added.
    QTest::newRow("frame 1000 less 10 %, lenses 500, prescription 200")
        << CardPrices{1000, 10, 500, 200, 0} << 100.0 << 900.0 << 1200.0;
    QTest::newRow("no discount, another item") << CardPrices{1000, 0, 0, 0, 35} << 0.0 << 1000.0
                                               << 1035.0;
    // 15 % of 99.9 is 14.985; the expected 14.98 and 99.9 − 14.98 = 84.92 show the discount is
    // rounded to the cent before it is subtracted.
    QTest::newRow("discount to the cent") << CardPrices{99.9, 15, 0, 0, 0} << 14.98 << 84.92
                                          << 84.92;
    // 0 + 100 − 250 = −150: nothing keeps the total at or above zero.
    QTest::newRow("prescription above the rest") << CardPrices{0, 0, 100, 250, 0} << 0.0 << 0.0
                                                 << -150.0;
}

void TestCards::cardTotals() {
    QFETCH(CardPrices, prices);
    QFETCH(double, discount);
    QFETCH(double, afterDiscount);
    QFETCH(double, total);
    const CardAmounts a = CardTotals(prices);
    QCOMPARE(a.discount, discount);
    QCOMPARE(a.afterDiscount, afterDiscount);
    QCOMPARE(a.total, total);
}

void TestCards::checksOnOkInOrder_data() {
    // Columns: fields typed over ValidCard, answers to questions raised before the refusal, the
    // expected notice text and title (empty text means refused without a notice), the field that
    // must get focus, and the number of pick lists the refusal opens.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("lists");
    const QList<int> none;
    const QString decimal = " Nesprávne desatinné číslo! ";
    // Each row spoils its own field and a later one, so the expected focus shows the earlier check
    // runs first and stops the rest. The title here is "Chyba" while the numeric checks use "Chyba
    // !".
    QTest::newRow("surname empty") << QStringList{"PRIEZVISK= ", "MENO="} << none
                                   << "Priezvisko nesmie byť prázdne!" << "Chyba" << "PRIEZVISK" << 0;
    // An empty first name only raises a question; answering 0 refuses the save without any notice.
    QTest::newRow("first name empty, not to go on") << QStringList{"MENO=", "OBEC=Trnava"}
                                                    << QList<int>{0} << "" << "" << "MENO" << 0;
    QTest::newRow("municipality unknown") << QStringList{"OBEC=Trnava", "DIALKY=x"} << none << ""
                                          << "" << "OBEC" << 1;
    QTest::newRow("postal code without a post office")
        << QStringList{"OBEC=Košice", "PSC=04011", "DIALKY=x"} << none << "" << "" << "PSC" << 1;
    QTest::newRow("far distance not whole") << QStringList{"DIALKY=6,5", "BLIZKO=x"} << none
                                            << " Nesprávne celé číslo! " << "Chyba !" << "DIALKY"
                                            << 0;
    QTest::newRow("near distance empty") << QStringList{"BLIZKO=", "CENAR=x"} << none
                                         << " Nesprávne celé číslo! " << "Chyba !" << "BLIZKO" << 0;
    QTest::newRow("frame price not a number") << QStringList{"CENAR=12a", "CENAS="} << none
                                              << decimal << "Chyba !" << "CENAR" << 0;
    QTest::newRow("discount with two separators")
        << QStringList{"ZLAVARPERC=1.2,3", "CENAS="} << none << decimal << "Chyba !"
        << "ZLAVARPERC" << 0;
    QTest::newRow("lens price empty") << QStringList{"CENAS=", "CENAI="} << none << decimal
                                      << "Chyba !" << "CENAS" << 0;
    QTest::newRow("prescription not a number") << QStringList{"CENARECEPT=-", "CENAI="} << none
                                               << decimal << "Chyba !" << "CENARECEPT" << 0;
    QTest::newRow("other price empty") << QStringList{"CENAI= "} << none << decimal << "Chyba !"
                                       << "CENAI" << 0;
}

void TestCards::checksOnOkInOrder() {
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, answers);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    QFETCH(int, lists);
    ShopFixture f;
    f.seedClients();
    TfDbForm& m = f.module(module::kVekra);
    for (int a : answers)
        f.ui.queueAnswer(a);
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        TfDbForm& form = Form(d);
        Type(form, ValidCard());
        Type(form, typed);
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), Edit(form, focus));
        form.pressBack();
    });
    // Pick lists open from inside pressOk after the form's handler has started, so they are queued
    // behind it and each is closed by CloseList without a pick.
    for (int i = 0; i < lists; ++i)
        f.ui.queueDialog(CloseList);
    QCOMPARE(m.AddRecord(), 0);
    const QList<RecordedNotice> notices = f.ui.takeNotices();
    QCOMPARE(TextsOf(notices), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(notices[0].title, title);
    QCOMPARE(m.table().recordCount(), 0);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCards::addAndReopen() {
    ShopFixture f;
    f.seedClients();
    auto& m = dynamic_cast<TfVekrad&>(f.module(module::kVekra));
    // 152 characters with blanks and a line break, and one "~" typed by the user.
    const QString notes = QString("Okuliare na čítanie, rám titan.\n").repeated(4) +
                          QString("x").repeated(152 - 4 * 32 - 3) + "a~b";
    // Four copies of the 32-character line, 21 "x" and "a~b" make 152, exactly two 76-character
    // chunks, which the check after saving expects.
    QCOMPARE(notes.size(), 152);
    const TestDay day;
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfVekrad>(d);
        QCOMPARE(form.windowTitle(), QString("Karta zákazníka"));
        QCOMPARE(form.bbOk->text(), QString("&Uložiť"));
        QCOMPARE(form.eKod->text(), QString("1"));
        QVERIFY(day.either([&](const QDate& today) {
            return form.eDatum->text() == today.toString("d.M.yyyy");
        }));
        for (QLineEdit* e : {form.eyes->eDialky, form.eCenar, form.eZlavarsuma, form.ePoZlave,
                             form.eSkla, form.eIne, form.eCelkom})
            QCOMPARE(e->text(), QString("0"));
        QCOMPARE(QApplication::focusWidget(), form.ePriezvisk);
        Type(form, {"PRIEZVISK=Malá", "MENO=Eva", "OBEC=Bratislava", "PSC=", "BLIZKO=62",
                    "SKLA=Číre", "INE="});
        // Leaving a price recomputes the card.
        form.focusField(form.eCenar);
        form.eCenar->setText("1000");
        form.focusField(form.eZlavarperc);
        QCOMPARE(form.eCelkom->text(), QString("1000"));
        form.eZlavarperc->setText("10");
        form.focusField(form.eCenas);
        QCOMPARE(form.eZlavarsuma->text(), QString("100"));
        QCOMPARE(form.ePoZlave->text(), QString("900"));
        form.eCenas->setText("500");
        form.focusField(form.eCenarecept);
        form.eCenarecept->setText("200.0");
        form.focusField(form.eCenai);
        QCOMPARE(form.eCenarecept->text(), QString("200,0"));
        QCOMPARE(form.eCelkom->text(), QString("1200"));
        form.eCenai->clear(); // counted as 0, refused on OK
        // Clearing a field moves no focus, so UpdateTotals is called directly; the empty other
        // price counts as 0 and the total stays 1200.
        form.UpdateTotals();
        QCOMPARE(form.eCelkom->text(), QString("1200"));
        form.eNotes->setPlainText(notes);
        // The first OK is refused on the empty eCenai with the decimal-number notice and focus
        // there; after 0 is typed, the second OK saves and closes the form.
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.eCenai);
        form.eCenai->setText("0");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.AddRecord(), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{" Nesprávne desatinné číslo! "});
    Table& t = m.table();
    QCOMPARE(t.field("ZLAVARSUMA").asFloat(), 100.0);
    QCOMPARE(t.field("CELKOM").asFloat(), 1200.0);
    QCOMPARE(t.field("PSC").asString(), QString("81101"));
    QCOMPARE(t.field("DODPOSTA").asString(), QString("Bratislava 1"));
    QVERIFY(day.is(t.field("DATUM").asDate()));
    Table& chunks = f.module(module::kKoment).table();
    // The 152 characters are stored as two chunks under code 1, and no stored chunk holds a blank,
    // although the notes have many; blanks are kept in another form and come back as blanks.
    QCOMPARE(Chunks(chunks, 1).size(), 2);
    QVERIFY(!Chunks(chunks, 1).join(QString()).contains(' '));

    // Reopened: the notes come back, the "~" typed as a blank.
    QString expected = notes;
    // A "~" typed by the user reads back as a blank, so the expected text is changed the same way
    // before it is compared.
    expected.replace('~', ' ');
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfVekrad>(d);
        QCOMPARE(form.eNotes->toPlainText(), expected);
        QCOMPARE(form.ePoZlave->text(), QString("900"));
        QCOMPARE(form.eDodposta->text(), QString("Bratislava 1"));
        form.pressBack();
    });
    QCOMPARE(m.ShowRecord(), 0);
    // A copy takes the notes along under its own code.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfVekrad>(d);
        QCOMPARE(form.eKod->text(), QString("2"));
        QCOMPARE(form.eNotes->toPlainText(), expected);
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m.CopyRecord(), 1);
    // Copying writes a second pair of chunks under code 2 and leaves code 1's two chunks in place.
    QCOMPARE(Chunks(chunks, 2).size(), 2);
    QCOMPARE(Chunks(chunks, 1).size(), 2);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCards::notes_data() {
    // A chunk holds at most 76 characters: 76 fill one, 152 (50 × "ab " + "cd") fill two, and 153
    // (51 × "ab ") need a third. Empty text stores no chunk.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chunks");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("76 characters") << QString("a").repeated(76) << 1;
    QTest::newRow("152 characters") << QString("ab ").repeated(50) + "cd" << 2;
    QTest::newRow("153 characters") << QString("ab ").repeated(51) << 3;
    QTest::newRow("a line break inside a chunk") << "prvý riadok\ndruhý riadok" << 1;
}

void TestCards::notes() {
    QFETCH(QString, text);
    QFETCH(int, chunks);
    ShopFixture f;
    Table& t = f.module(module::kKoment).table();
    // Another card's notes stay as they are.
    QVERIFY(SaveNotes(t, 9, "iná karta", nullptr));
    QVERIFY(SaveNotes(t, 1, "staré poznámky, ktoré sa nahradia", nullptr));
    QVERIFY(SaveNotes(t, 1, text, nullptr));
    const QStringList stored = Chunks(t, 1);
    QCOMPARE(stored.size(), chunks);
    for (const QString& chunk : stored) {
        QVERIFY(chunk.size() <= 76);
        QVERIFY(!chunk.contains(' '));
    }
    QCOMPARE(LoadNotes(t, 1), text);
    QCOMPARE(LoadNotes(t, 9), QString("iná karta"));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
}

void TestCards::deletingTakesTheNotes() {
    ShopFixture f;
    QVERIFY(f.addRow(module::kVekra, {{"KOD", "1"}, {"PRIEZVISK", "Malá"}}));
    QVERIFY(f.addRow(module::kVekra, {{"KOD", "2"}, {"PRIEZVISK", "Veľký"}}));
    Table& notes = f.module(module::kKoment).table();
    QVERIFY(SaveNotes(notes, 1, QString("x").repeated(100), nullptr));
    QVERIFY(SaveNotes(notes, 2, "zostane", nullptr));
    TfDbForm& m = f.module(module::kVekra);
    TfBrowse browser(f.app);
    // Inside the browse dialog, the table is moved to card 1 and the grid synced to it, so the
    // delete acts on that card; Back then ends the browse.
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QVERIFY(FindByKey(m.table(), "KOD", 1));
        b.syncGridToTable();
        b.commandDelete();
        b.commandBack();
    });
    // The next dialog is only waited on: QTRY_VERIFY keeps processing events until the dialog
    // hides itself.
    f.ui.queueDialog([](QDialog& d) { QTRY_VERIFY(!d.isVisible()); });
    f.ui.queueAnswer(1);
    browser.Browse(module::kVekra, TfBrowse::DefaultButtons(), false);
    QCOMPARE(m.table().recordCount(), 1);
    QCOMPARE(Chunks(notes, 1), QStringList());
    QCOMPARE(LoadNotes(notes, 2), QString("zostane"));
    // A card added later under the same code starts without notes.
    QCOMPARE(LoadNotes(notes, 1), QString());
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestCards)
#include "test_cards.moc"
