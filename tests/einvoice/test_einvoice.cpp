#include "einvoice/einvoicebuild.h"
#include "einvoice/einvoicestore.h"
#include "invoicing/identifiers.h"
#include "einvoicefixture.h"
#include "invoicing/fakd.h"
#include "invoicing/invoiceprint.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QXmlStreamReader>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// What a case changes in the shop before its invoice is written.
struct EInvoiceCase {
    const char* name;
    QList<std::pair<QString, QVariant>> owner;
    InvoiceSpec invoice;
};

QList<InvoiceLine> ThreeRates2025() {
    return {{QStringLiteral("Okuliarový rám „Titan“"), 1, "ks", 89.90, 23},
            {QStringLiteral("Šošovky progresívne"), 2, "ks", 64.35, 19},
            {QStringLiteral("Roztok na šošovky"), 3, "bal", 7.99, 5}};
}

QList<EInvoiceCase> Cases() {
    QList<EInvoiceCase> out;
    {
        EInvoiceCase c{"three rates of 2024 with 0 %", {}, {}};
        c.invoice.number = "2024/117";
        c.invoice.issued = c.invoice.supplied = QDate(2024, 6, 3);
        c.invoice.due = QDate(2024, 6, 17);
        c.invoice.lines = {{QStringLiteral("Meranie zraku"), 1, "h", 15.00, 0},
                           {QStringLiteral("Puzdro"), 2, "ks", 4.17, 10},
                           {QStringLiteral("Rám"), 1, "ks", 0.10, 20},
                           {QStringLiteral("Rám"), 1, "ks", 0.10, 20}};
        out << c;
    }
    {
        EInvoiceCase c{"three rates of 2025", {}, {}};
        c.invoice.order = "OBJ-77";
        c.invoice.lines = ThreeRates2025();
        out << c;
    }
    {
        // Halves: 89,90 + 2 × 64,35 × 1,19 … rounded to fifty cents.
        EInvoiceCase c{"rounding code 6", {{"KODZAOK", 6}}, {}};
        c.invoice.lines = ThreeRates2025();
        out << c;
    }
    {
        EInvoiceCase c{"seller not a VAT payer", {{"PLATCADAN", "N"}, {"KODZAOK", 6}}, {}};
        c.invoice.lines = {{QStringLiteral("Oprava okuliarov"), 3, "ks", 33.33, 0},
                           {QStringLiteral("Skrutka"), 1, "ks", 0.26, 0}};
        out << c;
    }
    {
        EInvoiceCase c{"line without an amount", {}, {}};
        c.invoice.lines = ThreeRates2025();
        c.invoice.lines.insert(1, InvoiceLine{QStringLiteral("Zákazka č. 12 – Ďurček"), 0, "", 0, 0, true});
        out << c;
    }
    {
        EInvoiceCase c{"credit note", {}, {}};
        c.invoice.number = "2025/D01";
        c.invoice.type = "D";
        c.invoice.corrects = "2025/001";
        c.invoice.lines = {{QStringLiteral("Vrátený rám"), -1, "ks", 89.90, 23},
                           {QStringLiteral("Vrátený roztok"), -2, "bal", 7.99, 5}};
        out << c;
    }
    {
        EInvoiceCase c{"from an insurer invoice", {}, {}};
        c.invoice.number = "2025/P01";
        c.invoice.source = "1";
        c.invoice.customer = "25";
        c.invoice.supplied = QDate(2025, 2, 28);
        c.invoice.lines = {{QStringLiteral("Za obdobie: 2.2025 Poukazy: 50"), 0, "", 0, 0, true},
                           {QStringLiteral("Zdravotnícke pomôcky"), 1, "ks", 1234.56, 5},
                           {QStringLiteral("Zdravotnícke pomôcky"), 1, "ks", 310.08, 23}};
        out << c;
    }
    {
        EInvoiceCase c{"paid in cash, letters and marks in names",
                       {{"NAZOV", QStringLiteral("Očná optika „Ďateľ“ & <syn>")}}, {}};
        c.invoice.paymentForm = 2;
        c.invoice.lines = {{QStringLiteral("Šošovky & puzdro <mini>"), 1, "pár", 45.5, 23}};
        out << c;
    }
    return out;
}

// The parts of a document the checks read.
struct Document {
    QString root;
    QMap<QString, QString> values; // by path of local names ("Invoice/ID"), first occurrence
    struct Subtotal {
        QString taxable, tax, percent, category;
    };
    QList<Subtotal> subtotals;
    int lines = 0;
    QString pdf;
};

