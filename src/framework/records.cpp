/*
 * Opens module tables on cursors of their own and reads or writes records without any form.
 * OpenRecords points a cursor at the module's table file and creates the file from the registered
 * schema when it is missing. RecordReader keeps one cursor per module and caches each look-up, and
 * reads the system and owner records whole on first use. WriteRecord updates or appends one record
 * under the write lock.
 */
#include "framework/records.h"

#include "core/engine/database.h"
#include "core/engine/table.h"
#include "core/engine/tableops.h"
#include "core/values.h"

namespace vidoraw {

bool OpenRecords(AppContext& app, int moduleNumber, Table& cursor, QString* error) {
    const ModuleInfo* info = ModuleInfoFor(moduleNumber);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!info || !info->tableFile || !app.db)
        return fail(QStringLiteral("Modul %1 nemá tabuľku.").arg(moduleNumber));
    const QString file = QString::fromUtf8(info->tableFile);
    cursor.close();
    cursor.setDatabase(app.db);
    cursor.setTableName(file);
    if (!cursor.exists()) {
        const std::optional<TableSchema> schema = app.registry.schema(moduleNumber);
        QString why;
        if (!schema)
            return fail(QStringLiteral("Tabuľka %1 neexistuje.").arg(file));
        // A missing table is built from the registered schema with its initial rows; a module
        // without a schema gets no table.
        if (!CreateTableWithRows(*app.db, file, schema->fields, schema->indexes,
                                 schema->initialRows, &why))
            return fail(why);
    }
    if (!cursor.open())
        return fail(cursor.lastError());
    return true;
}

RecordReader::RecordReader(AppContext& app) : app_(app) {}

RecordReader::~RecordReader() = default;

Table* RecordReader::table(int moduleNumber) {
    auto it = tables_.find(moduleNumber);
    if (it != tables_.end())
        return it->second.get();
    auto t = std::make_unique<Table>();
    // A failed open is not cached, so the next call tries again; error_ keeps the reason.
    if (!OpenRecords(app_, moduleNumber, *t, &error_))
        return nullptr;
    return tables_.emplace(moduleNumber, std::move(t)).first->second.get();
}

bool RecordReader::fields(int moduleNumber, const QString& orderFields, const QVariantList& keys,
                          const QStringList& names, QStringList& values) {
    // The cache key joins module, order, field names and each key's type name and text with
    // control separators, so the key 5 as an int and "5" as a string are separate entries.
    QString id = QString::number(moduleNumber) + u'\x1f' + orderFields + u'\x1f' +
                 names.join(u'\x1e');
    for (const QVariant& k : keys)
        id += u'\x1f' + QString::fromLatin1(k.typeName()) + u':' + k.toString();
    auto it = found_.constFind(id);
    if (it != found_.constEnd()) {
        values = it->second;
        return it->first;
    }
    values.clear();
    Table* t = table(moduleNumber);
    const bool found = t && LookupFieldsIn(*t, orderFields, keys, names, values);
    // When the record is not found or the table cannot be opened, the result is one empty string
    // per requested name, so values still line up with names by position.
    if (!found) {
        values.clear();
        for (qsizetype i = 0; i < names.size(); ++i)
            values << QString();
    }
    // Misses are cached too, so an absent key is also looked up only once.
    found_.insert(id, {found, values});
    return found;
}

QString RecordReader::value(int moduleNumber, const QString& orderFields, const QVariantList& keys,
                            const QString& name) {
    QStringList v;
    fields(moduleNumber, orderFields, keys, {name}, v);
    return v.value(0);
}

QHash<QString, QString> RecordReader::record(int moduleNumber, const QString& orderFields,
                                             const QVariant& key, const QStringList& names) {
    QHash<QString, QString> out;
    QStringList v;
    if (!fields(moduleNumber, orderFields, {key}, names, v))
        return out;
    for (qsizetype i = 0; i < names.size(); ++i)
        out.insert(names[i], v.value(i));
    return out;
}

