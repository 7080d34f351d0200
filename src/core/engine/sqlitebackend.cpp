#include "core/engine/backend.h"
#include "core/engine/collation.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUuid>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace vidoraw {

namespace {

// SQLite hands the collation UTF-16LE bytes, so each byte length is halved into a character count:
// n1 = 10 gives a view of 5 characters. The final false asks for a case-sensitive comparison.
int collateCs(void*, int n1, const void* s1, int n2, const void* s2) {
    return CompareSlovak(QStringView(static_cast<const char16_t*>(s1), n1 / 2),
                         QStringView(static_cast<const char16_t*>(s2), n2 / 2), false);
}

// Same as collateCs, but the final true makes the comparison ignore case.
int collateCi(void*, int n1, const void* s1, int n2, const void* s2) {
    return CompareSlovak(QStringView(static_cast<const char16_t*>(s1), n1 / 2),
                         QStringView(static_cast<const char16_t*>(s2), n2 / 2), true);
}

} // namespace

// Masking with 0xff keeps only the primary code, so an extended code such as SQLITE_IOERR_WRITE
// falls into the SQLITE_IOERR case. An empty result tells callers to show the engine's own message
// alone.
QString SqliteFailureText(int code, const QString& file) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Do súboru údajov %1 sa nedá zapisovať: program nemá právo zápisu k "
                              "súboru alebo k jeho priečinku, alebo je disk len na čítanie. "
                              "Požiadajte správcu počítača o nastavenie práv.")
            .arg(file);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Súbor údajov %1 je poškodený. Obnovte údaje z archívu (Systém / "
                              "Obnova) a nepracujte s nimi dovtedy.")
            .arg(file);
    case SQLITE_FULL:
        return QStringLiteral("Na disku so súborom údajov %1 nie je miesto. Uvoľnite miesto na "
                              "disku a skúste to znova.")
            .arg(file);
    case SQLITE_IOERR:
        return QStringLiteral("Súbor údajov %1 sa nedá čítať ani zapisovať (chyba disku). "
                              "Skontrolujte disk a skúste to znova.")
            .arg(file);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Súbor údajov %1 sa nedá otvoriť. Skontrolujte, či priečinok s "
                              "údajmi existuje a či k nemu máte prístup.")
            .arg(file);
    // Unlike the other cases, this text names no file, since the cause is another program rather
    // than the file.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Údaje práve zapisuje iný program. Skúste to o chvíľu znova.");
    default:
        return {}; // the engine's own wording covers it (a constraint names its fields)
    }
}

namespace {

// Holds the lock descriptor, the Qt connection name, the raw handle borrowed from that connection,
// and the statement cache, which owns its statements until close.
class SqliteBackend final : public Backend {
public:
    ~SqliteBackend() override { close(); }

