/*
 * Edits one voucher of an insurer's invoice batch in a database form, with the client, insurer,
 * doctor, diagnosis, lens and frame codes, the eye prescription grid and four optical aid lines.
 * The constructor builds the rows, binds the editors to table columns, fixes the order of checks
 * and wires the pick keys. Every record command except showing first passes permitted(), which
 * depends on the batch context set by setBatchContext. LoadFields fills the display-only boxes
 * through lookups, StoreFields stamps the invoice and batch codes on new records, and closeWithOk
 * remembers dates and the last client and doctor for the next voucher of a series. SetClientCodes
 * links stored vouchers to clients inside one write transaction.
 */
#include "vouchers/poukazvd.h"

#include "core/interaction.h"
#include "core/values.h"
#include "framework/systemrecord.h"
#include "framework/tfbrowse.h"
#include "vouchers/aidcode.h"
#include "vouchers/birthnumber.h"
#include "vouchers/clientkey.h"
#include "vouchers/cudzipoistenecf.h"
#include "vouchers/eyedatagrid.h"
#include "vouchers/lensnames.h"
#include "vouchers/prescription.h"

#include <QAction>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace vidoraw {

namespace {

// An invalid date gives an empty string, so the box stays blank; a valid one is turned into a day
// count and formatted from that.
QString DateText(const QDate& date) {
    return date.isValid() ? FormatDate(DaysFromDate(date)) : QString();
}

// Each composite row of the form (several boxes and labels on one line) starts from one of these
// layouts with 6 pixels between items.
QHBoxLayout* Row() {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    return row;
}

// Shown by fillFromFrequent when the registry has no factory for module::kCispou.
const QString kFrequentMissing = QStringLiteral("Zoznam častých poukazov nie je k dispozícii.");

} // namespace

// buildLayout has to run first: every bind below takes an editor pointer that buildLayout creates.
TfPoukazvd::TfPoukazvd(AppContext& app, int number) : TfDbForm(app, number) {
    buildLayout();

    // Each bind ties an editor to the column of that name; the display-only boxes bound here
    // (client names, address, foreign insured key) are filled by lookups, not typed.
    bind(eRodcis, QStringLiteral("RODCIS"));
    bind(eStatpoi, QStringLiteral("STATPOI"));
    bind(eIcpoi, QStringLiteral("ICPOI"));
    bind(ePohlpoi, QStringLiteral("POHLPOI"));
    bind(eKodklient, QStringLiteral("KODKLIENT"));
    bind(eMeno, QStringLiteral("MENO"));
    bind(ePriezvisk, QStringLiteral("PRIEZVISK"));
    bind(eUlica, QStringLiteral("ULICA"));
    bind(eCislo, QStringLiteral("CISLO"));
    bind(eObec, QStringLiteral("OBEC"));
    bind(ePsc, QStringLiteral("PSC"));
    bind(eDodposta, QStringLiteral("DODPOSTA"));
    bind(eKodpoikl, QStringLiteral("KODPOIKL"));
    // The prescription grid binds its own boxes.
    eyes->bindTo(*this);
    bind(eKods, QStringLiteral("KODS"));
    bind(eKodr, QStringLiteral("KODR"));
    bind(eNazr, QStringLiteral("NAZR"));
    bind(eKodks, QStringLiteral("KODKS"));
    bind(eKodlek, QStringLiteral("KODLEK"));
    bind(eKodpoilek, QStringLiteral("KODPOILEK"));
    bind(eKodpec, QStringLiteral("KODPEC"));
    bind(eKoddiag, QStringLiteral("KODDIAG"));
    for (int i = 0; i < 4; ++i) {
        bind(lines[i].code, AidLineField("KODOP", i));
        bind(lines[i].count, AidLineField("POCET", i));
        bind(lines[i].insurer, AidLineField("SUMAPOI", i));
        bind(lines[i].patient, AidLineField("SUMAPAC", i));
    }
    bind(eDatum, QStringLiteral("DATUM"));
    bind(eDatumvyd, QStringLiteral("DATUMVYD"));

    // CheckFields validates in this order and stops at the first failure. eDatum has to stay after
    // the aid lines, because reaching eDatum is where CheckFields refuses a voucher with no aid
    // code.
    checkedFields = {eRodcis, eKodpoikl, eyes->eDialky, eyes->eBlizko, eKods, eKodr, eKodks,
                     eKodlek, eKoddiag};
    for (const AidLine& l : lines)
        checkedFields << l.code << l.count << l.insurer << l.patient;
    checkedFields << eDatum << eDatumvyd;

    // The prescription grid needs Up and Down for its columns.
    eyes->moveWithinColumns(this);

    // Pick keys on a code box run the action only outside view mode, so a record that is only
    // shown cannot be changed by a pick.
    auto pick = [this](QLineEdit* code, std::function<void()> run) {
        onPickKeys(code, [this, run] {
            if (recordMode != ModeView)
                run();
        });
    };
    pick(eRodcis, [this] { pickClient(); });
    pick(eKodpoikl, [this] {
        LookupOrPick(this->app(), module::kPoist, "CPOI", "NAZOV", PickMode::Pick, eNazovPoikl,
                     eKodpoikl);
    });
    // The doctor's insurer and old codes are copied into the voucher only when a doctor was
    // actually picked.
    pick(eKodlek, [this] {
        if (LookupOrPick(this->app(), module::kLekar, "KOD", "PRIEZVISK", PickMode::Pick, nullptr,
                         eKodlek))
            showDoctor(true);
    });
    pick(eKoddiag, [this] {
        LookupOrPick(this->app(), module::kDg, "KODD", "NAZOV", PickMode::Pick, eNazovDiag,
                     eKoddiag);
    });
    pick(eKods, [this] {
        LookupOrPick(this->app(), module::kTypskl, "KOD", "NAZOV", PickMode::Pick, eNazovS, eKods);
    });
    pick(eKodr, [this] {
        LookupOrPick(this->app(), module::kTypram, "KOD", "NAZOV", PickMode::Pick, eNazovR, eKodr);
    });
    // No name box is passed to the pick; the contact lens name comes from ContactLensTypeName
    // instead.
    pick(eKodks, [this] {
        if (LookupOrPick(this->app(), module::kTypks, "KOD", "NAZOV", PickMode::Pick, nullptr,
                         eKodks))
            eNazovKs->setText(ContactLensTypeName(this->app(), eKodks->text()));
    });
    for (int i = 0; i < 4; ++i) {
        // After a pick, the aid box checks the newly picked code of line i.
        pick(lines[i].code, [this, i] {
            if (LookupOrPick(this->app(), module::kOptpom, "KODPOM", "NAZOV", PickMode::Pick,
                             lines[i].name, lines[i].code))
                aids->checkCode(i);
        });
        // F5 on any of the four editable boxes of a line opens the frequent voucher list (see
        // eventFilter).
        for (QLineEdit* e : {lines[i].code, lines[i].count, lines[i].insurer, lines[i].patient})
            e->installEventFilter(this); // F5
    }
    // The list is defined last, after all bindings exist.
    DefineList();
}

