/*
 * Keeps a browsing cursor over one database table: an ordered list of row ids for the current
 * order and filter, rows fetched by id into a bounded cache, and an edit buffer that post() writes
 * back. A zero in the id list marks a place whose id is counted but not yet read; keyAt,
 * positionOf and fillAround fill such places on demand, and unread_ counts them. Field objects
 * read through the table from a temporary view row, the edit buffer or the current row, in that
 * order of preference. syncKeys compares the database's definition and row counters with those
 * seen at the last load and reloads ids only when something moved, keeping the current record or
 * its place. Calculated fields follow the table's own fields in defs_ and are filled by the calc
 * handler on each fetched row.
 */
#include "core/engine/table.h"

#include <QtDebug>
#include <algorithm>

namespace vidoraw {

namespace {
// Once this many rows are cached, rowFor empties the whole cache rather than evicting single rows;
// prefetch empties it when a batch of 48 could reach the limit.
constexpr int kCacheLimit = 4096;
// A filtered list reads up to this many windows of ids when it opens: a short list needs no
// more reads.
constexpr int kFilteredWindows = 64;

// An invalid and a null QVariant are both blank here.
bool IsBlank(const QVariant& v) { return !v.isValid() || v.isNull(); }

// In keys an empty text is the same as a blank text field.
QVariant KeyValue(const FieldDef& def, const QVariant& v) {
    // Turns a blank text into an empty QString so that locate compares NULL and "" as equal.
    if (def.isText() && IsBlank(v))
        return QString();
    return v;
}

// A blank key is null, or for a text field also an empty string; a numeric 0 is not blank.
bool IsBlankKey(const FieldDef& def, const QVariant& v) {
    return IsBlank(v) || (def.isText() && v.toString().isEmpty());
}
} // namespace

// ---- Field ---------------------------------------------------------------------------------

bool Field::isValid() const { return t_ && i_ >= 0 && i_ < t_->defs_.size(); }
// Invalid fields read as an empty name, type 'U' and size 0 instead of failing.
QString Field::name() const { return isValid() ? t_->defs_[i_].name : QString(); }
char Field::type() const { return isValid() ? t_->defs_[i_].type : 'U'; }
int Field::size() const { return isValid() ? t_->defs_[i_].size : 0; }

// A set view_ wins (a calc handler or predicate is looking at a row not yet cached), then the edit
// buffer while editing or inserting, then the current row loaded lazily.
QVariant Field::value() const {
    if (!isValid())
        return QVariant();
    const QVector<QVariant>* row = nullptr;
    if (t_->view_)
        row = t_->view_;
    else if (t_->state_ == Table::State::Edit || t_->state_ == Table::State::Insert)
        row = &t_->buffer_;
    else
        row = &t_->currentValues();
    // An index past the end of the chosen row yields an invalid QVariant, so a short row reads as
    // blanks.
    return i_ < row->size() ? row->at(i_) : QVariant();
}

bool Field::isNull() const {
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}
// Only asString needs the field definition; the other conversions work from the value alone.
QString Field::asString() const { return isValid() ? ValueAsString(t_->defs_[i_], value()) : QString(); }
qint64 Field::asInteger() const { return ValueAsInteger(value()); }
double Field::asFloat() const { return ValueAsFloat(value()); }
bool Field::asBool() const { return ValueAsBool(value()); }
double Field::asDays() const { return ValueAsDays(value()); }
// A value that is not a QDate, blank included, yields DayZero() rather than an invalid date.
QDate Field::asDate() const {
    const QVariant v = value();
    return v.typeId() == QMetaType::QDate ? v.toDate() : DayZero();
}

// For a 'D' field the days count from DayZero and are truncated by the qint64 cast: 10.7 stores
// DayZero() plus 10 days; other types receive the double itself.
bool Field::setAsDays(double days) {
    if (isValid() && t_->defs_[i_].type == 'D')
        return setValue(DayZero().addDays(qint64(days)));
    return setValue(days);
}

// The value is converted to the field's type first, and a failed conversion records its reason as
// the table's error. Calculated fields may be set in any state; table fields only while editing or
// inserting.
bool Field::setValue(const QVariant& v) {
    if (!isValid())
        return t_ && t_->fail(QStringLiteral("Pole neexistuje."));
    const FieldDef& def = t_->defs_[i_];
    // Indexes at or past tableFields_ belong to calculated fields, which are appended after the
    // table's columns.
    const bool calc = i_ >= t_->tableFields_;
    QVariant converted;
    QString why;
    if (!ConvertToField(def, v, converted, &why))
        return t_->fail(why);
    if (calc) {
        // While a calc handler runs, view_ points at the row being computed, so its writes land in
        // that row and not in the current one.
        QVector<QVariant>& row = t_->view_ ? *t_->view_ : t_->current_;
        // The row may be shorter than defs_ (for instance a current row cleared before loading),
        // so it is grown before the write.
        if (row.size() < t_->defs_.size())
            row.resize(t_->defs_.size());
        row[i_] = converted;
        return true;
    }
    if (t_->state_ != Table::State::Edit && t_->state_ != Table::State::Insert)
        return t_->fail(QStringLiteral("Tabuľka %1 nie je v režime úprav.").arg(t_->fileName_));
    t_->buffer_[i_] = converted;
    // post writes only the columns whose bit is set, so an untouched field keeps its stored value.
    t_->modified_.setBit(i_);
    return true;
}

// ---- Table ---------------------------------------------------------------------------------

Table::Table(QObject* parent) : QObject(parent) {}

// The SQL name is derived from the file name once here and again in setTableName; every statement
// uses sqlName_.
Table::Table(Database* db, const QString& fileName, QObject* parent)
    : QObject(parent), db_(db), fileName_(fileName), sqlName_(SqlTableName(fileName)) {}

Table::~Table() = default;

// An unknown name only logs a warning; the returned Field holds a negative index, so its reads
// give the fallbacks and setValue fails.
Field Table::field(const QString& name) {
    const int i = fieldIndex(name);
    if (i < 0)
        qWarning().noquote() << QStringLiteral("engine: table %1 has no field %2%3")
                                    .arg(fileName_, name,
                                         isOpen() ? QString()
                                                  : QStringLiteral(" (the table is not open)"));
    return Field(this, i);
}

// An index out of range logs the same way and gives a Field whose isValid is false.
Field Table::field(int index) {
    if (index < 0 || index >= defs_.size())
        qWarning().noquote() << QStringLiteral("engine: table %1 has no field number %2%3")
                                    .arg(fileName_)
                                    .arg(index)
                                    .arg(isOpen() ? QString()
                                                  : QStringLiteral(" (the table is not open)"));
    return Field(this, index);
}

// Loaded definitions, ids and cached rows belong to the previous database, so the table is closed
// first.
void Table::setDatabase(Database* db) {
    close();
    db_ = db;
}

// Closing drops the old table's ids and rows before the name changes.
void Table::setTableName(const QString& fileName) {
    close();
    fileName_ = fileName;
    sqlName_ = SqlTableName(fileName);
}

// Records the message and kind and returns false, so callers can return its result directly.
bool Table::fail(const QString& message, DbError kind) {
    error_ = message;
    errorKind_ = kind;
    return false;
}

bool Table::exists() const { return db_ && db_->tableExists(fileName_); }

// Loads the definition, resolves the order and filter, reads the ids and stands on the first row.
// An order or filter that cannot be resolved is dropped and its reason kept in error_, yet open
// still returns true.
bool Table::open() {
    if (isOpen())
        return true;
    error_.clear();
    errorKind_ = DbError::None;
    if (!db_)
        return fail(QStringLiteral("Tabuľka %1 nemá databázu.").arg(fileName_));
    // The counter first, so that a definition changed by another program is read afresh.
    const Database::ChangeState now = db_->changeState(sqlName_);
    // An empty definition is taken to mean the table does not exist.
    const FieldDefs own = db_->fieldDefs(fileName_);
    if (own.isEmpty())
        return fail(QStringLiteral("Tabuľka %1 neexistuje.").arg(fileName_));
    // syncKeys compares this with the database's counter to notice a changed definition.
    loadedDefinition_ = now.definition;
    // The cached fetch statement lists the old columns, so it is rebuilt on the next fetch.
    fetchSql_.clear();
    defs_ = own;
    tableFields_ = int(own.size());
    // Calculated fields go after the table's own, so tableFields_ separates columns from
    // calculated values.
    defs_ << calcDefs_;
    modified_ = QBitArray(int(defs_.size()));
    orderInfo_ = resolveOrder(order_);
    // resolveOrder records its failure in error_; resolving the primary order afterwards may
    // overwrite it, so the reason is saved and restored.
    if (!order_.isEmpty() && orderInfo_.fields.isEmpty()) {
        const QString why = error_;
        order_.clear();
        orderInfo_ = resolveOrder(QString());
        error_ = why;
    }
    if (!filterText_.isEmpty()) {
        QString why;
        // The filter is compiled against the table's columns only; calculated fields cannot appear
        // in SQL.
        if (!CompileFilter(filterText_, FieldDefs(defs_.mid(0, tableFields_)), db_->backend(),
                           compiled_, &why)) {
            filterText_.clear();
            compiled_ = {};
            error_ = why;
        }
    }
    state_ = State::Browse;
    keysValid_ = false;
    cache_.clear();
    curRowId_ = 0;
    loadKeys();
    // setPosition clears bof_, so it is set again afterwards to mark the cursor as freshly opened.
    setPosition(0);
    bof_ = true;
    emit rowsReset();
    return true;
}

// Returns to Inactive and frees the ids, cache and buffer. calcDefs_, the order name, the filter
// text and the handlers stay, so a later open uses them again.
void Table::close() {
    const bool wasOpen = isOpen();
    state_ = State::Inactive;
    keys_.clear();
    keys_.shrink_to_fit();
    unread_ = 0;
    windowsStale_ = false;
    keysValid_ = false;
    lastSyncFailed_ = false;
    cache_.clear();
    current_.clear();
    currentLoaded_ = false;
    buffer_.clear();
    pos_ = -1;
    curRowId_ = 0;
    bof_ = eof_ = true;
    defs_.clear();
    tableFields_ = 0;
    // Listeners hear of the reset only when rows were actually shown.
    if (wasOpen)
        emit rowsReset();
}

// Kept in calcDefs_ so every open adds it again; on an open table it is added at once and cached
// rows are dropped, since they lack the new slot.
void Table::addCalcField(const FieldDef& def) {
    calcDefs_ << def;
    if (isOpen()) {
        defs_ << def;
        modified_.resize(int(defs_.size()));
        cache_.clear();
        currentLoaded_ = false;
    }
}

// Cached rows hold values from the old handler, so they are dropped.
void Table::setCalcHandler(CalcHandler handler) {
    calc_ = std::move(handler);
    cache_.clear();
    currentLoaded_ = false;
}

// An empty field list falls back to the primary fields. No database or no fields gives an empty
// OrderInfo without an error; a list the database cannot resolve records an error and returns
// empty fields.
Database::OrderInfo Table::resolveOrder(const QString& fields) {
    QStringList list = SplitFieldList(fields);
    if (list.isEmpty() && db_)
        list = db_->primaryFields(fileName_);
    if (list.isEmpty() || !db_)
        return {};
    Database::OrderInfo o = db_->orderInfo(fileName_, list);
    if (o.fields.isEmpty())
        fail(QStringLiteral("Tabuľka %1 nemá pole pre poradie \"%2\".").arg(fileName_, fields));
    return o;
}

// Builds the ORDER BY list: the order's fields with their collation, then primary fields not yet
// used, then the row id, so every row has one place and LIMIT/OFFSET windows do not overlap.
// reverse flips every term: ascending NAME with primary ID reversed gives NAME, ID and row id all
// descending.
QString Table::orderSql(const Database::OrderInfo& o, bool reverse) const {
    Backend& b = db_->backend();
    QStringList parts;
    QStringList used;
    auto add = [&](int fi, bool ci, bool desc) {
        const FieldDef& f = defs_[fi];
        QString c = b.quoteName(f.name.toUpper());
        // Only text columns get a collation; numbers and dates sort by value.
        if (f.isText())
            c = b.collated(c, ci);
        parts << b.orderTerm(c, desc != reverse);
        used << f.name.toUpper();
    };
    for (int fi : o.fieldIndexes)
        add(fi, o.caseInsensitive, o.descending);
    // Primary fields added here sort case-sensitively and in the order's direction.
    for (const QString& p : db_->primaryFields(fileName_)) {
        const int fi = fieldIndex(p);
        // Names are compared uppercased, so a primary field already in the order is not repeated
        // in any letter case.
        if (fi >= 0 && !used.contains(p.toUpper()))
            add(fi, false, o.descending);
    }
    parts << b.orderTerm(b.rowIdColumn(), o.descending != reverse);
    return parts.join(", ");
}

// Only table columns, in defs_ order, so result column i (or i+1 after a leading row id) maps to
// defs_[i].
QString Table::selectColumns() const {
    QStringList cols;
    for (int i = 0; i < tableFields_; ++i)
        cols << db_->backend().quoteName(defs_[i].name.toUpper());
    return cols.join(", ");
}

// The rows of the filter the ids were read with, as "m": the row id and the order's columns.
QString Table::filteredRows() const {
    Backend& b = db_->backend();
    // The row id is aliased to its own name so statements selecting from m can still refer to it.
    QStringList cols{b.rowIdColumn() + QStringLiteral(" AS ") + b.rowIdColumn()};
    QStringList names;
    auto add = [&](int fi) {
        const QString name = defs_[fi].name.toUpper();
        // The order's fields and the primary fields are both kept, deduplicated, so orderSql can
        // sort m by the same terms as the table.
        if (!names.contains(name)) {
            names << name;
            cols << b.quoteName(name);
        }
    };
    for (int fi : orderInfo_.fieldIndexes)
        add(fi);
    for (const QString& p : db_->primaryFields(fileName_))
        if (const int fi = fieldIndex(p); fi >= 0)
            add(fi);
    // keysWhere_ carries its own " WHERE " prefix, and its binds (keysBinds_) must come first in
    // any statement built on this.
    return QStringLiteral("WITH m AS MATERIALIZED (SELECT %1 FROM %2%3)")
        .arg(cols.join(", "), b.quoteName(sqlName_), keysWhere_);
}

// The table's own window wins when positive; otherwise the backend's. A window of 0 makes loadKeys
// read every id at once.
int Table::idWindow() const {
    if (idWindow_ > 0)
        return idWindow_;
    return db_ ? db_->backend().idWindow() : 0;
}

// A closed table only stores the name; it is resolved at open. An open table keeps its current
// order when a named order cannot be resolved.
bool Table::setOrder(const QString& fields) {
    if (!isOpen()) {
        order_ = fields;
        return true;
    }
    const Database::OrderInfo o = resolveOrder(fields);
    // An empty list means the primary order, so empty fields count as failure only for a non-empty
    // list.
    if (o.fields.isEmpty() && !SplitFieldList(fields).isEmpty())
        return false;
    const bool same = o.fields == orderInfo_.fields && o.caseInsensitive == orderInfo_.caseInsensitive &&
                      o.descending == orderInfo_.descending;
    order_ = fields;
    // The same order over valid ids needs no reload.
    if (same && keysValid_)
        return true; // already in this order
    orderInfo_ = o;
    keysValid_ = false;
    syncKeys(true);
    return true;
}

// A blank expression clears the filter. Otherwise it is compiled against the table's columns (the
// open definition, or the database's when closed); a failed compile keeps the previous filter and
// records why.
bool Table::setFilterText(const QString& expression) {
    if (expression.trimmed().isEmpty()) {
        filterText_.clear();
        compiled_ = {};
    } else {
        if (!db_)
            return fail(QStringLiteral("Tabuľka %1 nemá databázu.").arg(fileName_));
        const FieldDefs fields = isOpen() ? FieldDefs(defs_.mid(0, tableFields_))
                                          : db_->fieldDefs(fileName_);
        CompiledFilter c;
        QString why;
        if (!CompileFilter(expression, fields, db_->backend(), c, &why))
            return fail(why);
        filterText_ = expression;
        compiled_ = c;
    }
    // The ids change only while filtering is on; otherwise the new filter waits for
    // setFiltered(true).
    if (isOpen() && filtered_) {
        keysValid_ = false;
        syncKeys(true);
    }
    return true;
}

// The predicate is run per row in C++, in loadKeys and in scans that honour the filter, after any
// SQL filter.
void Table::setFilterPredicate(Predicate p) {
    predicate_ = std::move(p);
    if (isOpen() && filtered_) {
        keysValid_ = false;
        syncKeys(true);
    }
}

void Table::setFiltered(bool on) {
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (isOpen()) {
        keysValid_ = false;
        syncKeys(true);
    }
}

// Points view_ at the candidate row so that Field reads inside the predicate see it, then restores
// the previous view_ so a predicate run inside a calc handler leaves that view intact.
bool Table::passesPredicate(QVector<QVariant>& row) {
    if (!predicate_)
        return true;
    QVector<QVariant>* saved = view_;
    view_ = &row;
    const bool ok = predicate_(*this);
    view_ = saved;
    return ok;
}

// Reads the ids in one of three ways. With a predicate every filtered row is read whole and tested
// in C++, so all ids are known. With a window (and no filter, or a backend that does not read
// skipped ids) the count and the first window come in one statement, and the rest become zero
// placeholders. Otherwise all ids are read at once. On failure keys_ keeps its previous ids.
bool Table::loadKeys() {
    if (!db_)
        return false;
    Backend& b = db_->backend();
    const bool useExpr = filtered_ && !compiled_.sql.isEmpty();
    const QString where = useExpr ? QStringLiteral(" WHERE ") + compiled_.sql : QString();
    const QVariantList binds = useExpr ? compiled_.binds : QVariantList();
    const QString order = orderSql(orderInfo_, false);
    // Read into locals first: a failed read (a lost server) leaves the shown rows as they were.
    const qint64 changes = db_->changeState(sqlName_).rows;
    // Set before reading because filteredRows(), used in the statement below, reads them.
    keysWhere_ = where; // the filtered rows' statement reads them
    keysBinds_ = binds;
    std::vector<qint64> keys;
    qint64 unread = 0;
    DbStatus st;
    bool ok;
    const int window = idWindow();
    if (filtered_ && predicate_) {
        ok = b.query(QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %5")
                         .arg(b.rowIdColumn(), selectColumns(), b.quoteName(sqlName_), where, order),
                     binds,
                     [&](const QVariantList& r) {
                         // Calculated values are computed before the predicate so it can test them
                         // too.
                         QVector<QVariant> row(defs_.size());
                         for (int i = 0; i < tableFields_; ++i)
                             row[i] = FromStorage(defs_[i], r[i + 1]);
                         computeCalc(row);
                         if (passesPredicate(row))
                             keys.push_back(r[0].toLongLong());
                         return true;
                     },
                     st);
    } else if (window > 0 && (where.isEmpty() || !b.readsSkippedIds())) {
        // The count and the first window in one statement: both see the same rows. A filter's
        // rows are gathered once, counted and taken in order (all of them when they are few),
        // instead of a scan for the count and another along the order's index. A database
        // file reads a filter's ids all at once: along the order's index it skips the rows the
        // filter leaves out without sorting the others by their collation.
        qint64 count = 0;
        const QString sql =
            where.isEmpty()
                ? QStringLiteral("SELECT %1, (SELECT count(*) FROM %2) FROM %2 ORDER BY %3 LIMIT ?")
                      .arg(b.rowIdColumn(), b.quoteName(sqlName_), order)
                : filteredRows() + QStringLiteral(" SELECT %1, (SELECT count(*) FROM m) FROM m ORDER BY %2 LIMIT ?")
                                       .arg(b.rowIdColumn(), order);
        // Unfiltered reads one window; filtered reads 64 windows. With a window of 500 a filtered
        // list of up to 32000 ids is read whole at open.
        ok = b.query(sql, QVariantList(binds) << (where.isEmpty() ? window : window * kFilteredWindows),
                     [&](const QVariantList& r) {
                         keys.push_back(r[0].toLongLong());
                         count = r[1].toLongLong();
                         return true;
                     },
                     st);
        // Count 10000 with 500 ids read leaves 9500 zero places and unread_ 9500; when the count
        // is not above what was read, every id is known.
        if (ok && count > qint64(keys.size())) {
            unread = count - qint64(keys.size());
            keys.resize(size_t(count), 0);
        }
    } else {
        ok = b.ids(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                       .arg(b.rowIdColumn(), b.quoteName(sqlName_), where, order),
                   binds, keys, st);
    }
    if (!ok)
        return fail(st.message, st.kind);
    keys_ = std::move(keys);
    unread_ = unread;
    loadedChanges_ = changes;
    // An anchor counted in keyGroup belongs to the old list, so it is dropped.
    anchorRow_ = 0;
    windowsStale_ = false;
    keysValid_ = true;
    lastSyncFailed_ = false;
    return true;
}

// Out of range gives 0. A zero place triggers a window read; if that read fails the result is
// still 0.
qint64 Table::keyAt(int pos) const {
    if (pos < 0 || pos >= int(keys_.size()))
        return 0;
    if (keys_[size_t(pos)] == 0)
        readWindow(pos);
    return keys_[size_t(pos)];
}

// The window of ids around a position; from the far end backwards in the second half, so that
// the database never skips more than half of the rows. Where skipping costs as much as reading,
// the ids skipped on the way are kept too.
void Table::readWindow(int pos) const {
    if (!db_)
        return;
    Backend& b = db_->backend();
    const int n = int(keys_.size());
    const int window = std::max(idWindow(), 1);
    // Windows are aligned to their size: with window 100 and 1000 ids, position 250 reads 200..299
    // forwards, and position 750 reads 700..799 backwards at OFFSET 200 in the reversed order.
    int start = pos - pos % window;
    int end = std::min(n, start + window);
    const bool backwards = start > n / 2;
    // When skipped ids come at no extra cost, the read widens to every unknown place from the near
    // end: forwards with 0..99 known, position 250 reads 100..299; backwards the read runs from
    // the end down to the window's start, stopping early only at ids already known.
    if (b.readsSkippedIds()) {
        if (backwards) {
            end = n;
            while (end > start && keys_[size_t(end - 1)] != 0)
                --end;
        } else {
            start = 0;
            while (start < end && keys_[size_t(start)] != 0)
                ++start;
        }
    }
    // Another program's change moves the rows under the windows: the next sync reads anew.
    if (db_->changeState(sqlName_).rows != loadedChanges_)
        windowsStale_ = true;
    DbStatus st;
    std::vector<qint64> ids;
    const QString from = keysWhere_.isEmpty() ? QStringLiteral("SELECT %1 FROM %2").arg(b.rowIdColumn(), b.quoteName(sqlName_))
                                              : filteredRows() + QStringLiteral(" SELECT %1 FROM m").arg(b.rowIdColumn());
    // keysBinds_ come first for the filter inside filteredRows(), then LIMIT and OFFSET.
    if (!b.ids(from + QStringLiteral(" ORDER BY %1 LIMIT ? OFFSET ?").arg(orderSql(orderInfo_, backwards)),
               QVariantList(keysBinds_) << (end - start) << (backwards ? n - end : start), ids, st)) {
        windowsStale_ = true;
        return;
    }
    if (ids.size() != size_t(end - start))
        windowsStale_ = true; // fewer rows than counted: removed meanwhile
    for (size_t i = 0; i < ids.size() && i < size_t(end - start); ++i) {
        // A backwards read returns the rows nearest the end first, so its i-th id belongs at
        // end-1-i.
        qint64& k = keys_[size_t(backwards ? end - 1 - int(i) : start + int(i))];
        // Each placeholder filled lowers the count of unread places.
        if (k == 0)
            --unread_;
        else if (k != ids[i])
            windowsStale_ = true; // a place known before holds another row now
        k = ids[i];
    }
}

// Reads every id of the current order and SQL filter in one statement. positionOf calls it only
// while some ids are unread, which the predicate path of loadKeys never leaves. A changed count
// marks the windows stale.
bool Table::readAllKeys() {
    Backend& b = db_->backend();
    std::vector<qint64> all;
    DbStatus st;
    if (!b.ids(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                   .arg(b.rowIdColumn(), b.quoteName(sqlName_), keysWhere_, orderSql(orderInfo_, false)),
               keysBinds_, all, st))
        return fail(st.message, st.kind);
    if (all.size() != keys_.size())
        windowsStale_ = true;
    keys_ = std::move(all);
    unread_ = 0;
    return true;
}

// Where a row stands in the order without reading every id before it: the rows whose first
// order value comes before its own are counted, and those that share it are read in order.
bool Table::keyGroup(qint64 rowId, int& before, std::vector<qint64>& group) {
    // raw is the first order column as stored and term its collated form; with no order fields the
    // row id orders alone.
    Backend& b = db_->backend();
    QString raw, term;
    bool desc = orderInfo_.descending;
    if (!orderInfo_.fieldIndexes.isEmpty()) {
        const FieldDef& f = defs_[orderInfo_.fieldIndexes.first()];
        raw = b.quoteName(f.name.toUpper());
        term = f.isText() ? b.collated(raw, orderInfo_.caseInsensitive) : raw;
    } else {
        raw = term = b.rowIdColumn();
    }
    // A row's value (bound by its id), and collated as the column is.
    const QString own = QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = ?)")
                            .arg(raw, b.quoteName(sqlName_), b.rowIdColumn());
    // The row's own value is collated the same way as the column it is compared with.
    const QString ownTerm = term == raw ? own : b.collated(own, orderInfo_.caseInsensitive);
    // Two NULLs count as the same value here, so a blank row's group is every blank row.
    const QString same = QStringLiteral("((%1 IS NULL AND %2 IS NULL) OR %3 = %4)").arg(own, raw, term, ownTerm);
    // mid(7) strips keysWhere_'s " WHERE " prefix so the filter can be joined to other conditions
    // with AND.
    const QString filter =
        keysWhere_.isEmpty() ? QString() : '(' + keysWhere_.mid(7) + QStringLiteral(") AND ");
    // The rows before it: blanks (first ascending, last descending) and the values before
    // its own, counted apart so that each count runs along the order's index.
    const QString blanks = desc ? QStringLiteral("%1 IS NOT NULL AND %2 IS NULL").arg(raw, own)
                                : QStringLiteral("%1 IS NULL AND %2 IS NOT NULL").arg(raw, own);
    // Descending, the rows before a value are those with a greater one.
    const QString values = QStringLiteral("%1 %2 %3").arg(term, desc ? ">" : "<", ownTerm);
    const QString table = b.quoteName(sqlName_);
    DbStatus st;
    qint64 count = -1;
    // Compared with the counter of the last load: if others wrote since, the count may not fit the
    // ids already placed.
    const qint64 changes = db_->changeState(sqlName_).rows;
    if (changes != loadedChanges_)
        windowsStale_ = true; // the places counted now may not fit the ids read before
    // The anchor is used only ascending and only when nobody wrote since it was counted. If 1000
    // rows came before the anchor and 37 rows lie between its value and this row's, the count is
    // 1037; a negative delta counts backwards. A NULL on either side leaves count at -1 and falls
    // through to a full count.
    if (anchorRow_ != 0 && anchorRow_ != rowId && !desc && changes == anchorChanges_) {
        // Counted from the anchor: the rows between its value and this one, either way. Blanks
        // (on either side) are counted from the start.
        // The same value expressions, bound to the anchor's id.
        const QString& anchor = own;
        const QString& anchorTerm = ownTerm;
        qint64 delta = 0;
        bool usable = false;
        if (!b.query(QStringLiteral("SELECT CASE WHEN %1 IS NULL OR %2 IS NULL THEN NULL "
                                    "WHEN %3 >= %4 THEN (SELECT count(*) FROM %5 WHERE %6%7 >= %4 AND %7 < %3) "
                                    "ELSE -(SELECT count(*) FROM %5 WHERE %6%7 >= %3 AND %7 < %4) END")
                         .arg(own, anchor, ownTerm, anchorTerm, table, filter, term),
                     QVariantList() << rowId << anchorRow_ << rowId << anchorRow_ << keysBinds_ << anchorRow_
                                    << rowId << keysBinds_ << rowId << anchorRow_,
                     [&](const QVariantList& r) {
                         // One row is enough; returning false stops the query after it.
                         usable = !r[0].isNull();
                         delta = r[0].toLongLong();
                         return false;
                     },
                     st))
            return fail(st.message, st.kind);
        if (usable)
            count = anchorBefore_ + delta;
    }
    // Ascending, the rows before a value may be counted as all rows but those from the value
    // on (see Backend::countsOpenRangesFast).
    const bool complement = !desc && b.countsOpenRangesFast();
    const QString counting =
        !complement ? QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE %2%3) + (SELECT count(*) FROM %1 WHERE %2%4)")
                   .arg(table, filter, blanks, values)
             : QStringLiteral("SELECT CASE WHEN %1 IS NULL THEN 0 ELSE (SELECT count(*) FROM %2%3) - "
                              "(SELECT count(*) FROM %2 WHERE %4%5 >= %6) END")
                   .arg(own, table, keysWhere_, filter, term, ownTerm);
    // The binds follow the placeholders in text order: filter binds and the row id per subquery,
    // or the row id for the CASE and then the two counts.
    const QVariantList countBinds = !complement ? QVariantList(keysBinds_) << rowId << keysBinds_ << rowId
                                         : QVariantList() << rowId << keysBinds_ << keysBinds_ << rowId;
    if (count < 0 && !b.query(counting, countBinds,
                              [&](const QVariantList& r) {
                                  count = r[0].toLongLong();
                                  return false;
                              },
                              st))
        return fail(st.message, st.kind);
    // A successful count becomes the anchor for the next lookup.
    if (count >= 0) {
        anchorRow_ = rowId;
        anchorBefore_ = int(count);
        anchorChanges_ = changes;
    }
    group.clear();
    // The group holds every row sharing the first order value, ordered by the full order; the row
    // id is bound twice because the row's own value appears twice in that condition.
    if (!b.ids(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 ORDER BY %5")
                   .arg(b.rowIdColumn(), b.quoteName(sqlName_), filter, same, orderSql(orderInfo_, false)),
               QVariantList(keysBinds_) << rowId << rowId, group, st))
        return fail(st.message, st.kind);
    // A count of -1 (no row answered) makes the result false.
    before = int(count);
    return count >= 0;
}

