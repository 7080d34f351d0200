/*
 * Reads a workbook file into memory, converts its cells to field values and appends chosen sheet
 * rows as new records of a table. Workbook::open checks the path and size, reads the bytes in
 * pieces under kMaxWorkbookBytes and hands them to the .xlsx, .xls or .csv reader, chosen first by
 * the leading bytes and only then by the suffix. ImportSheetRows turns the import grid into one
 * plan entry per field that gets a value. It asks the reader for only the rows and columns it
 * needs and converts every cell through CellForField before anything is written. It then appends
 * all rows under one WriteLock, whose commit ends the run. SheetCells keeps the reader's cells in
 * a hash keyed by CellKey.
 */
#include "framework/spreadsheetimport.h"

#include "core/base/codepage.h"
#include "core/base/numbertext.h"
#include "core/engine/database.h"
#include "core/engine/fieldvalue.h"
#include "core/engine/table.h"
#include "core/engine/tableops.h"
#include "framework/csvreader.h"
#include "framework/xlsreader.h"
#include "framework/xlsxreader.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace vidoraw {

namespace {

// Packs a 1-based row and column into one key: the row sits in the bits from 16 up and the column
// in the low 16 bits, which hold every column up to kMaxSheetColumns (16384). Example: row 3,
// column 2 gives 3 × 65536 + 2 = 196610.
quint64 CellKey(int row, int column) { return (quint64(quint32(row)) << 16) | quint32(column); }

// The limit is shown in whole megabytes: 256 for the 256 × 1024 × 1024 bytes of kMaxWorkbookBytes.
QString TooLarge(const QString& path) {
    return QStringLiteral("Súbor %1 je príliš veľký (viac ako %2 MB).")
        .arg(path)
        .arg(kMaxWorkbookBytes / (1024 * 1024));
}

} // namespace

// A second set for the same row and column replaces the first cell.
void SheetCells::set(int row, int column, const SheetCell& cell) {
    cells_.insert(CellKey(row, column), cell);
}

// A cell never set comes back as a default SheetCell: an invalid value with error false, the same
// as an empty cell.
SheetCell SheetCells::at(int row, int column) const {
    return cells_.value(CellKey(row, column));
}

// Checks run cheapest first: a blank or missing path, then not a regular file, then the size on
// disk, then the read. Every refusal returns nullptr and puts the message into error when error is
// given.
std::unique_ptr<Workbook> Workbook::open(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<Workbook>();
    };
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists())
        return fail(QStringLiteral("Súbor %1 neexistuje!").arg(path));
    if (!info.isFile())
        return fail(QStringLiteral("%1 nie je súbor.").arg(path));
    // The size on disk is checked before opening, so an oversized file is refused without being
    // read; the loop below checks again while reading.
    if (info.size() > kMaxWorkbookBytes)
        return fail(TooLarge(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Súbor %1 sa nedá čítať: %2").arg(path, file.errorString()));
    // In pieces: a file growing while it is read must not be read without end.
    QByteArray bytes;
    // Reads 1 MiB (1 << 20 bytes) at a time until a read returns nothing, which happens at the end
    // of the file or on a read error.
    for (QByteArray piece = file.read(1 << 20); !piece.isEmpty(); piece = file.read(1 << 20)) {
        bytes += piece;
        if (bytes.size() > kMaxWorkbookBytes)
            return fail(TooLarge(path));
    }
    // The suffix decides only when the leading bytes match no known format, and for the password
    // message below.
    const QString suffix = info.suffix().toLower();
    // Leading bytes decide before the suffix, so a zip named .xls still goes to the .xlsx reader,
    // and a compound document named .xlsx or .xlsm is refused as protected.
    if (bytes.startsWith("PK\x03\x04"))
        return OpenXlsxWorkbook(bytes, path, error);
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // A workbook saved with a password is such a compound document too.
        if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
            return fail(QStringLiteral("Zošit %1 je chránený heslom.").arg(path));
        return OpenXlsWorkbook(bytes, path, error);
    }
    // Text files are recognised by suffix alone; their one sheet takes the file name without its
    // last suffix (completeBaseName).
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return OpenCsvWorkbook(bytes, info.completeBaseName(), error);
    // An .xlsx or .xls name whose bytes match neither signature gets a message naming the format
    // it claims to be.
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
        return fail(QStringLiteral("Súbor %1 nie je platný zošit .xlsx.").arg(path));
    if (suffix == QLatin1String("xls"))
        return fail(QStringLiteral("Súbor %1 nie je platný zošit .xls.").arg(path));
    return fail(QStringLiteral("Súbor %1 nie je zošit .xlsx, .xls ani súbor .csv.").arg(path));
}

// Compares each sheet name with the trimmed name, ignoring case, and returns the first match; the
// failure message lists every sheet of the workbook, joined by commas.
int Workbook::findSheet(const QString& name, QString* error) const {
    const QStringList names = sheetNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    if (error)
        *error = QStringLiteral("V zošite nie je list \"%1\"! Listy zošita: %2.")
                     .arg(name, names.join(QStringLiteral(", ")));
    return -1;
}