Document Read(const QByteArray& xml) {
    Document d;
    QXmlStreamReader r(xml);
    QStringList path;
    Document::Subtotal* subtotal = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            if (path.size() == 1)
                d.root = path.first();
            if (path.size() == 3 && path[1] == "TaxTotal" && path[2] == "TaxSubtotal") {
                d.subtotals << Document::Subtotal{};
                subtotal = &d.subtotals.last();
            }
            if (path.size() == 2 && (path[1] == "InvoiceLine" || path[1] == "CreditNoteLine"))
                ++d.lines;
        } else if (r.isCharacters() && !r.isWhitespace()) {
            const QString key = path.join('/');
            if (!d.values.contains(key))
                d.values.insert(key, r.text().toString());
            if (key.endsWith("EmbeddedDocumentBinaryObject"))
                d.pdf += r.text().toString();
            if (subtotal && path.size() >= 4 && path[2] == "TaxSubtotal") {
                const QString leaf = path.last();
                if (leaf == "TaxableAmount")
                    subtotal->taxable = r.text().toString();
                else if (leaf == "TaxAmount" && path.size() == 4)
                    subtotal->tax = r.text().toString();
                else if (leaf == "Percent")
                    subtotal->percent = r.text().toString();
                else if (leaf == "ID" && path[path.size() - 2] == "TaxCategory")
                    subtotal->category = r.text().toString();
            }
        } else if (r.isEndElement()) {
            path.removeLast();
        }
    }
    return d;
}

// A printed amount ("1 234,50") as the document writes it ("1234.50").
QString Printed(QString text, bool negate = false) {
    text.remove(u' ');
    text.replace(u',', u'.');
    if (negate)
        text = text.startsWith(u'-') ? text.mid(1) : QStringLiteral("-") + text;
    if (!text.contains(u'.'))
        text += QStringLiteral(".00");
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

IssuedEInvoice Issue(EInvoiceFixture& f, qint64 code, QStringList& problems, bool withPdf = true) {
    RecordReader records(f.app);
    IssueOptions options;
    options.withPdf = withPdf;
    IssuedEInvoice out;
    IssueEInvoice(f.app, records, code, options, out, problems);
    return out;
}

} // namespace

class TestEInvoice : public QObject {
    Q_OBJECT
private slots:
    void identifiers_data();
    void identifiers();
    void documentAgreesWithThePrintedInvoice_data();
    void documentAgreesWithThePrintedInvoice();
    void everyDocumentPassesTheValidator();
    void missingItemsAreRefused_data();
    void missingItemsAreRefused();
    void issuedOnceAndKept();
    void editingAnIssuedInvoiceAsksFirst();
    void noWindowIsMade();
    void commandLine();
    void embeddedPrintIsReadable();
};

void TestEInvoice::identifiers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("iban") << "iban" << "SK67 0200 0000 0012 3456 7890" << true;
    QTest::newRow("iban check digits") << "iban" << "SK68 0200 0000 0012 3456 7890" << false;
    QTest::newRow("iban letters") << "iban" << "SK67 02OO 0000 0012 3456 7890" << false;
    QTest::newRow("iban foreign") << "iban" << "DE89370400440532013000" << true;
    QTest::newRow("dic") << "dic" << "2020123456" << true;
    QTest::newRow("dic short") << "dic" << "202012345" << false;
    QTest::newRow("icdph") << "icdph" << "SK2020123456" << true;
    QTest::newRow("icdph without SK") << "icdph" << "2020123456" << false;
    QTest::newRow("bic") << "bic" << "SUBASKBX" << true;
    QTest::newRow("bic with branch") << "bic" << "TATRSKBXXXX" << true;
    QTest::newRow("bic short") << "bic" << "SUBASK" << false;
}

void TestEInvoice::identifiers() {
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(bool, valid);
    const bool got = kind == "iban" ? IsValidIban(value)
                     : kind == "dic" ? IsValidDic(value)
                     : kind == "icdph" ? IsValidIcDph(value)
                                       : IsValidBic(value);
    QCOMPARE(got, valid);
    QCOMPARE(IsoCurrency("€"), QStringLiteral("EUR"));
    QCOMPARE(IsoCurrency("Sk"), QString()); // the crown has no code in use
    QCOMPARE(UnitCode("ks"), QStringLiteral("H87"));
    QCOMPARE(UnitCode("Pár"), QStringLiteral("PR"));
    QCOMPARE(UnitCode("xyz"), QStringLiteral("H87"));
    QCOMPARE(VariableSymbol("2025/017"), QStringLiteral("2025017"));
}