// The position of a row in the order, -1 when it is not in it.
int Table::positionOf(qint64 rowId) {
    // Id 0 marks an unread place, never a row, so it has no position.
    if (rowId == 0)
        return -1;
    auto it = std::find(keys_.begin(), keys_.end(), rowId);
    // When every id is read, a miss in keys_ is final.
    if (it != keys_.end() || unread_ == 0)
        return it == keys_.end() ? -1 : int(it - keys_.begin());
    int before = 0;
    std::vector<qint64> group;
    if (!keyGroup(rowId, before, group))
        return -1;
    const auto in = std::find(group.begin(), group.end(), rowId);
    if (in == group.end())
        return -1; // not in the order (gone, or filtered out)
    // The group is known now; a place that does not fit means the rows moved since the count.
    bool fits = before + group.size() <= keys_.size();
    for (size_t i = 0; fits && i < group.size(); ++i) {
        qint64& k = keys_[size_t(before) + i];
        fits = k == 0 || k == group[i];
        if (fits && k == 0) {
            k = group[i];
            --unread_;
        }
    }
    if (fits) {
        fillAround(rowId, before, int(group.size()));
        return before + int(in - group.begin());
    }
    // A misfit means rows moved since the ids were read, so the whole list is read again and
    // searched.
    if (!readAllKeys())
        return -1;
    it = std::find(keys_.begin(), keys_.end(), rowId);
    return it == keys_.end() ? -1 : int(it - keys_.begin());
}

