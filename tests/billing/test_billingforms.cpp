/*
 * Drives the billing modules' modal forms through the test fixture. Each test queues dialog
 * callbacks and numeric answers on f.ui before the call that opens a form, and they are used in
 * that order as forms and questions appear. A callback fills the shown form's fields and presses
 * its buttons while the form is modal. After the call returns, the test reads the questions asked,
 * the notices shown and the row counts of tables 15, 16 and 17, which addInvoice, addBatch and
 * addVoucher fill. Each _data slot supplies rows to the slot of the same name, which QtTest runs
 * once per row.
 */
#include "billing/batchlist.h"
#include "billing/billingreports.h"
#include "billing/davkad.h"
#include "billing/fakturad.h"
#include "billingfixture.h"
#include "framework/coderange.h"
#include "framework/mesrok.h"
#include "testmain.h"
#include "vouchers/cispoud.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

using namespace vidoraw;
using namespace vidoraw::test;

// Insurer invoices, batches and frequent vouchers: checks in order, numbers, deletion with
// what depends on them, the list commands, and two workstations adding batches.
class TestBillingForms : public QObject {
    Q_OBJECT
private slots:
    void invoiceChecksInOrder_data();
    void invoiceChecksInOrder();
    void invoiceDuplicateNumber();
    void invoiceDeletionTakesBatchesAndVouchers_data();
    void invoiceDeletionTakesBatchesAndVouchers();
    void bulkDeletion_data();
    void bulkDeletion();
    void periodStatisticsReadNumbers();
    void batchListAddsAndNumbers();
    void batchDeletionAsksForVouchers_data();
    void batchDeletionAsksForVouchers();
    void batchFormNeverDuplicatesNumbers();
    void invoiceTotals();
    void twoWorkstationsNeverShareABatchNumber();
    void frequentVoucherLines();
    void contractShownOnEnter();
};

void TestBillingForms::invoiceChecksInOrder_data() {
    QTest::addColumn<QStringList>("values"); // number, month, year, contract
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("focus"); // 0 number … 3 contract
    // Only the earliest failing check may speak: here the month 13 and year x would also fail, but
    // the blank number is reported alone and the focus goes to box 0.
    QTest::newRow("empty number") << QStringList{" ", "13", "x", "9"}
                                  << "Číslo faktúry nesmie byť prázdne!" << "Oznam" << 0;
    QTest::newRow("month not a number") << QStringList{"F9", "x", "x", "9"}
                                        << "Nesprávne celé číslo!" << "Chyba" << 1;
    QTest::newRow("month 13") << QStringList{"F9", "13", "x", "9"}
                              << "Mesiac je mimo interval 1-12!" << "Chyba" << 1;
    // A valid year and contract isolate the lower month bound, so 0 fails the same way 13 does.
    QTest::newRow("month 0") << QStringList{"F9", "0", "2007", "1"}
                             << "Mesiac je mimo interval 1-12!" << "Chyba" << 1;
    QTest::newRow("year not a number") << QStringList{"F9", "03", "20x7", "9"}
                                       << "Nesprávne celé číslo!" << "Chyba" << 2;
    // 1899 is one below the lower year bound of 1900, with the month already valid.
    QTest::newRow("year 1899") << QStringList{"F9", "3", "1899", "9"}
                               << "Rok je mimo interval 1900-9999!" << "Chyba" << 2;
}

