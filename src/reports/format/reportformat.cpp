/*
 * Reads and writes the report text format: "[STRANA]" lines start pages, bracketed markers set
 * orientation, paper and printer, and every other line is a numbered command whose comma-separated
 * arguments fill a ReportObject. The Fields table gives each command kind its argument order, and
 * ParseArguments and AppendField walk it through the same typed accessors. LineReader turns lines
 * into objects and lets cell rows, composed lines and groups take the lines that follow them as
 * children, over either a list of decoded lines or raw CP1250 bytes decoded one line at a time.
 * ParseReport and LoadReport read a whole document, while ReportPageSpans finds page boundaries in
 * raw bytes by taking block lines the same way, so that ParseReportPage can read one page alone.
 * ReportLimits bounds line and argument length, nesting depth, picture bytes, page memory and page
 * count.
 */
#include "reports/format/reportformat.h"

#include "core/base/codepage.h"
#include "core/base/numbertext.h"

#include <QFile>
#include <QFileInfo>
#include <QByteArrayView>
#include <QHash>
#include <QLocale>
#include <QDir>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vidoraw {

namespace {

// One value per argument slot a command can have. The four accessor switches below map each slot
// to a number, colour, integer or flag member of ReportObject; they cover disjoint slots. FACE,
// FILE and TEXT, which none of them covers, are handled by name, and reading and writing try the
// accessors in the same order.
enum F {
    X1, Y1, X2, Y2, W, H, CX1, CY1, CX2, CY2, PEN, PENCOL, FILL, TEXTCOL, SECOND, LH, FACE, B, I,
    U, S, FMT, ANGLE, POS, N, BASE, HAL, VAL, CW, CH, PT, PB, PL, PR, LSTYLE, PAT, FILLED, FILE,
    TEXT
};

// Argument order of every command.
const QVector<F>& Fields(int kind) {
    static const QVector<F> none;
    // The row index is the command number written at the start of a line; a number outside the
    // table yields an empty list, so such a command reads no arguments and writes only its number.
    static const QVector<QVector<F>> table = {
        /* 0 */ {X1, Y1, X2, Y2, PEN, PENCOL},
        /* 1 */ {X1, Y1, X2, Y2, PEN, PENCOL, FILL},
        /* 2 */ {X1, Y1, LH, FACE, B, I, U, S, TEXTCOL, TEXT},
        /* 3 */ {X1, Y1, X2, Y2, LH, FACE, B, I, U, S, TEXTCOL, FMT, TEXT},
        /* 4 */ {X1, Y1, X2, Y2, PEN, PENCOL},
        /* 5 */ {X1, Y1, X2, Y2, PEN, PENCOL, FILL},
        /* 6 */ {X1, Y1, X2, Y2, LH, FACE, B, I, U, S, TEXTCOL, FMT, PENCOL, FILL, PEN, TEXT},
        /* 7 */ {X1, Y1, X2, Y2, N, BASE, PEN, PENCOL, FILL},
        /* 8 */ {FILE, X1, Y1, W, H},
        /* 9 */ {X1, Y1, LH, FACE, B, I, U, S, TEXTCOL, ANGLE, TEXT},
        /* 10 */ {X1, Y1, LH, FACE, B, I, U, S, POS, TEXTCOL, TEXT},
        /* 11 */ {X1, Y1, X2, Y2, N, HAL, VAL},
        /* 12 */ {X1, Y1, X2, Y2, CX1, CY1, CX2, CY2, LH, FACE, B, I, U, S, TEXTCOL, FMT, TEXT},
        /* 13 */ {X1, Y1, X2, Y2, LH, FACE, B, I, U, S, TEXTCOL, FMT, TEXT},
        /* 14 */ {X1, Y1, X2, Y2, PEN, PENCOL},
        /* 15 */ {X1, Y1, X2, Y2, PEN, PENCOL},
        /* 16 */ {N},
        /* 17 */ {X1, Y1, X2, Y2, CW, CH, PEN, PENCOL, FILL},
        /* 18 */ {TEXT},
        /* 19 */ {X1, Y1, X2, Y2, PEN, PENCOL, SECOND, LSTYLE, PAT, FILLED},
        /* 20 */ {X1, Y1, X2, Y2, PEN, CW, CH, PT, PB, PL, PR, LH, FACE, B, I, U, S, PENCOL, SECOND,
                  FILL, FMT, TEXT},
    };
    return kind >= 0 && kind < table.size() ? table[kind] : none;
}

double* NumberField(ReportObject& o, F f) {
    switch (f) {
    case X1: return &o.x1;
    case Y1: return &o.y1;
    case X2: return &o.x2;
    case Y2: return &o.y2;
    case W: return &o.width;
    case H: return &o.height;
    case CX1: return &o.cx1;
    case CY1: return &o.cy1;
    case CX2: return &o.cx2;
    case CY2: return &o.cy2;
    case PEN: return &o.penWidth;
    case LH: return &o.letterHeight;
    case CW: return &o.cornerWidth;
    case CH: return &o.cornerHeight;
    case PT: return &o.padTop;
    case PB: return &o.padBottom;
    case PL: return &o.padLeft;
    case PR: return &o.padRight;
    default: return nullptr;
    }
}

ReportColour* ColourField(ReportObject& o, F f) {
    switch (f) {
    case PENCOL: return &o.penColour;
    case FILL: return &o.fillColour;
    case TEXTCOL: return &o.textColour;
    case SECOND: return &o.secondColour;
    default: return nullptr;
    }
}

int* IntField(ReportObject& o, F f) {
    switch (f) {
    case FMT: return &o.format;
    case ANGLE: return &o.angle;
    case POS: return &o.position;
    case N: return &o.count;
    case HAL: return &o.hAlign;
    case VAL: return &o.vAlign;
    case LSTYLE: return &o.lineStyle;
    case PAT: return &o.fillPattern;
    default: return nullptr;
    }
}

bool* BoolField(ReportObject& o, F f) {
    switch (f) {
    case B: return &o.bold;
    case I: return &o.italic;
    case U: return &o.underline;
    case S: return &o.strikeout;
    case BASE: return &o.baseline;
    case FILLED: return &o.filled;
    default: return nullptr;
    }
}

// The kind a command line starts with and where its arguments begin; -1 for no command.
int KindOf(const QString& line, int& argStart) {
    // isDigit also accepts digits of other scripts, so the code point is checked against '9' as
    // well.
    if (line.isEmpty() || !line[0].isDigit() || line[0].unicode() > '9')
        return -1;
    int kind = line[0].digitValue();
    argStart = 2;
    // Two leading digits count only when they form 10 to 20. For "21,5" the kind is 2 and
    // arguments start at index 2, at ",5", so the first argument reads as empty; for "12,3" the
    // kind is 12 and arguments start at index 3.
    if (line.size() > 1 && line[1].isDigit() && line[1].unicode() <= '9') {
        const int two = kind * 10 + line[1].digitValue();
        if (two >= 10 && two <= 20) {
            kind = two;
            argStart = 3;
        }
    }
    return kind;
}

QImage LoadPicture(const QString& name, const QString& dir) {
    if (name.trimmed().isEmpty())
        return {};
    QFileInfo fi(name);
    if (fi.isRelative() && !dir.isEmpty())
        fi = QFileInfo(QDir(dir), name);
    // Relative names are resolved against the report's folder; files under 26 bytes or over
    // kMaxPictureBytes are refused without being read.
    if (!fi.isFile() || fi.size() < 26 || fi.size() > ReportLimits::kMaxPictureBytes)
        return {};
    QFile f(fi.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("BM"))
        return {};
    // Only a BMP whose little-endian file-size field, the four bytes after "BM", equals the number
    // of bytes read is decoded; anything else gives a null image.
    const quint32 stored = quint32(uchar(bytes[2])) | quint32(uchar(bytes[3])) << 8 |
                           quint32(uchar(bytes[4])) << 16 | quint32(uchar(bytes[5])) << 24;
    if (qint64(stored) != bytes.size())
        return {};
    return QImage::fromData(bytes, "BMP");
}

// Pictures of the lines read so far: a file named again is shared, not loaded again, and
// what they take together is bounded.
struct Pictures {
    Pictures(const QString& folder) : dir(folder) {}