void TfPoukazvd::buildLayout() {
    // The sequence number row stays hidden until setBatchContext gives a number above zero.
    addCodeRow(QStringLiteral("Kód:"));
    ePoradie = rows().newEdit(0, 6);
    FormRows::makeDisplayOnly(ePoradie);
    rows().addRow(QStringLiteral("Poradové číslo:"), ePoradie);
    rows().form->setRowVisible(ePoradie, false);

    eRodcis = rows().newEdit(11, 12);
    eStatpoi = rows().newEdit(3, 4);
    eIcpoi = rows().newEdit(20, 16);
    ePohlpoi = rows().newEdit(1, 2);
    // The foreign insured key is display-only here; it changes only through the F8 dialog or a
    // client pick.
    for (QLineEdit* e : {eStatpoi, eIcpoi, ePohlpoi})
        FormRows::makeDisplayOnly(e);
    QHBoxLayout* row = Row();
    row->addWidget(eRodcis);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Cudzí poistenec (F8):"), this));
    row->addWidget(eStatpoi);
    row->addWidget(eIcpoi);
    row->addWidget(ePohlpoi);
    row->addStretch(1);
    rows().addRow(QStringLiteral("Rodné číslo:"), row);

    // Client data is display-only: lookUpClient fills these twelve boxes from the client table.
    eKodklient = rows().newEdit(0, 6);
    eTitul = rows().newEdit(10, 6);
    eMeno = rows().newEdit(20, 12);
    ePriezvisk = rows().newEdit(30, 18);
    eUlica = rows().newEdit(30, 18);
    eCislo = rows().newEdit(10, 6);
    ePsc = rows().newEdit(5, 6);
    eObec = rows().newEdit(30, 16);
    eDodposta = rows().newEdit(30, 16);
    eMail = rows().newEdit(40, 20);
    eTel = rows().newEdit(20, 12);
    eMobil = rows().newEdit(25, 12);
    for (QLineEdit* e : {eKodklient, eTitul, eMeno, ePriezvisk, eUlica, eCislo, ePsc, eObec,
                         eDodposta, eMail, eTel, eMobil})
        FormRows::makeDisplayOnly(e);
    row = Row();
    for (QLineEdit* e : {eKodklient, eTitul, eMeno, ePriezvisk})
        row->addWidget(e);
    row->addStretch(1);
    rows().addRow(QStringLiteral("Klient:"), row);
    row = Row();
    for (QLineEdit* e : {eUlica, eCislo, ePsc, eObec, eDodposta})
        row->addWidget(e);
    row->addStretch(1);
    rows().addRow(QStringLiteral("Adresa:"), row);
    row = Row();
    row->addWidget(new QLabel(QStringLiteral("Mail:"), this));
    row->addWidget(eMail);
    row->addWidget(new QLabel(QStringLiteral("Telefón:"), this));
    row->addWidget(eTel);
    row->addWidget(new QLabel(QStringLiteral("Mobil:"), this));
    row->addWidget(eMobil);
    row->addStretch(1);
    rows().addRow(QString(), row);

    // The insurer code is typed or picked; its name is looked up.
    eKodpoikl = rows().newEdit(4, 6);
    eNazovPoikl = rows().newEdit(40, 34);
    FormRows::makeDisplayOnly(eNazovPoikl);
    rows().addPairRow(QStringLiteral("Poisťovňa:"), eKodpoikl, QString(), eNazovPoikl);

    eyes = new EyeDataGrid(this);
    rows().addWide(eyes);

    // Takes the member pointers by reference so it can assign them; used only while building,
    // which makes the by-reference capture hold.
    auto codeAndName = [&](const QString& label, QLineEdit*& code, QLineEdit*& name) {
        code = rows().newEdit(0, 8);
        name = rows().newEdit(0, 30);
        FormRows::makeDisplayOnly(name);
        rows().addPairRow(label, code, QString(), name);
    };
    codeAndName(QStringLiteral("Šošovky:"), eKods, eNazovS);
    codeAndName(QStringLiteral("Rám:"), eKodr, eNazovR);
    // The frame name is free text stored in NAZR, not looked up.
    eNazr = rows().addRow(QStringLiteral("Názov rámu:"), 60, 40);
    codeAndName(QStringLiteral("Kontaktné šošovky:"), eKodks, eNazovKs);

    eKodlek = rows().newEdit(0, 8);
    eMenoLek = rows().newEdit(0, 30);
    FormRows::makeDisplayOnly(eMenoLek);
    rows().addPairRow(QStringLiteral("Lekár:"), eKodlek, QString(), eMenoLek);
    // These doctor codes are display-only and filled by showDoctor.
    eKodnewLek = rows().newEdit(9, 10);
    eKodpzsLek = rows().newEdit(12, 13);
    eKodpoilek = rows().newEdit(4, 5);
    eKodpec = rows().newEdit(11, 12);
    for (QLineEdit* e : {eKodnewLek, eKodpzsLek, eKodpoilek, eKodpec})
        FormRows::makeDisplayOnly(e);
    row = Row();
    row->addWidget(new QLabel(QStringLiteral("Nový kód:"), this));
    row->addWidget(eKodnewLek);
    row->addWidget(new QLabel(QStringLiteral("Kód PZS:"), this));
    row->addWidget(eKodpzsLek);
    row->addWidget(new QLabel(QStringLiteral("Poisťovňa:"), this));
    row->addWidget(eKodpoilek);
    row->addWidget(new QLabel(QStringLiteral("Starý kód:"), this));
    row->addWidget(eKodpec);
    row->addStretch(1);
    rows().addRow(QString(), row);

    eKoddiag = rows().newEdit(6, 8);
    eNazovDiag = rows().newEdit(0, 40);
    FormRows::makeDisplayOnly(eNazovDiag);
    rows().addPairRow(QStringLiteral("Diagnóza:"), eKoddiag, QString(), eNazovDiag);

    // The aid box owns the four lines and the two sums; the form keeps the same editor pointers so
    // the rest of the file can reach them directly.
    aids = new AidLinesBox(app(), true, this);
    lines = aids->lines;
    eSpoluPoi = aids->insurerSum;
    eSpoluPac = aids->patientSum;
    rows().addWide(aids);

    eDatum = rows().newEdit(10, 11);
    eDatumvyd = rows().newEdit(10, 11);
    row = Row();
    row->addWidget(eDatum);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Výdaj:"), this));
    row->addWidget(eDatumvyd);
    row->addStretch(1);
    rows().addRow(QStringLiteral("Predpis:"), row);
    // finishLayout runs once, after every row has been added.
    finishLayout();
}

