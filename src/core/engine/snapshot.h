#pragma once
// The whole of the data as of one moment, in a database file of its own: the file's own copy
// of its pages, or every table of a server copied through the engine.
#include "core/engine/database.h"

#include <QMap>
#include <functional>

namespace vidoraw {

// Makes a new database file in folder (emptied first) through the engine: fill writes its
// tables. The file is a local database, never a server's; on true it is complete and closed,
// its path in *made, for the caller to move where it belongs.
[[nodiscard]] bool MakeDatabaseFile(const QString& folder,
                                    const std::function<bool(Database& db, QString* error)>& fill,
                                    QString* made, QString* error);

// Row counts by table file name, taken in the same moment as the copy.
using TableRows = QMap<QString, qint64>;

// Writes every table of db into targetFile (replacing it) as of one moment: a database file
// is copied in a read transaction (others go on writing), a server's tables under the write
// lock. rows receives each table's count of that moment. progress (optional) hears the share
// done, 0 to 100.
[[nodiscard]] bool TakeSnapshot(Database& db, const QString& targetFile, TableRows& rows,
                                QString* error, const std::function<void(int percent)>& progress = {});

} // namespace vidoraw
