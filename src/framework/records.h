#pragma once
// Plain records of the modules' tables, without their windows: a cursor of its own on a
// module's table (made from the module's registered schema when missing), look-ups by key,
// and the fields of the system and owner records. What writes files for other programs
// (batch files, e-invoices) and the command-line programs read their data through here, so
// that no form is ever created for them.
#include "core/engine/tableschema.h"
#include "framework/appcontext.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <map>
#include <memory>

namespace vidoraw {

class Table;

// A cursor of its own on the module's table; a missing table is created with its first rows.
[[nodiscard]] bool OpenRecords(AppContext& app, int moduleNumber, Table& cursor,
                               QString* error = nullptr);

// Look-ups over cursors kept for the reader's life: a run of reads (one e-invoice, one batch
// file) opens each table once and asks each key once. A reader sees the data as they were when
// it first asked, so it lives for one run only. Not found, a missing table or field read as
// empty.
class RecordReader {
public:
    explicit RecordReader(AppContext& app);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    AppContext& app() const { return app_; }
    // The module's table, opened on first use; nullptr when it cannot be.
    Table* table(int moduleNumber);
    bool fields(int moduleNumber, const QString& orderFields, const QVariantList& keys,
                const QStringList& names, QStringList& values);
    QString value(int moduleNumber, const QString& orderFields, const QVariantList& keys,
                  const QString& name);
    // The named fields of the record found by key, by field name; empty when not found.
    QHash<QString, QString> record(int moduleNumber, const QString& orderFields,
                                   const QVariant& key, const QStringList& names);
    // A field of the system record and of the program's owner record (the system record's
    // UZIVATEL names it; 1 when unset).
    QString system(const QString& field);
    QString owner(const QString& field);
    qint64 ownerNumber();
    QString lastError() const { return error_; }

private:
    // The whole record of a single-record table, read on first use.
    QString cached(int moduleNumber, QHash<QString, QString>& record, const QVariantList& key,
                   const QString& field);
    AppContext& app_;
    std::map<int, std::unique_ptr<Table>> tables_;
    QHash<QString, std::pair<bool, QStringList>> found_; // look-ups by module, order, key, fields
    QHash<QString, QString> system_;
    QHash<QString, QString> owner_;
    qint64 ownerNumber_ = 0;
    QString error_;
};

// What every save of a record of the table does last, whoever writes it: amounts rounded to
// cents, the derived fields filled. The record is in insert or edit state.
void CompleteRecord(const TableSchema& schema, Table& record);

// One field of the owner record, through a reader of its own.
QString OwnerField(AppContext& app, const QString& field);

// Writes fields of the record whose keyField holds key, in one write; a missing record is
// added (with the next KOD when the values give none). False with the engine's reason.
[[nodiscard]] bool WriteRecord(AppContext& app, int moduleNumber, const QString& keyField,
                               const QVariant& key,
                               const QList<std::pair<QString, QVariant>>& values, QString* error);

} // namespace vidoraw
