/*
 * Keeps a catalog of table definitions and runs write transactions on top of a Backend. open
 * chooses SQLite or PostgreSQL from the directory's server settings, then ensureCatalog creates
 * the three catalog tables and has the database count row changes. info reads a table's fields and
 * indexes from the catalog into the tables_ cache. An entry leaves the cache when its DEFS counter
 * changes, when a write rolls back, or after a redefinition. Writes nest through writeDepth_: only
 * the outermost beginWrite takes the backend's lock, and only the outermost commitWrite commits
 * and emits tableChanged for each table noted. WriteLock ties one such write to a scope.
 */
#include "core/engine/database.h"

#include "core/engine/fsguard.h"
#include "core/engine/serversettings.h"

#include <QDateTime>
#include <QDir>

namespace vidoraw {

namespace {
// One row per table: TBL is the SQL name, FILENAME the name callers use, CHANGES counts row
// changes and DEFS counts definition changes.
const QString kTables = QStringLiteral("_VR_TABLES");
// One row per field of each table, in the order given by POS.
const QString kFields = QStringLiteral("_VR_FIELDS");
// One row per index, with its fields joined by ";" and its options as text.
const QString kIndexes = QStringLiteral("_VR_INDEXES");
// Catalog tables in SQL: quoted, so that every database system keeps their capitals.
QString Q(const Backend& b, const QString& name) { return b.quoteName(name); }

// For example, sqlName "OKRESD" with a secondary index "Okres" at position 1 gives
// "OKRESD__1_OKRES", and a primary at position 0 gives "OKRESD__0_PRIMARY". The position keeps two
// indexes of the same name apart.
QString indexSqlName(const QString& sqlName, const IndexDef& idx, int position) {
    return sqlName + QStringLiteral("__") + QString::number(position) + '_' +
           (idx.primary ? QStringLiteral("PRIMARY") : idx.name.toUpper());
}
} // namespace

Database::~Database() {
    if (backend_) {
        // An open write is rolled back explicitly before the connection is closed.
        if (writeDepth_ > 0)
            backend_->rollback();
        backend_->close();
    }
}

// Answers null, with the reason in *error when error is given, for invalid server settings, a
// directory that fails the local file system check, or a backend that will not open.
std::unique_ptr<Backend> Database::openBackend(const QString& directory, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<Backend>();
    };
    ServerSettings server;
    QString why;
    std::unique_ptr<Backend> backend;
    switch (ReadServerSettings(directory, server, &why)) {
    case ServerChoice::Invalid:
        return fail(why);
    case ServerChoice::Server:
        backend = MakePostgresBackend(server);
        break;
    case ServerChoice::LocalFile:
        // Several workstations on one shared folder would break the file's locking.
        if (!LocalFileSystemCheck(directory, &why))
            return fail(why);
        backend = MakeSqliteBackend();
        break;
    }
    DbStatus st;
    if (!backend->open(directory, st)) {
        // Exclusive use by another program gets its own message; any other failure passes on the
        // backend's text.
        if (st.kind == DbError::Exclusive)
            return fail(QStringLiteral("Údaje práve výhradne používa iný užívateľ (reindexácia, "
                                       "archivácia alebo obnova). Skúste to neskôr."));
        return fail(QStringLiteral("Databáza sa nedá otvoriť: %1").arg(st.message));
    }
    return backend;
}

std::unique_ptr<Database> Database::open(const QString& directory, QString* error) {
    QDir dir(directory);
    // A missing directory is created first; the database cannot be opened without it.
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath())) {
        if (error)
            *error = QStringLiteral("Adresár údajov %1 sa nedá vytvoriť.").arg(directory);
        return nullptr;
    }
    std::unique_ptr<Database> db(new Database);
    db->dir_ = dir.absolutePath();
    db->backend_ = openBackend(db->dir_, error);
    // On failure the half-built Database is destroyed here, and its destructor closes a backend
    // that did open.
    if (!db->backend_ || !db->ensureCatalog(error))
        return nullptr;
    return db;
}