    bool open(const QString& directory, DbStatus& st) override {
        close();
        // Every running program holds the lock file shared; exclusive work holds it alone.
        const QByteArray lockPath =
            QFile::encodeName(QDir(directory).absoluteFilePath(QStringLiteral("vidoraw.lock")));
        // O_CREAT makes the lock file on first use. O_CLOEXEC keeps child processes from
        // inheriting the descriptor and the lock it carries.
        lockFd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFd_ < 0) {
            st = {DbError::Other, QStringLiteral("Súbor zámku %1 sa nedá otvoriť.")
                                      .arg(QString::fromLocal8Bit(lockPath))};
            return false;
        }
        // F_OFD_SETLK does not wait, so a program that holds the exclusive lock makes this fail at
        // once.
        if (!lockFile(F_RDLCK)) {
            st = {DbError::Exclusive, QStringLiteral("Údaje používa iný program výhradne.")};
            closeLockFile();
            return false;
        }
        file_ = QDir(directory).absoluteFilePath(QStringLiteral("vidoraw.sqlite"));
        // A fresh name per backend keeps several backends in one process apart in Qt's connection
        // registry.
        connName_ = QStringLiteral("vidoraw-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // qdb lives in its own scope so that it is destroyed before any later removeDatabase
            // in close.
            QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
            qdb.setDatabaseName(file_);
            if (!qdb.open()) {
                st = {DbError::Other, qdb.lastError().text()};
                QSqlDatabase::removeDatabase(connName_);
                connName_.clear();
                return false;
            }
            // The driver exposes its handle as a QVariant. The type-name check ensures it really
            // is a sqlite3 pointer; otherwise db_ stays null and the check below fails. The handle
            // stays owned by the Qt connection.
            const QVariant h = qdb.driver()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                db_ = *static_cast<sqlite3* const*>(h.data());
        }
        if (!db_) {
            st = {DbError::Other, QStringLiteral("Databázový ovládač nedáva prístup k SQLite.")};
            close();
            return false;
        }
        sqlite3_create_collation_v2(db_, kCollationSk, SQLITE_UTF16LE, nullptr, collateCs,
                                    nullptr);
        sqlite3_create_collation_v2(db_, kCollationSkCi, SQLITE_UTF16LE, nullptr, collateCi,
                                    nullptr);
        // The default busy wait is 5000 ms; beginWrite changes it for one BEGIN and then sets it
        // back.
        sqlite3_busy_timeout(db_, 5000);
        // Text is kept as UTF-16 so the collations compare it without conversion. The change
        // counting triggers make every write keep a statement journal: in memory, not in a
        // temporary file written for each row. Reads use the file mapped into memory instead
        // of copying each page: a list's count walks an index of millions of rows at once.
        for (const char* p : {"PRAGMA encoding='UTF-16le'", "PRAGMA journal_mode=WAL",
                              "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=OFF",
                              "PRAGMA temp_store=MEMORY", "PRAGMA mmap_size=1073741824"}) {
            // Programs starting together on a new file: switching it to the log mode may be
            // refused at once instead of waiting.
            int tries = 0;
            // Only Busy failures are retried. The 101st failure ends the loop, after 100 sleeps of
            // 50 ms, or about 5 s added to each busy timeout.
            while (!exec(QString::fromLatin1(p), {}, st)) {
                if (st.kind != DbError::Busy || ++tries > 100) {
                    close();
                    return false;
                }
                QThread::msleep(50);
            }
        }
        return true;
    }

    // The lock is released first. Cached statements are finalized while db_ still points at the
    // open connection. A second call finds nothing left to free.
    void close() override {
        closeLockFile();
        for (sqlite3_stmt* s : std::as_const(cache_))
            sqlite3_finalize(s);
        cache_.clear();
        db_ = nullptr;
        // An empty connName_ means no Qt connection was ever added, as when open failed on the
        // lock file.
        if (!connName_.isEmpty()) {
            {
                // The false argument fetches the connection without trying to open it.
                QSqlDatabase qdb = QSqlDatabase::database(connName_, false);
                qdb.close();
            }
            QSqlDatabase::removeDatabase(connName_);
            connName_.clear();
        }
    }

    bool isOpen() const override { return db_ != nullptr; }

