/*
 * Tests cash receipts of a stored invoice. FillReceipt returns placeholder/value pairs (the XXX_
 * names), built from the invoice, the owner and the company whose IČO the invoice carries. The
 * TfPpdm and TfVpdm dialogs print these pairs through the report engine, one or two copies to a
 * page, and export them as RTF. The invoice module TfFakd opens the dialogs from its commands, and
 * after printing one cash invoice it asks about each receipt. Seed and Invoice build each test's
 * data, while Value, TextsOn and TopOf read the results back.
 */
#include "invoicedata.h"
#include "invoicing/amountinwords.h"
#include "invoicing/fakd.h"
#include "invoicing/ppdm.h"
#include "invoicing/receipt.h"
#include "invoicing/receiptcommands.h"
#include "invoicing/vpdm.h"
#include "reports/format/reportformat.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>

using namespace vidoraw;
using namespace vidoraw::test;

// Cash receipts of an invoice: filled from the invoice, the owner and the customer company,
// the amount in words in the invoice's currency, printed one or two to a page, exported as RTF.
class TestReceipts : public QObject {
    Q_OBJECT
private slots:
    void filledFromInvoice_data();
    void filledFromInvoice();
    void amountInWordsInCurrency_data();
    void amountInWordsInCurrency();
    void twoOnOnePage();
    void listCommandsAndSettings();
    void exportedForWordProcessor();
    void offeredAfterCashInvoice_data();
    void offeredAfterCashInvoice();
};

namespace {

// The shop in Nitra, its person Eva Malá; the customer Optika Sever s.r.o. (IČO 0012345).
void Seed(InvoicingFixture& f) {
    // The owner's street, number and town give XXX_ULICA ("Nová 5 Nitra"), and PSC and DODPOSTA
    // give XXX_POSTA. The title, first name and surname give the default XXX_VYHOTOVIL and
    // XXX_SCHVALIL.
    SeedInvoicing(f, {{"ULICA", "Nová"}, {"CISLO", "5"}, {"OBEC", "Nitra"}, {"PSC", "94901"},
                      {"DODPOSTA", "Nitra 1"}, {"MENO", "Eva"}, {"PRIEZVISK", "Malá"},
                      {"TITUL", "Ing."}});
    // The three VAT levels of an invoice take these rates in order. Level 1 shows as "5 %" and
    // level 3 as "23 %" in the expected values.
    f.app.vatRates = {5, 19, 23};
}

void Invoice(InvoicingFixture& f, qint64 code, const QStringList& bases, const QString& total,
             const QString& currency = "Sk", const QString& ico = "0012345") {
    // The invoice number is "2024/0" plus the code, so code 1 gives 2024/01, which XXX_UCEL then
    // cites.
    AddStoredInvoice(f, code, "2024/0" + QString::number(code), ico, "15.6.2024", {},
                     {{"BEZDPH1", bases[0]}, {"BEZDPH2", bases[1]}, {"BEZDPH3", bases[2]},
                      {"SUMA", total}, {"MENA", currency}});
}

QString Value(const ReceiptValues& v, const QString& placeholder) {
    for (const auto& [p, text] : v)
        if (p == placeholder)
            return text;
    return "<none>";
}

QStringList TextsOn(const ReportPage& page) {
    QStringList out;
    for (const ReportObject& o : page.objects)
        if (o.isText())
            out << o.text;
    return out;
}

// A result of -1 means no such text, which the check ">= 0" relies on.
double TopOf(const ReportPage& page, const QString& text) {
    for (const ReportObject& o : page.objects)
        if (o.isText() && o.text == text)
            return o.y1;
    return -1;
}

// XXX_SLOVOM is expected to end with one space and 56 tildes after the words.
const QString kTildes = ' ' + QString(56, '~');

} // namespace

