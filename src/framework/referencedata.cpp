/*
 * Loads the reference rows shipped as text files into module tables. A module's file is the .txt
 * file in the reference directory whose base name matches the table file's name.
 * ParseReferenceRows reads the KLUC= key fields, the POLIA= field list and the rows separated by
 * bars. LoadReferenceRows writes them under one write lock. It either empties the table first, or
 * updates rows found by key and appends the rest with the next KOD. RunReferenceLoad is the
 * confirmed load from the list window, which never replaces.
 */
#include "framework/referencedata.h"

#include "core/engine/database.h"
#include "core/engine/table.h"
#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "core/moduleregistry.h"
#include "framework/records.h"
#include "framework/tfbrowse.h"
#include "reports/reporttemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vidoraw {

namespace {

QString& DirectoryOverride() {
    // Stays empty until SetReferenceDataDirectory sets it; while it is empty, the shipped
    // directory is used.
    static QString directory;
    return directory;
}

QString ReferenceFile(int moduleNumber) {
    const ModuleInfo* info = ModuleInfoFor(moduleNumber);
    if (!info || !info->tableFile)
        return QString();
    const QString base = QFileInfo(QString::fromUtf8(info->tableFile)).completeBaseName();
    const QDir dir(ReferenceDataDirectory());
    // Only base names are compared, with case ignored, so the table file's own extension does not
    // matter; the first listed match wins.
    const QStringList entries = dir.entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QString& entry : entries)
        if (QFileInfo(entry).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

QVariant KeyValue(const Table& t, const QString& field, const QString& text) {
    const int i = t.fieldIndex(field);
    const char type = i >= 0 ? t.fieldDefs()[i].type : 'A';
    if (type == 'I' || type == 'N')
        return text.toLongLong();
    if (type == 'F')
        return text.toDouble();
    return text;
}

// Fields the forms compute when a record is saved.
bool FillDerived(Table& t) {
    bool ok = true;
    // NAZOVPSC is NAZOV padded with spaces to 35 characters, followed by PSC. For example, "Nitra"
    // and "94901" give "Nitra", then 30 spaces, then "94901". Longer names are not cut.
    if (t.hasField(QStringLiteral("NAZOVPSC")) && t.hasField(QStringLiteral("PSC")))
        ok = t.field(QStringLiteral("NAZOVPSC"))
                 .setAsString(t.field(QStringLiteral("NAZOV")).asString().leftJustified(35, u' ') +
                              t.field(QStringLiteral("PSC")).asString());
    // DLZKA holds the length of KODD without its surrounding spaces, so " AB " gives 2.
    if (ok && t.hasField(QStringLiteral("DLZKA")) && t.hasField(QStringLiteral("KODD")))
        ok = t.field(QStringLiteral("DLZKA"))
                 .setValue(t.field(QStringLiteral("KODD")).asString().trimmed().size());
    return ok;
}

qsizetype FieldPosition(const QStringList& fields, const QString& name) {
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool SetRow(Table& t, const ReferenceRows& ref, const QStringList& row) {
    for (qsizetype i = 0; i < ref.fields.size(); ++i)
        if (!t.field(ref.fields[i]).setAsString(row.value(i)))
            return false;
    return FillDerived(t);
}

} // namespace

QString ReferenceDataDirectory() {
    if (!DirectoryOverride().isEmpty())
        return DirectoryOverride();
    return ShippedDataDirectory(QStringLiteral("reference"));
}

void SetReferenceDataDirectory(const QString& directory) { DirectoryOverride() = directory; }

bool ParseReferenceRows(const QString& text, ReferenceRows& out, QString* error) {
    out = ReferenceRows();
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank lines and lines that start with # are skipped. KLUC= and POLIA= may stand
        // anywhere, but every data row needs POLIA= above it.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(QLatin1String("KLUC="))) {
            out.keyFields = line.mid(5).trimmed().split(u'|', Qt::SkipEmptyParts);
            continue;
        }
        if (line.startsWith(QLatin1String("POLIA="))) {
            out.fields = line.mid(6).trimmed().split(u'|', Qt::SkipEmptyParts);
            continue;
        }
        if (out.fields.isEmpty()) {
            if (error)
                *error = QStringLiteral("riadok %1: údaje pred riadkom POLIA=").arg(n + 1);
            return false;
        }
        QStringList values;
        QString rest = line;
        // The first fields take the text up to each bar, and the last field takes the rest of the
        // line, bars included. With fields A|B, the row "1|x|y" gives "1" and "x|y". Too few bars
        // is an error.
        for (qsizetype f = 0; f + 1 < out.fields.size(); ++f) {
            const qsizetype bar = rest.indexOf(u'|');
            if (bar < 0) {
                if (error)
                    *error = QStringLiteral("riadok %1 má menej ako %2 polí")
                                 .arg(n + 1)
                                 .arg(out.fields.size());
                return false;
            }
            values << rest.left(bar);
            rest = rest.mid(bar + 1);
        }
        values << rest;
        out.rows << values;
    }
    // Keys are checked only after the whole file is read, so KLUC= may follow POLIA= or the rows;
    // names are matched with case ignored.
    for (const QString& key : std::as_const(out.keyFields))
        if (FieldPosition(out.fields, key) < 0) {
            if (error)
                *error = QStringLiteral("kľúč %1 nie je medzi poliami").arg(key);
            return false;
        }
    // A file without a key line or a field list fails, even when it holds no rows.
    if (out.keyFields.isEmpty() || out.fields.isEmpty()) {
        if (error)
            *error = QStringLiteral("chýba riadok KLUC= alebo POLIA=");
        return false;
    }
    return true;
}