// The first failing check speaks, with its title, and takes the focus; an unknown contract
// opens the contracts to pick from and fails when nothing is picked.
void TestBillingForms::invoiceChecksInOrder() {
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, focus);
    BillingFixture f;
    auto* m = dynamic_cast<TfFakturad*>(f.app.registry.module(module::kFaktura));
    QVERIFY(m);
    // The callback is queued before AddRecord opens the form and runs while the form is shown
    // modally.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfFakturad>(d);
        const QList<QLineEdit*> boxes = {form.eCisfak, form.eObdmm, form.eObdrr, form.eKodzml};
        // The boxes are in the same order as the values row and the focus index, so boxes[focus]
        // is the box expected to hold the focus.
        for (int i = 0; i < 4; ++i)
            boxes[i]->setText(values[i]);
        // A failed check must leave the form open; a closed form would mean the record went
        // through.
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), boxes[focus]);
        // Going back closes without saving, so no invoice is added.
        form.pressBack();
    });
    f.ui.queueAnswer(1);
    m->AddRecord();
    // takeNotices empties the recorded notices, so the list holds exactly what this one add
    // showed.
    const QList<RecordedNotice> n = f.ui.takeNotices();
    QCOMPARE(TextsOf(n), QStringList{message});
    QCOMPARE(n[0].title, title);
    // Table 15 gains no row from the refused add.
    QCOMPARE(f.count(15), 0);

    // Everything right but the contract: the pick list opens; leaving it fails the check.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfFakturad>(d);
        form.eCisfak->setText("F9");
        form.eObdmm->setText("03");
        form.eObdrr->setText("2009");
        form.eKodzml->setText("9");
        form.pressOk();
        // Contract 9 is unknown: the form stays open and no contract number is filled in.
        QVERIFY(form.isVisible());
        QCOMPARE(form.eCiszml->text(), QString());
        // The real contract fills the shown fields and saves.
        form.eKodzml->setText("1");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    // This second queued callback serves the contracts list that the unknown code opens inside the
    // form's pressOk; leaving it without a pick is what fails the check.
    f.ui.queueDialog([&](QDialog& d) { As<TfBrowse>(d).commandBack(); });
    // AddRecord answers 1 once a record was saved.
    QCOMPARE(m->AddRecord(), 1);
    QCOMPARE(f.count(15), 1);
    QVERIFY(FindByKey(m->table(), "KOD", 1));
    // The month is stored as typed ("03"); the contract number, insurer name and IČO come from
    // contract 1.
    QCOMPARE(m->table().field("OBDMM").asString(), QString("03"));
    QCOMPARE(m->table().field("CISZML").asString(), QString("Z-1"));
    QCOMPARE(m->table().field("NAZOVPOI").asString(), QString("Všeobecná poisťovňa"));
    QCOMPARE(m->table().field("ICOPOI").asString(), QString("35937874"));
}

// Adding or copying another invoice's number is refused; an edit keeps its own number.
void TestBillingForms::invoiceDuplicateNumber() {
    BillingFixture f;
    // Invoice key 1 with number F1 is the only record before the copy.
    f.addInvoice(1, "F1", "1", "2007");
    auto* m = dynamic_cast<TfFakturad*>(f.app.registry.module(module::kFaktura));
    // The table is positioned on invoice 1 so CopyRecord copies its values.
    QVERIFY(FindByKey(m->table(), "KOD", 1));
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfFakturad>(d);
        // The copy gets the next key, 2, but keeps F1, so its first OK hits the duplicate check
        // and puts the focus back on the number.
        QCOMPARE(form.eKod->text(), QString("2"));
        QCOMPARE(form.eCisfak->text(), QString("F1"));
        QCOMPARE(form.eCiszml->text(), QString("Z-1"));
        form.pressOk();
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.eCisfak);
        form.eCisfak->setText("F2");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    // Only the renumbered copy F2 is saved, after exactly one duplicate notice.
    QCOMPARE(m->CopyRecord(), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Duplicitné číslo faktúry!"});
    QVERIFY(FindByKey(m->table(), "KOD", 1));
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfFakturad>(d);
        form.eObdmm->setText("2");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    // Editing invoice 1 keeps F1 and is not refused as a duplicate, since the only other F1 is the
    // record itself.
    QCOMPARE(m->EditRecord(), 1);
    // The original and the copy, and nothing else.
    QCOMPARE(f.count(15), 2);
}

void TestBillingForms::invoiceDeletionTakesBatchesAndVouchers_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("deleted");
    const QString generic = "Mám naozaj zmazať tento záznam ?";
    // Invoice 1 is the one deleted below, with two batches and two vouchers, hence the counts in
    // this question.
    const QString named = "Faktúra obsahuje 2 dávok a 2 poukazov. Mám ich vymazať spolu s faktúrou?";
    // Answers are used in order: the first for the generic question, the second for the named one.
    QTest::newRow("yes to both: all go") << QList<int>{1, 1} << QStringList{generic, named} << true;
    QTest::newRow("no to the batches: nothing goes")
        << QList<int>{1, 0} << QStringList{generic, named} << false;
    // A no to the first question stops before the batches and vouchers are counted, so only one
    // question is recorded.
    QTest::newRow("no to the record: no second question")
        << QList<int>{0} << QStringList{generic} << false;
}

