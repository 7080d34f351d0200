// Any bytes as a workbook (.xlsx, .xls, .csv): every sheet read, or refused with a message;
// never a crash or a hang. A .xls is read as vidoraw reads it, by the helper vidoraw-xlsread
// beside this target, built with the same sanitizers: freexl's faults stay the helper's crashes
// and refusals, a sanitizer's finding in our own code of it ends the run. The same bytes are
// also read as the helper's answer, which vidoraw takes as untrusted.
#include "framework/spreadsheetimport.h"
#include "framework/xlsreader.h"
#include "framework/xlsreply.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace vidoraw;

// What the helper exits with when its sanitizers find a fault in our code.
constexpr int kHelperFinding = 86;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The helper is looked for in the program's folder.
    new QCoreApplication(*argc, *argv);
    // For the helper only (this process has read its options already): freexl's crashes are
    // plain crashes, its faults seen through the interceptors are left to it, leaks of a
    // refused workbook do not count.
    qputenv("ASAN_OPTIONS", QByteArray("handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                                       "detect_leaks=0:exitcode=") +
                                QByteArray::number(kHelperFinding) +
                                ":suppressions=" XLSREAD_ASAN_SUPPRESSIONS);
    qputenv("UBSAN_OPTIONS", "halt_on_error=1:exitcode=" + QByteArray::number(kHelperFinding));
    XlsReaderSetup setup;
    setup.wallSeconds = 10;
    setup.cpuSeconds = 5;
    SetXlsReaderSetupForTests(setup);
    return 0;
}

namespace {

void Refused(const QString& error) {
    if (error.isEmpty() ||
        error.contains(QStringLiteral("skončil s kódom %1").arg(kHelperFinding)))
        __builtin_trap();
}

void ReadAsHelperAnswer(QByteArrayView bytes) {
    static const SheetRequest request{QStringLiteral("List1"), 1, 100, {1, 2, 3, 5, 8, 256}};
    for (const SheetRequest* asked : {static_cast<const SheetRequest*>(nullptr), &request}) {
        XlsReply reply(asked);
        // In two pieces, split where the bytes say: records cut anywhere.
        const qsizetype cut = bytes.isEmpty() ? 0 : uint8_t(bytes[0]) % (bytes.size() + 1);
        const bool ok =
            reply.feed(bytes.first(cut)) && reply.feed(bytes.sliced(cut)) && reply.finish();
        if (!ok && reply.why().isEmpty())
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadAsHelperAnswer(bytes);
    // A compound document is a .xls whatever its name; anything else as the other two.
    const bool compound = bytes.startsWith("\xD0\xCF\x11\xE0");
    const QStringList names = compound ? QStringList{QStringLiteral("input.xls")}
                                       : QStringList{QStringLiteral("input.xlsx"),
                                                     QStringLiteral("input.csv")};
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return 0;
            f.write(bytes.data(), bytes.size());
        }
        QString error;
        std::unique_ptr<Workbook> book = Workbook::open(path, &error);
        if (!book) {
            Refused(error);
            continue;
        }
        const QStringList sheets = book->sheetNames();
        for (qsizetype i = 0; i < sheets.size() && i < 4; ++i) {
            SheetRequest request{sheets[i], 1, 100, {1, 2, 3, 5, 8, 16384}};
            SheetCells cells;
            QString why;
            if (!book->readCells(request, cells, &why))
                Refused(why);
        }
    }
    return 0;
}