// The ids next to a group just placed, found from its value along the order's index: the
// screen around a found row needs no skipping over the rows before it.
void Table::fillAround(qint64 rowId, int before, int groupSize) {
    // At most this many ids are filled on each side of the group.
    constexpr int kNeighbours = 64;
    Backend& b = db_->backend();
    QString raw, term;
    // With no order fields the row id itself is the order value.
    QVariant value = rowId;
    if (!orderInfo_.fieldIndexes.isEmpty()) {
        const FieldDef& f = defs_[orderInfo_.fieldIndexes.first()];
        raw = b.quoteName(f.name.toUpper());
        term = f.isText() ? b.collated(raw, orderInfo_.caseInsensitive) : raw;
        // The value as stored: a blank text may be NULL or "", and the two are apart in the order.
        bool found = false;
        DbStatus st;
        b.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(raw, b.quoteName(sqlName_), b.rowIdColumn()),
                {rowId},
                [&](const QVariantList& r) {
                    value = r[0];
                    found = true;
                    return false;
                },
                st);
        // A row that vanished leaves the places as they are.
        if (!found)
            return;
    } else {
        raw = term = b.rowIdColumn();
    }
    const bool blank = !value.isValid() || value.isNull();
    const bool desc = orderInfo_.descending;
    // The filter without " WHERE ", prefixed to each condition as in keyGroup.
    const QString filter =
        keysWhere_.isEmpty() ? QString() : '(' + keysWhere_.mid(7) + QStringLiteral(") AND ");
    const int n = int(keys_.size());
    // Reads up to `limit` ids of a condition along the order (backwards: towards the start)
    // into the places from `at` on; false when the rows do not fit the places.
    auto read = [&](const QString& cond, bool withValue, bool backwards, int at, int limit, int& got) {
        got = 0;
        if (limit <= 0)
            return true;
        std::vector<qint64> ids;
        DbStatus st;
        QVariantList binds = keysBinds_;
        if (withValue)
            binds << value;
        if (!b.ids(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 ORDER BY %5 LIMIT ?")
                       .arg(b.rowIdColumn(), b.quoteName(sqlName_), filter, cond, orderSql(orderInfo_, backwards)),
                   binds << limit, ids, st))
            return false;
        for (qint64 id : ids) {
            const int p = backwards ? at - got : at + got;
            if (p < 0 || p >= n)
                return false;
            qint64& k = keys_[size_t(p)];
            if (k != 0 && k != id)
                return false;
            if (k == 0)
                --unread_;
            k = id;
            ++got;
        }
        return true;
    };
    const QString greater = term + QStringLiteral(" > ?"), less = term + QStringLiteral(" < ?");
    const QString isNull = raw + QStringLiteral(" IS NULL"), notNull = raw + QStringLiteral(" IS NOT NULL");
    const int after = before + groupSize;
    // With 1000 ids, 120 before the group and a group of 3, up to 64 ids are read on each side;
    // with only 10 rows before, just those 10.
    const int wantAfter = std::min(kNeighbours, n - after), wantBefore = std::min(kNeighbours, before);
    int got = 0, more = 0;
    bool fits;
    // Blanks come first ascending and last descending.
    if (!desc) {
        // Ascending with a blank value, the group already holds every blank, so the rows after it
        // are the non-blank ones. Otherwise rows with greater values follow, rows with smaller
        // values precede, and blanks precede those.
        fits = blank ? read(notNull, false, false, after, wantAfter, got)
                     : read(greater, true, false, after, wantAfter, got);
        if (fits && !blank) {
            fits = read(less, true, true, before - 1, wantBefore, got);
            if (fits && got < wantBefore)
                fits = read(isNull, false, true, before - 1 - got, wantBefore - got, more);
        }
    } else {
        // Descending, greater values precede the group (read backwards towards the start), smaller
        // ones follow, and blanks come last.
        fits = blank ? read(notNull, false, true, before - 1, wantBefore, got)
                     : read(greater, true, true, before - 1, wantBefore, got);
        if (fits && !blank) {
            fits = read(less, true, false, after, wantAfter, got);
            if (fits && got < wantAfter)
                fits = read(isNull, false, false, after + got, wantAfter - got, more);
        }
    }
    if (!fits)
        windowsStale_ = true; // the rows moved since the count: the next sync reads anew
}

