#include "core/engine/snapshot.h"

#include "core/engine/datacopy.h"
#include "core/engine/table.h"

#include <QDir>
#include <QFile>

namespace vidoraw {

namespace {

constexpr const char* kDatabaseFile = "vidoraw.sqlite";

bool Fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// A server's tables copied one by one into a database file made for them in a folder of its
// own beside targetFile, then named targetFile.
bool CopyThroughEngine(Database& db, const QString& targetFile, QString* error,
                       const std::function<void(int)>& progress) {
    const QString scratch = targetFile + QStringLiteral(".d");
    QDir(scratch).removeRecursively();
    // The file is there before the open: the folder is a local database, never a server's.
    QFile made(QDir(scratch).filePath(QLatin1String(kDatabaseFile)));
    if (!QDir().mkpath(scratch) || !made.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(made.fileName()));
    made.close();
    bool ok = false;
    {
        auto copy = Database::open(scratch, error);
        if (!copy) {
            QDir(scratch).removeRecursively();
            return false;
        }
        const qsizetype total = std::max<qsizetype>(1, db.tableNames().size());
        int done = 0;
        CopyReport report;
        ok = CopyData(db, *copy, report, error, [&](const QString&) {
            if (progress)
                progress(int(100 * done++ / total));
        });
    }
    QFile::remove(targetFile);
    if (ok && !QFile::rename(QDir(scratch).filePath(QLatin1String(kDatabaseFile)), targetFile))
        ok = Fail(error, QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(targetFile));
    QDir(scratch).removeRecursively();
    return ok;
}

} // namespace

bool TakeSnapshot(Database& db, const QString& targetFile, TableRows& rows, QString* error,
                  const std::function<void(int)>& progress) {
    rows.clear();
    // Every writer waits for this lock: the counts and the copy are of one moment.
    WriteLock moment(db);
    if (!moment.ok())
        return Fail(error, moment.error());
    for (const QString& file : db.tableNames()) {
        Table t(&db, file);
        if (!t.open())
            return Fail(error, QStringLiteral("%1: %2").arg(file, t.lastError()));
        rows.insert(file, t.recordCount());
    }
    bool ok;
    if (db.backend().hasDatabaseFile()) {
        DbStatus st;
        ok = db.backend().copyDatabaseFile(
            targetFile,
            [&](int done, int total) {
                if (progress && total > 0)
                    progress(int(qint64(100) * done / total));
            },
            st);
        if (!ok)
            Fail(error, st.message);
    } else {
        ok = CopyThroughEngine(db, targetFile, error, progress);
    }
    moment.rollback(); // nothing was written
    return ok;
}

} // namespace vidoraw
