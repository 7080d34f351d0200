/*
 * Implements the text, number and date helpers declared in values.h without consulting the system
 * locale. Digits are tested as the ASCII range 0-9, and spaces are only the character 32. Numbers
 * are parsed by hand into a C-style string with "." and handed to std::from_chars. Dates go
 * through QDate as day counts from 30.12.1899. The Check* functions run the quiet parsers and, on
 * failure, call ShowNotice with one shared title.
 */
#include "core/values.h"

#include "core/interaction.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vidoraw {

namespace {

// Compares against the ASCII range, so digits of other scripts, which QChar::isDigit would accept,
// are refused everywhere in this file.
bool IsDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// Title shared by the error notices of CheckDecimal, CheckInteger and CheckDate.
const QString kNoticeTitle = QStringLiteral("Chyba !");

} // namespace

// ---- Texts ----

bool IsBlank(const QString& text) {
    // An empty text is blank because the loop finds nothing. A tab or any other whitespace makes
    // the text not blank.
    for (QChar ch : text)
        if (ch != u' ') return false;
    return true;
}

bool IsDigitsOnly(const QString& text) {
    for (QChar ch : text)
        if (!IsDigit(ch)) return false;
    return true;
}

QString TrimLeadingSpaces(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString TrimTrailingSpaces(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString TrimSpaces(const QString& text) {
    return TrimLeadingSpaces(TrimTrailingSpaces(text));
}

// Example: SubText("abcdef", 0, 3) raises start to 1 and gives "abc". SubText("abc", 3, 5) gives
// "c". SubText("abc", 4, 1) gives "" because start lies past the end.
QString SubText(const QString& text, int start, int count) {
    if (start < 1) start = 1;
    if (count <= 0 || start > text.size()) return QString();
    return text.mid(start - 1, count);
}

QString TextBefore(const QString& text, const QString& separator) {
    // An empty separator counts as not found rather than matching at position 0. TextBefore then
    // gives "" and TextAfter gives the whole text.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? QString() : text.left(at);
}

QString TextAfter(const QString& text, const QString& separator) {
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

QStringList SplitText(const QString& text, const QString& separator) {
    QStringList items;
    QString rest = text;
    if (!separator.isEmpty()) {
        // Each found separator cuts off one item. What remains after the last one is appended
        // below even when empty, so "" gives one empty item.
        for (qsizetype at; (at = rest.indexOf(separator)) >= 0;) {
            items.append(rest.left(at));
            rest = rest.mid(at + separator.size());
        }
    }
    items.append(rest);
    return items;
}

QString PadRight(const QString& text, int width) {
    // A width at or below the length, including zero or negative, returns the text unchanged.
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

QString PadLeft(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

QString PadLeftWith(const QString& text, int width, const QString& filler) {
    // Example: text "7", width 3 and filler "0" give "007". With filler "ab" the same call gives
    // "abab7".
    return text.size() >= width ? text : filler.repeated(width - text.size()) + text;
}

// Example: (" Dr ", "", "Y") trims to "Dr", "" and "Y". The empty first name adds no space, which
// gives "Dr Y". The final trim drops the space left behind when the surname is empty.
QString JoinName(const QString& title, const QString& firstName, const QString& surname) {
    const QString t = TrimSpaces(title), f = TrimSpaces(firstName), s = TrimSpaces(surname);
    QString out = t;
    if (!t.isEmpty()) out += u' ';
    out += f;
    if (!f.isEmpty()) out += u' ';
    out += s;
    return TrimSpaces(out);
}

void ReplaceInLines(QStringList& lines, const QString& placeholder, const QString& value) {
    if (placeholder.isEmpty()) return;
    for (QString& line : lines) {
        // Only the first occurrence in each line is replaced. The inserted value is not searched
        // again, so a value containing the placeholder cannot loop.
        const qsizetype at = line.indexOf(placeholder, 0, Qt::CaseSensitive);
        if (at >= 0) line.replace(at, placeholder.size(), value);
    }
}

void FillPlaceholders(QStringList& lines, const QList<std::pair<QString, QString>>& values,
                      bool everyOccurrence) {
    // names keeps the distinct non-empty names in first-seen order. valuesOf collects every value
    // given for a name in order, which lets a name given twice fill two occurrences.
    QStringList names; // longest first
    QHash<QString, QStringList> valuesOf;
    for (const auto& [name, value] : values) {
        if (name.isEmpty()) continue;
        if (!valuesOf.contains(name)) names << name;
        valuesOf[name] << value;
    }
    if (names.isEmpty()) return;
    // Longest first, so that at each position the longest name standing there wins. Text
    // "XXX_ICOI" matches "XXX_ICOI", not "XXX_ICO" followed by "I". Names of equal length keep
    // their given order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (QString& line : lines) {
        // The per-name count of used values restarts for every line.
        QHash<QString, int> filled;
        QString out;
        out.reserve(line.size());
        qsizetype at = 0;
        // Output is built left to right while the scan runs over the source line. A value put into
        // out is therefore never scanned for placeholders.
        while (at < line.size()) {
            const QStringView rest = QStringView(line).mid(at);
            const QString* name = nullptr;
            for (const QString& n : names) {
                if (rest.startsWith(n)) {
                    name = &n;
                    break;
                }
            }
            if (!name) {
                // No name starts here: copy one character and move on.
                out += line[at++];
                continue;
            }
            const QStringList& given = valuesOf[*name];
            int& used = filled[*name];
            // Every name in names received at least one value, so first() always exists. With
            // everyOccurrence only that first value is ever used.
            if (everyOccurrence)
                out += given.first();
            else if (used < given.size())
                out += given[used++];
            else
                out += *name; // more occurrences than values: left as it stands
            at += name->size();
        }
        line = out;
    }
}

// Example: "A.B/C-1" gives "AB_C1".
QString FileSafeName(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch == u'.' || ch == u'-') continue;
        if (ch == u',' || ch == u'/' || ch == u'\\' || ch == u'?' || ch == u'*') ch = u'_';
        out += ch;
    }
    return out;
}

// "12a" ends in a non-digit and stays whole in name. "X12" gives "X" and "12", since no space is
// needed before the number.
NameAndNumber SplitStreetNumber(const QString& text) {
    const QString t = TrimSpaces(text);
    if (t.isEmpty() || !IsDigit(t.back())) return {t, QString()};
    qsizetype i = t.size();
    while (i > 0 && IsDigit(t[i - 1]))
        --i;
    if (i == 0) return {t, QString()};
    return {TrimSpaces(t.left(i)), t.mid(i)};
}

// Unlike SplitStreetNumber, a text of digits and "/" only, such as "12/3", gives an empty name and
// the whole text as number.
NameAndNumber SplitHouseNumber(const QString& text) {
    const QString t = TrimSpaces(text);
    qsizetype i = t.size();
    while (i > 0 && (IsDigit(t[i - 1]) || t[i - 1] == u'/'))
        --i;
    return {t.left(i), t.mid(i)};
}

QString MonthName(int month) {
    static const char16_t* const names[12] = {u"Január",    u"Február", u"Marec",    u"Apríl",
                                              u"Máj",       u"Jún",     u"Júl",      u"August",
                                              u"September", u"Október", u"November", u"December"};
    // Guards the array index below.
    if (month < 1 || month > 12) return QStringLiteral("Neznámy");
    return QString::fromUtf16(names[month - 1]);
}

void LetterItems(QStringList& items) {
    items.clear();
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        items.append(QString(QChar(c)));
}

// ---- Numbers ----

bool IsIntegerText(QString& text) {
    // A blank text, the empty one included, is rewritten through the reference to "0", so the
    // caller sees the replaced text.
    if (IsBlank(text)) {
        text = QStringLiteral("0");
        return true;
    }
    // Before covers the leading spaces, Digits the number, After the trailing spaces. "1 2" fails
    // at its second digit. A non-blank accepted text always holds a digit, since only digits and
    // spaces pass.
    enum { Before, Digits, After } state = Before;
    for (QChar ch : text) {
        if (IsDigit(ch)) {
            if (state == After) return false;
            state = Digits;
        } else if (ch == u' ') {
            if (state == Digits) state = After;
        } else {
            return false;
        }
    }
    return true;
}

bool IsDecimalText(QString& text) {
    if (IsBlank(text)) {
        text = QStringLiteral("0,00");
        return true;
    }
    // Example: " -12,5 " passes through Start, Signed, Integer, Fraction and Trailing. "12,"
    // passes with no fraction digits. ",5" fails at Start, and "- 1" fails at Signed.
    enum { Start, Signed, Integer, Fraction, Trailing } state = Start;
    for (QChar ch : text) {
        const bool digit = IsDigit(ch);
        switch (state) {
        case Start:
            if (ch == u'+' || ch == u'-')
                state = Signed;
            else if (digit)
                state = Integer;
            else if (ch != u' ')
                return false;
            break;
        case Signed:
            if (!digit) return false;
            state = Integer;
            break;
        case Integer:
            if (ch == kDecimalSeparator)
                state = Fraction;
            else if (ch == u' ')
                state = Trailing;
            else if (!digit)
                return false;
            break;
        case Fraction:
            if (ch == u' ')
                state = Trailing;
            else if (!digit)
                return false;
            break;
        case Trailing:
            if (ch != u' ') return false;
            break;
        }
    }
    return true;
}

// A blank text was already turned into "0,00" by IsDecimalText.
void CheckedDecimalText(QString& text) {
    if (IsDecimalText(text))
        text = TrimSpaces(text);
    else
        text = QStringLiteral("0,00");
    if (text.isEmpty()) text = QStringLiteral("0,00");
}

QString NormalizeDecimal(const QString& text) {
    QString out = text;
    // "1.234,5" becomes "1,234,5", which DecimalFromText then refuses because of its second
    // separator.
    for (QChar& ch : out)
        if (ch == u'.' || ch == u',') ch = kDecimalSeparator;
    return out;
}

QString DotDecimal(const QString& text) {
    QString out = text;
    out.replace(u',', u'.');
    return out;
}

QString DecimalsPattern(int count) {
    if (count < 0 || count > 5) count = 0;
    return QStringLiteral("%.%1f").arg(count);
}

QString FormatDecimals(const QString& text, int count) {
    // A text that does not convert formats as 0 with count decimals. Example: "12.345" becomes
    // "12,345", which is handed to FormatFixed with the value 12.345.
    QString t = TrimSpaces(NormalizeDecimal(text));
    double value = 0;
    if (!t.isEmpty() && !DecimalFromText(t, value)) value = 0;
    return FormatFixed(value, (count >= 0 && count <= 5) ? count : 0);
}

QString FormatAmount(const QString& text) {
    return FormatDecimals(text, 2);
}

long double RoundDecimals(long double value, int digits) {
    // The factor is built by steps of ten so that negative digits round to tens, hundreds, …
    long double factor = 1;
    for (int i = 0; i < digits; ++i)
        factor *= 10;
    for (int i = 0; i > digits; --i)
        factor /= 10;
    // nearbyint rounds in the current floating mode. Negative digits make the factor fractional:
    // value 1234 with digits -2 gives 12.34, which rounds to 12 and divides back to about 1200.
    return std::nearbyint(value * factor) / factor;
}

double RoundDecimals(double value, int digits) {
    return double(RoundDecimals(static_cast<long double>(value), digits));
}

// Example: 3.30 gives h = 330 and f = 30, so 3.5. 3.80 gives f = 80, so 4. 3.2499 truncates to h =
// 324, so 3. For -3.80, f = -80 meets neither test, which gives -3.
long double RoundToHalf(long double value) {
    if (!std::isfinite(value)) return value;
    const long double h = std::trunc(value * 100);
    const long double f = std::fmod(h, 100.0L); // sign of h
    long double result = std::trunc(value);
    if (f >= 75)
        result += 1;
    else if (f >= 25)
        result += 0.5L;
    return result;
}

double RoundToHalf(double value) { return double(RoundToHalf(static_cast<long double>(value))); }

double RoundAmount(double value) { return RoundDecimals(value, kAmountDecimals); }

// Whenever the text is left alone, the original text comes back: spaces and a "." are kept, not
// the normalized t.
QString RoundedAmountText(const QString& text) {
    const QString t = TrimSpaces(NormalizeDecimal(text));
    double value = 0;
    if (t.isEmpty() || !DecimalFromText(t, value) || !std::isfinite(value))
        return text;
    const qsizetype separator = t.indexOf(kDecimalSeparator);
    const bool exponent = t.contains(u'e', Qt::CaseInsensitive);
    // Example: "3,14159" has its separator at 1 and 7 - 1 - 1 = 5 decimals, which is more than 2,
    // so it is reformatted. "1,5" has 1 decimal and returns as typed. Any exponent form such as
    // "1e3" is always reformatted.
    if (!exponent && (separator < 0 || t.size() - separator - 1 <= kAmountDecimals))
        return text;
    return FloatAsText(RoundAmount(value));
}

// Rebuilds the number in C form for std::from_chars, which ignores the locale. Examples: "-,5"
// becomes "-0.5", "3," becomes "3.0", and "1,5e-3" becomes "1.5e-3". Only "," is a separator here,
// so "1.5" fails at the final position check.
bool DecimalFromText(const QString& text, double& value) {
    const QString t = TrimSpaces(text);
    qsizetype i = 0;
    const qsizetype n = t.size();
    std::string s;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        // from_chars does not take a leading "+", so only "-" is copied.
        if (t[i] == u'-') s += '-';
        ++i;
    }
    std::string intDigits, fracDigits;
    while (i < n && IsDigit(t[i]))
        intDigits += char(t[i++].unicode());
    if (i < n && t[i] == kDecimalSeparator) {
        ++i;
        while (i < n && IsDigit(t[i]))
            fracDigits += char(t[i++].unicode());
    }
    // A lone sign or a lone "," holds no digits.
    if (intDigits.empty() && fracDigits.empty()) return false;
    s += intDigits.empty() ? "0" : intDigits;
    s += '.';
    s += fracDigits.empty() ? "0" : fracDigits;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        s += 'e';
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            if (t[i] == u'-') s += '-';
            ++i;
        }
        const qsizetype first = i;
        while (i < n && IsDigit(t[i]))
            s += char(t[i++].unicode());
        if (i == first) return false;
    }
    // Any leftover character, such as "." or a second "," or an inner space, refuses the text. So
    // does an "e" with no digits after it.
    if (i != n) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool IntegerFromText(const QString& text, qint64& value) {
    const QString t = TrimSpaces(text);
    std::string s;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') s += '-';
        ++i;
    }
    if (i == t.size()) return false;
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) return false;
        s += char(t[i].unicode());
    }
    std::int64_t v = 0;
    // An overflowing value such as "9223372036854775808" returns an error code and is refused. An
    // empty or blank text was refused above, unlike IsIntegerText, which accepts it.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    value = v;
    return true;
}