void TestReceipts::filledFromInvoice_data() {
    QTest::addColumn<bool>("income");
    QTest::addColumn<QStringList>("bases");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("ico");
    QTest::addColumn<QStringList>("expected"); // placeholder=value
    // Only level 1 is filled, so XXX_PERC names its rate. XXX_DPH is the total minus the bases:
    // 1230 - 1000 = 230,00, not 5 % of 1000. XXX_CDOKLAD stays empty because nothing was typed.
    QTest::newRow("income, level 1")
        << true << QStringList{"1000", "0", "0"} << "1230" << "0012345"
        << QStringList{"XXX_FIRMA=Očná optika Lúč", "XXX_ULICA=Nová 5 Nitra",
                       "XXX_POSTA=94901 Nitra 1", "XXX_ICDPH=SK1020304050", "XXX_ICO=31234567",
                       "XXX_CDOKLAD=", "XXX_DATUM=15.6.2024",
                       "XXX_ODBFIRMA=Optika Sever s.r.o., Hlavná 12 Nitra, 94901 Nitra 1",
                       "XXX_ODBICDPH=SK2020111222", "XXX_ODBICO=0012345",
                       "XXX_BEZDPH=1000,00", "XXX_PERC=5 %", "XXX_DPH=230,00",
                       "XXX_SDPH=1230,00", "XXX_UCEL=Príjem za fa č. 2024/01",
                       "XXX_VYHOTOVIL=Ing. Eva Malá", "XXX_SCHVALIL=Ing. Eva Malá"};
    // For an expense the roles swap. The XXX_FIRMA group comes from the company with IČO 35697270,
    // and the XXX_ODB group comes from the owner. Level 1 has base 0, so XXX_PERC1 is empty, and
    // level 3 gives 23 % of 100 = 23,00.
    QTest::newRow("expense, level 3 only, no VAT id")
        << false << QStringList{"0", "0", "100"} << "123" << "35697270"
        << QStringList{"XXX_FIRMA=Zrak a.s.", "XXX_ULICA=Žilina", "XXX_POSTA=01001 Žilina 1",
                       "XXX_ICDPH=", "XXX_ICO=35697270",
                       "XXX_ODBFIRMA=Očná optika Lúč, Nová 5 Nitra, 94901 Nitra 1",
                       "XXX_ODBICDPH=SK1020304050", "XXX_ODBICO=31234567", "XXX_PERC=23 %",
                       "XXX_DPH=23,00", "XXX_UCEL=Úhrada dod. fa č. 2024/02", "XXX_PERC1=",
                       "XXX_PERC3=23 %", "XXX_BEZDPH3=100,00", "XXX_DPH3=23,00"};
    // One rate field cannot name two rates: it stays empty, each level tells its own.
    QTest::newRow("income, levels 1 and 3")
        << true << QStringList{"100", "0", "1000"} << "1335" << "0012345"
        << QStringList{"XXX_PERC=", "XXX_BEZDPH=1100,00", "XXX_DPH=235,00",
                       "XXX_PERC1=5 %", "XXX_BEZDPH1=100,00", "XXX_DPH1=5,00",
                       "XXX_PERC2=", "XXX_BEZDPH2=", "XXX_DPH2=",
                       "XXX_PERC3=23 %", "XXX_BEZDPH3=1000,00", "XXX_DPH3=230,00"};
    // IČO 999 matches no company, so only XXX_ODBICO is filled on the customer side. With every
    // base at 0, the whole total 50,5 counts as VAT.
    QTest::newRow("all bases 0, unknown customer")
        << true << QStringList{"0", "0", "0"} << "50,5" << "999"
        << QStringList{"XXX_PERC=", "XXX_BEZDPH=0,00", "XXX_DPH=50,50", "XXX_ODBICO=999",
                       "XXX_ODBFIRMA=", "XXX_ODBICDPH=", "XXX_PERC1=", "XXX_DPH3="};
}

