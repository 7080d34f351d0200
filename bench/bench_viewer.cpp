// zorode on a 2 000-page report, as a list print of 100 000 records makes it: open the file
// and show page 1, turn pages, search, the whole report as PDF, and the whole-file reader.
//   bench_viewer [pages] [huge]
// Each work runs in a process of its own, so that its peak memory is its own. One line per
// work: work<TAB>vidoraw_ms<TAB>raw_ms<TAB>target<TAB>peak_MB ("-" where there is none);
// lines starting with "#" are notes. "huge" adds a report at the reader's file limit.
#include "reports/format/reportformat.h"
#include "reports/format/reportpainter.h"
#include "viewer/pageview.h"
#include "viewer/viewercore.h"
#include "viewer/viewernotice.h"
#include "viewer/viewerwindow.h"
#include "viewer/viewersettings.h"

#include "core/base/codepage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace vidoraw;

namespace {

double Ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The peak resident memory of this process. Not getrusage's ru_maxrss: Linux keeps that over
// exec, so a child started from a big parent would show the parent's memory.
double PeakMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

QString Number(double v) { return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 1); }

void Line(const char* work, double ms, double rawMs, const char* target) {
    std::printf("%s\t%s\t%s\t%s\t%.0f\n", work, qPrintable(Number(ms)), qPrintable(Number(rawMs)),
                target, PeakMb());
}

constexpr double kColumns[6] = {0, 20, 70, 110, 140, 170};

// Where a page's drawing goes: the lines of a report file, or a painter (the yardstick).
struct PageSink {
    std::function<void(double, double, double, double)> box;
    std::function<void(double, double, double, double, double, bool, int, const QString&)> text;
    std::function<void(double, double, double)> line;
    std::function<void()> frame; // the thick outline under the rows
};

// The heading of a page laid out like the list print: title, date, page number, captions.
void MakeHeading(const PageSink& out, int page) {
    out.box(10, 10, 200, 21);
    out.text(10, 10, 200, 16, 5.5, true, 2085, "Zoznam poukazov");
    out.text(11, 16, 200, 21, 4.5, true, 2084, "Dátum : 9.12.2026");
    out.text(10, 16, 199, 21, 4.5, true, 2086, QString("Strana : %1").arg(page));
    out.box(10, 21, 200, 26);
    for (int c = 0; c < 6; ++c) {
        const double x1 = 10 + kColumns[c], x2 = c < 5 ? 10 + kColumns[c + 1] : 200;
        out.text(x1 + 1, 21, x2 - 1, 26, 4.5, true, 2084, QString("Stĺpec %1").arg(c + 1));
        if (c < 5)
            out.line(x2, 21, 26);
    }
}

// Rows [from, to) of a page of `rows` rows of 6 columns, 52 to a sheet (more rows start again
// at its top).
void MakeRows(const PageSink& out, int page, int rows, int from, int to) {
    for (int r = from; r < to; ++r) {
        const double y = 26 + 5 * (r % 52);
        out.box(10, y, 200, y + 5);
        const int record = (page - 1) * rows + r + 1;
        for (int c = 0; c < 6; ++c) {
            const double x1 = 10 + kColumns[c], x2 = c < 5 ? 10 + kColumns[c + 1] : 200;
            const QString value = c == 0 ? QString::number(record)
                                  : c == 1 ? QString("Novák %1, Žilina").arg(record % 977)
                                           : QString::number(record * 7 % 10000) + ",50";
            out.text(x1 + 1, y, x2 - 1, y + 5, 4.5, false, c == 1 ? 2084 : 2086, value);
            if (c < 5)
                out.line(x2, y, y + 5);
        }
    }
}

void MakePage(const PageSink& out, int page) {
    MakeHeading(out, page);
    MakeRows(out, page, 52, 0, 52);
    out.frame();
}

PageSink FileSink(QString& out) {
    PageSink s;
    s.box = [&out](double x1, double y1, double x2, double y2) {
        out += "1," + ReportNumber(x1) + ',' + ReportNumber(y1) + ',' + ReportNumber(x2) + ',' +
               ReportNumber(y2) + ",0.2,0x000000,0xFFFFFF\r\n";
    };
    s.text = [&out](double x1, double y1, double x2, double y2, double h, bool bold, int fmt,
                    const QString& t) {
        out += "3," + ReportNumber(x1) + ',' + ReportNumber(y1) + ',' + ReportNumber(x2) + ',' +
               ReportNumber(y2) + ',' + ReportNumber(h) + ",Arial," + (bold ? "1" : "0") +
               ",0,0,0,0x000000," + QString::number(fmt) + ',' + t + "\r\n";
    };
    s.line = [&out](double x, double y1, double y2) {
        out += "0," + ReportNumber(x) + ',' + ReportNumber(y1) + ',' + ReportNumber(x) + ',' +
               ReportNumber(y2) + ",0.2,0x000000\r\n";
    };
    s.frame = [&out] { out += "4,10,10,200,286,0.6,0x000000\r\n"; };
    return s;
}