    QString dir;
    QHash<QString, QImage> loaded;
    qint64 bytes = 0;

    QImage get(const QString& name) {
        // Failed and refused names are cached too, as null images, so a bad name is tried only
        // once per reader; a null image adds nothing to bytes.
        auto it = loaded.constFind(name);
        if (it != loaded.constEnd())
            return *it;
        QImage image = LoadPicture(name, dir);
        // Once the decoded size of all pictures so far would pass kMaxPictureBytesRead, further
        // new pictures are dropped, while earlier ones stay shared.
        if (bytes + image.sizeInBytes() > ReportLimits::kMaxPictureBytesRead)
            image = QImage(); // drawn as nothing, like a picture that is not accepted
        bytes += image.sizeInBytes();
        loaded.insert(name, image);
        return image;
    }
};

QString Cut(const QString& s, int n) { return s.size() > n ? s.left(n) : s; }

// Face names repeat on every text line: share one string per name.
QString InternFace(QStringView face) {
    // Process-wide cache of at most 256 names; new names met after that are returned without being
    // shared.
    static QHash<QString, QString> faces;
    auto it = faces.constFind(face.toString());
    if (it != faces.constEnd())
        return *it;
    const QString f = face.toString();
    if (faces.size() < 256)
        faces.insert(f, f);
    return f;
}

QStringView CutView(QStringView s, int n) { return s.size() > n ? s.left(n) : s; }

// Pictures are loaded only when pictures are given.
void ParseArguments(ReportObject& o, const QString& line, int start, Pictures* pictures) {
    const QVector<F>& fields = Fields(o.kind);
    const QStringView all(line);
    // Arguments are split on commas from start. Once pos passes the end, the remaining fields keep
    // the kind's defaults, but a field starting exactly at the end reads as empty: for "0,1,2" X1
    // reads "1", Y1 reads "2", pos goes past the end, and X2, Y2, PEN and PENCOL keep their
    // defaults.
    qsizetype pos = start;
    for (F f : fields) {
        if (pos > all.size())
            break;
        QStringView arg;
        if (f == TEXT) {
            // TEXT takes the rest of the line, commas included, and moves pos past the end so no
            // field after it reads anything.
            arg = all.mid(pos);
            pos = all.size() + 1;
        } else {
            qsizetype comma = all.indexOf(u',', pos);
            if (comma < 0)
                comma = all.size();
            arg = all.mid(pos, comma - pos);
            pos = comma + 1;
        }
        arg = CutView(arg, ReportLimits::kArgumentLength);
        if (double* d = NumberField(o, f)) {
            *d = ReadReportNumber(arg);
        } else if (ReportColour* c = ColourField(o, f)) {
            *c = ReadReportColour(arg);
        } else if (int* i = IntField(o, f)) {
            // Integers are read as numbers, so "2.7" gives 2 by truncation, and are clamped to
            // plus or minus 2,000,000,000 before the conversion to int.
            const double v = ReadReportNumber(arg);
            *i = v > 2e9 ? 2000000000 : (v < -2e9 ? -2000000000 : int(v));
        } else if (bool* b = BoolField(o, f)) {
            *b = ReadReportNumber(arg) != 0;
        } else if (f == FACE) {
            o.face = InternFace(CutView(arg, ReportLimits::kFaceLength));
        } else if (f == FILE) {
            o.text = CutView(arg, ReportLimits::kFileNameLength).toString();
        } else if (f == TEXT) {
            o.text = arg.toString();
        }
    }
    // Applied after the loop, so whatever the line held, kRoundedText draws its text in the pen
    // colour and kPassive keeps the whole line as its text.
    if (o.kind == kRoundedText)
        o.textColour = o.penColour;
    if (o.kind == kPassive)
        o.text = line;
    if (o.kind == kPicture && pictures)
        o.picture = pictures->get(o.text);
}

// Lines of a report given as a list of decoded lines.
struct ListLines {
    const QStringList& lines;
    qsizetype next = 0;

