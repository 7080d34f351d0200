/*
 * Checks and converts the identifiers an invoice carries. Each validator first strips whitespace
 * with Compact, then tests length and character classes, and IsValidIban also computes the ISO
 * 13616 remainder. The currency, country and unit lookups pass their input through Folded, so
 * case, Slovak accents and repeated blanks do not matter. They then consult fixed tables that are
 * built once, on first use, and no other state is kept between calls.
 */
#include "invoicing/identifiers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace vidoraw {

namespace {

// True only for a non-empty string of ASCII digits; an empty string fails, so a blank identifier
// never passes a validator built on this.
bool AllDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// Lower case without the marks of Slovak letters, for matching names as people write them.
QString Folded(const QString& text) {
    // NFD splits each accented letter into its base letter and a combining mark, which the next
    // line strips: "Slovenská republika" becomes "slovenska republika" and "Kč" becomes "kc".
    // simplified() then trims the ends and collapses inner runs of whitespace to one blank.
    QString out = text.normalized(QString::NormalizationForm_D).toLower();
    out.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    return out.simplified();
}

} // namespace

// Drops every whitespace character, not only spaces, so tabs and line breaks pasted in with a
// number vanish too.
QString Compact(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

QString CompactIban(const QString& iban) { return Compact(iban).toUpper(); }

bool IsValidIban(const QString& text) {
    const QString iban = CompactIban(text);
    // Rejects lengths outside 15–34, and any text that does not start with two letters and two
    // check digits, before any arithmetic. The index accesses are in range because the size is
    // already known to be at least 15.
    if (iban.size() < 15 || iban.size() > 34 || !iban[0].isLetter() || !iban[1].isLetter() ||
        !iban[2].isDigit() || !iban[3].isDigit())
        return false;
    // The first four characters move to the end, and each letter counts as the two digits of its
    // value, from A = 10 to Z = 35.
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        int value;
        if (c >= u'0' && c <= u'9')
            value = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'Z')
            value = c.unicode() - u'A' + 10;
        else
            return false;
        // Appends the value's decimal digits to the running remainder: a letter shifts it two
        // places, a digit one. Reducing modulo 97 after each step keeps it below 96 × 100 + 35, so
        // int never overflows. Example: remainder 5, then 'S' (28), gives 528, and 528 % 97 = 43.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    // A valid IBAN leaves remainder 1; any character that is not a digit or a letter A–Z has
    // already returned false.
    return remainder == 1;
}

bool IsValidBic(const QString& text) {
    const QString bic = Compact(text).toUpper();
    if (bic.size() != 8 && bic.size() != 11)
        return false;
    for (int i = 0; i < bic.size(); ++i) {
        const QChar c = bic[i];
        const bool letter = c >= u'A' && c <= u'Z';
        const bool digit = c >= u'0' && c <= u'9';
        // Positions 0–5 must be letters and the rest letters or digits. Lower-case input passes
        // because the text was upper-cased first: "abcdskbx" is accepted as "ABCDSKBX".
        if (i < 6 ? !letter : !(letter || digit))
            return false;
    }
    return true;
}

bool IsValidDic(const QString& dic) {
    const QString d = Compact(dic);
    // Blanks inside are allowed: "2020 123 456" compacts to ten digits and passes.
    return d.size() == 10 && AllDigits(d);
}

bool IsValidIcDph(const QString& icDph) {
    const QString d = Compact(icDph).toUpper();
    // The prefix check ignores case because of toUpper, so "sk 2020123456" passes as well.
    return d.size() == 12 && d.startsWith(QLatin1String("SK")) && AllDigits(d.mid(2));
}

bool IsValidIco(const QString& ico) {
    const QString d = Compact(ico);
    // Leading zeros count toward the length, so "001234" has six digits and is valid.
    return d.size() >= 6 && d.size() <= 8 && AllDigits(d);
}

