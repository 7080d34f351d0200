// A report read page by page gives the pages the whole-file reader gives, keeps the changes
// applied to it however often a page is read again, and finds texts on pages it never reads.
#include "reports/format/reportpages.h"

#include "core/base/codepage.h"
#include "reports/format/reportadjust.h"
#include "testmain.h"
#include "viewer/viewercore.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vidoraw;

namespace {

// Flattens a page into its orientation, paper and printer followed by one formatted line per
// object, so two readers' pages compare as string lists and a mismatch shows the first line that
// differs.
QStringList Lines(const ReportPage& page) {
    QStringList out{QString::number(page.orientation), QString::number(page.paper), page.printer};
    for (const ReportObject& o : page.objects)
        out << FormatObject(o);
    return out;
}

// Builds n portrait pages, each with one text object "Strana i" spanning x 10 to 100, encoded in
// cp1250. The tests below rely on those coordinates, e.g. a shift of 5 then a doubling in x gives
// (10+5)*2 = 30.
QByteArray Pages(int n) {
    QString text;
    for (int i = 1; i <= n; ++i)
        text += QString("[STRANA]\r\n[STOJATO]\r\n3,10,10,100,20,5,Arial,0,0,0,0,0x0,36,Strana %1\r\n").arg(i);
    return ToCp1250(text);
}

// One page of text lines, as many as fill `bytes`.
QByteArray OnePage(qsizetype bytes) {
    // Reserving past `bytes` covers the last line, which may overshoot the target by up to one
    // line of about fifty bytes, so a 40 MiB page is built without regrowing.
    QByteArray out("[STRANA]\r\n[STOJATO]\r\n");
    out.reserve(bytes + 100);
    // The size is tested before each append, so the result holds at least `bytes` and exceeds it
    // by less than one line; the counter makes every line's text unique.
    for (int i = 0; out.size() < bytes; ++i)
        out += "3,10,10,100,20,5,Arial,0,0,0,0,0x0,36,Riadok " + QByteArray::number(i) + "\r\n";
    return out;
}

// Virtual memory of this process now, in bytes.
qint64 AddressSpace() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The first field of statm is the total program size counted in pages; multiplying by the page
    // size gives bytes. An unreadable file yields -1.
    return f.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

class LazyReportTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is an awkward layout named by what it exercises. The test demands only that the
    // page-by-page reader and the whole-file reader agree, not any particular page count.
    void samePagesAsTheWholeFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QByteArray("[STRANA]\r\n0,1,2,3,4\r\n[STRANA]\r\n[LEZATO]\r\n1,1\r\n");
        QTest::newRow("only the first line") << QByteArray("[STRANA]");
        QTest::newRow("LF only, no last break") << QByteArray("[STRANA]\n0,1\n[STRANA]\n2,1,1,4,Arial,0,0,0,0,0x0,x");
        QTest::newRow("empty lines before a page") << QByteArray("[STRANA]\r\n\r\n\r\n[STRANA]\r\n\r\n");
        QTest::newRow("last line a lone CR") << QByteArray("[STRANA]\r\n16,1\r\n\r");
        QTest::newRow("group swallows a page line")
            << QByteArray("[STRANA]\r\n16,2\r\n[STRANA]\r\n0,1\r\n[STRANA]\r\n0,2\r\n");
        QTest::newRow("cell row swallows a page line")
            << QByteArray("[STRANA]\r\n7,0,0,1,1,2\r\n[STRANA]\r\n16,5\r\n[STRANA]\r\n");
        QTest::newRow("nested groups over pages")
            << QByteArray("[STRANA]\r\n16,2\r\n16,2\r\n[STRANA]\r\n11,0,0,1,1,1\r\n[STRANA]\r\n[STRANA]\r\n0,9\r\n");
        QTest::newRow("count beyond the end") << QByteArray("[STRANA]\r\n16,99\r\n[STRANA]\r\n0,1\r\n");
        QTest::newRow("count with odd digits") << QByteArray("[STRANA]\r\n16, 1.9e0x\r\n[STRANA]\r\n16,-3\r\n[STRANA]\r\n");
        // Forty nested "16,2" lines, each followed by a page line, before the first ordinary
        // objects.
        QByteArray deep("[STRANA]\r\n");
        for (int i = 0; i < 40; ++i)
            deep += "16,2\r\n[STRANA]\r\n";
        deep += "0,1\r\n[STRANA]\r\n0,2\r\n";
        QTest::newRow("groups deeper than kept") << deep;
        // A block line padded with 2000 spaces before its line break.
        QByteArray longLine = "[STRANA]\r\n16,1" + QByteArray(2000, ' ') + "\r\n[STRANA]\r\n";
        QTest::newRow("long block line") << longLine;
    }

    // The whole-file reader is the reference: the page count and every page's lines must match.
    // Indexes are 0-based, and one past the end or -1 gives a null page.
    void samePagesAsTheWholeFile() {
        QFETCH(QByteArray, bytes);
        ReportDocument doc;
        QVERIFY(ParseReport(SplitReportText(bytes), doc));
        LazyReport lazy;
        QVERIFY(lazy.setBytes(bytes));
        QCOMPARE(lazy.pageCount(), doc.pages.size());
        for (int i = 0; i < doc.pages.size(); ++i)
            QCOMPARE(Lines(*lazy.page(i)), Lines(doc.pages[i]));
        QVERIFY(!lazy.page(doc.pages.size()));
        QVERIFY(!lazy.page(-1));
    }

    // A report whose first line is not a page line is refused with a message and leaves the reader
    // empty. Empty bytes and a file that cannot be opened are refused as well.
    void refused() {
        LazyReport lazy;
        QString error;
        QVERIFY(!lazy.setBytes("[STOJATO]\r\n[STRANA]\r\n", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(lazy.isEmpty());
        QVERIFY(!lazy.setBytes(""));
        QVERIFY(!lazy.load("/nonexistent/zost1.zst", &error));
    }

    void changesSurviveRereading() {
        LazyReport lazy;
        // Three times the kept page count guarantees that reading every page pushes page 0 out of
        // the kept ones.
        QVERIFY(lazy.setBytes(Pages(LazyReport::kKeptPages * 3)));
        const ReportPagePtr before = lazy.page(0);
        // Changes apply in order: the move and then the scale give x1 (10+5)*2 = 30 and x2
        // (100+5)*2 = 210.
        lazy.apply([](ReportObject& o) { MoveObject(o, 5, 0); });
        lazy.apply([](ReportObject& o) { ScaleObject(o, 2, 1); });
        // Read every page, so page 0 drops out of the kept ones, then read it again.
        for (int i = 0; i < lazy.pageCount(); ++i)
            QCOMPARE(lazy.page(i)->objects[0].x1, 30.0);
        QCOMPARE(lazy.page(0)->objects[0].x1, 30.0);
        QCOMPARE(lazy.page(0)->objects[0].x2, 210.0);
        QCOMPARE(before->objects[0].x1, 10.0); // a page taken earlier stays as it was
        // A new report forgets the changes.
        QVERIFY(lazy.setBytes(Pages(1)));
        QCOMPARE(lazy.page(0)->objects[0].x1, 10.0);
        // Pages given as a document change at once.
        ReportDocument doc;
        QVERIFY(ParseReport(SplitReportText(Pages(2)), doc));
        // A document given directly already holds its pages, so the change shows at once: y1 10+1
        // = 11.
        lazy.setDocument(doc);
        lazy.apply([](ReportObject& o) { MoveObject(o, 0, 1); });
        QCOMPARE(lazy.page(1)->objects[0].y1, 11.0);
        QCOMPARE(lazy.toDocument().pages.size(), 2);
    }

    // A page of a huge report is read within its budget: in a child process whose address
    // space allows the page's budget a few times over, but far less than the whole page's
    // objects would take.
    void hugePageReadWithinItsBudget() {
        // 40 << 20 is a 40 MiB single page.
        const QByteArray bytes = OnePage(40 << 20);
        LazyReport lazy;
        QVERIFY(lazy.setBytes(bytes));
        // Flushing every stdio buffer before fork stops output still buffered from being written
        // twice, once by each process.
        std::fflush(nullptr);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child's limit is its current address space plus 128 MiB. Exit codes: 3 the limit
            // could not be set, 2 no page or an empty one, 1 an exception such as a failed
            // allocation, 0 success.
            const rlim_t limit = rlim_t(AddressSpace() + (128 << 20));
            const rlimit r{limit, limit};
            if (setrlimit(RLIMIT_AS, &r) != 0)
                _exit(3);
            try {
                const ReportPagePtr page = lazy.page(0);
                // _exit skips destructors and atexit handlers, so the child ends without running
                // the test framework's teardown on state it shares with the parent.
                _exit(page && !page->objects.isEmpty() ? 0 : 2);
            } catch (...) {
                _exit(1);
            }
        }
        int status = 0;
        // Reaps the child. If a signal ended it, WIFEXITED is false and the message names that
        // case.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the child was killed");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void pagesWeighedWhenKept() {
        // The first page is cut to its budget; the others are kept only while they fit.
        QByteArray bytes = OnePage(6 << 20);
        for (int i = 0; i < 6; ++i)
            bytes += OnePage(1 << 20);
        LazyReport lazy;
        QVERIFY(lazy.setBytes(bytes));
        QCOMPARE(lazy.pageCount(), 7);
        const ReportPagePtr huge = lazy.page(0);
        // Cutting keeps the start of the page: the first object is the first line written, and
        // more than a thousand objects remain within kMaxPageBytes.
        QVERIFY(huge->cut);
        QVERIFY(ReportPageBytes(*huge) <= ReportLimits::kMaxPageBytes);
        QCOMPARE(huge->objects.first().text, QString("Riadok 0"));
        QVERIFY(huge->objects.size() > 1000);
        for (int i = 1; i < 7; ++i) {
            const ReportPagePtr page = lazy.page(i);
            QVERIFY(!page->cut);
            // Reading the same page again yields the same last object, whether it comes from the
            // kept pages or is read anew.
            QCOMPARE(page->objects.last().text, lazy.page(i)->objects.last().text);
            // After each read the kept pages together stay within kKeptBytes.
            QVERIFY(lazy.keptBytes() <= LazyReport::kKeptBytes);
        }
        // The page read last stays, whatever it takes.
        lazy.page(0);
        QVERIFY(lazy.keptBytes() >= ReportPageBytes(*huge));
    }

    void passingPagesLeaveTheKeptOnes() {
        LazyReport lazy;
        QVERIFY(lazy.setBytes(Pages(LazyReport::kKeptPages * 2)));
        // Page 3 is read and kept, and the kept size is recorded for the final check.
        const ReportPagePtr shown = lazy.page(3);
        const qint64 kept = lazy.keptBytes();
        lazy.apply([](ReportObject& o) { MoveObject(o, 5, 0); });
        for (int i = 0; i < lazy.pageCount(); ++i)
            QCOMPARE(lazy.passingPage(i)->objects[0].x1, 15.0);
        // One past the last index gives a null pointer.
        QCOMPARE(lazy.passingPage(lazy.pageCount()), ReportPagePtr());
        const ReportPagePtr again = lazy.page(3);
        // For a page that is kept, passingPage returns the very pointer that page() gave.
        QCOMPARE(lazy.passingPage(3), again); // a kept page is given as it is
        // Unchanged kept bytes show that passingPage left the kept pages untouched.
        QCOMPARE(lazy.keptBytes(), kept);
    }

    // Exactly kMaxPages pages are accepted; one more is refused.
    void pageCountLimit_data() {
        QTest::addColumn<qsizetype>("pages");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the limit") << ReportLimits::kMaxPages << true;
        QTest::newRow("one more") << ReportLimits::kMaxPages + 1 << false;
    }

    void pageCountLimit() {
        QFETCH(qsizetype, pages);
        QFETCH(bool, accepted);
        QByteArray bytes;
        // Each page is a bare LF-terminated page line, so only the count is tested.
        for (qsizetype i = 0; i < pages; ++i)
            bytes += "[STRANA]\n";
        LazyReport lazy;
        QString error;
        QCOMPARE(lazy.setBytes(bytes, &error), accepted);
        // A refused report leaves zero pages and a message; the whole-file reader must give the
        // same verdict.
        QCOMPARE(lazy.pageCount(), accepted ? int(pages) : 0);
        QCOMPARE(error.isEmpty(), accepted);
        // The whole-file reader agrees.
        ReportDocument doc;
        error.clear();
        QCOMPARE(ParseReport(SplitReportText(bytes), doc, &error), accepted);
        QCOMPARE(doc.pages.size(), accepted ? pages : 0);
        QCOMPARE(error.isEmpty(), accepted);
    }

    // Fifty picture objects name the same bitmap. Its relative name resolves against the directory
    // passed as the third argument of setBytes.
    void picturesSharedWithinAPage() {
        QTemporaryDir tmp;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(tmp.filePath("logo.bmp"), "BMP"));
        QByteArray bytes("[STRANA]\r\n");
        for (int i = 0; i < 50; ++i)
            bytes += "8,logo.bmp,10," + QByteArray::number(i) + ",20,10\r\n";
        LazyReport lazy;
        QVERIFY(lazy.setBytes(bytes, nullptr, tmp.path()));
        const ReportPagePtr page = lazy.page(0);
        QCOMPARE(page->objects.size(), 50);
        QVERIFY(!page->objects[0].picture.isNull());
        // An equal cacheKey means all fifty objects share one image's data instead of loading it
        // fifty times.
        QCOMPARE(page->objects[49].picture.cacheKey(), page->objects[0].picture.cacheKey());
        // The page is allowed about two images' worth plus the objects and 4096 bytes of slack,
        // far below the fifty copies unshared pictures would take.
        QVERIFY(ReportPageBytes(*page) < 2 * logo.sizeInBytes() + 50 * qint64(sizeof(ReportObject)) + 4096);
    }

    void searchPassesOverPagesWithoutTheText() {
        QString text;
        // Pages 0 to 49 hold "riadok 1" to "riadok 50". Page 50 is a composed line whose text is
        // split over two pieces, and page 51 repeats the text in capitals.
        for (int i = 1; i <= 50; ++i)
            text += QString("[STRANA]\r\n3,1,1,9,9,5,Arial,0,0,0,0,0x0,36,riadok %1\r\n").arg(i);
        text += "[STRANA]\r\n11,0,0,50,5,2,0,0\r\n10,0,0,5,Arial,0,0,0,0,0,0x0,Žlt\r\n"
                "10,0,0,5,Arial,0,0,0,0,0,0x0,ý kôň\r\n";
        text += "[STRANA]\r\n3,1,1,9,9,5,Arial,0,0,0,0,0x0,36,ŽLTÝ KÔŇ\r\n";
        LazyReport lazy;
        QVERIFY(lazy.setBytes(ToCp1250(text)));
        // Found across the pieces of a composed line, and without case by the page's bytes.
        FoundPlace f = FindText(lazy, "žltý kôň", false, {});
        QCOMPARE(f.page, 50);
        f = FindText(lazy, "žltý kôň", false, PlaceAfter(f));
        QCOMPARE(f.page, 51);
        QVERIFY(!FindText(lazy, "žltý kôň", true, PlaceAfter(f)).valid());
        // The text says "Strana" numbers from 1, while indexes count from 0, so "riadok 37" sits
        // at index 36.
        QCOMPARE(FindText(lazy, "RIADOK 37", false, {}).page, 36);
        QVERIFY(!FindText(lazy, "riadok 37€", false, {}).valid());
        QVERIFY(!FindText(lazy, "chýba", false, {}).valid());
    }

    // A big page's bytes are compared a window at a time: a text across two windows is found.
    void searchAcrossTheWindowsOfABigPage() {
        const QByteArray text = ToCp1250("ŽLTÝ KÔŇ");
        const QByteArray line = "3,1,1,9,9,5,Arial,0,0,0,0,0x0,36," + text + "\r\n";
        // The window is 1 MiB, and the text is placed to start 4 bytes before its end so that it
        // straddles two windows.
        const qsizetype window = 1 << 20, textAt = window - 4; // in the page's bytes
        QByteArray page;
        // Filler lines grow the page while there is still room for the padding line and the text
        // line.
        while (page.size() + 64 + line.size() < textAt)
            page += "0,1,1,2,2\r\n";
        // The text begins at line.size()-2-text.size() within its line, the 2 being the trailing
        // CR LF. The padding is sized so that filler, padding, its own CR LF and that prefix put
        // the text at textAt.
        const qsizetype pad = textAt - (line.size() - 2 - text.size()) - page.size() - 2;
        page += QByteArray(pad, 'x') + "\r\n" + line;
        const QByteArray bytes = "[STRANA]\r\n" + page;
        LazyReport lazy;
        QVERIFY(lazy.setBytes(bytes));
        // Matching textAt here shows that pageBytes counts from after the page's "[STRANA]" line.
        QCOMPARE(lazy.pageBytes(0).indexOf(ToCp1250("ŽLTÝ KÔŇ")), window - 4);
        QCOMPARE(FindText(lazy, "žltý kôň", false, {}).page, 0);
        // One extra letter matches no text, so a partial hit at the end of a window is not
        // reported as a find.
        QVERIFY(!FindText(lazy, "žltý kôňa", false, {}).valid());
    }
};

VIDORAW_TEST(LazyReportTest)
#include "test_lazyreport.moc"
