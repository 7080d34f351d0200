// The e-invoices of 1 000 invoices of 10 lines (the printed PDF left out), beside the raw query
// that reads the same rows, in the same run.
//   bench_einvoice [INVOICES]   (default 1000)
// Measured: the first hand-over (each invoice built, checked, stored and written) and a later
// one (the stored documents written again).
#include "codelists/codelists.h"
#include "core/engine/tableops.h"
#include "core/settings.h"
#include "einvoice/einvoicecommands.h"
#include "framework/records.h"
#include "invoicing/invoicing.h"
#include "invoicing/vatrecap.h"
#include "rawdb.h"
#include "shell/program.h"
#include "shell/systemd.h"
#include "shell/vlastnikd.h"
#include "ui/scriptedinteraction.h"
#include "vouchers/vouchers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace vidoraw;

namespace {

// Writes a small shop under one write lock: one row each of settings, currency, bank account and
// buyer, then `invoices` invoices of ten lines each. Everything is committed together or not at
// all. On failure, error holds the table's message or the lock's message.
bool Fill(AppContext& app, int invoices, QString* error) {
    const auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    WriteLock lock(*app.db);
    Table t;
    // t is reused across calls and reopened through OpenRecords only when the module's table file
    // differs from the open one. The ten line rows of an invoice therefore append to one open
    // table. A value that a field refuses fails the row.
    const auto add = [&](int module, const QList<QPair<QString, QVariant>>& values) {
        if ((t.tableName().isEmpty() || t.tableName() != QString::fromUtf8(ModuleInfoFor(module)->tableFile)) &&
            !OpenRecords(app, module, t))
            return false;
        if (!t.append())
            return false;
        for (const auto& [f, v] : values)
            if (!t.field(f).setValue(v))
                return false;
        return t.post();
    };
    // The && chain stops at the first add that fails and leaves ok false, which also skips the
    // invoice loop.
    bool ok = lock.ok() &&
              add(module::kDane, {{"KOD", 1}, {"ROK", 2025}, {"MESIAC", 1}, {"SADZBA1", 5},
                                  {"SADZBA2", 19}, {"SADZBA3", 23}}) &&
              add(module::kMena, {{"KOD", 10}, {"KODMENY", "EUR"}, {"MENA", "Euro"}}) &&
              add(module::kUcty, {{"KOD", 1}, {"UCET", "VUB1"}, {"NAZOV", "VÚB"},
                                  {"IBAN", "SK6702000000001234567890"}, {"BICSWIFT", "SUBASKBX"}}) &&
              add(module::kFirma, {{"KOD", 1}, {"NAZOV", "Očná klinika s.r.o."}, {"ULICA", "Štúrova"},
                                   {"CISLO", "5"}, {"OBEC", "Žilina"}, {"PSC", "01001"},
                                   {"STAT", "Slovenská republika"}, {"ICO", "12345678"},
                                   {"DICON", "2021234567"}, {"ICDPH", "SK2021234567"}});
    const int rates[] = {5, 19, 23};
    for (int n = 1; ok && n <= invoices; ++n) {
        // Invoice numbers are padded to four digits: n = 7 gives 2025/0007.
        ok = add(module::kFak, {{"KOD", double(n)}, {"CISFAKTU", QStringLiteral("2025/%1").arg(n, 4, 10, QChar(u'0'))},
                                {"TYP", "F"}, {"ICO_ODBA", "12345678"}, {"KDEODB", "0"},
                                {"UCET_DOD", "VUB1"}, {"KONSTS", "0308"}, {"DAT_VYS", QDate(2025, 3, 1)},
                                {"DAT_PLN", QDate(2025, 3, 1)}, {"DAT_SPL", QDate(2025, 3, 15)},
                                {"MENA", "EUR"}, {"FORMA_UHR", 1}});
        // Line codes n * 10 + l stay distinct across invoices: invoice 3 gets 30 to 39. Quantities
        // cycle through 1, 2 and 3, and prices vary with n and l. The VAT rate cycles through 5,
        // 19 and 23, so every invoice carries all three rates.
        for (int l = 0; ok && l < 10; ++l)
            ok = add(module::kPol, {{"KOD", double(n * 10 + l)}, {"KODH", double(n)},
                                    {"TEXT", QStringLiteral("Položka %1").arg(l + 1)}, {"MJ", "ks"},
                                    {"MNOZSTVO", double(1 + l % 3)}, {"CENA", 10.0 + n % 97 + l * 0.37},
                                    {"DPH", rates[l % 3]}, {"SPOLU", 0.0}});
    }
    if (!ok)
        return fail(t.lastError());
    // Returns true when the commit succeeds. Otherwise it stores the lock's error and returns
    // false.
    return lock.commit() || fail(lock.error());
}

} // namespace