bool IsDecimalQuiet(const QString& text) {
    double v;
    return DecimalFromText(text, v);
}

bool IsIntegerQuiet(const QString& text) {
    qint64 v;
    return IntegerFromText(text, v);
}

// below is passed on to ShowNotice.
bool CheckDecimal(const QString& text, QWidget* owner, bool below) {
    if (IsDecimalQuiet(text)) return true;
    ShowNotice(kNoticeTitle, QStringLiteral(" Nesprávne desatinné číslo! "), NoticeKind::Error,
               owner, below);
    return false;
}

bool CheckInteger(const QString& text, QWidget* owner, bool below) {
    if (IsIntegerQuiet(text)) return true;
    ShowNotice(kNoticeTitle, QStringLiteral(" Nesprávne celé číslo! "), NoticeKind::Error, owner,
               below);
    return false;
}

// Every "/" is removed first. Example: "110/0" becomes 1100, and 1100 % 11 = 0 passes. An empty
// text fails in IntegerFromText, which also allows spaces around and a sign.
bool BirthNumberValid(const QString& text) {
    QString digits = text;
    digits.remove(u'/');
    qint64 v;
    return IntegerFromText(digits, v) && v % 11 == 0;
}

// ---- Dates ----

QString NormalizeDateSeparators(const QString& text) {
    QString out = text;
    for (QChar& ch : out)
        if (ch == u',' || ch == u'.' || ch == u'/' || ch == u'-') ch = kDateSeparator;
    return out;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInYear(int year) {
    return IsLeapYear(year) ? 366 : 365;
}

int DaysInMonth(int month, int year) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

void ParseDayMonthYear(const QString& text, int& day, int& month, int& year) {
    // Example: "1.2.2020.5" splits into "1", "2" and "20205". Once in the third part, further
    // separators are dropped and the digits after them join it. An empty part, as in "..", gives
    // 0.
    QString parts[3];
    int part = 0;
    for (QChar ch : text) {
        if (IsDigit(ch) || ch == u' ')
            parts[part] += ch;
        else if (part < 2)
            ++part;
    }
    int* out[3] = {&day, &month, &year};
    for (int i = 0; i < 3; ++i) {
        qint64 v = 0;
        const QString p = TrimSpaces(parts[i]);
        bool ok = !p.isEmpty();
        for (QChar ch : p)
            ok = ok && IsDigit(ch);
        // Parts are plain digits here; anything too long for a date is no number either.
        *out[i] = (ok && p.size() <= 9 && IntegerFromText(p, v)) ? int(v) : 0;
    }
}

bool IsDateText(const QString& text, bool emptyAllowed) {
    if (emptyAllowed && (text.isEmpty() || text == QStringLiteral("  .  .    "))) return true;
    // "/" and "-" are refused here even though ParseDayMonthYear would split at them. Year 0
    // passes, and the day is checked against its month, so 29.2.2021 fails while 29.2.2020 passes.
    for (QChar ch : text)
        if (!IsDigit(ch) && ch != u'.' && ch != u' ') return false;
    int day, month, year;
    ParseDayMonthYear(text, day, month, year);
    return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(month, year);
}

namespace {
const QDate kDayZero(1899, 12, 30);
}

QDate DateFromDays(double days) {
    // trunc moves toward zero: 1.75 is day 1, which is 31.12.1899, and -0.5 is day 0.
    if (!std::isfinite(days) || std::fabs(days) > 4.0e6) // beyond the year 9999 either way
        return QDate();
    return kDayZero.addDays(qint64(std::trunc(days)));
}

double DaysFromDate(QDate date) {
    // An invalid date becomes 0, the value of an empty date field.
    return date.isValid() ? double(kDayZero.daysTo(date)) : 0;
}

QString FormatDate(double days) {
    const QDate d = DateFromDays(days);
    if (!d.isValid()) return QString();
    // Day and month are unpadded, the year is padded to four digits. Day 1 gives "31.12.1899".
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year(), 4, 10, QChar(u'0'));
}