// The same drawing straight with a painter at dpi dots per inch: what Qt's PDF engine costs
// without the report file.
PageSink PainterSink(QPainter& p, double dpi) {
    auto px = [dpi](double mm) { return int(dpi * mm / 25.4); };
    PageSink s;
    s.box = [&p, px](double x1, double y1, double x2, double y2) {
        p.setPen(QPen(Qt::black, px(0.2)));
        p.setBrush(Qt::white);
        p.drawRect(QRect(QPoint(px(x1), px(y1)), QPoint(px(x2), px(y2))));
    };
    s.text = [&p, px](double x1, double y1, double x2, double y2, double h, bool bold, int fmt,
                      const QString& t) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(std::max(1, px(h)));
        f.setBold(bold);
        p.setFont(f);
        p.setPen(Qt::black);
        const int align = (fmt & 1 ? Qt::AlignHCenter : fmt & 2 ? Qt::AlignRight : Qt::AlignLeft) |
                          (fmt & 4 ? Qt::AlignVCenter : Qt::AlignTop);
        p.drawText(QRect(QPoint(px(x1), px(y1)), QPoint(px(x2), px(y2))), align, t);
    };
    s.line = [&p, px](double x, double y1, double y2) {
        p.setPen(QPen(Qt::black, px(0.2)));
        p.drawLine(px(x), px(y1), px(x), px(y2));
    };
    s.frame = [&p, px] {
        p.setPen(QPen(Qt::black, px(0.6)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(px(10), px(10)), QPoint(px(200), px(286))));
    };
    return s;
}

// A report of `pages` pages of 52 rows; with maxBytes, one page of rows up to that size.
// Written a piece at a time: a report at the file limit never sits in memory as text.
bool WriteReport(const QString& file, int pages, qint64 maxBytes = 0) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    auto put = [&f](const QString& text) { return f.write(ToCp1250(text)) >= 0; };
    for (int p = 1; p <= pages; ++p) {
        QString text = QStringLiteral("[STRANA]\r\n[STOJATO]\r\n");
        const PageSink sink = FileSink(text);
        if (maxBytes == 0) {
            MakePage(sink, p);
            if (!put(text))
                return false;
            continue;
        }
        MakeHeading(sink, p);
        for (int r = 0;; r += 1000) {
            MakeRows(sink, p, 0, r, r + 1000);
            if (f.size() + text.size() > maxBytes)
                break;
            if (!put(text))
                return false;
            text.clear();
        }
    }
    return true;
}

// The viewer core: open and draw page 1 as the page view does, into a 1200 x 900 view, then
// turn pages.
int CoreWork(const QString& file, int pages) {
    const double raw = Ms([&] {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    });
    ViewerSession session;
    QImage view(1200, 900, QImage::Format_RGB32);
    auto draw = [&] {
        QPainter p(&view);
        ScreenPageView v;
        v.area = view.size();
        v.pageMm = session.pageSizeMm();
        const ReportPagePtr page = session.currentPage();
        DrawPageOnScreen(p, v, page.get());
    };
    const double open = Ms([&] {
        session.open(file);
        session.setCurrentIndex(0);
        draw();
    });
    Line("zorode: open + page 1 (viewer core)", open, raw, "< 300 ms");
    std::vector<double> turns;
    for (int i = 1; i < std::min(pages, 60); ++i)
        turns.push_back(Ms([&] {
            session.setCurrentIndex(i);
            draw();
        }));
    std::sort(turns.begin(), turns.end());
    if (!turns.empty())
        Line("zorode: page turn, median (viewer core)", turns[turns.size() / 2], -1, "< 20 ms");
    return 0;
}