// Rereads the table's definition after the database reported it changed. Unchanged columns only
// refresh the order and cache; changed ones rebuild defs_, remap the edit buffer by name and
// recompile the filter. The new counter is stored even when the table is gone.
void Table::adoptDefinition(qint64 definition) {
    loadedDefinition_ = definition;
    const FieldDefs own = db_->fieldDefs(fileName_);
    if (own.isEmpty())
        return; // gone: reading the rows reports it
    const FieldDefs before = defs_.mid(0, tableFields_);
    const bool same = own == before;
    if (!same) {
        // Copies taken before defs_ and modified_ are rebuilt.
        const QVector<QVariant> oldBuffer = buffer_;
        const QBitArray oldModified = modified_;
        defs_ = own;
        tableFields_ = int(own.size());
        defs_ << calcDefs_;
        fetchSql_.clear();
        modified_ = QBitArray(int(defs_.size()));
        if (state_ == State::Edit || state_ == State::Insert) {
            // What the user typed stays with its field.
            buffer_ = QVector<QVariant>(defs_.size());
            for (int i = 0; i < tableFields_; ++i) {
                // Fields are matched by name: a dropped field loses what was typed, a new one
                // starts blank and unmodified.
                const int old = FindField(before, defs_[i].name);
                if (old >= 0) {
                    buffer_[i] = oldBuffer.value(old);
                    modified_.setBit(i, old < oldModified.size() && oldModified.testBit(old));
                }
            }
        }
        if (!filterText_.isEmpty()) {
            CompiledFilter c;
            QString why;
            // A filter that no longer compiles keeps its previous compiled form.
            if (CompileFilter(filterText_, own, db_->backend(), c, &why))
                compiled_ = c;
        }
    }
    // Redefined indexes may have changed the order's case rule.
    const Database::OrderInfo o = resolveOrder(order_);
    // An order that no longer resolves keeps the previous order info.
    if (!o.fields.isEmpty())
        orderInfo_ = o;
    cache_.clear();
    currentLoaded_ = false;
    // Listeners are told only when the columns actually changed.
    if (!same)
        emit fieldsChanged();
}