QString IsoCurrency(const QString& shopCode) {
    // The codes of ISO 4217 a Slovak shop meets, and the names its currency list uses for them.
    static const QSet<QString> iso = {
        QStringLiteral("EUR"), QStringLiteral("CZK"), QStringLiteral("USD"), QStringLiteral("GBP"),
        QStringLiteral("HUF"), QStringLiteral("PLN"), QStringLiteral("CHF"), QStringLiteral("UAH"),
        QStringLiteral("SEK"), QStringLiteral("NOK"), QStringLiteral("DKK"), QStringLiteral("RON"),
        QStringLiteral("BGN"), QStringLiteral("JPY"), QStringLiteral("CAD"), QStringLiteral("AUD")};
    static const QHash<QString, QString> names = {
        {QStringLiteral("€"), QStringLiteral("EUR")},   {QStringLiteral("eur"), QStringLiteral("EUR")},
        {QStringLiteral("euro"), QStringLiteral("EUR")}, {QStringLiteral("kc"), QStringLiteral("CZK")},
        {QStringLiteral("ck"), QStringLiteral("CZK")},  {QStringLiteral("$"), QStringLiteral("USD")},
        {QStringLiteral("ft"), QStringLiteral("HUF")},  {QStringLiteral("zl"), QStringLiteral("PLN")}};
    // An ISO code is tried first, in any case and with surrounding blanks ("usd " gives "USD").
    // Only after that is the folded name looked up: "Kč" folds to "kc" and gives CZK. Unknown text
    // gets an empty string from QHash::value.
    const QString code = shopCode.trimmed();
    if (iso.contains(code.toUpper()))
        return code.toUpper();
    return names.value(Folded(code));
}

QString IsoCountry(const QString& state) {
    static const QHash<QString, QString> names = {
        {QString(), QStringLiteral("SK")},
        {QStringLiteral("sk"), QStringLiteral("SK")},
        {QStringLiteral("sr"), QStringLiteral("SK")},
        {QStringLiteral("svk"), QStringLiteral("SK")},
        {QStringLiteral("slovensko"), QStringLiteral("SK")},
        {QStringLiteral("slovenska republika"), QStringLiteral("SK")},
        {QStringLiteral("slovakia"), QStringLiteral("SK")},
        {QStringLiteral("cz"), QStringLiteral("CZ")},
        {QStringLiteral("cr"), QStringLiteral("CZ")},
        {QStringLiteral("cesko"), QStringLiteral("CZ")},
        {QStringLiteral("ceska republika"), QStringLiteral("CZ")},
        {QStringLiteral("madarsko"), QStringLiteral("HU")},
        {QStringLiteral("polsko"), QStringLiteral("PL")},
        {QStringLiteral("rakusko"), QStringLiteral("AT")},
        {QStringLiteral("nemecko"), QStringLiteral("DE")},
        {QStringLiteral("ukrajina"), QStringLiteral("UA")}};
    // Blank text folds to an empty string, which matches the null-key entry and gives SK. Unknown
    // names give an empty string.
    return names.value(Folded(state));
}

QString UnitCode(const QString& unit) {
    static const QHash<QString, QString> codes = {
        {QStringLiteral("ks"), QStringLiteral("H87")},  {QStringLiteral("kus"), QStringLiteral("H87")},
        {QStringLiteral("par"), QStringLiteral("PR")},  {QStringLiteral("bal"), QStringLiteral("XPK")},
        {QStringLiteral("h"), QStringLiteral("HUR")},   {QStringLiteral("hod"), QStringLiteral("HUR")},
        {QStringLiteral("min"), QStringLiteral("MIN")}, {QStringLiteral("den"), QStringLiteral("DAY")},
        {QStringLiteral("m"), QStringLiteral("MTR")},   {QStringLiteral("cm"), QStringLiteral("CMT")},
        {QStringLiteral("mm"), QStringLiteral("MMT")},  {QStringLiteral("km"), QStringLiteral("KMT")},
        {QStringLiteral("m2"), QStringLiteral("MTK")},  {QStringLiteral("kg"), QStringLiteral("KGM")},
        {QStringLiteral("g"), QStringLiteral("GRM")},   {QStringLiteral("l"), QStringLiteral("LTR")},
        {QStringLiteral("ml"), QStringLiteral("MLT")},  {QStringLiteral("sada"), QStringLiteral("SET")},
        {QStringLiteral("sad"), QStringLiteral("SET")}, {QStringLiteral("kpl"), QStringLiteral("SET")}};
    QString u = Folded(unit);
    // Dots are removed after folding, so "ks." and "Kus" both reach H87. Anything left unmatched
    // also defaults to H87.
    u.remove(u'.');
    return codes.value(u, QStringLiteral("H87"));
}

QString VariableSymbol(const QString& invoiceNumber) {
    QString digits;
    for (QChar c : invoiceNumber)
        if (c >= u'0' && c <= u'9')
            digits += c;
    // Non-digits are skipped and only the last ten digits are kept: "FA-12/345678901" gives
    // "12345678901", then "2345678901". A number without any digits gives an empty string.
    return digits.right(10);
}

} // namespace vidoraw
