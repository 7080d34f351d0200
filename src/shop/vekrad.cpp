/*
 * Builds the card form: personal and address data, the eye grid, frame, lens, prescription and
 * other prices with a frame discount, computed totals, and free notes. Notes live in a separate
 * notes table keyed by the card's code. They are loaded in LoadFields, saved inside StoreFields
 * and removed before the card. Price edits are normalised and the totals recomputed on load and
 * whenever a price edit is left while editing. PrintCard prints a picture of the window, or saves
 * it as an A4 PDF when no printer is installed.
 */
#include "shop/vekrad.h"

#include "core/interaction.h"
#include "core/values.h"
#include "framework/desktopfile.h"
#include "framework/tfbrowse.h"
#include "shop/cardtotals.h"
#include "framework/notes.h"
#include "vouchers/eyedatagrid.h"
#include "vouchers/prescription.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

namespace vidoraw {

namespace {

// Today's date as text, produced by turning the current date into a day number and formatting
// that.
QString Today() { return FormatDate(DaysFromDate(QDate::currentDate())); }

QString Shown(double value) { return FloatAsText(value); }

} // namespace

TfVekrad::TfVekrad(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Poradie:"));
    eDatum = rows().addRow(QStringLiteral("Dátum zaradenia:"), 10, 11);
    FormRows::makeDisplayOnly(eDatum);
    ePriezvisk = rows().addRow(QStringLiteral("Priezvisko:"), 25);
    eMeno = rows().addRow(QStringLiteral("Meno:"), 15);
    eTelefon = rows().addRow(QStringLiteral("Telefón:"), 60, 40);
    eUlica = rows().newEdit(35, 24);
    eCislo = rows().newEdit(10, 8);
    rows().addPairRow(QStringLiteral("Ulica:"), eUlica, QStringLiteral("Číslo:"), eCislo);
    eObec = rows().addRow(QStringLiteral("Obec:"), 35);
    ePsc = rows().newEdit(5, 6);
    eDodposta = rows().newEdit(35, 20);
    FormRows::makeDisplayOnly(eDodposta);
    rows().addPairRow(QStringLiteral("PSČ:"), ePsc, QStringLiteral("Dodávacia pošta:"), eDodposta);
    eyes = new EyeDataGrid(this);
    rows().addWide(eyes);
    eRam = rows().addRow(QStringLiteral("Rám:"), 50, 40);

    // Without an argument a new edit is created. With one, the given edit is only right-aligned.
    auto price = [this](QLineEdit* display = nullptr) {
        QLineEdit* e = display ? display : rows().newEdit(20, 10);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    eCenar = price();
    eZlavarperc = price();
    // These two are display-only results of UpdateTotals. ePoZlave is not bound, so it exists only
    // on screen.
    eZlavarsuma = price(rows().newEdit(20, 10));
    ePoZlave = price(rows().newEdit(20, 10));
    for (QLineEdit* e : {eZlavarsuma, ePoZlave})
        FormRows::makeDisplayOnly(e);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(eCenar);
    row->addWidget(new QLabel(QStringLiteral("Zľava (%):"), this));
    row->addWidget(eZlavarperc);
    row->addWidget(new QLabel(QStringLiteral("Zľava (suma):"), this));
    row->addWidget(eZlavarsuma);
    row->addWidget(new QLabel(QStringLiteral("Cena po zľave:"), this));
    row->addWidget(ePoZlave);
    row->addStretch(1);
    rows().addRow(QStringLiteral("Cena rámu:"), row);
    eSkla = rows().newEdit(50, 30);
    eCenas = price();
    rows().addPairRow(QStringLiteral("Sklá:"), eSkla, QStringLiteral("Cena skiel:"), eCenas);
    eCenarecept = price();
    rows().addRow(QStringLiteral("Recept:"), eCenarecept);
    eIne = rows().newEdit(50, 30);
    eCenai = price();
    rows().addPairRow(QStringLiteral("Iné:"), eIne, QStringLiteral("Cena:"), eCenai);
    eCelkom = price(rows().newEdit(20, 10));
    FormRows::makeDisplayOnly(eCelkom);
    rows().addRow(QStringLiteral("Celkom:"), eCelkom);
    eNotes = new QPlainTextEdit(this);
    eNotes->setTabChangesFocus(true);
    eNotes->setFixedHeight(eNotes->fontMetrics().lineSpacing() * 5 + 12);
    eNotes->setMinimumWidth(eNotes->fontMetrics().averageCharWidth() * 60);
    rows().addRow(QStringLiteral("Poznámky:"), eNotes);
    finishLayout();
    bbOk->setText(QStringLiteral("&Uložiť"));
    // The print button is parented to the OK button's strip. It is placed first in the strip only
    // if that strip's layout is a QHBoxLayout.
    bTlac = new QPushButton(QStringLiteral("&Tlač"), bbOk->parentWidget());
    bTlac->setAutoDefault(false);
    bTlac->setMinimumWidth(90);
    if (auto* strip = qobject_cast<QHBoxLayout*>(bbOk->parentWidget()->layout()))
        strip->insertWidget(0, bTlac);
    connect(bTlac, &QPushButton::clicked, this, &TfVekrad::PrintCard);

    // A hidden edit that completes the address group returned by address(). It is never focused
    // and is cleared for each new card.
    eObecKey_ = new QLineEdit(this);
    eObecKey_->setVisible(false);
    eObecKey_->setFocusPolicy(Qt::NoFocus);

    bind(eDatum, QStringLiteral("DATUM"));
    bind(eMeno, QStringLiteral("MENO"));
    bind(ePriezvisk, QStringLiteral("PRIEZVISK"));
    bind(eTelefon, QStringLiteral("TELEFON"));
    bind(eUlica, QStringLiteral("ULICA"));
    bind(eCislo, QStringLiteral("CISLO"));
    bind(eObec, QStringLiteral("OBEC"));
    bind(ePsc, QStringLiteral("PSC"));
    bind(eDodposta, QStringLiteral("DODPOSTA"));
    eyes->bindTo(*this);
    bind(eRam, QStringLiteral("RAM"));
    bind(eCenar, QStringLiteral("CENAR"));
    bind(eZlavarperc, QStringLiteral("ZLAVARPERC"));
    bind(eZlavarsuma, QStringLiteral("ZLAVARSUMA"));
    bind(eSkla, QStringLiteral("SKLA"));
    bind(eCenas, QStringLiteral("CENAS"));
    bind(eCenarecept, QStringLiteral("CENARECEPT"));
    bind(eIne, QStringLiteral("INE"));
    bind(eCenai, QStringLiteral("CENAI"));
    bind(eCelkom, QStringLiteral("CELKOM"));
    // Every edit here that is not one of the named cases is checked as a price by checkField.
    checkedFields = {ePriezvisk, eMeno,       eObec,       ePsc,        eyes->eDialky,
                     eyes->eBlizko, eCenar,   eZlavarperc, eZlavarsuma, eCenas,
                     eCenarecept,   eCenai};

    // Both pickers work on the whole address group, so one pick can fill the municipality, the
    // postal code and the delivery post together.
    onPickKeys(eObec, [this] { PickMunicipality(this->app(), address()); });
    onPickKeys(ePsc, [this] { PickPostalCode(this->app(), address()); });
    DefineList();
}

TableSchema TfVekrad::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},       {"DATUM", 'D', 0},     {"MENO", 'A', 15},
                {"PRIEZVISK", 'A', 25}, {"TELEFON", 'A', 60}, {"ULICA", 'A', 35},
                {"CISLO", 'A', 10},     {"OBEC", 'A', 35},    {"PSC", 'A', 5},
                {"DODPOSTA", 'A', 35},  {"DIALKY", 'I', 0},   {"BLIZKO", 'I', 0}};
    for (const QString& eye : EyeFieldNames())
        s.fields << FieldDef{eye, 'A', 6};
    s.fields << FieldDef{"RAM", 'A', 50} << FieldDef{"CENAR", 'F', 0}
             << FieldDef{"ZLAVARPERC", 'F', 0} << FieldDef{"ZLAVARSUMA", 'F', 0}
             << FieldDef{"SKLA", 'A', 50} << FieldDef{"CENAS", 'F', 0}
             << FieldDef{"CENARECEPT", 'F', 0} << FieldDef{"INE", 'A', 50}
             << FieldDef{"CENAI", 'F', 0} << FieldDef{"CELKOM", 'F', 0};
    s.amountFields = {"CENAR", "ZLAVARSUMA", "CENAS", "CENARECEPT", "CENAI", "CELKOM"};
    s.indexes = {IndexDef::Primary({"KOD"}),
                 IndexDef::Secondary("Datum", {"DATUM"}, true),
                 IndexDef::Secondary("Priezvisk", {"PRIEZVISK"}, true),
                 IndexDef::Secondary("Meno", {"MENO"}, true),
                 IndexDef::Secondary("Psc", {"PSC"}, true),
                 IndexDef::Secondary("Ulica", {"ULICA"}, true),
                 IndexDef::Secondary("Obec", {"OBEC"}, true),
                 IndexDef::Secondary("Dodposta", {"DODPOSTA"}, true)};
    return s;
}

