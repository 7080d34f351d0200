// The list window over 200 000 voucher-like rows: open, scroll, reorder, jump to the end and
// search, as a user would, each timed beside the raw queries that fetch the same rows on the
// same database. A data directory made before is used as it is.
//   bench_browse [rows] [data directory]   (a directory with DATABAZA.INI: on that server)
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
#include <QKeyEvent>
#include <functional>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

using namespace vidoraw;

namespace {

// A list module over a six-field table, registered under module number kPoukazv, so that the real
// list window can be driven over generated rows.
class TfPoukazyd : public TfDbForm {
public:
    static constexpr int kNumber = module::kPoukazv;
    explicit TfPoukazyd(AppContext& app) : TfDbForm(app, kNumber) { DefineList(); }
    // The primary index on KOD gives the code order, and the two secondary indexes back the
    // surname and RODCIS orders of the list. The raw queries below spell the surname index's order
    // with collated(..., true).
    static TableSchema Schema() {
        TableSchema s;
        s.fields = {{"KOD", 'N', 0},   {"PRIEZVISKO", 'A', 30}, {"MENO", 'A', 15},
                    {"RODCIS", 'A', 11}, {"DATUM", 'D', 0},      {"SUMAPOI", 'F', 0}};
        s.indexes = {IndexDef::Primary({"KOD"}),
                     IndexDef::Secondary("Priezvisko", {"PRIEZVISKO"}, true),
                     IndexDef::Secondary("Rodcis", {"RODCIS"})};
        return s;
    }
    // Order fields and titles pair up by position, so index 1 of the order box is the PRIEZVISKO
    // order that the reorder step selects.
    void DefineList() override {
        list.clear();
        list.orderFields = {"KOD", "PRIEZVISKO", "RODCIS"};
        list.orderTitles = {"Kód", "Priezvisko", "Rodné číslo"};
        list.listTitle = "Poukazy";
        list.finish();
    }
};

double Ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Runs the work `runs` times and returns the middle value after sorting, so one slow outlier does
// not move the result. With 5 runs it is the third fastest. runs must be at least 1.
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

} // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // The first argument sets the row count, which is 200 000 when the argument is absent.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    // cfg keeps the run's settings away from the user's own. tmp serves as the data directory only
    // when no second argument is given. Both directories are removed when main returns.
    QTemporaryDir tmp, cfg;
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
    // The table is made and filled only when it does not exist yet, so a directory from an earlier
    // run is measured as it is. made also decides below whether statistics are gathered.
    const bool made = !module->table().exists();
    if (made) {
        Table t(db.get(), module->table().tableName());
        if (!module->CreateTable(t.tableName()) || !t.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(t.lastError()));
            return 1;
        }
        // A fixed seed gives the same rows on every run, so timings from different runs compare on
        // the same data.
        std::mt19937 rng(7);
        const QStringList names{"Novák", "Kováč", "Horváth", "Varga", "Tóth", "Čierny", "Šimko",
                                "Chovanec", "Žiak", "Ďurica"};
        WriteLock lock(*db);
        bool written = true;
        // At most kEngineRows rows go through the engine, and GrowByCopies below brings the table
        // up to `rows` by copying. The loop stops at the first append or post that fails, and
        // written carries that failure to the check after the loop.
        for (int i = 1; i <= std::min(rows, kEngineRows) && written; ++i) {
            if (!(written = t.append()))
                break;
            t.field("KOD").setValue(i);
            t.field("PRIEZVISKO").setAsString(names[int(rng() % names.size())] +
                                              QString::number(rng() % 20000));
            t.field("MENO").setAsString("Ján");
            // The values run from 5 000 000 000 to 5 999 999 998, so every RODCIS string has ten
            // digits and its text order is its numeric order.
            t.field("RODCIS").setAsString(QString::number(5000000000LL + qint64(rng() % 999999999)));
            t.field("DATUM").setAsDays(39000 + rng() % 3000);
            t.field("SUMAPOI").setValue(double(rng() % 100000) / 100.0);
            written = t.post();
        }
        // The copies are made only if every post succeeded and the lock committed. Otherwise both
        // the table's error and the lock's error are printed.
        if (!written || !lock.commit()) {
            std::fprintf(stderr, "%s %s\n", qPrintable(t.lastError()), qPrintable(lock.error()));
            return 1;
        }
        // The copy's select list adds %1 to KOD and keeps every other column unchanged.
        GrowByCopies(*MakeRawDb(*db), db->backend().quoteName(SqlTableName(t.tableName())).toUtf8(),
                     "\"KOD\", \"PRIEZVISKO\", \"MENO\", \"RODCIS\", \"DATUM\", \"SUMAPOI\"",
                     "\"KOD\" + %1, \"PRIEZVISKO\", \"MENO\", \"RODCIS\", \"DATUM\", \"SUMAPOI\"", kEngineRows, rows);
    }
    // A database at rest: the server's autovacuum has visited the new rows (as it does a
    // minute after a bulk load), SQLite has its statistics.
    std::unique_ptr<RawDb> raw = MakeRawDb(*db);
    // readsSkippedIds being false is taken here as a server database. It picks VACUUM ANALYZE over
    // SQLite's ANALYZE, and it picks the tighter search targets at the end.
    const bool server = !db->backend().readsSkippedIds();
    // Statistics are gathered only right after the rows were made; a given directory is left as it
    // was found.
    if (made)
        raw->exec(server ? "VACUUM ANALYZE" : "ANALYZE");
    double firstOpen = 0, open = 0, scroll = 0, reorder = 0, toEnd = 0, search = 0, searchMax = 0,
           searchPainted = 0, searchPaintedMax = 0;
    {
        // The program's main window is up before any list opens: fonts and style are loaded.
        QStandardItemModel few(3, 3);
        // A small table view is shown and painted once before any timing, so the first timed open
        // does not pay for loading fonts and style.
        QTableView warm;
        warm.setModel(&few);
        warm.resize(900, 600);
        warm.show();
        warm.viewport()->repaint();
    }
    TfBrowse browser(app);
    browser.resize(900, 600);
    // The open time runs up to the first painted rows; the first open also meets cold caches.
    std::vector<double> opens;
    // Seven opens. Each queued script paints the rows, takes the time and goes back, so Browse
    // returns and the next run starts. Closing the table afterwards makes every open read the rows
    // again.
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        ui.queueDialog([&](QDialog& d) {
            auto& b = static_cast<TfBrowse&>(d);
            b.grid->viewport()->repaint();
            opens.push_back(Ms(t));
            b.commandBack();
        });
        browser.Browse(TfPoukazyd::kNumber, TfBrowse::DefaultButtons(), false);
        module->table().close(); // the next open reads the rows anew
    }
    // The first open is reported on its own. The median of the seven, element 3 after sorting, is
    // the open time compared with the raw query.
    firstOpen = opens.front();
    std::sort(opens.begin(), opens.end());
    open = opens[opens.size() / 2];
    // The second script does every interactive step inside one open window, in this order: scroll,
    // reorder, jump to the end, search. The later steps depend on the order chosen earlier.
    ui.queueDialog([&](QDialog& d) {
        auto& b = static_cast<TfBrowse&>(d);
        QElapsedTimer s;
        s.start();
        for (int page = 0; page < 100; ++page) {
            // The 100 jumps spread evenly from row 0 to the last row. The product is taken in
            // qint64 so it cannot overflow an int; for example, page 99 of 200 000 rows gives 99 *
            // 199 999 / 99 = 199 999.
            const int row = int(qint64(page) * (b.model->rowCount() - 1) / 99);
            b.grid->scrollTo(b.model->index(row, 0));
            b.grid->viewport()->repaint();
        }
        // The mean of one jump and its paint over the 100 pages.
        scroll = Ms(s) / 100;
        s.restart();
        // Both the order box and selectOrder are set; index 1 is the surname order from
        // DefineList.
        b.cbIndex->setCurrentIndex(1);
        b.selectOrder(1);
        b.grid->viewport()->repaint();
        reorder = Ms(s);
        s.restart();
        b.grid->setFocus();
        // Ctrl+End is sent as a real key event, so the time includes the grid's own key handling.
        // Stopping anywhere but the last row ends the program with 1, because the time would then
        // measure different work.
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(b.grid, &end);
        b.grid->viewport()->repaint();
        toEnd = Ms(s);
        if (b.grid->currentIndex().row() != b.model->rowCount() - 1) {
            std::fprintf(stderr, "Ctrl+End stopped on row %d of %d\n", b.grid->currentIndex().row(),
                         b.model->rowCount());
            std::exit(1);
        }
        QString typed;
        // Seven keystrokes build "Novák12" one character at a time. Each search is timed alone and
        // then with its repaint; each time is divided by 7 and added to a mean, and the worst of
        // each kind is kept apart.
        for (const char* c : {"N", "o", "v", "á", "k", "1", "2"}) {
            typed += QString::fromUtf8(c);
            s.restart();
            b.incrementalSearch(typed);
            const double ms = Ms(s);
            b.grid->viewport()->repaint();
            const double painted = Ms(s);
            search += ms / 7;
            searchMax = std::max(searchMax, ms);
            searchPainted += painted / 7;
            searchPaintedMax = std::max(searchPaintedMax, painted);
        }
        b.commandBack();
    });
    browser.Browse(TfPoukazyd::kNumber, TfBrowse::DefaultButtons(), false);
    // The same rows without the engine: a screen of rows in the order, every id of the order,
    // a screen further down, the first row not below a typed key.
    const Backend& b = db->backend();
    // The raw orders end with the backend's row id column, so rows with equal keys fall in one
    // fixed order.
    const QByteArray table = b.quoteName(SqlTableName(module->table().tableName())).toUtf8();
    auto asc = [&](const QString& expr) { return b.orderTerm(expr, false).toUtf8(); };
    const QByteArray ci = b.collated(QStringLiteral("\"PRIEZVISKO\""), true).toUtf8();
    const QByteArray byCode = asc("\"KOD\"") + ", " + asc(b.rowIdColumn());
    const QByteArray byName = asc(QString::fromUtf8(ci)) + ", " + asc("\"KOD\"") + ", " + asc(b.rowIdColumn());
    const QByteArray cols = "\"KOD\", \"PRIEZVISKO\", \"MENO\", \"RODCIS\", \"DATUM\", \"SUMAPOI\"";
    // One screen of 40 rows in code order, the raw counterpart of the first painted rows.
    const double rawOpen = MedianMs(5, [&] { raw->run("SELECT " + cols + " FROM " + table + " ORDER BY " + byCode + " LIMIT 40"); });
    const double rawCount = MedianMs(5, [&] { raw->run("SELECT count(*) FROM " + table); });
    const double rawIds = MedianMs(5, [&] { raw->run("SELECT rowid FROM " + table + " ORDER BY " + byCode); });
    int page = 0;
    const double rawScroll = MedianMs(21, [&] {
        // The offsets walk the same 100 evenly spaced screens as the scroll. For example, page 99
        // of 200 000 rows gives offset 199 960, the last screen.
        const qint64 offset = qint64(page++ % 100) * (rows - 40) / 99;
        raw->run("SELECT " + cols + " FROM " + table + " ORDER BY " + byCode + " LIMIT 40 OFFSET " +
                 QByteArray::number(offset));
    });
    // The end of the surname order is read as the first 40 rows of the reversed order. This
    // matches Ctrl+End, which ran after the surname order was chosen.
    const double rawEnd = MedianMs(5, [&] {
        raw->run("SELECT " + cols + " FROM " + table + " ORDER BY " +
                 b.orderTerm(QString::fromUtf8(ci), true).toUtf8() + ", " + b.orderTerm("\"KOD\"", true).toUtf8() +
                 ", " + b.orderTerm(b.rowIdColumn(), true).toUtf8() + " LIMIT 40");
    });
    const double rawReorder = MedianMs(5, [&] { raw->run("SELECT " + cols + " FROM " + table + " ORDER BY " + byName + " LIMIT 40"); });
    // The first row not below the whole typed key in the surname order: the work of the last
    // keystroke.
    const double rawSearch = MedianMs(21, [&] {
        raw->run("SELECT " + cols + " FROM " + table + " WHERE " + ci + " >= ? ORDER BY " + byName + " LIMIT 1", "Novák12", 1);
    });
    std::printf("rows: %d on %s\n", rows, qPrintable(b.databaseFile()));
    std::printf("raw: every id of the order %.1f ms, the count %.1f ms\n", rawIds, rawCount);
    std::printf("first open of the list %.1f ms (cold caches)\n", firstOpen);
    // Each line pairs the list's time with its raw query and a target; an empty target prints
    // none.
    Result("list: open, first rows painted (median of 7)", open, rawOpen, "< 20 ms");
    Result("list: scroll a page (jump + repaint)", scroll, rawScroll, "");
    Result("list: change the order + repaint", reorder, rawReorder, "< 20 ms");
    Result("list: jump to the end (Ctrl+End) + repaint", toEnd, rawEnd, "< 20 ms");
    Result("list: search keystroke, mean", search, rawSearch, "");
    Result("list: search keystroke, worst", searchMax, rawSearch, "");
    Result("list: search keystroke + repaint, mean", searchPainted, rawSearch, server ? "< 5 ms" : "< 20 ms");
    Result("list: search keystroke + repaint, worst", searchPaintedMax, rawSearch,
           server ? "< 10 ms" : "< 20 ms");
    return 0;
}
