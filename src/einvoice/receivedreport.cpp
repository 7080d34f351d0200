// A received e-invoice as a readable page: parties, dates, payment, lines, VAT breakdown and
// totals, read from the stored document itself (never from what the list shows).
#include "einvoice/receivedstore.h"

#include "core/interaction.h"
#include "einvoice/efakturad.h"
#include "einvoice/ublreader.h"
#include "framework/records.h"
#include "reports/reportwriter.h"

namespace vidoraw {

namespace {

// These values are passed unchanged as the alignment argument of ReportText.
enum Align { Left = 36, Centre = 37, Right = 38 };

// Positions and sizes on this page are millimetres, the unit Sheet::room counts in.
constexpr double kText = 3.6;  // letter height of the body
constexpr double kRow = 4.6;   // its row
constexpr double kX1 = 10;     // left edge of the page's content

// "1 234,50", the minus in front.
QString Money(qint64 cents) {
    const bool negative = cents < 0;
    // The negation goes through cents + 1 so that the smallest qint64 does not overflow. For
    // example, -123450 gives v = 123450.
    const quint64 v = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    QString whole = QString::number(v / 100);
    // Spaces are inserted every three digits from the right: "1234" becomes "1 234", so -123450
    // ends as "-1 234,50".
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u' ');
    // The cents are padded to two digits, so 5 cents shows as ",05".
    return (negative ? QStringLiteral("-") : QString()) + whole + u',' +
           QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
}

// A number of the document ("2.500") as the shop writes numbers ("2,5").
QString Decimal(QString text) {
    text = text.trimmed();
    // Trailing zeros are cut only after a decimal point, so "100" stays as it is. "3.000" becomes
    // "3." and then "3"; "2.500" becomes "2,5".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', u',');
}

// A unit price: at least the cents, more places where the document gives them.
QString Price(const QString& text) {
    QString v = Decimal(text);
    const qsizetype comma = v.indexOf(u',');
    // An empty price stays empty instead of becoming ",00".
    if (v.isEmpty())
        return v;
    if (comma < 0)
        return v + QStringLiteral(",00");
    // A single decimal place gets a zero added: "12.5" becomes "12,50". "12" becomes "12,00", and
    // "1.2345" keeps all four places.
    return v.size() - comma == 2 ? v + u'0' : v;
}

// An invalid date gives empty text, which Pairs then leaves out together with its label.
QString Day(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("d.M.yyyy")) : QString(); }

QString MeansText(const QString& code) {
    // Payment means codes fall into four phrases. Any other code is shown as "kód" followed by the
    // code, and an empty code gives empty text, so its row is skipped.
    if (code == QLatin1String("30") || code == QLatin1String("58") || code == QLatin1String("31"))
        return QStringLiteral("prevodom na účet");
    if (code == QLatin1String("10"))
        return QStringLiteral("v hotovosti");
    if (code == QLatin1String("48") || code == QLatin1String("54") || code == QLatin1String("55"))
        return QStringLiteral("platobnou kartou");
    if (code == QLatin1String("49") || code == QLatin1String("59"))
        return QStringLiteral("inkasom");
    return code.isEmpty() ? QString() : QStringLiteral("kód ") + code;
}

