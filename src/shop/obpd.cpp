/*
 * Builds and runs the entry form for one glasses record: client code, date, the eye data grid, and
 * codes for lenses, frame and contact lenses, each code shown with a display-only name beside it.
 * Bound edits are filled from table columns, and the names are worked out from the codes on every
 * load and after every successful pick or check. The pick keys open a lookup only while the record
 * is editable. AddGlassesForClient sets clientFixed_ around the base AddRecord, so that
 * proposeNewValues fills and locks the client code and focusFirstField starts at the date. Once a
 * new record's client is known, takeOverDistances may copy the distance values from that client's
 * latest prescription.
 */
#include "shop/obpd.h"

#include "core/values.h"
#include "framework/tfbrowse.h"
#include "vouchers/eyedatagrid.h"
#include "vouchers/lensnames.h"
#include "vouchers/prescription.h"

#include <QLineEdit>

namespace vidoraw {

TfObpd::TfObpd(AppContext& app) : TfDbForm(app, kNumber) {
    setWindowTitle(QStringLiteral("Okuliare bez poukazu"));
    addCodeRow(QStringLiteral("Kód:"));
    eKodklient = rows().newEdit(0, 8);
    eKlient = rows().newEdit(0, 50);
    FormRows::makeDisplayOnly(eKlient);
    rows().addPairRow(QStringLiteral("Klient:"), eKodklient, QString(), eKlient);
    eDatum = rows().addRow(QStringLiteral("Dátum:"), 10, 11);
    eyes = new EyeDataGrid(this);
    rows().addWide(eyes);
    // Each type row pairs an editable code with a display-only name edit. The name edits are never
    // bound to a column, so only lookups and showNames fill them.
    auto codeAndName = [&](const QString& label, QLineEdit*& code, QLineEdit*& name) {
        code = rows().newEdit(0, 8);
        name = rows().newEdit(0, 30);
        FormRows::makeDisplayOnly(name);
        rows().addPairRow(label, code, QString(), name);
    };
    codeAndName(QStringLiteral("Šošovky:"), eKods, eNazovS);
    codeAndName(QStringLiteral("Rám:"), eKodr, eNazovR);
    eNazr = rows().addRow(QStringLiteral("Názov rámu:"), 60, 40);
    codeAndName(QStringLiteral("Kontaktné šošovky:"), eKodks, eNazovKs);
    finishLayout();

    bind(eKodklient, QStringLiteral("KODKLIENT"));
    bind(eDatum, QStringLiteral("DATUM"));
    eyes->bindTo(*this);
    bind(eKods, QStringLiteral("KODS"));
    bind(eKodr, QStringLiteral("KODR"));
    bind(eNazr, QStringLiteral("NAZR"));
    bind(eKodks, QStringLiteral("KODKS"));
    // The display-only name edits and eNazr are left out of this list.
    checkedFields = {eKodklient, eDatum, eyes->eDialky, eyes->eBlizko, eKods, eKodr, eKodks};
    eyes->moveWithinColumns(this);

    // The guard is evaluated when the key is pressed, not when the handler is set up. In view
    // mode, or when the code edit is read-only (as the client is after AddGlassesForClient), no
    // picker opens.
    auto pick = [this](QLineEdit* code, std::function<void()> run) {
        onPickKeys(code, [this, code, run] {
            if (recordMode != ModeView && !code->isReadOnly())
                run();
        });
    };
    // Only a successful pick refreshes the client text and tries to take over the distances; a
    // cancelled pick leaves both as they were.
    pick(eKodklient, [this] {
        if (LookupOrPick(this->app(), module::kKlient, "KOD", "KOD", PickMode::Pick, nullptr,
                         eKodklient)) {
            eKlient->setText(ClientText(this->app(), eKodklient->text()));
            takeOverDistances();
        }
    });
    pick(eKods, [this] {
        LookupOrPick(this->app(), module::kTypskl, "KOD", "NAZOV", PickMode::Pick, eNazovS, eKods);
    });
    pick(eKodr, [this] {
        LookupOrPick(this->app(), module::kTypram, "KOD", "NAZOV", PickMode::Pick, eNazovR, eKodr);
    });
    // Unlike the lens and frame lookups, this one fills no name edit itself. The name comes from
    // ContactLensTypeName after the pick succeeds.
    pick(eKodks, [this] {
        if (LookupOrPick(this->app(), module::kTypks, "KOD", "KOD", PickMode::Pick, nullptr,
                         eKodks))
            eNazovKs->setText(ContactLensTypeName(this->app(), eKodks->text()));
    });
    DefineList();
}

// Each eye field is a six-character text column inserted between the distance integers and the
// type codes. The secondary index pairs client and date for the list's second order.
TableSchema TfObpd::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},    {"KODKLIENT", 'F', 0}, {"DATUM", 'D', 0},
                {"DIALKY", 'I', 0}, {"BLIZKO", 'I', 0}};
    for (const QString& eye : EyeFieldNames())
        s.fields << FieldDef{eye, 'A', 6};
    s.fields << FieldDef{"KODR", 'F', 0} << FieldDef{"KODS", 'F', 0} << FieldDef{"NAZR", 'A', 60}
             << FieldDef{"KODKS", 'F', 0};
    s.indexes = {IndexDef::Primary({"KOD"}),
                 IndexDef::Secondary("KodkDatum", {"KODKLIENT", "DATUM"}, true)};
    return s;
}