namespace {
// Tables in the catalog that the database does not count changes of yet (made by an older
// version of the program).
QStringList UncountedTables(Backend& b, DbStatus& st) {
    // When the list of counted tables cannot be read, the empty list goes back with st failed, and
    // callers test st before they use it.
    const QStringList counted = b.tablesCountingChanges(st);
    QStringList out;
    if (!st.ok())
        return out;
    b.query(QStringLiteral("SELECT TBL FROM %1").arg(Q(b, kTables)), {},
            [&](const QVariantList& r) {
                const QString t = r[0].toString();
                if (!counted.contains(t))
                    out << t;
                return true;
            },
            st);
    return out;
}

// A _VR_TABLES without the DEFS column comes from an older catalog, so the catalog counts as
// incomplete.
bool HasDefinitionCounter(Backend& b) { return b.columnExists(kTables, QStringLiteral("DEFS")); }
} // namespace

// A read-only test with no write lock, so that opening an up-to-date catalog never waits for other
// writers.
bool Database::catalogComplete() {
    if (!backend_->tableExists(kTables) || !backend_->tableExists(kFields) ||
        !backend_->tableExists(kIndexes) || !HasDefinitionCounter(*backend_))
        return false;
    DbStatus st;
    const QStringList uncounted = UncountedTables(*backend_, st);
    return st.ok() && uncounted.isEmpty();
}

bool Database::ensureCatalog(QString* error) {
    if (catalogComplete())
        return true;
    // Checked again inside the lock: another program may be completing it at the same time.
    return runWrite(
        [&](DbStatus& st) {
            const QString integer = backend_->integerType();
            if (!backend_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TBL TEXT PRIMARY "
                                               "KEY, FILENAME TEXT, CHANGES %2, DEFS %2 DEFAULT 0)")
                                    .arg(Q(*backend_, kTables), integer),
                                {}, st) ||
                !backend_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TBL TEXT, POS "
                                               "%2, NAME TEXT, TYPE TEXT, SIZE %2)")
                                    .arg(Q(*backend_, kFields), integer),
                                {}, st) ||
                !backend_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TBL TEXT, POS "
                                               "%2, NAME TEXT, FIELDS TEXT, OPTIONS TEXT)")
                                    .arg(Q(*backend_, kIndexes), integer),
                                {}, st))
                return false;
            // DEFAULT 0 gives every table already in the catalog a definition counter of zero.
            if (!HasDefinitionCounter(*backend_) &&
                !backend_->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN DEFS %2 DEFAULT 0")
                                    .arg(Q(*backend_, kTables), integer),
                                {}, st))
                return false;
            const QStringList uncounted = UncountedTables(*backend_, st);
            if (!st.ok())
                return false;
            // A table still named in the catalog but missing from the database is skipped, because
            // triggers cannot be set on it.
            for (const QString& t : uncounted) {
                if (!backend_->tableExists(t))
                    continue;
                for (const QString& sql : backend_->countChangesSql(t, kTables))
                    if (!backend_->exec(sql, {}, st))
                        return false;
            }
            return true;
        },
        error);
}

// Adds one to CHANGES and notes the table, so that tableChanged reaches it after the commit. It
// must run inside a write.
bool Database::countRowChanges(const QString& sqlName, DbStatus& st) {
    noteChange(sqlName);
    return backend_->exec(
        QStringLiteral("UPDATE %1 SET CHANGES = CHANGES + 1 WHERE TBL = ?").arg(Q(*backend_, kTables)),
        {sqlName}, st);
}

