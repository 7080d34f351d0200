/*
 * Checks a database file before the engine uses it. OpenReadOnly opens the file read-only and
 * registers the engine's two Slovak collations, so that SQLite can walk indexes built with them.
 * IntegrityProblems then runs SQLite's integrity_check, and CheckDatabaseRows also compares each
 * named table's row count with the expected one. Every path closes the connection before
 * returning. Failures reach the caller only through Fail, which leaves a null error pointer
 * untouched.
 */
#include "core/engine/integrity.h"

#include "core/engine/collation.h"
#include "core/engine/fielddef.h"

#include <QFile>
#include <QStringList>
#include <sqlite3.h>

namespace vidoraw {

namespace {

// The indexes are checked in their own order: the engine's collations are needed.
int CollateSk(void* caseInsensitive, int n1, const void* s1, int n2, const void* s2) {
    // SQLite passes UTF-16 lengths in bytes, so halving them gives the count of char16_t units.
    // The user pointer only tells case-insensitive (non-null) from case-sensitive (null).
    return CompareSlovak(QStringView(static_cast<const char16_t*>(s1), n1 / 2),
                         QStringView(static_cast<const char16_t*>(s2), n2 / 2),
                         caseInsensitive != nullptr);
}

// The file opened read-only with the engine's collations; nullptr with *why.
sqlite3* OpenReadOnly(const QString& path, QString* why) {
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // sqlite3_open_v2 may hand back a handle even on failure; that handle holds the error text and
    // must still be closed. A null handle means the allocation itself failed.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *why = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Static so the pointer given to the case-insensitive collation stays valid as long as the
    // connection lives. Only its non-null address is ever looked at.
    static int on = 1;
    sqlite3_create_collation_v2(db, kCollationSk, SQLITE_UTF16LE, nullptr, CollateSk, nullptr);
    sqlite3_create_collation_v2(db, kCollationSkCi, SQLITE_UTF16LE, &on, CollateSk, nullptr);
    return db;
}

QStringList IntegrityProblems(sqlite3* db) {
    QStringList problems;
    sqlite3_stmt* st = nullptr;
    // Collects every line of integrity_check except the single "ok" that a sound file returns.
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString line =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (line != QLatin1String("ok"))
                problems << line;
        }
    }
    // A failed prepare or step adds SQLite's own message, unless problem lines were already read.
    if (rc != SQLITE_DONE && problems.isEmpty())
        problems << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return problems;
}

// The rows of table sqlName; -1 with *why when it is missing or unreadable.
qint64 CountRows(sqlite3* db, const QString& sqlName, QString* why) {
    QString quoted = sqlName;
    // Doubles embedded double quotes, so the name stays one quoted identifier.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QByteArray sql = "SELECT count(*) FROM \"" + quoted.toUtf8() + '"';
    sqlite3_stmt* st = nullptr;
    qint64 rows = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int64(st, 0);
    else
        *why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return rows;
}

bool Fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

bool CheckDatabaseFile(const QString& path, QString* error) {
    QString why;
    sqlite3* db = OpenReadOnly(path, &why);
    if (!db)
        return Fail(error, why);
    const QStringList problems = IntegrityProblems(db);
    sqlite3_close(db);
    // Only the first five problem lines are reported, joined by newlines.
    return problems.isEmpty() || Fail(error, problems.mid(0, 5).join('\n'));
}

bool CheckTableFile(const QString& path, const QString& fileName, qint64 rows, QString* error) {
    return CheckDatabaseRows(path, {{fileName, rows}}, error);
}

bool CheckDatabaseRows(const QString& path, const QMap<QString, qint64>& rows, QString* error) {
    QString why;
    sqlite3* db = OpenReadOnly(path, &why);
    if (!db)
        return Fail(error, why);
    const QStringList problems = IntegrityProblems(db);
    if (!problems.isEmpty()) {
        sqlite3_close(db);
        return Fail(error, problems.mid(0, 5).join('\n'));
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QString& fileName = it.key();
        // Tables are keyed by file name but counted under the SQL name SqlTableName gives for it.
        // The loop stops at the first table that cannot be read or whose count differs.
        const qint64 found = CountRows(db, SqlTableName(fileName), &why);
        if (found < 0) {
            sqlite3_close(db);
            return Fail(error,
                        QStringLiteral("tabuľka %1 sa v súbore nedá čítať: %2").arg(fileName, why));
        }
        if (found != it.value()) {
            sqlite3_close(db);
            return Fail(error, QStringLiteral("tabuľka %1 má v súbore %2 riadkov namiesto %3")
                                   .arg(fileName)
                                   .arg(found)
                                   .arg(it.value()));
        }
    }
    sqlite3_close(db);
    return true;
}

} // namespace vidoraw
