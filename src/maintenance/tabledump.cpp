/*
 * Writes one table of a database out as a separate database file and opens such a file again.
 * DumpTable builds the copy in a scratch folder named after the target through MakeDatabaseFile
 * and CopyTable, renames the finished file onto the target and then removes the scratch folder.
 * OpenDump moves a dump into a freshly emptied scratch folder, checks it, opens the folder as a
 * database and requires the named table.
 */
#include "maintenance/tabledump.h"

#include "core/engine/datacopy.h"
#include "core/engine/integrity.h"
#include "core/engine/snapshot.h"
#include "core/safefile.h"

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

// Opening write-only creates the database file or empties an existing one; the file is closed when
// f leaves scope.
bool LocalDatabaseFolder(const QString& directory, QString* error) {
    QFile f(QDir(directory).filePath(QLatin1String(kDatabaseFile)));
    if (QDir().mkpath(directory) && f.open(QIODevice::WriteOnly))
        return true;
    return Fail(error, QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(f.fileName()));
}

bool DumpTable(Database& db, const QString& fileName, const QString& targetFile,
               QString* error) {
    const QString scratch = targetFile + QStringLiteral(".d");
    QString made;
    // The rename runs only after the copy succeeded, so a failed copy leaves the target name
    // untouched.
    const bool ok = MakeDatabaseFile(
                        scratch,
                        [&](Database& copy, QString* why) {
                            qint64 rows = 0;
                            return CopyTable(db, copy, fileName, rows, why);
                        },
                        &made, error) &&
                    RenameFileSynced(made, targetFile, error);
    QDir(scratch).removeRecursively();
    return ok;
}

std::unique_ptr<Database> OpenDump(const QString& file, const QString& scratchDir,
                                   const QString& fileName, QString* error) {
    // The dump is moved, not copied: from here on it exists only inside scratchDir.
    QDir(scratchDir).removeRecursively();
    if (!QDir().mkpath(scratchDir) ||
        !QFile::rename(file, QDir(scratchDir).filePath(QLatin1String(kDatabaseFile)))) {
        Fail(error, QStringLiteral("Súbor %1 sa nedá presunúť.").arg(file));
        return nullptr;
    }
    QString why;
    // A damaged file must not get the engine's catalog written into it: checked first.
    if (!CheckDatabaseFile(QDir(scratchDir).filePath(QLatin1String(kDatabaseFile)), &why)) {
        Fail(error, why);
        return nullptr;
    }
    auto db = Database::open(scratchDir, &why);
    if (!db) {
        Fail(error, why);
        return nullptr;
    }
    if (!db->tableExists(fileName)) {
        Fail(error, QStringLiteral("neobsahuje tabuľku %1").arg(fileName));
        return nullptr;
    }
    return db;
}

} // namespace vidoraw