// COALESCE starts a NULL DEFS at 0. CHANGES grows too, so cursors that watch only row changes also
// notice the redefinition.
bool Database::countDefinitionChange(const QString& sqlName, DbStatus& st) {
    noteChange(sqlName);
    return backend_->exec(QStringLiteral("UPDATE %1 SET CHANGES = CHANGES + 1, DEFS = "
                                         "COALESCE(DEFS, 0) + 1 WHERE TBL = ?")
                              .arg(Q(*backend_, kTables)),
                          {sqlName}, st);
}

// A failing work step rolls back, and the reason comes from st. Inside an outer write,
// rollbackWrite only marks the write as failed, so the outer commit then fails as well.
bool Database::runWrite(const std::function<bool(DbStatus&)>& work, QString* error) {
    if (!beginWrite(error))
        return false;
    DbStatus st;
    if (!work(st)) {
        rollbackWrite();
        if (error)
            *error = st.message;
        return false;
    }
    return commitWrite(error);
}

// Answers a pointer into tables_. It goes stale when changeState, redefineIndexes, addField,
// dropTable or a rollback removes the entry, so callers use it before any such call.
Database::TableInfo* Database::info(const QString& fileName) {
    const QString sqlName = SqlTableName(fileName);
    auto it = tables_.find(sqlName);
    if (it != tables_.end())
        return &*it;
    // Checked first, so a name with no table in the database never reaches the catalog queries.
    if (!backend_->tableExists(sqlName))
        return nullptr;
    TableInfo t;
    DbStatus st;
    // The counter first: a change landing while the rest is read shows as a newer counter.
    backend_->query(QStringLiteral("SELECT FILENAME, DEFS FROM %1 WHERE TBL=?").arg(Q(*backend_, kTables)),
                    {sqlName},
                    [&](const QVariantList& r) {
                        t.fileName = r[0].toString();
                        t.definition = r[1].toLongLong();
                        // Answering false stops after the first row, since TBL is the catalog's
                        // primary key.
                        return false;
                    },
                    st);
    backend_->query(
        QStringLiteral("SELECT NAME, TYPE, SIZE FROM %1 WHERE TBL=? ORDER BY POS").arg(Q(*backend_, kFields)),
        {sqlName},
        [&](const QVariantList& r) {
            FieldDef f;
            f.name = r[0].toString();
            const QString type = r[1].toString();
            // Each type is stored as one letter; an empty stored type becomes 'U'.
            f.type = type.isEmpty() ? 'U' : type.at(0).toLatin1();
            f.size = r[2].toInt();
            t.fields << f;
            return true;
        },
        st);
    backend_->query(QStringLiteral("SELECT NAME, FIELDS, OPTIONS FROM %1 WHERE TBL=? ORDER BY POS")
                        .arg(Q(*backend_, kIndexes)),
                    {sqlName},
                    [&](const QVariantList& r) {
                        IndexDef d;
                        d.name = r[0].toString();
                        // Reverses the ";" join that createTable and redefineIndexes write.
                        d.fields = SplitFieldList(r[1].toString());
                        d.setOptions(r[2].toString());
                        t.indexes << d;
                        return true;
                    },
                    st);
    if (t.fields.isEmpty())
        return nullptr; // a table the engine did not create
    return &*tables_.insert(sqlName, t);
}

bool Database::tableExists(const QString& fileName) { return info(fileName) != nullptr; }

// Failures of the query are not reported; the list then holds the rows read so far, possibly none.
QStringList Database::tableNames() {
    QStringList out;
    DbStatus st;
    backend_->query(QStringLiteral("SELECT FILENAME FROM %1 ORDER BY TBL").arg(Q(*backend_, kTables)), {},
                    [&](const QVariantList& r) {
                        out << r[0].toString();
                        return true;
                    },
                    st);
    return out;
}

FieldDefs Database::fieldDefs(const QString& fileName) {
    TableInfo* t = info(fileName);
    return t ? t->fields : FieldDefs();
}

IndexDefs Database::indexDefs(const QString& fileName) {
    TableInfo* t = info(fileName);
    return t ? t->indexes : IndexDefs();
}

