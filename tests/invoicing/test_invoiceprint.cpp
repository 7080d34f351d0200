#include "invoicedata.h"
#include "core/base/codepage.h"
#include "invoicing/invoiceprint.h"
#include "invoicing/invoicetemplate.h"
#include "reports/format/reportformat.h"
#include "reports/reporttemplates.h"
#include "testmain.h"

#include <QJsonArray>
#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>

using namespace vidoraw;
using namespace vidoraw::test;

// The invoice drawn on the page, read back from the report file: pages, where the texts
// stand, the subtotals and totals, the additional currency.
class TestInvoicePrint : public QObject {
    Q_OBJECT
private slots:
    void linesPerPage_data();
    void linesPerPage();
    void longInvoiceOverThreePages();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();
    void fullPageClearOfTheSumsBox_data();
    void fullPageClearOfTheSumsBox();
    void layoutsByDateAndPayer_data();
    void layoutsByDateAndPayer();
    void printedByCodeNotByNumber();
    void additionalCurrency_data();
    void additionalCurrency();
    void textOnlyLine();
    void fromTemplates_data();
    void fromTemplates();
    void envelopesOfAllInvoices();
    void payBySquareReadBack_data();
    void payBySquareReadBack();
    void noPayBySquare_data();
    void noPayBySquare();
    void templateWithoutPlaceholder();
    void creditNoteTotal_data();
    void creditNoteTotal();
    void bothPrintsAgree_data();
    void bothPrintsAgree();
};

namespace {

struct Text {
    QString text;
    double x1, y1, x2, y2;
    bool bold;
};

QList<Text> TextsOf(const ReportPage& page) {
    QList<Text> out;
    for (const ReportObject& o : page.objects)
        if (o.isText())
            out << Text{o.text, o.x1, o.y1, o.x2, o.y2, o.bold};
    return out;
}

bool Has(const ReportPage& page, const QString& text) {
    for (const Text& t : TextsOf(page))
        if (t.text == text)
            return true;
    return false;
}

// The box a text was drawn in; an empty box when it is not on the page.
QRectF BoxOf(const ReportPage& page, const QString& text) {
    for (const Text& t : TextsOf(page))
        if (t.text == text)
            return QRectF(QPointF(t.x1, t.y1), QPointF(t.x2, t.y2));
    return QRectF();
}

// The invoice drawn, or filled into the forms, as the report file holds it.
ReportDocument Printed(InvoicingFixture& f, qint64 code, bool fromTemplate = false) {
    const QString file = f.dataDir.filePath("faktura.zst");
    if (!(fromTemplate ? PrintInvoiceFromTemplate : PrintInvoice)(f.app, code, "N", file))
        qWarning() << "print failed";
    ReportDocument doc;
    QString error;
    if (!LoadReport(file, doc, &error))
        qWarning() << error;
    return doc;
}

// The dark modules of a PAY by square code: boxes filled black.
QList<QRectF> CodeBoxes(const ReportPage& page) {
    QList<QRectF> out;
    for (const ReportObject& o : page.objects)
        if (o.kind == kBox && o.fillColour == kBlack)
            out << QRectF(QPointF(o.x1, o.y1), QPointF(o.x2, o.y2));
    return out;
}

QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << "failed:" << p.readAllStandardError();
        return {};
    }
    return p.readAllStandardOutput();
}