    // Any result rows are stepped through and thrown away. The statement stays cached and is
    // reset, so it can run again and holds no read lock. lastId and changes are filled only on
    // success.
    bool exec(const QString& sql, const QVariantList& binds, DbStatus& st,
              qint64* lastId = nullptr, int* changes = nullptr) override {
        sqlite3_stmt* s = prepare(sql, st);
        if (!s || !bind(s, binds, st))
            return false;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            // fail reads the error message before the reset can change it.
            fail(rc, st);
            sqlite3_reset(s);
            return false;
        }
        sqlite3_reset(s);
        if (lastId)
            *lastId = sqlite3_last_insert_rowid(db_);
        if (changes)
            *changes = sqlite3_changes(db_);
        st = {};
        return true;
    }

    // row receives each row's values in column order. A false return stops the loop early, and
    // that still counts as success.
    bool query(const QString& sql, const QVariantList& binds,
               const std::function<bool(const QVariantList&)>& row, DbStatus& st) override {
        sqlite3_stmt* s = prepare(sql, st);
        if (!s || !bind(s, binds, st))
            return false;
        // The callback may run other statements, so this one is taken out of the cache.
        cache_.remove(sql);
        int rc;
        const int n = sqlite3_column_count(s);
        QVariantList values;
        values.reserve(n);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            values.clear();
            for (int c = 0; c < n; ++c)
                values << column(s, c);
            if (!row(values)) {
                rc = SQLITE_DONE;
                break;
            }
        }
        const bool ok = rc == SQLITE_DONE;
        if (!ok)
            fail(rc, st);
        else
            st = {};
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // If the callback prepared the same SQL again, the cache already holds that newer
        // statement, so this one is finalized rather than replacing it.
        if (cache_.contains(sql))
            sqlite3_finalize(s);
        else
            cache_.insert(sql, s);
        return ok;
    }

    // Reads only the first column, as int64, of each row. out is cleared first, so after a failure
    // it keeps the rows read before the error.
    bool ids(const QString& sql, const QVariantList& binds, std::vector<qint64>& out,
             DbStatus& st) override {
        out.clear();
        sqlite3_stmt* s = prepare(sql, st);
        if (!s || !bind(s, binds, st))
            return false;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            out.push_back(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            return fail(rc, st);
        st = {};
        return true;
    }

    // IMMEDIATE takes the write lock at once, so a waiting writer waits up to timeoutMs here
    // rather than on its first write. The 5000 ms default is restored whether or not BEGIN
    // succeeded.
    bool beginWrite(int timeoutMs, DbStatus& st) override {
        sqlite3_busy_timeout(db_, timeoutMs);
        const bool ok = exec(QStringLiteral("BEGIN IMMEDIATE"), {}, st);
        sqlite3_busy_timeout(db_, 5000);
        return ok;
    }

    // A failed COMMIT is rolled back, so the connection is not left inside an open transaction.
    bool commit(DbStatus& st) override {
        if (exec(QStringLiteral("COMMIT"), {}, st))
            return true;
        rollback();
        return false;
    }

    // Autocommit being off means a transaction is open; only then is ROLLBACK issued. Its result
    // is ignored.
    void rollback() override {
        if (db_ && !sqlite3_get_autocommit(db_)) {
            // Statements still running would keep the transaction open.
            for (sqlite3_stmt* s : std::as_const(cache_))
                sqlite3_reset(s);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

    // A query error reads as "not found". The callback stops after the first matching row.
    bool tableExists(const QString& sqlName) override {
        bool found = false;
        DbStatus st;
        query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"),
              {sqlName}, [&](const QVariantList&) {
                  found = true;
                  return false;
              },
              st);
        return found;
    }

    QStringList indexNames(const QString& sqlName, DbStatus& st) override {
        QStringList out;
        // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY constraints have a null sql
        // column, so this lists only indexes made by CREATE INDEX.
        query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? "
                             "AND sql IS NOT NULL"),
              {sqlName},
              [&](const QVariantList& r) {
                  out << r[0].toString();
                  return true;
              },
              st);
        return out;
    }

    QString rowIdColumn() const override { return QStringLiteral("rowid"); }

    // 'I', 'N' and 'L' map to INTEGER, 'F' to REAL, and any other code to TEXT.
    QString columnType(const FieldDef& def) const override {
        switch (def.type) {
        case 'I':
        case 'N':
        case 'L':
            return QStringLiteral("INTEGER");
        case 'F':
            return QStringLiteral("REAL");
        default:
            return QStringLiteral("TEXT");
        }
    }

    // Column names are uppercased before quoting. For example, fields a of type 'I' and b of type
    // 'F' give CREATE TABLE with a quoted A of type INTEGER and a quoted B of type REAL.
    QString createTableSql(const QString& sqlName, const FieldDefs& fields) const override {
        QStringList cols;
        for (const FieldDef& f : fields)
            cols << quoteName(f.name.toUpper()) + ' ' + columnType(f);
        return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(sqlName), cols.join(", "));
    }

    QString databaseFile() const override { return file_; }

    bool columnExists(const QString& sqlName, const QString& column) override {
        bool found = false;
        DbStatus st;
        // Names are compared without regard to case, because createTableSql uppercases every
        // column it makes.
        query(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
              {sqlName, column},
              [&](const QVariantList&) {
                  found = true;
                  return false;
              },
              st);
        return found;
    }

    // A list opens on its first window whatever the table's size; the count of a whole table
    // walks the smallest index only.
    int idWindow() const override { return 1024; }
    bool readsSkippedIds() const override { return true; }
    bool countsOpenRangesFast() const override { return true; }

    // Turning the shared lock into an exclusive one fails at once if any other open description
    // holds a shared lock, even one in this same process. releaseExclusive goes back to shared.
    bool tryExclusive() override { return lockFile(F_WRLCK); }
    void releaseExclusive() override { lockFile(F_RDLCK); }

    bool othersConnected() override {
        // Asks whether an exclusive lock would be granted, without taking it.
        struct flock fl{};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // GETLK leaves l_type as F_UNLCK only when no other description holds a conflicting lock;
        // this description's own lock is never reported.
        return lockFd_ >= 0 && ::fcntl(lockFd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    }

    // Because this is always true, TakeSnapshot takes the copyDatabaseFile path for this backend.
    bool hasDatabaseFile() const override { return true; }

    // sameMoment runs its reads inside this deferred transaction, so its counts and the backup
    // below see one snapshot. The transaction is rolled back in every case.
    bool copyDatabaseFile(const QString& targetFile, const std::function<bool()>& sameMoment,
                          const std::function<void(int, int)>& progress, DbStatus& st) override {
        // The read transaction fixes the moment: the log keeps its pages for this connection
        // while others write (a write transaction would keep the copy from reading at all).
        if (!exec(QStringLiteral("BEGIN"), {}, st))
            return false;
        if (!sameMoment()) {
            rollback();
            // TakeSnapshot replaces this generic text with its own reason whenever it has one.
            st = {DbError::Other, QStringLiteral("Údaje sa nedajú čítať.")};
            return false;
        }
        const bool ok = copyFileNow(targetFile, progress, st);
        rollback();
        return ok;
    }

    // Any old target file is removed first, so the backup writes into a new file.
    bool copyFileNow(const QString& targetFile, const std::function<void(int, int)>& progress,
                     DbStatus& st) {
        QFile::remove(targetFile);
        sqlite3* target = nullptr;
        const QByteArray name = QFile::encodeName(targetFile);
        int rc = sqlite3_open_v2(name.constData(), &target,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* b = sqlite3_backup_init(target, "main", db_, "main");
            if (!b) {
                rc = sqlite3_errcode(target);
            } else {
                // Steps of a few pages, so that the caller can show how far it got; the open
                // transaction of this connection keeps the pages those of one moment.
                do {
                    // SQLITE_OK means pages remain and SQLITE_DONE means the copy is complete. Any
                    // other code, including BUSY, ends the loop as an error. progress gets the
                    // pages done and the page total.
                    rc = sqlite3_backup_step(b, 1024);
                    if (progress)
                        progress(sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b),
                                 sqlite3_backup_pagecount(b));
                } while (rc == SQLITE_OK);
                const int finished = sqlite3_backup_finish(b);
                // After a complete copy, the result of finish decides. Otherwise the step's error
                // is kept.
                rc = rc == SQLITE_DONE ? finished : rc;
            }
        }
        // One file on its own, without the log files of the live data's log mode.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // target is null only when open could not even allocate a handle; then only the code's
            // generic text is available.
            const QString technical =
                QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
            const QString said = SqliteFailureText(rc, targetFile);
            st = {DbError::Other, said.isEmpty() ? technical : said + u'\n' + technical};
        }
        // A close error is reported only when nothing failed before it. Closing a null handle does
        // nothing.
        if (sqlite3_close(target) != SQLITE_OK && rc == SQLITE_OK) {
            rc = SQLITE_IOERR;
            st = {DbError::Other, SqliteFailureText(rc, targetFile)};
        }
        if (rc != SQLITE_OK) {
            // On any failure the partly written target is deleted.
            QFile::remove(targetFile);
            return false;
        }
        st = {};
        return true;
    }

    // Makes one trigger each for insert, update and delete, named by the event's initial. For
    // table T and catalog C, T__CHANGES_I adds 1 to CHANGES in C's row whose TBL is 'T'. Quotes in
    // the literal are doubled, so O'X becomes 'O''X'.
    QStringList countChangesSql(const QString& sqlName, const QString& catalog) const override {
        QString literal = sqlName;
        literal.replace('\'', QStringLiteral("''"));
        QStringList out;
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            const QString name = sqlName + QStringLiteral("__CHANGES_") + QLatin1Char(event[0]);
            out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN UPDATE %4 "
                                  "SET CHANGES = CHANGES + 1 WHERE TBL = '%5'; END")
                       .arg(quoteName(name), QLatin1String(event), quoteName(sqlName),
                            quoteName(catalog), literal);
        }
        return out;
    }

    QStringList tablesCountingChanges(DbStatus& st) override {
        // The delete trigger is made last, in the same transaction as the other two.
        QStringList out;
        // The query relies on the trigger names built in countChangesSql.
        query(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='trigger' AND "
                             "name = tbl_name || '__CHANGES_D'"),
              {},
              [&](const QVariantList& r) {
                  out << r[0].toString();
                  return true;
              },
              st);
        return out;
    }

    QString collated(const QString& expr, bool ci) const override {
        return dialect_.collated(expr, ci);
    }
    QString prefix(const QString& expr, int n) const override { return dialect_.prefix(expr, n); }