// The window itself: open, show page 1, turn pages, search.
int WindowWork(const QString& file, int pages) {
    ViewerWindow window;
    window.resize(1200, 1000);
    const double open = Ms([&] {
        window.openReport(file);
        window.firstPage();
        window.pageView()->render();
    });
    Line("zorode: open + page 1 (window)", open, -1, "< 300 ms");
    std::vector<double> t;
    for (int i = 1; i < std::min(pages, 60); ++i)
        t.push_back(Ms([&] {
            window.nextPage();
            window.pageView()->render();
        }));
    std::sort(t.begin(), t.end());
    if (!t.empty())
        Line("zorode: page turn, median (window)", t[t.size() / 2], -1, "< 20 ms");
    Line("zorode: search to a row on page 19",
         Ms([&] { window.findText("Novák 976, Žilina", true); }), -1, "-");
    Line("zorode: search for a missing text", Ms([&] { window.findText("nikde", false); }), -1, "-");
    Line("zorode: search to the last page",
         Ms([&] { window.findText(QString("Strana : %1").arg(pages), true); }), -1, "-");
    return 0;
}

// The whole report as PDF, as "zorode FILE --pdf OUT" makes it; the yardstick draws the same
// pages straight onto Qt's PDF writer.
int PdfWork(const QString& file, int pages, bool withRaw) {
    QTemporaryDir tmp;
    double raw = -1;
    if (withRaw)
        raw = Ms([&] {
            QPdfWriter pdf(tmp.filePath("raw.pdf"));
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&pdf);
            const PageSink sink = PainterSink(p, 600);
            for (int i = 1; i <= pages; ++i) {
                if (i > 1)
                    pdf.newPage();
                MakePage(sink, i);
            }
        });
    LazyReport report;
    const double ms = Ms([&] {
        report.load(file);
        SaveReportPdf(report, tmp.filePath("z.pdf"));
    });
    // The yardstick ran first in this process: its peak counts only when it is the larger.
    Line("zorode: the whole report as PDF", ms, raw, "< 200 MB");
    return 0;
}

// The whole-file reader that vidoraw's own tools use: every page read at once.
int ReadWork(const QString& file) {
    ReportDocument doc;
    Line("report reader: the whole file at once (LoadReport)", Ms([&] { LoadReport(file, doc); }), -1, "-");
    return 0;
}

// A report at the reader's file limit, one page of rows: open, show, search and save as PDF
// in the window. The whole viewer stays under 500 MB for any file it accepts.
int HugeWork(const QString& file) {
    ViewerWindow window;
    window.resize(1200, 1000);
    QTemporaryDir tmp;
    const double ms = Ms([&] {
        window.openReport(file);
        window.firstPage();
        window.pageView()->render();
        window.findText("nikde", false);
        window.savePdf(tmp.filePath("z.pdf"));
    });
    Line("zorode: a report at the file limit (open, page 1, search, PDF)", ms, -1, "< 500 MB");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Without a display the windows are drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    QTemporaryDir config;
    SetViewerConfigDirectory(config.filePath("config"));
    SetViewerNoticeHandler([](const QString&, const QString&) {}); // no message box in a benchmark

    // A child: bench_viewer --work NAME FILE PAGES
    if (args.size() == 5 && args[1] == "--work") {
        const QString work = args[2], file = args[3];
        const int pages = args[4].toInt();
        if (work == "core")
            return CoreWork(file, pages);
        if (work == "window")
            return WindowWork(file, pages);
        if (work == "pdf")
            return PdfWork(file, pages, true);
        if (work == "read")
            return ReadWork(file);
        if (work == "huge")
            return HugeWork(file);
        return 1;
    }

    const int pages = args.size() > 1 ? std::max(1, args[1].toInt()) : 2000;
    const bool huge = args.contains(QStringLiteral("huge"));
    QTemporaryDir tmp;
    const QString file = tmp.filePath("zost1.zst");
    if (!WriteReport(file, pages))
        return 1;
    std::printf("# report: %d pages, %.1f MB\n", pages, QFileInfo(file).size() / 1048576.0);
    std::printf("# work\tvidoraw_ms\traw_ms\ttarget\tpeak_MB\n");
    auto run = [&](const QString& work, const QString& report, int n) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--work", work, report, QString::number(n)});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            std::printf("# %s failed\n", qPrintable(work));
    };
    for (const char* work : {"core", "window", "pdf", "read"})
        run(work, file, pages);
    if (huge) {
        const QString big = tmp.filePath("huge.zst");
        if (!WriteReport(big, 1, ReportLimits::kMaxFileBytes))
            return 1;
        std::printf("# huge report: 1 page, %.1f MB\n", QFileInfo(big).size() / 1048576.0);
        run("huge", big, 1);
    }
    return 0;
}