// The table definition has the voucher key KOD, the invoice and batch keys KODFA and KODDAV,
// client data, eye fields, per-line aid fields and dates.
TableSchema TfPoukazvd::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},        {"KODFA", 'F', 0},     {"KODDAV", 'F', 0},
                {"KODLEK", 'F', 0},     {"KODKLIENT", 'F', 0}, {"KODDIAG", 'A', 6},
                {"KODPEC", 'A', 11},    {"KODPOILEK", 'A', 4}, {"RODCIS", 'A', 11},
                {"KODPOIKL", 'A', 4},   {"TITUL", 'A', 10},    {"MENO", 'A', 20},
                {"PRIEZVISK", 'A', 30}, {"OBEC", 'A', 30},     {"ULICA", 'A', 30},
                {"CISLO", 'A', 10},     {"DODPOSTA", 'A', 30}, {"PSC", 'A', 5},
                {"DIALKY", 'I', 0},     {"BLIZKO", 'I', 0}};
    // Each eye field named by EyeFieldNames gets a 6-character column.
    for (const QString& eye : EyeFieldNames())
        s.fields << FieldDef{eye, 'A', 6};
    // The per-line columns are defined for indexes 0 to 4.
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("KODOP", i), 'A', 5};
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("SUMAPOI", i), 'F', 0};
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("SUMAPAC", i), 'F', 0};
    // amountFields lists both sums of each line, ten names in all for indexes 0 to 4.
    for (int i = 0; i < 5; ++i)
        s.amountFields << AidLineField("SUMAPOI", i) << AidLineField("SUMAPAC", i);
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("POCET", i), 'I', 0};
    s.fields << FieldDef{"DATUM", 'D', 0} << FieldDef{"DATUMVYD", 'D', 0}
             << FieldDef{"KODODLEK", 'A', 13} << FieldDef{"STATPOI", 'A', 3}
             << FieldDef{"ICPOI", 'A', 20} << FieldDef{"POHLPOI", 'A', 1} << FieldDef{"KODR", 'F', 0}
             << FieldDef{"KODS", 'F', 0} << FieldDef{"NAZR", 'A', 60} << FieldDef{"KODKS", 'F', 0};
    // Besides the primary key, three indexes begin with KODFA and KODDAV, so the vouchers of one
    // batch can be ordered by key, birth number or surname.
    s.indexes = {IndexDef::Primary({"KOD"}),
                 IndexDef::Secondary("Priezvisk", {"PRIEZVISK"}, true),
                 IndexDef::Secondary("Rodcis", {"RODCIS"}, true),
                 IndexDef::Secondary("KodfaKoddavKod", {"KODFA", "KODDAV", "KOD"}, true),
                 IndexDef::Secondary("KodfaKoddavRodcis", {"KODFA", "KODDAV", "RODCIS"}, true),
                 IndexDef::Secondary("KodfaKoddavPriezvisk", {"KODFA", "KODDAV", "PRIEZVISK"}, true),
                 IndexDef::Secondary("KodklientDatum", {"KODKLIENT", "DATUM"}, true)};
    return s;
}