// The PAY by square code on the first page of a report file as a phone reads it: the viewer's
// PDF, the page as a PNG at 300 dpi, zbarimg, and the fields unpacked by a decoder of its own
// (Python's lzma with a raw LZMA1 filter, base32hex by hand).
QStringList ReadBackCode(InvoicingFixture& f, const QString& report) {
    const QString pdf = f.dataDir.filePath("code.pdf");
    const QString png = f.dataDir.filePath("code");
    Run(ZORODE_BINARY, {report, "--pdf", pdf});
    Run("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, png});
    const QString code = QString::fromLatin1(Run("zbarimg", {"--raw", "-q", png + ".png"})).trimmed();
    if (code.isEmpty())
        return {};
    const QJsonObject unpacked =
        QJsonDocument::fromJson(Run("python3", {PAYBYSQUARE_SCRIPT, code})).object();
    if (unpacked.contains("error"))
        qWarning() << unpacked.value("error").toString();
    QStringList fields;
    for (const QJsonValue& v : unpacked.value("fields").toArray())
        fields << v.toString();
    return fields;
}

// A shop whose account has an IBAN and a BIC, and its invoice 2010/007 in euros, due on
// 29.06.2010.
void AddPayableInvoice(InvoicingFixture& f, const QString& payer, const QStringList& lines,
                       const QList<QPair<QString, QString>>& more = {}) {
    SeedInvoicing(f, {{"PLATCADAN", payer}});
    QVERIFY(f.setFields(module::kUcty, 1, {{"IBAN", "SK67 0200 0000 0012 3456 7890"},
                                           {"BICSWIFT", "SUBASKBX"}}));
    AddStoredInvoice(f, 1, "2010/007", "0012345", "15.6.2010", lines,
                     QList<QPair<QString, QString>>{{"MENA", "EUR"}, {"DAT_SPL", "29.6.2010"}} + more);
}

// Whether some row of the page reads expected: the texts on one line from a text that begins
// it, left to right, trimmed and joined by blanks. seen: the rows that began alike.
bool HasRow(const ReportPage& page, const QString& expected, QStringList& seen) {
    const QList<Text> texts = TextsOf(page);
    for (const Text& start : texts) {
        if (start.text.trimmed().isEmpty() || !expected.startsWith(start.text.trimmed()))
            continue;
        QList<Text> row;
        for (const Text& t : texts)
            if (std::abs(t.y1 - start.y1) < 0.01 && t.x1 >= start.x1 && !t.text.trimmed().isEmpty())
                row << t;
        std::sort(row.begin(), row.end(), [](const Text& a, const Text& b) { return a.x1 < b.x1; });
        QStringList out;
        for (const Text& t : row)
            out << t.text.trimmed();
        if (out.join(u' ') == expected)
            return true;
        seen << out.join(u' ');
    }
    return false;
}

QStringList Lines(int n, const QString& rate = "19") {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString("Položka %1|1|ks|10|%2|10").arg(i).arg(rate);
    return out;
}

} // namespace

void TestInvoicePrint::linesPerPage_data() {
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("further");
    QTest::addColumn<int>("pages");
    QTest::newRow("margin 0, 24 lines") << 0.0 << 24 << 24 << 44 << 1;
    QTest::newRow("margin 0, 30 lines") << 0.0 << 30 << 24 << 44 << 2;
    QTest::newRow("margin 0, 68 lines") << 0.0 << 68 << 24 << 44 << 2;
    QTest::newRow("margin 0, 69 lines") << 0.0 << 69 << 24 << 44 << 3;
    QTest::newRow("margin 30, 60 lines") << 30.0 << 60 << 17 << 37 << 3;
    QTest::newRow("no lines") << 20.0 << 0 << 20 << 40 << 1;
}

void TestInvoicePrint::linesPerPage() {
    QFETCH(double, margin);
    QFETCH(int, lines);
    QTEST(FirstPageLines(margin), "first");
    QTEST(FurtherPageLines(margin), "further");
    QTEST(InvoicePages(lines, margin), "pages");
}