QString FormatDateOrBlank(double days) {
    // Any value between -1 and 1 exclusive truncates to day 0 and gives "".
    return std::trunc(days) == 0 ? QString() : FormatDate(days);
}

bool ParseDate(const QString& text, double& days) {
    // Exactly three parts are needed. "1-2-2020" passes, but "1.2.2020." gives four parts and
    // fails.
    const QStringList parts = NormalizeDateSeparators(text).split(kDateSeparator);
    if (parts.size() != 3) return false;
    int values[3];
    static constexpr int minLen[3] = {1, 1, 4};
    static constexpr int maxLen[3] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const QString p = TrimSpaces(parts[i]);
        // Day and month take 1 or 2 digits, the year exactly 4. Spaces around each part are
        // trimmed before the length test.
        if (p.size() < minLen[i] || p.size() > maxLen[i]) return false;
        int v = 0;
        for (QChar ch : p) {
            if (!IsDigit(ch)) return false;
            v = v * 10 + (ch.unicode() - u'0');
        }
        values[i] = v;
    }
    const QDate d(values[2], values[1], values[0]);
    // The explicit test refuses year "0000", which passes the length test. QDate refuses
    // impossible days such as 31.4.
    if (values[2] < 1 || !d.isValid()) return false;
    days = DaysFromDate(d);
    return true;
}

bool CheckDate(const QString& text, QWidget* owner) {
    double days;
    if (ParseDate(TrimSpaces(NormalizeDateSeparators(text)), days)) return true;
    ShowNotice(kNoticeTitle, QStringLiteral(" Nesprávny dátum! "), NoticeKind::Error, owner, false);
    return false;
}

int DateMonth(double days) {
    const QDate d = DateFromDays(days);
    return d.isValid() ? d.month() : 0;
}

int DateYear(double days) {
    const QDate d = DateFromDays(days);
    return d.isValid() ? d.year() : 0;
}

QString LastDayOfMonthText(double days) {
    const QDate d = DateFromDays(days);
    if (!d.isValid()) return QString();
    // Example: a date in February 2024 gives QDate(2024, 2, 29), written "29.2.2024".
    return FormatDate(DaysFromDate(QDate(d.year(), d.month(), d.daysInMonth())));
}

QString DateKey(double days) {
    const QDate d = DateFromDays(days);
    // Fixed-width digits sort as text in date order. Day 1 gives "18991231".
    if (std::trunc(days) == 0 || !d.isValid()) return QStringLiteral("00000000");
    return QStringLiteral("%1%2%3")
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.day(), 2, 10, QChar(u'0'));
}

} // namespace vidoraw