void TfVekrad::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "DATUM", "PRIEZVISK", "MENO", "PSC", "ULICA", "OBEC", "DODPOSTA"};
    list.orderTitles = {"Kód", "Dátum", "Priezvisko", "Meno", "PSČ", "Ulica", "Obec",
                        "Dodávacia pošta"};
    list.printFields = {"KOD", "DATUM", "PRIEZVISK", "MENO"};
    list.printTitles = {"Kód", "Dátum", "Priezvisko", "Meno"};
    list.listTitle = QStringLiteral("Zoznam kariet");
    list.printHeading = {list.listTitle};
    list.finish();
}

AddressEdits TfVekrad::address() const { return {eObec, ePsc, eDodposta, eObecKey_}; }

// Returns null when the notes module is missing or its table will not open. Each caller treats
// null as failure.
Table* TfVekrad::notesTable() {
    RecordModule* notes = app().registry.module(module::kKoment);
    return notes && notes->OpenTable() ? &notes->table() : nullptr;
}

// ---- Record operations ----

int TfVekrad::AddRecord() {
    // These widgets are not bound to columns, so the base add would leave the previous card's
    // values in them.
    eNotes->clear();
    ePoZlave->clear();
    eObecKey_->clear();
    return TfDbForm::AddRecord();
}

