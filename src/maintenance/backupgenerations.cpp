/*
 * Names, records, lists, checks, selects for removal and removes backup generations in a backup
 * folder. A generation folder's name encodes its time in a fixed 17-character form, so comparing
 * names as strings sorts them by time. Its record is the line text that RecordText writes and
 * ParseRecord reads back. ListGenerations does the quick look (record and file size), while
 * CheckGeneration rereads the whole file against the record. GenerationsToRemove keeps generations
 * by day, ISO week and month, and RemoveGeneration moves a folder into the work folder before
 * deleting it.
 */
#include "maintenance/backupgenerations.h"

#include "core/engine/integrity.h"
#include "core/safefile.h"
#include "maintenance/archivefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace vidoraw {

namespace {

// 17 characters, for example "2026-12-13_180205"; every field has a fixed width, so string order
// equals time order.
constexpr const char* kNameFormat = "yyyy-MM-dd_HHmmss";
constexpr const char* kRecordHeader = "VIDORAW ZALOHA 1";

// Any kind other than day or month gives the ISO week key. It uses the ISO week-year, so early
// January days can belong to the previous year's last week; the week is zero-padded, as in
// "2026-W05".
QString Key(const QString& kind, const QDate& d) {
    if (kind == QLatin1String("day"))
        return d.toString(Qt::ISODate);
    if (kind == QLatin1String("month"))
        return d.toString(QStringLiteral("yyyy-MM"));
    int year = 0;
    const int week = d.weekNumber(&year);
    return QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
}

} // namespace

QString GenerationName(const QDateTime& made) {
    return made.toString(QLatin1String(kNameFormat));
}

QDateTime GenerationTime(const QString& name) {
    // Cheaply rejects other folder names, such as the work folder; fromString then rejects names
    // that have the right length but are not a valid time.
    if (name.size() != 17)
        return {};
    return QDateTime::fromString(name, QLatin1String(kNameFormat));
}

QByteArray RecordText(const BackupGeneration& g) {
    QByteArray out = QByteArray(kRecordHeader) + '\n';
    out += "CAS " + g.made.toString(Qt::ISODate).toLatin1() + '\n';
    out += "VELKOST " + QByteArray::number(g.size) + '\n';
    out += "SHA256 " + g.digest + '\n';
    // QMap iterates in key order, so the table lines come out sorted by name.
    for (auto it = g.rows.cbegin(); it != g.rows.cend(); ++it)
        out += "TABULKA " + it.key().toUtf8() + ' ' + QByteArray::number(it.value()) + '\n';
    out += "KONIEC\n"; // a record cut short lacks it
    return out;
}

bool ParseRecord(const QByteArray& text, BackupGeneration& g) {
    const QList<QByteArray> lines = text.split('\n');
    // The header must be the first line, and a KONIEC line must be present somewhere, so a record
    // cut short is rejected.
    if (lines.value(0) != kRecordHeader || !lines.contains("KONIEC"))
        return false;
    g.rows.clear();
    g.size = -1;
    g.digest.clear();
    g.made = {};
    for (const QByteArray& line : lines) {
        // The value is taken after the last space, so a table name may contain spaces: it is
        // everything between the 8th character and that space. space > 8 requires a non-empty
        // name.
        const int space = line.lastIndexOf(' ');
        const QByteArray value = line.mid(space + 1);
        bool ok = true;
        // Lines that match none of these prefixes, including the header and KONIEC, are ignored.
        if (line.startsWith("CAS "))
            g.made = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
        else if (line.startsWith("VELKOST "))
            g.size = value.toLongLong(&ok);
        else if (line.startsWith("SHA256 "))
            g.digest = value;
        else if (line.startsWith("TABULKA ") && space > 8)
            g.rows.insert(QString::fromUtf8(line.mid(8, space - 8)), value.toLongLong(&ok));
        if (!ok)
            return false;
    }
    // Requires a 64-character hex digest, a positive size and at least one table.
    return g.made.isValid() && g.size > 0 && g.digest.size() == 64 && !g.rows.isEmpty();
}