void TestReceipts::filledFromInvoice() {
    QFETCH(bool, income);
    QFETCH(QStringList, bases);
    QFETCH(QString, total);
    QFETCH(QString, ico);
    QFETCH(QStringList, expected);
    InvoicingFixture f;
    Seed(f);
    // Code 1 or 2 gives invoice 2024/01 or 2024/02, which the XXX_UCEL values above expect.
    const qint64 code = income ? 1 : 2;
    Invoice(f, code, bases, total, "Sk", ico);
    // Both typed names are empty, so XXX_VYHOTOVIL and XXX_SCHVALIL fall back to the owner's
    // person.
    const ReceiptValues v = FillReceipt(f.app, income ? ReceiptKind::Income : ReceiptKind::Expense,
                                        code, QString(), QString());
    // FillReceipt returns one pair for each placeholder the receipt layout knows.
    QCOMPARE(v.size(), ReceiptPlaceholders().size());
    // Each expected entry is split at its first '='. The name is looked up, and the rest is the
    // value.
    for (const QString& e : expected)
        QCOMPARE(Value(v, e.section('=', 0, 0)), e.section('=', 1));
    // The typed names of the settings win over the owner's person.
    QCOMPARE(Value(FillReceipt(f.app, ReceiptKind::Income, code, "Jana", ""), "XXX_VYHOTOVIL"),
             QString("Jana"));
}

void TestReceipts::amountInWordsInCurrency_data() {
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("words");
    // The same total reads in the words of the invoice's currency. "eur" in lower case is
    // recognised too, and 999999 is beyond what is put into words.
    QTest::newRow("Sk") << "1230,5" << "Sk" << "jedentisícdvestotridsať korún a pätdesiat halierov";
    QTest::newRow("EUR") << "1230,5" << "EUR" << "jedentisícdvestotridsať eur a pätdesiat centov";
    QTest::newRow("eur whole") << "12" << "eur" << "dvanásť eur";
    QTest::newRow("too large") << "999999" << "EUR" << "Nedefinované";
}

void TestReceipts::amountInWordsInCurrency() {
    QFETCH(QString, total);
    QFETCH(QString, currency);
    QFETCH(QString, words);
    InvoicingFixture f;
    Seed(f);
    Invoice(f, 1, {"0", "0", "0"}, total, currency);
    const ReceiptValues v = FillReceipt(f.app, ReceiptKind::Income, 1, QString(), QString());
    // The expected text is the words followed by the tilde tail.
    QCOMPARE(Value(v, "XXX_SLOVOM"), words + kTildes);
}