void TfVekrad::proposeNewValues() {
    // The text fields eSkla and eIne start as "0" too, like the numbers.
    eDatum->setText(Today());
    for (QLineEdit* e : {eyes->eDialky, eyes->eBlizko, eCenar, eZlavarperc, eZlavarsuma, ePoZlave,
                         eSkla, eCenas, eCenarecept, eIne, eCenai, eCelkom})
        e->setText(QStringLiteral("0"));
}

// The flag is read by LoadFields while the base copy loads the source record.
int TfVekrad::CopyRecord() {
    copying_ = true;
    const int r = TfDbForm::CopyRecord();
    copying_ = false;
    return r;
}

void TfVekrad::focusFirstField() { focusField(ePriezvisk); }

// Resetting here means the empty-name question is asked again each time the form is shown.
void TfVekrad::showEvent(QShowEvent* event) {
    emptyNameAccepted_ = false;
    TfDbForm::showEvent(event);
}

// The totals come after the base load because they are computed from the loaded prices. The notes
// are looked up by the record's code column.
void TfVekrad::LoadFields() {
    TfDbForm::LoadFields();
    UpdateTotals();
    FormMunicipalityKey(address());
    Table* notes = notesTable();
    eNotes->setPlainText(notes ? LoadNotes(*notes, table_.field(codeField).asInteger()) : QString());
    if (copying_)
        eDatum->setText(Today()); // a copy is a card opened today
}

void TfVekrad::StoreFields() {
    TfDbForm::StoreFields();
    Table* notes = notesTable();
    // The notes are keyed by the code as typed in eKod, truncated to an integer. A missing notes
    // table counts as a failure.
    double code = 0;
    // Inside the card's write lock: a failure here takes the card's save back with it.
    if (!notes || !DecimalFromText(eKod->text(), code) ||
        !SaveNotes(*notes, qint64(code), eNotes->toPlainText(), nullptr))
        table_.field(codeField).clear();
}

// The notes go first, and the card is removed only if that succeeded. Without a notes table
// nothing is removed.
bool TfVekrad::removeCurrentRecord() {
    Table* notes = notesTable();
    const qint64 code = table_.field(codeField).asInteger();
    return notes && RemoveNotes(*notes, code) && table_.remove();
}

// ---- Prices ----

void TfVekrad::UpdateTotals() {
    // Each input price is normalised, and written back only if that changed it, then parsed into
    // CardPrices. The discount amount, price after discount and total are then taken from
    // CardTotals.
    CardPrices p;
    const std::pair<QLineEdit*, double*> prices[] = {{eCenar, &p.frame},
                                                     {eZlavarperc, &p.discountPercent},
                                                     {eCenas, &p.lenses},
                                                     {eCenarecept, &p.prescription},
                                                     {eCenai, &p.other}};
    for (const auto& [edit, value] : prices) {
        const QString text = NormalizeDecimal(edit->text().trimmed());
        if (text != edit->text())
            edit->setText(text);
        *value = CardPrice(text);
    }
    const CardAmounts a = CardTotals(p);
    eZlavarsuma->setText(Shown(a.discount));
    ePoZlave->setText(Shown(a.afterDiscount));
    eCelkom->setText(Shown(a.total));
}