// Answers the fields of the first primary index, or an empty list when the table is unknown or has
// no primary index.
QStringList Database::primaryFields(const QString& fileName) {
    TableInfo* t = info(fileName);
    if (t)
        for (const IndexDef& i : t->indexes)
            if (i.primary)
                return i.fields;
    return {};
}

// Builds the SQL column list of an index. Example: table fields KOD and OKRES, primary on KOD, and
// a non-unique, case-insensitive index on OKRES. The columns become OKRES (case-insensitive
// collation), then KOD, then the row id where rowIdInIndexes is true. The descending flag applies
// to every column, the appended ones included.
bool Database::createIndexSql(const QString& sqlName, const TableInfo& t, const IndexDef& idx,
                              int position, DbStatus& st) {
    QStringList cols;
    QStringList used;
    auto column = [&](const QString& field, bool ci, bool desc) -> bool {
        const int fi = FindField(t.fields, field);
        if (fi < 0) {
            st = {DbError::Other, QStringLiteral("Index %1: pole %2 neexistuje.")
                                      .arg(idx.primary ? QStringLiteral("primárny") : idx.name,
                                           field)};
            return false;
        }
        const FieldDef& f = t.fields[fi];
        // Columns are upper-case in SQL, whatever case the definition uses.
        QString c = backend_->quoteName(f.name.toUpper());
        if (f.isText())
            c = backend_->collated(c, ci);
        cols << backend_->orderTerm(c, desc);
        used << f.name.toUpper();
        return true;
    };
    if (idx.fields.isEmpty()) {
        st = {DbError::Other, QStringLiteral("Index bez polí.")};
        return false;
    }
    for (const QString& f : idx.fields)
        if (!column(f, idx.caseInsensitive && !idx.primary, idx.descending))
            return false;
    // Unique indexes take only their own fields: appending the primary key would make UNIQUE cover
    // more columns and let repeated keys in.
    if (!idx.unique) {
        // Equal keys follow each other in primary-key order.
        for (const IndexDef& p : t.indexes)
            if (p.primary)
                for (const QString& f : p.fields)
                    if (!used.contains(f.toUpper()) && !column(f, false, idx.descending))
                        return false;
        // The cursor's last tie-breaker, where the database does not keep it in every index.
        if (backend_->rowIdInIndexes())
            cols << backend_->orderTerm(backend_->rowIdColumn(), idx.descending);
    }
    if (backend_->exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                           .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
                                backend_->quoteName(indexSqlName(sqlName, idx, position)),
                                backend_->quoteName(sqlName), cols.join(", ")),
                       {}, st))
        return true;
    // A constraint failure while creating a unique index means the existing rows already repeat
    // the key. The message then names the table and the fields concerned.
    if (st.kind == DbError::Constraint)
        st.message = idx.primary ? QStringLiteral("V tabuľke %1 sa opakuje hodnota primárneho "
                                                  "kľúča %2.")
                                       .arg(t.fileName, idx.fields.join(';'))
                                 : QStringLiteral("V tabuľke %1 sa opakuje hodnota jedinečného "
                                                  "indexu %2 (%3).")
                                       .arg(t.fileName, idx.name, idx.fields.join(';'));
    return false;
}