// Reloads the ids when they are out of date and keeps the cursor on the same record, or where it
// would stand. checkOthers asks the database's counters, which notices other writers; without it
// only this cursor's own flags decide.
void Table::syncKeys(bool checkOthers) {
    if (!isOpen())
        return;
    if (checkOthers) {
        const Database::ChangeState now = db_->changeState(sqlName_);
        if (now.error != DbError::None) {
            // The server does not answer: the rows stay as shown until it does.
            lastSyncFailed_ = true;
            fail(now.message, now.error);
            return;
        }
        if (now.definition != loadedDefinition_) {
            adoptDefinition(now.definition);
            keysValid_ = false;
        } else if (keysValid_ && !windowsStale_ && now.rows == loadedChanges_) {
            return;
        }
    } else if (keysValid_ && !windowsStale_) {
        return;
    }
    // The current id and its order values are kept so the record can be found again after the
    // reload.
    const qint64 keep = curRowId_;
    const QVector<QVariant> keepKey = curKey_;
    // Rows in this order and filter already shown: kept when they cannot be read again.
    const bool shown = keysValid_;
    if (!loadKeys()) {
        if (shown) {
            lastSyncFailed_ = true;
            windowsStale_ = true; // read again at the next chance
            return;
        }
        // Nothing was shown before, so a failed first load leaves an empty list.
        keys_.clear();
        keysValid_ = false;
    }
    // Rows may have changed along with the ids, so cached rows are dropped.
    cache_.clear();
    int pos = positionOf(keep);
    if (pos < 0 && keep != 0 && !keepKey.isEmpty()) {
        // The record left the view (deleted or filtered out): stand where it would be.
        QVariantList key;
        // curKey_ holds the order values of the record as last positioned.
        for (const QVariant& v : keepKey)
            key << v;
        qint64 found = 0;
        // With every id read, a binary search over the ids finds the place without scanning the
        // table.
        if (unread_ == 0) {
            const int at = firstNotBelow(key);
            if (at >= 0 && at < int(keys_.size()))
                found = keys_[size_t(at)];
        } else if (!keysWhere_.isEmpty() && !(filtered_ && predicate_)) {
            // Among the filter's rows gathered once, not along the order's index through the
            // rows the filter leaves out.
            QVariantList converted, binds = keysBinds_;
            if (convertKey(orderInfo_, key, converted)) {
                Backend& b = db_->backend();
                const QString cond = notBelowKey(orderInfo_, converted, binds);
                DbStatus st;
                b.query(filteredRows() + QStringLiteral(" SELECT %1 FROM m WHERE %2 ORDER BY %3 LIMIT 1")
                                             .arg(b.rowIdColumn(), cond, orderSql(orderInfo_, false)),
                        binds,
                        [&](const QVariantList& r) {
                            found = r[0].toLongLong();
                            return false;
                        },
                        st);
            }
        } else {
            // A predicate cannot run in SQL, so this scans rows in order, from the key on,
            // applying the filter to each.
            scanOrder(order_, key, true, [&](qint64 id, const QVector<QVariant>&) {
                found = id;
                return false;
            });
        }
        // No row at or after the key means the record would stand past the end, so the cursor goes
        // to the last row.
        if (found) {
            pos = positionOf(found);
        } else if (!keys_.empty()) {
            pos = int(keys_.size()) - 1;
        }
    }
    // bof_ and eof_ survive only while the cursor is still on the first or last row.
    const bool wasBof = bof_, wasEof = eof_;
    setPosition(pos < 0 ? 0 : pos);
    if (pos >= 0) {
        bof_ = wasBof && pos == 0;
        eof_ = wasEof && pos == int(keys_.size()) - 1;
    }
    emit rowsReset();
}

// Clamps into the list, reads the id (which may read a window), and records the row's order values
// in curKey_ for syncKeys. An empty list gives position -1 with both bof_ and eof_ set; otherwise
// both are cleared and callers set them.
void Table::setPosition(int pos) {
    const int n = int(keys_.size());
    currentLoaded_ = false;
    if (n == 0) {
        pos_ = -1;
        curRowId_ = 0;
        curKey_.clear();
        bof_ = eof_ = true;
        return;
    }
    pos_ = std::clamp(pos, 0, n - 1);
    curRowId_ = keyAt(pos_);
    bof_ = eof_ = false;
    curKey_.clear();
    if (const QVector<QVariant>* row = rowFor(curRowId_))
        for (int fi : orderInfo_.fieldIndexes)
            curKey_ << row->at(fi);
}

// first and last ask the database for others' changes; stepping with next and prior checks only
// this cursor's own flags, which needs no statement.
void Table::first() {
    if (!isOpen())
        return;
    syncKeys(true);
    setPosition(0);
    bof_ = true;
    eof_ = keys_.empty();
}

void Table::last() {
    if (!isOpen())
        return;
    syncKeys(true);
    setPosition(int(keys_.size()) - 1);
    eof_ = true;
    bof_ = keys_.empty();
}

// At the end the position stays and eof_ is set.
void Table::next() {
    if (!isOpen())
        return;
    syncKeys(false);
    if (pos_ >= 0 && pos_ + 1 < int(keys_.size())) {
        setPosition(pos_ + 1);
    } else {
        eof_ = true;
        bof_ = keys_.empty();
    }
}

void Table::prior() {
    if (!isOpen())
        return;
    syncKeys(false);
    if (pos_ > 0) {
        setPosition(pos_ - 1);
    } else {
        bof_ = true;
        eof_ = keys_.empty();
    }
}

// Returns how far the cursor actually moved: at position 5 of 8 rows a distance of 10 reaches 7,
// returns 2 and sets eof_.
int Table::moveBy(int distance) {
    if (!isOpen())
        return 0;
    syncKeys(false);
    const int n = int(keys_.size());
    if (n == 0)
        return 0;
    const int target = std::clamp(pos_ + distance, 0, n - 1);
    const int moved = target - pos_;
    setPosition(target);
    if (moved != distance) {
        if (distance > 0)
            eof_ = true;
        else
            bof_ = true;
    }
    return moved;
}

// Unread places are counted too, so the count is exact without reading every id.
int Table::recordCount() {
    if (!isOpen())
        return 0;
    syncKeys(true);
    return int(keys_.size());
}

// -1 while the ids are not valid, for instance after a post that moved the row in the order.
int Table::recNo() const { return keysValid_ ? pos_ : -1; }

bool Table::gotoRecNo(int position) {
    if (!isOpen())
        return false;
    syncKeys(false);
    if (position < 0 || position >= int(keys_.size()))
        return false;
    setPosition(position);
    return true;
}

// A bookmark is a row id; 0 never names a row.
bool Table::gotoBookmark(qint64 bookmark) {
    if (!isOpen() || bookmark == 0)
        return false;
    syncKeys(true);
    const int pos = positionOf(bookmark);
    if (pos < 0)
        return fail(QStringLiteral("Záznam už nie je v tabuľke %1.").arg(fileName_));
    setPosition(pos);
    return true;
}