// Deleting an invoice from its list names its batches and vouchers before they go with it,
// and removes nobody else's.
void TestBillingForms::invoiceDeletionTakesBatchesAndVouchers() {
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, deleted);
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.addInvoice(2, "F2", "2", "2007");
    // Invoice 1 owns batches 1 and 2, each with one voucher; invoice 2 owns batch 3 and voucher 3,
    // which must survive any case.
    f.addBatch(1, 1, 1);
    f.addBatch(2, 1, 2);
    f.addBatch(3, 2, 1);
    f.addVoucher(1, 1, 1);
    f.addVoucher(2, 1, 2);
    f.addVoucher(3, 2, 3);
    auto* m = dynamic_cast<TfFakturad*>(f.app.registry.module(module::kFaktura));
    QVERIFY(FindByKey(m->table(), "KOD", 1));
    // Browse is modal, so the list is handled by the first queued callback.
    TfBrowse browser(f.app);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QVERIFY(FindByKey(m->table(), "KOD", 1));
        // syncGridToTable moves the grid's current row to where FindByKey left the table, so the
        // delete targets invoice 1.
        b.syncGridToTable();
        b.commandDelete();
        b.commandBack();
    });
    f.ui.queueDialog([&](QDialog& d) { QTRY_VERIFY(!d.isVisible()); });
    for (int a : answers)
        f.ui.queueAnswer(a);
    browser.Browse(module::kFaktura, TfBrowse::DefaultButtons(), false);
    QCOMPARE(f.ui.questions, questions);
    // After a deletion one row remains in each table, invoice 2's; otherwise the counts of the
    // setup stay.
    QCOMPARE(f.count(15), deleted ? 1 : 2);
    QCOMPARE(f.count(16), deleted ? 1 : 3);
    QCOMPARE(f.count(17), deleted ? 1 : 3);
    QCOMPARE(BatchesOf(f.app, 2).size(), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
}

void TestBillingForms::bulkDeletion_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("deleted");
    // A deleted value of −1 marks cases where the deletion never runs and no closing notice is
    // shown.
    QTest::newRow("2-3") << "2" << "3" << QList<int>{1, 1} << "" << 2;
    // The reversed range is asked about as typed but matches no code, so the notice reports 0
    // records.
    QTest::newRow("5-3 deletes nothing") << "5" << "3" << QList<int>{1, 1} << "" << 0;
    QTest::newRow("second answer no") << "1" << "3" << QList<int>{1, 0} << "" << -1;
    QTest::newRow("first answer no") << "1" << "3" << QList<int>{0} << "" << -1;
    // The filter hides F2, so of codes 1 to 3 only invoices 1 and 3 go: 2 deleted.
    QTest::newRow("1-3 through a filter hiding 2")
        << "1" << "3" << QList<int>{1, 1} << "CISFAK <> 'F2'" << 2;
    // Only F1 is visible and its code lies outside 2 to 3, so nothing goes despite two yeses.
    QTest::newRow("2-3 through a filter showing only 1")
        << "2" << "3" << QList<int>{1, 1} << "CISFAK = 'F1'" << 0;
}

// Each invoice of the interval that the list shows goes with its batches and vouchers; what
// its filter hides stays; anything but two yeses stops before a record is touched.
void TestBillingForms::bulkDeletion() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<int>, answers);
    QFETCH(QString, filter);
    QFETCH(int, deleted);
    BillingFixture f;
    // Invoice i gets batch i and voucher i, so every table starts with three rows and each deleted
    // invoice takes one of each.
    for (int i = 1; i <= 3; ++i) {
        f.addInvoice(i, "F" + QString::number(i), "1", "2007");
        f.addBatch(i, i, 1);
        f.addVoucher(i, i, i);
    }
    auto* m = dynamic_cast<TfFakturad*>(f.app.registry.module(module::kFaktura));
    if (!filter.isEmpty())
        QVERIFY(m->applyFilterText(filter, filter));
    f.ui.queueDialog([&](QDialog& d) {
        auto& r = As<TfCodeRange>(d);
        r.eOd->setText(from);
        r.eDo->setText(to);
        r.pressOk();
    });
    for (int a : answers)
        f.ui.queueAnswer(a);
    m->BulkDelete(nullptr);
    m->removeFilter();
    // For example "2-3?", which closes both questions.
    const QString range = from + "-" + to + "?";
    QCOMPARE(f.ui.questions.first(), "Mám vymazať faktúry s kódom v intervale: " + range);
    // A no to either question: no notice and all three invoices stay.
    if (deleted < 0) {
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
        QCOMPARE(f.count(15), 3);
        return;
    }
    QCOMPARE(f.ui.questions.last(), "Mám naozaj vymazať faktúry s kódom v intervale: " + range);
    QCOMPARE(f.ui.takeNoticeTexts(),
             QStringList{QString("Vymazávanie ukončené. Vymazali sme %1 záznamov!").arg(deleted)});
    QCOMPARE(f.count(15), 3 - deleted);
    QCOMPARE(f.count(16), 3 - deleted);
    QCOMPARE(f.count(17), 3 - deleted);
}

