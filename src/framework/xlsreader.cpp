/*
 * Reads an .xls workbook by starting a separate helper program for each request: the whole file
 * goes to the helper's standard input, and XlsReply parses its standard output as it arrives.
 * OpenXlsWorkbook builds an XlsWorkbook and asks for the sheet names first; readCells later asks
 * for cells of one sheet by index, rows and columns. Each run sets limits in the child (no core
 * file, CPU seconds, address space) and a wall-clock deadline. Crashes, timeouts, exit codes,
 * malformed answers and freexl's refusals all become a Slovak message in *error and a false
 * result.
 */
#include "framework/xlsreader.h"

#include "core/files.h"
#include "framework/xlsreply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <sys/resource.h>

#include <csignal>

namespace vidoraw {

namespace {

// The cap on workbook size must fit within the input size the helper accepts, so any file allowed
// here can be handed to it.
static_assert(kMaxWorkbookBytes <= xlsread::kMaxInputBytes);

// Built on first use and shared by every workbook. Each workbook copies it when constructed, so
// changes made for tests reach only workbooks opened afterwards.
XlsReaderSetup& Setup() {
    static XlsReaderSetup setup;
    return setup;
}

// Lowers a limit of the child; never above the hard limit it inherited.
void Limit(int resource, rlim_t soft, rlim_t hard) {
    // If the current limit cannot be read, the limit is left as inherited.
    rlimit now;
    if (getrlimit(resource, &now) != 0)
        return;
    // The hard limit can only go down. For example, with an inherited hard limit of 10 and a
    // requested hard 20 and soft 30, the result is hard 10 and soft 10.
    now.rlim_max = std::min(now.rlim_max, hard);
    now.rlim_cur = std::min(soft, now.rlim_max);
    setrlimit(resource, &now);
}

// An address sanitizer reserves far more address space than any limit we would set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimit = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressLimit = false;
#else
constexpr bool kAddressLimit = true;
#endif
#else
constexpr bool kAddressLimit = true;
#endif

class XlsWorkbook : public Workbook {
public:
    // The bytes are kept for the workbook's whole life, because every request sends them to the
    // helper again.
    XlsWorkbook(QByteArray bytes, QString path)
        : bytes_(std::move(bytes)), path_(std::move(path)), setup_(Setup()) {
        // With an empty program setting, the helper is taken from the folder of the running
        // executable.
        program_ = setup_.program.isEmpty() ? QDir(QCoreApplication::applicationDirPath())
                                                  .filePath(QStringLiteral("vidoraw-xlsread"))
                                            : setup_.program;
    }

    bool load(QString* error) {
        XlsReply reply(nullptr);
        // Both a failed run and a workbook that freexl refuses fail the load, so OpenXlsWorkbook
        // answers nullptr.
        if (!run({QStringLiteral("sheets")}, reply, error) || !accepted(reply, error))
            return false;
        names_ = reply.sheetNames();
        return true;
    }

    QStringList sheetNames() const override { return names_; }

