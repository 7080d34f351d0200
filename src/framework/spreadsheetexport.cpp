/*
 * Gathers a list's records into per-column values, then writes them either into an in-memory
 * workbook saved as an .xlsx file, or as "|"-joined lines in code page 1250. CollectExportRecords
 * reads the table in one ordered walk and keeps only the look-up keys. After the walk it resolves
 * those keys through other modules' tables, using a cache for each column. WriteExportCells turns
 * each value's kind into a workbook cell call. SpreadsheetWorkbook keeps cells and widths in
 * sorted maps until save hands them to the xlsxwriter library in a scratch folder, and
 * WriteFileAtomically then puts the finished file in place.
 */
#include "framework/spreadsheetexport.h"

#include "core/base/codepage.h"
#include "core/datadir.h"
#include "core/engine/table.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "framework/appcontext.h"
#include "framework/tfdbform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>

namespace vidoraw {

namespace {

// The limits of an .xlsx sheet; place, setText and setColumnWidth check against them.
constexpr int kMaxRows = 1048576;   // rows of a sheet
constexpr int kMaxColumns = 16384;  // columns of a sheet (XFD)
constexpr int kMaxCellText = 32767; // characters of one cell
// The spreadsheet's text number format, given to every text cell, empty ones included.
const QString kTextFormat = QStringLiteral("@");
const QString kDateFormat = QStringLiteral("dd.mm.yyyy");

} // namespace

bool IsLookupColumnName(const QString& column) {
    return column.startsWith(QLatin1String("XXX_"));
}

// Example: "XXX_KLIENT_KOD_ICO_NAZOV_FIRMY note" drops " note", splits into KLIENT, KOD, ICO,
// NAZOV, FIRMY, and joins the parts from the fourth on again, so the result field is NAZOV_FIRMY.
std::optional<LookupColumn> ParseLookupColumn(const QString& column) {
    if (!IsLookupColumnName(column))
        return std::nullopt;
    QString rest = column.mid(4);
    const qsizetype space = rest.indexOf(u' ');
    if (space >= 0)
        rest.truncate(space);
    const QStringList parts = rest.split(u'_');
    // Fewer than four parts leaves no room for the result field.
    if (parts.size() < 4)
        return std::nullopt;
    LookupColumn c{parts[0], parts[1], parts[2], parts.mid(3).join(u'_')};
    // Doubled or trailing underscores give empty parts, and those are refused.
    if (c.listKey.isEmpty() || c.orderFields.isEmpty() || c.keyField.isEmpty() ||
        c.resultField.isEmpty())
        return std::nullopt;
    return c;
}

// Type 'A' takes its declared size, with a size of 0 or less still giving 1; 'L' gives 5 and every
// other type 10.
int ExportDisplayWidth(const FieldDef& def) {
    switch (def.type) {
    case 'A':
        return std::max(def.size, 1);
    case 'L':
        return 5;
    default:
        return 10;
    }
}

bool CollectExportRecords(AppContext& app, Table& list, const QList<ExportColumn>& columns,
                          QList<ExportRecord>& records, QString* error) {
    // Cleared first, so a failure never leaves the caller with rows from an earlier call.
    records.clear();
    if (!list.isOpen() && !list.open()) {
        if (error)
            *error = list.lastError();
        return false;
    }
    // What each column reads from the listed row: a field, or the key of a look-up.
    struct Plan {
        int field = -1; // the field shown, or the look-up's key field
        std::optional<LookupColumn> lookup;
        int module = -1;
        QHash<QString, QString> found; // key as text -> result, per column
    };
    QList<Plan> plans;
    for (const ExportColumn& c : columns) {
        Plan p;
        // A look-up name that fails to parse keeps field -1 and no lookup, so the walk gives it an
        // empty text.
        if (IsLookupColumnName(c.name)) {
            p.lookup = ParseLookupColumn(c.name);
            if (p.lookup) {
                p.field = list.fieldIndex(p.lookup->keyField);
                // Stays -1 when no module has that list key; the look-up is then skipped and the
                // cell stays Kind::None.
                p.module = app.registry.FindModuleByListKey(p.lookup->listKey);
            }
        } else {
            p.field = list.fieldIndex(c.name);
        }
        plans << p;
    }
    const FieldDefs& defs = list.fieldDefs();
    // Without a KOD field the record's code stays empty, and so do the error lines that cite it.
    const int codeField = list.fieldIndex(QStringLiteral("KOD"));

    // The rows are read in one walk, keeping only what the columns need; the look-ups come
    // after it, so that no other query runs while the walk's is open.
    QList<QVariantList> keys; // per record, the value of each look-up column's key field
    const bool walked = list.scanOrder(
        list.order(), {}, true, [&](qint64, const QVector<QVariant>& row) {
            ExportRecord r;
            if (codeField >= 0)
                r.code = ValueAsString(defs[codeField], row[codeField]);
            QVariantList k;
            for (const Plan& p : plans) {
                ExportValue v;
                if (p.lookup) {
                    // Only the raw key is kept here; it is resolved after the walk ends.
                    k << (p.field >= 0 ? row[p.field] : QVariant());
                } else if (p.field >= 0) {
                    const FieldDef& def = defs[p.field];
                    const QVariant& value = row[p.field];
                    // An invalid or null variant counts as blank, which decides between the valued
                    // and the blank kinds below.
                    const bool blank = !value.isValid() || value.isNull();
                    v.text = ValueAsString(def, value);
                    if (def.type == 'F') {
                        // A blank 'F' field becomes Blank, so no cell is written. A blank 'D'
                        // becomes Empty, an empty text cell.
                        v.kind = blank ? ExportValue::Kind::Blank : ExportValue::Kind::Number;
                        v.number = ValueAsFloat(value);
                    } else if (def.type == 'D') {
                        v.kind = blank ? ExportValue::Kind::Empty : ExportValue::Kind::Date;
                        v.date = value.toDate();
                    } else {
                        v.kind = ExportValue::Kind::Text;
                    }
                } else {
                    v.kind = ExportValue::Kind::Text; // not a field of the table: empty text
                }
                r.values << v;
            }
            records << r;
            keys << k;
            return true;
        });
    if (!walked) {
        if (error)
            *error = list.lastError();
        // Records gathered before the failure are dropped, so the caller gets all rows or none.
        records.clear();
        return false;
    }
    for (int i = 0; i < records.size(); ++i) {
        int lookupIndex = 0;
        for (int c = 0; c < plans.size(); ++c) {
            Plan& p = plans[c];
            if (!IsLookupColumnName(columns[c].name))
                continue;
            // The keys were stored in column order during the walk, so a running index, not c,
            // picks this column's key.
            const QVariant key = keys[i].value(lookupIndex++);
            ExportValue& v = records[i].values[c];
            if (!p.lookup || p.module < 0 || p.field < 0)
                continue; // Kind::None: the cell is left alone
            // The cache is keyed by the key as text, so each distinct key is searched once per
            // column: 500 records sharing 3 keys make 3 LookupField calls.
            const QString keyText = ValueAsString(defs[p.field], key);
            auto hit = p.found.constFind(keyText);
            if (hit == p.found.constEnd()) {
                QString value;
                // The text LookupField leaves in value is cached even when empty, so a key that
                // finds nothing is not searched again.
                LookupField(app, p.module, p.lookup->orderFields, {key}, p.lookup->resultField,
                            value);
                hit = p.found.insert(keyText, value);
            }
            v.kind = ExportValue::Kind::Text;
            v.text = *hit;
        }
    }
    return true;
}

// ---- Workbook ----

SpreadsheetWorkbook::SpreadsheetWorkbook(const QString& sheetName) : sheet_(sheetName) {}

// Valid rows run from 1 to 1048576 and columns from 1 to 16384; row 0 or column 16385 is refused.
bool SpreadsheetWorkbook::place(int row, int column, QString* why) const {
    if (row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns)
        return true;
    if (why)
        *why = QStringLiteral("bunka mimo hárku");
    return false;
}

bool SpreadsheetWorkbook::setText(int row, int column, const QString& text, QString* why) {
    if (!place(row, column, why))
        return false;
    if (text.size() > kMaxCellText) {
        if (why)
            *why = QStringLiteral("text je dlhší ako %1 znakov").arg(kMaxCellText);
        return false;
    }
    // cells_ holds one entry per (row, column), so setting a cell again replaces its earlier
    // value.
    cells_[{row, column}] = Cell{CellKind::Text, text, 0, {}, kTextFormat};
    return true;
}

// Stored as a text cell with the "@" format. save writes it as a blank cell that keeps that
// format.
bool SpreadsheetWorkbook::setEmptyText(int row, int column, QString* why) {
    return setText(row, column, QString(), why);
}

// Kept in cells_ and counted by cellCount, but save writes nothing for it.
bool SpreadsheetWorkbook::setBlank(int row, int column, QString* why) {
    if (!place(row, column, why))
        return false;
    cells_[{row, column}] = Cell{CellKind::Blank, QString(), 0, {}, QString()};
    return true;
}

bool SpreadsheetWorkbook::setNumber(int row, int column, double value, QString* why) {
    if (!place(row, column, why))
        return false;
    // NaN and the infinities are refused; every other double is accepted.
    if (!std::isfinite(value)) {
        if (why)
            *why = QStringLiteral("nie je číslo");
        return false;
    }
    cells_[{row, column}] = Cell{CellKind::Number, QString(), value, {}, QString()};
    return true;
}

bool SpreadsheetWorkbook::setDate(int row, int column, const QDate& date, QString* why) {
    if (!place(row, column, why))
        return false;
    // The spreadsheet counts days from 1.1.1900 and knows no year after 9999.
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999) {
        if (why)
            *why = QStringLiteral("dátum mimo rokov 1900 až 9999");
        return false;
    }
    cells_[{row, column}] = Cell{CellKind::Date, QString(), 0, date, kDateFormat};
    return true;
}

