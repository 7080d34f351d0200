/*
 * Holds the viewer logic that needs no window: zoom percentages and their labels, printer page
 * sizes, text search over a lazily read report, page lists and drawing for printing and PDF, and
 * ViewerSession. ViewerSession keeps the open report, its printer, its page size and the search
 * position. The search first tests a page's raw code page 1250 bytes and builds the page's objects
 * only when the text may be there. Printing and PDF both draw each page with DrawPageOnPrinter on
 * a paged device. The ReportDocument overloads wrap the document in a LazyReport and forward to
 * the LazyReport versions.
 */
#include "viewer/viewercore.h"

#include "core/base/codepage.h"
#include "reports/format/reportpainter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace vidoraw {

// ---------------------------------------------------------------------------------------------
// Zoom

namespace {
// Zoom menu indexes 0 to 8; the page width and page height entries are checked before this table
// is read.
constexpr int kFixedZooms[] = {400, 300, 200, 150, 100, 75, 50, 25, 10};

// Paper code 1 is A3 and any other value is A4; orientation code 1 is landscape and any other
// value is portrait. Report pages use the same codes.
QPageSize PaperOf(int paper) { return QPageSize(paper == 1 ? QPageSize::A3 : QPageSize::A4); }
QPageLayout::Orientation OrientationOf(int orientation) {
    return orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}
} // namespace

// A fitted zoom is at least 1, so a tiny view never gives 0 or a negative zoom; an unknown index
// falls back to 100.
int ZoomPercent(int index, int pageWidthZoom, int pageHeightZoom) {
    if (index == kZoomPageWidth)
        return std::max(1, pageWidthZoom);
    if (index == kZoomPageHeight)
        return std::max(1, pageHeightZoom);
    return index >= 0 && index < 9 ? kFixedZooms[index] : 100;
}

QString ZoomMenuText(int index) {
    static const char* const texts[] = {"400 %", "300%", "200 %", "150 %", "100 %", "75 %",
                                        "50 %",  "25 %", "10 %"};
    if (index == kZoomPageWidth)
        return QStringLiteral("Šírka");
    if (index == kZoomPageHeight)
        return QStringLiteral("Výška");
    return index >= 0 && index < 9 ? QString::fromLatin1(texts[index]) : QString();
}

// Fixed entries ignore value, so index 3 gives "150%"; fitted entries show the computed value, as
// in "87%-šírka".
QString ZoomListText(int index, int value) {
    if (index == kZoomPageWidth)
        return QString::number(value) + QStringLiteral("%-šírka");
    if (index == kZoomPageHeight)
        return QString::number(value) + QStringLiteral("%-výška");
    return QString::number(ZoomPercent(index, 0, 0)) + u'%';
}

// The percentage at which the page fills the view less a margin of 16 mm. Example: 96 dpi, an
// 800-pixel view and a 210 mm page give a margin of int(60.47) = 60, then (800 - 60) * 2540 / (96
// * 210) = 93.2, which truncates to 93. A view narrower than the margin gives a negative result.
int PageWidthZoom(int viewWidth, double dpiX, double pageWidthMm) {
    if (dpiX <= 0 || pageWidthMm <= 0)
        return 100;
    // The tiny addition keeps a product that lands just below a whole number from losing a pixel
    // when it is truncated.
    const int margin = int(dpiX * 16 / 25.4 + 1e-7);
    return int(std::trunc((viewWidth - margin) * 2540.0 / (dpiX * pageWidthMm)));
}

// The same formula and the same 16 mm margin, applied to the other axis.
int PageHeightZoom(int viewHeight, double dpiY, double pageHeightMm) {
    return PageWidthZoom(viewHeight, dpiY, pageHeightMm);
}

// ---------------------------------------------------------------------------------------------
// Printers

QString DefaultPrinterName() {
    // The default printer is queried once, on the first call, and kept for later calls.
    static const QString name = QPrinterInfo::defaultPrinterName();
    return name;
}