// "03" and "3" are both March; another year or month is not.
void TestBillingForms::periodStatisticsReadNumbers() {
    BillingFixture f;
    // Invoices 1 and 2 fall in March 2009, one stored as "3" and one as "03"; invoice 3 has
    // another year and invoice 4 another month.
    f.addInvoice(1, "F1", "3", "2009");
    f.addInvoice(2, "F2", "03", "2009");
    f.addInvoice(3, "F3", "3", "2008");
    f.addInvoice(4, "F4", "4", "2009");
    // Batches belong to invoices 1, 2 and 2, giving 3; vouchers 1 to 4 belong to invoices 1, 2, 2
    // and 2, giving 4.
    f.addBatch(1, 1, 1);
    f.addBatch(2, 2, 1);
    f.addBatch(3, 2, 2);
    f.addVoucher(1, 1, 1);
    f.addVoucher(2, 2, 2);
    f.addVoucher(3, 2, 2);
    f.addVoucher(4, 2, 3);
    f.addVoucher(5, 3, 9); // not one of the period's
    const PeriodCounts c = CountPeriod(f.app, 3, 2009);
    QCOMPARE(c.invoices, 2);
    QCOMPARE(c.batches, 3);
    QCOMPARE(c.vouchers, 4);

    auto* m = dynamic_cast<TfFakturad*>(f.app.registry.module(module::kFaktura));
    // With invoice 2 current, the month-year dialog opens on its period, "03" read as month 3.
    QVERIFY(FindByKey(m->table(), "KOD", 2));
    f.ui.queueDialog([&](QDialog& d) {
        auto& mr = As<TfMesrok>(d);
        QCOMPARE(mr.month(), 3);
        QCOMPARE(mr.year(), 2009);
        mr.bbOk->click();
    });
    f.ui.queueDialog([&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Štatistika za obdobie"));
        QStringList shown;
        // Each count box is found by its object name, which equals the label text.
        for (const char* label : {"Počet faktúr:", "Počet dávok:", "Počet dokladov:"})
            shown << d.findChild<QLineEdit*>(QString::fromUtf8(label))->text();
        QCOMPARE(shown, QStringList({"2", "3", "4"}));
        d.reject();
    });
    m->PeriodStatistics(nullptr);
}

// The list offers the first batch itself; numbers follow the largest, also after a deletion.
void TestBillingForms::batchListAddsAndNumbers() {
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.addInvoice(2, "F2", "1", "2007");
    f.addBatch(7, 2, 5); // another invoice's batch does not count
    // Answers the offer to add the first batch, made because invoice 1 has none when the list
    // opens.
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        auto& list = As<TfZoznamDavok>(d);
        QCOMPARE(list.eCisfak->text(), QString("F1"));
        QCOMPARE(list.eObdobie->text(), QString("1.2007"));
        QCOMPARE(list.ePoistovna->text(), QString("25 Všeobecná poisťovňa"));
        // QTRY_COMPARE waits until the list shows the batch it just added.
        QTRY_COMPARE(list.grid->rowCount(), 1);
        // Each add asks first, so an answer is queued before F2 and before the add button.
        f.ui.queueAnswer(1);
        QTest::keyClick(list.grid, Qt::Key_F2);
        f.ui.queueAnswer(1);
        list.bPridaj->click();
        QCOMPARE(list.grid->rowCount(), 3);
        // Codes continue after the other invoice's batch 7 (8, 9, 10), while numbers count only
        // invoice 1's batches, 1 to 3.
        QCOMPARE(list.grid->item(2, 0)->text(), QString("10"));
        QCOMPARE(list.grid->item(2, 2)->text(), QString("3"));
        // Delete number 2: asked once, no vouchers to ask about.
        list.grid->selectRow(1);
        f.ui.queueAnswer(1);
        // F8 deletes the selected batch number 2 after one question.
        QTest::keyClick(list.grid, Qt::Key_F8);
        QCOMPARE(list.grid->rowCount(), 2);
        // The next offer is number 4, one above the largest, not the freed 2; answering no adds
        // nothing.
        f.ui.queueAnswer(0);
        list.commandAdd();
        QCOMPARE(list.grid->rowCount(), 2);
        list.reject();
    });
    TfZoznamDavok list(f.app, 1);
    list.showModal();
    QCOMPARE(f.ui.questions, QStringList({"Mám pridať ďalšiu dávku s číslom: 1?",
                                          "Mám pridať ďalšiu dávku s číslom: 2?",
                                          "Mám pridať ďalšiu dávku s číslom: 3?",
                                          "Mám naozaj vymazať aktuálny záznam?",
                                          "Mám pridať ďalšiu dávku s číslom: 4?"}));
    // After the deletion the next number still follows the largest, 3.
    QCOMPARE(NextBatchNumber(f.app, 1), 4);
}

