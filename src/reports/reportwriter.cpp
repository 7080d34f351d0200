/*
 * Writes a report either as command lines to a report file or by drawing straight onto a printer,
 * then shows it, prints it or saves it as PDF. ReportBegin opens one output, a file when given a
 * name and otherwise the printer or a set print device, and records the mode. The drawing calls
 * build ReportObjects, and put sends each one to the file as formatted lines or to a
 * ReportPainter; ReportNewPage and ReportEnd finish a page and the output. RunReport asks for the
 * output device and drives a builder function through this order of calls. Without a printer, the
 * file is written, the viewer turns it into a PDF and the viewer shows it.
 */
#include "reports/reportwriter.h"

#include "core/base/codepage.h"
#include "core/datadir.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "reports/format/reportpainter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vidoraw {

namespace {

bool DefaultLaunch(const QString& program, const QStringList& arguments) {
    // The viewer is started on its own and outlives this program; the result says only whether it
    // started.
    return QProcess::startDetached(program, arguments);
}

// The viewer writes the PDF: one renderer for the screen, the printer and PDF.
bool ViewerPdf(const QString& viewer, const QString& report, const QString& pdf) {
    QProcess p;
    p.start(viewer, {report, QStringLiteral("--pdf"), pdf});
    // Waits at most two minutes; success needs a normal exit with code 0 and a PDF that is not
    // empty.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0 && QFileInfo(pdf).size() > 0;
}

} // namespace

ReportWriter::ReportWriter(const ReportSettings& settings)
    : set(settings), fileName(DefaultReportFileName()) {}

ReportWriter::~ReportWriter() {
    // An unfinished report is ended here so that its printer job and file are closed.
    if (mode == ReportOutput::Printer)
        endPrinter();
    closeFile();
}

QString ReportWriter::DefaultReportFileName() {
    // "zost" + workstation number 1 + ".zst"
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/vidoraw/zost1.zst");
}

QPrinter& ReportWriter::printer() {
    // Created once, on first use; the printer named in section TLAC, key MENO, is taken only when
    // it is installed, otherwise Qt's default stays.
    if (!printerObject) {
        printerObject = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer chosen in the shop's set-up, while it is installed.
        const QString chosen = IniFile(QString::fromLatin1(kMainSettingsFile))
                                   .readString(QStringLiteral("TLAC"), QStringLiteral("MENO"));
        if (!chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen))
            printerObject->setPrinterName(chosen);
    }
    return *printerObject;
}

PrinterMetrics ReportWriter::printerMetrics() {
    // When fixedMetrics is set it is returned without touching the printer.
    if (fixedMetrics)
        return *fixedMetrics;
    QPrinter& p = printer();
    // PDF output counts as a printer only when it has a file name; native output needs a valid
    // printer with a name.
    const bool real = p.outputFormat() == QPrinter::PdfFormat
                          ? !p.outputFileName().isEmpty()
                          : p.isValid() && !p.printerName().isEmpty();
    if (!real) {
        // No printer installed: A4 (or A3) without any offset.
        const int orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
        const QSizeF size = ReportPaperSize(orientation, paperA3 ? 1 : 0);
        return PrinterMetrics{0, 0, size.width(), size.height()};
    }
    // The painter's origin is the corner of the printable area.
    const QRectF paint = p.pageLayout().paintRect(QPageLayout::Millimeter);
    return PrinterMetrics{paint.left(), paint.top(), paint.width(), paint.height()};
}