QString RecordReader::cached(int moduleNumber, QHash<QString, QString>& record,
                             const QVariantList& key, const QString& field) {
    if (record.isEmpty()) {
        // The placeholder entry makes the hash non-empty, so a missing table or record is not read
        // again on later calls.
        record.insert(QString(), QString()); // read once, found or not
        Table* t = table(moduleNumber);
        if (t) {
            QStringList names, values;
            for (int i = 0; i < t->tableFieldCount(); ++i)
                names << t->fieldDefs()[i].name;
            // With no key, the table's first record is taken; with a key, the record whose KOD
            // matches. Either way every field of the table is read.
            const bool found = key.isEmpty() ? (t->first(), !t->eof())
                                             : LookupFieldsIn(*t, QStringLiteral("KOD"), key, names, values);
            for (int i = 0; found && i < names.size(); ++i)
                record.insert(names[i].toUpper(),
                              key.isEmpty() ? t->field(i).asString() : values.value(i));
        }
    }
    return record.value(field.toUpper());
}

QString RecordReader::system(const QString& field) {
    return cached(module::kSystem, system_, {}, field);
}

qint64 RecordReader::ownerNumber() {
    // Zero means not read yet. A UZIVATEL that is missing, not a number or not positive becomes 1.
    if (ownerNumber_ == 0) {
        const qint64 n = system(QStringLiteral("UZIVATEL")).toLongLong();
        ownerNumber_ = n > 0 ? n : 1;
    }
    return ownerNumber_;
}

QString RecordReader::owner(const QString& field) {
    return cached(module::kVlastn, owner_, {ownerNumber()}, field);
}

void CompleteRecord(const TableSchema& schema, Table& record) {
    // Null amounts stay null. Names the table lacks give an invalid field and are skipped.
    for (const QString& name : schema.amountFields) {
        Field f = record.field(name);
        if (f.isValid() && !f.isNull())
            f.setValue(RoundAmount(f.asFloat()));
    }
    if (schema.derive)
        schema.derive(record);
}

QString OwnerField(AppContext& app, const QString& field) {
    // Each call uses a fresh reader, so the value is read now and never from an earlier reader's
    // cache.
    return RecordReader(app).owner(field);
}

bool WriteRecord(AppContext& app, int moduleNumber, const QString& keyField, const QVariant& key,
                 const QList<std::pair<QString, QVariant>>& values, QString* error) {
    Table t;
    if (!OpenRecords(app, moduleNumber, t, error))
        return false;
    WriteLock lock(*app.db);
    const auto fail = [&](const QString& why) {
        t.cancel();
        if (error)
            *error = why;
        return false;
    };
    if (!lock.ok())
        return fail(lock.error());
    const std::optional<qint64> found = t.locate(keyField, {key}, false);
    if (found) {
        if (!t.gotoBookmark(*found) || !t.edit())
            return fail(t.lastError());
    } else {
        // A new record gets KOD one above the last value in the KOD order, so a last KOD of 41
        // gives 42. This is skipped when the table has no KOD, or when keyField is KOD, since the
        // key fills it.
        const bool byCode = keyField.compare(QLatin1String("KOD"), Qt::CaseInsensitive) == 0;
        const qint64 next = t.hasField(QStringLiteral("KOD")) && !byCode
                                ? LastValue(t, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1
                                : 0;
        if (!t.append() || !t.field(keyField).setValue(key) ||
            (next > 0 && !t.field(QStringLiteral("KOD")).setValue(next)))
            return fail(t.lastError());
    }
    // Values are set after the key and the generated KOD, so a KOD among them replaces the
    // generated one.
    for (const auto& [field, value] : values)
        if (!t.field(field).setValue(value))
            return fail(t.lastError());
    // The table's own error is preferred; when it is empty the reason comes from the failed
    // commit.
    if (!t.post() || !lock.commit())
        return fail(t.lastError().isEmpty() ? lock.error() : t.lastError());
    return true;
}

} // namespace vidoraw
