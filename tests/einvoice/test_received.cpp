// Received e-invoices: read from the inbox, kept whole once, listed apart from the issued ones,
// shown as a report; whatever is not a sound UBL invoice or credit note refused untouched.
#include "core/base/codepage.h"
#include "demoshop.h"
#include "einvoice/ublnames.h"
#include "einvoice/efakturad.h"
#include "einvoice/einvoicestore.h"
#include "einvoice/receivedstore.h"
#include "einvoice/ublreader.h"
#include "einvoicefixture.h"
#include "framework/tfbrowse.h"
#include "testmain.h"

#include <QDir>
#include <QFile>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

const QString kExamples = QStringLiteral(EINVOICE_VALIDATOR).section(u'/', 0, -2) + QStringLiteral("/examples");

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The demo's two documents, written into dir by a shop of their own.
QStringList DemoDocuments(const QString& dir) {
    EInvoiceFixture maker;
    QString error;
    if (!WriteReceivedEInvoices(maker.app, dir, &error))
        qWarning() << error;
    return QDir(dir).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

// The received documents as the module's list shows them (its own fixed condition).
QStringList Listed(EInvoiceFixture& f) {
    auto& form = dynamic_cast<TfEfakturad&>(*f.app.registry.module(module::kEfaktura));
    QStringList out;
    if (!form.OpenTable())
        return out;
    Table& t = form.table();
    t.refresh();
    for (t.first(); !t.eof(); t.next())
        out << t.field("DRUH").asString() + u' ' + t.field("CISLO").asString();
    return out;
}

int StoredCount(EInvoiceFixture& f) {
    RecordReader records(f.app);
    return records.table(module::kEfaktura)->recordCount();
}

// The report of a stored document, as text.
QString Report(EInvoiceFixture& f, qint64 code) {
    const QString file = f.dataDir.filePath("received.zst");
    if (!PrintReceivedEInvoice(f.app, code, file))
        return QString();
    return FromCp1250(ReadAll(file));
}

qint64 CodeOf(EInvoiceFixture& f, const QString& number, const QString& type = QStringLiteral("F")) {
    Table t;
    if (!OpenRecords(f.app, module::kEfaktura, t))
        return 0;
    for (t.first(); !t.eof(); t.next())
        if (t.field("CISLO").asString() == number && t.field("TYP").asString() == type)
            return t.field("KOD").asInteger();
    return 0;
}

} // namespace

class TestReceivedEInvoice : public QObject {
    Q_OBJECT
private slots:
    void amounts_data();
    void amounts();
    void importedListedAndShown();
    void refusedWithNothingStored_data();
    void refusedWithNothingStored();
    void sameDocumentKeptOnce();
    void issuedNeverListed();
    void listWindow();
};

void TestReceivedEInvoice::amounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("two places") << "12.30" << true << qint64(1230);
    QTest::newRow("whole") << "1300" << true << qint64(130000);
    QTest::newRow("one place, sign") << "+5.5" << true << qint64(550);
    QTest::newRow("half up") << "0.125" << true << qint64(13);
    QTest::newRow("negative half away from zero") << "-0.005" << true << qint64(-1);
    QTest::newRow("decimal comma") << "12,30" << false << qint64(0);
    QTest::newRow("exponent") << "1e5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("too long") << "12345678901234567" << false << qint64(0);
}

void TestReceivedEInvoice::amounts() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, cents);
    qint64 got = 0;
    QCOMPARE(ParseUblAmount(text, got), valid);
    if (valid)
        QCOMPARE(got, cents);
}