void ReportWriter::setPrinterLayout(bool landscapeOn) {
    QPrinter& p = printer();
    p.setPageOrientation(landscapeOn ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The paper size is set only for A3; otherwise the printer's size stays as it is.
    if (paperA3)
        p.setPageSize(QPageSize(QPageSize::A3));
}

bool ReportWriter::ReportBegin(const QString& name) {
    // A report left open is closed first: one report at a time.
    if (mode == ReportOutput::Printer)
        endPrinter();
    closeFile();
    mode = ReportOutput::None;
    // A template's own orientation counts for this report only.
    reportLandscape = templateLandscape.value_or(landscape);
    templateLandscape.reset();
    return name.isEmpty() ? beginPrinter() : beginFile(name);
}

bool ReportWriter::beginFile(const QString& name) {
    lost.clear();
    writeFailed = false;
    // The folder is created first; if that fails, opening the file fails and gives the notice.
    QDir().mkpath(QFileInfo(name).absolutePath());
    file = std::make_unique<QFile>(name);
    if (QFileInfo(name).isDir() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.reset();
        ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Nemôžem otvoriť súbor so zostavou !"));
        return false;
    }
    mode = ReportOutput::File;
    // The printer's orientation follows the file, so printerMetrics without a printer gives the
    // paper of this report.
    setPrinterLayout(reportLandscape);
    // Every report file starts with the page marker and an orientation marker, which the reader
    // requires on its first line.
    writeLine(QStringLiteral("[STRANA]"));
    writeLine(reportLandscape ? QStringLiteral("[LEZATO]") : QStringLiteral("[STOJATO]"));
    return true;
}

bool ReportWriter::beginPrinter() {
    // A set print device takes the place of the QPrinter, and its layout is left as it is.
    QPaintDevice* device = printDevice;
    if (!device) {
        QPrinter& p = printer();
        setPrinterLayout(reportLandscape);
        p.setFullPage(false); // origin at the printable area's corner
        if (p.docName().isEmpty())
            p.setDocName(QStringLiteral("vidoraw"));
        device = &p;
    }
    painter = std::make_unique<QPainter>();
    if (!painter->begin(device)) {
        painter.reset();
        ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Tlač sa nedá začať !"));
        return false;
    }
    activeDevice = device;
    // ReportPainter maps millimetres to the device through its logical DPI.
    drawer = std::make_unique<ReportPainter>(
        *painter, ReportMapping::device(device->logicalDpiX(), device->logicalDpiY()),
        ReportTarget::DirectPrint);
    mode = ReportOutput::Printer;
    return true;
}

bool ReportWriter::ReportNewPage() {
    if (mode == ReportOutput::File) {
        writeLine(QStringLiteral("[STRANA]"));
        writeLine(reportLandscape ? QStringLiteral("[LEZATO]") : QStringLiteral("[STOJATO]"));
    } else if (mode == ReportOutput::Printer) {
        // A device without pages gets no page break, and the next page is drawn over the same
        // surface.
        if (auto* paged = dynamic_cast<QPagedPaintDevice*>(activeDevice))
            paged->newPage();
    }
    return true;
}

bool ReportWriter::ReportEnd() {
    if (mode == ReportOutput::Printer) {
        endPrinter();
        mode = ReportOutput::None;
        return true;
    }
    if (mode != ReportOutput::File)
        return true;
    closeFile();
    mode = ReportOutput::None;
    // A write error is reported instead of the warning about lost characters.
    if (writeFailed) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Chyba pri zápise súboru so zostavou !"));
        return false;
    }
    if (!lost.isEmpty())
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Tieto znaky sa v zostave nedajú zobraziť, namiesto nich je "
                                  "v nej znak „?“: %1")
                       .arg(lost),
                   NoticeKind::Warning);
    return true;
}

void ReportWriter::closeFile() {
    if (!file)
        return;
    // A failed flush or close marks the whole report as failed, so ReportEnd returns false.
    if (!file->flush() || file->error() != QFileDevice::NoError)
        writeFailed = true;
    file->close();
    if (file->error() != QFileDevice::NoError)
        writeFailed = true;
    file.reset();
}

void ReportWriter::endPrinter() {
    // The drawer goes before the painter it draws with is ended.
    drawer.reset();
    if (painter && painter->isActive())
        painter->end();
    painter.reset();
    activeDevice = nullptr;
}

void ReportWriter::writeLine(const QString& line) {
    if (!file)
        return;
    QString missing;
    // Characters that code page 1250 cannot hold are written as "?" and listed once each in lost
    // for the warning in ReportEnd.
    QByteArray bytes = ToCp1250(line, &missing);
    for (QChar c : missing)
        if (!lost.contains(c))
            lost += c;
    bytes += "\r\n";
    if (file->write(bytes) != bytes.size())
        writeFailed = true;
}

void ReportWriter::put(const ReportObject& o) {
    // With no output open the object is dropped.
    if (mode == ReportOutput::File) {
        for (const QString& line : FormatObject(o))
            writeLine(line);
    } else if (mode == ReportOutput::Printer && drawer) {
        drawer->draw(o);
    }
}

void ReportWriter::ReportLine(ReportColour colour, double x1, double y1, double x2, double y2,
                              double penWidth) {
    put(ShapeObject(kLine, x1, y1, x2, y2, penWidth, colour));
}

void ReportWriter::ReportBox(ReportColour penColour, ReportColour fillColour, double x1,
                             double y1, double x2, double y2, double penWidth) {
    ReportObject o = ShapeObject(kBox, x1, y1, x2, y2, penWidth, penColour);
    // ShapeObject sets only the pen, so the fill is set afterwards.
    o.fillColour = fillColour;
    put(o);
}

void ReportWriter::ReportFrame(ReportColour colour, double x1, double y1, double x2, double y2,
                               double penWidth) {
    put(ShapeObject(kFrame, x1, y1, x2, y2, penWidth, colour));
}

namespace {
ReportObject BoxTextObject(ReportKind kind, const QString& fontName, bool bold, double x1,
                           double y1, double x2, double y2, double letterHeight,
                           ReportColour colour, int format, const QString& text) {
    ReportObject o = DefaultObject(kind);
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    o.letterHeight = letterHeight;
    o.face = fontName;
    o.bold = bold;
    o.textColour = colour;
    // kNoPrefix is always added: a format of 1 is written as 2049.
    o.format = format | kNoPrefix;
    // A line break in a note must never start a new command or page.
    o.text = CleanReportText(text);
    return o;
}
} // namespace