// Same normalisation as UpdateTotals, so the text that is checked is the text that is saved.
bool TfVekrad::checkPrice(QLineEdit* edit) {
    const QString text = NormalizeDecimal(edit->text().trimmed());
    if (text != edit->text())
        edit->setText(text);
    return CheckDecimal(text, edit);
}

// ---- Checks ----

bool TfVekrad::checkOnLeave(QWidget* control) {
    // Leaving the postal code derives the municipality key before the base check runs.
    if (control == ePsc && recordMode != ModeView)
        FormMunicipalityKey(address());
    const bool passed = TfDbForm::checkOnLeave(control);
    // The totals are recomputed even when the check failed, so they always match what the price
    // edits show.
    if (recordMode != ModeView &&
        (control == eCenar || control == eZlavarperc || control == eCenas ||
         control == eCenarecept || control == eCenai))
        UpdateTotals();
    return passed;
}

// The surname is required. An empty first name needs a confirmation, and an accepted answer holds
// until the form is next shown, while a refusal fails the field and asks again next time.
bool TfVekrad::checkField(QWidget* control) {
    if (control == ePriezvisk) {
        if (trimmedText(ePriezvisk).isEmpty()) {
            complain(QStringLiteral("Priezvisko nesmie byť prázdne!"));
            return false;
        }
        return true;
    }
    if (control == eMeno) {
        if (!trimmedText(eMeno).isEmpty() || emptyNameAccepted_)
            return true;
        emptyNameAccepted_ =
            AskConfirm(QStringLiteral("Meno klienta by nemalo byť prázdne! Mám aj napriek tomu "
                                      "pokračovať?"),
                       this) == 1;
        return emptyNameAccepted_;
    }
    if (control == eObec)
        return CheckMunicipality(app(), address());
    if (control == ePsc)
        return CheckPostalCode(app(), address());
    if (control == eyes->eDialky || control == eyes->eBlizko)
        return CheckInteger(trimmedText(static_cast<QLineEdit*>(control)), control, true);
    // Any other line edit that reaches this point is validated as a decimal price.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return checkPrice(e);
    return true;
}

// ---- Printing ----

namespace {

// The window's image as large as one page of the device allows.
bool DrawWindowImage(QPaintDevice& device, const QPixmap& image) {
    // The image is scaled to fit the page with its aspect ratio kept, and its own pixel
    // coordinates are mapped onto that area. Example: an 800×600 image on a 2000×3000 viewport is
    // drawn over 2000×1500 at the top left.
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    // Success is the result of end(), so a failed write to the device is reported too.
    return painter.end();
}

} // namespace

void TfVekrad::PrintCard() {
    if (AskConfirm(QStringLiteral("Mám naozaj vytlačiť formulár?"), this) != 1)
        return;
    ReportWriter& reports = app().reports;
    // The window is grabbed once and the same image goes to the PDF or the printer.
    const QPixmap image = grab();
    if (!reports.printerInstalled()) {
        // No printer: the card as PDF in the user's documents, shown by the desktop.
        const QString pdf = reports.NewPdfFileName();
        // The folder for the PDF is created first. A failed mkpath skips writing and counts as a
        // failure.
        bool saved = QDir().mkpath(QFileInfo(pdf).absolutePath());
        if (saved) {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            saved = DrawWindowImage(writer, image);
        }
        // An empty file is treated as a failed save even when drawing reported success.
        if (!saved || QFileInfo(pdf).size() == 0) {
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Nie je nainštalovaná žiadna tlačiareň a formulár sa "
                                      "nepodarilo uložiť ako PDF do %1.")
                           .arg(QDir::toNativeSeparators(pdf)),
                       NoticeKind::Error, this);
            return;
        }
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nie je nainštalovaná žiadna tlačiareň. Formulár je uložený "
                                  "ako PDF:\n%1")
                       .arg(QDir::toNativeSeparators(pdf)),
                   NoticeKind::Information, this);
        ShowOnDesktop(app(), pdf);
        return;
    }
    QPrinter& printer = reports.printer();
    // Cancelling the print dialog ends silently.
    if (!PrintDialog(printer, this))
        return;
    if (!DrawWindowImage(printer, image))
        ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Tlač sa nepodarila."),
                   NoticeKind::Error, this);
}

} // namespace vidoraw
