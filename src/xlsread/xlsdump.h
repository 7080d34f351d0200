#pragma once
// The work of vidoraw-xlsread: a workbook opened with freexl, its sheet names or the requested
// cells written as the records of xlsprotocol.h.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vidoraw::xlsread {

struct CellRange {
    unsigned sheet = 0; // from 0
    std::uint32_t firstRow = 1;
    std::uint32_t lastRow = 0;
    std::vector<std::uint16_t> columns;
};

// Each writes the mark, its records and the end record to out; the exit code of the program.
int WriteSheetNames(const char* path, std::FILE* out);
int WriteCells(const char* path, const CellRange& range, std::FILE* out);

// "1,2,5" or "": false when it is not such a list of columns 1 to 65535.
bool ParseColumns(const std::string& text, std::vector<std::uint16_t>& out);

} // namespace vidoraw::xlsread
