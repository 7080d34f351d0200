/*
 * Drives the invoice form's transfer of an insurer invoice into a general invoice. It then checks
 * the resulting grid lines, total, customer fields and notices. A file-local helper seeds the
 * billing fixture with rates, aids, a bank, a code and owner settings, and each test calls it
 * before adding its own batches and vouchers. The data-driven test calls the form's fill method
 * directly. The second test goes through dialogs: it queues the form, and from inside it the
 * insurer-invoice picker, which the button click then consumes; the saved record is read back and
 * the form reopened.
 */
#include "billingfixture.h"
#include "core/values.h"
#include "invoicing/fakd.h"
#include "invoicing/pold.h"
#include "testmain.h"

#include <QPushButton>

using namespace vidoraw;
using namespace vidoraw::test;

// "Z poisťovne": an insurer invoice with its batches and vouchers taken over into the lines of
// a general invoice, and the insurer as that invoice's customer.
class TestInsurerTransfer : public QObject {
    Q_OBJECT
private slots:
    void linesFromTheInsurerInvoice_data();
    void linesFromTheInsurerInvoice();
    void invoiceMadeFromTheForm();
};

namespace {

// An invoicing shop on top of the billing fixture: rates 0, 6, 23 (one tax row), two
// decimals, the codes an invoice checks, and aids at each rate and one at none of them.
void SeedInvoicingShop(BillingFixture& f, bool vatPayer) {
    // The three rates here match vatRates below; an aid whose DPH is none of them is the case the
    // "no rate" row expects to be reported.
    QVERIFY(f.addRow(30, {{"KOD", "1"}, {"ROK", "1993"}, {"MESIAC", "1"}, {"SADZBA1", "0"},
                          {"SADZBA2", "6"}, {"SADZBA3", "23"}}));
    f.app.vatRates = {0, 6, 23};
    // Aids at 6 and 23 land on rate lines; 00019 at 19 matches no seeded rate, so it is left out
    // with a notice.
    QVERIFY(f.addRow(13, {{"KOD", "2"}, {"KODPOM", "00006"}, {"NAZOV", "Sklá"}, {"DPH", "6"}}));
    QVERIFY(f.addRow(13, {{"KOD", "3"}, {"KODPOM", "00023"}, {"NAZOV", "Rám"}, {"DPH", "23"}}));
    QVERIFY(f.addRow(13, {{"KOD", "4"}, {"KODPOM", "00019"}, {"NAZOV", "Iné"}, {"DPH", "19"}}));
    QVERIFY(f.addRow(29, {{"KOD", "1"}, {"NAZOV", "Banka"}, {"UCET", "B1"}, {"CISUCET", "1"},
                          {"KODBAN", "0200"}}));
    QVERIFY(f.addRow(38, {{"KOD", "1"}, {"KODKS", "0308"}, {"NAZOV", "Tovar"}}));
    // A second insurer row, CPOI 27; every case still expects insurer 25 as the customer.
    QVERIFY(f.addRow(11, {{"KOD", "2"}, {"CPOI", "27"}, {"NAZOV", "Iná poisťovňa"}}));
    // PLATCADAN chooses between per-rate lines (A) and one line carrying the insurer total (N);
    // SPLAT 10 is what makes the saved due date today plus ten days.
    QVERIFY(WriteOwnerFields(f.app, {{"PLATCADAN", vatPayer ? "A" : "N"}, {"PDM", "2"},
                                     {"PDMZ", "2"}, {"KODZAOK", "1"}, {"KS", "0308"},
                                     {"UCET", "B1"}, {"KODD", "1"}, {"KODU", "1"},
                                     {"MENA", "Sk"}, {"SPLAT", "10"}}));
    // Invoice 1, month 3 of 2007, is what the period line reads back as "Za obdobie: 3.2007".
    f.addInvoice(1, "F2007/3", "3", "2007");
}

} // namespace