QList<BackupGeneration> ListGenerations(const QString& folder) {
    QList<BackupGeneration> out;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QDateTime made = GenerationTime(name);
        if (!made.isValid())
            continue;
        BackupGeneration g;
        g.name = name;
        g.path = QDir(folder).filePath(name);
        QFile record(QDir(g.path).filePath(QLatin1String(kBackupRecord)));
        const QFileInfo file(QDir(g.path).filePath(QLatin1String(kBackupFile)));
        // Reads at most 1 MiB of the record. Problems are tried in order: record, then the file's
        // existence, then its size; only the first one is kept.
        if (!record.open(QIODevice::ReadOnly) || !ParseRecord(record.read(1 << 20), g))
            g.problem = QStringLiteral("chýba záznam o overení alebo je poškodený");
        else if (!file.exists())
            g.problem = QStringLiteral("chýba súbor %1").arg(QLatin1String(kBackupFile));
        else if (file.size() != g.size)
            g.problem = QStringLiteral("súbor má %1 bajtov namiesto %2").arg(file.size()).arg(g.size);
        g.verified = g.problem.isEmpty();
        // For damaged generations the real file size is shown instead, which is 0 when the file is
        // missing.
        if (!g.verified)
            g.size = file.size();
        g.made = made; // the name decides the order, whatever a damaged record says
        out << g;
    }
    std::sort(out.begin(), out.end(),
              [](const BackupGeneration& a, const BackupGeneration& b) { return a.name > b.name; });
    return out;
}

// A generation that the listing already marked unverified returns false here and keeps the problem
// found then.
bool CheckGeneration(BackupGeneration& g) {
    if (!g.verified)
        return false;
    const QString file = QDir(g.path).filePath(QLatin1String(kBackupFile));
    QString why;
    // Compares raw bytes: the stored digest is hex text, so it is decoded first.
    if (FileDigest(file) != QByteArray::fromHex(g.digest))
        g.problem = QStringLiteral("obsah súboru sa líši od zapísaného (kontrolný súčet)");
    else if (!CheckDatabaseRows(file, g.rows, &why))
        g.problem = why;
    g.verified = g.problem.isEmpty();
    return g.verified;
}

// Only verified generations can be kept, so every unverified one is in the result as soon as at
// least one verified one exists.
QStringList GenerationsToRemove(const QList<BackupGeneration>& generations) {
    QList<const BackupGeneration*> good;
    for (const BackupGeneration& g : generations)
        if (g.verified)
            good << &g;
    if (good.isEmpty())
        return {};
    std::sort(good.begin(), good.end(),
              [](const BackupGeneration* a, const BackupGeneration* b) { return a->name > b->name; });
    QSet<QString> kept;
    const std::pair<const char*, int> rules[] = {{"day", 7}, {"week", 4}, {"month", 12}};
    // Walking newest first, the first generation of each new period is kept until count periods
    // are reached. For example, with daily backups over 40 days, the day rule keeps the newest 7
    // days, the week rule keeps the newest of each of 4 weeks, and the month rule keeps the newest
    // of each of the 12 latest months that have one. The set counts a generation kept by several
    // rules once.
    for (const auto& [kind, count] : rules) {
        QSet<QString> periods;
        for (const BackupGeneration* g : good) {
            const QString key = Key(QLatin1String(kind), g->made.date());
            if (periods.contains(key))
                continue; // an older one of a period already kept
            // Checked after the duplicate test, so older generations of the last counted period
            // are skipped, not counted.
            if (periods.size() == count)
                break;
            periods.insert(key);
            kept.insert(g->name);
        }
    }
    QStringList out;
    for (const BackupGeneration& g : generations)
        if (!kept.contains(g.name))
            out << g.name;
    return out;
}

bool RemoveGeneration(const QString& folder, const QString& name, QString* error) {
    const QString work = QDir(folder).filePath(QLatin1String(kBackupWorkFolder));
    // The name no longer has 17 characters and lies under the work folder, so after the rename
    // ListGenerations no longer sees this generation.
    const QString leaving = QDir(work).filePath(QStringLiteral("zmazat-") + name);
    // Clears what an earlier removal of the same name, killed before deleting, left behind.
    QDir(leaving).removeRecursively();
    if (!QDir().mkpath(work) || !QDir().rename(QDir(folder).filePath(name), leaving)) {
        if (error)
            *error = QStringLiteral("Záloha %1 sa nedá odstrániť.").arg(name);
        return false;
    }
    SyncFolder(folder);
    QDir(leaving).removeRecursively();
    return true;
}

} // namespace vidoraw