void Table::refresh() {
    if (!isOpen())
        return;
    // Stale rather than invalid: the rows shown stay when the new ones cannot be read.
    windowsStale_ = true;
    syncKeys(true);
}

// Returns a row from the cache or fetched by id, or null when the row is gone. The pointer points
// into cache_, so it holds only until the cache next changes.
const QVector<QVariant>* Table::rowFor(qint64 rowId) {
    auto it = cache_.constFind(rowId);
    if (it != cache_.constEnd())
        return &*it;
    bool found = false;
    QVector<QVariant> row = fetch(rowId, &found);
    if (!found)
        return nullptr;
    if (cache_.size() >= kCacheLimit)
        cache_.clear();
    // A full cache is emptied before the insert, so the returned row is always in it.
    return &*cache_.insert(rowId, row);
}

// Reads one row by id; found stays false when no row answers. The row has slots for calculated
// fields, which computeCalc fills. open and adoptDefinition clear fetchSql_ whenever the columns
// change.
QVector<QVariant> Table::fetch(qint64 rowId, bool* found) {
    Backend& b = db_->backend();
    QVector<QVariant> row(defs_.size());
    *found = false;
    DbStatus st;
    if (fetchSql_.isEmpty()) // made once: rows are fetched one by one as they are shown
        fetchSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                        .arg(selectColumns(), b.quoteName(sqlName_), b.rowIdColumn());
    b.query(fetchSql_, {rowId},
            [&](const QVariantList& r) {
                for (int i = 0; i < tableFields_; ++i)
                    row[i] = FromStorage(defs_[i], r[i]);
                *found = true;
                return false;
            },
            st);
    if (*found)
        computeCalc(row);
    return row;
}

// Runs the calc handler with view_ on the given row, so its Field reads and writes use that row;
// the previous view is restored afterwards.
void Table::computeCalc(QVector<QVariant>& row) {
    if (!calc_ || calcDefs_.isEmpty())
        return;
    QVector<QVariant>* saved = view_;
    view_ = &row;
    calc_(*this);
    view_ = saved;
}

// Loaded on first use after each move or change: a copy of the cached row, padded to defs_'s size
// so every field index fits. With no current row, or a row gone, every value is invalid.
const QVector<QVariant>& Table::currentValues() {
    if (!currentLoaded_) {
        current_.clear();
        if (curRowId_ != 0) {
            if (const QVector<QVariant>* row = rowFor(curRowId_))
                current_ = *row;
        }
        if (current_.size() < defs_.size())
            current_.resize(defs_.size());
        currentLoaded_ = true;
    }
    return current_;
}

QVector<QVariant> Table::rowValues(qint64 rowId) {
    if (!isOpen())
        return QVector<QVariant>();
    // Read again: another program may have changed the row since it was cached.
    cache_.remove(rowId);
    const QVector<QVariant>* row = rowFor(rowId);
    return row ? *row : QVector<QVariant>();
}

// Serves a grid: out-of-range cells give an invalid value, and an uncached row on a windowed
// backend brings a whole screen of rows with it.
QVariant Table::valueAt(int row, int fieldIndex) {
    if (row < 0 || row >= int(keys_.size()) || fieldIndex < 0 || fieldIndex >= defs_.size())
        return QVariant();
    const qint64 id = keyAt(row);
    if (!cache_.contains(id) && db_ && db_->backend().idWindow() > 0)
        prefetch(row);
    const QVector<QVariant>* r = rowFor(id);
    return r ? r->at(fieldIndex) : QVariant();
}

// A grid asks for one row after the other: on a server the rows of a screen come in one
// statement instead of one each.
void Table::prefetch(int row) {
    constexpr int kRows = 48;
    Backend& b = db_->backend();
    QVariantList ids;
    // Up to 48 uncached ids from this row on; keyAt may read windows to find them.
    for (int i = row; i < int(keys_.size()) && ids.size() < kRows; ++i) {
        const qint64 id = keyAt(i);
        if (id != 0 && !cache_.contains(id))
            ids << id;
    }
    if (ids.isEmpty())
        return;
    // Padding keeps the statement text the same for every batch size.
    while (ids.size() < kRows)
        ids << qint64(0); // one statement for any number of rows: no row has id 0
    QStringList marks;
    for (int i = 0; i < kRows; ++i)
        marks << QStringLiteral("?");
    // Emptied before the batch so the inserts cannot pass the limit.
    if (cache_.size() + kRows >= kCacheLimit)
        cache_.clear();
    DbStatus st;
    b.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                .arg(b.rowIdColumn(), selectColumns(), b.quoteName(sqlName_), marks.join(", ")),
            ids,
            [&](const QVariantList& r) {
                QVector<QVariant> values(defs_.size());
                for (int i = 0; i < tableFields_; ++i)
                    values[i] = FromStorage(defs_[i], r[i + 1]);
                // Prefetched rows get calculated values like rows fetched one by one.
                computeCalc(values);
                cache_.insert(r[0].toLongLong(), values);
                return true;
            },
            st);
}

qint64 Table::rowIdAt(int row) const {
    return keyAt(row);
}

// Converts each key value to the type of its order field. A key may be shorter than the order (a
// prefix) but not longer.
bool Table::convertKey(const Database::OrderInfo& o, const QVariantList& in, QVariantList& out) {
    out.clear();
    if (in.size() > o.fieldIndexes.size())
        return fail(QStringLiteral("Kľúč má viac hodnôt ako poradie polí."));
    for (int i = 0; i < in.size(); ++i) {
        QVariant v;
        QString why;
        const FieldDef& def = defs_[o.fieldIndexes[i]];
        if (!ConvertToField(def, in[i], v, &why))
            return fail(why);
        // An empty key is a blank key: it stands before every text.
        if (def.isText() && v.toString().isEmpty())
            v = QVariant();
        out << v;
    }
    return true;
}

bool Table::scanOrder(const QString& orderFields, const QVariantList& fromKey, bool honourFilter,
                      const std::function<bool(qint64, const QVector<QVariant>&)>& visit) {
    // Visits rows in the given order from the key on, with all columns and calculated values;
    // honourFilter applies the SQL filter and predicate. The visitor returns false to stop.
    return scanImpl(orderFields, fromKey, KeyBound::From, honourFilter, nullptr, visit);
}

bool Table::scanFields(const QString& orderFields, const QVariantList& fromKey,
                       const QStringList& fields,
                       const std::function<bool(qint64, const QVector<QVariant>&)>& visit) {
    // Only the listed table fields are read; calculated values are not computed, the filter is not
    // applied, and other slots stay invalid.
    std::optional<QList<int>> only = fieldList(fields);
    return only && scanImpl(orderFields, fromKey, KeyBound::From, false, &*only, visit);
}

bool Table::scanGroup(const QString& orderFields, const QVariantList& key, const QStringList& fields,
                      const std::function<bool(qint64, const QVector<QVariant>&)>& visit) {
    std::optional<QList<int>> only = fieldList(fields);
    // Visits only the rows whose order values equal the key, reading just the listed fields.
    return only && scanImpl(orderFields, key, KeyBound::Equal, false, &*only, visit);
}

// Opens the table if needed; calculated fields are rejected because they are not columns.
std::optional<QList<int>> Table::fieldList(const QStringList& fields) {
    if (!isOpen() && !open())
        return std::nullopt;
    QList<int> only;
    for (const QString& f : fields) {
        const int i = fieldIndex(f);
        if (i < 0 || i >= tableFields_) {
            fail(QStringLiteral("Tabuľka %1 nemá pole %2.").arg(fileName_, f));
            return std::nullopt;
        }
        only << i;
    }
    return only;
}