bool Database::createTable(const QString& fileName, const FieldDefs& fields,
                           const IndexDefs& indexes, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString sqlName = SqlTableName(fileName);
    // A leading "_" is kept for the catalog tables, whose names all start with it.
    if (sqlName.isEmpty() || sqlName.startsWith('_'))
        return fail(QStringLiteral("Nesprávne meno tabuľky %1.").arg(fileName));
    if (fields.isEmpty())
        return fail(QStringLiteral("Tabuľka %1 nemá polia.").arg(fileName));
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        // Only the field types A, I, N, L, F, D, T and M are accepted.
        if (f.name.isEmpty() || !QByteArray("AINLFDTM").contains(f.type))
            return fail(QStringLiteral("Nesprávna definícia poľa %1.").arg(f.toText()));
        // Each field is compared with the ones before it, so the second of two equal names is the
        // one reported.
        if (FindField(fields.mid(0, i), f.name) >= 0)
            return fail(QStringLiteral("Pole %1 je definované dvakrát.").arg(f.name));
        // The name of the hidden row id column is refused whatever its case.
        if (f.name.compare(backend_->rowIdColumn(), Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("Meno poľa %1 je vyhradené.").arg(f.name));
    }
    int primaries = 0;
    for (const IndexDef& i : indexes)
        primaries += i.primary ? 1 : 0;
    // A table may have at most one primary index.
    if (primaries > 1)
        return fail(QStringLiteral("Tabuľka %1 má viac primárnych indexov.").arg(fileName));
    if (backend_->tableExists(sqlName))
        return fail(QStringLiteral("Tabuľka %1 už existuje.").arg(fileName));

    // A table made again under the same name must not pass for the one it replaced.
    TableInfo t{fileName, fields, {}, QDateTime::currentMSecsSinceEpoch()};
    // The primary index goes first so that secondary ones can append its fields.
    for (const IndexDef& i : indexes)
        if (i.primary)
            t.indexes << i;
    for (const IndexDef& i : indexes)
        if (!i.primary)
            t.indexes << i;
    // The table, its change counting, its catalog rows and its indexes are created in one write,
    // so a failure at any step leaves none of them behind.
    const bool ok = runWrite(
        [&](DbStatus& st) {
            if (!backend_->exec(backend_->createTableSql(sqlName, fields), {}, st))
                return false;
            for (const QString& sql : backend_->countChangesSql(sqlName, kTables))
                if (!backend_->exec(sql, {}, st))
                    return false;
            // POS records the field's place in the order the fields were given.
            for (int i = 0; i < fields.size(); ++i)
                if (!backend_->exec(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?)").arg(Q(*backend_, kFields)),
                                    {sqlName, i, fields[i].name, QString(QChar(fields[i].type)),
                                     fields[i].size},
                                    st))
                    return false;
            // Positions follow t.indexes, so a primary index, when there is one, is always
            // position 0.
            for (int i = 0; i < t.indexes.size(); ++i) {
                const IndexDef& d = t.indexes[i];
                if (!createIndexSql(sqlName, t, d, i, st) ||
                    !backend_->exec(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?)").arg(Q(*backend_, kIndexes)),
                                    {sqlName, i, d.name, d.fields.join(';'), d.options()}, st))
                    return false;
            }
            // CHANGES starts at 0, and DEFS starts at the creation time in milliseconds.
            return backend_->exec(QStringLiteral("INSERT INTO %1 (TBL, FILENAME, CHANGES, DEFS) "
                                                 "VALUES (?,?,0,?)")
                                      .arg(Q(*backend_, kTables)),
                                  {sqlName, fileName, t.definition}, st);
        },
        error);
    // The cache is filled only after a successful commit.
    if (ok)
        tables_.insert(sqlName, t);
    return ok;
}

// The new index is added to the existing ones and the whole set is rebuilt through
// redefineIndexes.
bool Database::addIndex(const QString& fileName, const IndexDef& index, QString* error) {
    TableInfo* t = info(fileName);
    if (!t) {
        if (error)
            *error = QStringLiteral("Tabuľka %1 neexistuje.").arg(fileName);
        return false;
    }
    IndexDefs all = t->indexes;
    all << index;
    return redefineIndexes(fileName, all, error);
}