    bool atEnd() const { return next >= lines.size(); }
    QString take() { return Cut(lines[next++], ReportLimits::kLineLength); }
};

// Lines of a report file's bytes as SplitReportText gives them (LF or CR LF; a last empty
// line dropped), each cut to the line limit, without decoding them.
struct ByteLines {
    const char* data;
    qsizetype size;
    qsizetype pos = 0;
    qsizetype lineStart = 0; // where the line last given starts

    // Gives the next line and moves pos past its '\n'; a trailing '\r' is dropped, and the view is
    // cut to kLineLength bytes while pos still skips the whole line. For "a\r\n\nb" it gives "a",
    // "" and "b"; for "a\n" it gives only "a". CP1250 maps each byte to one character, so this cut
    // matches the character cut ListLines applies.
    bool next(QByteArrayView& line) {
        while (pos < size) {
            lineStart = pos;
            const char* nl = static_cast<const char*>(std::memchr(data + pos, '\n', size_t(size - pos)));
            const qsizetype end = nl ? nl - data : size;
            pos = nl ? end + 1 : size;
            qsizetype len = end - lineStart;
            if (len > 0 && data[lineStart + len - 1] == '\r')
                --len;
            if (!nl && len == 0)
                return false; // the empty piece after the last line break
            line = QByteArrayView(data + lineStart, std::min<qsizetype>(len, ReportLimits::kLineLength));
            return true;
        }
        return false;
    }
};

// Lines of a page's bytes, each decoded only when it is taken: a page is never held as text
// as a whole.
struct DecodedByteLines {
    ByteLines bytes;
    QByteArrayView pending;
    bool hasPending = false;

