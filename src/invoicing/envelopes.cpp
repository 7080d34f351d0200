/*
 * Prints address envelopes from report templates, for the current company, for every listed
 * company, or for companies given by IČO. RunTemplatePages asks for pages one by one and moves the
 * company table to each page's record. An EnvelopeFill then shifts each page by the printer's
 * offsets and fills the owner's and the company's address placeholders. Each call returns the
 * company list to its record afterwards.
 */
#include "invoicing/envelopes.h"

#include "core/engine/table.h"
#include "core/values.h"
#include "framework/tfdbform.h"
#include "reports/reporttemplates.h"
#include "reports/reportwriter.h"
#include "invoicing/envelopeprinter.h"
#include "framework/records.h"

#include <QPointF>

#include <algorithm>
#include <optional>

namespace vidoraw {

namespace {

TfDbForm* Companies(AppContext& app) {
    auto* m = dynamic_cast<TfDbForm*>(app.registry.module(module::kFirma));
    // Null when the registry's module is not a TfDbForm or its table does not open; every print
    // function then returns false.
    return m && m->OpenTable() ? m : nullptr;
}

// The template job of a format: its own orientation and the print font.
TemplateReport EnvelopeJob(int format) {
    TemplateReport job;
    job.templateName = EnvelopeTemplateName(format);
    job.useOrientation = true;
    job.printFont = true;
    return job;
}

// Fills one envelope after moving it by the offsets of the envelope printer, which are read
// once the output is chosen.
class EnvelopeFill {
public:
    EnvelopeFill(AppContext& app, int format) : app_(app), format_(format) {}
    void operator()(Table& companies, QStringList& lines) {
        // The offsets are read when the first page is filled, which is after the output has been
        // chosen, and are reused for every later page.
        if (!shift_) shift_ = EnvelopeOffsets(app_.db, EnvelopePrinterCode(app_), format_);
        ReportShift(lines, shift_->x(), shift_->y());
        FillEnvelope(app_, companies, lines);
    }

private:
    AppContext& app_;
    int format_;
    // Empty until the first page is filled.
    std::optional<QPointF> shift_;
};

} // namespace

QString EnvelopeFormatCaption(int format) {
    // Formats 1 to 3 have their own captions. Any other value, 0 and out-of-range ones included,
    // gets the 114 x 163 caption.
    switch (format) {
    case 1:
        return QStringLiteral("Formát 114 x 228");
    case 2:
        return QStringLiteral("Formát 162 x 228");
    case 3:
        return QStringLiteral("Formát 125 x 177 doporučene");
    default:
        return QStringLiteral("Formát 114 x 163");
    }
}

QString EnvelopeTemplateName(int format) {
    // Formats 0 to 3 pick the letters a to d, e.g. 2 gives "obalkac.dsz". Other values are
    // clamped, so 7 also gives "obalkad.dsz" and -1 gives "obalkaa.dsz".
    return QStringLiteral("obalka%1.dsz").arg(QChar(u'a' + std::clamp(format, 0, 3)));
}

QString EnvelopePostalLine(const QString& postalCode, const QString& postOffice) {
    // Spaces are removed and the code is written as 3 + 2 digits. Example: "81101" or "811 01"
    // with "Bratislava" gives "811 01  Bratislava". Characters after the fifth are dropped.
    QString code = postalCode;
    code.remove(u' ');
    return TrimSpaces(code.left(3) + u' ' + code.mid(3, 2)) + QStringLiteral("  ") + postOffice;
}

void FillEnvelope(AppContext& app, Table& companies, QStringList& lines) {
    // The owner's second address ("PO") when it is chosen.
    const bool second = OwnerField(app, QStringLiteral("PO")) == QLatin1String("A");
    auto owner = [&](const char* field) {
        QString name = QString::fromLatin1(field);
        if (second) name += QStringLiteral("PO");
        return OwnerField(app, name);
    };
    auto company = [&](const char* field) {
        return companies.field(QString::fromLatin1(field)).asString();
    };
    // XX_ placeholders beginning with O take the owner, and those beginning with A take the
    // addressed company. XX_DATNAR is always emptied.
    FillPlaceholders(
        lines, {{"XX_OFIRMA", owner("NAZOV")},
                {"XX_OMENO", JoinName(owner("TITUL"), owner("MENO"), owner("PRIEZVISK"))},
                {"XX_OULICA", owner("ULICA") + u' ' + owner("CISLO")},
                {"XX_OOBEC", owner("OBEC")},
                {"XX_OPSC", EnvelopePostalLine(owner("PSC"), owner("DODPOSTA"))},
                {"XX_OSTAT", owner("STAT")},
                {"XX_AFIRMA", company("NAZOV")},
                {"XX_AMENO", JoinName(company("TITUL"), company("MENO"), company("PRIEZVISK"))},
                {"XX_AULICA", company("ULICA") + u' ' + company("CISLO")},
                {"XX_AOBEC", company("OBEC")},
                {"XX_APSC", EnvelopePostalLine(company("PSC"), company("DODPOSTA"))},
                {"XX_ASTAT", company("STAT")},
                {"XX_DATNAR", QString()}});
}

bool PrintEnvelope(AppContext& app, int format, QWidget* owner) {
    TfDbForm* companies = Companies(app);
    if (!companies) return false;
    Table& t = companies->table();
    EnvelopeFill fill(app, format);
    // A single page for the company the list stands on.
    return RunTemplatePages(
        app.reports, EnvelopeJob(format), 1, [&](int, QStringList& lines) { fill(t, lines); },
        owner);
}

bool PrintEnvelopesForAll(AppContext& app, int format, QWidget* owner) {
    TfDbForm* companies = Companies(app);
    if (!companies) return false;
    Table& t = companies->table();
    const qint64 place = t.bookmark();
    EnvelopeFill fill(app, format);
    // One page per record, reached with gotoRecNo(page). A page whose record cannot be reached is
    // printed unfilled.
    const bool done = RunTemplatePages(
        app.reports, EnvelopeJob(format), t.recordCount(),
        [&](int page, QStringList& lines) {
            if (t.gotoRecNo(page)) fill(t, lines);
        },
        owner);
    (void)t.gotoBookmark(place);
    return done;
}

bool PrintEnvelopesForCompanies(AppContext& app, int format, const QStringList& icos,
                                QWidget* owner) {
    TfDbForm* companies = Companies(app);
    if (!companies) return false;
    Table& t = companies->table();
    const qint64 place = t.bookmark();
    // Only the IČOs of a company of the list: an unknown one gets no envelope.
    QList<qint64> rows;
    // The rows are resolved to bookmarks before printing starts. An IČO listed twice gives two
    // envelopes.
    for (const QString& ico : icos)
        if (const auto row = t.locate(QStringLiteral("ICO"), {ico.trimmed()}, false))
            rows << *row;
    EnvelopeFill fill(app, format);
    const bool done = RunTemplatePages(
        app.reports, EnvelopeJob(format), int(rows.size()),
        [&](int page, QStringList& lines) {
            // Each page moves to its collected row; the company list goes back to its record
            // afterwards.
            if (t.gotoBookmark(rows[page])) fill(t, lines);
        },
        owner);
    (void)t.gotoBookmark(place);
    return done;
}

} // namespace vidoraw
