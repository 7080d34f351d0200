#pragma once
// Whether a database file is sound, looked at before the engine opens it (a restored file
// must not get anything written into it first).
#include <QMap>
#include <QString>

namespace vidoraw {

// Opens the file read-only and runs the database's own check; false with what it found.
bool CheckDatabaseFile(const QString& path, QString* error);

// As CheckDatabaseFile, and the file holds table fileName with exactly rows rows (a table taken
// out of the data, checked against the count it had there).
bool CheckTableFile(const QString& path, const QString& fileName, qint64 rows, QString* error);

// As CheckDatabaseFile, and the file holds every table of rows (by file name) with its count
// (a copy of the whole data, checked against the counts of the moment it was taken).
bool CheckDatabaseRows(const QString& path, const QMap<QString, qint64>& rows, QString* error);

} // namespace vidoraw
