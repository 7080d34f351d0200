#pragma once
// What vidoraw-xlsread answers on its standard output: an 8-byte mark, then records of a kind
// byte, a 32-bit little-endian length and that many bytes, the end record last. Numbers are
// little-endian. vidoraw checks every size and kind of it: the helper reads workbooks that may
// be crafted, and a crafted one may have taken it over.
//
//   vidoraw-xlsread sheets                                   the sheet names
//   vidoraw-xlsread cells SHEET FIRSTROW LASTROW COLUMNS     cells of the sheet at SHEET (from 0)
//
// The workbook comes on standard input. Rows and columns count from 1; COLUMNS is a list like
// "1,2,5" (may be empty).
#include <cstdint>

namespace vidoraw::xlsread {

inline constexpr char kMark[8] = {'V', 'X', 'L', 'S', 'R', 'D', '0', '1'};
inline constexpr int kRecordHeaderBytes = 5;

enum RecordKind : char {
    kSheetName = 'N', // the name in UTF-8
    kCell = 'C',      // u32 row, u16 column, u8 CellKind, the value
    kFailure = 'F',   // u8 Failure, i32 detail (freexl's code), u32 row, u16 column
    kEnd = 'E',       // empty
};

// A cell's value: a number as a 64-bit double, everything else as freexl's UTF-8 text.
enum CellKind : char {
    kNumber = 'n',
    kText = 't',
    kDate = 'd',     // yyyy-mm-dd
    kDateTime = 'x', // yyyy-mm-dd hh:mm:ss
    kTime = 'h',     // hh:mm:ss
};

// Why the workbook was refused; the first five answer "sheets", the last two "cells".
enum Failure : std::uint8_t {
    kNone = 0,       // never written: the workbook was read
    kOpenFailed = 1, // detail: freexl's error code
    kPassword = 2,
    kNoSheetCount = 3,
    kBadSheetName = 4,
    kNoSheets = 5,
    kSheetUnreadable = 6,
    kCellUnreadable = 7, // row, column: the cell
};

inline constexpr std::uint32_t kFailureBytes = 1 + 4 + 4 + 2;
inline constexpr std::uint32_t kCellHeadBytes = 4 + 2 + 1;
// The file format counts a sheet name's characters in a byte and a text's in 16 bits (UTF-16
// units or bytes of a code page; at most three UTF-8 bytes each).
inline constexpr std::uint32_t kMaxNameBytes = 3 * 255;
inline constexpr std::uint32_t kMaxTextBytes = 3 * 65535;
inline constexpr int kMaxSheets = 65535;
// What the helper takes on its input at most.
inline constexpr std::int64_t kMaxInputBytes = 256ll * 1024 * 1024;

// Exit codes besides 0 (answered, refusals included).
inline constexpr int kExitUsage = 2;    // bad arguments, unreadable input
inline constexpr int kExitNoMemory = 3; // an allocation failed: the memory limit was hit

} // namespace vidoraw::xlsread