    explicit DecodedByteLines(QByteArrayView page) : bytes{page.data(), page.size()} {
        // One line is always fetched ahead into pending, still undecoded, so atEnd needs no
        // lookahead of its own; take decodes it one character per byte and then fetches the next.
        hasPending = bytes.next(pending);
    }
    bool atEnd() const { return !hasPending; }
    QString take() {
        QString line(pending.size(), Qt::Uninitialized);
        QChar* out = line.data();
        for (char c : pending)
            *out++ = Cp1250Char(uchar(c));
        hasPending = bytes.next(pending);
        return line;
    }
};

template <class Lines>
struct LineReader {
    Lines& lines;
    Pictures pictures;

    bool atEnd() const { return lines.atEnd(); }
    QString take() { return lines.take(); }

    // A command with the lines that belong to it. forcedKind reads the line with that kind's
    // rules whatever its number says.
    ReportObject read(const QString& line, int forcedKind, int depth) {
        int start = 0;
        int kind = KindOf(line, start);
        if (kind < 0)
            return {};
        // Children are read with forcedKind, so a line inside a cell row is parsed with the cell's
        // argument list whatever its own number says, while its arguments still start after that
        // number.
        if (forcedKind >= 0)
            kind = forcedKind;
        ReportObject o = DefaultObject(kind);
        ParseArguments(o, line, start, &pictures);
        if (kind == kCellRow || kind == kComposedLine || kind == kGroup) {
            // Group members keep the kinds their own lines give and may be blocks again, which is
            // why only groups nest deeper than one level.
            const int childKind = kind == kCellRow ? kCell : kind == kComposedLine ? kTextPiece : -1;
            int taken = 0;
            // Each following line counts toward count whether it becomes a child or is dropped for
            // not starting with a command number; a negative count takes no lines and ends as 0.
            for (; taken < o.count && !atEnd(); ++taken) {
                const QString childLine = take();
                if (kind == kGroup && depth >= ReportLimits::kMaxDepth) {
                    skipBlock(childLine); // too deep: read over, not kept
                    continue;
                }
                ReportObject child = read(childLine, childKind, depth + 1);
                if (child.kind >= 0)
                    o.children << std::move(child);
            }
            o.count = taken; // no more lines than the file has
        }
        return o;
    }

    // Reads over the lines that belong to a command without keeping anything, so that a
    // group nested too deep still takes all its lines with it. No recursion: the count of
    // lines still owed is kept in a counter.
    void skipBlock(const QString& first) {
        // Example: a group of 2 whose first member is a cell row of 3 adds 2 to owed, takes the
        // row line and pays 1, eats the 3 cell lines at once, then takes the second member and
        // pays the last 1, so five lines after the group's own line are read over.
        qint64 owed = 0;
        QString line = first;
        for (;;) {
            int start = 0;
            const int kind = KindOf(line, start);
            if (kind == kCellRow || kind == kComposedLine || kind == kGroup) {
                ReportObject header = DefaultObject(kind);
                // Passing no Pictures keeps skipped picture commands from loading files.
                ParseArguments(header, line, start, nullptr);
                const int n = std::max(header.count, 0);
                if (kind == kGroup)
                    owed += n;
                else
                    for (int i = 0; i < n && !atEnd(); ++i)
                        take(); // cells and pieces are never blocks themselves
            }
            if (owed <= 0 || atEnd())
                return;
            --owed;
            line = take();
        }
    }
};

void AppendField(QStringList& out, const ReportObject& o, F f, bool pad) {
    // The cast only lets the shared accessors be reused; fields are read here, never written.
    ReportObject& m = const_cast<ReportObject&>(o);
    if (double* d = NumberField(m, f))
        out << ReportNumber(*d);
    else if (ReportColour* c = ColourField(m, f))
        out << ReportColourText(*c, pad);
    else if (int* i = IntField(m, f))
        out << QString::number(f == N ? int(o.children.size()) : *i);
    else if (bool* b = BoolField(m, f))
        out << QString(*b ? QStringLiteral("1") : QStringLiteral("0"));
    else if (f == FACE)
        out << CleanReportText(o.face).remove(',');
    else if (f == FILE)
        out << CleanReportText(o.text).remove(',');
    else if (f == TEXT)
        out << CleanReportText(o.text);
}

} // namespace