void TestBillingForms::batchDeletionAsksForVouchers_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes: both go") << 1;
    QTest::newRow("no: nothing goes") << 0;
}

// A batch with vouchers is never deleted without them: from the batch list and from the
// main window's list of batches alike.
void TestBillingForms::batchDeletionAsksForVouchers() {
    QFETCH(int, answer);
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.addBatch(1, 1, 1);
    f.addBatch(2, 1, 2);
    f.addVoucher(1, 1, 1);
    f.addVoucher(2, 1, 1);
    f.addVoucher(3, 1, 2);
    f.ui.queueDialog([&](QDialog& d) {
        auto& list = As<TfZoznamDavok>(d);
        // Row 0 is batch 1, which holds vouchers 1 and 2.
        list.grid->selectRow(0);
        // First the generic confirmation, then the question naming the vouchers.
        f.ui.queueAnswer(1);
        f.ui.queueAnswer(answer);
        list.commandDelete();
        list.reject();
    });
    TfZoznamDavok list(f.app, 1);
    list.showModal();
    QCOMPARE(f.ui.questions.last(),
             QString("Dávka obsahuje 2 poukazov. Mám ich vymazať spolu s dávkou?"));
    // A yes leaves batch 2 and voucher 3; a no keeps the setup counts.
    QCOMPARE(f.count(16), answer ? 1 : 2);
    QCOMPARE(f.count(17), answer ? 1 : 3);

    // The list of all batches.
    f.ui.clear();
    auto* m = dynamic_cast<TfDavkad*>(f.app.registry.module(module::kDavka));
    // Batch 2 holds voucher 3 only, hence "1 poukazov" in the question.
    QVERIFY(FindByKey(m->table(), "KOD", 2));
    TfBrowse browser(f.app);
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QVERIFY(FindByKey(m->table(), "KOD", 2));
        b.syncGridToTable();
        b.commandDelete();
        b.commandBack();
    });
    f.ui.queueDialog([&](QDialog& d) { QTRY_VERIFY(!d.isVisible()); });
    f.ui.queueAnswer(1);
    f.ui.queueAnswer(answer);
    browser.Browse(module::kDavka, TfBrowse::DefaultButtons(), false);
    QCOMPARE(f.ui.questions.last(),
             QString("Dávka obsahuje 1 poukazov. Mám ich vymazať spolu s dávkou?"));
    // With yes, both parts together removed every batch and voucher; with no, neither part removed
    // anything.
    QCOMPARE(f.count(16), answer ? 0 : 2);
    QCOMPARE(f.count(17), answer ? 0 : 3);
}

// A batch added through the list of all batches takes a free number of its invoice.
void TestBillingForms::batchFormNeverDuplicatesNumbers() {
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.addBatch(1, 1, 1);
    f.addBatch(2, 1, 2);
    auto* m = dynamic_cast<TfDavkad*>(f.app.registry.module(module::kDavka));
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfDavkad>(d);
        form.eKodfa->setText("1");
        // Number 2 is already taken, yet the add saves, and the batch ends with the free number 3.
        form.eCisdav->setText("2");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m->AddRecord(), 1);
    QList<qint64> numbers;
    for (const BatchRef& b : BatchesOf(f.app, 1))
        numbers << b.number;
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
    // Editing one batch onto another's number is refused.
    QVERIFY(FindByKey(m->table(), "KOD", 1));
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfDavkad>(d);
        // Number 3 now belongs to the added batch, so the edit is refused and the form stays open;
        // 4 is free and saves.
        form.eCisdav->setText("3");
        form.pressOk();
        QVERIFY(form.isVisible());
        form.eCisdav->setText("4");
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m->EditRecord(), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Duplicitné číslo dávky!"});
}