void TestInsurerTransfer::linesFromTheInsurerInvoice_data() {
    QTest::addColumn<bool>("vatPayer");
    // "aid=amount" per voucher split by ";", batches by "/"
    QTest::addColumn<QString>("vouchers");
    // the lines that are not empty, "row:text" or "row:text|quantity|price|rate"; the grid's
    // row count
    QTest::addColumn<QStringList>("lines");
    // In every row the grid count is two more than the last filled line's number, e.g. lines up to
    // 8 give 10 rows, up to 10 give 12.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("notices");

    const QString heading = "2:Na základe zmluvy č. Z-1 zo dňa 1.1.2004";
    const QString body = "4:Fakturujeme Vám na základe realizovaných poukazov v optike";
    // Poukazy counts vouchers over both batches (3), and the exempt line sums them: 10 + 10 + 12,5
    // = 32,50.
    QTest::newRow("payer, all exempt, two batches")
        << true << "00001=10;00001=10/00001=12,5"
        << QStringList{heading, body, "6:Za obdobie: 3.2007 Poukazy: 3",
                       "8:Oslobodené od dane|1,00|32,50|0"}
        << 10 << "32,50" << QStringList();
    // The gross part at 6 % becomes a net price that the recapitulation taxes back.
    QTest::newRow("payer, second rate only")
        << true << "00006=106"
        << QStringList{heading, body, "6:Za obdobie: 3.2007 Poukazy: 1",
                       "8:Sadzba dane: 6|1,00|100,00|6"}
        << 10 << "106,00" << QStringList();
    // At 23 %, 123 gross gives net 100,00; the total adds the exempt 10 and the tax back: 10 + 100
    // + 23 = 133,00.
    QTest::newRow("payer, first and third rate")
        << true << "00001=10;00023=123"
        << QStringList{heading, body, "6:Za obdobie: 3.2007 Poukazy: 2",
                       "8:Oslobodené od dane|1,00|10,00|0", "10:Sadzba dane: 23|1,00|100,00|23"}
        << 12 << "133,00" << QStringList();
    // Only the 10,6 gross at 6 % is billed (net 10,00); the 50 at aid 00019 drops from both lines
    // and total, and one notice names that aid.
    QTest::newRow("payer, an aid at no rate is left out")
        << true << "00019=50;00006=10,6"
        << QStringList{heading, body, "6:Za obdobie: 3.2007 Poukazy: 2",
                       "8:Sadzba dane: 6|1,00|10,00|6"}
        << 10 << "10,60"
        << QStringList{"Hodnota DPH v číselníku optických pomôcok na položke s kódom: 00019 sa "
                       "nezhoduje s aktuálne nastavenými sadzbami DPH vo voľbe Faktúry | "
                       "Číselníky | Sadzby dane!"};
    // For a non-payer the gross 10 + 123 is not split by rate: 133,00 goes on the period line with
    // an empty rate.
    QTest::newRow("non-payer, the insurer total on the period's line")
        << false << "00001=10;00023=123"
        << QStringList{heading, body, "6:Za obdobie: 3.2007 Poukazy: 2|1,00|133,00|"}
        << 8 << "133,00" << QStringList();
    // An empty voucher string gives no batches; the period line still appears, with zero vouchers
    // and 0,00.
    QTest::newRow("non-payer, no vouchers")
        << false << ""
        << QStringList{heading, body, "6:Za obdobie: 3.2007 Poukazy: 0|1,00|0,00|"} << 8
        << "0,00" << QStringList();
}

void TestInsurerTransfer::linesFromTheInsurerInvoice() {
    QFETCH(bool, vatPayer);
    QFETCH(QString, vouchers);
    QFETCH(QStringList, lines);
    QFETCH(int, rows);
    QFETCH(QString, total);
    QFETCH(QStringList, notices);
    BillingFixture f;
    SeedInvoicingShop(f, vatPayer);
    qint64 voucher = 0;
    // SkipEmptyParts makes "" yield no batches rather than one empty batch, and drops empty
    // voucher entries too.
    const QStringList batches = vouchers.split(u'/', Qt::SkipEmptyParts);
    for (int b = 0; b < batches.size(); ++b) {
        f.addBatch(b + 1, 1, b + 1);
        for (const QString& v : batches[b].split(u';', Qt::SkipEmptyParts)) {
            const QStringList aid = v.split(u'=');
            // Voucher codes keep counting across batches, so "a;b/c" gives 1, 2, 3; aid[0] is the
            // aid code and aid[1] the amount, kept in the comma-decimal text the data uses.
            f.addVoucher(++voucher, 1, b + 1, {{"KODOP1", aid[0]}, {"SUMAPOI1", aid[1]}});
        }
    }
    auto* form = dynamic_cast<TfFakd*>(f.app.registry.module(module::kFak));
    QVERIFY(form && form->OpenTable());
    // The insurer button has to be enabled once the table is open, before the fill is called
    // directly.
    QVERIFY(form->bZPoistovne->isEnabled());
    form->fillFromInsurerInvoice(1);
    // Notices are taken right after the fill so only its own messages are compared; an empty list
    // means none were raised.
    QCOMPARE(f.ui.takeNoticeTexts(), notices);

    const QList<InvoiceItem> items = form->items().items();
    QCOMPARE(items.size(), rows);
    QStringList filled;
    // Rows are numbered from 1; text-only rows are recorded only when they hold text, priced rows
    // always with all four parts, so blank rows drop out of the comparison but still count in
    // rows.
    for (int r = 0; r < items.size(); ++r)
        if (IsTextOnly(items[r], form->items().format())) {
            if (!items[r].text.isEmpty())
                filled << QStringLiteral("%1:%2").arg(r + 1).arg(items[r].text);
        } else {
            filled << QStringLiteral("%1:%2|%3|%4|%5")
                          .arg(r + 1)
                          .arg(items[r].text, items[r].quantity, items[r].price, items[r].rate);
        }
    QCOMPARE(filled, lines);
    QCOMPARE(form->eSuma->text(), total);
    // The customer is the contract's insurer.
    QCOMPARE(form->customerSource(), QString("1"));
    // 25 is expected although 27 was also seeded, together with that insurer's IČO and name.
    QCOMPARE(form->insurerCode(), QString("25"));
    QCOMPARE(form->eIcoOdb->text(), QString("35937874"));
    QCOMPARE(form->eNazovOdb->text(), QString("Všeobecná poisťovňa"));
}