void TestReceipts::twoOnOnePage() {
    InvoicingFixture f;
    Seed(f);
    Invoice(f, 1, {"1000", "0", "0"}, "1230");
    TfPpdm dialog(f.app);
    dialog.prepare(1);
    // The two-copies box starts checked.
    QVERIFY(dialog.cbDvakrat->isChecked()); // the default
    dialog.edit("XXX_CDOKLAD")->setText("P-17");
    f.ui.queueOutputDevice(0);
    dialog.commandPrint();
    ReportDocument doc;
    QString error;
    // The print wrote a report file, and LoadReport reads it back page by page.
    QVERIFY2(LoadReport(f.app.reports.ReportFileName(), doc, &error), qPrintable(error));
    QCOMPARE(doc.pages.size(), 1);
    const QStringList texts = TextsOn(doc.pages[0]);
    // With two copies on one page, every filled text appears exactly twice, and no XXX_
    // placeholder is left unreplaced.
    QCOMPARE(texts.count("pokladničný doklad č.: P-17"), 2);
    QCOMPARE(texts.count("Cena s DPH:"), 2);
    QCOMPARE(texts.count("1230,00"), 2);
    QCOMPARE(texts.count("Účel: Príjem za fa č. 2024/01"), 2);
    QVERIFY(texts.filter("XXX_").isEmpty());
    const QList<double> tops = [&] {
        QList<double> out;
        for (const ReportObject& o : doc.pages[0].objects)
            if (o.isText() && o.text == "PRÍJMOVÝ")
                out << o.y1;
        return out;
    }();
    QCOMPARE(tops.size(), 2);
    // The second copy sits 140 units lower than the first, going by the top of its heading.
    QCOMPARE(tops[1] - tops[0], 140.0);

    // One to a page: the second copy is gone.
    dialog.cbDvakrat->setChecked(false);
    f.ui.queueOutputDevice(0);
    dialog.commandPrint();
    QVERIFY(LoadReport(f.app.reports.ReportFileName(), doc, &error));
    QCOMPARE(TextsOn(doc.pages[0]).count("1230,00"), 1);
    QVERIFY(TopOf(doc.pages[0], "PRÍJMOVÝ") >= 0);

    // The viewer makes one PDF page of it.
    f.ui.queueOutputDevice(0);
    dialog.cbDvakrat->setChecked(true);
    dialog.commandPrint();
    QProcess zorode;
    const QString pdf = f.dataDir.filePath("doklad.pdf");
    // The external viewer converts the same report file to PDF for the page count.
    zorode.start(ZORODE_BINARY, {f.app.reports.ReportFileName(), "--pdf", pdf});
    QVERIFY(zorode.waitForFinished(60000));
    QCOMPARE(zorode.exitCode(), 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The lookahead excludes "/Type /Pages", the node of the page tree, so only real pages are
    // counted.
    static const QRegularExpression page("/Type\\s*/Page(?!s)");
    QCOMPARE(int(QString::fromLatin1(file.readAll()).count(page)), 1);
}

void TestReceipts::listCommandsAndSettings() {
    InvoicingFixture f;
    Seed(f);
    auto& m = f.module<TfFakd>(35);
    QObject parent;
    QAction* income = nullptr;
    QAction* expense = nullptr;
    // The actions are parented to a local QObject, which deletes them when the test ends.
    for (QAction* a : m.otherCommands(nullptr, &parent)) {
        // Actions are found by their exact text, including the '&' of the shortcut.
        if (a->text() == "P&ríjmový pokladničný doklad")
            income = a;
        if (a->text() == "&Výdavkový pokladničný doklad")
            expense = a;
    }
    QVERIFY(income && expense);
    // With no invoice in the list, triggering the command opens no dialog.
    income->trigger(); // an empty list: nothing opens
    QCOMPARE(f.ui.pendingDialogs(), 0);

    Invoice(f, 1, {"100", "0", "0"}, "105");
    Invoice(f, 2, {"200", "0", "0"}, "210");
    // The current row is invoice 2, so the expense receipt shows its total, 210,00.
    QVERIFY(FindByKey(m.table(), "KOD", 2));
    // The dialog runs modally inside trigger(), so its handler must be queued before the command
    // fires.
    f.ui.queueDialog([](QDialog& d) {
        auto& r = As<TfVpdm>(d);
        QCOMPARE(r.windowTitle(), QString("Výdavkový pokladničný doklad"));
        QCOMPARE(r.edit("XXX_SDPH")->text(), QString("210,00"));
        QCOMPARE(r.focusWidget(), r.edit("XXX_CDOKLAD"));
        r.edit("XXX_VYHOTOVIL")->setText("Peter Pokladník");
        r.cbDvakrat->setChecked(false);
        // The name and the unchecked box are left with Back, yet the next expense dialog below
        // still shows them.
        r.pressBack();
    });
    expense->trigger();
    // Kept for the next expense receipt, not for the income receipt.
    f.ui.queueDialog([](QDialog& d) {
        auto& r = As<TfVpdm>(d);
        QCOMPARE(r.edit("XXX_VYHOTOVIL")->text(), QString("Peter Pokladník"));
        QCOMPARE(r.edit("XXX_SCHVALIL")->text(), QString("Ing. Eva Malá"));
        QVERIFY(!r.cbDvakrat->isChecked());
        r.pressOk();
    });
    expense->trigger();
    f.ui.queueDialog([](QDialog& d) {
        auto& r = As<TfPpdm>(d);
        // The income dialog keeps its own defaults: the owner's person and two copies.
        QCOMPARE(r.edit("XXX_VYHOTOVIL")->text(), QString("Ing. Eva Malá"));
        QVERIFY(r.cbDvakrat->isChecked());
        r.pressOk();
    });
    income->trigger();
}

void TestReceipts::exportedForWordProcessor() {
    InvoicingFixture f;
    Seed(f);
    Invoice(f, 7, {"1000", "0", "0"}, "1230");
    QTemporaryDir out;
    // The export folder comes from DATA in the main settings file, pointed here at a temporary
    // directory.
    IniFile(QString::fromLatin1(kMainSettingsFile)).writeString("CESTY", "DATA", out.path());
    QStringList started;
    // The desktop opener is replaced, so the test records the file it would open instead of
    // starting a program.
    f.app.openOnDesktop = [&](const QUrl& url) {
        started << url.toLocalFile();
        return true;
    };
    TfPpdm dialog(f.app);
    dialog.prepare(7);
    dialog.edit("XXX_CDOKLAD")->setText("{7}");
    // The export asks one question, and answer 1 is queued for it.
    f.ui.queueAnswer(1);
    dialog.commandExport();
    // The file name is built from the invoice code, 7.
    const QString path = QDir(out.path()).filePath("PPD_7.rtf");
    QCOMPARE(started, QStringList{path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    QVERIFY(!rtf.contains("XXX_"));
    // Diacritics as code page 1250 escapes, braces of a value escaped.
    QVERIFY(rtf.contains("{\\b\\fs24 O\\'e8n\\'e1 optika L\\'fa\\'e8}"));
    QVERIFY(rtf.contains("\\'e8.: \\{7\\}}"));
    // Every byte is below 0x80, so each non-ASCII character must reach the file as an escape.
    for (char c : rtf)
        QVERIFY(uchar(c) < 0x80);

    // A word processor that cannot start: the message, the file stays.
    f.app.openOnDesktop = [](const QUrl&) { return false; };
    f.ui.queueAnswer(1);
    dialog.commandExport();
    // When the opener fails, a notice is shown, and the written file is not removed.
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Nepodarilo sa spustiť RTF editor (WinWord)!"});
    QVERIFY(QFile::exists(path));
}

void TestReceipts::offeredAfterCashInvoice_data() {
    QTest::addColumn<QString>("payment"); // FORMA_UHR; 2 is cash
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("receipts"); // the windows opened, in order
    const QString one = "&Tlač faktúry";
    const QStringList both{"Príjmový pokladničný doklad", "Výdavkový pokladničný doklad"};
    // The two answers reply to the income question and then the expense question, so {0, 1} opens
    // only the expense receipt.
    QTest::newRow("cash, both") << "2" << one << QList<int>{1, 1} << both;
    QTest::newRow("cash, expense only") << "2" << one << QList<int>{0, 1} << both.mid(1);
    QTest::newRow("cash, none") << "2" << one << QList<int>{0, 0} << QStringList{};
    // A transfer payment and bulk printing ask no question and open no receipt.
    QTest::newRow("transfer") << "1" << one << QList<int>{} << QStringList{};
    QTest::newRow("cash, bulk print") << "2" << "&Hromadná tlač faktúr" << QList<int>{}
                                      << QStringList{};
}

// After one invoice paid in cash is printed, its income and expense receipts are offered.
void TestReceipts::offeredAfterCashInvoice() {
    QFETCH(QString, payment);
    QFETCH(QString, command);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, receipts);
    InvoicingFixture f;
    Seed(f);
    // SUMA 105 is what each opened receipt must show as XXX_SDPH, that is 105,00.
    AddStoredInvoice(f, 1, "2024/001", "0012345", "15.6.2024", {"Rámy|1|ks|100|5|100"},
                     {{"BEZDPH1", "100"}, {"SUMA", "105"}, {"FORMA_UHR", payment}});
    auto& m = f.module<TfFakd>(35);
    QVERIFY(FindByKey(m.table(), "KOD", 1));
    QObject parent;
    QAction* print = nullptr;
    for (QAction* a : m.printCommands(nullptr, &parent))
        if (a->text() == command)
            print = a;
    QVERIFY(print);
    f.ui.queueOutputDevice(0);
    for (int a : answers)
        f.ui.queueAnswer(a);
    QStringList opened;
    // One handler is queued per expected receipt. Each records the window title and rejects the
    // dialog.
    for (int i = 0; i < receipts.size(); ++i)
        f.ui.queueDialog([&](QDialog& d) {
            opened << d.windowTitle();
            QCOMPARE(As<TfReceiptm>(d).edit("XXX_SDPH")->text(), QString("105,00"));
            d.reject();
        });
    print->trigger();
    QCOMPARE(opened, receipts);
    // Rows with no queued answers must not ask any question at all.
    if (answers.isEmpty())
        QVERIFY(f.ui.questions.isEmpty());
    else
        QCOMPARE(f.ui.questions, (QStringList{"Mám tlačiť a príjmový pokladničný doklad?",
                                               "Mám tlačiť a výdavkový pokladničný doklad?"}));
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestReceipts)
#include "test_receipts.moc"