// Batch and invoice totals: vouchers, aids, both amounts, the VAT parts.
void TestBillingForms::invoiceTotals() {
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.addBatch(1, 1, 1);
    f.addBatch(2, 1, 2);
    // With insurer 10 on each voucher's first aid, batch 1 holds voucher 1 (10 + 5,5) and voucher
    // 2, whose first aid is cleared: 2 aids, insurer 15.5, patient 2.
    f.addVoucher(1, 1, 1, {{"KODOP2", "00001"}, {"SUMAPOI2", "5,5"}, {"SUMAPAC2", "2"}});
    f.addVoucher(2, 1, 1, {{"KODOP1", ""}, {"SUMAPOI1", ""}});
    f.addVoucher(3, 1, 2, {{"SUMAPAC1", "1,25"}});
    const BatchTotals b = TotalsOfBatch(f.app, 1, 1);
    QCOMPARE(b.vouchers, 2);
    QCOMPARE(b.aids, 2);
    QCOMPARE(b.insurer, 15.5);
    QCOMPARE(b.patient, 2.0);
    // Voucher 3 in batch 2 adds one aid, 10 for the insurer and 1,25 for the patient: 25.5 and
    // 3.25 over the invoice.
    const BatchTotals t = TotalsOfInvoice(f.app, 1, true);
    QCOMPARE(t.vouchers, 3);
    QCOMPARE(t.aids, 3);
    QCOMPARE(t.insurer, 25.5);
    QCOMPARE(t.patient, 3.25);
    // The whole insurer amount, 25.5, lands in the first VAT part.
    QCOMPARE(t.vat[0], 25.5);
}