// From the form: the insurer invoice picked from its list, the number taken over while series
// 1 is typed by hand, and the invoice saved with its insurer.
void TestInsurerTransfer::invoiceMadeFromTheForm() {
    BillingFixture f;
    SeedInvoicingShop(f, true);
    // Invoice 2 is added after invoice 1, and the picker is expected to open on it as the latest.
    f.addInvoice(2, "F2007/4", "4", "2007");
    f.addBatch(1, 2, 1);
    // 246 gross at 23 % gives net 200, checked later as BEZDPH3 beside SUMA 246.
    f.addVoucher(1, 2, 1, {{"KODOP1", "00023"}, {"SUMAPOI1", "246"}});
    {
        RecordModule* series = f.app.registry.module(module::kCisrad);
        QVERIFY(series && series->OpenTable());
        Table& t = series->table();
        // The lock lives only to the end of this block, so it is committed and released before the
        // form opens.
        WriteLock lock(*f.db);
        QVERIFY(lock.ok() && FindByKey(t, "KOD", 1) && t.edit() &&
                t.field("POUZI").setAsString("A") && t.post() && lock.commit());
    }
    auto* invoices = dynamic_cast<TfDbForm*>(f.app.registry.module(module::kFaktura));
    QVERIFY(invoices && invoices->OpenTable());
    // The invoice list is put on invoice 1 so the test can check, after saving, that picking
    // invoice 2 left it there.
    QVERIFY(FindByKey(invoices->table(), "KOD", 1));
    auto* m = dynamic_cast<TfFakd*>(f.app.registry.module(module::kFak));
    QVERIFY(m);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfFakd>(d);
        // The insurer invoices open on the latest one, which is picked.
        f.ui.queueDialog([&](QDialog& list) {
            auto& b = As<TfBrowse>(list);
            QCOMPARE(b.module()->table().field("KOD").asInteger(), 2);
            b.commandPick();
        });
        // The click opens the picker queued just above; after the pick, the number, a tax ID shown
        // as "/" and the total are filled.
        form.bZPoistovne->click();
        QCOMPARE(form.eCisfaktu->text(), QString("F2007/4"));
        QCOMPARE(form.eDicOdb->text(), QString("/"));
        QCOMPARE(form.eSuma->text(), QString("246,00"));
        form.pressOk();
    });
    // After pressOk AddRecord returns 1, the record is found below, and no notice may have been
    // raised.
    QCOMPARE(m->AddRecord(), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    // The insurer invoices' list is where it was.
    QCOMPARE(invoices->table().field("KOD").asInteger(), 1);
    Table& t = m->table();
    QVERIFY(FindByKey(t, "KOD", 1));
    QCOMPARE(t.field("CISFAKTU").asString(), QString("F2007/4"));
    QCOMPARE(t.field("KDEODB").asString(), QString("1"));
    QCOMPARE(t.field("DOPLNOK").asString(), QString("25"));
    QCOMPARE(t.field("NAZOV_ODB").asString(), QString("Všeobecná poisťovňa"));
    QCOMPARE(t.field("ICO_ODBA").asString(), QString("35937874"));
    // 246 / 1,23 = 200 goes to the third-rate net field.
    QCOMPARE(t.field("BEZDPH3").asFloat(), 200.0);
    QCOMPARE(t.field("SUMA").asFloat(), 246.0);
    // SPLAT 10 from the seeded owner fields puts the due date ten days from today.
    QCOMPARE(t.field("DAT_SPL").asString(),
             FormatDate(DaysFromDate(QDate::currentDate().addDays(10))));

    // Opened again, the customer block comes from the insurer.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfFakd>(d);
        QCOMPARE(form.eNazovOdb->text(), QString("Všeobecná poisťovňa"));
        QCOMPARE(form.ePrijNazov->text(), QString("Všeobecná poisťovňa"));
        form.pressBack();
    });
    // Leaving the reopened form with pressBack makes ShowRecord return 0.
    QCOMPARE(m->ShowRecord(), 0);
}

VIDORAW_TEST(TestInsurerTransfer)

#include "test_insurertransfer.moc"