// The semicolon in an order field and in its search label splits a compound key, so
// "KODKLIENT;DATUM" gets one label per part.
void TfObpd::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "KODKLIENT;DATUM"};
    list.orderTitles = {"Kód", "Kód klienta a dátum"};
    list.searchLabels = {"Kód:", "Kód klienta:;Dátum:"};
    list.printFields = {"KOD", "KODKLIENT"};
    list.printTitles = {"Kód", "Kód klienta"};
    list.listTitle = QStringLiteral("Zoznam okuliarov bez poukazu");
    list.printHeading = {list.listTitle};
    list.finish();
}

// A blank code or a failed lookup yields an empty string. Otherwise v holds the seven columns in
// request order, and the result joins the three name parts, then the birth number, then the last
// three fields.
QString TfObpd::ClientText(AppContext& app, const QString& clientCode) {
    QStringList v;
    if (clientCode.trimmed().isEmpty() ||
        !LookupFields(app, module::kKlient, QStringLiteral("KOD"), {clientCode.trimmed()},
                      {QStringLiteral("PRIEZVISK"), QStringLiteral("MENO"), QStringLiteral("TITUL"),
                       QStringLiteral("RODCIS"), QStringLiteral("STATPOI"), QStringLiteral("ICPOI"),
                       QStringLiteral("POHLPOI")},
                      v))
        return QString();
    return JoinName(JoinName(v[0], v[1], v[2]), v[3], JoinName(v[4], v[5], v[6]));
}

// None of these names is stored in the record, so they are rebuilt from the codes each time a
// record is loaded.
void TfObpd::showNames() {
    eKlient->setText(ClientText(app(), eKodklient->text()));
    eNazovS->setText(LensTypeName(app(), eKods->text()));
    eNazovR->setText(FrameTypeName(app(), eKodr->text()));
    eNazovKs->setText(ContactLensTypeName(app(), eKodks->text()));
}

void TfObpd::LoadFields() {
    TfDbForm::LoadFields();
    showNames();
}

// Clearing the flag makes an ordinary add leave the client code editable and start focus at the
// client.
int TfObpd::AddRecord() {
    clientFixed_ = false;
    return TfDbForm::AddRecord();
}

int TfObpd::CopyRecord() {
    clientFixed_ = false;
    return TfDbForm::CopyRecord();
}

// Returns true only when the base add reports 1. The flag is cleared and the client edit is made
// writable again on every outcome, because proposeNewValues locked it.
bool TfObpd::AddGlassesForClient(qint64 clientCode) {
    clientFixed_ = true;
    fixedClient_ = clientCode;
    const bool ok = TfDbForm::AddRecord() == 1;
    clientFixed_ = false;
    eKodklient->setReadOnly(false);
    return ok;
}