// 60 lines with a bottom margin of 30 mm: pages of 17, 37 and 6 lines; the subtotals on the
// first two count every line so far, the recapitulation stands on the last one only.
void TestInvoicePrint::longInvoiceOverThreePages() {
    InvoicingFixture f;
    SeedInvoicing(f, {{"DOLNYOKRAJ", "30"}});
    AddStoredInvoice(f, 1, "2010/001", "0012345", "15.6.2010", Lines(60), {{"TYP", "D"}});
    const ReportDocument doc = Printed(f, 1);
    QCOMPARE(doc.pages.size(), 3);
    const double e = 20 - 30;
    for (int p = 0; p < 3; ++p) {
        const ReportPage& page = doc.pages[p];
        QVERIFY(Has(page, "DOBROPIS"));
        QCOMPARE(BoxOf(page, "Strana :"), QRectF(QPointF(10, 0), QPointF(30, 7)));
        QVERIFY(Has(page, QString("%1 / 3").arg(p + 1)));
        QCOMPARE(Has(page, "M E D Z I S Ú Č E T :"), p < 2);
        QCOMPARE(Has(page, "S P O L U :"), p == 2);
    }
    // Page 1: lines 1 to 17 from y 113; page 2 starts with line 18 at y 23.
    QCOMPARE(BoxOf(doc.pages[0], "Položka 1"), QRectF(QPointF(2, 113 + 4.5 * 0), QPointF(99, 117.5)));
    QVERIFY(Has(doc.pages[0], "Položka 17"));
    QVERIFY(!Has(doc.pages[0], "Položka 18"));
    QCOMPARE(BoxOf(doc.pages[1], "Položka 18"), QRectF(QPointF(2, 23), QPointF(99, 27.5)));
    QVERIFY(Has(doc.pages[1], "Položka 54"));
    QVERIFY(Has(doc.pages[2], "Položka 60"));
    // Subtotals: 17 lines and 54 lines of 10,00 at 19 %.
    QCOMPARE(BoxOf(doc.pages[0], "170,00"), QRectF(QPointF(90, 196 + e + 15.5), QPointF(118, 196 + e + 20.5)));
    QCOMPARE(BoxOf(doc.pages[0], "32,30"), QRectF(QPointF(147, 196 + e + 15.5), QPointF(178, 196 + e + 20.5)));
    QVERIFY(Has(doc.pages[1], "540,00"));
    QVERIFY(Has(doc.pages[1], "102,60"));
    // The total to pay: 600 at 19 %, bold 6 mm where the totals box moved 30 mm up.
    const QRectF total = BoxOf(doc.pages[2], "714,00");
    QCOMPARE(total, QRectF(QPointF(125, 203 + e + 28), QPointF(178, 203 + e + 34)));
    // The customer's IČO as typed, leading zeros included.
    QCOMPARE(BoxOf(doc.pages[0], "0012345"), QRectF(QPointF(150, 41.75), QPointF(190, 46.5)));

    // The viewer makes three PDF pages of it.
    QProcess zorode;
    const QString pdf = f.dataDir.filePath("faktura.pdf");
    zorode.start(ZORODE_BINARY, {f.dataDir.filePath("faktura.zst"), "--pdf", pdf});
    QVERIFY(zorode.waitForFinished(60000));
    QCOMPARE(zorode.exitCode(), 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    static const QRegularExpression page("/Type\\s*/Page(?!s)");
    QCOMPARE(int(QString::fromLatin1(file.readAll()).count(page)), 3);
}

// Every text of the drawn invoice fits the box it is drawn in and stays clear of its
// neighbours (nothing cut, nothing overprinted), in each layout, the bank's full name included.
void TestInvoicePrint::textsFitTheirBoxes_data() {
    QTest::addColumn<QString>("issued");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("gross");
    QTest::newRow("VAT payer") << "15.6.2010" << "A" << "N";
    QTest::newRow("VAT payer with gross") << "15.6.2010" << "A" << "A";
    QTest::newRow("non-payer") << "15.6.2010" << "N" << "N";
    QTest::newRow("before May 2004") << "30.4.2004" << "A" << "N";
}
void TestInvoicePrint::textsFitTheirBoxes() {
    QFETCH(QString, issued);
    QFETCH(QString, payer);
    QFETCH(QString, gross);
    InvoicingFixture f;
    SeedInvoicing(f, {{"PLATCADAN", payer}, {"AJSDPH", gross}});
    QVERIFY(f.setFields(29, 1, {{"NAZOV", "Slovenská sporiteľňa, a.s."}, {"POBOCKA", "Bratislava"},
                                {"CISUCET", "0011223344"}, {"KODBAN", "0900"}}));
    QStringList lines = Lines(30);
    lines[0] = "Fakturujeme Vám na základe realizovaných poukazov v optike|0||0|0|0";
    AddStoredInvoice(f, 1, "2010/001", "0012345", issued, lines);
    const ReportDocument doc = Printed(f, 1);
    QVERIFY(!doc.pages.isEmpty());
    QStringList over;
    for (const ReportPage& page : doc.pages)
        over << OverflowingTexts(page) << OverprintedTexts(page);
    // The forms filled in: a line's long text is narrowed to its column, not cut.
    for (const ReportPage& page : Printed(f, 1, true).pages)
        over << OverflowingTexts(page);
    QVERIFY2(over.isEmpty(), qPrintable(over.join("\n")));
}

// The last line of a full page stays above the box of the subtotal and of the totals (with a
// bottom margin of 20 mm the 20th line used to be crossed by it).
void TestInvoicePrint::fullPageClearOfTheSumsBox_data() {
    QTest::addColumn<double>("margin");
    QTest::newRow("margin 20") << 20.0;
    QTest::newRow("margin 11") << 11.0;
    QTest::newRow("margin 0") << 0.0;
    QTest::newRow("margin 30") << 30.0;
}
void TestInvoicePrint::fullPageClearOfTheSumsBox() {
    QFETCH(double, margin);
    InvoicingFixture f;
    SeedInvoicing(f, {{"DOLNYOKRAJ", QString::number(margin)}});
    const int c1 = FirstPageLines(margin), c2 = FurtherPageLines(margin);
    AddStoredInvoice(f, 1, "2010/001", "0012345", "15.6.2010", Lines(c1 + c2));
    const ReportDocument doc = Printed(f, 1);
    QCOMPARE(doc.pages.size(), 2);
    const int last[] = {c1, c1 + c2};
    for (int p = 0; p < 2; ++p) {
        const QRectF line = BoxOf(doc.pages[p], QString("Položka %1").arg(last[p]));
        QVERIFY(!line.isEmpty());
        double boxTop = 0;
        for (const ReportObject& o : doc.pages[p].objects)
            if (o.kind == kBox && o.fillColour == kWhite && o.y1 > 150)
                boxTop = o.y1;
        QVERIFY2(boxTop >= line.bottom() - 1e-9,
                 qPrintable(QString("page %1: box at %2, line to %3").arg(p + 1).arg(boxTop).arg(line.bottom())));
        // The sums themselves stay where they were.
        const QString sums = p == 0 ? "M E D Z I S Ú Č E T :" : "S P O L U :";
        QCOMPARE(BoxOf(doc.pages[p], sums).top(), (p == 0 ? 196 + 15.5 : 203 + 15.5) + 20 - margin);
    }
}

void TestInvoicePrint::layoutsByDateAndPayer_data() {
    QTest::addColumn<QString>("issued");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("30.04.2004")
        << "30.4.2004" << "A"
        << QStringList{"FAKTÚRA - DAŇOVÝ DOKLAD", "1. Dodávateľ", "4. Odberateľ (IČO)", "(DIČ)",
                       "1020304050", "2020111222", "Deň uskut. zdaň. plnenia :"}
        << QStringList{"FAKTÚRA", "IČ DPH:", "Dátum dodávky :"};
    QTest::newRow("01.05.2004")
        << "1.5.2004" << "A"
        << QStringList{"FAKTÚRA", "1. Dodávateľ-platiteľ", "4. Odberateľ-príjemca (IČO)",
                       "IČ DPH:", "DIČ:", "SK1020304050", "IČDPH / DIČ:",
                       "SK2020111222 / 2020111222", "Dátum dodávky :", "%DPH",
                       "Oslobodené od DPH"}
        << QStringList{"FAKTÚRA - DAŇOVÝ DOKLAD", "Deň uskut. zdaň. plnenia :"};
    // Rates 5, 19 and 23 %: the first level is taxed, not exempt.
    QTest::newRow("first rate 5 %")
        << "1.3.2025" << "A" << QStringList{"Sadzba dane :", "%DPH"}
        << QStringList{"Oslobodené od DPH"};
    QTest::newRow("non-payer")
        << "1.6.2010" << "N"
        << QStringList{"Dátum dodania :", "Jednotková", "Spolu :", "Zaokrúhlenie :"}
        << QStringList{"%DPH", "S P O L U :", "Oslobodené od DPH"};
}

void TestInvoicePrint::layoutsByDateAndPayer() {
    QFETCH(QString, issued);
    QFETCH(QString, payer);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    InvoicingFixture f;
    SeedInvoicing(f, {{"PLATCADAN", payer}});
    AddStoredInvoice(f, 1, "2004/001", "0012345", issued, {"Rámy|1|ks|10|19|10"});
    const ReportDocument doc = Printed(f, 1);
    QCOMPARE(doc.pages.size(), 1);
    for (const QString& t : present)
        QVERIFY2(Has(doc.pages[0], t), qPrintable(t));
    for (const QString& t : absent)
        QVERIFY2(!Has(doc.pages[0], t), qPrintable(t));
}

// Two series may give the same number: the print takes the invoice by its code.
void TestInvoicePrint::printedByCodeNotByNumber() {
    InvoicingFixture f;
    SeedInvoicing(f);
    AddStoredInvoice(f, 1, "001", "0012345", "15.6.2010", {"Prvá|1|ks|10|19|10"});
    AddStoredInvoice(f, 2, "001", "35697270", "15.6.2010", {"Druhá|1|ks|20|19|20"});
    const ReportDocument doc = Printed(f, 2);
    QVERIFY(Has(doc.pages[0], "Zrak a.s."));
    QVERIFY(Has(doc.pages[0], "Druhá"));
    QVERIFY(!Has(doc.pages[0], "Prvá"));
    QVERIFY(Has(doc.pages[0], "23,80"));
}

void TestInvoicePrint::additionalCurrency_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("additional");
    QTest::addColumn<QString>("converted"); // empty: no converted line
    // 100 at 19 %: 119,00.
    QTest::newRow("Sk to EUR") << "Sk" << "EUR" << "3,95";
    QTest::newRow("EUR to Sk") << "EUR" << "SK" << "3584,99";
    QTest::newRow("USD to EUR: not converted") << "USD" << "EUR" << "";
    QTest::newRow("Sk to Sk: not converted") << "Sk" << "Sk" << "";
}

