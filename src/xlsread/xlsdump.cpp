/*
 * Does the work of the workbook-reading helper: it opens a workbook with freexl and writes either
 * its sheet names or a range of cell values to a stream as length-prefixed records. `Records`
 * writes the mark once, on construction. It then writes each record as a kind byte, a 32-bit
 * little-endian length and the payload. Every path that writes a failure record follows it with
 * the end record. `Book` closes freexl's handle in its destructor on every return. Out-of-memory
 * while opening is the only case that returns an exit code with no end record after the mark.
 * `ParseColumns` turns the command line's column list into numbers.
 */
#include "xlsread/xlsdump.h"

#include "xlsread/xlsprotocol.h"

#include <freexl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace vidoraw::xlsread {

namespace {

class Records {
public:
    // The mark goes out before any other byte, so even an early refusal starts with it.
    explicit Records(std::FILE* out) : out_(out) { std::fwrite(kMark, 1, sizeof kMark, out_); }

    void add(char kind, const std::string& payload) {
        std::string head(1, kind);
        // The header is always five bytes; a 3-byte payload of kind `C` gives `C`, `03 00 00 00`.
        putU32(head, std::uint32_t(payload.size()));
        std::fwrite(head.data(), 1, head.size(), out_);
        std::fwrite(payload.data(), 1, payload.size(), out_);
    }

    // The end record; 0 when everything reached the output.
    int end() {
        add(kEnd, {});
        // Returns 0 only when the flush succeeds and the stream carries no error flag; otherwise
        // 1, whatever records were written before.
        return std::fflush(out_) == 0 && !std::ferror(out_) ? 0 : 1;
    }

    // Least significant byte first: 0x1234 is written as 0x34, 0x12.
    static void putU16(std::string& s, std::uint16_t v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char(v >> 8));
    }
    static void putU32(std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(char((v >> (8 * i)) & 0xFF));
    }

private:
    std::FILE* out_;
};

int Fail(Records& out, Failure why, int detail = 0, std::uint32_t row = 0,
         std::uint16_t column = 0) {
    // The payload is 1 + 4 + 4 + 2 = 11 bytes, matching `kFailureBytes`. A negative freexl code
    // keeps its two's-complement bits through the conversion to u32.
    std::string p(1, char(why));
    Records::putU32(p, std::uint32_t(detail));
    Records::putU32(p, row);
    Records::putU16(p, column);
    out.add(kFailure, p);
    return out.end();
}

// freexl's handle, closed on every way out.
class Book {
public:
    ~Book() {
        if (handle_)
            freexl_close(handle_);
    }
    int open(const char* path) { return freexl_open(path, &handle_); }
    const void* handle() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// Opens the workbook; when freexl refuses it, the exit code with the refusal written.
std::optional<int> Open(Book& book, const char* path, Records& out) {
    const int opened = book.open(path);
    // No record beyond the mark is written here; the caller gets exit code 3 directly.
    if (opened == FREEXL_INSUFFICIENT_MEMORY)
        return kExitNoMemory;
    if (opened != FREEXL_OK)
        return Fail(out, kOpenFailed, opened);
    return std::nullopt;
}

// A text of freexl, cut at what the record may hold (it never holds more from a sound file).
std::string Text(const char* text, std::uint32_t limit) {
    if (!text)
        return {};
    // `strnlen` stops at `limit` even when no terminator lies within it; for example, a 1000-byte
    // text with a limit of 765 is cut to 765 bytes.
    return std::string(text, strnlen(text, limit));
}

char KindOf(unsigned char type) {
    switch (type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
        return kNumber;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return kText;
    case FREEXL_CELL_DATE:
        return kDate;
    case FREEXL_CELL_DATETIME:
        return kDateTime;
    case FREEXL_CELL_TIME:
        return kTime;
    default:
        // Any other cell type yields 0, which `WriteCells` treats as an empty cell and skips.
        return 0;
    }
}

} // namespace