void TestEInvoice::documentAgreesWithThePrintedInvoice_data() {
    QTest::addColumn<int>("index");
    const QList<EInvoiceCase> cases = Cases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void TestEInvoice::documentAgreesWithThePrintedInvoice() {
    QFETCH(int, index);
    const EInvoiceCase c = Cases()[index];
    EInvoiceFixture f;
    f.setOwner(c.owner);
    const qint64 code = f.addInvoice(c.invoice);
    QVERIFY(code > 0);
    QStringList problems;
    const IssuedEInvoice issued = Issue(f, code, problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    const Document d = Read(issued.xml);
    InvoicePrintData print;
    QVERIFY(ReadInvoiceForPrint(f.app, code, print));
    const bool credit = c.invoice.type == "D";
    const QString root = credit ? "CreditNote" : "Invoice";
    QCOMPARE(d.root, root);
    QCOMPARE(d.values[root + "/ID"], c.invoice.number);
    QCOMPARE(d.values[root + "/IssueDate"], c.invoice.issued.toString(Qt::ISODate));
    QCOMPARE(d.values[root + (credit ? "/PaymentMeans/PaymentDueDate" : "/DueDate")],
             c.invoice.due.toString(Qt::ISODate));
    QCOMPARE(d.values[root + "/TaxPointDate"], c.invoice.supplied.toString(Qt::ISODate));
    QCOMPARE(d.values[root + "/DocumentCurrencyCode"], QStringLiteral("EUR"));
    QCOMPARE(d.values[root + "/PaymentMeans/PaymentID"], VariableSymbol(c.invoice.number));
    if (c.invoice.paymentForm == 1 && !credit)
        QCOMPARE(d.values[root + "/PaymentMeans/PayeeFinancialAccount/ID"],
                 QStringLiteral("SK6702000000001234567890"));
    if (credit)
        QCOMPARE(d.values[root + "/BillingReference/InvoiceDocumentReference/ID"], c.invoice.corrects);

    // The totals of the printed invoice, to the cent; a credit note shows them turned.
    QCOMPARE(d.values[root + "/LegalMonetaryTotal/PayableAmount"], Printed(print.total, credit));
    const bool payer = print.vatPayer;
    if (payer) {
        QCOMPARE(d.values[root + "/LegalMonetaryTotal/TaxExclusiveAmount"],
                 Printed(print.recap.base(3), credit));
        QCOMPARE(d.values[root + "/TaxTotal/TaxAmount"], Printed(print.recap.tax(3), credit));
        // One subtotal per rate in use, as the recapitulation's row of that rate.
        for (const Document::Subtotal& s : d.subtotals) {
            int row = -1;
            for (int k = 0; k < 3 && row < 0; ++k)
                if (QString::number(print.rates[size_t(k)]) == s.percent)
                    row = k;
            QVERIFY2(row >= 0, qPrintable(s.percent));
            QCOMPARE(s.taxable, Printed(print.recap.base(row), credit));
            QCOMPARE(s.tax, Printed(print.recap.tax(row), credit));
            QCOMPARE(s.category, print.rates[size_t(row)] > 0 ? QStringLiteral("S") : QStringLiteral("E"));
        }
    } else {
        QCOMPARE(d.subtotals.size(), 1);
        QCOMPARE(d.subtotals[0].category, QStringLiteral("E"));
        QCOMPARE(d.subtotals[0].tax, QStringLiteral("0.00"));
        QVERIFY(!d.values.contains(root + "/AccountingSupplierParty/Party/PartyTaxScheme/CompanyID") ||
                d.values[root + "/AccountingSupplierParty/Party/PartyTaxScheme/CompanyID"] == "2020123456");
    }
    int priced = 0;
    for (const InvoiceLine& l : c.invoice.lines)
        priced += l.textOnly ? 0 : 1;
    QCOMPARE(d.lines, priced);
    // The printed invoice rides along as a PDF.
    QVERIFY(QByteArray::fromBase64(d.pdf.toLatin1()).startsWith("%PDF"));
    QCOMPARE(issued.sha256, Sha256Hex(issued.xml));
}

void TestEInvoice::everyDocumentPassesTheValidator() {
    QTemporaryDir out;
    QStringList files;
    for (const EInvoiceCase& c : Cases()) {
        EInvoiceFixture f;
        f.setOwner(c.owner);
        const qint64 code = f.addInvoice(c.invoice);
        const EInvoiceRun run = WriteEInvoices(f.app, {code}, QDir(out.path()).filePath(c.name));
        QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
        files << run.written;
    }
    QCOMPARE(files.size(), Cases().size());
    const auto [code, output] = RunValidator(files);
    QVERIFY2(code == 0, qPrintable(output));
}

void TestEInvoice::missingItemsAreRefused_data() {
    QTest::addColumn<QString>("module"); // "owner", "company", "account", "line", "invoice"
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("shop's DIČ") << "owner" << "DICON" << QVariant("") << "Vlastník (Systém – Vlastník): chýba DIČ";
    QTest::newRow("shop's IČ DPH") << "owner" << "ICDPH" << QVariant("2020123456") << "IČ DPH „2020123456“";
    QTest::newRow("shop's street") << "owner" << "ULICA" << QVariant("") << "Vlastník (Systém – Vlastník): chýba ulica";
    QTest::newRow("buyer's DIČ") << "company" << "DICON" << QVariant("20212") << "Odberateľ 12345678 (Firmy): DIČ „20212“";
    QTest::newRow("buyer's post code") << "company" << "PSC" << QVariant("") << "Odberateľ 12345678 (Firmy): chýba PSČ";
    QTest::newRow("IBAN check digits") << "account" << "IBAN" << QVariant("SK68 0200 0000 0012 3456 7890")
                                       << "Účet VUB1 (Účty firmy): IBAN „SK6802000000001234567890“ nemá správne kontrolné číslice";
    QTest::newRow("no IBAN") << "account" << "IBAN" << QVariant("") << "Účet VUB1 (Účty firmy): chýba IBAN";
    QTest::newRow("line without a VAT rate") << "line" << "DPH" << QVariant(14)
                                             << "sadzba DPH 14 % nie je medzi sadzbami dňa dodania (5, 19, 23 %)";
    QTest::newRow("currency") << "invoice" << "MENA" << QVariant("Sk") << "Mena „Sk“";
    QTest::newRow("due date") << "invoice" << "DAT_SPL" << QVariant() << "Chýba dátum splatnosti";
}

void TestEInvoice::missingItemsAreRefused() {
    QFETCH(QString, module);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    EInvoiceFixture f;
    InvoiceSpec spec;
    spec.lines = ThreeRates2025();
    const qint64 code = f.addInvoice(spec);
    const auto change = [&](int number, const QString& key, const QVariant& keyValue) {
        Table t;
        QVERIFY(OpenRecords(f.app, number, t));
        QVERIFY(FindByKey(t, key, keyValue));
        WriteLock lock(*f.db);
        QVERIFY(t.edit() && t.field(field).setValue(value) && t.post() && lock.commit());
    };
    if (module == "owner")
        f.setOwner({{field, value}});
    else if (module == "company")
        change(module::kFirma, "ICO", "12345678");
    else if (module == "account")
        change(module::kUcty, "UCET", "VUB1");
    else if (module == "line")
        change(module::kPol, "KODH", double(code));
    else
        change(module::kFak, "KOD", double(code));
    QTemporaryDir out;
    const EInvoiceRun run = WriteEInvoices(f.app, {code}, out.path());
    QVERIFY(run.written.isEmpty());
    QVERIFY2(run.problems.join('\n').contains(message), qPrintable(run.problems.join('\n')));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    RecordReader records(f.app);
    QVERIFY(IsTableEmpty(*records.table(module::kEfaktura)));
}

void TestEInvoice::issuedOnceAndKept() {
    EInvoiceFixture f;
    InvoiceSpec spec;
    spec.lines = ThreeRates2025();
    const qint64 code = f.addInvoice(spec);
    QTemporaryDir out;
    const EInvoiceRun first = WriteEInvoices(f.app, {code}, out.path());
    QCOMPARE(first.written, QStringList{QDir(out.path()).filePath("36581234_2025_001.xml")});
    QFile file(first.written.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    // The invoice changes afterwards: what was handed over stays as it was.
    f.setOwner({{"NAZOV", "Iný názov"}});
    QVERIFY(QFile::remove(first.written.first()));
    const EInvoiceRun again = WriteEInvoices(f.app, {code}, out.path());
    QCOMPARE(again.written, first.written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    RecordReader records(f.app);
    Table* stored = records.table(module::kEfaktura);
    QCOMPARE(stored->recordCount(), 1);
    stored->first();
    QCOMPARE(stored->field("SHA256").asString(), Sha256Hex(bytes));
    QCOMPARE(stored->field("DRUH").asString(), QStringLiteral("V"));
    QCOMPARE(stored->field("XML").asString().toUtf8(), bytes);
}

void TestEInvoice::editingAnIssuedInvoiceAsksFirst() {
    EInvoiceFixture f;
    InvoiceSpec spec;
    spec.lines = ThreeRates2025();
    const qint64 code = f.addInvoice(spec);
    auto& form = dynamic_cast<TfFakd&>(*f.app.registry.module(module::kFak));
    QVERIFY(form.OpenTable());
    QVERIFY(FindByKey(form.table(), "KOD", double(code)));
    QTemporaryDir out;
    QVERIFY(WriteEInvoices(f.app, {code}, out.path()).problems.isEmpty());
    f.ui.queueAnswer(0);
    QCOMPARE(form.EditRecord(), 0);
    QVERIFY2(f.ui.questions.join(' ').contains("Opravu vystavenej faktúry urobte dobropisom"),
             qPrintable(f.ui.questions.join(' ')));
    QVERIFY(form.isHidden());
}

void TestEInvoice::noWindowIsMade() {
    EInvoiceFixture f;
    InvoiceSpec spec;
    spec.lines = ThreeRates2025();
    const qint64 code = f.addInvoice(spec);
    const int before = QApplication::allWidgets().size();
    QTemporaryDir out;
    QVERIFY(WriteEInvoices(f.app, {code}, out.path()).problems.isEmpty());
    QCOMPARE(QApplication::allWidgets().size(), before);
    QVERIFY(!f.app.registry.isRegistered(module::kFak));
    QVERIFY(!f.app.registry.isRegistered(module::kPol));
}

void TestEInvoice::commandLine() {
    EInvoiceFixture f;
    InvoiceSpec spec;
    spec.lines = ThreeRates2025();
    QVERIFY(f.addInvoice(spec) > 0);
    InvoiceSpec credit = spec;
    credit.number = "2025/D01";
    credit.type = "D"; // without the invoice it corrects
    QVERIFY(f.addInvoice(credit) > 0);
    QTemporaryDir out;
    const auto run = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VIDORAW_CONFIG", f.configDir.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(EINVOICE_TOOL), args);
        p.waitForFinished(120000);
        return std::make_tuple(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                               QString::fromUtf8(p.readAllStandardError()));
    };
    const QString invoiceFile = QDir(out.path()).filePath("36581234_2025_001.xml");
    {
        const auto [code, output, errors] = run({"--all", "--out", out.path(), f.dataDir.path()});
        QCOMPARE(code, 1);
        QCOMPARE(output.trimmed(), invoiceFile);
        QVERIFY2(errors.contains("2025/D01: Dobropis neuvádza faktúru"), qPrintable(errors));
    }
    QFile written(invoiceFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray first = written.readAll();
    written.close();
    QVERIFY(QFile::remove(invoiceFile));
    {
        // The stored document again, byte for byte.
        const auto [code, output, errors] = run({"--invoice", "2025/001", "--out", out.path(), f.dataDir.path()});
        QCOMPARE(code, 0);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), first);
    }
    QCOMPARE(std::get<0>(run({"--out", out.path(), f.dataDir.path()})), 2);
    const auto [code, output, errors] = run({"--invoice", "2099/999", "--out", out.path(), f.dataDir.path()});
    QCOMPARE(code, 1);
    QVERIFY2(errors.contains("Faktúra 2099/999 nie je v zozname faktúr."), qPrintable(errors));
}

// The printed invoice inside is drawn straight on its pages, where text lies over the fill of
// the last box: after the payment code's black boxes it must still be black on white.
void TestEInvoice::embeddedPrintIsReadable() {
    EInvoiceFixture f;
    InvoiceSpec spec;
    spec.lines = ThreeRates2025();
    const qint64 code = f.addInvoice(spec);
    QStringList problems;
    const IssuedEInvoice issued = Issue(f, code, problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QTemporaryDir dir;
    QFile pdf(dir.filePath("print.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write(QByteArray::fromBase64(Read(issued.xml).pdf.toLatin1()));
    pdf.close();
    QCOMPARE(QProcess::execute("pdftoppm", {"-gray", "-r", "40", "-singlefile", pdf.fileName(),
                                            dir.filePath("page")}),
             0);
    QImage page(dir.filePath("page.pgm"));
    QVERIFY(!page.isNull());
    qint64 dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 96 ? 1 : 0;
    // Text, lines and the code: a few percent of the page, never whole blocks.
    const double share = double(dark) / (page.width() * page.height());
    QVERIFY2(share < 0.06, qPrintable(QString::number(share)));
}

VIDORAW_TEST(TestEInvoice)
#include "test_einvoice.moc"
