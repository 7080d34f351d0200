/*
 * Checks which work folders exist beside the data. Only if some do, it takes exclusive hold of the
 * database, deletes them and answers the names it actually deleted. Of the kept-aside data, only
 * the ".new" copy is touched, never the folder itself.
 */
#include "maintenance/leftovers.h"

#include "core/engine/database.h"

#include <QDir>

namespace vidoraw {

QStringList RemoveWorkLeftovers(Database& db) {
    const QDir data(db.directory());
    const QString names[] = {QString::fromLatin1(kArchiveWorkFolder),
                             QString::fromLatin1(kRestoreWorkFolder),
                             QString::fromLatin1(kBackupDataWorkFolder),
                             QString::fromLatin1(kKeptAsideFolder) +
                                 QString::fromLatin1(kKeptAsideNewSuffix)};
    QStringList present;
    for (const QString& name : names)
        if (data.exists(name))
            present << name;
    if (present.isEmpty())
        return {};
    // An exclusive hold that the caller already had stays in place; only a hold taken here is
    // released.
    const bool wasExclusive = db.isExclusive();
    if (!db.tryExclusive())
        return {};
    QStringList removed;
    for (const QString& name : present)
        if (QDir(data.filePath(name)).removeRecursively())
            removed << name;
    if (!wasExclusive)
        db.releaseExclusive();
    return removed;
}

} // namespace vidoraw