int WriteSheetNames(const char* path, std::FILE* file) {
    Records out(file);
    Book book;
    if (const auto refused = Open(book, path, out))
        return *refused;
    unsigned int info = 0;
    // If the password query itself fails, the check is skipped and reading goes on.
    if (freexl_get_info(book.handle(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        return Fail(out, kPassword);
    unsigned int count = 0;
    if (freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return Fail(out, kNoSheetCount);
    if (count == 0)
        return Fail(out, kNoSheets);
    // The loop stops at `kMaxSheets`, so the index always fits the `unsigned short` that freexl
    // takes.
    for (unsigned int i = 0; i < count && i < unsigned(kMaxSheets); ++i) {
        const char* sheet = nullptr;
        if (freexl_get_worksheet_name(book.handle(), (unsigned short)i, &sheet) != FREEXL_OK ||
            !sheet)
            return Fail(out, kBadSheetName);
        out.add(kSheetName, Text(sheet, kMaxNameBytes));
    }
    return out.end();
}

int WriteCells(const char* path, const CellRange& range, std::FILE* file) {
    Records out(file);
    Book book;
    if (const auto refused = Open(book, path, out))
        return *refused;
    // The bound is checked before the cast. Without it, sheet 65536 would wrap to sheet 0.
    if (range.sheet >= unsigned(kMaxSheets) ||
        freexl_select_active_worksheet(book.handle(), (unsigned short)range.sheet) != FREEXL_OK)
        return Fail(out, kSheetUnreadable);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(book.handle(), &rows, &columns) != FREEXL_OK)
        return Fail(out, kSheetUnreadable);
    // Only the rows and columns asked for, whatever size the sheet claims.
    const std::uint32_t lastRow = std::min<std::uint32_t>(range.lastRow, rows);
    for (std::uint32_t row = std::max<std::uint32_t>(range.firstRow, 1); row <= lastRow; ++row) {
        for (std::uint16_t column : range.columns) {
            // Columns outside 1..`columns` are skipped silently. A column listed twice gives two
            // records for each row.
            if (column < 1 || column > columns)
                continue;
            FreeXL_CellValue cell;
            // freexl counts rows and columns from 0, the protocol from 1.
            if (freexl_get_cell_value(book.handle(), row - 1, (unsigned short)(column - 1),
                                      &cell) != FREEXL_OK)
                return Fail(out, kCellUnreadable, 0, row, column);
            const char kind = KindOf(cell.type);
            if (!kind)
                continue; // an empty cell
            std::string p;
            Records::putU32(p, row);
            Records::putU16(p, column);
            p.push_back(kind);
            if (kind == kNumber) {
                // Integer cells are converted to double, so both numeric types share one 8-byte
                // encoding.
                const double v = cell.type == FREEXL_CELL_INT ? double(cell.value.int_value)
                                                              : cell.value.double_value;
                std::uint64_t bits;
                // The double's bits are copied unchanged and sent low half first. 1.0
                // (0x3FF0000000000000) becomes 00 00 00 00 00 00 F0 3F.
                std::memcpy(&bits, &v, sizeof bits);
                Records::putU32(p, std::uint32_t(bits));
                Records::putU32(p, std::uint32_t(bits >> 32));
            } else {
                // Dates, times and date-times also take this branch: freexl gives them as text.
                p += Text(cell.value.text_value, kMaxTextBytes);
            }
            out.add(kCell, p);
        }
    }
    return out.end();
}

// Empty text returns true with an empty list. Each part must be 1 to 5 digits with a value from 1
// to 65535, so `strtol` never overflows. "007" gives 7, while "1,,2", ",1", "0" and "70000" all
// fail.
bool ParseColumns(const std::string& text, std::vector<std::uint16_t>& out) {
    out.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        // When no comma is left, `find` returns npos and `min` clamps it to the end, so the last
        // part runs to the end of the text.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        if (part.empty() || part.size() > 5 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const long v = std::strtol(part.c_str(), nullptr, 10);
        if (v < 1 || v > 65535)
            return false;
        out.push_back(std::uint16_t(v));
        at = comma + 1;
        // After "1," the position equals the size and the loop would end successfully, so a
        // trailing comma has to be caught here.
        if (comma + 1 == text.size())
            return false; // a comma at the end
    }
    return true;
}

} // namespace vidoraw::xlsread