bool ReportObject::isText() const {
    switch (kind) {
    case kPointText:
    case kBoxText:
    case kCell:
    case kTurnedText:
    case kTextPiece:
    case kClippedText:
    case kFittedText:
    case kRoundedText:
        return true;
    default:
        return false;
    }
}

QStringList ReportObject::searchTexts() const {
    switch (kind) {
    case kPointText:
    case kBoxText:
    case kCell:
    case kTurnedText:
    case kTextPiece:
    case kClippedText:
    case kFittedText:
        return {text};
    // A row yields each cell's text; a composed line also adds the joined texts of all its pieces
    // as one more entry, so a search can match across piece boundaries.
    case kCellRow: {
        QStringList out;
        for (const ReportObject& c : children)
            out << c.text;
        return out;
    }
    case kComposedLine: {
        QStringList out;
        QString joined;
        for (const ReportObject& c : children) {
            out << c.text;
            joined += c.text;
        }
        out << joined;
        return out;
    }
    default:
        return {};
    }
}

QString TooManyPagesText() {
    // The page limit is formatted with Slovak digit grouping.
    return QStringLiteral("Zostava má viac ako %1 strán.")
        .arg(QLocale(QLocale::Slovak).toString(qlonglong(ReportLimits::kMaxPages)));
}

qint64 ReportObjectBytes(const ReportObject& o) {
    // An estimate: the struct's size plus two bytes per UTF-16 character of text, summed over all
    // children; pictures are counted only by ReportPageBytes.
    qint64 n = qint64(sizeof(ReportObject)) + 2 * o.text.size();
    for (const ReportObject& c : o.children)
        n += ReportObjectBytes(c);
    return n;
}

namespace {
void AddPictures(const ReportObject& o, QHash<qint64, qint64>& seen) {
    // Keyed by cacheKey, so image copies that share one picture, as the Pictures cache hands them
    // out, count once per page.
    if (!o.picture.isNull())
        seen.insert(o.picture.cacheKey(), o.picture.sizeInBytes());
    for (const ReportObject& c : o.children)
        AddPictures(c, seen);
}
} // namespace

qint64 ReportPageBytes(const ReportPage& page) {
    qint64 n = qint64(sizeof(ReportPage));
    QHash<qint64, qint64> pictures;
    for (const ReportObject& o : page.objects) {
        n += ReportObjectBytes(o);
        AddPictures(o, pictures);
    }
    for (qint64 b : std::as_const(pictures))
        n += b;
    return n;
}

// The values a command starts from before ParseArguments fills it, so fields missing at the end of
// a line keep them.
ReportObject DefaultObject(int kind) {
    ReportObject o;
    o.kind = kind;
    switch (kind) {
    case kCell:
        o.format = 5;
        o.penWidth = 0.2;
        break;
    case kCellRow:
        o.penWidth = 0;
        o.fillColour = kBlack;
        break;
    case kFittedText:
    case kClippedText:
        o.format = 5;
        break;
    case kPicture:
    case kComposedLine:
        o.penWidth = 0;
        break;
    default:
        break;
    }
    return o;
}

ReportObject ShapeObject(int kind, double x1, double y1, double x2, double y2, double penWidth,
                         ReportColour pen) {
    ReportObject o = DefaultObject(kind);
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    o.penWidth = penWidth;
    o.penColour = pen;
    return o;
}

