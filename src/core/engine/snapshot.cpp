#include "core/engine/snapshot.h"

#include "core/engine/datacopy.h"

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

} // namespace

bool MakeDatabaseFile(const QString& folder,
                      const std::function<bool(Database&, QString*)>& fill, QString* made,
                      QString* error) {
    QDir(folder).removeRecursively();
    // The file is there before the open: the folder is a local database, never a server's.
    QFile file(QDir(folder).filePath(QLatin1String(kDatabaseFile)));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(file.fileName()));
    file.close();
    auto db = Database::open(folder, error);
    if (!db || !fill(*db, error))
        return false;
    *made = file.fileName();
    return true;
}

namespace {

// A server's tables copied one by one into a database file.
bool CopyThroughEngine(Database& db, const QString& targetFile, QString* error,
                       const std::function<void(int)>& progress) {
    const QString scratch = targetFile + QStringLiteral(".d");
    QString made;
    bool ok = MakeDatabaseFile(
        scratch,
        [&](Database& copy, QString* why) {
            const qsizetype total = std::max<qsizetype>(1, db.tableNames().size());
            int done = 0;
            CopyReport report;
            return CopyData(db, copy, report, why, [&](const QString&) {
                if (progress)
                    progress(int(100 * done++ / total));
            });
        },
        &made, error);
    QFile::remove(targetFile);
    if (ok && !QFile::rename(made, targetFile))
        ok = Fail(error, QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(targetFile));
    QDir(scratch).removeRecursively();
    return ok;
}

} // namespace

bool TakeSnapshot(Database& db, const QString& targetFile, TableRows& rows, QString* error,
                  const std::function<void(int)>& progress) {
    rows.clear();
    Backend& b = db.backend();
    QString why;
    // The counts are read in the moment of the copy, so that the copy can be checked by them.
    const auto count = [&] {
        for (const QString& file : db.tableNames()) {
            qint64 n = -1;
            DbStatus st;
            b.query(QStringLiteral("SELECT count(*) FROM %1").arg(b.quoteName(SqlTableName(file))),
                    {},
                    [&](const QVariantList& r) {
                        n = r.value(0).toLongLong();
                        return false;
                    },
                    st);
            if (n < 0) {
                why = QStringLiteral("%1: %2").arg(file, st.message);
                return false;
            }
            rows.insert(file, n);
        }
        return true;
    };
    if (b.hasDatabaseFile()) {
        DbStatus st;
        const bool ok = b.copyDatabaseFile(
            targetFile, count,
            [&](int done, int total) {
                if (progress && total > 0)
                    progress(int(qint64(100) * done / total));
            },
            st);
        return ok || Fail(error, why.isEmpty() ? st.message : why);
    }
    // A server: every writer waits for this lock, so that the tables copied one by one are
    // of one moment.
    WriteLock moment(db);
    if (!moment.ok())
        return Fail(error, moment.error());
    const bool ok = count() ? CopyThroughEngine(db, targetFile, error, progress) : Fail(error, why);
    moment.rollback(); // nothing was written
    return ok;
}

} // namespace vidoraw