void TestInvoicePrint::additionalCurrency() {
    QFETCH(QString, currency);
    QFETCH(QString, additional);
    QFETCH(QString, converted);
    InvoicingFixture f;
    SeedInvoicing(f);
    AddStoredInvoice(f, 1, "2010/001", "0012345", "15.6.2010", {"Rámy|1|ks|100|19|100"},
                     {{"MENA", currency}, {"DMENA", additional}, {"KURZ", "30,126"},
                      {"ZOBRAZDM", "A"}});
    const ReportDocument doc = Printed(f, 1);
    const ReportPage& page = doc.pages[0];
    QVERIFY(Has(page, "119,00"));
    QCOMPARE(Has(page, "Konverzný kurz: 1 EUR = 30,126 SKK"), !converted.isEmpty());
    if (!converted.isEmpty()) {
        const double y2 = 203 + 20;
        QCOMPARE(BoxOf(page, converted), QRectF(QPointF(125, y2 + 33), QPointF(178, y2 + 39)));
    }
    // The receipt line moves down with the additional currency either way.
    QCOMPARE(BoxOf(page, "Prevzal : ").top(), 203 + 20 + 43.0);
}

// A line with a text only prints across the width and adds nothing to the subtotal; the whole
// invoice moves by the owner's shift.
void TestInvoicePrint::textOnlyLine() {
    InvoicingFixture f;
    SeedInvoicing(f, {{"POSUNXF", "3"}, {"POSUNYF", "-2"}});
    QStringList lines = Lines(30);
    lines.insert(2, "Dodávka podľa objednávky č. 15|0||0|0|0");
    AddStoredInvoice(f, 1, "2010/001", "0012345", "15.6.2010", lines);
    const ReportDocument doc = Printed(f, 1);
    QCOMPARE(doc.pages.size(), 2);
    QCOMPARE(BoxOf(doc.pages[0], "Dodávka podľa objednávky č. 15"),
             QRectF(QPointF(2 + 3, 113 + 4.5 * 2 - 2), QPointF(193 + 3, 113 + 4.5 * 3 - 2)));
    // 23 priced lines on page 1.
    QVERIFY(Has(doc.pages[0], "230,00"));
}

