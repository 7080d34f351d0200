#pragma once
// A workbook of the older binary form (.xls, BIFF) read through freexl in the helper program
// vidoraw-xlsread beside vidoraw, with limits of time and memory: freexl faults on some
// broken files, and such a fault must become a message, not the end of vidoraw. Texts come as
// UTF-8 whatever the file's code page, numbers, dates and times as before.
#include "framework/spreadsheetimport.h"

#include <QByteArray>

namespace vidoraw {

// bytes: the whole file, read once while opening; every request hands them to the helper.
std::unique_ptr<Workbook> OpenXlsWorkbook(const QByteArray& bytes, const QString& path,
                                          QString* error);

struct XlsReaderSetup {
    QString program;       // empty: vidoraw-xlsread in the running program's folder
    QStringList arguments; // put before those of a request (a test's stand-in command)
    int wallSeconds = 60;
    int cpuSeconds = 30;
    int memoryMB = 1024; // address space
};

// For tests: another helper or other limits; XlsReaderSetup{} brings back the usual ones.
void SetXlsReaderSetupForTests(const XlsReaderSetup& setup);

} // namespace vidoraw