// Out-of-range column or width returns false and leaves widths_ unchanged.
bool SpreadsheetWorkbook::setColumnWidth(int column, double width) {
    if (column < 1 || column > kMaxColumns || width < 0 || width > 255)
        return false;
    widths_[column] = width;
    return true;
}

// nullptr for a cell never set; the pointer is valid until the cell is set again.
const SpreadsheetWorkbook::Cell* SpreadsheetWorkbook::cell(int row, int column) const {
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

double SpreadsheetWorkbook::columnWidth(int column) const {
    const auto it = widths_.find(column);
    return it == widths_.end() ? 0 : it->second;
}

bool SpreadsheetWorkbook::save(const QString& path, QString* error) const {
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Súbor %1 sa nepodarilo zapísať: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(QStringLiteral("priečinok sa nedá vytvoriť"));
    // The library writes its own files unchecked: it builds the workbook in a scratch folder,
    // and the checked writer puts it in place, so that a full disk is said as such and a
    // program showing the previous file never sees a half-written one.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("dočasný priečinok sa nedá založiť: %1").arg(scratch.errorString()));
    // The library writes to this path inside the scratch folder, not to the target.
    const QString part = scratch.filePath(QStringLiteral("book.xlsx"));
    const QByteArray partName = QFile::encodeName(part);
    const QByteArray tmpDir = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    // Points the library's own temporary files into the scratch folder as well. tmpDir outlives
    // book, so the pointer stays valid until workbook_close.
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* book = workbook_new_opt(partName.constData(), &options);
    if (!book)
        return fail(QStringLiteral("zošit sa nedá založiť"));
    // The sheet name is passed as UTF-8; if the library rejects it, the workbook is closed before
    // failing.
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_.toUtf8().constData());
    if (!sheet) {
        workbook_close(book);
        return fail(QStringLiteral("hárok %1 sa nedá založiť").arg(sheet_));
    }
    QHash<QString, lxw_format*> formats;
    // Creates one library format per distinct number format string and reuses it; an empty string
    // gives nullptr, the general format.
    auto formatOf = [&](const QString& numberFormat) -> lxw_format* {
        if (numberFormat.isEmpty())
            return nullptr;
        auto it = formats.constFind(numberFormat);
        if (it == formats.constEnd()) {
            lxw_format* f = workbook_add_format(book);
            format_set_num_format(f, numberFormat.toUtf8().constData());
            it = formats.insert(numberFormat, f);
        }
        return *it;
    };
    lxw_error failed = LXW_NO_ERROR;
    // Columns count from 1 here and from 0 in the library, hence the minus one.
    for (const auto& [column, width] : widths_) {
        const lxw_error e = worksheet_set_column(sheet, lxw_col_t(column - 1),
                                                 lxw_col_t(column - 1), width, nullptr);
        // Only the first error is kept; writing goes on so that the workbook can still be closed.
        if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR)
            failed = e;
    }
    // The map is sorted by (row, column), so cells reach the library row by row, left to right.
    for (const auto& [at, c] : cells_) {
        const lxw_row_t r = lxw_row_t(at.first - 1);
        const lxw_col_t col = lxw_col_t(at.second - 1);
        lxw_format* f = formatOf(c.format);
        lxw_error e = LXW_NO_ERROR;
        switch (c.kind) {
        case CellKind::Text:
            // An empty text is a blank cell that keeps the text format.
            e = c.text.isEmpty() ? worksheet_write_blank(sheet, r, col, f)
                                 : worksheet_write_string(sheet, r, col,
                                                          c.text.toUtf8().constData(), f);
            break;
        case CellKind::Blank:
            break; // a cell without value or format is not written at all
        case CellKind::Number:
            e = worksheet_write_number(sheet, r, col, c.number, f);
            break;
        case CellKind::Date: {
            lxw_datetime d{c.date.year(), c.date.month(), c.date.day(), 0, 0, 0};
            e = worksheet_write_datetime(sheet, r, col, &d, f);
            break;
        }
        }
        if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR)
            failed = e;
    }
    // Closed even after an error. Its own error counts only when nothing failed before it.
    const lxw_error closed = workbook_close(book); // frees the workbook in any case
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(failed)));
    // The finished file is read back whole and written through the checked writer. The scratch
    // folder is removed when scratch goes out of scope.
    QFile built(part);
    if (!built.open(QIODevice::ReadOnly))
        return fail(built.errorString());
    return WriteFileAtomically(target.absoluteFilePath(), built.readAll(), error);
}