void TestInvoicePrint::fromTemplates_data() {
    QTest::addColumn<QString>("payer");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("pageMarks"); // "XXX_STRANA" of each page; "" for none
    QTest::newRow("payer, 25 lines: one form") << "A" << 25 << QStringList{""};
    QTest::newRow("payer, 26 lines: first page and one more")
        << "A" << 26 << QStringList{"Strana: 1/2", "Strana: 2/2"};
    QTest::newRow("payer, 108 lines") << "A" << 108
                                      << QStringList{"Strana: 1/4", "Strana: 2/4", "Strana: 3/4",
                                                     "Strana: 4/4"};
    QTest::newRow("non-payer, 67 lines")
        << "N" << 67 << QStringList{"Strana: 1/3", "Strana: 2/3", "Strana: 3/3"};
}

// Every line lands on exactly one page, every placeholder is filled, the totals stand on the
// first and the last page.
void TestInvoicePrint::fromTemplates() {
    QFETCH(QString, payer);
    QFETCH(int, lines);
    QFETCH(QStringList, pageMarks);
    InvoicingFixture f;
    SeedInvoicing(f, {{"PLATCADAN", payer}});
    AddStoredInvoice(f, 1, "2010/001", "0012345", "15.6.2010", Lines(lines));
    const QString file = f.dataDir.filePath("predloha.zst");
    QVERIFY(PrintInvoiceFromTemplate(f.app, 1, "N", file));
    ReportDocument doc;
    QVERIFY(LoadReport(file, doc));
    QCOMPARE(doc.pages.size(), pageMarks.size());
    QMap<QString, int> seen;
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const Text& t : TextsOf(doc.pages[p])) {
            QVERIFY2(!t.text.contains("XXX_"), qPrintable(t.text));
            if (t.text.startsWith("Položka "))
                ++seen[t.text];
        }
        if (!pageMarks[p].isEmpty())
            QVERIFY2(Has(doc.pages[p], pageMarks[p]), qPrintable(pageMarks[p]));
    }
    QCOMPARE(seen.size(), lines);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QCOMPARE(it.value(), 1);
    const QString total = payer == "A" ? FormatFixed(lines * 11.9, 2) : FormatFixed(lines * 10.0, 2);
    QVERIFY(Has(doc.pages.first(), total));
    QVERIFY(Has(doc.pages.last(), total));
}