// The names are cleared for every new record. In fixed-client mode, recordMode is set to ModeAdd
// here because takeOverDistances does nothing in any other mode.
void TfObpd::proposeNewValues() {
    for (QLineEdit* e : {eKlient, eNazovS, eNazovR, eNazovKs})
        e->clear();
    if (!clientFixed_)
        return;
    recordMode = ModeAdd;
    eKodklient->setText(QString::number(fixedClient_));
    eKodklient->setReadOnly(true);
    eKlient->setText(ClientText(app(), eKodklient->text()));
    takeOverDistances();
}

void TfObpd::focusFirstField() {
    focusField(clientFixed_ ? eDatum : eKodklient);
}

// Copies only when both distance edits are blank or "0", and only nonzero source values. Example:
// eDialky "0", eBlizko "" and client "125"; the latest prescription has dialky "3" and blizko "0",
// so eDialky becomes "3" and eBlizko stays empty.
void TfObpd::takeOverDistances() {
    if (recordMode != ModeAdd)
        return;
    const auto zero = [](QLineEdit* e) {
        const QString t = e->text().trimmed();
        return t.isEmpty() || t == QLatin1String("0");
    };
    if (!zero(eyes->eDialky) || !zero(eyes->eBlizko))
        return;
    double code = 0;
    // The client code is parsed as a decimal and truncated to an integer; unparsable text stops
    // the copy.
    if (!DecimalFromText(eKodklient->text().trimmed(), code))
        return;
    const std::optional<Prescription> p = LatestPrescriptionOf(app(), qint64(code));
    if (!p)
        return;
    for (const auto& [from, to] :
         {std::pair{p->dialky, eyes->eDialky}, std::pair{p->blizko, eyes->eBlizko}})
        if (!from.trimmed().isEmpty() && from.trimmed() != QLatin1String("0"))
            to->setText(from.trimmed());
}

// The code is trimmed first. A code that is not found clears the client text and fails the field.
bool TfObpd::checkClient() {
    trimmedText(eKodklient);
    if (!LookupOrPick(app(), module::kKlient, "KOD", "KOD", PickMode::LookUp, nullptr,
                      eKodklient)) {
        eKlient->clear();
        return false;
    }
    eKlient->setText(ClientText(app(), eKodklient->text()));
    takeOverDistances();
    return true;
}

// An empty type code is allowed and clears its name. The contact-lens lookup has no name edit, so
// its name is filled separately after a match.
bool TfObpd::checkTypeCode(QLineEdit* code, QLineEdit* name, int module) {
    if (trimmedText(code).isEmpty()) {
        name->clear();
        return true;
    }
    const bool contactLens = module == module::kTypks;
    if (!LookupOrPick(app(), module, "KOD", contactLens ? "KOD" : "NAZOV", PickMode::LookUp,
                      contactLens ? nullptr : name, code)) {
        name->clear();
        return false;
    }
    if (contactLens)
        name->setText(ContactLensTypeName(app(), code->text()));
    return true;
}

bool TfObpd::checkField(QWidget* control) {
    // A fixed client is accepted without a lookup, since it came from the caller and cannot be
    // edited.
    if (control == eKodklient)
        return clientFixed_ || checkClient();
    if (control == eDatum) {
        // The normalised, trimmed date is written back before the test, so the user sees what was
        // checked.
        const QString date = NormalizeDateSeparators(eDatum->text()).trimmed();
        eDatum->setText(date);
        if (!IsDateText(date, false)) {
            complain(QStringLiteral("Nesprávny dátum !"));
            return false;
        }
        return true;
    }
    if (control == eyes->eDialky || control == eyes->eBlizko)
        return CheckInteger(trimmedText(static_cast<QLineEdit*>(control)), control, true);
    if (control == eKods)
        return checkTypeCode(eKods, eNazovS, module::kTypskl);
    if (control == eKodr)
        return checkTypeCode(eKodr, eNazovR, module::kTypram);
    if (control == eKodks)
        return checkTypeCode(eKodks, eNazovKs, module::kTypks);
    return true;
}

} // namespace vidoraw
