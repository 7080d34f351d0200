/*
 * Fills the placeholders of a cash receipt from one invoice, the owner record and the customer's
 * company record, then prints it or writes it as an RTF file. FillReceipt pairs each name from
 * ReceiptPlaceholders with a text, by position. PrintReceipt and ExportReceipt both take those
 * pairs. For an income receipt the owner is the issuer; for an expense receipt the customer is.
 */
#include "invoicing/receipt.h"

#include "core/base/codepage.h"
#include "core/interaction.h"
#include "core/modulenumbers.h"
#include "core/settings.h"
#include "core/values.h"
#include "framework/desktopfile.h"
#include "framework/tfdbform.h"
#include "invoicing/amountinwords.h"
#include "invoicing/companynames.h"
#include "reports/reporttemplates.h"
#include "framework/records.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace vidoraw {

namespace {

// A party of the receipt: its name, street line, post line and tax numbers.
struct Party {
    QString name;
    QString street;
    QString post;
    QString vatId; // IČ DPH, else DIČ
    QString ico;
};

// v must be in kPartyFields order. Missing entries read as empty. The IČ DPH is used when present,
// otherwise DIČ. The name is left for the caller to set.
Party PartyOf(const QStringList& v) { // ULICA, CISLO, OBEC, PSC, DODPOSTA, ICDPH, DICON, ICO
    Party p;
    p.street = JoinName(v.value(0), v.value(1), v.value(2));
    p.post = JoinName(v.value(3), v.value(4), QString());
    p.vatId = v.value(5).trimmed().isEmpty() ? v.value(6) : v.value(5);
    p.ico = v.value(7);
    return p;
}

// The order is the one PartyOf reads by index.
const QStringList kPartyFields{"ULICA", "CISLO", "OBEC", "PSC", "DODPOSTA", "ICDPH", "DICON", "ICO"};

// The company name is used when present, otherwise the owner's title, first name and surname.
Party Owner(AppContext& app) {
    QStringList v;
    for (const QString& f : kPartyFields)
        v << OwnerField(app, f);
    Party p = PartyOf(v);
    p.name = OwnerField(app, QStringLiteral("NAZOV"));
    if (p.name.trimmed().isEmpty())
        p.name = JoinName(OwnerField(app, QStringLiteral("TITUL")),
                          OwnerField(app, QStringLiteral("MENO")),
                          OwnerField(app, QStringLiteral("PRIEZVISK")));
    return p;
}

// A blank ICO, or one not found among the companies, gives an empty party.
Party Customer(AppContext& app, const QString& ico) {
    QStringList v;
    if (ico.trimmed().isEmpty() ||
        !LookupFields(app, module::kFirma, QStringLiteral("ICO"), {ico.trimmed()}, kPartyFields, v))
        return Party{};
    Party p = PartyOf(v);
    p.name = CompanyFormalName(app, ico.trimmed()).trimmed();
    // The ICO is kept as given, untrimmed.
    p.ico = ico;
    return p;
}

// "Name, street, post": the name and the street each followed by "," when present.
QString PartyText(const Party& p) {
    return JoinName(p.name.isEmpty() ? QString() : p.name + QLatin1Char(','),
                    p.street.isEmpty() ? QString() : p.street + QLatin1Char(','), p.post);
}

// Text that is not a decimal number counts as 0.
double Number(const QString& text) {
    double v = 0;
    return DecimalFromText(NormalizeDecimal(text.trimmed()), v) ? v : 0;
}

// 17 significant digits pass the full double to FormatAmount; the default of 'g' would keep only
// 6.
QString Amount(double v) { return FormatAmount(QString::number(v, 'g', 17)); }

// Text for an RTF file: its control characters escaped, everything beyond ASCII as the code
// page 1250 byte (or as Unicode where code page 1250 has no byte for it).
QString RtfText(const QString& text) {
    QString out;
    for (QChar ch : text) {
        unsigned char b = 0;
        if (ch == u'\\' || ch == u'{' || ch == u'}')
            out += QLatin1Char('\\') + ch;
        else if (ch.unicode() < 0x80)
            out += ch;
        else if (Cp1250Byte(ch, b))
            out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1?").arg(qint16(ch.unicode()));
    }
    return out;
}

} // namespace