// The base definition runs first; then the list is cleared and refilled for vouchers.
void TfPoukazvd::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "RODCIS", "PRIEZVISK"};
    list.orderTitles = {"Kód", "Rodné číslo", "Priezvisko"};
    list.printFields = list.orderFields;
    list.printTitles = list.orderTitles;
    list.fieldTitles = {{"KODFA", "Faktúra"}, {"KODDAV", "Dávka"}, {"PC", "Poradie"}};
    list.listTitle = QStringLiteral("Zoznam poukazov");
    list.printHeading = {list.listTitle};
    // Birth numbers that fail modulo 11 stand out while the system record asks for it.
    list.markField = QStringLiteral("RODCIS");
    // A cell passes unmarked when marking is off or the number is valid; with markBirthNumbers_
    // false every cell passes.
    list.markCell = [this](const QString& number) {
        return !markBirthNumbers_ || BirthNumberValid(number);
    };
    list.finish();
}

// The flag is read each time the list is prepared, so a change of RCMOD11 applies to the next
// list.
void TfPoukazvd::prepareList() { markBirthNumbers_ = SystemFlag(app(), QStringLiteral("RCMOD11")); }

// ---- Batch context and permissions ----

void TfPoukazvd::setBatchContext(const VoucherBatchContext& context) {
    // Remembered series dates belong to one invoice and batch; moving to another one drops them,
    // so the next proposal comes from the new context.
    if (context.invoiceCode != context_.invoiceCode || context.batchCode != context_.batchCode)
        seriesDates_.reset();
    context_ = context;
    // A sequence number of 0 or below clears and hides the row.
    ePoradie->setText(context_.sequenceNumber > 0 ? QString::number(context_.sequenceNumber)
                                                  : QString());
    rows().form->setRowVisible(ePoradie, context_.sequenceNumber > 0);
}

// After leaving a batch, add, copy, edit and delete are all refused until a new context allows
// changes again.
void TfPoukazvd::leaveBatch() {
    context_.mayChange = false;
    context_.sequenceNumber = 0;
    ePoradie->clear();
    rows().form->setRowVisible(ePoradie, false);
}

// Starting a series drops the dates of the last saved voucher, so the first voucher takes the
// context's dates.
void TfPoukazvd::beginAddingSeries() { seriesDates_.reset(); }

// The refusal notice is shown over the owning browser when there is one, otherwise over the main
// window.
bool TfPoukazvd::permitted(const QString& refusal) {
    if (context_.mayChange)
        return true;
    QWidget* owner = ownerBrowser ? ownerBrowser.data() : app().mainWindow;
    ShowNotice(QStringLiteral("Oznam"), refusal, NoticeKind::Information, owner);
    return false;
}

// Clears the boxes that are not bound to columns, so names of a previous record do not remain,
// then enables patient sums unless PACNIE is set.
void TfPoukazvd::prepareShowing() {
    clearShownOnly();
    // "A": the patient's payment is not read into vouchers; the amounts stay as loaded.
    const bool patientAmounts = !SystemFlag(app(), QStringLiteral("PACNIE"));
    for (const AidLine& l : lines)
        l.patient->setEnabled(patientAmounts);
}

// Everything cleared here is display-only or a sum; bound fields are left to the base form.
void TfPoukazvd::clearShownOnly() {
    for (QLineEdit* e : {eTitul, eMail, eTel, eMobil, eNazovPoikl, eNazovS, eNazovR, eNazovKs,
                         eMenoLek, eKodnewLek, eKodpzsLek, eNazovDiag, eSpoluPoi, eSpoluPac})
        e->clear();
    for (const AidLine& l : lines)
        l.name->clear();
}

// Each changing command checks permission first, then prepares the display-only boxes, then hands
// over to the base form.
int TfPoukazvd::AddRecord() {
    if (!permitted(QStringLiteral("Pridávanie poukazov je možné cez voľbu Faktúry | Faktúry "
                                  "poisťovne!")))
        return 0;
    prepareShowing();
    return TfDbForm::AddRecord();
}

int TfPoukazvd::CopyRecord() {
    if (!permitted(QStringLiteral("Pridávanie poukazov je možné cez voľbu Faktúry | Faktúry "
                                  "poisťovne!")))
        return 0;
    prepareShowing();
    return TfDbForm::CopyRecord();
}

int TfPoukazvd::EditRecord() {
    if (!permitted(QStringLiteral("Oprava poukazov je možné cez voľbu Faktúry | Faktúry "
                                  "poisťovne!")))
        return 0;
    prepareShowing();
    return TfDbForm::EditRecord();
}

