// vidoraw-xlsread: reads a .xls workbook for vidoraw in a process of its own, so that a file
// which breaks freexl takes down this helper and not vidoraw. vidoraw starts it with limits of
// time and memory; the requests and the answer are described in xlsread/xlsprotocol.h.
#include "xlsread/xlsdump.h"
#include "xlsread/xlsprotocol.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

using namespace vidoraw::xlsread;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: vidoraw-xlsread sheets < WORKBOOK\n"
                         "       vidoraw-xlsread cells SHEET FIRSTROW LASTROW COLUMNS < WORKBOOK\n"
                         "  the answer on standard output is for vidoraw\n");
    return kExitUsage;
}

bool Number(const char* text, long max, std::uint32_t& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < 0 || v > max)
        return false;
    out = std::uint32_t(v);
    return true;
}

bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// freexl opens files by name only: the workbook goes from standard input into a file in
// memory, named through /proc.
std::string WorkbookFromInput() {
    const int fd = memfd_create("workbook", 0);
    if (fd < 0)
        return {};
    static char buffer[1 << 16];
    long long total = 0;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        total += n;
        if (total > kMaxInputBytes || !WriteAll(fd, buffer, n))
            return {};
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

int Run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    CellRange range;
    if (mode == "sheets") {
        if (argc != 2)
            return Usage();
    } else if (mode == "cells") {
        std::uint32_t sheet = 0;
        if (argc != 6 || !Number(argv[2], kMaxSheets - 1, sheet) ||
            !Number(argv[3], 0x7FFFFFFF, range.firstRow) ||
            !Number(argv[4], 0x7FFFFFFF, range.lastRow) || !ParseColumns(argv[5], range.columns))
            return Usage();
        range.sheet = sheet;
    } else {
        return Usage();
    }
    const std::string path = WorkbookFromInput();
    if (path.empty()) {
        std::fprintf(stderr, "vidoraw-xlsread: the workbook on standard input cannot be read\n");
        return kExitUsage;
    }
    return mode == "sheets" ? WriteSheetNames(path.c_str(), stdout)
                            : WriteCells(path.c_str(), range, stdout);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return kExitNoMemory;
    }
}
