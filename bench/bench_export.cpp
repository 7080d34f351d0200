// The batch export of one insurer invoice of 20 000 vouchers in 10 batches, beside the raw
// query that reads the same vouchers and writes the same bytes, in the same run.
//   bench_export [data directory]   (with DATABAZA.INI: on that server)
// A directory without vouchers (or none given) gets a shop of 120 000 vouchers first (six
// invoices of 20 000); a shop made before is used as it is.
#include "billing/batches.h"
#include "billing/batchfile.h"
#include "billing/billing.h"
#include "codelists/codelists.h"
#include "einvoice/einvoicecommands.h"
#include "demoshop.h"
#include "benchreport.h"
#include "rawdb.h"
#include "invoicing/invoicing.h"
#include "invoicing/invoicingstart.h"
#include "shell/program.h"
#include "shell/programparts.h"
#include "shop/shop.h"
#include "ui/scriptedinteraction.h"
#include "users/users.h"
#include "vouchers/vouchers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vidoraw;

namespace {

// Runs the work `runs` times, each timed in nanoseconds and turned into milliseconds, and returns
// the middle of the sorted times. With 5 runs that is the third fastest, so one slow run does not
// move the result. runs must be at least 1, or t[0] reads an empty vector.
double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Turns an ISO date text such as 2025-03-07 into 20250307 by dropping the dashes. An empty field
// becomes eight zeros, so the column keeps its width.
QString Date(const RawRow& r, int i) {
    const QString iso = r.text(i);
    return iso.isEmpty() ? QStringLiteral("00000000") : QString(iso).remove(u'-');
}

// Formats with two decimals through printf's %.2f, so 12.5 becomes "12.50" and 3 becomes "3.00".
QString Amount(const RawRow& r, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r.number(i));
    return QString::fromLatin1(buf);
}

// Returns the first column of the first row the query yields, or an empty string when it yields
// none. Later rows are still read, but the first flag makes them change nothing.
QString One(RawDb& db, const QString& sql) {
    QString out;
    bool first = true;
    db.each(sql.toUtf8(), [&](const RawRow& r) {
        if (first)
            out = r.text(0);
        first = false;
    });
    return out;
}

// The same file, straight from SQL: layout C (the demo shop bills 2025). Names are quoted for
// the server, which keeps capitals only in quoted names.
QByteArray RawBatch(RawDb& db, qint64 invoice, qint64 batch, const QString& created) {
    // %1 takes the column name and %2 the invoice code, so each call below reads one column of the
    // invoice row.
    const QString fak = QStringLiteral("SELECT \"%1\" FROM \"FAKTURA\" WHERE \"KOD\" = %2");
    const QString cisfak = One(db, fak.arg("CISFAK").arg(invoice));
    // The period is the year followed by a two-digit month. A month stored as " 3" trims to "3"
    // and pads to "03", giving for example 202503.
    const QString period = One(db, fak.arg("OBDRR").arg(invoice)) +
                           One(db, fak.arg("OBDMM").arg(invoice)).trimmed().rightJustified(2, u'0');
    // The insurer code comes from the contract that the invoice's KODZML points at, through a
    // subquery.
    const QString kodpoi = One(db, QStringLiteral("SELECT \"KODPOI\" FROM \"ZMLUVA\" WHERE \"KOD\" = (SELECT \"KODZML\" FROM \"FAKTURA\" WHERE \"KOD\" = %1)").arg(invoice));
    const QString ico = One(db, "SELECT \"ICO\" FROM \"VLASTN\" ORDER BY \"KOD\" LIMIT 1").trimmed();
    const QString ident = One(db, "SELECT \"IDENTPZS\" FROM \"SYSTEM\" LIMIT 1").trimmed();
    const QString kodpzs = One(db, "SELECT \"KODPZS\" FROM \"SYSTEM\" LIMIT 1").trimmed();
    // The cast runs on the server, so a batch number stored as text such as 007 comes out as 7.
    const QString number = One(db, QStringLiteral("SELECT CAST(\"CISDAV\" AS INTEGER) FROM \"DAVKA\" WHERE \"KOD\" = %1").arg(batch));
    // Columns 0 to 8 belong to the voucher. The loop adds four groups of four, one per item line,
    // so line k (counting from 0) starts at column 9 + 4k, which is where the body loop reads it.
    QString columns = QStringLiteral("P.\"RODCIS\", P.\"DATUM\", P.\"DATUMVYD\", L.\"KODPZSNEW\", L.\"KODNEW\", P.\"KODDIAG\", "
                                     "P.\"STATPOI\", P.\"ICPOI\", P.\"POHLPOI\"");
    for (int line = 1; line <= 4; ++line)
        columns += QStringLiteral(", P.\"KODOP%1\", P.\"POCET%1\", P.\"SUMAPOI%1\", P.\"SUMAPAC%1\"").arg(line);
    // Rows are sorted by voucher code within the invoice and the batch. That gives the order of
    // lines in the file, which the byte comparison in main depends on.
    const QByteArray sql = QStringLiteral(
        "SELECT %1 FROM \"POUKAZ\" P LEFT JOIN \"LEKAR\" L ON L.\"KOD\" = P.\"KODLEK\""
        " WHERE P.\"KODFA\" = %2 AND P.\"KODDAV\" = %3 ORDER BY P.\"KODFA\", P.\"KODDAV\", P.\"KOD\"")
                               .arg(columns).arg(invoice).arg(batch).toUtf8();
    QString body;
    int n = 0;
    bool foreign = false;
    // n goes up once per voucher. Every line written for a voucher carries that number, and after
    // the scan n is the voucher count written in the header.
    db.each(sql, [&](const RawRow& s) {
        ++n;
        const QString icpoi = s.text(7).trimmed();
        // Any ICPOI longer than 8 characters marks the batch as foreign, which puts E instead of N
        // in the header. Once set, the flag stays set for the rest of the batch.
        foreign = foreign || icpoi.size() > 8;
        // With an ICPOI of 9 or more characters the birth number is left empty. Otherwise its
        // slashes are removed, so 800101/1234 becomes 8001011234.
        const QString rc = icpoi.size() >= 9 ? QString() : s.text(0).remove(u'/').trimmed();
        QString diag = s.text(5);
        diag.remove(u' ');
        for (int line = 0; line < 4; ++line) {
            const int c = 9 + line * 4;
            const QString aid = s.text(c);
            // An item line without a code writes nothing. A voucher with two filled lines
            // therefore gives two file lines under the same number.
            if (aid.trimmed().isEmpty())
                continue;
            body += QString::number(n) + '|' + rc + '|' + Date(s, 1) + '|' + Date(s, 2) + '|' + s.text(3) + '|' +
                    s.text(4) + '|' + aid + '|' + diag + '|' + s.text(c + 1) + '|' + Amount(s, c + 2) + '|' +
                    Amount(s, c + 3) + '|' + s.text(6).trimmed() + '|' + icpoi + '|' + s.text(8).trimmed() +
                    "|\r\n";
        }
    });
    // The two header lines are built after the body because they need the voucher count and the
    // foreign flag, which only the scan yields.
    const QString head = QString(foreign ? "E" : "N") + "|738|" + ico + '|' + created + '|' + number + '|' +
                         QString::number(n) + "|1|1|" + kodpoi + "|\r\n" + cisfak.trimmed() + '|' + period + '|' +
                         ident + '|' + kodpzs + "|\r\n";
    return (head + body).toLatin1();
}

} // namespace