int TfPoukazvd::DeleteRecord() {
    if (!permitted(QStringLiteral("Vymazávanie poukazov je možné cez voľbu Faktúry | Faktúry "
                                  "poisťovne!")))
        return 0;
    prepareShowing();
    return TfDbForm::DeleteRecord();
}

// Showing needs no permission.
int TfPoukazvd::ShowRecord() {
    prepareShowing();
    return TfDbForm::ShowRecord();
}

// Within a series, each new voucher proposes the dates of the previous saved one; otherwise the
// context's prescription and dispensing dates, blank if invalid.
void TfPoukazvd::proposeNewValues() {
    if (seriesDates_) {
        eDatum->setText(seriesDates_->first);
        eDatumvyd->setText(seriesDates_->second);
    } else {
        eDatum->setText(DateText(context_.prescriptionDate));
        eDatumvyd->setText(DateText(context_.dispensingDate));
    }
    // The aid box remembers the current texts before totals are computed.
    aids->rememberTexts();
    aids->updateTotals();
}

void TfPoukazvd::focusFirstField() { focusField(eRodcis); }

// After the base load, the client's current data is shown, or the voucher's stored names are kept
// when no client matches.
void TfPoukazvd::LoadFields() {
    TfDbForm::LoadFields();
    showClientOrKeepNames();
    QString name;
    // An empty insurer code skips the lookup and leaves the name blank; the same holds for the
    // diagnosis below.
    if (!eKodpoikl->text().trimmed().isEmpty())
        LookupField(app(), module::kPoist, QStringLiteral("CPOI"), {eKodpoikl->text().trimmed()},
                    QStringLiteral("NAZOV"), name);
    eNazovPoikl->setText(name);
    eNazovS->setText(LensTypeName(app(), eKods->text()));
    eNazovR->setText(FrameTypeName(app(), eKodr->text()));
    eNazovKs->setText(ContactLensTypeName(app(), eKodks->text()));
    // false keeps the KODPOILEK and KODPEC saved with the voucher instead of the doctor's current
    // values.
    showDoctor(false);
    name.clear();
    if (!eKoddiag->text().trimmed().isEmpty())
        LookupField(app(), module::kDg, QStringLiteral("KODD"), {eKoddiag->text().trimmed()},
                    QStringLiteral("NAZOV"), name);
    eNazovDiag->setText(name);
    // Shows the names of all four aid lines, then remembers the texts and recomputes the sums.
    for (int i = 0; i < 4; ++i)
        aids->showName(i);
    aids->rememberTexts();
    aids->updateTotals();
}

// Only new vouchers are stamped with the invoice and batch codes; an edit keeps the ones stored.
void TfPoukazvd::StoreFields() {
    TfDbForm::StoreFields();
    if (recordMode == ModeAdd) {
        table_.field(QStringLiteral("KODFA")).setValue(context_.invoiceCode);
        table_.field(QStringLiteral("KODDAV")).setValue(context_.batchCode);
    }
}

bool TfPoukazvd::closeWithOk() {
    // The mode is taken before saving, so series data below is remembered only for a voucher that
    // was added.
    const bool adding = recordMode == ModeAdd;
    if (!TfDbForm::closeWithOk())
        return false;
    if (adding) {
        // These feed proposeNewValues for the next voucher and F9 (recallLast).
        seriesDates_ = std::make_pair(eDatum->text(), eDatumvyd->text());
        lastRodcis_ = eRodcis->text();
        lastKodlek_ = eKodlek->text();
    }
    return true;
}

// ---- Keys ----

bool TfPoukazvd::eventFilter(QObject* watched, QEvent* event) {
    // Keys act only outside view mode and only without modifiers.
    if (event->type() == QEvent::KeyPress && recordMode != ModeView) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() == Qt::NoModifier) {
            if (watched == eRodcis && k->key() == Qt::Key_F8) {
                foreignInsured();
                return true;
            }
            if (watched == eRodcis && k->key() == Qt::Key_F9) {
                recallLast();
                return true;
            }
            // lineOf is tested for -1 before it indexes lines; the name box of a line is excluded.
            if (k->key() == Qt::Key_F5 && aids->lineOf(watched) >= 0 &&
                watched != lines[aids->lineOf(watched)].name) {
                fillFromFrequent();
                return true;
            }
        }
    }
    // Every other event goes to the base filter.
    return TfDbForm::eventFilter(watched, event);
}

// The dialog opens with the current foreign key; cancelling leaves all three boxes unchanged, and
// accepted values are trimmed.
void TfPoukazvd::foreignInsured() {
    TfCudziPoistenecf dialog(app(), this);
    dialog.eStat->setText(eStatpoi->text());
    dialog.eIc->setText(eIcpoi->text());
    dialog.ePohlavie->setText(ePohlpoi->text());
    dialog.centreOver(this);
    if (dialog.showModal() != QDialog::Accepted)
        return;
    eStatpoi->setText(dialog.eStat->text().trimmed());
    eIcpoi->setText(dialog.eIc->text().trimmed());
    ePohlpoi->setText(dialog.ePohlavie->text().trimmed());
    // The key changed: the client is the one of the new key, or none.
    lookUpClient(recordMode == ModeAdd);
}

