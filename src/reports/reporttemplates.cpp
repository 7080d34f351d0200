/*
 * Finds and reads form templates, prepares them and runs them through the common report path, and
 * keeps small lists of running sums. Paths start from TemplateDirectory, which is an override or
 * else the shipped data folder. FindTemplateFile takes only a bare name, and LoadTemplate checks
 * the file and the positions on every line. RunTemplatePages loads the template, then inside the
 * builder it gives RunReport it sets the orientation, begins the report, prepares the lines once,
 * and writes or plays one copy per page. EnvelopeOffsets reads per-printer shifts from a database
 * table; AddToSum and SumOf keep lines of the form "key,value".
 */
#include "reports/reporttemplates.h"

#include "core/base/numbertext.h"
#include "core/engine/database.h"
#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "core/values.h"
#include "reports/format/reportformat.h"
#include "reports/reportwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vidoraw {

namespace {

// A function-local static: one value for the whole program, where empty means no override.
QString& TemplateDirectoryOverride() {
    static QString directory;
    return directory;
}

void TemplateError(const QString& name, const QString& why, QWidget* owner) {
    ShowNotice(QStringLiteral("Chyba"),
               QStringLiteral("Šablónu zostavy %1 nemôžem načítať: %2").arg(name, why),
               NoticeKind::Error, owner);
}

} // namespace

QString ShippedDataDirectory(const QString& name) {
    // For a program in /opt/v/bin and the name "templates" this gives /opt/v/data/templates.
    const QString beside =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../data/") + name);
    if (QFileInfo(beside).isDir())
        return beside;
#ifdef VIDORAW_SOURCE_DATA
    // Used only when the folder beside the program is missing; without this build setting the
    // missing path is returned and lookups under it find nothing.
    return QDir::cleanPath(QStringLiteral(VIDORAW_SOURCE_DATA) + u'/' + name);
#else
    return beside;
#endif
}

QString TemplateDirectory() {
    if (!TemplateDirectoryOverride().isEmpty())
        return TemplateDirectoryOverride();
    return ShippedDataDirectory(QStringLiteral("templates"));
}

void SetTemplateDirectory(const QString& directory) { TemplateDirectoryOverride() = directory; }