double ReadReportNumber(QStringView field) {
    // The longest number at the start of the field, after blanks: [+-]digits[.digits][e[+-]digits]
    // (or .digits); anything else reads as 0, and so does a value out of range.
    auto blank = [](QChar c) { return c == u' ' || (c.unicode() >= 9 && c.unicode() <= 13); };
    auto digit = [&](qsizetype i) { return i < field.size() && field[i] >= u'0' && field[i] <= u'9'; };
    qsizetype i = 0;
    while (i < field.size() && blank(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-')) {
        negative = field[i] == u'-';
        ++i;
    }
    // start lies after the sign, so only digits, dot and exponent go to from_chars, and the sign
    // is applied at the end.
    const qsizetype start = i;
    while (digit(i))
        ++i;
    const bool intDigits = i > start;
    if (i < field.size() && field[i] == u'.') {
        const qsizetype dot = i++;
        while (digit(i))
            ++i;
        if (!intDigits && i == dot + 1)
            return 0; // a lone "."
    } else if (!intDigits) {
        return 0;
    }
    qsizetype end = i;
    // An exponent counts only with at least one digit: "1e" and "1e+" both read as 1.
    if (i < field.size() && (field[i] == u'e' || field[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < field.size() && (field[e] == u'+' || field[e] == u'-'))
            ++e;
        if (digit(e)) {
            while (digit(e))
                ++e;
            end = e;
        }
    }
    // The characters are ASCII here; convert without any locale.
    char buffer[320];
    // Digit runs longer than the buffer read as 0, as do values from_chars reports as out of range
    // or that are infinite. Example: " -2.5e1x" yields 25, negated to -25.
    const qsizetype n = end - start;
    if (n >= qsizetype(sizeof buffer))
        return 0;
    for (qsizetype k = 0; k < n; ++k)
        buffer[k] = char(field[start + k].unicode());
    double v = 0;
    const auto result = std::from_chars(buffer, buffer + n, v);
    if (result.ec != std::errc() || !std::isfinite(v))
        return 0;
    return negative ? -v : v;
}

double ReadReportNumber(const QString& field) { return ReadReportNumber(QStringView(field)); }

ReportColour ReadReportColour(QStringView field) {
    qsizetype b = 0, e = field.size();
    while (b < e && field[b].isSpace())
        ++b;
    while (e > b && field[e - 1].isSpace())
        --e;
    const QStringView t = field.mid(b, e - b);
    // Hexadecimal takes up to 8 digits after "0x" and stops at the first other character:
    // "0x00FF00" gives 0xFF00 and "0x" alone gives 0.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        quint32 v = 0;
        for (qsizetype i = 2; i < t.size() && i < 10; ++i) {
            const char16_t c = t[i].unicode();
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            v = v * 16 + quint32(d);
        }
        return v;
    }
    const double d = ReadReportNumber(t);
    // Decimal values below 0 or above the 32-bit range read as 0; a fraction is dropped by the
    // conversion.
    return d < 0 || d > 4294967295.0 ? 0 : ReportColour(d);
}

ReportColour ReadReportColour(const QString& field) { return ReadReportColour(QStringView(field)); }

QString ReportNumber(double mm) { return FloatAsText(mm, u'.'); }

QString ReportColourText(ReportColour c, bool pad6) {
    QString hex = QString::number(c, 16).toUpper();
    // With pad6, short values get leading zeros up to six digits: 0xFF gives "0x0000FF", without
    // it "0xFF".
    if (pad6 && hex.size() < 6)
        hex = QString(6 - hex.size(), u'0') + hex;
    return QStringLiteral("0x") + hex;
}

QString CleanReportText(const QString& text) {
    QString out = text;
    // Control characters and DEL become spaces, so a value written out can never break its line.
    for (QChar& c : out)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    return out;
}

QStringList FormatObject(const ReportObject& o, bool padColours) {
    // A passive object writes back the line it was read from; any other writes "kind,args" in its
    // Fields order, then each child on its own following line, nested children recursively, which
    // is the layout LineReader::read takes apart.
    if (o.kind == kPassive)
        return {CleanReportText(o.text)};
    QStringList args;
    for (F f : Fields(o.kind))
        AppendField(args, o, f, padColours);
    QStringList lines{QString::number(o.kind) + ',' + args.join(',')};
    for (const ReportObject& c : o.children)
        lines << FormatObject(c, padColours);
    return lines;
}

QStringList FormatDocument(const ReportDocument& doc) {
    QStringList out;
    for (const ReportPage& p : doc.pages) {
        out << QStringLiteral("[STRANA]");
        // Every page starts with [STRANA] and an orientation marker; [A3] is written only for
        // paper 1, and the printer line only when a printer is set.
        out << (p.orientation == 1 ? QStringLiteral("[LEZATO]") : QStringLiteral("[STOJATO]"));
        if (p.paper == 1)
            out << QStringLiteral("[A3]");
        if (!p.printer.isEmpty())
            out << QStringLiteral("[TLACIAREN=") + CleanReportText(p.printer) + ']';
        for (const ReportObject& o : p.objects)
            out << FormatObject(o);
    }
    return out;
}

ReportObject ParseCommandLine(const QString& line, const QString& pictureDir) {
    // The reader starts past the only line, so a block command parsed here gets no children and
    // its count becomes 0.
    QStringList one{line};
    ListLines rest{one, 1};
    LineReader<ListLines> r{rest, {pictureDir}};
    return r.read(Cut(line, ReportLimits::kLineLength), -1, 0);
}

QStringList SplitReportText(const QByteArray& bytes) {
    const QString text = FromCp1250(bytes);
    // Decodes the whole file first, then splits on '\n' and drops one trailing '\r' per line; the
    // empty piece left by a final line break is removed, which ByteLines reproduces on raw bytes.
    QStringList lines = text.split('\n');
    for (QString& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

// The markers and commands of one page, up to a "[STRANA]" line or the end; true when it
// stopped at a "[STRANA]" (which is taken). Objects beyond the page's memory budget are read
// over and left out; with stopWhenFull reading ends there instead.
template <class Lines>
bool ReadPageBody(LineReader<Lines>& r, ReportPage& page, bool stopWhenFull) {
    // Once the summed estimate passes kMaxPageBytes, the page is marked cut, and every later
    // object is still read, so its block lines are consumed, but dropped.
    qint64 used = 0;
    while (!r.atEnd()) {
        const QString line = r.take();
        // Markers must match a whole line exactly; a "[STRANA]" that belongs to a block command
        // has already been taken by read and does not end the page.
        if (line == QLatin1String("[STRANA]")) {
            return true;
        } else if (line == QLatin1String("[STOJATO]")) {
            page.orientation = 0;
        } else if (line == QLatin1String("[LEZATO]")) {
            page.orientation = 1;
        } else if (line == QLatin1String("[A4]")) {
            page.paper = 0;
        } else if (line == QLatin1String("[A3]")) {
            page.paper = 1;
        } else if (line.startsWith(QLatin1String("[TLACIAREN="))) {
            // Skips the 11 characters of "[TLACIAREN=" and drops the last character:
            // "[TLACIAREN=P1]" gives "P1".
            page.printer = Cut(line.mid(11, line.size() - 12), ReportLimits::kPrinterLength);
        } else {
            ReportObject o = r.read(line, -1, 0);
            if (o.kind < 0 || page.cut)
                continue;
            used += ReportObjectBytes(o);
            if (used > ReportLimits::kMaxPageBytes) {
                page.cut = true;
                page.objects.squeeze();
                if (stopWhenFull)
                    return false;
                continue;
            }
            page.objects << std::move(o);
        }
    }
    return false;
}

// The count of a block header line (7, 11 or 16), read as the full reader reads it.
int BlockCount(QByteArrayView line, int kind) {
    ReportObject header = DefaultObject(kind);
    // The header is decoded and parsed with the same KindOf and ParseArguments as LineReader, so
    // the byte scan takes exactly the lines the full reader would.
    const QString text = FromCp1250(line.toByteArray());
    int start = 0;
    KindOf(text, start);
    ParseArguments(header, text, start, nullptr);
    return std::max(0, header.count);
}

int ByteKind(QByteArrayView line) {
    // Byte form of KindOf with the same rule: two digits count only when they make 10 to 20.
    if (line.isEmpty() || line[0] < '0' || line[0] > '9')
        return -1;
    int kind = line[0] - '0';
    if (line.size() > 1 && line[1] >= '0' && line[1] <= '9') {
        const int two = kind * 10 + (line[1] - '0');
        if (two >= 10 && two <= 20)
            kind = two;
    }
    return kind;
}

} // namespace

bool ParseReport(const QStringList& lines, ReportDocument& doc, QString* error,
                 const QString& pictureDir) {
    doc = ReportDocument{};
    // The first line must be exactly "[STRANA]"; reading starts on the line after it.
    if (lines.isEmpty() || lines.first() != QLatin1String("[STRANA]")) {
        if (error)
            *error = QStringLiteral("Súbor nie je zostava (chýba úvodný riadok [STRANA]).");
        return false;
    }
    ListLines rest{lines, 1};
    LineReader<ListLines> r{rest, {pictureDir}};
    // Each pass reads one page; a page that ends without a following "[STRANA]" is the last. A
    // "[STRANA]" after the kMaxPages-th page fails the whole read and leaves doc empty, even when
    // that marker ends the file.
    for (;;) {
        ReportPage page;
        const bool more = ReadPageBody(r, page, false);
        doc.pages << std::move(page);
        if (!more)
            break;
        if (doc.pages.size() >= ReportLimits::kMaxPages) {
            doc = ReportDocument{};
            if (error)
                *error = TooManyPagesText();
            return false;
        }
    }
    return true;
}

ReportPage ParseReportPage(QByteArrayView bytes, const QString& pictureDir) {
    // Reads one page from the bytes of a span, decoding line by line; unlike ParseReport, it stops
    // at the page budget and leaves page.cut set.
    DecodedByteLines rest(bytes);
    LineReader<DecodedByteLines> r{rest, {pictureDir}};
    ReportPage page;
    ReadPageBody(r, page, true);
    return page;
}

QVector<ReportPageSpan> ReportPageSpans(const QByteArray& bytes, qsizetype maxPages) {
    QVector<ReportPageSpan> spans;
    ByteLines lines{bytes.constData(), bytes.size()};
    QByteArrayView line;
    // No spans are returned unless the first line is exactly "[STRANA]".
    if (!lines.next(line) || line != "[STRANA]")
        return spans;
    // Each span starts right after its "[STRANA]" line and runs to the start of the next one, or
    // to the end of the bytes for the last page.
    spans << ReportPageSpan{lines.pos, bytes.size()};
    while (lines.next(line)) {
        if (line == "[STRANA]") {
            spans.last().end = lines.lineStart;
            // Scanning stops one page past the limit, so a result longer than maxPages tells the
            // caller there are more pages; with maxPages 2, the marker that ends the third page
            // returns three spans.
            if (spans.size() > maxPages)
                return spans;
            spans << ReportPageSpan{lines.pos, bytes.size()};
            continue;
        }
        // A command takes the lines that belong to it, page markers included, exactly as the
        // reader does: cells and pieces are single lines, group members may be blocks again.
        qint64 owed = 0;
        for (;;) {
            const int kind = ByteKind(line);
            if (kind == kCellRow || kind == kComposedLine || kind == kGroup) {
                // Cell rows and composed lines skip their lines at once; groups add to owed, and
                // each line paid for is examined in turn, as skipBlock does.
                const int n = BlockCount(line, kind);
                if (kind == kGroup) {
                    owed += n;
                } else {
                    QByteArrayView skipped;
                    for (int i = 0; i < n && lines.next(skipped); ++i) {
                    }
                }
            }
            if (owed <= 0 || !lines.next(line))
                break;
            --owed;
        }
    }
    return spans;
}

bool ReadReportFile(const QString& fileName, QByteArray& bytes, QString& dir, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo fi(fileName);
    // Missing files, non-files and files above kMaxFileBytes are refused before anything is read.
    if (!fi.exists())
        return fail(QStringLiteral("Súbor %1 neexistuje.").arg(fileName));
    if (!fi.isFile())
        return fail(QStringLiteral("%1 nie je súbor.").arg(fileName));
    if (fi.size() > ReportLimits::kMaxFileBytes)
        return fail(QStringLiteral("Súbor %1 je príliš veľký.").arg(fileName));
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Súbor %1 sa nedá otvoriť.").arg(fileName));
    bytes = f.readAll();
    // Relative picture names are resolved against this absolute folder.
    dir = fi.absolutePath();
    return true;
}

bool LoadReport(const QString& fileName, ReportDocument& doc, QString* error) {
    // Cleared first, so a failed load leaves an empty document.
    doc = ReportDocument{};
    QByteArray bytes;
    QString dir;
    if (!ReadReportFile(fileName, bytes, dir, error))
        return false;
    return ParseReport(SplitReportText(bytes), doc, error, dir);
}

} // namespace vidoraw
