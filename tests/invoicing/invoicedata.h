/*
 * Helpers for the invoicing tests. Three layout checks measure each text of a drawn report page
 * with the report font and compare it with its box or its neighbours. SeedInvoicing fills the
 * lookup tables and the owner's fields, and the caller's pairs override the defaults. ItemLines
 * turns pipe-separated lines into computed invoice items. AddStoredInvoice writes an invoice row
 * and its line rows straight into the tables, with no computation. Each helper uses QVERIFY, so a
 * failed step returns from that helper only: the test is marked failed, but the caller runs on.
 */
#pragma once
// A shop that writes invoices: the owner's invoicing parameters, the code lists an invoice
// refers to, a VAT change between two years and two customers.
#include "invoicingfixture.h"
#include "core/base/numbertext.h"
#include "core/values.h"
#include "framework/dependentrows.h"
#include "invoicing/fakd.h"
#include "invoicing/pold.h"
#include "reports/format/reportformat.h"
#include "reports/format/reportpainter.h"

#include <QFontMetricsF>
#include <cmath>

namespace vidoraw::test {

// The texts of a report page wider than their boxes, with how much (in mm), as the viewer
// draws them: the report's font at the text's letter height; a text narrowed to its box
// counts when it would have to be narrowed by more than a quarter.
inline double DrawnWidth(const ReportObject& o) {
    // The text is measured once at a fixed 1000-unit font size, and the advance is scaled linearly
    // to the letter height in mm. For example, an advance of 12000 at a letter height of 2.5 gives
    // 12000 × 2.5 / 1000 = 30 mm.
    constexpr int kCell = 1000;
    const QFontMetricsF fm(ReportFont(o.face, kCell, o.bold, o.italic, false, false));
    return fm.horizontalAdvance(o.text) * std::fabs(o.letterHeight) / kCell;
}

inline QStringList OverflowingTexts(const ReportPage& page) {
    QStringList out;
    for (const ReportObject& o : page.objects) {
        // Blank texts draw nothing, so they can neither overflow nor overprint.
        if (!o.isText() || o.text.trimmed().isEmpty())
            continue;
        const double width = DrawnWidth(o);
        // A fitted text is drawn narrower, but no narrower than still reads well.
        const double box = std::fabs(o.x2 - o.x1) / (o.kind == kFittedText ? 0.75 : 1.0);
        if (width > box + 0.05)
            out << QStringLiteral("\"%1\" %2 mm in [%3..%4] at y %5")
                       .arg(o.text)
                       .arg(width, 0, 'f', 1)
                       .arg(o.x1)
                       .arg(o.x2)
                       .arg(o.y1);
    }
    return out;
}

// Pairs of texts on the same line whose drawn extents run into each other.
inline QStringList OverprintedTexts(const ReportPage& page) {
    struct Drawn {
        QString text;
        double left, right, top, bottom;
    };
    QList<Drawn> drawn;
    for (const ReportObject& o : page.objects) {
        if (!o.isText() || o.text.trimmed().isEmpty())
            continue;
        const double box = std::fabs(o.x2 - o.x1);
        // A fitted text is never drawn wider than its box, so its extent is capped. Any other text
        // keeps its full measured width, even past the box.
        const double width = o.kind == kFittedText ? std::min(DrawnWidth(o), box) : DrawnWidth(o);
        // x1 and x2 may be stored in either order, so they are sorted before alignment is applied.
        const double x1 = std::min(o.x1, o.x2), x2 = std::max(o.x1, o.x2);
        double left = x1;
        // Alignment places the measured extent inside the box. With box 10..50 and width 20,
        // centred gives 20..40, right-aligned gives 30..50, and otherwise it is 10..30.
        if (o.format & kAlignCentre)
            left = (x1 + x2 - width) / 2;
        else if (o.format & kAlignRight)
            left = x2 - width;
        drawn << Drawn{o.text, left, left + width, std::min(o.y1, o.y2), std::max(o.y1, o.y2)};
    }
    QStringList out;
    for (int i = 0; i < drawn.size(); ++i)
        for (int j = i + 1; j < drawn.size(); ++j) {
            const Drawn& a = drawn[i];
            const Drawn& b = drawn[j];
            // Both overlaps are signed: a negative value means a gap. A pair is reported only when
            // the texts share more than 1 mm of height and more than 0.2 mm of width. Touching
            // rows and hairline contacts are not reported.
            const double rows = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            const double columns = std::min(a.right, b.right) - std::max(a.left, b.left);
            if (rows > 1 && columns > 0.2)
                out << QStringLiteral("\"%1\" and \"%2\" at y %3").arg(a.text, b.text).arg(a.top);
        }
    return out;
}

// Rates 0, 19, 19 from 2004; 0, 10, 20 from 2011; 5, 19, 23 from 2025.
inline void SeedInvoicing(InvoicingFixture& f, const QList<std::pair<QString, QVariant>>& owner = {}) {
    QVERIFY(f.addRow(30, {{"KOD", "1"}, {"ROK", "2004"}, {"MESIAC", "1"}, {"SADZBA1", "0"},
                          {"SADZBA2", "19"}, {"SADZBA3", "19"}}));
    QVERIFY(f.addRow(30, {{"KOD", "2"}, {"ROK", "2011"}, {"MESIAC", "1"}, {"SADZBA1", "0"},
                          {"SADZBA2", "10"}, {"SADZBA3", "20"}}));
    QVERIFY(f.addRow(30, {{"KOD", "3"}, {"ROK", "2025"}, {"MESIAC", "1"}, {"SADZBA1", "5"},
                          {"SADZBA2", "19"}, {"SADZBA3", "23"}}));
    QVERIFY(f.addRow(29, {{"KOD", "1"}, {"NAZOV", "Všeobecná banka"}, {"POBOCKA", "Nitra"},
                          {"UCET", "VUB1"}, {"CISUCET", "1234567"}, {"KODBAN", "0200"},
                          {"PBN", "B"}}));
    QVERIFY(f.addRow(38, {{"KOD", "1"}, {"KODKS", "0308"}, {"NAZOV", "Tovar"}}));
    QVERIFY(f.setFields(37, 1, {{"POUZI", "B"}, {"PREFIX", "2010/"}, {"POCITADLO", "7"},
                                {"POCMIEST", "3"}}));
    QVERIFY(f.addRow(21, {{"KOD", "1"}, {"NAZOV", "Optika Sever s.r.o."}, {"ICO", "0012345"},
                          {"ULICA", "Hlavná"}, {"CISLO", "12"}, {"OBEC", "Nitra"},
                          {"PSC", "94901"}, {"DODPOSTA", "Nitra 1"}, {"DICO", "2020111222"},
                          {"DICON", "2020111222"}, {"ICDPH", "SK2020111222"}}));
    QVERIFY(f.addRow(21, {{"KOD", "2"}, {"NAZOV", "Zrak a.s."}, {"ICO", "35697270"},
                          {"OBEC", "Žilina"}, {"PSC", "01001"}, {"DODPOSTA", "Žilina 1"}}));
    QList<std::pair<QString, QVariant>> values{
        {"NAZOV", "Očná optika Lúč"}, {"ICO", "31234567"}, {"PLATCADAN", "A"},
        {"DICO", "1020304050"},       {"DICON", "1020304050"}, {"ICDPH", "SK1020304050"},
        {"KS", "0308"},              {"UCET", "VUB1"},      {"KODD", "1"},
        {"KODU", "1"},               {"MENA", "Sk"},        {"SPLAT", "14"},
        {"PDM", "2"},                {"PDMZ", "2"},         {"KODZAOK", "1"},
        {"DOLNYOKRAJ", "0"},          {"POSUNXF", "0"},      {"POSUNYF", "0"}};
    // Each caller pair replaces the value of every default with the same key. A key not among the
    // defaults is appended. The owner fields are then written in this order.
    for (const auto& v : owner) {
        bool replaced = false;
        for (auto& w : values)
            if (w.first == v.first) {
                w.second = v.second;
                replaced = true;
            }
        if (!replaced)
            values << v;
    }
    QVERIFY(WriteOwnerFields(f.app, values));
}

// "text|quantity|unit|price|rate" per line, amounts computed as the editor does.
inline QList<InvoiceItem> ItemLines(const ItemFormat& format, const QStringList& lines) {
    QList<InvoiceItem> items;
    for (const QString& l : lines) {
        const QStringList c = l.split(u'|');
        InvoiceItem item;
        item.text = c.value(0);
        item.quantity = c.value(1);
        item.unit = c.value(2);
        item.price = c.value(3);
        // A non-payer's item gets an empty rate whatever the fifth field holds, and
        // ComputeLineAmount sees it that way.
        item.rate = format.vatPayer ? c.value(4) : QString();
        ComputeLineAmount(item, format);
        items << item;
    }
    return items;
}

// An invoice row straight into FAK.DB, with its lines into POL.DB.
inline void AddStoredInvoice(InvoicingFixture& f, qint64 code, const QString& number,
                             const QString& ico, const QString& supplyDate,
                             const QStringList& lines, const QList<QPair<QString, QString>>& more = {}) {
    // The caller's extra pairs are appended after these defaults rather than merged. Dates of
    // issue, due date and supply all take supplyDate unless more adds others.
    QVERIFY(f.addRow(35, QList<QPair<QString, QString>>{{"KOD", QString::number(code)},
                                                         {"CISFAKTU", number},
                                                         {"ICO_ODBA", ico},
                                                         {"KDEODB", "0"},
                                                         {"TYP", "F"},
                                                         {"MENA", "Sk"},
                                                         {"UCET_DOD", "VUB1"},
                                                         {"KONSTS", "0308"},
                                                         {"SP_DOPR", "1"},
                                                         {"FORMA_UHR", "1"},
                                                         {"DAT_VYS", supplyDate},
                                                         {"DAT_SPL", supplyDate},
                                                         {"DAT_PLN", supplyDate}} +
                             more));
    // The counter is static, so it is shared by every call in the test process. Line codes start
    // at 1001 and never repeat, even across fixtures and invoices.
    static qint64 nextLine = 1000;
    for (const QString& l : lines) {
        // Fields are text|quantity|unit|price|rate|total, and a missing field becomes an empty
        // string. The total is stored as written, not recomputed, so a test can store amounts that
        // differ from the computed ones.
        const QStringList c = l.split(u'|');
        QVERIFY(f.addRow(36, {{"KOD", QString::number(++nextLine)},
                              {"KODH", QString::number(code)},
                              {"TEXT", c.value(0)},
                              {"MNOZSTVO", c.value(1)},
                              {"MJ", c.value(2)},
                              {"CENA", c.value(3)},
                              {"DPH", c.value(4)},
                              {"SPOLU", c.value(5)}}));
    }
}

} // namespace vidoraw::test
