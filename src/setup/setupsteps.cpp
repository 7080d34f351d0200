/*
 * Holds the dialogs of the first-start wizard: a welcome choice and numbered steps built on
 * SetupStep. Each step's constructor fills its fields from the owner record, the system record,
 * code lists or the main settings file. Its closeWithOk validates the input and writes it back, so
 * revisiting a step shows what was saved. The steps cover the shop's identity and bank account,
 * the provider codes, the currency and VAT-payer status, the invoice number series, and the
 * folders and printer. The last step shows how many records the billing lists hold. checkOnLeave
 * gives feedback per field before the final check, and a failed check shows a notice and calls
 * failField on the field.
 */
#include "setup/setupsteps.h"

#include "core/engine/table.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "core/values.h"
#include "framework/radiogroup.h"
#include "framework/records.h"
#include "framework/systemrecord.h"
#include "framework/tfbrowse.h"
#include "invoicing/identifiers.h"
#include "invoicing/numberseries.h"
#include "invoicing/vatrates.h"
#include "vouchers/poskytovatelf.h"
#include "framework/ownerrecord.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

namespace vidoraw {

namespace {

// Plain text keeps any markup characters in the explanation from being interpreted. Word wrap with
// a 460-pixel minimum width lets long explanations grow downwards instead of widening the dialog.
QLabel* Explanation(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(460);
    return l;
}

// Empty text counts as valid. QChar::isDigit accepts any Unicode decimal digit, not only ASCII
// 0-9. Example: "123/45" with "/" allowed gives true, "12a" gives false.
bool OnlyDigits(const QString& text, const QString& allowed = QString()) {
    for (QChar c : text)
        if (!c.isDigit() && !allowed.contains(c))
            return false;
    return true;
}

// This entry is always index 0 of the printer combo, and index 0 is saved as an empty printer
// name.
constexpr const char* kNoPrinter = "(bez tlačiarne: zostavy na obrazovku a do PDF)";

} // namespace

// ---------------------------------------------------------------------------------------------

SetupStep::SetupStep(AppContext& app, int step, const QString& title, const QString& explanation,
                     QWidget* parent)
    : TfMojForm(app, parent) {
    // The title shows the step's position, e.g. "Úvodné nastavenie – 3/<kSteps>: Mena a DPH".
    setWindowTitle(QStringLiteral("Úvodné nastavenie – %1/%2: %3").arg(step).arg(kSteps).arg(title));
    rows().addWide(Explanation(explanation, this));
}

// Every step calls this after adding its rows. The OK button becomes "Ďalej", with the accelerator
// on "a". TfKontrolaf relabels it once more afterwards.
void SetupStep::finish() {
    finishLayout();
    bbOk->setText(QStringLiteral("Ď&alej"));
}

// ---------------------------------------------------------------------------------------------

TfZaciatokf::TfZaciatokf(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    setWindowTitle(QStringLiteral("Vitajte v programe Vidora"));
    rows().addWide(Explanation(
        QStringLiteral("Údaje programu sú zatiaľ prázdne. Číselníky poisťovní, štátov, titulov, "
                       "sadzieb DPH, mien, okresov a očných diagnóz sa naplnia z údajov dodaných "
                       "s programom. Potom vás sprievodca prevedie nastavením prevádzky."),
        this));
    rgVolba = new RadioGroup(QStringLiteral(" Čím chcete začať? "),
                             {QStringLiteral("&Nová prevádzka: zadám údaje svojej firmy"),
                              QStringLiteral("&Ukážková prevádzka: vyskúšam program na "
                                             "vymyslených údajoch")},
                             {}, this);
    // The new shop is preselected, so confirming straight away takes the new-shop path.
    rgVolba->setItemIndex(0);
    rows().addWide(rgVolba);
    finishLayout();
    enterConfirms = true;
}

// Index 1 is the second option, the demo shop.
bool TfZaciatokf::demoChosen() const { return rgVolba->itemIndex() == 1; }

// ---------------------------------------------------------------------------------------------

TfPrevadzkaf::TfPrevadzkaf(AppContext& app, QWidget* parent)
    : SetupStep(app, 1, QStringLiteral("Prevádzka"),
                QStringLiteral("Údaje vašej firmy pre faktúry, dávky a e-faktúry. IČO má 8 "
                               "číslic; DIČ 10 číslic; IČ DPH má len platiteľ DPH (SK a 10 "
                               "číslic). IBAN bankového účtu sa tlačí na faktúry. PSČ vyberte "
                               "zo zoznamu pôšt (F7)."),
                parent) {
    FormRows& r = rows();
    eNazov = r.addRow(QStringLiteral("&Názov firmy:"), 40);
    eIco = r.addRow(QStringLiteral("&IČO:"), 10);
    eDic = r.addRow(QStringLiteral("&DIČ:"), 20);
    eIcdph = r.addRow(QStringLiteral("IČ DP&H:"), 15);
    eUlica = r.addRow(QStringLiteral("U&lica:"), 30);
    eCislo = r.addRow(QStringLiteral("Čísl&o:"), 10);
    eObec = r.addRow(QStringLiteral("Ob&ec:"), 30);
    // The postal code and post-office edits are created unattached so that they can share one row.
    // The post office is display-only and filled by the lookup.
    ePsc = r.newEdit(5);
    ePosta = r.newEdit(35);
    FormRows::makeDisplayOnly(ePosta);
    r.addPairRow(QStringLiteral("PSČ:"), ePsc, QStringLiteral("Pošta:"), ePosta);
    eIban = r.addRow(QStringLiteral("I&BAN:"), 34);
    finish();
    // The pick keys open the PSC list and fill the postal code and post office from the chosen
    // entry.
    onPickKeys(ePsc, [this] {
        LookupOrPick(this->app(), module::kPsc, QStringLiteral("PSC"), QStringLiteral("POSTA"),
                     PickMode::Pick, ePosta, ePsc);
    });
    // The post office is pre-filled from the stored DODPOSTA field, not looked up again.
    RecordReader records(app);
    const std::pair<QLineEdit*, const char*> owner[] = {
        {eNazov, "NAZOV"}, {eIco, "ICO"},   {eDic, "DICO"}, {eIcdph, "ICDPH"}, {eUlica, "ULICA"},
        {eCislo, "CISLO"}, {eObec, "OBEC"}, {ePsc, "PSC"},  {ePosta, "DODPOSTA"}};
    for (const auto& [edit, field] : owner)
        edit->setText(records.owner(QString::fromLatin1(field)));
    // The owner record holds only an account code. The IBAN shown is taken from that code's entry
    // in the accounts list, and an empty code leaves the IBAN blank.
    const QString account = records.owner(QStringLiteral("UCET"));
    if (!account.isEmpty())
        eIban->setText(records.value(module::kUcty, QStringLiteral("UCET"), {account},
                                     QStringLiteral("IBAN")));
}

// Only leaving a non-empty postal code triggers the lookup, and its result decides whether focus
// may leave.
bool TfPrevadzkaf::checkOnLeave(QWidget* control) {
    // The post office shows as soon as the postal code is left.
    if (control != ePsc || trimmedText(ePsc).isEmpty())
        return true;
    return LookupOrPick(app(), module::kPsc, QStringLiteral("PSC"), QStringLiteral("POSTA"),
                        PickMode::LookUp, ePosta, ePsc);
}

// Checks run in field order: name, IČO, DIČ, IČ DPH, IBAN and postal code. The first failure stops
// the checks, and nothing is written until all of them pass.
bool TfPrevadzkaf::closeWithOk() {
    const auto fail = [&](QLineEdit* e, const QString& text) {
        ShowNotice(QStringLiteral("Chyba"), text, NoticeKind::Error, e, true);
        failField(e);
        return false;
    };
    if (trimmedText(eNazov).isEmpty())
        return fail(eNazov, QStringLiteral("Názov firmy nesmie byť prázdny!"));
    const QString ico = trimmedText(eIco);
    if (ico.isEmpty())
        return fail(eIco, QStringLiteral("IČO nemôže byť prázdne!"));
    if (!OnlyDigits(ico))
        return fail(eIco, QStringLiteral("IČO môže obsahovať iba znaky 0-9!"));
    // An empty DIČ passes, since OnlyDigits accepts empty text.
    if (!OnlyDigits(trimmedText(eDic), QStringLiteral("/")))
        return fail(eDic, QStringLiteral("DIČ môže obsahovať iba znaky 0-9 a znak / !"));
    // The upper-cased value is written back, so "sk1234567890" is checked and stored as
    // "SK1234567890". It may stay empty for non-payers.
    const QString icdph = trimmedText(eIcdph).toUpper();
    eIcdph->setText(icdph);
    if (!icdph.isEmpty() && !IsValidIcDph(icdph))
        return fail(eIcdph, QStringLiteral("IČ DPH nie je správne: SK a 10 číslic!"));
    // The compacted IBAN is written back, so the field shows exactly what is checked and saved.
    const QString iban = CompactIban(trimmedText(eIban));
    eIban->setText(iban);
    if (!iban.isEmpty() && !IsValidIban(iban))
        return fail(eIban, QStringLiteral("IBAN nie je správny: skontrolujte ho podľa zmluvy "
                                          "s bankou!"));
    // The postal code is checked again here because checkOnLeave fires only when focus leaves the
    // field.
    if (!trimmedText(ePsc).isEmpty() &&
        !LookupOrPick(app(), module::kPsc, QStringLiteral("PSC"), QStringLiteral("POSTA"),
                      PickMode::LookUp, ePosta, ePsc)) {
        failField(ePsc);
        return false;
    }
    // The IČO is stored both as text and as the number ICOI. The number drops leading zeros:
    // "00123456" gives 123456. STAT is always set to Slovakia.
    QList<std::pair<QString, QVariant>> values = {
        {QStringLiteral("NAZOV"), eNazov->text()},   {QStringLiteral("ICO"), ico},
        {QStringLiteral("ICOI"), ico.toDouble()},    {QStringLiteral("DICO"), eDic->text()},
        {QStringLiteral("ICDPH"), icdph},            {QStringLiteral("ULICA"), eUlica->text()},
        {QStringLiteral("CISLO"), eCislo->text()},   {QStringLiteral("OBEC"), eObec->text()},
        {QStringLiteral("PSC"), ePsc->text()},       {QStringLiteral("DODPOSTA"), ePosta->text()},
        {QStringLiteral("STAT"), QStringLiteral("Slovenská republika")}};
    // The account is written under code "1" with PBN "B", and the owner's UCET points to it. With
    // an empty IBAN the owner's UCET is left as it was.
    if (!iban.isEmpty()) {
        // The shop's bank account; its short code becomes the invoices' default account.
        const QString code = QStringLiteral("1");
        QString why;
        if (!WriteRecord(app(), module::kUcty, QStringLiteral("UCET"), code,
                         {{QStringLiteral("NAZOV"), QStringLiteral("Bankový účet")},
                          {QStringLiteral("IBAN"), iban},
                          {QStringLiteral("PBN"), QStringLiteral("B")}},
                         &why)) {
            // When the account cannot be written, the owner fields are not written either.
            ShowNotice(QStringLiteral("Chyba!"), why, NoticeKind::Error, this);
            return false;
        }
        values.append({QStringLiteral("UCET"), code});
    }
    if (!WriteOwnerFields(app(), values, this))
        return false;
    // This step does not write PLATCADAN, so the flag is read again from the stored owner record.
    app().vatPayer = RecordReader(app()).owner(QStringLiteral("PLATCADAN"));
    return true;
}

// ---------------------------------------------------------------------------------------------

TfPzsf::TfPzsf(AppContext& app, QWidget* parent)
    : SetupStep(app, 2, QStringLiteral("Poskytovateľ"),
                QStringLiteral("Kód poskytovateľa zdravotnej starostlivosti (PZS) má 12 znakov, "
                               "tak ako ho pridelil Úrad pre dohľad nad zdravotnou starostlivosťou "
                               "(napríklad P12345012345). Identifikátor PZS je jeho prvých 6 "
                               "znakov; prázdny sa doplní sám. Oba sa píšu do každej dávky pre "
                               "poisťovne. Ak kód ešte nemáte, nechajte pole prázdne a doplňte "
                               "ho neskôr príkazom Poskytovateľ."),
                parent) {
    eKodpzs = rows().addRow(QStringLiteral("&Kód PZS:"), 12, 14);
    eIdentpzs = rows().addRow(QStringLiteral("&Identifikátor PZS:"), 6, 8);
    finish();
    RecordReader records(app);
    eKodpzs->setText(records.system(QStringLiteral("KODPZS")));
    eIdentpzs->setText(records.system(QStringLiteral("IDENTPZS")));
}

bool TfPzsf::closeWithOk() {
    // The codes are trimmed and upper-cased in the fields before being tested or saved.
    eKodpzs->setText(trimmedText(eKodpzs).toUpper());
    eIdentpzs->setText(trimmedText(eIdentpzs).toUpper());
    // Both codes empty lets the step pass with nothing written, so the codes can be entered later.
    if (eKodpzs->text().isEmpty() && eIdentpzs->text().isEmpty())
        return true; // entered later
    return SaveProviderCodes(*this, eKodpzs, eIdentpzs);
}

// ---------------------------------------------------------------------------------------------

TfMenaDphf::TfMenaDphf(AppContext& app, QWidget* parent)
    : SetupStep(app, 3, QStringLiteral("Mena a DPH"),
                QStringLiteral("Mena, v ktorej vediete doklady (F7 otvorí zoznam mien). Platiteľ "
                               "DPH uvádza na faktúrach základ, daň a sadzby; neplatiteľ len "
                               "sumy. Sadzby DPH sa berú zo zoznamu daňových hladín podľa "
                               "dátumu."),
                parent) {
    eMena = rows().newEdit(3);
    eMenaNazov = rows().newEdit(30);
    FormRows::makeDisplayOnly(eMenaNazov);
    rows().addPairRow(QStringLiteral("Mena:"), eMena, QString(), eMenaNazov);
    rgPlatca = new RadioGroup(QStringLiteral(" Platiteľ DPH "),
                              {QStringLiteral("Á&no, firma je platiteľ DPH"),
                               QStringLiteral("N&ie, firma nie je platiteľ DPH")},
                              {QStringLiteral("A"), QStringLiteral("N")}, this);
    rgPlatca->fallbackIndex = 1;
    rows().addWide(rgPlatca);
    // The rates valid on today's date are shown for information only. This step never saves them.
    const VatRates rates = VatRatesAt(app, QDate::currentDate());
    lSadzby = new QLabel(QStringLiteral("Sadzby DPH platné dnes: %1 %, %2 %, %3 %")
                             .arg(rates[0])
                             .arg(rates[1])
                             .arg(rates[2]),
                         this);
    rows().addWide(lSadzby);
    finish();
    onPickKeys(eMena, [this] {
        LookupOrPick(this->app(), module::kMena, QStringLiteral("KODMENY"), QStringLiteral("MENA"),
                     PickMode::Pick, eMenaNazov, eMena);
    });
    RecordReader records(app);
    eMena->setText(records.owner(QStringLiteral("MENA")));
    eMenaNazov->setText(records.value(module::kMena, QStringLiteral("KODMENY"), {eMena->text()},
                                      QStringLiteral("MENA")));
    // Shows the stored "A" or "N" as the matching radio option.
    rgPlatca->setValue(records.owner(QStringLiteral("PLATCADAN")));
}

bool TfMenaDphf::closeWithOk() {
    // The currency code must resolve in the currency list before anything is saved.
    if (!LookupOrPick(app(), module::kMena, QStringLiteral("KODMENY"), QStringLiteral("MENA"),
                      PickMode::LookUp, eMenaNazov, eMena)) {
        failField(eMena);
        return false;
    }
    // No option selected is saved as "N", a non-payer.
    const QString payer = rgPlatca->value().isEmpty() ? QStringLiteral("N") : rgPlatca->value();
    if (!WriteOwnerFields(app(),
                          {{QStringLiteral("MENA"), trimmedText(eMena)},
                           {QStringLiteral("PLATCADAN"), payer}},
                          this))
        return false;
    // The cached flag is updated at once, so the rest of the program sees the new status without a
    // reload.
    app().vatPayer = payer;
    return true;
}

// ---------------------------------------------------------------------------------------------

TfRadf::TfRadf(AppContext& app, QWidget* parent)
    : SetupStep(app, 4, QStringLiteral("Číselný rad faktúr"),
                QStringLiteral("Čísla vašich faktúr: predpona (napríklad rok a lomka), číslo, "
                               "ktorým rad pokračuje, a počet číslic. Ak ste už faktúry "
                               "vystavovali, zadajte číslo nasledujúcej."),
                parent) {
    ePrefix = rows().addRow(QStringLiteral("P&redpona:"), 10);
    ePocitadlo = rows().addRow(QStringLiteral("Ďalšie čí&slo:"), 10);
    ePocmiest = rows().addRow(QStringLiteral("&Počet číslic:"), 2);
    eUkazka = rows().addRow(QStringLiteral("Ukážka:"), 30);
    FormRows::makeDisplayOnly(eUkazka);
    finish();
    // Fields missing from the series record get defaults: the prefix "<current year>/", the
    // counter 1 and 3 digits.
    const QHash<QString, QString> series = RecordReader(app).record(
        module::kCisrad, QStringLiteral("KOD"), qint64(kInvoiceSeries),
        {QStringLiteral("PREFIX"), QStringLiteral("POCITADLO"), QStringLiteral("POCMIEST")});
    ePrefix->setText(series.value(QStringLiteral("PREFIX"),
                                  QString::number(QDate::currentDate().year()) + u'/'));
    ePocitadlo->setText(series.value(QStringLiteral("POCITADLO"), QStringLiteral("1")));
    ePocmiest->setText(series.value(QStringLiteral("POCMIEST"), QStringLiteral("3")));
    showSample();
}

// The sample stays blank while either number cannot be read as an integer.
void TfRadf::showSample() {
    qint64 counter = 0, digits = 0;
    const bool ok = IntegerFromText(ePocitadlo->text().trimmed(), counter) &&
                    IntegerFromText(ePocmiest->text().trimmed(), digits);
    eUkazka->setText(ok ? FormatSeriesNumber(ePrefix->text().trimmed(), counter, int(digits),
                                             QString())
                        : QString());
}

// The sample is refreshed on leaving any field. Only the two number fields are then checked as
// integers.
bool TfRadf::checkOnLeave(QWidget* control) {
    showSample();
    if (control == ePocitadlo || control == ePocmiest)
        return CheckInteger(trimmedText(static_cast<QLineEdit*>(control)), control, true);
    return true;
}

// Both numbers must pass the integer check, and the digit count must lie between 1 and 10. The
// counter gets no range check here.
bool TfRadf::closeWithOk() {
    for (QLineEdit* e : {ePocitadlo, ePocmiest})
        if (!CheckInteger(trimmedText(e), e, true)) {
            failField(e);
            return false;
        }
    qint64 counter = 0, digits = 0;
    (void)IntegerFromText(ePocitadlo->text(), counter);
    (void)IntegerFromText(ePocmiest->text(), digits);
    if (digits < 1 || digits > 10) {
        ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Počet číslic musí byť 1 až 10!"),
                   NoticeKind::Error, ePocmiest, true);
        failField(ePocmiest);
        return false;
    }
    QString why;
    // The whole invoice-series record is written, with the numbers as doubles and a fixed caption,
    // MAXDLZKA of 10 and POUZI "B".
    if (!WriteRecord(app(), module::kCisrad, QStringLiteral("KOD"), qint64(kInvoiceSeries),
                     {{QStringLiteral("OZNACENIE"), QStringLiteral("Číslo faktúry")},
                      {QStringLiteral("MAXDLZKA"), 10.0},
                      {QStringLiteral("POUZI"), QStringLiteral("B")},
                      {QStringLiteral("PREFIX"), ePrefix->text().trimmed()},
                      {QStringLiteral("POCITADLO"), double(counter)},
                      {QStringLiteral("POCMIEST"), double(digits)}},
                     &why)) {
        ShowNotice(QStringLiteral("Chyba!"), why, NoticeKind::Error, this);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

TfPriecinkyf::TfPriecinkyf(AppContext& app, QWidget* parent)
    : SetupStep(app, 5, QStringLiteral("Priečinky a tlačiareň"),
                QStringLiteral("Namiesto disketových mechaník program zapisuje do priečinkov. "
                               "Príkaz Export → Mechanika A zapíše dávky pre poisťovne do "
                               "prvého priečinka, Archív → Pevný disk navrhne druhý pre zálohy "
                               "údajov (najlepšie na inom disku alebo kľúči). Zostavy sa tlačia "
                               "na zvolenú tlačiareň; bez tlačiarne ich program ukáže na "
                               "obrazovke a uloží do PDF."),
                parent) {
    eExport = rows().addRow(QStringLiteral("&Export dávok (Mechanika A):"), 0, 40);
    eArchiv = rows().addRow(QStringLiteral("&Zálohy (archív):"), 0, 40);
    cbTlaciaren = new QComboBox(this);
    cbTlaciaren->addItem(QString::fromUtf8(kNoPrinter));
    cbTlaciaren->addItems(QPrinterInfo::availablePrinterNames());
    rows().addRow(QStringLiteral("&Tlačiareň:"), cbTlaciaren);
    finish();
    const IniFile ini(QString::fromLatin1(kMainSettingsFile));
    eExport->setText(
        QDir::toNativeSeparators(ini.readString(QStringLiteral("MECHANIKY"), QStringLiteral("A"))));
    eArchiv->setText(
        QDir::toNativeSeparators(ini.readString(QStringLiteral("CESTY"), QStringLiteral("ADRARCH"))));
    // With no stored printer, the system's default printer is proposed.
    QString printer = ini.readString(QStringLiteral("TLAC"), QStringLiteral("MENO"));
    if (printer.isEmpty())
        printer = QPrinterInfo::defaultPrinterName();
    const int at = cbTlaciaren->findText(printer);
    // A stored name that is not installed gives -1, and that falls back to index 0, no printer.
    cbTlaciaren->setCurrentIndex(at > 0 ? at : 0);
}

// Each folder must be non-empty and creatable. mkpath also succeeds when the folder already
// exists.
bool TfPriecinkyf::closeWithOk() {
    for (QLineEdit* e : {eExport, eArchiv}) {
        const QString dir = trimmedText(e);
        if (dir.isEmpty() || !QDir().mkpath(dir)) {
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Priečinok „%1“ sa nedá vytvoriť. Zadajte priečinok, do "
                                      "ktorého smiete zapisovať.")
                           .arg(dir),
                       NoticeKind::Error, e, true);
            failField(e);
            return false;
        }
    }
    // Stores the folder as a cleaned absolute path ending in '/'. Example: "zal/../arch" run from
    // "/home/u" gives "/home/u/arch/". A root path already ending in '/' is kept as it is.
    const auto withSlash = [](const QString& dir) {
        const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
        return clean.endsWith(u'/') ? clean : clean + u'/';
    };
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    const QString printer =
        cbTlaciaren->currentIndex() > 0 ? cbTlaciaren->currentText() : QString();
    // The writes short-circuit, so after a failure the later keys are not written, while the
    // earlier ones may already be in the file.
    if (!ini.writeString(QStringLiteral("MECHANIKY"), QStringLiteral("A"), withSlash(eExport->text())) ||
        !ini.writeString(QStringLiteral("CESTY"), QStringLiteral("ADRARCH"), withSlash(eArchiv->text())) ||
        !ini.writeString(QStringLiteral("TLAC"), QStringLiteral("MENO"), printer)) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Nastavenia sa nedajú zapísať do %1.")
                       .arg(QDir::toNativeSeparators(SettingsDirectory())),
                   NoticeKind::Error, this);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