bool ReadReferenceRows(int moduleNumber, ReferenceRows& out, QString* error) {
    const QString path = ReferenceFile(moduleNumber);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Referenčné údaje pre tento zoznam nie sú v priečinku %1.")
                         .arg(QDir::toNativeSeparators(ReferenceDataDirectory()));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Súbor %1 sa nedá čítať: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QString why;
    if (!ParseReferenceRows(QString::fromUtf8(file.readAll()), out, &why)) {
        if (error)
            *error = QStringLiteral("Súbor %1 je poškodený: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

bool HasReferenceData(int moduleNumber) { return !ReferenceFile(moduleNumber).isEmpty(); }

bool ReferenceDataFits(int moduleNumber, const Table& table) {
    ReferenceRows ref;
    // An unreadable or damaged file counts as not fitting, as does any listed field that the table
    // lacks.
    if (!ReadReferenceRows(moduleNumber, ref))
        return false;
    for (const QString& f : std::as_const(ref.fields))
        if (!table.hasField(f))
            return false;
    return true;
}

bool LoadReferenceRows(AppContext& app, int moduleNumber, bool replace, ReferenceLoad* result,
                       QString* error) {
    ReferenceRows ref;
    if (!ReadReferenceRows(moduleNumber, ref, error))
        return false;
    Table t;
    if (!OpenRecords(app, moduleNumber, t, error))
        return false;
    const auto fail = [&](const QString& why) {
        t.cancel();
        if (error)
            *error = QStringLiteral("%1: %2").arg(t.tableName(), why);
        return false;
    };
    for (const QString& f : std::as_const(ref.fields))
        if (!t.hasField(f))
            return fail(QStringLiteral("tabuľka nemá pole %1").arg(f));
    const QString codeField = t.hasField(QStringLiteral("KOD")) ? QStringLiteral("KOD") : QString();
    ReferenceLoad done;
    WriteLock lock(*app.db);
    if (!lock.ok())
        return fail(lock.error());
    // Replacing deletes rows from the first record onward until the table is empty.
    if (replace)
        for (t.first(); !t.eof(); t.first())
            if (!t.remove())
                return fail(t.lastError());
    // Appended rows get consecutive KODs starting one past the last KOD in its order, so a last
    // KOD of 17 gives 18, 19 and so on.
    qint64 next = codeField.isEmpty() ? 0 : LastValue(t, codeField, codeField) + 1;
    // The key fields joined with ';' name the order in which rows are located.
    const QString order = ref.keyFields.join(u';');
    for (const QStringList& row : std::as_const(ref.rows)) {
        QVariantList key;
        for (const QString& k : std::as_const(ref.keyFields))
            key << KeyValue(t, k, row.value(FieldPosition(ref.fields, k)));
        // With replace nothing is located, since the table was emptied. Otherwise a row whose key
        // matches is edited in place and keeps its KOD.
        const std::optional<qint64> found = replace ? std::nullopt : t.locate(order, key, false);
        if (found) {
            if (!t.gotoBookmark(*found) || !t.edit() || !SetRow(t, ref, row) || !t.post())
                return fail(t.lastError());
            ++done.updated;
        } else {
            if (!t.append())
                return fail(t.lastError());
            if (!codeField.isEmpty() && !t.field(codeField).setValue(next++))
                return fail(t.lastError());
            if (!SetRow(t, ref, row) || !t.post())
                return fail(t.lastError());
            ++done.added;
        }
    }
    // The counts reach the caller only after the commit, so a failed load leaves result unchanged.
    if (!lock.commit())
        return fail(lock.error());
    if (result)
        *result = done;
    return true;
}

bool LoadAllReferenceData(AppContext& app, QString* error) {
    // Each module with a factory and a reference file is replaced and committed on its own. The
    // first failure stops the rest, and tables loaded before it stay loaded.
    for (int n = 1; n <= kModuleCount; ++n)
        if (app.registry.hasFactory(n) && HasReferenceData(n) &&
            !LoadReferenceRows(app, n, true, nullptr, error))
            return false;
    return true;
}

void RunReferenceLoad(AppContext& app, int moduleNumber, TfBrowse* browser) {
    // Any answer other than 1 from AskConfirm counts as no.
    if (AskConfirm(QStringLiteral("Načítať do zoznamu referenčné údaje dodané s programom? "
                                  "Dodané záznamy sa doplnia alebo opravia, vlastné záznamy "
                                  "zostanú."),
                   browser) != 1)
        return;
    ReferenceLoad done;
    QString why;
    // This load never replaces, so records that are not in the file stay.
    if (!LoadReferenceRows(app, moduleNumber, false, &done, &why)) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Referenčné údaje sa nepodarilo načítať: %1").arg(why),
                   NoticeKind::Error, browser);
        return;
    }
    // The browser is refreshed before the notice, so the new rows show behind it.
    if (browser)
        browser->RefreshStep();
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Referenčné údaje sú načítané: pridaných %1, aktualizovaných %2 "
                              "záznamov.")
                   .arg(done.added)
                   .arg(done.updated),
               NoticeKind::Information, browser);
}

} // namespace vidoraw