private:
    // A statement already cached for the exact SQL text is returned as it is. A new one is
    // prepared from UTF-16, with its byte length twice the character count, and is cached.
    sqlite3_stmt* prepare(const QString& sql, DbStatus& st) {
        if (!db_) {
            st = {DbError::Other, QStringLiteral("Databáza nie je otvorená.")};
            return nullptr;
        }
        auto it = cache_.constFind(sql);
        if (it != cache_.constEnd())
            return *it;
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare16_v3(db_, sql.utf16(), int(sql.size() * 2),
                                            SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) {
            fail(rc, st);
            return nullptr;
        }
        cache_.insert(sql, s);
        return s;
    }

    // Old bindings are cleared first, and positions are 1-based. Invalid and null values bind as
    // NULL, integers and bools as int64 (true is 1), doubles as REAL, and anything else as its
    // string form. SQLITE_TRANSIENT makes SQLite copy that string, since t is destroyed at the end
    // of the branch.
    bool bind(sqlite3_stmt* s, const QVariantList& binds, DbStatus& st) {
        sqlite3_clear_bindings(s);
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant& v = binds[i];
            int rc;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(s, i + 1);
            } else {
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::ULongLong:
                case QMetaType::Bool:
                    rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(s, i + 1, v.toDouble());
                    break;
                default: {
                    const QString t = v.toString();
                    rc = sqlite3_bind_text16(s, i + 1, t.utf16(), int(t.size() * 2),
                                             SQLITE_TRANSIENT);
                }
                }
            }
            if (rc != SQLITE_OK) {
                fail(rc, st);
                return false;
            }
        }
        return true;
    }

    // Integers come back as qint64 and NULL as an invalid QVariant. Any other type, text or blob,
    // is read as UTF-16 text, its byte count halved into characters.
    static QVariant column(sqlite3_stmt* s, int c) {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(s, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, c);
        case SQLITE_NULL:
            return QVariant();
        default: {
            const void* p = sqlite3_column_text16(s, c);
            const int n = sqlite3_column_bytes16(s, c);
            return QString(reinterpret_cast<const QChar*>(p), n / 2);
        }
        }
    }

    // Always returns false, so callers can return its result directly. BUSY and LOCKED map to Busy
    // and CONSTRAINT to Constraint. The message is the user text, a newline, then the engine's
    // text.
    bool fail(int rc, DbStatus& st) {
        const int base = rc & 0xff;
        st.kind = (base == SQLITE_BUSY || base == SQLITE_LOCKED) ? DbError::Busy
                  : base == SQLITE_CONSTRAINT                    ? DbError::Constraint
                                                                 : DbError::Other;
        const QString technical =
            QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        const QString said = SqliteFailureText(base, file_);
        st.message = said.isEmpty() ? technical : said + u'\n' + technical;
        return false;
    }

    // l_len 0 covers the whole file whatever its size. SETLK does not wait, and a new type on the
    // same description replaces the lock held before.
    bool lockFile(short type) {
        struct flock fl{};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 0;
        return lockFd_ >= 0 && ::fcntl(lockFd_, F_OFD_SETLK, &fl) == 0;
    }

    // Closing the descriptor releases every lock held through it.
    void closeLockFile() {
        if (lockFd_ >= 0)
            ::close(lockFd_);
        lockFd_ = -1;
    }

    SqliteDialect dialect_;
    int lockFd_ = -1;
    QString file_;
    QString connName_;
    sqlite3* db_ = nullptr;
    // Keyed by the exact SQL text, so statements that differ only in spacing are cached
    // separately.
    QHash<QString, sqlite3_stmt*> cache_;
};

} // namespace

// The backend starts closed; open must succeed before anything else is called.
std::unique_ptr<Backend> MakeSqliteBackend() { return std::make_unique<SqliteBackend>(); }

} // namespace vidoraw