// "The order's key not below key" (key converted), lexicographic in the order's direction;
// its values are appended to binds.
QString Table::notBelowKey(const Database::OrderInfo& o, const QVariantList& key, QVariantList& binds) const {
    Backend& b = db_->backend();
    // Text columns compare under the order's collation, others by value.
    auto colOf = [&](int i) {
        const FieldDef& f = defs_[o.fieldIndexes[i]];
        const QString c = b.quoteName(f.name.toUpper());
        return f.isText() ? b.collated(c, o.caseInsensitive) : c;
    };
    auto isNull = [](const QVariant& v) { return !v.isValid() || v.isNull(); };
    auto rawOf = [&](int i) { return b.quoteName(defs_[o.fieldIndexes[i]].name.toUpper()); };
    // A text field is empty whether it is blank or "".
    auto blank = [&](int i) {
        return defs_[o.fieldIndexes[i]].isText()
                   ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(rawOf(i))
                   : rawOf(i) + QStringLiteral(" IS NULL");
    };
    auto filled = [&](int i) {
        return defs_[o.fieldIndexes[i]].isText()
                   ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(rawOf(i))
                   : rawOf(i) + QStringLiteral(" IS NOT NULL");
    };
    // Lexicographic "key not below fromKey" in the order's direction; blanks come first
    // ascending and last descending.
    QStringList alts;
    QVariantList altBinds;
    // Alternative j: the first j key fields equal and field j after the key (at or after for the
    // last field). Ascending key (A='x', B=5) gives (A > 'x') OR (A = 'x' AND B >= 5), then the
    // range on A below.
    for (int j = 0; j < key.size(); ++j) {
        QStringList all;
        for (int i = 0; i < j; ++i) {
            if (isNull(key[i])) {
                all << blank(i);
            } else {
                all << colOf(i) + QStringLiteral(" = ?");
                altBinds << ToStorage(defs_[o.fieldIndexes[i]], key[i]);
            }
        }
        const bool lastPart = j == key.size() - 1;
        const QString raw = rawOf(j);
        const QVariant v = ToStorage(defs_[o.fieldIndexes[j]], key[j]);
        if (!o.descending) {
            if (isNull(key[j])) {
                // Ascending, every non-blank value follows a blank; a blank last part matches
                // everything.
                all << (lastPart ? QStringLiteral("1=1") : filled(j));
            } else {
                all << colOf(j) + (lastPart ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
                altBinds << v;
            }
        } else {
            if (isNull(key[j])) {
                // Descending, blanks come last, so nothing follows a blank before the last part; a
                // blank last part matches only blanks.
                all << (lastPart ? blank(j) : QStringLiteral("0=1"));
            } else {
                // Descending, NULLs sort after every value, so they are not below any non-blank
                // key.
                all << '(' + colOf(j) + (lastPart ? QStringLiteral(" <= ?") : QStringLiteral(" < ?")) +
                           QStringLiteral(" OR ") + raw + QStringLiteral(" IS NULL)");
                altBinds << v;
            }
        }
        alts << '(' + all.join(QStringLiteral(" AND ")) + ')';
    }
    QString cond = '(' + alts.join(QStringLiteral(" OR ")) + ')';
    if (!o.descending && !isNull(key[0])) {
        // A plain range on the first field lets the index start at the key.
        cond = '(' + colOf(0) + QStringLiteral(" >= ? AND ") + cond + ')';
        // The range's bind is prepended because the range stands first in the text.
        altBinds.prepend(ToStorage(defs_[o.fieldIndexes[0]], key[0]));
    }
    binds << altBinds;
    return cond;
}

// The first place of the read ids whose row is not below key, asked of the database one row at
// a time (its collation decides): a list whose ids are all read finds where a record that left
// it would stand without scanning the table along the order.
int Table::firstNotBelow(const QVariantList& key) {
    QVariantList converted;
    // No order fields, or a key that does not convert, gives -1.
    if (orderInfo_.fieldIndexes.isEmpty() || !convertKey(orderInfo_, key, converted))
        return -1;
    Backend& b = db_->backend();
    QVariantList condBinds;
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3")
                            .arg(b.quoteName(sqlName_), b.rowIdColumn(), notBelowKey(orderInfo_, converted, condBinds));
    // Binary search assumes every id is read and that "not below" holds from some place to the
    // end; 1000 ids take about 10 statements. The result is the list's size when every row is
    // below the key, and -1 when a statement fails.
    int lo = 0, hi = int(keys_.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        bool notBelow = false;
        DbStatus st;
        if (!b.query(sql, QVariantList{keys_[size_t(mid)]} << condBinds,
                     [&](const QVariantList&) {
                         notBelow = true;
                         return false;
                     },
                     st))
            return -1;
        if (notBelow)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Scans rows in an order from a key: the SQL filter (when honoured) and the key condition are
// joined with AND, their binds in the same order. Reading only some columns skips calculated
// values and the predicate.
bool Table::scanImpl(const QString& orderFields, const QVariantList& fromKey, KeyBound bound, bool honourFilter,
                     const QList<int>* only,
                     const std::function<bool(qint64, const QVector<QVariant>&)>& visit) {
    if (!isOpen() && !open())
        return false;
    const Database::OrderInfo o =
        SplitFieldList(orderFields).isEmpty() ? resolveOrder(QString()) : resolveOrder(orderFields);
    if (o.fieldIndexes.isEmpty())
        return false;
    QVariantList key;
    if (!convertKey(o, fromKey, key))
        return false;
    Backend& b = db_->backend();
    QStringList conds;
    QVariantList binds;
    if (honourFilter && filtered_ && !compiled_.sql.isEmpty()) {
        conds << '(' + compiled_.sql + ')';
        binds << compiled_.binds;
    }
    if (!key.isEmpty() && bound == KeyBound::Equal) {
        for (int i = 0; i < key.size(); ++i) {
            const FieldDef& f = defs_[o.fieldIndexes[i]];
            const QString raw = b.quoteName(f.name.toUpper());
            // A blank key part matches both NULL and "" in a text field.
            if (!key[i].isValid() || key[i].isNull()) {
                conds << (f.isText() ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(raw)
                                     : raw + QStringLiteral(" IS NULL"));
            } else {
                conds << (f.isText() ? b.collated(raw, o.caseInsensitive) : raw) + QStringLiteral(" = ?");
                binds << ToStorage(f, key[i]);
            }
        }
    } else if (!key.isEmpty()) {
        // From the key on in the order's direction, blanks placed as the order places them.
        conds << notBelowKey(o, key, binds);
    }
    const QString where = conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(" AND ");
    const bool usePredicate = honourFilter && filtered_ && predicate_;
    DbStatus st;
    QString columns = selectColumns();
    if (only) {
        QStringList cols;
        for (int i : *only)
            cols << b.quoteName(defs_[i].name.toUpper());
        columns = cols.join(", ");
    }
    const bool ok = b.query(QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %5")
                                .arg(b.rowIdColumn(), columns, b.quoteName(sqlName_), where,
                                     orderSql(o, false)),
                            binds,
                            [&](const QVariantList& r) {
                                QVector<QVariant> row(defs_.size());
                                if (only) {
                                    for (int k = 0; k < only->size(); ++k)
                                        row[(*only)[k]] = FromStorage(defs_[(*only)[k]], r[k + 1]);
                                    // Partial rows go straight to the visitor.
                                    return visit(r[0].toLongLong(), row);
                                }
                                for (int i = 0; i < tableFields_; ++i)
                                    row[i] = FromStorage(defs_[i], r[i + 1]);
                                computeCalc(row);
                                if (usePredicate && !passesPredicate(row))
                                    return true;
                                return visit(r[0].toLongLong(), row);
                            },
                            st);
    if (!ok)
        return fail(st.message, st.kind);
    return true;
}

// Looks only at the first row at or after the key and returns its id when its order values equal
// the key; blank text equals "" and case follows the order. No such row gives std::nullopt, as do
// errors.
std::optional<qint64> Table::locate(const QString& orderFields, const QVariantList& key,
                                    bool honourFilter) {
    if (!isOpen() && !open())
        return std::nullopt;
    const Database::OrderInfo o = SplitFieldList(orderFields).isEmpty()
                                      ? resolveOrder(QString())
                                      : resolveOrder(orderFields);
    QVariantList converted;
    if (o.fieldIndexes.isEmpty() || !convertKey(o, key, converted))
        return std::nullopt;
    std::optional<qint64> result;
    scanOrder(orderFields, key, honourFilter, [&](qint64 id, const QVector<QVariant>& row) {
        bool equal = true;
        for (int i = 0; i < converted.size() && equal; ++i) {
            const int fi = o.fieldIndexes[i];
            equal = CompareFieldValues(defs_[fi], KeyValue(defs_[fi], row[fi]),
                                       KeyValue(defs_[fi], converted[i]), o.caseInsensitive) == 0;
        }
        if (equal)
            result = id;
        // Only the first row is examined: the first row not below the key either matches or no row
        // does.
        return false;
    });
    return result;
}

// nearest stands on the first row at or after the values; otherwise only on an exact match. With
// no row at or after them the cursor goes to the last row with eof_ set and the result is false.
bool Table::findImpl(const QVariantList& values, bool nearest) {
    if (!isOpen())
        return fail(QStringLiteral("Tabuľka %1 nie je otvorená.").arg(fileName_));
    syncKeys(true);
    qint64 found = 0;
    bool exact = false;
    if (nearest) {
        if (!scanOrder(order_, values, true, [&](qint64 id, const QVector<QVariant>&) {
                found = id;
                return false;
            }))
            return false;
    } else {
        const std::optional<qint64> id = locate(order_, values, true);
        if (!id)
            return false;
        found = *id;
        exact = true;
    }
    if (found == 0) {
        // Nothing at or after the key: stand on the last record.
        setPosition(int(keys_.size()) - 1);
        eof_ = true;
        return false;
    }
    // A row found but not among the ids means the list is out of date: one forced reload, then the
    // search is repeated.
    int pos = positionOf(found);
    if (pos < 0) {
        keysValid_ = false;
        syncKeys(true);
        pos = positionOf(found);
        if (pos < 0)
            return false;
    }
    setPosition(pos);
    return nearest ? true : exact;
}

bool Table::findKey(const QVariantList& values) { return findImpl(values, false); }
bool Table::findNearest(const QVariantList& values) { return findImpl(values, true); }

// Returns one field of the last row in the given order, read by reversing the order with LIMIT 1;
// the filter is not applied. An empty table yields an invalid value with no error kind.
QVariant Table::lastValueInOrder(const QString& orderFields, const QString& fieldName) {
    if (!isOpen() && !open())
        return QVariant();
    const int fi = fieldIndex(fieldName);
    if (fi < 0 || fi >= tableFields_) {
        fail(QStringLiteral("Tabuľka %1 nemá pole %2.").arg(fileName_, fieldName));
        return QVariant();
    }
    const Database::OrderInfo o = resolveOrder(orderFields);
    if (o.fieldIndexes.isEmpty())
        return QVariant();
    Backend& b = db_->backend();
    QVariant result;
    DbStatus st;
    // The caller tells an empty table from an unread one by the error kind.
    errorKind_ = DbError::None;
    error_.clear();
    b.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1")
                .arg(b.quoteName(defs_[fi].name.toUpper()), b.quoteName(sqlName_), orderSql(o, true)),
            {},
            [&](const QVariantList& r) {
                result = FromStorage(defs_[fi], r[0]);
                return false;
            },
            st);
    if (!st.ok())
        fail(st.message, st.kind);
    return result;
}

// Discards any pending edit and starts a blank buffer; the position stays until post.
bool Table::append() {
    if (!isOpen())
        return fail(QStringLiteral("Tabuľka %1 nie je otvorená.").arg(fileName_));
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    buffer_ = QVector<QVariant>(defs_.size());
    modified_.fill(false);
    state_ = State::Insert;
    return true;
}

// Fetches the row afresh rather than from the cache, so the buffer starts from what is stored now.
// Already editing or inserting keeps the buffer as it is.
bool Table::edit() {
    if (!isOpen())
        return fail(QStringLiteral("Tabuľka %1 nie je otvorená.").arg(fileName_));
    if (state_ == State::Edit || state_ == State::Insert)
        return true;
    if (curRowId_ == 0)
        return fail(QStringLiteral("Tabuľka %1 nemá aktuálny záznam.").arg(fileName_));
    cache_.remove(curRowId_);
    currentLoaded_ = false;
    bool found = false;
    QVector<QVariant> row = fetch(curRowId_, &found);
    if (!found)
        return fail(QStringLiteral("Záznam medzitým zmazal iný užívateľ."));
    buffer_ = row;
    modified_.fill(false);
    state_ = State::Edit;
    return true;
}

// Drops the buffer; the current row reloads on next read.
void Table::cancel() {
    if (state_ == State::Edit || state_ == State::Insert)
        state_ = State::Browse;
    buffer_.clear();
    currentLoaded_ = false;
}

// Writes the buffer in one write transaction. Key fields must not be blank: on insert all of them,
// on edit only the ones changed. An edit that touches no order or filter field and runs without a
// predicate leaves the row in its place, so the id list stays valid.
bool Table::post() {
    if (state_ != State::Edit && state_ != State::Insert)
        return fail(QStringLiteral("Tabuľka %1 nie je v režime úprav.").arg(fileName_));
    // A record without its key could never be found again, and blanks would repeat unnoticed.
    for (const QString& p : db_->primaryFields(fileName_)) {
        const int fi = fieldIndex(p);
        if (fi < 0 || fi >= tableFields_ || (state_ == State::Edit && !modified_.testBit(fi)))
            continue;
        if (IsBlankKey(defs_[fi], buffer_[fi]))
            return fail(QStringLiteral("Kľúčové pole %1 v tabuľke %2 nesmie byť prázdne.")
                            .arg(defs_[fi].name, fileName_),
                        DbError::Constraint);
    }
    Backend& b = db_->backend();
    QStringList cols;
    QVariantList binds;
    bool keysStay = state_ == State::Edit && !(filtered_ && predicate_);
    for (int i = 0; i < tableFields_; ++i) {
        // On insert, blank untouched fields are left out so the database's defaults apply; on edit
        // only changed fields are written.
        if (state_ == State::Insert ? buffer_[i].isNull() && !modified_.testBit(i)
                                    : !modified_.testBit(i))
            continue;
        cols << b.quoteName(defs_[i].name.toUpper());
        binds << ToStorage(defs_[i], buffer_[i]);
        if (orderInfo_.fieldIndexes.contains(i) ||
            (filtered_ && compiled_.fields.contains(defs_[i].name, Qt::CaseInsensitive)))
            keysStay = false;
    }
    QString why;
    DbError kind = DbError::None;
    if (!db_->beginWrite(&why, &kind))
        return fail(why, kind);
    DbStatus st;
    qint64 newId = curRowId_;
    int changes = 0;
    bool ok;
    // The database counts every written row, one each; knowing the count before lets this
    // cursor keep its rows when nobody else wrote meanwhile.
    const qint64 before = db_->changeState(sqlName_).rows;
    if (state_ == State::Insert) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        // No columns at all still inserts a row, with every default.
        ok = cols.isEmpty()
                 ? b.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(b.quoteName(sqlName_)),
                          {}, st, &newId, &changes)
                 : b.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(b.quoteName(sqlName_), cols.join(", "), marks.join(", ")),
                          binds, st, &newId, &changes);
    } else if (cols.isEmpty()) {
        ok = true;
        changes = 1;
    } else {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        binds << curRowId_;
        ok = b.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(b.quoteName(sqlName_), sets.join(", "), b.rowIdColumn()),
                    binds, st, nullptr, &changes);
        // No row updated means the row is gone.
        if (ok && changes == 0) {
            ok = false;
            st = {DbError::Other, QStringLiteral("Záznam medzitým zmazal iný užívateľ.")};
        }
    }
    const qint64 after = before + (cols.isEmpty() ? 0 : changes);
    if (ok && !cols.isEmpty())
        db_->noteChange(sqlName_, changes);
    if (!ok) {
        db_->rollbackWrite();
        // A constraint failure is reported as a duplicate key.
        if (st.kind == DbError::Constraint)
            return fail(QStringLiteral("Záznam s rovnakým kľúčom už v tabuľke %1 existuje.")
                            .arg(fileName_),
                        DbError::Constraint);
        return fail(st.message, st.kind);
    }
    DbError whyKind = DbError::Other;
    if (!db_->commitWrite(&why, &whyKind))
        return fail(why, whyKind);
    const bool wasInsert = state_ == State::Insert;
    state_ = State::Browse;
    buffer_.clear();
    // The stale cached copy is dropped so the new values are read.
    cache_.remove(newId);
    currentLoaded_ = false;
    // After an insert the cursor holds the new row's id; its place in the order is not known yet.
    curRowId_ = newId;
    if (!cols.isEmpty()) {
        // The ids stay valid only when nobody else wrote since they were loaded; otherwise the
        // next sync reloads them.
        if (keysStay && keysValid_ && before == loadedChanges_)
            loadedChanges_ = after;
        else
            keysValid_ = false;
    }
    curKey_.clear();
    if (const QVector<QVariant>* row = rowFor(curRowId_))
        for (int fi : orderInfo_.fieldIndexes)
            curKey_ << row->at(fi);
    // Listeners redraw one row only for an edit that kept its place; otherwise the position is
    // unknown until the next sync.
    if (keysValid_ && !wasInsert && pos_ >= 0)
        emit rowChanged(pos_);
    else
        pos_ = -1;
    return true;
}