// Position 0 gives "A" and 25 gives "Z"; from 26 on, the characters after Z follow in code order.
QString ProposedColumnLetter(int position) { return QString(QChar(char16_t(65 + position))); }

// The inverse of ProposedColumnLetter for one trimmed character: "A" gives 1 and "C" gives 3. An
// empty text, more than one character or a code below 65 gives 0, which the import treats as no
// column.
int ColumnOfLetter(const QString& letter) {
    const QString t = letter.trimmed();
    if (t.size() != 1 || t[0].unicode() < 65)
        return 0;
    return t[0].unicode() - 64;
}

// Checks run in order. An error cell is refused with its text. A text field takes the cell as the
// spreadsheet would show it and must then pass the control-character and code page 1250 checks.
// Dates, times and logical values are refused where the field type cannot hold them. Whatever
// remains goes to ConvertToField.
bool CellForField(const FieldDef& def, const SheetCell& cell, QVariant& out, QString* error) {
    if (cell.error) {
        if (error)
            *error = QStringLiteral("bunka obsahuje chybu %1.").arg(cell.value.toString());
        return false;
    }
    QVariant in = cell.value;
    if (def.isText()) {
        switch (in.typeId()) {
        // A number becomes text through FloatAsText, in the form the header describes: whole
        // numbers without decimals and a comma before any decimals.
        case QMetaType::Double:
            in = FloatAsText(in.toDouble());
            break;
        case QMetaType::Bool:
            in = in.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case QMetaType::QDate:
            in = in.toDate().toString(QStringLiteral("d.M.yyyy"));
            break;
        // A date-time at exactly 0:00:00 is written as the date alone (d.M.yyyy); any other time
        // adds H:mm:ss.
        case QMetaType::QDateTime: {
            const QDateTime at = in.toDateTime();
            in = at.time() == QTime(0, 0)
                     ? at.date().toString(QStringLiteral("d.M.yyyy"))
                     : at.toString(QStringLiteral("d.M.yyyy H:mm:ss"));
            break;
        }
        case QMetaType::QTime:
            in = in.toTime().toString(QStringLiteral("H:mm:ss"));
            break;
        default:
            break;
        }
        // A control character (a NUL would cut the text when stored) cannot be typed either.
        const QString text = in.toString();
        for (QChar ch : text)
            if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r') {
                if (error)
                    *error = QStringLiteral("text obsahuje riadiaci znak s kódom %1, ktorý sa do "
                                            "poľa nedá uložiť.")
                                 .arg(ch.unicode());
                return false;
            }
        // What the program cannot write out again is refused here, as a form refuses it.
        QString missing;
        (void)ToCp1250(text, &missing);
        if (!missing.isEmpty()) {
            if (error)
                *error = QStringLiteral("text obsahuje znaky, ktoré kódová stránka 1250 nemá: %1")
                             .arg(missing);
            return false;
        }
    } else if (def.type == 'T' && in.typeId() == QMetaType::QDateTime) {
        in = in.toDateTime().time();
    } else if ((def.type == 'D' || def.type == 'T') && in.typeId() == QMetaType::Bool) {
        if (error)
            *error = QStringLiteral("logická hodnota sa nedá zapísať do poľa s dátumom alebo "
                                    "časom.");
        return false;
    } else if (def.isNumeric() &&
               (in.typeId() == QMetaType::QDate || in.typeId() == QMetaType::QDateTime ||
                in.typeId() == QMetaType::QTime)) {
        if (error)
            *error = QStringLiteral("dátum alebo čas sa nedá zapísať do číselného poľa.");
        return false;
    }
    // A 'T' field given a date-time keeps only its time part before conversion; every pairing not
    // refused above is left to ConvertToField.
    return ConvertToField(def, in, out, error);
}

namespace {

// One plan entry per field that receives a value. A Code source takes the next KOD number, a Cell
// source reads the 1-based sheet column in column, and a Constant source writes constant, already
// converted for def.
struct Planned {
    int fieldIndex = -1;
    FieldDef def;
    enum { Code, Cell, Constant } source = Constant;
    int column = 0;
    QVariant constant;
};

} // namespace