const QStringList& ReceiptPlaceholders() {
    // The first 18 names take the fixed texts of FillReceipt and the last 9 take the three rate
    // levels, in the same order; both lists hold 27 entries.
    static const QStringList names{
        "XXX_FIRMA",     "XXX_ULICA",  "XXX_POSTA",  "XXX_ICDPH",     "XXX_ICO",    "XXX_CDOKLAD",
        "XXX_DATUM",     "XXX_ODBFIRMA", "XXX_ODBICDPH", "XXX_ODBICO", "XXX_BEZDPH", "XXX_PERC",
        "XXX_DPH",       "XXX_SDPH",   "XXX_SLOVOM", "XXX_UCEL",      "XXX_VYHOTOVIL",
        "XXX_SCHVALIL",  "XXX_PERC1",  "XXX_BEZDPH1", "XXX_DPH1",     "XXX_PERC2",
        "XXX_BEZDPH2",   "XXX_DPH2",   "XXX_PERC3",  "XXX_BEZDPH3",   "XXX_DPH3"};
    return names;
}

QString ReceiptName(ReceiptKind kind) {
    return kind == ReceiptKind::Income ? QStringLiteral("PPD") : QStringLiteral("VPD");
}

ReceiptValues FillReceipt(AppContext& app, ReceiptKind kind, qint64 invoiceCode,
                          const QString& prepared, const QString& approved) {
    QStringList inv;
    // If the invoice cannot be read, eight empty strings stand in its place, so every index below
    // still exists.
    if (!LookupFields(app, module::kFak, QStringLiteral("KOD"), {invoiceCode},
                      {QStringLiteral("CISFAKTU"), QStringLiteral("DAT_VYS"),
                       QStringLiteral("ICO_ODBA"), QStringLiteral("BEZDPH1"),
                       QStringLiteral("BEZDPH2"), QStringLiteral("BEZDPH3"), QStringLiteral("SUMA"),
                       QStringLiteral("MENA")},
                      inv))
        inv = QStringList(8, QString());
    const Party owner = Owner(app);
    Party customer = Customer(app, inv[2]);
    // The ICO is set from the invoice even when no company was found for it, so it still prints.
    customer.ico = inv[2];
    const bool income = kind == ReceiptKind::Income;
    const Party& issuer = income ? owner : customer;
    const Party& other = income ? customer : owner;

    const double bases[3] = {Number(inv[3]), Number(inv[4]), Number(inv[5])};
    const double total = Number(inv[6]);
    // Each level with a base: its rate, base and tax. The one rate field names a rate only
    // when the invoice has one; with several it would misname the rest.
    QStringList levels;
    QStringList rates;
    for (int i = 0; i < 3; ++i) {
        // A level with a zero base gives three empty texts, which keeps the placeholder positions
        // fixed.
        if (bases[i] == 0) {
            levels << QString() << QString() << QString();
            continue;
        }
        // The rate is the application's rate for that level. With base 100 and rate 20 the level
        // reads 20 %, 100 and 20, the tax rounded to two decimals.
        const int rate = app.vatRates[size_t(i)];
        rates << QString::number(rate) + QStringLiteral(" %");
        levels << rates.last() << Amount(bases[i])
               << Amount(double(RoundDecimals((long double)bases[i] * rate / 100, 2)));
    }
    const QString rate = rates.size() == 1 ? rates.first() : QString();
    const double base = bases[0] + bases[1] + bases[2];
    const QString ownerPerson =
        JoinName(OwnerField(app, QStringLiteral("TITUL")), OwnerField(app, QStringLiteral("MENO")),
                 OwnerField(app, QStringLiteral("PRIEZVISK")));
    const QString purpose = (income ? QStringLiteral("Príjem za fa č. ")
                                    : QStringLiteral("Úhrada dod. fa č. ")) +
                            inv[0];
    // The order must match ReceiptPlaceholders. The document number is left empty, and the tax is
    // total minus the sum of the bases.
    QStringList texts{
        issuer.name,
        issuer.street,
        issuer.post,
        issuer.vatId,
        issuer.ico,
        QString(),
        inv[1],
        PartyText(other),
        other.vatId,
        other.ico,
        Amount(base),
        rate,
        Amount(total - base),
        Amount(total),
        AmountInWords(total, inv[7]) + QLatin1Char(' ') + QString(56, QLatin1Char('~')),
        purpose,
        prepared.trimmed().isEmpty() ? ownerPerson : prepared,
        approved.trimmed().isEmpty() ? ownerPerson : approved};
    texts += levels;
    ReceiptValues out;
    // The pairs are made by position, so texts and placeholder names must have the same length.
    for (int i = 0; i < texts.size(); ++i)
        out.append({ReceiptPlaceholders()[i], texts[i]});
    return out;
}