// Deletes the current row by id in one write transaction, drops its id from the list and stands on
// the row that moves into its place, or the last one when it was last.
bool Table::remove() {
    if (!isOpen())
        return fail(QStringLiteral("Tabuľka %1 nie je otvorená.").arg(fileName_));
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // Syncing first makes sure the row deleted is the one the cursor shows.
    syncKeys(false);
    if (curRowId_ == 0)
        return fail(QStringLiteral("Tabuľka %1 nemá aktuálny záznam.").arg(fileName_));
    Backend& b = db_->backend();
    QString why;
    DbError kind = DbError::None;
    if (!db_->beginWrite(&why, &kind))
        return fail(why, kind);
    DbStatus st;
    const qint64 before = db_->changeState(sqlName_).rows;
    int changes = 0;
    const bool ok = b.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(b.quoteName(sqlName_), b.rowIdColumn()),
                           {curRowId_}, st, nullptr, &changes);
    if (!ok) {
        db_->rollbackWrite();
        return fail(st.message, st.kind);
    }
    db_->noteChange(sqlName_, changes);
    const qint64 after = before + changes;
    DbError whyKind = DbError::Other;
    if (!db_->commitWrite(&why, &whyKind))
        return fail(why, whyKind);
    cache_.remove(curRowId_);
    const qint64 gone = curRowId_;
    const int at = positionOf(gone);
    if (at >= 0) {
        keys_.erase(keys_.begin() + at);
        // As in post: the list stays valid only when this deletion is the sole change since it was
        // loaded.
        if (keysValid_ && before == loadedChanges_)
            loadedChanges_ = after;
        else
            keysValid_ = false;
        setPosition(at);
    } else {
        // The row was not in the list, so the list is out of date and is reloaded at the next
        // sync.
        keysValid_ = false;
    }
    emit rowsReset();
    return true;
}

} // namespace vidoraw