QStringList WriteExportCells(SpreadsheetWorkbook& book, const FieldDefs& fields,
                             const QList<ExportColumn>& columns,
                             const QList<ExportRecord>& records, int firstRow, int firstColumn) {
    QStringList errors;
    for (int i = 0; i < columns.size(); ++i) {
        const int c = firstColumn + i;
        (void)book.setText(firstRow, c, columns[i].description);
        // Look-up columns and names the table lacks get the default width of 10.
        const int fi = IsLookupColumnName(columns[i].name) ? -1 : FindField(fields, columns[i].name);
        book.setColumnWidth(c, fi >= 0 ? ExportDisplayWidth(fields[fi]) : 10);
    }
    int row = firstRow + 1;
    for (const ExportRecord& record : records) {
        // A record with fewer values than columns fills only the columns it has.
        for (int i = 0; i < columns.size() && i < record.values.size(); ++i) {
            const ExportValue& v = record.values[i];
            const int c = firstColumn + i;
            bool ok = true;
            switch (v.kind) {
            case ExportValue::Kind::Text:
                ok = book.setText(row, c, v.text);
                break;
            case ExportValue::Kind::Number:
                ok = book.setNumber(row, c, v.number);
                break;
            case ExportValue::Kind::Date:
                ok = book.setDate(row, c, v.date);
                break;
            case ExportValue::Kind::Empty:
                ok = book.setEmptyText(row, c);
                break;
            case ExportValue::Kind::Blank:
                ok = book.setBlank(row, c);
                break;
            // No cell and no error line: the cell is left as it was in the workbook.
            case ExportValue::Kind::None:
                break;
            }
            // A failed cell is listed and the rest of the row is still written; for example, a
            // date in 1899 yields one line naming the record's code and the column.
            if (!ok)
                errors << QStringLiteral("Kód: %1; Pole: %2; Hodnota: %3")
                              .arg(record.code, columns[i].name, v.text);
        }
        // The row advances for every record, so record n always lands in firstRow + n.
        ++row;
    }
    return errors;
}