    bool readCells(const SheetRequest& request, SheetCells& out, QString* error) override {
        out.clear();
        const int at = findSheet(request.sheet, error);
        if (at < 0)
            return false;
        QStringList columns;
        // Columns outside 1..65535 are dropped. For example, {0, 3, 70000} sends "3". An empty
        // list sends an empty argument.
        for (int column : request.columns)
            if (column >= 1 && column <= 65535)
                columns << QString::number(column);
        XlsReply reply(&request);
        // Negative row bounds are sent as 0.
        const QStringList arguments{QStringLiteral("cells"), QString::number(at),
                                    QString::number(std::max(request.firstRow, 0)),
                                    QString::number(std::max(request.lastRow, 0)),
                                    columns.join(',')};
        // The sheet's name is passed so that an unreadable-sheet failure can name it.
        if (!run(arguments, reply, error) || !accepted(reply, error, names_[at]))
            return false;
        out = std::move(reply.cells());
        return true;
    }

private:
    // Starts the helper on the workbook and reads its answer while it comes; false with the
    // message when it did not answer in full.
    bool run(const QStringList& arguments, XlsReply& reply, QString* error) {
        QProcess process;
        process.setProgram(program_);
        process.setArguments(setup_.arguments + arguments);
        // The helper's stderr goes straight to vidoraw's stderr; only stdout is parsed.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const int cpu = setup_.cpuSeconds;
        // Megabytes become bytes, so 1024 gives 1073741824. Under an address sanitizer the limit
        // is infinite.
        const rlim_t memory = kAddressLimit ? rlim_t(setup_.memoryMB) << 20 : RLIM_INFINITY;
        const qint64 parent = QCoreApplication::applicationPid();
        // The lambda runs in the child before the helper starts and uses only the values it
        // captured.
        process.setChildProcessModifier([cpu, memory, parent] {
            EndWithParent(parent);
            Limit(RLIMIT_CORE, 0, 0);
            // The soft limit raises SIGXCPU after cpu seconds. The hard limit one second later
            // kills the process, so a helper that ignores the signal still ends.
            Limit(RLIMIT_CPU, rlim_t(cpu), rlim_t(cpu) + 1);
            Limit(RLIMIT_AS, memory, memory);
        });
        // One deadline covers the start, the writing and all the reading.
        QDeadlineTimer deadline(qint64(setup_.wallSeconds) * 1000);
        process.start();
        // A failure to start is not the file's fault, so the advice to resave the workbook is left
        // off.
        if (!process.waitForStarted(int(std::max<qint64>(deadline.remainingTime(), 0))))
            return fail(error,
                        QStringLiteral("program %1 sa nedá spustiť (%2). Preinštalujte "
                                       "vidoraw.")
                            .arg(program_, process.errorString()),
                        false);
        // Closing the write channel lets the helper see the end of its input.
        process.write(bytes_);
        process.closeWriteChannel();
        for (;;) {
            // Whatever output has arrived is parsed at once. A broken answer kills the helper
            // instead of reading on.
            if (!reply.feed(process.readAllStandardOutput())) {
                process.kill();
                process.waitForFinished();
                return malformed(reply, error);
            }
            // Output is fed before this check, so bytes written just before the exit are not lost.
            if (process.state() == QProcess::NotRunning)
                break;
            if (deadline.hasExpired()) {
                process.kill();
                process.waitForFinished();
                return fail(
                    error,
                    QStringLiteral("čítanie trvalo dlhšie ako %1 s").arg(setup_.wallSeconds));
            }
            // A helper that closed its output without ending is waited for, not polled.
            const int left = int(std::max<qint64>(deadline.remainingTime(), 1));
            // The wait is at least 1 ms, so an expired deadline never becomes a zero wait or a -1
            // wait, which Qt treats as no timeout.
            if (!process.waitForReadyRead(left) && process.state() != QProcess::NotRunning)
                process.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)));
        }
        if (process.exitStatus() == QProcess::CrashExit) {
            // The code reads the exit code of a crashed helper as the signal number. SIGXCPU comes
            // from the soft CPU limit set above.
            if (process.exitCode() == SIGXCPU)
                return fail(error, QStringLiteral("čítanie prekročilo %1 s času procesora")
                                       .arg(setup_.cpuSeconds));
            return fail(error,
                        QStringLiteral("čítanie spadlo (signál %1)").arg(process.exitCode()));
        }
        // This exit code stands for an allocation that failed under the address-space limit.
        if (process.exitCode() == xlsread::kExitNoMemory)
            return fail(
                error,
                QStringLiteral("čítanie potrebovalo viac ako %1 MB pamäte").arg(setup_.memoryMB));
        if (process.exitCode() != 0)
            return fail(error, QStringLiteral("program %1 skončil s kódom %2")
                                   .arg(program_)
                                   .arg(process.exitCode()));
        // Output left after the exit is fed, and then finish() requires the end record.
        if (!reply.feed(process.readAllStandardOutput()) || !reply.finish())
            return malformed(reply, error);
        return true;
    }

    bool malformed(const XlsReply& reply, QString* error) const {
        return fail(
            error,
            QStringLiteral("program %1 vrátil chybné údaje (%2)").arg(program_, reply.why()));
    }

    // "Súbor … sa nedá prečítať", what happened and what to do.
    bool fail(QString* error, const QString& what, bool damaged = true) const {
        // The error pointer may be null. The answer is false either way, so callers can return it
        // directly.
        if (error) {
            *error = QStringLiteral("Súbor %1 sa nedá prečítať: %2").arg(path_, what);
            if (damaged)
                *error += QStringLiteral(". Zošit je asi poškodený: otvorte ho v tabuľkovom "
                                         "programe, uložte ako .xlsx a importujte ten.");
        }
        return false;
    }

    // The answer of a helper that read the workbook; false with freexl's reason when it was
    // refused.
    bool accepted(const XlsReply& reply, QString* error, const QString& sheet = {}) const {
        QString why;
        // A password gets its own message. Every other refusal is reported as an invalid .xls with
        // its reason.
        switch (reply.failure()) {
        case xlsread::kNone:
            return true;
        case xlsread::kPassword:
            if (error)
                *error = QStringLiteral("Zošit %1 je chránený heslom.").arg(path_);
            return false;
        case xlsread::kOpenFailed:
            why = QStringLiteral("chyba %1").arg(reply.failureDetail());
            break;
        case xlsread::kNoSheetCount:
            why = QStringLiteral("nedá sa zistiť počet listov");
            break;
        case xlsread::kBadSheetName:
            why = QStringLiteral("chybné meno listu");
            break;
        case xlsread::kNoSheets:
            why = QStringLiteral("nemá žiadny list");
            break;
        case xlsread::kSheetUnreadable:
            // The sheet name is empty when the request had none, as during load.
            why = QStringLiteral("list \"%1\" sa nedá čítať").arg(sheet);
            break;
        case xlsread::kCellUnreadable:
            why = QStringLiteral("bunka %1 sa nedá čítať")
                      .arg(SpreadsheetCellName(reply.failureColumn(), reply.failureRow()));
            break;
        }
        if (error)
            *error = QStringLiteral("Súbor %1 nie je platný zošit .xls (%2).").arg(path_, why);
        return false;
    }

    QByteArray bytes_;
    QString path_;
    XlsReaderSetup setup_;
    QString program_;
    QStringList names_;
};

} // namespace

std::unique_ptr<Workbook> OpenXlsWorkbook(const QByteArray& bytes, const QString& path,
                                          QString* error) {
    // The file's bytes are copied into the workbook.
    auto book = std::make_unique<XlsWorkbook>(bytes, path);
    if (!book->load(error))
        return nullptr;
    return book;
}

void SetXlsReaderSetupForTests(const XlsReaderSetup& setup) {
    // Workbooks that already exist keep the settings they copied.
    Setup() = setup;
}

} // namespace vidoraw