// F9 does nothing until a voucher has been added; otherwise it restores both the last birth number
// and the last doctor, copying the doctor's current codes.
void TfPoukazvd::recallLast() {
    if (lastRodcis_.isEmpty() && lastKodlek_.isEmpty())
        return;
    eRodcis->setText(lastRodcis_);
    eKodlek->setText(lastKodlek_);
    lookUpClient(recordMode == ModeAdd);
    showDoctor(true);
}

// Restores the normal colour of the birth number box only when a client was picked.
void TfPoukazvd::pickClient() {
    if (pickClientFromList())
        paintField(eRodcis, Colour::Normal);
}

// Also used as the fallback of a failed birth number check, so a bad number opens the client list;
// false when nothing is picked or the client module is absent.
bool TfPoukazvd::pickClientFromList() {
    if (!LookupOrPick(app(), module::kKlient, "RODCIS", "RODCIS", PickMode::Pick, nullptr, eRodcis))
        return false;
    // The pick list leaves the client's table on the picked client.
    RecordModule* clients = app().registry.module(module::kKlient);
    if (!clients)
        return false;
    Table& t = clients->table();
    // The four key fields come from the client table's current record, then the client boxes are
    // refilled from that key.
    eRodcis->setText(t.field(QStringLiteral("RODCIS")).asString());
    eStatpoi->setText(t.field(QStringLiteral("STATPOI")).asString());
    eIcpoi->setText(t.field(QStringLiteral("ICPOI")).asString());
    ePohlpoi->setText(t.field(QStringLiteral("POHLPOI")).asString());
    lookUpClient(recordMode == ModeAdd);
    return true;
}

// Fills the aid lines from a picked frequent voucher; the frequent table's order is saved before
// browsing and restored afterwards whether or not a row was picked.
void TfPoukazvd::fillFromFrequent() {
    if (!app().registry.hasFactory(module::kCispou)) {
        ShowNotice(QStringLiteral("Oznam"), kFrequentMissing, NoticeKind::Information, this);
        return;
    }
    RecordModule* frequent = app().registry.module(module::kCispou);
    if (!frequent || !frequent->OpenTable())
        return;
    TfBrowse picker(app(), this);
    const QString order = frequent->table().order();
    const bool picked = picker.Browse(module::kCispou, TfBrowse::DefaultButtons(), true);
    Table& t = frequent->table();
    if (picked) {
        const bool patientAmounts = lines[0].patient->isEnabled();
        // A stored "0" is shown as an empty box, so unused counts and sums stay blank.
        auto value = [&](const char* name, int line) {
            const QString v = t.field(AidLineField(name, line)).asString();
            return v == QLatin1String("0") ? QString() : v;
        };
        for (int i = 0; i < 4; ++i) {
            lines[i].code->setText(value("KODOP", i));
            lines[i].count->setText(value("POCET", i));
            lines[i].insurer->setText(value("SUMAPOI", i));
            // Patient sums are copied only when their boxes are enabled, which follows PACNIE.
            if (patientAmounts)
                lines[i].patient->setText(value("SUMAPAC", i));
            aids->showName(i);
        }
        aids->rememberTexts();
        // Only the first line's boxes are checked and coloured here; focus then moves on to the
        // prescription date.
        for (QLineEdit* e : {lines[0].code, lines[0].count, lines[0].insurer, lines[0].patient})
            paintField(e, checkField(e) ? Colour::Normal : Colour::Incorrect);
        focusField(eDatum);
    }
    (void)t.setOrder(order);
}

// ---- Checks ----

bool TfPoukazvd::CheckFields() {
    // Walks checkedFields in order; the first failing box is marked and the rest are not checked.
    for (QWidget* c : checkedFields) {
        // On reaching eDatum, all four aid code boxes are tested; if every one is empty the
        // voucher is refused.
        if (c == eDatum && std::all_of(lines.begin(), lines.end(), [](const AidLine& l) {
                return l.code->text().trimmed().isEmpty();
            })) {
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Poukaz neobsahuje ani jednu optickú pomôcku!"),
                       NoticeKind::Error, this);
            failField(lines[3].code);
            return false;
        }
        if (!checkField(c)) {
            failField(c);
            return false;
        }
    }
    return true;
}

// Each box is checked by its own rule; boxes not named here are passed to the aid box with
// complain as the error callback.
bool TfPoukazvd::checkField(QWidget* control) {
    // A failed birth number check falls back to the client list; picking a client counts as
    // passing.
    if (control == eRodcis)
        return checkBirthNumber() || pickClientFromList();
    if (control == eKodpoikl)
        return checkInsurer();
    if (control == eyes->eDialky || control == eyes->eBlizko)
        return checkDistance(static_cast<QLineEdit*>(control));
    if (control == eKods)
        return checkListCode(eKods, eNazovS, module::kTypskl);
    if (control == eKodr)
        return checkListCode(eKodr, eNazovR, module::kTypram);
    if (control == eKodks)
        return checkContactLensType();
    if (control == eKodlek)
        return checkDoctor();
    if (control == eKoddiag)
        return checkDiagnosis();
    if (control == eDatum || control == eDatumvyd)
        return checkDate(static_cast<QLineEdit*>(control));
    return aids->checkField(control, [this](const QString& text) { complain(text); });
}