// The header line uses the columns' names, not their descriptions; Kind::None values become empty
// fields.
QStringList ExportCsvLines(const QList<ExportColumn>& columns, const QList<ExportRecord>& records) {
    QStringList lines;
    QStringList names;
    for (const ExportColumn& c : columns)
        names << c.name;
    lines << names.join(u'|');
    for (const ExportRecord& r : records) {
        QStringList values;
        for (const ExportValue& v : r.values)
            values << (v.kind == ExportValue::Kind::None ? QString() : v.text);
        lines << values.join(u'|');
    }
    return lines;
}

QString ExportCsvFileName(const QString& tableFile) {
    const QString name = QFileInfo(tableFile).fileName();
    // The last dot counts, and folders are dropped: "dir/A.B.DB" gives "A.B.csv", and "KLIENT"
    // gives "KLIENT.csv".
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".csv");
}

bool WriteCp1250Lines(const QString& path, const QStringList& lines, QString* unrepresentable,
                      QString* error, bool refuse) {
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    QString lost;
    // Collects the characters code page 1250 cannot hold; per the header they are written as "?".
    const QByteArray bytes = ToCp1250(text, &lost);
    // Reported even when writing goes on, so a caller can warn about the replaced characters.
    if (unrepresentable)
        *unrepresentable = lost;
    // Returns false with *error untouched; the caller tells this case apart by a non-empty
    // *unrepresentable.
    if (refuse && !lost.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("%1: priečinok sa nedá vytvoriť").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

QString DefaultExportDirectory() { return UserDocumentsDirectory(); }

} // namespace vidoraw