int main(int argc, char** argv) {
    // This is set before QApplication is built, because the platform plugin is chosen when
    // QApplication starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    ScriptedInteraction quiet;
    QTemporaryDir temp;
    // Without an argument the shop lives in a temporary directory that is deleted when main
    // returns. A directory given as an argument is kept.
    QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.filePath("shop");
    AppContext app;
    RegisterProgramModules(app);
    Program program(app);
    RegisterProgramStart(program, app);
    QString error;
    if (!program.create(dir, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // When invoice 1 has no vouchers the shop is treated as empty, and the demo shop is made once.
    // A directory that already holds a shop is used as it is.
    if (TotalsOfInvoice(app, 1).vouchers == 0) {
        DemoOptions o;
        o.vouchers = 120000;
        QElapsedTimer t;
        t.start();
        if (!MakeDemoShop(app, o, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("demo shop of %d vouchers made in %.1f s\n", o.vouchers, t.elapsed() / 1000.0);
    }
    const qint64 invoice = 1;
    const QList<BatchRef> batches = BatchesOf(app, invoice);
    const int vouchers = TotalsOfInvoice(app, invoice).vouchers;
    std::printf("invoice %lld: %d vouchers in %d batches\n", invoice, vouchers, int(batches.size()));

    QTemporaryDir out;
    // Each of the five runs writes every batch file of the invoice into the same directory,
    // replacing the files of the run before. A failure calls exit with code 1, because the lambda
    // cannot return from main.
    const double ours = MedianMs(5, [&] {
        BatchReader reader(app);
        for (const BatchRef& b : batches)
            if (!reader.writeFile(invoice, b.code, out.path(), BatchFileName(b.number), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                std::exit(1);
            }
    });

    std::unique_ptr<RawDb> raw = MakeRawDb(*app.db);
    // The creation date is read once, before timing starts, so every raw run writes the same
    // header date.
    const QString created = QDate::currentDate().toString("yyyyMMdd");
    QTemporaryDir rawOut;
    const double rawMs = MedianMs(5, [&] {
        for (const BatchRef& b : batches) {
            // f closes when it leaves scope at the end of each pass, so the written bytes are on
            // disk before the comparison below.
            QFile f(QDir(rawOut.path()).filePath(BatchFileName(b.number)));
            if (!f.open(QIODevice::WriteOnly))
                std::exit(1);
            f.write(RawBatch(*raw, invoice, b.code, created));
        }
    });
    // Both wrote the same bytes, or the comparison means nothing.
    for (const BatchRef& b : batches) {
        // Both exports name their files by batch number, so each pair of files is found by the
        // same name.
        QFile a(QDir(out.path()).filePath(BatchFileName(b.number)));
        QFile r(QDir(rawOut.path()).filePath(BatchFileName(b.number)));
        // A missing file or any difference ends the program with code 1 and prints no result line.
        if (!a.open(QIODevice::ReadOnly) || !r.open(QIODevice::ReadOnly) || a.readAll() != r.readAll()) {
            std::fprintf(stderr, "%s differs from the raw file\n", qPrintable(BatchFileName(b.number)));
            return 1;
        }
    }
    Result("batch export: the files of one invoice", ours, rawMs, "<= 2x raw");
    app.registry.ReleaseAll();
    return 0;
}