// A voucher with a foreign insured number skips the birth number check and the client lookup.
bool TfPoukazvd::checkBirthNumber() {
    // A foreign insured person is identified by the number the insurer abroad gave.
    if (!eIcpoi->text().trimmed().isEmpty())
        return true;
    if (!CheckBirthNumberEdit(eRodcis, this))
        return false;
    return lookUpClient(recordMode == ModeAdd);
}

// Finds the client by the four trimmed key values. fields and shown must stay in the same order,
// because v[i] goes into shown[i].
bool TfPoukazvd::lookUpClient(bool takeDistances) {
    const ClientKey key{eRodcis->text().trimmed(), eStatpoi->text().trimmed(),
                        eIcpoi->text().trimmed(), ePohlpoi->text().trimmed()};
    static const QStringList fields = {"KOD",   "TITUL", "MENO", "PRIEZVISK", "ULICA", "CISLO",
                                       "OBEC",  "PSC",   "DODPOSTA", "MAIL", "TEL",   "MOBIL"};
    QStringList v;
    const QList<QLineEdit*> shown{eKodklient, eTitul, eMeno, ePriezvisk, eUlica, eCislo,
                                  eObec,      ePsc,   eDodposta, eMail, eTel,  eMobil};
    // No client clears all twelve boxes and answers false.
    if (!FindClient(app(), key, fields, v)) {
        for (QLineEdit* e : shown)
            e->clear();
        return false;
    }
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setText(v[i]);
    const auto zero = [](QLineEdit* e) {
        const QString t = e->text().trimmed();
        return t.isEmpty() || t == QLatin1String("0");
    };
    // Distances are taken from the client's latest prescription only when both boxes are empty or
    // "0"; a prescription value that is empty or "0" does not overwrite its box.
    if (takeDistances && zero(eyes->eDialky) && zero(eyes->eBlizko)) {
        double code = 0;
        // v[0] is the client's KOD; it has to parse as a number to find the prescription.
        if (DecimalFromText(v[0], code)) {
            if (const std::optional<Prescription> p = LatestPrescriptionOf(app(), qint64(code))) {
                for (const auto& [from, to] : {std::pair{p->dialky, eyes->eDialky},
                                               std::pair{p->blizko, eyes->eBlizko}})
                    if (!from.trimmed().isEmpty() && from.trimmed() != QLatin1String("0"))
                        to->setText(from.trimmed());
            }
        }
    }
    return true;
}

// The stored names are read before the lookup, because a failed lookUpClient clears them.
void TfPoukazvd::showClientOrKeepNames() {
    // A voucher keeps the names it was saved with when its client is gone (or was never kept,
    // as for some foreign insured persons): they are the voucher's own data.
    const QStringList kept{eMeno->text(),     ePriezvisk->text(), eUlica->text(), eCislo->text(),
                           eObec->text(),     ePsc->text(),       eDodposta->text()};
    if (lookUpClient(false))
        return;
    const QList<QLineEdit*> names{eMeno, ePriezvisk, eUlica, eCislo, eObec, ePsc, eDodposta};
    for (int i = 0; i < names.size(); ++i)
        names[i]->setText(kept[i]);
}

// Looks up the insurer name; a missing code clears the name and fails the check.
bool TfPoukazvd::checkInsurer() {
    trimmedText(eKodpoikl);
    if (!LookupOrPick(app(), module::kPoist, "CPOI", "NAZOV", PickMode::LookUp, eNazovPoikl,
                      eKodpoikl)) {
        eNazovPoikl->clear();
        return false;
    }
    return true;
}

bool TfPoukazvd::checkDistance(QLineEdit* edit) {
    // The box holds four characters: whatever passes fits the table's field.
    return CheckInteger(trimmedText(edit), edit, true);
}

// An empty code is allowed and clears the name; a code not found clears the name and fails.
bool TfPoukazvd::checkListCode(QLineEdit* code, QLineEdit* name, int module) {
    if (trimmedText(code).isEmpty()) {
        name->clear();
        return true;
    }
    if (!LookupOrPick(app(), module, "KOD", "NAZOV", PickMode::LookUp, name, code)) {
        name->clear();
        return false;
    }
    return true;
}

// After a successful lookup, the contact lens name is replaced by ContactLensTypeName's text.
bool TfPoukazvd::checkContactLensType() {
    const bool ok = checkListCode(eKodks, eNazovKs, module::kTypks);
    if (ok)
        eNazovKs->setText(ContactLensTypeName(app(), eKodks->text()));
    return ok;
}

// A doctor not found clears the name and all four codes; a found one shows them and copies the
// codes into the voucher.
bool TfPoukazvd::checkDoctor() {
    trimmedText(eKodlek);
    if (!LookupOrPick(app(), module::kLekar, "KOD", "PRIEZVISK", PickMode::LookUp, nullptr,
                      eKodlek)) {
        for (QLineEdit* e : {eMenoLek, eKodpoilek, eKodpec, eKodnewLek, eKodpzsLek})
            e->clear();
        return false;
    }
    showDoctor(true);
    return true;
}