void TestReceivedEInvoice::importedListedAndShown() {
    QTemporaryDir inbox;
    const QStringList demo = DemoDocuments(inbox.path());
    QCOMPARE(demo.size(), 2);
    // What the demo's supplier sends passes the access point's checks.
    QStringList paths;
    for (const QString& name : demo)
        paths << inbox.filePath(name);
    const auto [code, output] = RunValidator(paths);
    QVERIFY2(code == 0, qPrintable(output));
    QVERIFY(QFile::copy(kExamples + "/peppol-base-example.xml", inbox.filePath("peppol-base-example.xml")));
    QVERIFY(QFile::copy(kExamples + "/peppol-base-creditnote-correction.xml",
                        inbox.filePath("Peppol-Dobropis.XML")));

    EInvoiceFixture f;
    QVERIFY(IniFile(QString::fromLatin1(kMainSettingsFile)).writeString("EFAKTURY", "VSTUP", inbox.path()));
    QCOMPARE(EInvoiceInbox(), inbox.path());
    ImportReceivedFromInbox(f.app, nullptr);
    const QList<RecordedNotice> notices = f.ui.takeNotices();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].title, QStringLiteral("Oznam"));
    QVERIFY2(notices[0].text.contains("Načítané e-faktúry: 4"), qPrintable(notices[0].text));
    QVERIFY(notices[0].text.contains("Odmietnuté: 0"));

    QCOMPARE(Listed(f), (QStringList{"P FV2025-0142", "P FV2025-0197", "P Snippet1", "P Snippet1"}));
    // Kept whole: the very bytes, their hash, the file they came in; not paid yet.
    Table t;
    QVERIFY(OpenRecords(f.app, module::kEfaktura, t));
    for (t.first(); !t.eof(); t.next()) {
        const QByteArray bytes = ReadAll(inbox.filePath(t.field("SUBOR").asString()));
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(t.field("XML").asString().toUtf8(), bytes);
        QCOMPARE(t.field("SHA256").asString(), Sha256Hex(bytes));
        QCOMPARE(t.field("UHRADENA").asString(), QStringLiteral("N"));
    }
    // The files stay where the access point put them.
    QCOMPARE(QDir(inbox.path()).entryList(QDir::Files).size(), 4);

    const qint64 first = CodeOf(f, "FV2025-0142");
    QVERIFY(FindByKey(t, "KOD", double(first)));
    QCOMPARE(t.field("PARTNER").asString(), QStringLiteral("Šošovkáreň Lentis s.r.o."));
    QCOMPARE(t.field("ICO").asString(), QStringLiteral("46123457"));
    QCOMPARE(t.field("DAT_VYS").asDate(), QDate(2025, 2, 10));
    QCOMPARE(t.field("DAT_SPL").asDate(), QDate(2025, 3, 12));
    QCOMPARE(t.field("MENA").asString(), QStringLiteral("EUR"));
    // 6 × 24,50 + 2 × 68,90 + 5,00 = 289,80 at 23 % (66,65); 10 × 18,50 = 185,00 at 5 % (9,25).
    QVERIFY(qAbs(t.field("SUMA").asFloat() - 550.70) < 0.005);
    const QString report = Report(f, first);
    for (const char* part : {"FAKTÚRA č. FV2025-0142", "Dodávateľ", "Šošovkáreň Lentis s.r.o.", "Odberateľ",
                             "Optika Šťastná & syn", "IČO: 46123457", "IČ DPH: SK2023456781",
                             "Brýlová šošovka progresívna 1,5 AR", "137,80", "Rekapitulácia DPH", "289,80",
                             "66,65", "185,00", "9,25", "550,70 EUR", "SK3112000000198742637541",
                             "Variabilný symbol:", "20250142", "Dátum splatnosti:", "12.3.2025",
                             "prevodom na účet"})
        QVERIFY2(report.contains(QString::fromUtf8(part)), part);

    // The validator's credit note: its own kind, the invoice it corrects, its total.
    const QString credit = Report(f, CodeOf(f, "Snippet1", "D"));
    for (const char* part : {"DOBROPIS č. Snippet1", "SupplierOfficialName Ltd", "Buyer Official Name",
                             "Opravuje faktúru:", "Dobropisovaná suma", "1 656,25 EUR"})
        QVERIFY2(credit.contains(QString::fromUtf8(part)), part);
}