bool PrinterExists(const QString& name) {
    // An empty name never counts as existing, so a report's blank printer field can be passed
    // straight in.
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

// Returns the printable rectangle in millimetres, which is the paper less the printer's margins,
// for the report's printer or else the default one. With no printer, or with a printable area
// under 1 mm, it falls back to ReportPaperSize.
QSizeF PrintableSizeMm(const QString& printerName, int orientation, int paper) {
    const QString name = PrinterExists(printerName) ? printerName : DefaultPrinterName();
    if (name.isEmpty())
        return ReportPaperSize(orientation, paper);
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setPageSize(PaperOf(paper));
    printer.setPageOrientation(OrientationOf(orientation));
    const QRectF r = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    if (r.width() < 1 || r.height() < 1)
        return ReportPaperSize(orientation, paper);
    return r.size();
}

// ---------------------------------------------------------------------------------------------
// Search

QString SearchUpper(const QString& text) {
    // The two strings pair by position: the lower-case letter at index i becomes the upper-case
    // letter at the same index. ASCII letters are shifted by 32, letters from U+00E0 upward are
    // looked up here, and all other characters are kept, so "čaj" becomes "ČAJ".
    static const QString lower = QStringLiteral("áäčďéěíľĺňóôőöŕřšťůúűüýž");
    static const QString upper = QStringLiteral("ÁÄČĎÉĚÍĽĹŇÓÔŐÖŔŘŠŤŮÚŰÜÝŽ");
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z') {
            c = QChar(u - 32);
        } else if (u >= 0xE0) {
            const qsizetype i = lower.indexOf(c);
            if (i >= 0)
                c = upper[i];
        }
    }
    return out;
}

namespace {

// Code page 1250 bytes compared without case, as SearchUpper compares characters.
const std::array<char, 256>& UpperBytes() {
    // Built once, on first use. Each byte is turned into its character, upper-cased with
    // SearchUpper and turned back into a byte. A byte whose upper-case form has no code page 1250
    // byte keeps its own value.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            unsigned char out = uchar(b);
            const QString up = SearchUpper(QString(Cp1250Char(uchar(b))));
            if (up.size() == 1 && !Cp1250Byte(up[0], out))
                out = uchar(b);
            t[b] = char(out);
        }
        return t;
    }();
    return table;
}

// Whether a page's lines can hold the text at all. A composed line joins its pieces, which
// the file keeps apart: such pages are always read.
bool PageMayContain(QByteArrayView page, const QByteArray& needle, bool caseSensitive) {
    // A line that starts with "11", either at the very start of the page or after a newline, makes
    // the byte test unable to rule the page out.
    if (page.startsWith("11") || page.indexOf("\n11") >= 0)
        return true;
    if (caseSensitive)
        return page.indexOf(needle) >= 0;
    // Folded a window at a time, the windows overlapping by the needle: a page of a huge
    // report is never copied whole.
    const std::array<char, 256>& up = UpperBytes();
    // Windows of 1 MiB, each starting the needle's length minus one bytes early so that a match
    // across a border is still found. Example: with a 5-byte needle, the second window covers
    // bytes 1048572 up to 2097151.
    constexpr qsizetype kWindow = 1 << 20;
    const qsizetype overlap = std::max<qsizetype>(needle.size() - 1, 0);
    QByteArray folded;
    for (qsizetype from = 0; from < page.size(); from += kWindow) {
        const qsizetype begin = std::max<qsizetype>(from - overlap, 0);
        const qsizetype end = std::min(page.size(), from + kWindow);
        // The one buffer is reused for every window; only its size changes.
        folded.resize(end - begin);
        for (qsizetype i = begin; i < end; ++i)
            folded[i - begin] = up[uchar(page[i])];
        if (folded.indexOf(needle) >= 0)
            return true;
    }
    return false;
}

} // namespace

FoundPlace FindText(const LazyReport& report, const QString& text, bool caseSensitive,
                    FoundPlace from) {
    // An empty text finds nothing and returns a default place.
    if (text.isEmpty())
        return {};
    // An invalid start means the very beginning: page 0, object 0, no child.
    if (!from.valid())
        from = {0, 0, -1};
    // The needle is upper-cased once here, and matches folds each text the same way unless the
    // search is case sensitive.
    const QString needle = caseSensitive ? text : SearchUpper(text);
    QString unrepresentable;
    // unrepresentable collects any characters that have no code page 1250 byte, which makes a
    // plain byte comparison unusable.
    const QByteArray needleBytes = ToCp1250(needle, &unrepresentable);
    auto matches = [&](const QString& hay) {
        return (caseSensitive ? hay : SearchUpper(hay)).contains(needle);
    };
    for (int pg = from.page; pg < report.pageCount(); ++pg) {
        const QByteArrayView raw = report.pageBytes(pg);
        // When the text has such characters, a page is built only if it has a line starting with
        // "11". A page whose raw bytes are empty passes both tests and is always built.
        if (!raw.isEmpty() && !unrepresentable.isEmpty() && !raw.contains("\n11") && !raw.startsWith("11"))
            continue;
        if (!raw.isEmpty() && unrepresentable.isEmpty() && !PageMayContain(raw, needleBytes, caseSensitive))
            continue;
        const ReportPagePtr page = report.passingPage(pg);
        const QVector<ReportObject>& objects = page->objects;
        // On the starting page the walk resumes at from.object; every later page starts at object
        // 0.
        for (int ob = pg == from.page ? from.object : 0; ob < objects.size(); ++ob) {
            const ReportObject& o = objects[ob];
            if (o.kind == kCellRow) {
                // Cell rows are searched cell by cell so that the place can name the cell. The
                // starting child applies only to the starting object, and a child of -1 there
                // means the first cell.
                const int first = pg == from.page && ob == from.object && from.child >= 0 ? from.child : 0;
                for (int c = first; c < o.children.size(); ++c)
                    if (matches(o.children[c].text))
                        return {pg, ob, c};
                continue;
            }
            // Any other object matches as a whole and reports child -1.
            for (const QString& t : o.searchTexts())
                if (matches(t))
                    return {pg, ob, -1};
        }
    }
    return {};
}