void ReportWriter::ReportText(const QString& fontName, bool bold, bool italic, bool underline,
                              bool strikeout, double x1, double y1, double x2, double y2,
                              double letterHeight, ReportColour colour, int format,
                              const QString& text) {
    ReportObject o = BoxTextObject(kBoxText, fontName, bold, x1, y1, x2, y2, letterHeight, colour,
                                   format, text);
    // BoxTextObject sets only bold, so the other styles are set here; fitted text keeps the
    // defaults of its kind for them.
    o.italic = italic;
    o.underline = underline;
    o.strikeout = strikeout;
    put(o);
}

void ReportWriter::ReportFittedText(const QString& fontName, bool bold, double x1, double y1,
                                    double x2, double y2, double letterHeight, ReportColour colour,
                                    int format, const QString& text) {
    put(BoxTextObject(kFittedText, fontName, bold, x1, y1, x2, y2, letterHeight, colour, format,
                      text));
}

QString ReportWriter::viewerProgram() const {
    if (!viewer.isEmpty())
        return viewer;
    // The default viewer, zorode, lies beside this program.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zorode");
}

bool ReportWriter::ShowReport() {
    const QString program = viewerProgram();
    // An absolute path, so the viewer finds the report whatever its working folder.
    const QString report = QFileInfo(fileName).absoluteFilePath();
    if (!QFileInfo(program).isFile()) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Prehliadač zostáv %1 sa nenašiel.")
                       .arg(QDir::toNativeSeparators(program)));
        return false;
    }
    // launch, when set, replaces starting the process.
    const Launcher& start = launch ? launch : Launcher(DefaultLaunch);
    if (!start(program, {report})) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Prehliadač zostáv %1 sa nedá spustiť.")
                       .arg(QDir::toNativeSeparators(program)));
        return false;
    }
    return true;
}

bool ReportWriter::printerInstalled() const {
    if (fixedInstalled)
        return *fixedInstalled;
    // When fixedInstalled is set it decides; otherwise a set print device counts as an installed
    // printer.
    return printDevice || !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString ReportWriter::pdfDirectory() const {
    return pdfDir.isEmpty() ? UserDocumentsDirectory() : pdfDir;
}

QString ReportWriter::NewPdfFileName() const {
    const QString stem = pdfDirectory() + QStringLiteral("/zostava-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Two reports within one second do not overwrite each other.
    QString name = stem + QStringLiteral(".pdf");
    // The name carries the time to the second; when that file exists, -2, -3 and so on are tried
    // until a free name is found.
    for (int i = 2; QFileInfo::exists(name); ++i)
        name = stem + QStringLiteral("-%1.pdf").arg(i);
    return name;
}

bool ReportWriter::SaveReportPdf(const QString& pdf) {
    if (!QDir().mkpath(QFileInfo(pdf).absolutePath()))
        return false;
    const QString report = QFileInfo(fileName).absoluteFilePath();
    // makePdf, when set, replaces the viewer.
    if (makePdf)
        return makePdf(report, pdf);
    return QFileInfo(viewerProgram()).isFile() && ViewerPdf(viewerProgram(), report, pdf);
}

namespace {

bool PrintWithoutPrinter(ReportWriter& writer, const ReportBuilder& build) {
    // The report file is written first; whether the PDF succeeds or not, the viewer is shown and
    // its result is returned.
    if (!build(writer, writer.ReportFileName()))
        return false;
    const QString pdf = writer.NewPdfFileName();
    if (writer.SaveReportPdf(pdf))
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nie je nainštalovaná žiadna tlačiareň. Zostava sa ukáže na "
                                  "obrazovke a je uložená ako PDF:\n%1")
                       .arg(QDir::toNativeSeparators(pdf)),
                   NoticeKind::Information);
    else
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Nie je nainštalovaná žiadna tlačiareň a zostavu sa nepodarilo "
                                  "uložiť ako PDF do %1. Zostava sa ukáže na obrazovke, "
                                  "vytlačiť ju môžete z prehliadača.")
                       .arg(QDir::toNativeSeparators(pdf)));
    return writer.ShowReport();
}

} // namespace

bool RunReport(ReportWriter& writer, const ReportBuilder& build, QWidget* owner) {
    // Case 0 is the screen: the file, then the viewer. Case 1 is the printer: a cancelled print
    // dialog gives false, otherwise the builder gets an empty name and draws on the printer. Any
    // other choice gives false.
    switch (ChooseOutputDevice(owner)) {
    case 0:
        return build(writer, writer.ReportFileName()) && writer.ShowReport();
    case 1:
        if (!writer.printerInstalled())
            return PrintWithoutPrinter(writer, build);
        return PrintDialog(writer.printer(), owner) && build(writer, QString());
    default:
        return false;
    }
}

} // namespace vidoraw