void TestReceivedEInvoice::refusedWithNothingStored_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray example = ReadAll(kExamples + "/peppol-base-example.xml");
    QTest::newRow("not well-formed") << example.left(example.size() / 2) << "nie je správne utvorený";
    QTest::newRow("empty") << QByteArray() << "nie je dokument XML";
    QTest::newRow("another UBL document")
        << ("<?xml version=\"1.0\"?><Order xmlns=\"" + UblNamespace("Order").toUtf8() +
            "\"><ID>1</ID></Order>")
        << "nie je faktúra ani dobropis UBL 2.1";
    QTest::newRow("invoice without its namespace")
        << QByteArray(example).replace("xmlns=\"" + UblNamespace("Invoice").toUtf8() + "\"", "")
        << "menný priestor";
    QTest::newRow("billion laughs")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
                      "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">]>\n"
                      "<Invoice xmlns=\"" + UblNamespace("Invoice").toUtf8() + "\">&lol4;</Invoice>")
        << "DOCTYPE";
    QTest::newRow("external entity")
        << QByteArray(example).replace("<Invoice ", "<!DOCTYPE Invoice [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<Invoice ")
                              .replace("<cbc:BuyerReference>0150abc", "<cbc:BuyerReference>&x;")
        << "DOCTYPE";
    QTest::newRow("undeclared entity") << QByteArray(example).replace("Snippet1", "&x;") << "nie je správne utvorený";
    QTest::newRow("no number") << QByteArray(example).replace("<cbc:ID>Snippet1</cbc:ID>", "") << "chýba číslo dokladu";
    QTest::newRow("no supplier name")
        << QByteArray(example)
               .replace("<cbc:Name>SupplierTradingName Ltd.</cbc:Name>", "")
               .replace("<cbc:RegistrationName>SupplierOfficialName Ltd</cbc:RegistrationName>", "")
        << "chýba názov dodávateľa";
    QTest::newRow("no total")
        << QByteArray(example).replace("<cbc:PayableAmount currencyID=\"EUR\">1656.25</cbc:PayableAmount>", "")
        << "chýba suma na úhradu";
    QTest::newRow("no issue date")
        << QByteArray(example).replace("<cbc:IssueDate>2017-11-13</cbc:IssueDate>", "") << "chýba dátum vystavenia";
    QTest::newRow("amount not a number")
        << QByteArray(example).replace(">1656.25</cbc:PayableAmount>", ">1 656,25</cbc:PayableAmount>")
        << "suma „1 656,25“ v prvku LegalMonetaryTotal/PayableAmount nie je číslo";
    QTest::newRow("impossible date")
        << QByteArray(example).replace("<cbc:IssueDate>2017-11-13", "<cbc:IssueDate>2017-02-30") << "nie je platný";
    QTest::newRow("not UTF-8") << QByteArray(example).replace("Snippet1", "Sn\xe9ppet1") << "UTF-8";
    QByteArray deep = example;
    deep.replace("<cbc:BuyerReference>", QByteArray("<x:a xmlns:x=\"urn:x\">").repeated(60) +
                                             QByteArray("</x:a>").repeated(60) + "<cbc:BuyerReference>");
    QTest::newRow("too deep") << deep << "vnorené hlbšie";
    QByteArray oversized = example;
    oversized.replace("</Invoice>", "<!-- " + QByteArray(20 * 1024 * 1024, 'x') + " --></Invoice>");
    QTest::newRow("oversized") << oversized << "je väčší ako 20 MB";
}

void TestReceivedEInvoice::refusedWithNothingStored() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir inbox;
    Put(inbox.filePath("doklad.xml"), bytes);
    Put(inbox.filePath("poznamka.txt"), "not an e-invoice, left alone");
    EInvoiceFixture f;
    const ReceivedImport run = ImportReceivedEInvoices(f.app, inbox.path());
    QCOMPARE(run.imported, QStringList());
    QCOMPARE(run.alreadyThere, QStringList());
    QCOMPARE(run.refused.size(), 1);
    QCOMPARE(run.refused[0].first, QStringLiteral("doklad.xml"));
    QVERIFY2(run.refused[0].second.contains(reason), qPrintable(run.refused[0].second));
    QCOMPARE(StoredCount(f), 0);
    const QString summary = ReceivedImportSummary(run, inbox.path());
    QVERIFY2(summary.contains("Odmietnuté: 1\n   doklad.xml: " + run.refused[0].second), qPrintable(summary));
    QVERIFY(QFile::exists(inbox.filePath("doklad.xml")));
}

void TestReceivedEInvoice::sameDocumentKeptOnce() {
    QTemporaryDir inbox;
    const QStringList demo = DemoDocuments(inbox.path());
    QCOMPARE(demo.size(), 2);
    EInvoiceFixture f;
    ReceivedImport run = ImportReceivedEInvoices(f.app, inbox.path());
    QCOMPARE(run.imported, demo);
    // The same files again, and the first one under another name with other bytes (the
    // supplier's access point delivered it twice): nothing new.
    const QByteArray first = ReadAll(inbox.filePath(demo[0]));
    Put(inbox.filePath("again.xml"), QByteArray(first).replace("<cbc:ID>", "<cbc:ID> ").replace("</cbc:ID>", " </cbc:ID>"));
    run = ImportReceivedEInvoices(f.app, inbox.path());
    QCOMPARE(run.imported, QStringList());
    QCOMPARE(run.alreadyThere, demo + QStringList{"again.xml"});
    QCOMPARE(StoredCount(f), 2);
    QVERIFY(ReceivedImportSummary(run, inbox.path()).contains("Už uložené (neukladali sa znova): 3"));
    // A credit note of the same number is another document.
    QByteArray credit = first;
    credit.replace("Invoice-2", "CreditNote-2").replace("<Invoice", "<CreditNote").replace("</Invoice>", "</CreditNote>");
    credit.replace("InvoiceLine>", "CreditNoteLine>").replace("InvoicedQuantity", "CreditedQuantity");
    credit.replace("<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>", "<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>");
    QTemporaryDir second;
    Put(second.filePath("dobropis.xml"), credit);
    run = ImportReceivedEInvoices(f.app, second.path());
    QCOMPARE(run.imported, QStringList{"dobropis.xml"});
    QCOMPARE(StoredCount(f), 3);
}