// Drops every index the backend lists for the table and deletes its catalog rows. It then
// recreates all of them, primary first, with new positions, and raises DEFS, all in one write.
bool Database::redefineIndexes(const QString& fileName, const IndexDefs& indexes,
                               QString* error) {
    TableInfo* t = info(fileName);
    if (!t) {
        if (error)
            *error = QStringLiteral("Tabuľka %1 neexistuje.").arg(fileName);
        return false;
    }
    const QString sqlName = SqlTableName(fileName);
    // next only feeds createIndexSql its fields and indexes; the cache entry is dropped afterwards
    // anyway.
    TableInfo next{t->fileName, t->fields, {}};
    for (const IndexDef& i : indexes)
        if (i.primary)
            next.indexes << i;
    for (const IndexDef& i : indexes)
        if (!i.primary)
            next.indexes << i;
    const bool ok = runWrite(
        [&](DbStatus& st) {
            const QStringList old = backend_->indexNames(sqlName, st);
            if (!st.ok())
                return false;
            for (const QString& o : old)
                if (!backend_->exec(QStringLiteral("DROP INDEX %1").arg(backend_->quoteName(o)), {},
                                    st))
                    return false;
            if (!backend_->exec(QStringLiteral("DELETE FROM %1 WHERE TBL=?").arg(Q(*backend_, kIndexes)),
                                {sqlName}, st))
                return false;
            for (int i = 0; i < next.indexes.size(); ++i) {
                const IndexDef& d = next.indexes[i];
                if (!createIndexSql(sqlName, next, d, i, st) ||
                    !backend_->exec(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?)").arg(Q(*backend_, kIndexes)),
                                    {sqlName, i, d.name, d.fields.join(';'), d.options()}, st))
                    return false;
            }
            return countDefinitionChange(sqlName, st);
        },
        error);
    // The cache entry goes even when the write fails.
    tables_.remove(sqlName); // read again with its new counter
    return ok;
}

// The new column is added at the end, in upper case, and the catalog records it at the next
// position. Example: a table of 2 fields gets POS 2.
bool Database::addField(const QString& fileName, const FieldDef& field, QString* error) {
    TableInfo* t = info(fileName);
    if (!t) {
        if (error)
            *error = QStringLiteral("Tabuľka %1 neexistuje.").arg(fileName);
        return false;
    }
    if (FindField(t->fields, field.name) >= 0) {
        if (error)
            *error = QStringLiteral("Pole %1 už existuje.").arg(field.name);
        return false;
    }
    const QString sqlName = SqlTableName(fileName);
    const int pos = int(t->fields.size());
    const bool ok = runWrite(
        [&](DbStatus& st) {
            return backend_->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                      .arg(backend_->quoteName(sqlName),
                                           backend_->quoteName(field.name.toUpper()),
                                           backend_->columnType(field)),
                                  {}, st) &&
                   backend_->exec(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?)").arg(Q(*backend_, kFields)),
                                  {sqlName, pos, field.name, QString(QChar(field.type)), field.size},
                                  st) &&
                   countDefinitionChange(sqlName, st);
        },
        error);
    tables_.remove(sqlName);
    return ok;
}

// Deletes every row in one statement, and the whole deletion counts as one row change.
bool Database::emptyTable(const QString& fileName, QString* error) {
    if (!info(fileName)) {
        if (error)
            *error = QStringLiteral("Tabuľka %1 neexistuje.").arg(fileName);
        return false;
    }
    const QString sqlName = SqlTableName(fileName);
    return runWrite(
        [&](DbStatus& st) {
            return backend_->exec(
                       QStringLiteral("DELETE FROM %1").arg(backend_->quoteName(sqlName)), {}, st) &&
                   countRowChanges(sqlName, st);
        },
        error);
}