// An empty row range returns ok with zero imported before the table is even opened; every failure
// goes through fail, which also resets imported to 0.
ImportResult ImportSheetRows(Database& db, const QString& tableName, Workbook& book,
                             const ImportRun& run, const std::function<void(int)>& progress) {
    ImportResult result;
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.imported = 0;
        result.error = why;
        return result;
    };
    if (run.lastRow < run.firstRow) {
        result.ok = true;
        return result;
    }
    // Rows are 1-based and capped by kMaxSheetRows, so neither the request nor the loops below can
    // run past the largest sheet.
    if (run.firstRow < 1 || run.lastRow > kMaxSheetRows)
        return fail(QStringLiteral("Riadky zošita sú od 1 do %1!").arg(kMaxSheetRows));

    Table work(&db, tableName);
    if (!work.open())
        return fail(work.lastError());
    const FieldDefs& defs = work.fieldDefs();

    // What each field takes, checked once: a constant that does not fit stops the run before
    // anything is read.
    QList<Planned> plan;
    SheetRequest request;
    request.sheet = run.sheet;
    request.firstRow = run.firstRow;
    request.lastRow = run.lastRow;
    bool numbered = false;
    for (const ImportColumn& c : run.columns) {
        const int index = work.fieldIndex(c.field);
        // Only the table's own fields (an index below tableFieldCount) may be filled; any other
        // name stops the run before anything is read.
        if (index < 0 || index >= work.tableFieldCount())
            return fail(QStringLiteral("Tabuľka %1 nemá pole \"%2\"!").arg(tableName, c.field));
        Planned p;
        p.fieldIndex = index;
        p.def = defs[index];
        // With autoNumber on, a field named exactly KOD takes the next code even when the grid
        // also gives it a column or a constant.
        if (run.autoNumber && c.field == QLatin1String("KOD")) {
            p.source = Planned::Code;
            numbered = true;
        } else if (c.import) {
            p.source = Planned::Cell;
            p.column = ColumnOfLetter(c.letter);
            // ColumnOfLetter returns 0 for an unusable letter, so the lower bound catches that
            // case too.
            if (p.column < 1 || p.column > kMaxSheetColumns)
                return fail(QStringLiteral("Pole %1 nemá platný stĺpec zošita \"%2\"!")
                                .arg(c.field, c.letter));
            // Only columns some field uses are requested, so the reader keeps no other cells.
            request.columns.insert(p.column);
        } else if (!c.constant.isEmpty()) {
            QString why;
            if (!ConvertToField(p.def, c.constant, p.constant, &why))
                return fail(QStringLiteral("Konštanta poľa %1: %2").arg(c.field, why));
        } else {
            // A field neither imported nor given a constant gets no plan entry and stays blank in
            // every new record.
            continue;
        }
        // The plan follows the order of run.columns; if two entries name the same field, the later
        // entry's value is the one left in the record.
        plan << p;
    }

    SheetCells cells;
    QString why;
    if (!book.readCells(request, cells, &why))
        return fail(why);

    // Every row converted first: a bad cell stops the run with its place and reason.
    const auto valueOf = [&](const Planned& p, int row, QVariant& out, QString* reason) {
        // Constant entries return the value converted during planning; cell entries convert their
        // cell afresh on every call, once in the check pass and again while writing.
        if (p.source == Planned::Constant) {
            out = p.constant;
            return true;
        }
        return CellForField(p.def, cells.at(row, p.column), out, reason);
    };
    for (int row = run.firstRow; row <= run.lastRow; ++row) {
        for (const Planned& p : plan) {
            // Constants were checked while planning and codes cannot fail, so only cell sources
            // are tried here.
            if (p.source != Planned::Cell)
                continue;
            QVariant value;
            if (!valueOf(p, row, value, &why))
                return fail(QStringLiteral("Riadok %1, stĺpec %2 (pole %3): %4")
                                .arg(row)
                                .arg(SpreadsheetColumnName(p.column), p.def.name, why));
        }
    }

    // Nothing has been written yet; the lock is taken only after every cell has passed, and any
    // return before commit leaves it uncommitted.
    WriteLock lock(db);
    if (!lock.ok())
        return fail(lock.error());
    // Codes continue from the table's last KOD value: with 41 there, the first imported row gets
    // 42 and the next gets 43.
    qint64 code = numbered ? LastValue(work, QStringLiteral("KOD"), QStringLiteral("KOD")) : 0;
    int written = 0;
    for (int row = run.firstRow; row <= run.lastRow; ++row) {
        // Each sheet row becomes one appended record, empty rows included; an empty cell goes
        // through ConvertToField like any other value.
        if (!work.append())
            return fail(QStringLiteral("Riadok %1: %2").arg(row).arg(work.lastError()));
        for (const Planned& p : plan) {
            QVariant value;
            if (p.source == Planned::Code)
                value = ++code;
            else if (!valueOf(p, row, value, &why))
                why.clear(); // converted above: cannot fail now
            // A refused value cancels the half-filled record before failing, so no partial record
            // stays appended.
            if (!work.field(p.fieldIndex).setValue(value)) {
                const QString message = work.lastError();
                work.cancel();
                return fail(QStringLiteral("Riadok %1 (pole %2): %3")
                                .arg(row)
                                .arg(p.def.name, message));
            }
        }
        // completeRow runs after every planned field is set and before post, so it sees the
        // imported values.
        if (run.completeRow)
            run.completeRow(work);
        if (!work.post()) {
            const QString message = work.lastError();
            work.cancel();
            return fail(QStringLiteral("Riadok %1: %2").arg(row).arg(message));
        }
        ++written;
        // Progress is reported after every 100 written rows, and once more with the final count
        // after the commit.
        if (progress && written % 100 == 0)
            progress(written);
    }
    if (!lock.commit())
        return fail(lock.error());
    result.ok = true;
    result.imported = written;
    if (progress)
        progress(written);
    return result;
}

} // namespace vidoraw