// One envelope per listed invoice in list order; a customer missing from the company list
// gets none.
void TestInvoicePrint::envelopesOfAllInvoices() {
    InvoicingFixture f;
    SeedInvoicing(f);
    AddStoredInvoice(f, 1, "2010/001", "35697270", "15.6.2010", {});
    AddStoredInvoice(f, 2, "2010/002", "99999999", "15.6.2010", {});
    AddStoredInvoice(f, 3, "2010/003", "0012345", "15.6.2010", {});
    QVERIFY(f.addRow(module::kPosuny, {{"KOD", "1"}, {"NAZOVTLAC", "HP"}}));
    auto& m = f.module<TfFakd>(35);
    QVERIFY(FindByKey(m.table(), "KOD", 2));
    QObject parent;
    QAction* all = nullptr;
    for (QAction* a : m.otherCommands(nullptr, &parent))
        if (a->menu())
            for (QAction* e : a->menu()->actions())
                if (e->text() == "&E Formát 114 x 163 pre všetkých")
                    all = e;
    QVERIFY(all);
    f.ui.queueOutputDevice(0);
    all->trigger();
    ReportDocument doc;
    QVERIFY(LoadReport(f.app.reports.ReportFileName(), doc));
    QCOMPARE(doc.pages.size(), 2);
    QVERIFY(Has(doc.pages[0], "Zrak a.s."));
    QVERIFY(Has(doc.pages[1], "Optika Sever s.r.o."));
    QCOMPARE(m.table().field("KOD").asInteger(), 2);
}

void TestInvoicePrint::payBySquareReadBack_data() {
    QTest::addColumn<bool>("fromTemplate");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QRectF>("slot"); // where the code's modules must lie
    const QStringList two{"Rámy|2|ks|10|19|20", "Roztok|1|ks|1,45|0|1,45"};
    // Beside the invoice number and symbols, right of their values.
    QTest::newRow("drawn") << false << "A" << two << "25.25"
                           << QRectF(QPointF(168, 7), QPointF(195, 41));
    QTest::newRow("drawn, non-payer") << false << "N" << two << "21.45"
                                      << QRectF(QPointF(168, 7), QPointF(195, 41));
    // Beside the totals of the form's first page.
    QTest::newRow("form") << true << "A" << two << "25.25"
                          << QRectF(QPointF(142, 215), QPointF(195, 255));
    QTest::newRow("form, first of two pages") << true << "A" << Lines(30) << "357"
                                              << QRectF(QPointF(142, 220), QPointF(195, 260));
    QTest::newRow("form, non-payer") << true << "N" << two << "21.45"
                                     << QRectF(QPointF(142, 215), QPointF(195, 255));
}

// The printed invoice's code, read from the page and unpacked, asks for the invoice's total
// in euros to its account, with its number as the variable symbol, its constant symbol, due
// date and the shop's name; every module lies in the place kept for it.
void TestInvoicePrint::payBySquareReadBack() {
    QFETCH(bool, fromTemplate);
    QFETCH(QString, payer);
    QFETCH(QStringList, lines);
    QFETCH(QString, amount);
    QFETCH(QRectF, slot);
    InvoicingFixture f;
    AddPayableInvoice(f, payer, lines);
    const ReportDocument doc = Printed(f, 1, fromTemplate);
    const QList<QRectF> modules = CodeBoxes(doc.pages[0]);
    QVERIFY(modules.size() > 100);
    for (const QRectF& m : modules)
        QVERIFY2(slot.contains(m), qPrintable(QString("%1,%2").arg(m.left()).arg(m.top())));
    QVERIFY(slot.contains(BoxOf(doc.pages[0], "PAY by square")));
    for (int p = 1; p < doc.pages.size(); ++p)
        QVERIFY(CodeBoxes(doc.pages[p]).isEmpty());

    const QStringList fields = ReadBackCode(f, f.dataDir.filePath("faktura.zst"));
    QCOMPARE(fields, (QStringList{"", "1", "1", amount, "EUR", "20100629", "2010007", "0308", "",
                                  "", "", "1", "SK6702000000001234567890", "SUBASKBX", "0", "0",
                                  "Ocna optika Luc", "", ""}));
}

void TestInvoicePrint::noPayBySquare_data() {
    QTest::addColumn<bool>("fromTemplate");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("invoice"); // "field=value"
    QTest::addColumn<QString>("iban");
    const QStringList one{"Rámy|1|ks|100|19|100"};
    const QString iban = "SK6702000000001234567890";
    for (const bool form : {false, true}) {
        const char* how = form ? "form" : "drawn";
        QTest::addRow("%s: credit note", how)
            << form << QStringList{"Rámy|-1|ks|100|19|-100"} << QStringList{"TYP=D"} << iban;
        QTest::addRow("%s: credit note typed positive", how)
            << form << one << QStringList{"TYP=D"} << iban;
        QTest::addRow("%s: nothing to pay", how) << form << QStringList{} << QStringList{} << iban;
        QTest::addRow("%s: no IBAN", how) << form << one << QStringList{} << "";
        QTest::addRow("%s: IBAN with wrong check digits", how)
            << form << one << QStringList{} << "SK6802000000001234567890";
        QTest::addRow("%s: crowns", how) << form << one << QStringList{"MENA=Sk"} << iban;
    }
}