FoundPlace FindText(const ReportDocument& doc, const QString& text, bool caseSensitive,
                    FoundPlace from) {
    LazyReport report;
    report.setDocument(doc);
    return FindText(report, text, caseSensitive, from);
}

// Gives the place to continue from: the next cell of a row, or else the next object. {2, 5, 3}
// gives {2, 5, 4}, and {2, 5, -1} gives {2, 6, -1}; FindText moves on to the next page by itself
// once the object index passes the end.
FoundPlace PlaceAfter(const FoundPlace& found) {
    if (found.child >= 0)
        return {found.page, found.object, found.child + 1};
    return {found.page, found.object + 1, -1};
}

// ---------------------------------------------------------------------------------------------
// Printing

QVector<int> PrintPageList(int pageCount, int currentIndex, PrintRange range, int from, int to,
                           int copies) {
    // one holds the zero-based indexes for a single copy, and whole copies are appended, so 2
    // copies of pages 1 to 3 give 0, 1, 2, 0, 1, 2.
    QVector<int> one;
    switch (range) {
    case PrintRange::All:
        for (int i = 0; i < pageCount; ++i)
            one << i;
        break;
    case PrintRange::Current:
        // A current index outside the report gives an empty list.
        if (currentIndex >= 0 && currentIndex < pageCount)
            one << currentIndex;
        break;
    case PrintRange::Interval:
        // The interval bounds are one-based. A from below 1 starts at page 1, a to beyond the
        // report stops at the last page, and a from above to gives nothing. Example: from 0 to 5
        // on 3 pages gives 0, 1, 2.
        for (int n = std::max(from, 1); n <= to && n <= pageCount; ++n)
            one << n - 1;
        break;
    }
    QVector<int> out;
    // The copies are held between 0 and 999; zero or fewer gives an empty list.
    copies = std::clamp(copies, 0, 999);
    for (int c = 0; c < copies; ++c)
        out += one;
    return out;
}

void PrintJob::abandon() {
    // Only a QPrinter can abort its job; any other paged device is left alone.
    if (auto* printer = dynamic_cast<QPrinter*>(&target))
        printer->abort();
}

bool PrintReportPages(PrintJob& job, const LazyReport& report, const QVector<int>& pages,
                      const std::function<bool(int sent)>& beforePage) {
    // With no pages, nothing is begun on the device and the call still counts as success.
    if (pages.isEmpty())
        return true;
    QPagedPaintDevice& device = job.device();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The logical resolution is read once and passed to the drawing of every page.
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    int sent = 0;
    for (int index : pages) {
        const ReportPagePtr page = report.passingPage(index);
        // A page the report cannot supply is skipped and is not counted in sent.
        if (!page)
            continue;
        // beforePage is asked before each drawn page, with the number of pages already sent. A
        // false answer abandons the job, ends the painter and returns false.
        if (beforePage && !beforePage(sent)) {
            job.abandon();
            painter.end();
            return false;
        }
        // The first page is the one that begin() opened; every later page needs newPage, and a
        // failure there also abandons the job.
        if (sent > 0 && !device.newPage()) {
            job.abandon();
            painter.end();
            return false;
        }
        DrawPageOnPrinter(painter, dpiX, dpiY, *page);
        ++sent;
    }
    // The result rests on painter.end(), which completes the output.
    return painter.end();
}