QString ProgramDataFile(const QString& name) {
    QDir dir(TemplateDirectory());
    // A data file lies in the parent of the template folder; an empty name or one with a slash
    // gives empty, and so does a folder whose parent cannot be entered.
    if (name.isEmpty() || name.contains(u'/') || !dir.cdUp())
        return QString();
    const QString path = dir.filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

QString FindTemplateFile(const QString& name) {
    // A bare name only: a template never comes from outside its folder.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return QString();
    const QDir dir(TemplateDirectory());
    // The exact name wins; otherwise the folder is scanned in name order, hidden files included,
    // and the first entry equal to the name regardless of case is taken.
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

bool LoadTemplate(const QString& name, QStringList& lines, QWidget* owner) {
    lines.clear();
    const QString path = FindTemplateFile(name);
    if (path.isEmpty()) {
        TemplateError(name, QStringLiteral("súbor sa nenašiel v priečinku %1.")
                                .arg(QDir::toNativeSeparators(TemplateDirectory())),
                      owner);
        return false;
    }
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        TemplateError(name, QStringLiteral("súbor sa nedá otvoriť."), owner);
        return false;
    }
    // The same size limit as for a report file.
    if (file.size() > ReportLimits::kMaxFileBytes) {
        TemplateError(name, QStringLiteral("súbor je príliš veľký."), owner);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        TemplateError(name, QStringLiteral("súbor sa nedá prečítať."), owner);
        return false;
    }
    QStringList read = SplitReportText(bytes);
    if (read.isEmpty() || read.first().trimmed() != QLatin1String("[STRANA]")) {
        TemplateError(name, QStringLiteral("súbor nie je zostava (chýba [STRANA])."), owner);
        return false;
    }
    // A position that is no number would be drawn at 0 and left out of every shift.
    for (int i = 0; i < read.size(); ++i) {
        QStringList line{read[i]};
        if (!ReportShift(line, 0, 0)) {
            TemplateError(name,
                          QStringLiteral("v riadku %1 je poloha, ktorá nie je číslo: %2")
                              .arg(i + 1)
                              .arg(read[i].left(60)),
                          owner);
            return false;
        }
    }
    // lines is set only here, so every failure above leaves it empty as cleared at the top.
    lines = std::move(read);
    return true;
}

void AppendTemplatePage(QStringList& target, const QStringList& source) {
    static const QStringList markers = {"[STRANA]", "[STOJATO]", "[LEZATO]",
                                        "[A4]",     "[A3]",      "[A5]"};
    for (const QString& line : source)
        if (!markers.contains(line.toUpper()))
            target << line;
}

QPointF EnvelopeOffsets(Database* db, const QString& printerCode, int format) {
    // A null database or a format outside 0..3 gives no shift.
    if (!db || format < 0 || format > 3)
        return {};
    double code = 0;
    if (!DecimalFromText(NormalizeDecimal(printerCode), code))
        return {};
    Table table;
    table.setDatabase(db);
    table.setTableName(QStringLiteral("POSUNY.DB"));
    if (!table.exists() || !table.open())
        return {};
    // The field names carry the format: format 2 reads POSUNXO2 and POSUNYO2 of the row whose KOD
    // equals the printer code.
    const QString n = QString::number(format);
    QStringList values;
    if (!LookupFieldsIn(table, QStringLiteral("KOD"), {code},
                        {QStringLiteral("POSUNXO") + n, QStringLiteral("POSUNYO") + n}, values) ||
        values.size() != 2)
        return {};
    double dx = 0, dy = 0;
    // Each axis falls back to 0 on its own when its field is empty or no number.
    if (!DecimalFromText(values[0], dx))
        dx = 0;
    if (!DecimalFromText(values[1], dy))
        dy = 0;
    return {dx, dy};
}

namespace {

// The index of the key's line; -1 when there is none.
int SumLine(const QStringList& sums, const QString& key) {
    for (int i = 0; i < sums.size(); ++i) {
        // The text before the first comma must equal the key, and the first matching line wins; a
        // line without a comma never matches.
        const int comma = sums[i].indexOf(u',');
        if (comma >= 0 && QStringView(sums[i]).left(comma) == key)
            return i;
    }
    return -1;
}

double SumValue(const QString& line) {
    double value = 0;
    // For a line without a comma indexOf gives -1, so the whole line is read; text that is no
    // number counts as 0.
    return DecimalFromText(line.mid(line.indexOf(u',') + 1), value) ? value : 0;
}

} // namespace

void AddToSum(QStringList& sums, const QString& key, double amount) {
    const int i = SumLine(sums, key);
    if (i < 0)
        sums << key + u',' + FloatAsText(amount);
    else
        sums[i] = key + u',' + FloatAsText(SumValue(sums[i]) + amount);
}

double SumOf(const QStringList& sums, const QString& key) {
    const int i = SumLine(sums, key);
    return i < 0 ? 0 : SumValue(sums[i]);
}

QStringList PrepareTemplate(const QStringList& lines, const TemplateReport& job,
                            const QString& fontName) {
    QStringList list = lines;
    if (job.secondCopy) {
        // The second copy is made from the template as loaded, shifted, and appended without its
        // markers, so both forms land on one page.
        QStringList copy = lines;
        ReportShift(copy, job.secondCopy->x(), job.secondCopy->y());
        AppendTemplatePage(list, copy);
    }
    // The envelope shift comes after the copy, so it moves both forms; the values are filled in
    // last, so job.fill already sees them.
    if (job.envelopeShift)
        ReportShift(list, job.envelopeShift->x(), job.envelopeShift->y());
    if (job.printFont)
        ReportSetFont(list, fontName);
    FillPlaceholders(list, job.values);
    if (job.fill)
        job.fill(list);
    return list;
}

bool RunTemplateReport(ReportWriter& writer, const TemplateReport& job, QWidget* owner) {
    return RunTemplatePages(writer, job, 1, {}, owner);
}

bool RunTemplatePages(ReportWriter& writer, const TemplateReport& job, int pages,
                      const TemplatePageFill& fillPage, QWidget* owner) {
    // Read first: a template that cannot be read stops the report before anything is asked,
    // written or shown.
    QStringList lines;
    if (!LoadTemplate(job.templateName, lines, owner))
        return false;
    // Pictures named by the template are looked for in the template's own folder.
    const QString pictureDir = QFileInfo(FindTemplateFile(job.templateName)).absolutePath();
    return RunReport(
        writer,
        [&](ReportWriter& w, const QString& fileName) {
            // Before ReportBegin, which takes the template's orientation for this report and then
            // forgets it.
            if (job.useOrientation)
                w.ReportOrientation(lines);
            if (!w.ReportBegin(fileName))
                return false;
            // Prepared once, after ReportBegin, with the writer's print font name.
            const QStringList prepared = PrepareTemplate(lines, job, w.ReportFontName());
            bool written = true;
            for (int page = 0; page < pages && written; ++page) {
                // Every page but the first starts with a new page; with pages 0 the loop never
                // runs, but ReportBegin and ReportEnd still make an empty report.
                if (page > 0)
                    written = w.ReportNewPage();
                QStringList list = prepared;
                if (fillPage)
                    fillPage(page, list);
                // An empty file name means the printer: the lines are drawn there with pictures
                // from pictureDir; otherwise they are written to the report file.
                written = written && (fileName.isEmpty() ? w.ReportPlay(list, pictureDir)
                                                         : w.ReportWriteLines(list, false));
            }
            // ReportEnd runs even after a failed page, so the file or the printer job is always
            // closed.
            return w.ReportEnd() && written;
        },
        owner);
}

} // namespace vidoraw