// Two worker processes each add 15 batches to invoice 1 in the same data folder at the same time;
// 30 distinct numbers and codes with a next number of 31 show that neither was handed out twice.
void TestBillingForms::twoWorkstationsNeverShareABatchNumber() {
    BillingFixture f;
    f.addInvoice(1, "F1", "1", "2007");
    f.count(16); // the table exists before the workstations start
    const int workers = 2, each = 15;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < workers; ++i) {
        auto p = std::make_unique<QProcess>();
        // The workers' error output goes to the test's own stderr.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(BILLING_WORKER), {"add", f.dataDir.path(), "1", QString::number(each)});
        running.push_back(std::move(p));
    }
    for (auto& p : running) {
        // Each worker has up to 300000 ms (five minutes) and must exit normally with code 0.
        QVERIFY(p->waitForFinished(300000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QSet<qint64> numbers, codes;
    const QList<BatchRef> batches = BatchesOf(f.app, 1);
    for (const BatchRef& b : batches) {
        numbers << b.number;
        codes << b.code;
    }
    // Sets drop repeats, so sizes of 30 for both sets mean 30 distinct numbers and 30 distinct
    // codes.
    QCOMPARE(batches.size(), workers * each);
    QCOMPARE(numbers.size(), workers * each);
    QCOMPARE(codes.size(), workers * each);
    // The next number follows the largest, 30.
    QCOMPARE(NextBatchNumber(f.app, 1), workers * each + 1);
}

// Frequent vouchers: a changed count recomputes the amount from the aid's price, an empty
// description is told but still saved, stored zeros show empty.
void TestBillingForms::frequentVoucherLines() {
    BillingFixture f;
    auto* m = dynamic_cast<TfCispoud*>(f.app.registry.module(module::kCispou));
    // The frequent vouchers table is opened before AddRecord shows the form.
    QVERIFY(m && m->OpenTable());
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfCispoud>(d);
        QCOMPARE(form.windowTitle(), QString("Častý poukaz"));
        QCOMPARE(QApplication::focusWidget(), form.ePopis);
        // Leaving the empty description tells so and keeps the focus there.
        form.focusField(form.lines[1].code);
        QCOMPARE(form.focusWidget(), form.ePopis);
        form.ePopis->setText("Okuliare");
        form.focusField(form.lines[1].code);
        // Code "1" is padded to "00001" on leaving, and the aid's name, count 1 and insurer amount
        // 10 are filled in.
        form.lines[1].code->setText("1");
        form.focusField(form.lines[1].count);
        QCOMPARE(form.lines[1].code->text(), QString("00001"));
        QCOMPARE(form.lines[1].name->text(), QString("Okuliare"));
        QCOMPARE(form.lines[1].count->text(), QString("1"));
        QCOMPARE(form.lines[1].insurer->text(), QString("10"));
        // Count 2 times the aid's price 10 gives 20 in the line and in the insurer total.
        form.lines[1].count->setText("2");
        form.focusField(form.lines[1].insurer);
        QCOMPARE(form.lines[1].insurer->text(), QString("20"));
        QCOMPARE(form.eSpoluPoi->text(), QString("20"));
        // "x" is no integer: leaving the count gives a notice and the focus returns to the count.
        form.lines[1].count->setText("x");
        form.focusField(form.lines[1].count);
        form.focusField(form.lines[1].insurer);
        QCOMPARE(form.focusWidget(), form.lines[1].count);
        form.lines[1].count->setText("2");
        form.focusField(form.lines[1].patient);
        // OK with the description emptied again: told on leaving only, saved all the same.
        form.focusField(form.ePopis);
        form.ePopis->clear();
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(m->AddRecord(), 1);
    // The description notice comes once, from the first leave, followed by the count notice; the
    // OK with an empty description adds none.
    QCOMPARE(f.ui.takeNoticeTexts(),
             QStringList({"Popis nesmie byť prádzny!", "Hodnota počet nepredstavuje celé číslo!"}));
    QVERIFY(FindByKey(m->table(), "KOD", 1));
    QCOMPARE(m->table().field("KODOP2").asString(), QString("00001"));
    QCOMPARE(m->table().field("POCET2").asString(), QString("2"));
    QCOMPARE(m->table().field("SUMAPOI2").asFloat(), 20.0);
    // The first line was never filled, so its code stays empty.
    QVERIFY(m->table().field("KODOP1").asString().isEmpty());
    QVERIFY(m->table().field("POPIS").asString().isEmpty());
}

// Typed from the keyboard: "1" and Enter in "Zmluva:" shows the contract, IČO and insurer
// before OK has the focus; an unknown one opens the contracts at once and keeps the focus.
void TestBillingForms::contractShownOnEnter() {
    BillingFixture f;
    auto* m = dynamic_cast<TfFakturad*>(f.app.registry.module(15));
    QVERIFY(m);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfFakturad>(d);
        QCOMPARE(QApplication::focusWidget(), form.eCisfak);
        // Enter moves the focus on, so the three texts land in number, month and year in turn.
        for (const char* typed : {"F9", "3", "2009"}) {
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), form.eKodzml);
        // Queued before "9" is typed, this callback serves the contracts list opened by Enter and
        // leaves it without a pick.
        f.ui.queueDialog([](QDialog& list) { As<TfBrowse>(list).commandBack(); });
        QTest::keyClicks(form.eKodzml, "9");
        QTest::keyClick(form.eKodzml, Qt::Key_Return);
        // No callback is left, so the contracts list was opened and served.
        QCOMPARE(f.ui.pendingDialogs(), 0); // the contracts were offered
        QCOMPARE(form.focusWidget(), form.eKodzml);
        // The unknown code gives the box a non-white background, which goes back to white once a
        // known code is entered.
        QCOMPARE(form.eKodzml->palette().color(QPalette::Base), QColor(255, 160, 160));
        // Backspace removes the 9 so that "1" is the whole code.
        QTest::keyClick(form.eKodzml, Qt::Key_Backspace);
        QTest::keyClicks(form.eKodzml, "1");
        QTest::keyClick(form.eKodzml, Qt::Key_Return);
        QCOMPARE(form.focusWidget(), form.bbOk);
        QCOMPARE(form.eCiszml->text(), QString("Z-1"));
        QCOMPARE(form.eIcopoi->text(), QString("35937874"));
        QCOMPARE(form.eKodpoi->text(), QString("25"));
        QCOMPARE(form.eNazovpoi->text(), QString("Všeobecná poisťovňa"));
        QCOMPARE(form.eKodzml->palette().color(QPalette::Base), QColor(255, 255, 255));
        // Space on the focused OK button presses it, saving contract 1.
        QTest::keyClick(form.bbOk, Qt::Key_Space);
    });
    QCOMPARE(m->AddRecord(), 1);
    QCOMPARE(m->table().field("KODZML").asString(), QString("1"));
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestBillingForms)
#include "test_billingforms.moc"