// Looks up six doctor fields in this order; when the code is empty or not found, six empty strings
// keep v[0] to v[5] valid.
void TfPoukazvd::showDoctor(bool copyCodes) {
    QStringList v;
    const QString code = eKodlek->text().trimmed();
    const bool found = !code.isEmpty() &&
                       LookupFields(app(), module::kLekar, QStringLiteral("KOD"), {code},
                                    {"MENO", "PRIEZVISK", "KODNEW", "KODPZSNEW", "KODPOI", "KODP"},
                                    v);
    if (!found)
        v = QStringList(6, QString());
    // The name is joined without a title.
    eMenoLek->setText(JoinName(QString(), v[0], v[1]));
    eKodnewLek->setText(v[2]);
    eKodpzsLek->setText(v[3]);
    // The voucher keeps the doctor's codes of the day the doctor was chosen.
    if (copyCodes) {
        eKodpoilek->setText(v[4]);
        eKodpec->setText(v[5]);
    }
}

bool TfPoukazvd::checkDiagnosis() {
    // Diagnosis codes are kept in capitals.
    const QString code = eKoddiag->text().trimmed().toUpper();
    // The box is rewritten only when the capitalised, trimmed text differs.
    if (code != eKoddiag->text())
        eKoddiag->setText(code);
    if (!LookupOrPick(app(), module::kDg, "KODD", "NAZOV", PickMode::LookUp, eNazovDiag,
                      eKoddiag)) {
        eNazovDiag->clear();
        return false;
    }
    return true;
}

// Normalises separators and spaces, writes the text back only if it changed, and accepts it only
// if ParseDate can read it; the day count itself is not used.
bool TfPoukazvd::checkDate(QLineEdit* edit) {
    const QString text = TrimSpaces(NormalizeDateSeparators(edit->text()));
    if (text != edit->text())
        edit->setText(text);
    double days = 0;
    if (!ParseDate(text, days)) {
        complain(QStringLiteral("Nesprávny dátum !"));
        return false;
    }
    return true;
}

// ---- List commands ----

QList<QAction*> TfPoukazvd::otherCommands(TfBrowse* browser, QObject* parent) {
    // Adds a separator and the client code command after the base commands; the actions belong to
    // parent.
    QList<QAction*> out = TfDbForm::otherCommands(browser, parent);
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    auto* codes = new QAction(QStringLiteral("Nastavenie &kódov klientov"), parent);
    codes->setStatusTip(QStringLiteral("Nastaví kódy klientom do poukazov"));
    connect(codes, &QAction::triggered, this, [this, browser] { SetClientCodes(browser); });
    out << separator << codes;
    return out;
}

// Goes ahead only when the confirmation answers 1; notices are shown over the browser when one is
// given.
void TfPoukazvd::SetClientCodes(TfBrowse* browser) {
    QWidget* owner = browser ? static_cast<QWidget*>(browser) : this;
    if (AskConfirm(QStringLiteral("Mám naozaj nastaviť kódy klientov?"), owner) != 1)
        return;
    if (!OpenTable())
        return;
    Database* db = table_.database();
    // A cursor of its own: the list keeps its order and current record. One transaction: a
    // failure half way links nothing.
    WriteLock lock(*db);
    // A second cursor on the same table, in birth number order.
    Table vouchers(db, table_.tableName());
    bool ok = lock.ok() && vouchers.open() && vouchers.setOrder(QStringLiteral("RODCIS"));
    // Every bookmark is collected first; the second pass visits and edits them.
    QList<qint64> rows;
    if (ok)
        for (vouchers.first(); !vouchers.eof(); vouchers.next())
            rows << vouchers.bookmark();
    int linked = 0;
    // Once ok is false the loop stops at the next row; vouchers that already have a non-zero
    // KODKLIENT are skipped.
    for (qint64 row : rows) {
        if (!ok)
            break;
        ok = vouchers.gotoBookmark(row);
        if (!ok || vouchers.field(QStringLiteral("KODKLIENT")).asFloat() != 0)
            continue;
        const ClientKey key{vouchers.field(QStringLiteral("RODCIS")).asString().trimmed(),
                            vouchers.field(QStringLiteral("STATPOI")).asString().trimmed(),
                            vouchers.field(QStringLiteral("ICPOI")).asString().trimmed(),
                            vouchers.field(QStringLiteral("POHLPOI")).asString().trimmed()};
        // An empty birth number names nobody.
        QStringList client;
        // A voucher is linked only when its key finds a client; the client's KOD is then written.
        if (key.rodcis.isEmpty() || !FindClient(app(), key, {QStringLiteral("KOD")}, client))
            continue;
        // Edit, set and post are chained; any false ends the walk and leads to rollback.
        ok = vouchers.edit() &&
             vouchers.field(QStringLiteral("KODKLIENT")).setAsString(client.value(0)) &&
             vouchers.post();
        // Counts only vouchers whose new client code was posted.
        if (ok)
            ++linked;
    }
    // Commits only if every step succeeded; otherwise the pending edit is cancelled, the
    // transaction is rolled back and nothing is reported as linked.
    ok = ok && lock.commit();
    if (!ok) {
        vouchers.cancel();
        lock.rollback();
        ShowNotice(QStringLiteral("Chyba!"), saveErrorText(), NoticeKind::Error, owner);
    }
    // The form's own table is refreshed and put back on the record it was on; the browser is
    // refreshed whether or not the run succeeded.
    const qint64 at = table_.bookmark();
    table_.refresh();
    (void)table_.gotoBookmark(at);
    if (browser)
        browser->RefreshStep();
    // The success notice reports how many vouchers were linked.
    if (ok)
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nstavenie kódov klientov ukončené. Nastavili sme: %1 kódov.")
                       .arg(linked),
                   NoticeKind::Information, owner);
}

} // namespace vidoraw