void TestReceivedEInvoice::issuedNeverListed() {
    EInvoiceFixture f;
    InvoiceSpec spec;
    spec.lines = {{QStringLiteral("Rám"), 1, "ks", 50, 23}};
    const qint64 invoice = f.addInvoice(spec);
    QTemporaryDir out;
    const EInvoiceRun issued = WriteEInvoices(f.app, {invoice}, out.path());
    QVERIFY2(issued.problems.isEmpty(), qPrintable(issued.problems.join('\n')));
    // The shop's own document put in the inbox is not taken for a received one.
    ReceivedImport run = ImportReceivedEInvoices(f.app, out.path());
    QCOMPARE(run.refused.size(), 1);
    QVERIFY2(run.refused[0].second.contains("vystavil tento obchod"), qPrintable(run.refused[0].second));
    QTemporaryDir inbox;
    DemoDocuments(inbox.path());
    run = ImportReceivedEInvoices(f.app, inbox.path());
    QCOMPARE(run.imported.size(), 2);
    QCOMPARE(StoredCount(f), 3);
    QCOMPARE(Listed(f), (QStringList{"P FV2025-0142", "P FV2025-0197"}));

    // The user's filters narrow the list, never widen it to the issued ones.
    auto& form = dynamic_cast<TfEfakturad&>(*f.app.registry.module(module::kEfaktura));
    QVERIFY(form.applyFilterText("SUMA > 0", "kladné"));
    QCOMPARE(form.table().recordCount(), 2);
    QVERIFY(form.userFiltered());
    QCOMPARE(form.userFilterText(), QStringLiteral("SUMA > 0"));
    QVERIFY(form.applyFilterText("SUMA > 400", "veľké"));
    QCOMPARE(Listed(f), QStringList{"P FV2025-0142"});
    form.removeFilter();
    QVERIFY(!form.userFiltered());
    QCOMPARE(Listed(f), (QStringList{"P FV2025-0142", "P FV2025-0197"}));
    form.applyFilterByCode([](Table&) { return true; }, "všetky");
    QCOMPARE(form.table().recordCount(), 2);
    form.removeFilter();

    // The paid mark is the one thing of a received document the shop changes.
    form.table().first();
    QVERIFY(form.togglePaid());
    QCOMPARE(form.table().field("UHRADENA").asString(), QStringLiteral("A"));
    QVERIFY(form.togglePaid());
    QCOMPARE(form.table().field("UHRADENA").asString(), QStringLiteral("N"));
    QVERIFY(!form.handEntryAllowed);
    QVERIFY(!form.deletionAllowed());
}

// The list as the menu opens it: the received documents' own columns, nothing added or
// deleted by hand, Enter shows the current one as a report on the screen.
void TestReceivedEInvoice::listWindow() {
    EInvoiceFixture f;
    QTemporaryDir inbox;
    DemoDocuments(inbox.path());
    QCOMPARE(ImportReceivedEInvoices(f.app, inbox.path()).imported.size(), 2);
    const QString report = f.app.reports.ReportFileName();
    f.ui.queueOutputDevice(0);
    bool ran = false;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = dynamic_cast<TfBrowse&>(d);
        ran = true;
        QCOMPARE(b.windowTitle(), QStringLiteral("Prijaté e-faktúry"));
        QStringList titles;
        for (int c = 0; c < b.model->columnCount(); ++c)
            titles << b.model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Dodávateľ", "Číslo", "Doklad", "Vystavená", "Splatná", "Suma", "Mena",
                                      "Uhradená"}));
        for (TfBrowse::Slot s : {TfBrowse::sPridaj, TfBrowse::sKopia, TfBrowse::sZmaz})
            QVERIFY(!b.button(s)->isEnabled());
        QVERIFY(b.button(TfBrowse::sOprav)->isEnabled());
        b.grid->setFocus();
        QTest::keyClick(b.grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&b, Qt::Key_Return);
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(module::kEfaktura, TfBrowse::DefaultButtons(), false);
    QVERIFY(ran);
    const QString shown = FromCp1250(ReadAll(report));
    QVERIFY2(shown.contains("FAKTÚRA č. FV2025-0197"), qPrintable(shown.left(400)));
}

VIDORAW_TEST(TestReceivedEInvoice)
#include "test_received.moc"
