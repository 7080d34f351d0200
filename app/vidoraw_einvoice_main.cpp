// vidoraw-einvoice [--invoice NUMBER | --all] --out DIR DATA_DIR
// Writes the e-invoices of a shop's invoices into DIR without a display: for scripts and the
// nightly hand-over to the access point. An invoice is issued once; later runs write the
// stored document again, byte for byte.
#include "codelists/codelists.h"
#include "core/engine/database.h"
#include "core/engine/table.h"
#include "core/interaction.h"
#include "einvoice/einvoicecommands.h"
#include "framework/appcontext.h"
#include "framework/records.h"
#include "framework/systemrecord.h"
#include "invoicing/invoicing.h"
#include "invoicing/vatrates.h"
#include "shell/programparts.h"
#include "vouchers/vouchers.h"

#include <QGuiApplication>
#include <cstdio>

using namespace vidoraw;

namespace {

// Notices go to standard error; nobody is there to answer a question.
class Console : public Interaction {
public:
    // Title and text go out as one line, "title: text"; the kind and the placement of the notice
    // are ignored, so every notice looks the same on standard error.
    void showNotice(const QString& title, const QString& text, NoticeKind, Placement) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    // The question is printed and 0 is returned at once, without reading any input, so every
    // confirmation a command asks for gets the same answer on every run.
    int askConfirm(const QString& question, Placement) override {
        std::fprintf(stderr, "%s (nie)\n", qPrintable(question));
        return 0;
    }
};

// Exit code 2 marks a wrong command line, kept apart from the 1 that main returns when the data
// cannot be read or an invoice cannot be written.
int Usage() {
    std::fprintf(stderr, "usage: vidoraw-einvoice [--invoice NUMBER | --all] --out DIR DATA_DIR\n"
                         "  Writes the e-invoice of one invoice (by its number) or of every "
                         "invoice and\n  credit note of the data directory into DIR.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts for the printed invoice inside, and no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    QString number, out, dir;
    bool all = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    // An option that takes a value uses up the next argument. An unknown option, a value option
    // given last with nothing after it, or a second plain argument all end in Usage. Example: a
    // trailing "--out" fails the i + 1 < size test and reaches the final else.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--invoice") && i + 1 < args.size())
            number = args[++i].trimmed();
        else if (args[i] == QLatin1String("--all"))
            all = true;
        else if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && dir.isEmpty())
            dir = args[i];
        else
            return Usage();
    }
    // Exactly one of --all and --invoice must be given. The test all == !number.isEmpty() is true
    // when both are given or when neither is. A --invoice value that trims to nothing counts as
    // not given.
    if (dir.isEmpty() || out.isEmpty() || all == !number.isEmpty())
        return Usage();

    Console console;
    // The console is installed before the database opens, so every notice or question raised from
    // here on goes to standard error rather than to a window.
    InstallInteraction(&console);
    QString error;
    auto db = Database::open(dir, &error);
    if (!db) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(dir), qPrintable(error));
        return 1;
    }
    AppContext app;
    app.db = db.get();
    app.registry.setDatabase(db.get());
    RegisterProgramModules(app);
    RecordReader records(app);
    const double version = records.system(QStringLiteral("VERZIA")).replace(u',', u'.').toDouble();
    // The 1e-9 tolerance lets through only the version this program works with. Older and newer
    // data are both refused.
    if (version < kNewestDataVersion - 1e-9 || version > kNewestDataVersion + 1e-9) {
        std::fprintf(stderr,
                     "Údaje v %s sú vo verzii %.2f, tento program pracuje s verziou %.2f. Spustite "
                     "najprv vidoraw tejto verzie, ktorý údaje prevedie.\n",
                     qPrintable(dir), version, kNewestDataVersion);
        return 1;
    }
    app.vatRates = VatRatesOfTheRun(app);
    app.reports.applySettings(ReportSettingsOf(app));

    QList<qint64> codes;
    Table* invoices = records.table(module::kFak);
    if (!invoices) {
        std::fprintf(stderr, "%s\n", qPrintable(records.lastError()));
        return 1;
    }
    // Both field positions are looked up once by name, so the scan callback indexes the row vector
    // directly.
    const int kod = invoices->fieldIndex(QStringLiteral("KOD"));
    const int cisfaktu = invoices->fieldIndex(QStringLiteral("CISFAKTU"));
    // Walks every invoice in KOD order, so codes comes out sorted by KOD. The callback always
    // returns true, so the scan reaches the end and collects every row whose trimmed number
    // matches, repeated numbers included.
    invoices->scanOrder(QStringLiteral("KOD"), {}, false, [&](qint64, const QVector<QVariant>& row) {
        if (all || row.value(cisfaktu).toString().trimmed() == number)
            codes << qint64(row.value(kod).toDouble());
        return true;
    });
    // With --all the format has no %s, so the number argument passed after it is not used.
    if (codes.isEmpty()) {
        std::fprintf(stderr, all ? "V údajoch nie je žiadna faktúra.\n"
                                 : "Faktúra %s nie je v zozname faktúr.\n",
                     qPrintable(number));
        return 1;
    }
    // Written file names go to standard output, one per line, and problems go to standard error,
    // so a script can read the list of files apart from the messages. Any problem makes the exit
    // code 1, even when some files were written.
    const EInvoiceRun run = WriteEInvoices(app, codes, out);
    for (const QString& f : run.written)
        std::printf("%s\n", qPrintable(f));
    for (const QString& p : run.problems)
        std::fprintf(stderr, "%s\n", qPrintable(p));
    return run.problems.isEmpty() ? 0 : 1;
}