// The cache entry goes first. DROP TABLE IF EXISTS still lets the catalog rows be removed when the
// table itself is already gone.
bool Database::dropTable(const QString& fileName, QString* error) {
    const QString sqlName = SqlTableName(fileName);
    tables_.remove(sqlName);
    return runWrite(
        [&](DbStatus& st) {
            return backend_->exec(QStringLiteral("DROP TABLE IF EXISTS %1")
                                      .arg(backend_->quoteName(sqlName)),
                                  {}, st) &&
                   backend_->exec(QStringLiteral("DELETE FROM %1 WHERE TBL=?").arg(Q(*backend_, kFields)),
                                  {sqlName}, st) &&
                   backend_->exec(QStringLiteral("DELETE FROM %1 WHERE TBL=?").arg(Q(*backend_, kIndexes)),
                                  {sqlName}, st) &&
                   backend_->exec(QStringLiteral("DELETE FROM %1 WHERE TBL=?").arg(Q(*backend_, kTables)),
                                  {sqlName}, st);
        },
        error);
}

// Only the outermost call waits for the backend's lock, up to lockTimeoutMs_, and resets the
// failure flag and the change bookkeeping. Nested calls only deepen writeDepth_.
bool Database::beginWrite(QString* error, DbError* kind) {
    if (writeDepth_ == 0) {
        DbStatus st;
        if (!backend_->beginWrite(lockTimeoutMs_, st)) {
            if (error)
                *error = st.kind == DbError::Busy
                             ? QStringLiteral("Tabuľku práve zapisuje iný užívateľ.")
                             : st.message;
            if (kind)
                *kind = st.kind;
            return false;
        }
        writeFailed_ = false;
        pendingChanged_.clear();
        writeRows_.clear();
    }
    ++writeDepth_;
    return true;
}

// Example: beginWrite twice, then rollbackWrite, leaves depth 1 with writeFailed_ set. The next
// commitWrite reaches depth 0, rolls the whole write back and answers false. With no write open it
// answers true and does nothing.
bool Database::commitWrite(QString* error, DbError* kind) {
    if (writeDepth_ == 0)
        return true;
    if (--writeDepth_ > 0)
        return !writeFailed_;
    if (writeFailed_) {
        backend_->rollback();
        writeFailed_ = false;
        pendingChanged_.clear();
        writeRows_.clear();
        if (error)
            *error = QStringLiteral("Zmena bola odvolaná.");
        if (kind)
            *kind = DbError::Other;
        return false;
    }
    DbStatus st;
    // After a failed commit the cache is emptied, so definitions are read again from what the
    // database kept.
    if (!backend_->commit(st)) {
        pendingChanged_.clear();
        writeRows_.clear();
        tables_.clear();
        if (error)
            *error = st.message;
        if (kind)
            *kind = st.kind;
        return false;
    }
    writeRows_.clear();
    // The set is swapped out before the signals go out, so a slot that starts a new write cannot
    // change the set being walked.
    const QSet<QString> changed = std::exchange(pendingChanged_, {});
    for (const QString& t : changed)
        emit tableChanged(t);
    return true;
}

// A nested rollback only marks the write as failed; the backend rolls back at the outermost level.
void Database::rollbackWrite() {
    if (writeDepth_ == 0)
        return;
    if (writeDepth_ > 1) {
        --writeDepth_;
        writeFailed_ = true;
        return;
    }
    writeDepth_ = 0;
    writeFailed_ = false;
    pendingChanged_.clear();
    writeRows_.clear();
    backend_->rollback();
    // Definitions changed inside the transaction are no longer valid.
    tables_.clear();
}