bool PrintReceipt(AppContext& app, ReceiptKind kind, const ReceiptValues& values, bool twoOnPage,
                  QWidget* owner) {
    TemplateReport job;
    job.templateName = ReceiptName(kind).toLower() + QStringLiteral(".dsz");
    // When two are printed on a page, a second copy is drawn 140 units further down.
    if (twoOnPage)
        job.secondCopy = QPointF(0, 140);
    job.values = values;
    return RunTemplateReport(app.reports, job, owner);
}

QString WriteReceiptRtf(ReceiptKind kind, const ReceiptValues& values, qint64 invoiceCode,
                        const QString& directory, QWidget* owner) {
    const QString name = ReceiptName(kind).toLower() + QStringLiteral(".rtf");
    const QString source = FindTemplateFile(name);
    QFile in(source);
    if (source.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Šablóna %1 sa nedá prečítať.").arg(name), NoticeKind::Error,
                   owner);
        return QString();
    }
    // The template is read as code page 1250 and split on CRLF; it is joined back with CRLF when
    // written.
    QStringList lines = FromCp1250(in.readAll()).split(QStringLiteral("\r\n"));
    ReceiptValues escaped;
    // Only the values are escaped; the placeholder names are matched as they are.
    for (const auto& [placeholder, text] : values)
        escaped.append({placeholder, RtfText(text)});
    FillPlaceholders(lines, escaped);
    const QString path = QDir(directory).filePath(ReceiptName(kind) + QLatin1Char('_') +
                                                  QString::number(invoiceCode) +
                                                  QStringLiteral(".rtf"));
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file in
    // place. The directory is created first, and any failure shows a notice and returns an empty
    // path.
    QSaveFile out(path);
    if (!QDir().mkpath(directory) || !out.open(QIODevice::WriteOnly) ||
        out.write(ToCp1250(lines.join(QStringLiteral("\r\n")))) < 0 || !out.commit()) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Súbor %1 sa nedá zapísať: %2")
                       .arg(QDir::toNativeSeparators(path), out.errorString()),
                   NoticeKind::Error, owner);
        return QString();
    }
    return path;
}

void ExportReceipt(AppContext& app, ReceiptKind kind, const ReceiptValues& values,
                   qint64 invoiceCode, QWidget* owner) {
    // Both the editor and the output directory come from the CESTY section of the main settings
    // file.
    const IniFile ini(QString::fromLatin1(kMainSettingsFile));
    const QString editor = ini.readString(QStringLiteral("CESTY"), QStringLiteral("RTFEDITOR"));
    const QString directory = ini.readString(QStringLiteral("CESTY"), QStringLiteral("DATA"));
    const QString path = WriteReceiptRtf(kind, values, invoiceCode, directory, owner);
    if (path.isEmpty())
        return;
    if (AskConfirm(QStringLiteral(" Mám spustiť Editor Rtf súboru (Winword.exe) a zobraziť práve "
                                  "vytvorený súbor?"),
                   owner) != 1)
        return;
    // With no editor set, the file is opened with the desktop's default program for it.
    const bool started = editor.trimmed().isEmpty() ? ShowOnDesktop(app, path)
                                                    : StartProgram(app, editor.trimmed(), {path});
    if (!started)
        ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Nepodarilo sa spustiť RTF editor (WinWord)!"),
                   NoticeKind::Error, owner);
}

} // namespace vidoraw