int main(int argc, char** argv) {
    // Set unconditionally, whatever the environment says, so the run never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // The count is at least 1, so an argument of zero or one that cannot be read still gives one
    // invoice.
    const int invoices = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    ScriptedInteraction quiet;
    QTemporaryDir temp;
    // The settings and the shop both live under the temporary directory, so every run starts empty
    // and leaves nothing behind.
    SetSettingsDirectory(temp.filePath("config"));
    QString error;
    auto db = Database::open(temp.filePath("shop"), &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    AppContext app;
    app.db = db.get();
    app.registry.setDatabase(db.get());
    RegisterShellModules(app);
    RegisterCodeListModules(app);
    RegisterInvoicingModules(app);
    RegisterVoucherModules(app);
    RegisterEInvoiceModules(app);
    // The owner record carries the seller's details. Fill then writes the rest of the shop, and
    // any failure ends the run before timing.
    if (!EnsureSystemRecord(app) || !EnsureOwnerRecord(app) ||
        !WriteOwnerFields(app, {{"NAZOV", "Optika s.r.o."}, {"ULICA", "Hlavná"}, {"CISLO", "1"},
                                {"OBEC", "Košice"}, {"PSC", "04001"}, {"STAT", "Slovenská republika"},
                                {"ICO", "36581234"}, {"DICON", "2020123456"}, {"ICDPH", "SK2020123456"},
                                {"PLATCADAN", "A"}, {"PDM", 2}, {"PDMZ", 2}, {"KODZAOK", 1}}) ||
        !Fill(app, invoices, &error)) {
        std::fprintf(stderr, "the shop cannot be made: %s\n", qPrintable(error));
        return 1;
    }
    QList<qint64> codes;
    // The codes 1 to `invoices` are exactly the KOD values that Fill gave the invoices.
    for (int n = 1; n <= invoices; ++n)
        codes << n;

    QTemporaryDir out;
    QElapsedTimer timer;
    timer.start();
    // The first call issues each document. The second call, writing to another directory, writes
    // the stored documents again, so the two times compare building against rewriting.
    const EInvoiceRun first = WriteEInvoices(app, codes, out.filePath("first"), false);
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    // Only the first run is checked. Any problem, or a file count other than one per invoice, ends
    // the run with 1, because the time would then not cover the whole work.
    if (!first.problems.isEmpty() || first.written.size() != invoices) {
        std::fprintf(stderr, "%s\n", qPrintable(first.problems.join('\n')));
        return 1;
    }
    timer.restart();
    const EInvoiceRun again = WriteEInvoices(app, codes, out.filePath("again"), false);
    const double againMs = double(timer.nsecsElapsed()) / 1e6;

    // The same rows without the engine: the invoices, their lines, the buyer and the account.
    std::unique_ptr<RawDb> raw = MakeRawDb(*app.db);
    // The raw reads fetch the columns an e-invoice needs and only count rows. For 1 000 invoices
    // that is 1 000 invoice rows, 10 000 line rows and the one buyer row.
    timer.restart();
    qint64 rows = 0;
    raw->each("SELECT \"KOD\", \"CISFAKTU\", \"DAT_VYS\", \"DAT_SPL\", \"DAT_PLN\", \"MENA\", "
              "\"ICO_ODBA\", \"UCET_DOD\" FROM \"FAK\" ORDER BY \"KOD\"",
              [&](const RawRow&) { ++rows; });
    raw->each("SELECT \"KODH\", \"TEXT\", \"MJ\", \"MNOZSTVO\", \"CENA\", \"DPH\" FROM \"POL\" "
              "ORDER BY \"KODH\", \"KOD\"",
              [&](const RawRow&) { ++rows; });
    raw->each("SELECT \"NAZOV\", \"ULICA\", \"OBEC\", \"PSC\", \"DICON\", \"ICDPH\" FROM \"FIRMA\"",
              [&](const RawRow&) { ++rows; });
    const double rawMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("%d invoices of 10 lines, %lld raw rows\n", invoices, rows);
    std::printf("%-52s %9.1f ms   raw %7.1f ms   target < 2000 ms\n",
                "e-invoices issued, stored and written", firstMs, rawMs);
    std::printf("%-52s %9.1f ms\n", "the stored e-invoices written again", againMs);
    // The registered modules are released explicitly before main returns.
    app.registry.ReleaseAll();
    // The exit code depends only on the 2-second target of the first hand-over; the rewrite time
    // is printed but not judged.
    return firstMs < 2000 ? 0 : 1;
}
