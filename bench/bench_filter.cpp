// A filter built in the filter window applied to the list of 200 000 vouchers: from the
// applied expression to the list showing its first screen, beside the raw queries that find
// the same rows on the same database.
//   bench_filter [rows] [data directory]   (a directory with DATABAZA.INI: on that server)
#include "core/settings.h"
#include "framework/registermodule.h"
#include "framework/tablemodel.h"
#include "framework/tfbrowse.h"
#include "framework/tfdbform.h"
#include "benchreport.h"
#include "rawdb.h"
#include "ui/scriptedinteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <random>

using namespace vidoraw;

namespace {

// A list module over a six-column voucher table, with a primary key on KOD and a secondary index
// named Priezvisk on PRIEZVISK. The module is registered under the number module::kPoukazv.
class TfPoukazyd : public TfDbForm {
public:
    static constexpr int kNumber = module::kPoukazv;
    explicit TfPoukazyd(AppContext& app) : TfDbForm(app, kNumber) { DefineList(); }
    static TableSchema Schema() {
        TableSchema s;
        s.fields = {{"KOD", 'N', 0},  {"PRIEZVISK", 'A', 30}, {"MENO", 'A', 20},
                    {"OBEC", 'A', 30}, {"DATUMVYD", 'D', 0},  {"SUMAPOI", 'F', 0}};
        s.indexes = {IndexDef::Primary({"KOD"}),
                     IndexDef::Secondary("Priezvisk", {"PRIEZVISK"}, true)};
        return s;
    }
    void DefineList() override {
        list.clear();
        // Order 0 sorts the list by code and order 1 by surname. The benchmark switches to order 1
        // before it applies the name filter.
        list.orderFields = {"KOD", "PRIEZVISK"};
        list.orderTitles = {"Kód", "Priezvisko"};
        list.listTitle = "Poukazy";
        list.finish();
    }
};

double Ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Returns the middle of the sorted run times, for example the third of five. runs must be at least
// 1.
double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        t.push_back(Ms(timer));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Each row's OBEC is drawn at random from these ten towns. Nitra is one of them, so about a tenth
// of the rows match the town part of the filter before the dates narrow it further.
const QStringList kTowns{"Bratislava", "Košice", "Žilina", "Nitra", "Prešov",
                         "Trnava",     "Martin", "Poprad", "Zvolen", "Trenčín"};

} // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir tmp, cfg;
    // Settings go to a temporary directory that is removed when main returns.
    SetSettingsDirectory(cfg.path());
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    ScriptedInteraction ui;
    AppContext app;
    QString error;
    auto db = Database::open(dir, &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    app.db = db.get();
    app.registry.setDatabase(db.get());
    RegisterModule<TfPoukazyd>(app);
    auto* module = static_cast<TfPoukazyd*>(app.registry.module(TfPoukazyd::kNumber));
    // The table is filled only when it does not exist yet. A database from an earlier run keeps
    // its rows, and then the rows argument has no effect on it.
    const bool made = !module->table().exists();
    if (made) {
        Table t(db.get(), module->table().tableName());
        if (!module->CreateTable(t.tableName()) || !t.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(t.lastError()));
            return 1;
        }
        // The fixed seed 7 gives the same names, towns, dates and sums on every fresh fill.
        std::mt19937 rng(7);
        const QStringList names{"Novák", "Kováč", "Horváth", "Varga", "Tóth", "Čierny", "Šimko",
                                "Chovanec", "Žiak", "Ďurica"};
        WriteLock lock(*db);
        bool written = true;
        // At most kEngineRows rows go through the engine. The loop stops at the first failed
        // append or post, and written is then false.
        for (int i = 1; i <= std::min(rows, kEngineRows) && written; ++i) {
            if (!(written = t.append()))
                break;
            t.field("KOD").setValue(i);
            t.field("PRIEZVISK").setAsString(names[int(rng() % names.size())] +
                                             QString::number(rng() % 20000));
            t.field("MENO").setAsString("Ján");
            t.field("OBEC").setAsString(kTowns[int(rng() % kTowns.size())]);
            // Three years of issue dates from 1.1.2023.
            t.field("DATUMVYD").setAsDays(44927 + rng() % 1095);
            // rng() % 100000 divided by 100 gives sums from 0.00 to 999.99.
            t.field("SUMAPOI").setValue(double(rng() % 100000) / 100.0);
            written = t.post();
        }
        // If any row failed, nothing is committed. Both the table's error and the lock's error are
        // printed.
        if (!written || !lock.commit()) {
            std::fprintf(stderr, "%s %s\n", qPrintable(t.lastError()), qPrintable(lock.error()));
            return 1;
        }
        // The rows beyond kEngineRows are filled in SQL from the rows written by the engine. The
        // third text lists the copied values, with KOD raised by whatever offset is put in for %1.
        GrowByCopies(*MakeRawDb(*db), db->backend().quoteName(SqlTableName(t.tableName())).toUtf8(),
                     "\"KOD\", \"PRIEZVISK\", \"MENO\", \"OBEC\", \"DATUMVYD\", \"SUMAPOI\"",
                     "\"KOD\" + %1, \"PRIEZVISK\", \"MENO\", \"OBEC\", \"DATUMVYD\", \"SUMAPOI\"", kEngineRows, rows);
    }
    if (made) // a database at rest, as in bench_browse
        MakeRawDb(*db)->exec(db->backend().readsSkippedIds() ? "ANALYZE" : "VACUUM ANALYZE");
    {
        // The program's main window is up before any list opens: fonts and style are loaded.
        QStandardItemModel few(3, 3);
        QTableView warm;
        warm.setModel(&few);
        warm.resize(900, 600);
        warm.show();
        // repaint draws at once rather than waiting for the event loop, so the cost of loading
        // fonts and style is paid here and not inside the first timed step.
        warm.viewport()->repaint();
    }
    // As the filter window writes them: one row of a municipality and a date interval, and
    // the same on the list ordered by name.
    const QString byTown =
        "((OBEC = 'Nitra'))and((DATUMVYD >= '1.1.2024') and (DATUMVYD <= '31.12.2024'))";
    const QString byName = "((PRIEZVISK >= 'Novák1') and (PRIEZVISK <= 'Novák2'))";
    double applyTown = 0, applyName = 0, removeAll = 0;
    int townRows = 0, nameRows = 0;
    TfBrowse browser(app);
    browser.resize(900, 600);
    // Each step is timed up to an immediate repaint of the grid's viewport. The time therefore
    // includes drawing the first screen, not only the query.
    auto timed = [&](const std::function<void()>& step, TfBrowse& b) {
        QElapsedTimer s;
        s.start();
        step();
        b.grid->viewport()->repaint();
        return Ms(s);
    };
    // The queued script receives the browser as a dialog. All measured steps run inside it, and
    // the commandBack call at its end leaves the browser so that Browse can return.
    ui.queueDialog([&](QDialog& d) {
        auto& b = static_cast<TfBrowse&>(d);
        b.grid->viewport()->repaint();
        module->ownerBrowser = &b;
        applyTown = timed([&] { (void)module->applyFilterText(byTown, "Nitra 2024"); }, b);
        townRows = b.model->rowCount();
        removeAll = timed([&] { module->removeFilter(); }, b);
        // The combo box and selectOrder both switch to order 1, by surname, so the name filter
        // runs on the name order.
        b.cbIndex->setCurrentIndex(1);
        b.selectOrder(1);
        applyName = timed([&] { (void)module->applyFilterText(byName, "Novák1"); }, b);
        nameRows = b.model->rowCount();
        module->removeFilter();
        b.commandBack();
    });
    browser.Browse(TfPoukazyd::kNumber, TfBrowse::DefaultButtons(), false);

    // The same rows without the engine: the first screen of the filtered list, and every id
    // of it (what the list keeps to scroll through it).
    std::unique_ptr<RawDb> raw = MakeRawDb(*db);
    const Backend& be = db->backend();
    const QByteArray table = be.quoteName(SqlTableName(module->table().tableName())).toUtf8();
    auto asc = [&](const QString& expr) { return be.orderTerm(expr, false).toUtf8(); };
    const QByteArray ci = be.collated(QStringLiteral("\"PRIEZVISK\""), true).toUtf8();
    const QByteArray cs = be.collated(QStringLiteral("COALESCE(\"OBEC\",'')"), false).toUtf8();
    // The row id comes after KOD so that rows with equal codes still come back in one fixed order.
    const QByteArray orderByCode = asc("\"KOD\"") + ", " + asc(be.rowIdColumn());
    const QByteArray orderByName =
        asc(QString::fromUtf8(ci)) + ", " + asc("\"KOD\"") + ", " + asc(be.rowIdColumn());
    const QByteArray cols = "\"KOD\", \"PRIEZVISK\", \"MENO\", \"OBEC\", \"DATUMVYD\", \"SUMAPOI\"";
    // Both dates are ISO text literals. The town is a parameter, bound to "Nitra" by each run call
    // below.
    const QByteArray whereTown = " WHERE " + cs +
                                 " = ? AND \"DATUMVYD\" >= '2024-01-01' AND \"DATUMVYD\" <= "
                                 "'2024-12-31'";
    const QByteArray whereName = " WHERE " + be.collated(QStringLiteral("COALESCE(\"PRIEZVISK\",'')"), false).toUtf8() +
                                 " >= ? AND " + be.collated(QStringLiteral("COALESCE(\"PRIEZVISK\",'')"), false).toUtf8() +
                                 " <= 'Novák2'";
    const double rawTownScreen = MedianMs(5, [&] {
        raw->run("SELECT " + cols + " FROM " + table + whereTown + " ORDER BY " + orderByCode +
                     " LIMIT 40",
                 "Nitra");
    });
    int rawTownRows = 0;
    // run's return value is the row count. The count from the last of the five runs is checked
    // against the list's count further down.
    const double rawTownIds = MedianMs(5, [&] {
        rawTownRows = raw->run("SELECT " + be.rowIdColumn().toUtf8() + " FROM " + table +
                                   whereTown + " ORDER BY " + orderByCode,
                               "Nitra");
    });
    int rawNameRows = 0;
    const double rawNameIds = MedianMs(5, [&] {
        rawNameRows = raw->run("SELECT " + be.rowIdColumn().toUtf8() + " FROM " + table +
                                   whereName + " ORDER BY " + orderByName,
                               "Novák1");
    });
    std::printf("rows: %d on %s\n", rows, qPrintable(be.databaseFile()));
    std::printf("by town and year: %d rows (raw %d), first 40 raw %.1f ms; by name: %d rows (raw %d)\n",
                townRows, rawTownRows, rawTownScreen, nameRows, rawNameRows);
    // Different counts mean the list and the raw queries found different rows, so their times
    // would not be comparable. The program exits with code 1 before printing any result line.
    if (townRows != rawTownRows || nameRows != rawNameRows) {
        std::fprintf(stderr, "the filtered lists differ from the raw queries\n");
        return 1;
    }
    Result("filter by town and year, first screen", applyTown, rawTownIds, "<= 2x raw");
    Result("filter by name on the name order, first screen", applyName, rawNameIds, "<= 2x raw");
    // Removing the filter has no raw query to compare with, so it is held to a fixed 20 ms target
    // instead.
    Result("filter removed, first screen", removeAll, 0, "< 20 ms");
    return 0;
}