TfKontrolaf::TfKontrolaf(AppContext& app, QWidget* parent)
    : SetupStep(app, 6, QStringLiteral("Pred prvým vyúčtovaním"),
                QStringLiteral("Na prvé mesačné vyúčtovanie s poisťovňami ešte treba: zmluvy s "
                               "poisťovňami, lekárov, ktorí predpisujú poukazy, a optické "
                               "pomôcky s cenami (zadajte ich alebo načítajte dávku 268/335 "
                               "z menu Import). Tlačidlo otvorí zoznam."),
                parent) {
    auto* grid = new QGridLayout;
    // Each list pairs a caption, used for the button with its accelerator, with the module number
    // that is browsed.
    const std::pair<const char*, int> lists[] = {{"&Zmluvy s poisťovňami", module::kZmluva},
                                                 {"&Lekári", module::kLekar},
                                                 {"&Optické pomôcky", module::kOptpom},
                                                 {"Pois&ťovne", module::kPoist}};
    for (const auto& [caption, number] : lists) {
        Item item{QString::fromUtf8(caption), number, new QPushButton(QString::fromUtf8(caption), this),
                  new QLabel(this)};
        // Without auto-default, a focused list button does not become the default, so Enter is not
        // taken by a list button.
        item.button->setAutoDefault(false);
        // The row is the item's index, taken before the item is appended.
        const int row = int(items.size());
        grid->addWidget(item.button, row, 0);
        grid->addWidget(item.state, row, 1);
        const int module = number;
        // The counts are refreshed after Browse returns, so records added in the browser show at
        // once.
        connect(item.button, &QPushButton::clicked, this, [this, module] {
            TfBrowse browser(this->app(), this);
            browser.Browse(module, TfBrowse::DefaultButtons(), false);
            refresh();
        });
        items << item;
    }
    lPzs = new QLabel(this);
    // The PZS status spans both columns below the last list row.
    grid->addWidget(lPzs, int(items.size()), 0, 1, 2);
    auto* box = new QWidget(this);
    box->setLayout(grid);
    rows().addWide(box);
    finish();
    // Replaces the "Ďalej" set by finish, since this is the last step.
    bbOk->setText(QStringLiteral("&Dokončiť"));
    refresh();
}

void TfKontrolaf::refresh() {
    RecordReader records(app());
    for (Item& item : items) {
        Table* t = records.table(item.module);
        // A table that cannot be opened counts as zero records and shows as missing.
        const int n = t ? t->recordCount() : 0;
        item.state->setText(n > 0 ? QStringLiteral("hotovo (záznamov: %1)").arg(n)
                                  : QStringLiteral("chýba: zatiaľ žiadny záznam"));
    }
    // A KODPZS made only of spaces counts as missing.
    lPzs->setText(records.system(QStringLiteral("KODPZS")).trimmed().isEmpty()
                      ? QStringLiteral("Kód PZS chýba: doplňte ho príkazom Poskytovateľ.")
                      : QStringLiteral("Kód PZS: %1").arg(records.system(QStringLiteral("KODPZS"))));
}

} // namespace vidoraw