// Where the invoice asks for no transfer, the page carries no code, and the form's
// placeholder disappears.
void TestInvoicePrint::noPayBySquare() {
    QFETCH(bool, fromTemplate);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, invoice);
    QFETCH(QString, iban);
    InvoicingFixture f;
    QList<QPair<QString, QString>> more;
    for (const QString& v : invoice)
        more.append({v.section('=', 0, 0), v.section('=', 1)});
    AddPayableInvoice(f, "A", lines, more);
    QVERIFY(f.setFields(module::kUcty, 1, {{"IBAN", iban}}));
    const ReportDocument doc = Printed(f, 1, fromTemplate);
    QVERIFY(!doc.pages.isEmpty());
    for (const ReportPage& page : doc.pages) {
        QVERIFY(CodeBoxes(page).isEmpty());
        QVERIFY(!Has(page, "PAY by square"));
        for (const Text& t : TextsOf(page))
            QVERIFY2(!t.text.contains("XXX_"), qPrintable(t.text));
    }
}

// A shop's own form from before the code: printed as it was, without a code.
void TestInvoicePrint::templateWithoutPlaceholder() {
    QTemporaryDir forms;
    QStringList lines;
    QVERIFY(LoadTemplate("fadph1.dsz", lines));
    QCOMPARE(lines.removeIf([](const QString& l) { return l.contains("XXX_PAYBYSQUARE"); }), 1);
    QFile file(forms.filePath("fadph1.dsz"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ToCp1250(lines.join("\r\n") + "\r\n"));
    file.close();
    InvoicingFixture f;
    AddPayableInvoice(f, "A", {"Rámy|1|ks|100|19|100"});
    SetTemplateDirectory(forms.path());
    const ReportDocument doc = Printed(f, 1, true);
    SetTemplateDirectory(QString());
    QCOMPARE(doc.pages.size(), 1);
    QVERIFY(Has(doc.pages[0], "119,00"));
    QVERIFY(CodeBoxes(doc.pages[0]).isEmpty());
    QVERIFY(!Has(doc.pages[0], "PAY by square"));
}

void TestInvoicePrint::creditNoteTotal_data() {
    QTest::addColumn<bool>("fromTemplate");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("absent");
    const QString credit = "Dobropis – suma v prospech odberateľa";
    QTest::newRow("drawn invoice") << false << "A" << "F" << "Celkom k úhrade : " << credit + " :";
    QTest::newRow("drawn credit note") << false << "A" << "D" << credit + " :" << "Celkom k úhrade : ";
    QTest::newRow("drawn credit note, non-payer")
        << false << "N" << "D" << credit + " :" << "Celkom k úhrade :";
    QTest::newRow("form invoice") << true << "A" << "F" << "Celkom k úhrade:" << credit + ":";
    QTest::newRow("form credit note") << true << "A" << "D" << credit + ":" << "Celkom k úhrade:";
    QTest::newRow("form credit note, non-payer")
        << true << "N" << "D" << credit + ":" << "Celkom k úhrade:";
}

// A credit note's total is credited to the customer, not to be paid; it stays as stored.
void TestInvoicePrint::creditNoteTotal() {
    QFETCH(bool, fromTemplate);
    QFETCH(QString, payer);
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(QString, absent);
    InvoicingFixture f;
    SeedInvoicing(f, {{"PLATCADAN", payer}});
    const QString sign = type == "D" ? "-" : "";
    AddStoredInvoice(f, 1, "2010/001", "0012345", "15.6.2010",
                     {"Rámy|" + sign + "1|ks|100|19|" + sign + "100"}, {{"TYP", type}});
    const ReportDocument doc = Printed(f, 1, fromTemplate);
    QCOMPARE(doc.pages.size(), 1);
    QVERIFY2(Has(doc.pages[0], caption), qPrintable(caption));
    QVERIFY2(!Has(doc.pages[0], absent), qPrintable(absent));
    const QString total = sign + (payer == "A" ? "119,00" : "100,00");
    QVERIFY2(Has(doc.pages[0], total), qPrintable(total));
}

void TestInvoicePrint::bothPrintsAgree_data() {
    QTest::addColumn<bool>("fromTemplate");
    QTest::addColumn<QString>("payer");
    QTest::addColumn<QString>("supplied");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rows"); // each row's texts as RowOf joins them
    QTest::addColumn<QStringList>("absent");
    // 3 × 33,33 + 0,26 = 100,25, rounded to halves (code 6): 100,50.
    const QStringList halves{"Sklá|3|ks|33,33|0|99,99", "Puzdro|1|ks|0,26|0|0,26"};
    QTest::newRow("drawn, non-payer, rounded to halves")
        << false << "N" << "15.6.2010" << halves
        << QStringList{"Spolu : 100,25 Sk", "Zaokrúhlenie : 0,25 Sk",
                       "Celkom k úhrade : 100,50 Sk", "1. Dodávateľ (IČO) 31234567 2. Faktúra",
                       "DIČ: 1020304050"}
        << QStringList{"1. Dodávateľ-platiteľ", "IČ DPH:", "SK1020304050"};
    QTest::newRow("drawn, non-payer, nothing to round")
        << false << "N" << "15.6.2010" << QStringList{"Rámy|2|ks|50|0|100"}
        << QStringList{"Spolu : 100,00 Sk", "Zaokrúhlenie : 0,00 Sk",
                       "1. Dodávateľ (IČO) 31234567 2. Faktúra", "DIČ: 1020304050"}
        << QStringList{"Dodávateľ-platiteľ", "IČ DPH", "SK1020304050"};
    QTest::newRow("form, non-payer, rounded to halves")
        << true << "N" << "15.6.2010" << halves
        << QStringList{"Spolu: 100,25", "Zaokrúhlenie: 0,25", "Celkom k úhrade: 100,50 Sk"}
        << QStringList{"Dodávateľ-platiteľ", "SK1020304050"};
    // Rates 5, 19 and 23 % from 2025: the first level is taxed.
    QTest::newRow("drawn, payer, first rate 5 %")
        << false << "A" << "1.3.2025" << QStringList{"Rámy|1|ks|100|5|100"}
        << QStringList{"Sadzba dane : 5 % Cena bez dane : 100,00 Sk DPH: 5,00 Sk",
                       "Celkom k úhrade : 105,00 Sk", "1. Dodávateľ-platiteľ (IČO) 31234567 2. Faktúra",
                       "IČ DPH: SK1020304050"}
        << QStringList{"Oslobodené od DPH"};
    QTest::newRow("form, payer, first rate 5 %")
        << true << "A" << "1.3.2025" << QStringList{"Rámy|1|ks|100|5|100"}
        << QStringList{"Sadzba dane: 5 % Cena bez dane: 100,00 DPH: 5,00 Sk",
                       "Celkom k úhrade: 105,00 Sk", "DIČ: 1020304050   IČ DPH: SK1020304050"}
        << QStringList{"Oslobodené od DPH"};
    QTest::newRow("form, payer, first rate 0 %")
        << true << "A" << "15.6.2010" << QStringList{"Rámy|1|ks|100|19|100"}
        << QStringList{"Oslobodené od DPH Cena bez dane: 0,00 DPH: 0,00 Sk",
                       "Celkom k úhrade: 119,00 Sk"}
        << QStringList{};
}

// The drawn invoice and the one filled into the form say the same: the totals add up, the
// first tax level is named by its rate, a non-payer is not called a VAT payer; the supplier's
// tax numbers stand clear of every other text.
void TestInvoicePrint::bothPrintsAgree() {
    QFETCH(bool, fromTemplate);
    QFETCH(QString, payer);
    QFETCH(QString, supplied);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, absent);
    InvoicingFixture f;
    SeedInvoicing(f, {{"PLATCADAN", payer}, {"KODZAOK", "6"}});
    AddStoredInvoice(f, 1, "2010/001", "0012345", supplied, lines);
    const ReportDocument doc = Printed(f, 1, fromTemplate);
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage& page = doc.pages[0];
    for (const QString& row : rows) {
        QStringList seen;
        QVERIFY2(HasRow(page, row, seen), qPrintable(row + " | seen: " + seen.join(" | ")));
    }
    for (const QString& t : absent)
        for (const Text& shown : TextsOf(page))
            QVERIFY2(!shown.text.contains(t), qPrintable(shown.text));
    const QList<Text> texts = TextsOf(page);
    for (const Text& number : texts) {
        if (!number.text.contains("1020304050"))
            continue;
        const QRectF box(QPointF(number.x1, number.y1), QPointF(number.x2, number.y2));
        for (const Text& other : texts)
            if (&other != &number && !other.text.isEmpty())
                QVERIFY2(!box.intersects(QRectF(QPointF(other.x1, other.y1),
                                                QPointF(other.x2, other.y2))),
                         qPrintable(number.text + " / " + other.text));
    }
}

VIDORAW_TEST(TestInvoicePrint)
#include "test_invoiceprint.moc"