// Reads the table's CHANGES and DEFS for cursors to compare with what they saw before. A read
// failure is answered through s.error and s.message.
Database::ChangeState Database::changeState(const QString& sqlName) {
    ChangeState s;
    DbStatus st;
    backend_->query(QStringLiteral("SELECT CHANGES, DEFS FROM %1 WHERE TBL=?").arg(Q(*backend_, kTables)),
                    {sqlName},
                    [&](const QVariantList& r) {
                        s.rows = r[0].toLongLong();
                        s.definition = r[1].toLongLong();
                        return false;
                    },
                    st);
    if (!st.ok()) {
        s.error = st.kind;
        s.message = st.message;
        return s;
    }
    // A database that counts a transaction once: this program's own rows of the transaction
    // count as they do elsewhere, one each, so its cursors see each other's changes.
    if (writeDepth_ > 0 && backend_->countsOncePerTransaction() && s.rows >= 0) {
        // Example: three rows written in this transaction count as 1 in the database, so 2 are
        // added here.
        const qint64 own = writeRows_.value(sqlName);
        if (own > 1)
            s.rows += own - 1;
    }
    auto it = tables_.find(sqlName);
    // A DEFS value that differs from the cached one means the definition changed, possibly in
    // another program, so the entry is read again on next use.
    if (it != tables_.end() && it->definition != s.definition)
        tables_.erase(it);
    return s;
}

// The table is always marked for tableChanged; rows add to the per-table count only when positive.
void Database::noteChange(const QString& sqlName, int rows) {
    pendingChanged_.insert(sqlName);
    if (rows > 0)
        writeRows_[sqlName] += rows;
}

// Repeated calls while holding exclusive access answer true without asking the backend again;
// releaseExclusive releases only what was taken.
bool Database::tryExclusive() {
    if (exclusive_)
        return true;
    exclusive_ = backend_->tryExclusive();
    return exclusive_;
}

void Database::releaseExclusive() {
    if (!exclusive_)
        return;
    backend_->releaseExclusive();
    exclusive_ = false;
}

bool Database::othersConnected() { return backend_->othersConnected(); }

QStringList Database::otherPrograms() { return backend_->otherPrograms(); }

// Maps the requested fields to their defined names and positions. Any unknown field gives an empty
// OrderInfo, and when no index matches the flags keep their defaults.
Database::OrderInfo Database::orderInfo(const QString& fileName, const QStringList& fields) {
    OrderInfo o;
    TableInfo* t = info(fileName);
    if (!t)
        return o;
    for (const QString& f : fields) {
        const int i = FindField(t->fields, f);
        if (i < 0)
            return OrderInfo{};
        o.fields << t->fields[i].name;
        o.fieldIndexes << i;
    }
    // The index of exactly these fields decides; else the first index they lead.
    auto leads = [&](const IndexDef& idx) {
        if (idx.fields.size() < fields.size())
            return false;
        for (int i = 0; i < fields.size(); ++i)
            if (idx.fields[i].compare(fields[i], Qt::CaseInsensitive) != 0)
                return false;
        return true;
    };
    const IndexDef* match = nullptr;
    // An index of exactly these fields wins. Example: for {OKRES}, an index on OKRES alone is
    // chosen over an earlier one on OKRES and KOD.
    for (const IndexDef& idx : t->indexes)
        if (!match && idx.fields.size() == fields.size() && leads(idx))
            match = &idx;
    // With no exact match, the first index whose leading fields are these fields decides.
    for (const IndexDef& idx : t->indexes)
        if (!match && leads(idx))
            match = &idx;
    if (match) {
        // Case-insensitivity comes only from a non-primary index, as in createIndexSql.
        o.caseInsensitive = match->caseInsensitive && !match->primary;
        o.descending = match->descending;
    }
    return o;
}

// active_ is false when the write could not begin, and error_ and kind_ then tell why.
WriteLock::WriteLock(Database& db) : db_(db) {
    active_ = db_.beginWrite(&error_, &kind_);
}

// A lock left without commit or rollback rolls its write back.
WriteLock::~WriteLock() {
    if (active_)
        db_.rollbackWrite();
}

// Only the first commit or rollback acts; a later commit answers false.
bool WriteLock::commit() {
    if (!active_)
        return false;
    active_ = false;
    return db_.commitWrite(&error_, &kind_);
}

void WriteLock::rollback() {
    if (!active_)
        return;
    active_ = false;
    db_.rollbackWrite();
}

} // namespace vidoraw