bool PrintReportPages(QPagedPaintDevice& device, const LazyReport& report,
                      const QVector<int>& pages, const std::function<bool(int sent)>& beforePage) {
    PrintJob job(device);
    return PrintReportPages(job, report, pages, beforePage);
}

bool PrintReportPages(QPagedPaintDevice& device, const ReportDocument& doc,
                      const QVector<int>& pages, const std::function<bool(int sent)>& beforePage) {
    LazyReport report;
    report.setDocument(doc);
    return PrintReportPages(device, report, pages, beforePage);
}

bool SaveReportPdf(const LazyReport& report, const QString& fileName, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // An empty report is refused before any file is created.
    if (report.isEmpty())
        return fail(QStringLiteral("Zostava nemá žiadnu stranu."));
    QPdfWriter pdf(fileName);
    pdf.setCreator(QStringLiteral("zorode"));
    pdf.setTitle(QFileInfo(fileName).completeBaseName());
    // At 600 dpi; DrawPageOnPrinter receives this resolution through logicalDpiX and logicalDpiY.
    pdf.setResolution(600);
    // The margins are zero, so the report's own coordinates alone place everything on the sheet,
    // using each page's paper and orientation.
    auto layoutOf = [](const ReportPage& page) {
        return QPageLayout(PaperOf(page.paper), OrientationOf(page.orientation), QMarginsF(0, 0, 0, 0),
                           QPageLayout::Millimeter);
    };
    const ReportPagePtr first = report.passingPage(0);
    // The first layout has to be in place before begin() opens the first page. Each later layout
    // is set just before its newPage, so that page takes it.
    pdf.setPageLayout(layoutOf(*first));
    QPainter painter;
    if (!painter.begin(&pdf))
        return fail(QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(fileName));
    for (int i = 0; i < report.pageCount(); ++i) {
        const ReportPagePtr page = i == 0 ? first : report.passingPage(i);
        if (i > 0) {
            pdf.setPageLayout(layoutOf(*page));
            if (!pdf.newPage()) {
                painter.end();
                return fail(QStringLiteral("Súbor %1 sa nedá zapísať.").arg(fileName));
            }
        }
        DrawPageOnPrinter(painter, pdf.logicalDpiX(), pdf.logicalDpiY(), *page);
    }
    if (!painter.end())
        return fail(QStringLiteral("Súbor %1 sa nedá zapísať.").arg(fileName));
    return true;
}

bool SaveReportPdf(const ReportDocument& doc, const QString& fileName, QString* error) {
    LazyReport report;
    report.setDocument(doc);
    return SaveReportPdf(report, fileName, error);
}

// ---------------------------------------------------------------------------------------------
// Session

void ViewerSession::clear() {
    // The page size is then taken again from the session's printer with codes 0, meaning portrait
    // A4.
    pages.clear();
    lastFound = position = {};
    takePageSize();
}

bool ViewerSession::open(const QString& fileName, QString* error) {
    // The search state is dropped and file is set even when loading fails.
    lastFound = position = {};
    const bool ok = pages.load(fileName, error);
    file = fileName;
    const ReportPagePtr first = pages.page(0);
    // A printer named on the first page replaces the session's printer; a blank name keeps the
    // previous one.
    if (ok && first && !first->printer.isEmpty())
        printer = first->printer;
    takePageSize();
    return ok;
}

void ViewerSession::takePageSize() {
    const ReportPagePtr first = pages.page(0);
    if (!first) {
        // With no pages the size is taken for portrait A4, codes 0.
        pageMm = PrintableSizeMm(printer, 0, 0);
        return;
    }
    pageMm = PrintableSizeMm(printer, first->orientation, first->paper);
}

// Searches always from the start of the report. A find moves position and sets everFound; a miss
// leaves position as it was.
FoundPlace ViewerSession::search(const QString& text, bool caseSensitive) {
    lastFound = FindText(pages, text, caseSensitive, {});
    if (lastFound.valid()) {
        position = lastFound;
        everFound = true;
    }
    return lastFound;
}

FoundPlace ViewerSession::searchAgain(const QString& text, bool caseSensitive) {
    // A failed search keeps the place of the last find: continuing never wraps around.
    if (!position.valid())
        return search(text, caseSensitive);
    // Resumes just past the last place found, as PlaceAfter gives it.
    lastFound = FindText(pages, text, caseSensitive, PlaceAfter(position));
    if (lastFound.valid())
        position = lastFound;
    return lastFound;
}

} // namespace vidoraw