// Words of text in lines of at most chars characters (nothing on a page wraps by itself).
QStringList Wrapped(const QString& text, int chars) {
    QStringList out;
    // Each paragraph is wrapped on its own. Runs of spaces collapse, and an empty paragraph adds
    // no line.
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            // With chars 5, "abcdefghijkl" is cut into "abcde" and "fghij", and "kl" goes on to
            // start or join a line.
            while (word.size() > chars) { // a word longer than the line is cut into pieces
                if (!line.isEmpty()) {
                    out << line;
                    line.clear();
                }
                out << word.left(chars);
                word = word.mid(chars);
            }
            // The 1 counts the space that would join the word to the line.
            if (!line.isEmpty() && line.size() + 1 + word.size() > chars) {
                out << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

// How many characters of the body's letters a width holds, with room to spare.
int CharsIn(double width, double height = kText) { return std::max(4, int(width / (height * 0.52))); }

// Keeps the vertical cursor y for one page's drawing; text draws at y, and the caller advances y.
class Sheet {
public:
    // Drawing stops 12 mm above the printable height, and each page starts 10 mm from the top.
    Sheet(ReportWriter& w) : w_(w), bottom_(w.printerMetrics().printableHeight - 12) {}

    double y = 10;

    void text(double x1, double x2, const QString& s, int align = Left, bool bold = false,
              double height = kText, double row = kRow) {
        // The text box runs from y to y + row, and the letters are height tall inside it.
        w_.ReportText(w_.ReportFontName(), bold, false, false, false, x1, y, x2, y + row, height,
                      kBlack, align, s);
    }
    void rule(double x1, double x2, double pen = 0.2) { w_.ReportLine(kBlack, x1, y, x2, y, pen); }
    // A new page when fewer than need millimetres are left; true when it began one.
    bool room(double need) {
        // With the bottom at 285, y 270 and need 13.8, the page holds the rows, because 283.8 ≤
        // 285. The true result lets callers repeat column titles.
        if (y + need <= bottom_)
            return false;
        w_.ReportNewPage();
        y = 10;
        return true;
    }

private:
    ReportWriter& w_;
    double bottom_;
};

// A party's block: caption and lines below each other, from the sheet's y; answers its end.
double PartyBlock(Sheet& s, double x1, double x2, const QString& caption, const ReceivedParty& p) {
    // y is restored to top at the end so a second block can start level with this one; the caller
    // continues below the taller block.
    const double top = s.y;
    s.text(x1, x2, caption, Left, true);
    s.y += kRow;
    // The name is bold, with 4 mm letters on 5 mm rows, and its width in characters is reckoned
    // for that height.
    QStringList lines = Wrapped(p.name, CharsIn(x2 - x1, 4));
    for (const QString& l : lines) {
        s.text(x1, x2, l, Left, true, 4, 5);
        s.y += 5;
    }
    QStringList rest;
    rest << p.street << p.additionalStreet
         << (p.postCode + QStringLiteral(" ") + p.city).trimmed() << p.country;
    if (!p.ico.isEmpty())
        rest << QStringLiteral("IČO: ") + p.ico;
    if (!p.dic.isEmpty())
        rest << QStringLiteral("DIČ: ") + p.dic;
    if (!p.icDph.isEmpty())
        rest << QStringLiteral("IČ DPH: ") + p.icDph;
    if (!p.endpoint.isEmpty())
        rest << QStringLiteral("Elektronická adresa: ") + p.endpoint;
    if (!p.email.isEmpty())
        rest << QStringLiteral("E-mail: ") + p.email;
    if (!p.phone.isEmpty())
        rest << QStringLiteral("Telefón: ") + p.phone;
    for (const QString& r : rest) {
        // Empty address parts are skipped, and so is a city line with neither post code nor city.
        if (r.trimmed().isEmpty())
            continue;
        for (const QString& l : Wrapped(r, CharsIn(x2 - x1))) {
            s.text(x1, x2, l);
            s.y += kRow;
        }
    }
    const double end = s.y;
    s.y = top;
    return end;
}

// Label and value pairs in a column, from the sheet's y; answers its end.
double Pairs(Sheet& s, double x1, double split, double x2, const QList<std::pair<QString, QString>>& rows) {
    const double top = s.y;
    for (const auto& [label, value] : rows) {
        // A row whose value is empty is left out, so no label stands without a value.
        if (value.trimmed().isEmpty())
            continue;
        s.text(x1, split, label);
        const QStringList lines = Wrapped(value, CharsIn(x2 - split));
        for (const QString& l : lines) {
            s.text(split, x2, l, Left, true);
            s.y += kRow;
        }
    }
    const double end = s.y;
    s.y = top;
    return end;
}

struct Column {
    double x1, x2;
    QString title;
    int align;
};

void ColumnTitles(Sheet& s, const QList<Column>& columns) {
    // The titles sit between two rules, each cell inset 0.5 mm on both sides.
    s.rule(columns.first().x1, columns.last().x2);
    for (const Column& c : columns)
        s.text(c.x1 + 0.5, c.x2 - 0.5, c.title, c.align, true);
    s.y += kRow;
    s.rule(columns.first().x1, columns.last().x2);
}

void Lines(Sheet& s, const ReceivedEInvoice& e) {
    const QList<Column> columns = {{kX1, 18, QStringLiteral("P.č."), Right},
                                   {18, 98, QStringLiteral("Názov položky"), Left},
                                   {98, 118, QStringLiteral("Množstvo"), Right},
                                   {118, 130, QStringLiteral("MJ"), Centre},
                                   {130, 150, QStringLiteral("Cena/MJ"), Right},
                                   {150, 170, QStringLiteral("DPH"), Right},
                                   {170, 200, QStringLiteral("Spolu bez DPH"), Right}};
    // Room is made for the titles and at least one row before the table starts.
    s.room(3 * kRow);
    ColumnTitles(s, columns);
    int n = 0;
    for (const ReceivedLine& l : e.lines) {
        const QStringList name = Wrapped(l.name, CharsIn(columns[1].x2 - columns[1].x1));
        // When a line's name does not fit, a new page begins and the titles are drawn again on it.
        if (s.room(std::max<qsizetype>(1, name.size()) * kRow))
            ColumnTitles(s, columns);
        // The VAT cell joins the category and the rate, such as "S 20%"; without a rate it shows
        // the category alone.
        const QString vat = l.category + (l.percent.isEmpty() ? QString() : u' ' + Decimal(l.percent) + u'%');
        // The first line of the name sits in the row, and the other lines follow below it in the
        // name column.
        const QStringList cells = {QString::number(++n), name.value(0), Decimal(l.quantity), l.unitCode,
                                   Price(l.price), vat, Money(l.net)};
        for (int i = 0; i < columns.size(); ++i)
            s.text(columns[i].x1 + 0.5, columns[i].x2 - 0.5, cells[i], columns[i].align);
        s.y += kRow;
        for (int k = 1; k < name.size(); ++k) {
            // Continuation lines may start a new page, and there the titles are not repeated.
            s.room(kRow);
            s.text(columns[1].x1 + 0.5, columns[1].x2 - 0.5, name[k]);
            s.y += kRow;
        }
    }
    s.rule(columns.first().x1, columns.last().x2);
    s.y += 2;
}

void VatBreakdown(Sheet& s, const ReceivedEInvoice& e) {
    const QList<Column> columns = {{kX1, 40, QStringLiteral("Kategória"), Left},
                                   {40, 62, QStringLiteral("Sadzba"), Right},
                                   {62, 100, QStringLiteral("Základ dane"), Right},
                                   {100, 130, QStringLiteral("DPH"), Right},
                                   {138, 200, QStringLiteral("Dôvod oslobodenia"), Left}};
    // Room is reserved for the caption, the titles, every tax row and the closing rule, so a short
    // breakdown stays on one page.
    s.room((e.taxes.size() + 4) * kRow);
    s.text(kX1, 200, QStringLiteral("Rekapitulácia DPH"), Left, true, 4, 5);
    s.y += 5;
    ColumnTitles(s, columns);
    for (const ReceivedTax& t : e.taxes) {
        const QStringList reason = Wrapped(t.exemptionReason, CharsIn(columns[4].x2 - columns[4].x1));
        // A row that breaks the page here gets no repeated titles.
        s.room(std::max<qsizetype>(1, reason.size()) * kRow);
        const QStringList cells = {t.category, t.percent.isEmpty() ? QString() : Decimal(t.percent) + u'%',
                                   Money(t.taxable), Money(t.tax), reason.value(0)};
        for (int i = 0; i < columns.size(); ++i)
            s.text(columns[i].x1 + 0.5, columns[i].x2 - 0.5, cells[i], columns[i].align);
        s.y += kRow;
        for (int k = 1; k < reason.size(); ++k) {
            s.text(columns[4].x1 + 0.5, columns[4].x2 - 0.5, reason[k]);
            s.y += kRow;
        }
    }
    s.rule(kX1, 200);
    s.y += 2;
}

void Totals(Sheet& s, const ReceivedEInvoice& e) {
    // Allowances and prepaid amounts are shown negative, and these optional rows appear only when
    // nonzero.
    QList<std::pair<QString, qint64>> rows = {{QStringLiteral("Súčet položiek bez DPH"), e.lineTotal}};
    if (e.allowanceTotal)
        rows.append({QStringLiteral("Zľavy na doklade"), -e.allowanceTotal});
    if (e.chargeTotal)
        rows.append({QStringLiteral("Poplatky na doklade"), e.chargeTotal});
    rows.append({QStringLiteral("Základ dane spolu"), e.taxExclusive});
    rows.append({QStringLiteral("DPH spolu"), e.taxTotal});
    rows.append({QStringLiteral("Spolu s DPH"), e.taxInclusive});
    if (e.prepaid)
        rows.append({QStringLiteral("Uhradené vopred"), -e.prepaid});
    if (e.rounding)
        rows.append({QStringLiteral("Zaokrúhlenie"), e.rounding});
    // The reservation covers every row, the payable line and the 2 mm around the rule, so the
    // totals never split across pages.
    s.room((rows.size() + 1) * kRow + 2);
    for (const auto& [label, cents] : rows) {
        s.text(110, 170, label);
        s.text(170, 200, Money(cents) + u' ' + e.currency, Right);
        s.y += kRow;
    }
    s.y += 1;
    s.rule(110, 200, 0.4);
    // A credit note labels the amount as credited rather than payable.
    s.text(110, 165, e.creditNote ? QStringLiteral("Dobropisovaná suma") : QStringLiteral("Suma na úhradu"),
           Left, true, 4.2, 6);
    s.text(150, 200, Money(e.payable) + u' ' + e.currency, Right, true, 4.2, 6);
    s.y += 8;
}

} // namespace

bool PrintReceivedEInvoice(AppContext& app, qint64 code, const QString& fileName) {
    RecordReader records(app);
    // Only the columns this page prints are read, from the row whose KOD is code.
    const QHash<QString, QString> row = records.record(
        module::kEfaktura, QStringLiteral("KOD"), double(code),
        {QStringLiteral("XML"), QStringLiteral("SUBOR"), QStringLiteral("SHA256"), QStringLiteral("UHRADENA"),
         QStringLiteral("DAT_ZAP"), QStringLiteral("CAS_ZAP")});
    ReceivedEInvoice e;
    QString why;
    // A missing row leaves why empty, so the notice says the document was not found.
    if (row.isEmpty() || !ReadUbl(row.value(QStringLiteral("XML")).toUtf8(), e, &why)) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Uložená e-faktúra sa nedá zobraziť: %1").arg(why.isEmpty() ? QStringLiteral("nenašla sa") : why),
                   NoticeKind::Error);
        return false;
    }
    // The application's shared report writer is used, and ReportBegin receives fileName.
    ReportWriter& w = app.reports;
    if (!w.ReportBegin(fileName))
        return false;
    Sheet s(w);
    const QString kind = e.creditNote ? QStringLiteral("DOBROPIS") : QStringLiteral("FAKTÚRA");
    s.text(kX1, 130, kind + QStringLiteral(" č. ") + e.number, Left, true, 6, 8);
    s.text(130, 200, QStringLiteral("prijatá e-faktúra"), Right, false, 4, 8);
    s.y += 10;
    // Both party blocks start at the same y, and the page continues 2 mm below the taller one.
    const double partiesEnd = std::max(PartyBlock(s, kX1, 103, QStringLiteral("Dodávateľ"), e.seller),
                                       PartyBlock(s, 107, 200, QStringLiteral("Odberateľ"), e.buyer));
    s.y = partiesEnd + 2;
    s.rule(kX1, 200);
    s.y += 1.5;
    const double datesEnd = Pairs(s, kX1, 45, 103,
                                  {{QStringLiteral("Dátum vystavenia:"), Day(e.issueDate)},
                                   {QStringLiteral("Dátum dodania:"), Day(e.taxPointDate)},
                                   {QStringLiteral("Dátum splatnosti:"), Day(e.dueDate)},
                                   {QStringLiteral("Mena:"), e.currency},
                                   {QStringLiteral("Objednávka:"), e.orderReference},
                                   {QStringLiteral("Odkaz odberateľa:"), e.buyerReference},
                                   {QStringLiteral("Opravuje faktúru:"), e.precedingInvoice}});
    const double paymentEnd = Pairs(s, 107, 143, 200,
                                    {{QStringLiteral("Forma úhrady:"), MeansText(e.paymentMeansCode)},
                                     {QStringLiteral("IBAN:"), e.iban},
                                     {QStringLiteral("BIC:"), e.bic},
                                     {QStringLiteral("Názov účtu:"), e.accountName},
                                     {QStringLiteral("Variabilný symbol:"), e.paymentId},
                                     {QStringLiteral("Platobné podmienky:"), e.paymentTerms}});
    // The dates column and the payment column are also drawn side by side, and the page continues
    // below the longer one.
    s.y = std::max(datesEnd, paymentEnd) + 2;
    if (!e.note.isEmpty()) {
        // The note is wrapped to the full 190 mm width, and every line checks room on its own.
        for (const QString& l : Wrapped(QStringLiteral("Poznámka: ") + e.note, CharsIn(190))) {
            s.room(kRow);
            s.text(kX1, 200, l);
            s.y += kRow;
        }
        s.y += 2;
    }
    Lines(s, e);
    VatBreakdown(s, e);
    Totals(s, e);
    // CAS_ZAP is cut to its first eight characters, and UHRADENA "A" reads as "áno"; anything else
    // reads as "nie".
    const QString stored = QStringLiteral("Uložená %1 %2 zo súboru %3, uhradená: %4")
                               .arg(row.value(QStringLiteral("DAT_ZAP")),
                                    row.value(QStringLiteral("CAS_ZAP")).left(8), row.value(QStringLiteral("SUBOR")),
                                    row.value(QStringLiteral("UHRADENA")) == QLatin1String("A") ? QStringLiteral("áno")
                                                                                               : QStringLiteral("nie"));
    // The footer uses 3 mm letters, so its width in characters is reckoned for that height.
    QStringList footer = Wrapped(stored, CharsIn(190, 3));
    footer << QStringLiteral("SHA-256: ") + row.value(QStringLiteral("SHA256"));
    for (const QString& l : footer) {
        s.room(4);
        s.text(kX1, 200, l, Left, false, 3, 4);
        s.y += 4;
    }
    // The result is whatever ReportEnd answers; every earlier failure returned false before
    // drawing.
    return w.ReportEnd();
}

} // namespace vidoraw
