/*
 * A database form for contract records: it lays out the edits, binds four of them to the columns
 * of the table whose schema it declares, and defines the list's orders and print columns. The
 * insurer name shown beside `KODPOI` is never stored. It is looked up in module `kPoist` by `CPOI`
 * when a record loads, and when a code is picked or checked. The pick and the check also copy that
 * insurer's `ICO` into the display-only but bound `ICOPOI` edit, so that value is saved with the
 * record. `checkField` validates the three edits listed in `checkedFields`.
 */
#include "vouchers/zmluvad.h"

#include "core/values.h"
#include "framework/tfbrowse.h"

#include <QLineEdit>

namespace vidoraw {

TfZmluvad::TfZmluvad(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód:"));
    eKodpoi = rows().newEdit(4, 6);
    eNazovPoi = rows().newEdit(40, 34);
    // `eNazovPoi` is display-only and never bound, so its text is not saved. `LoadFields` and
    // `AddRecord` refill or clear it.
    FormRows::makeDisplayOnly(eNazovPoi);
    rows().addPairRow(QStringLiteral("Kód poisťovne:"), eKodpoi, QStringLiteral("Názov"), eNazovPoi);
    ePlatnost = rows().addRow(QStringLiteral("Platnosť od:"), 10, 12);
    eIcopoi = rows().addRow(QStringLiteral("IČO poisťovne:"), 10, 12);
    FormRows::makeDisplayOnly(eIcopoi);
    eCiszml = rows().addRow(QStringLiteral("Číslo zmluvy:"), 25);
    finishLayout();

    bind(eKodpoi, QStringLiteral("KODPOI"));
    bind(ePlatnost, QStringLiteral("PLATNOST"));
    bind(eIcopoi, QStringLiteral("ICOPOI"));
    bind(eCiszml, QStringLiteral("CISZML"));
    // `eIcopoi` is left out of the checked fields because the user cannot type into it;
    // `copyInsurerIco` fills it.
    checkedFields = {eKodpoi, ePlatnost, eCiszml};
    // In `Pick` mode, `LookupOrPick` lets the user choose an insurer and fills the code and name
    // edits. The `ICO` is copied only when it returns true.
    onPickKeys(eKodpoi, [this] {
        if (LookupOrPick(this->app(), module::kPoist, "CPOI", "NAZOV", PickMode::Pick, eNazovPoi,
                         eKodpoi))
            copyInsurerIco();
    });
    DefineList();
}

TableSchema TfZmluvad::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},
                {"KODPOI", 'A', 4},
                {"PLATNOST", 'D', 0},
                {"ICOPOI", 'A', 10},
                {"CISZML", 'A', 25}};
    // `KOD` is the primary key. Every other column has its own secondary index, one per order that
    // `DefineList` offers.
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("Kodpoi", {"KODPOI"}, true),
                 IndexDef::Secondary("Platnost", {"PLATNOST"}, true),
                 IndexDef::Secondary("Icopoi", {"ICOPOI"}, true),
                 IndexDef::Secondary("Ciszml", {"CISZML"}, true)};
    return s;
}

void TfZmluvad::DefineList() {
    TfDbForm::DefineList();
    // The base's list definitions are cleared first, so only the five columns below remain.
    list.clear();
    list.orderFields = {"KOD", "KODPOI", "PLATNOST", "ICOPOI", "CISZML"};
    list.orderTitles = {"Kód", "Kód poisťovne", "Platnosť", "IČO poisťovne", "Číslo zmluvy"};
    list.printFields = {"KOD", "KODPOI", "PLATNOST", "ICOPOI", "CISZML"};
    list.printTitles = {"Kód", "Kód poi.", "Platnosť", "IČO poi.", "Číslo zmluvy"};
    list.listTitle = QStringLiteral("Zoznam zmlúv");
    list.printHeading = {list.listTitle};
    list.finish();
}

// The name edit is cleared before the base adds a record. It is unbound, so otherwise it would
// still show the previous record's insurer.
int TfZmluvad::AddRecord() {
    eNazovPoi->clear();
    return TfDbForm::AddRecord();
}

void TfZmluvad::LoadFields() {
    TfDbForm::LoadFields();
    QString name;
    const QString code = eKodpoi->text().trimmed();
    // An empty code skips the lookup, leaving the name edit empty.
    if (!code.isEmpty())
        LookupField(app(), module::kPoist, QStringLiteral("CPOI"), {code}, QStringLiteral("NAZOV"), name);
    eNazovPoi->setText(name);
}

// Overwrites `ICOPOI` on every call, so a changed insurer code replaces the earlier insurer's
// `ICO` rather than keeping it.
void TfZmluvad::copyInsurerIco() {
    QString ico;
    LookupField(app(), module::kPoist, QStringLiteral("CPOI"), {eKodpoi->text().trimmed()},
                QStringLiteral("ICO"), ico);
    eIcopoi->setText(ico);
}

bool TfZmluvad::checkField(QWidget* control) {
    if (control == eKodpoi) {
        trimmedText(eKodpoi);
        // In `LookUp` mode an unknown code rejects the field and clears the stale name; a known
        // one also refreshes the `ICO`.
        if (!LookupOrPick(app(), module::kPoist, "CPOI", "NAZOV", PickMode::LookUp, eNazovPoi, eKodpoi)) {
            eNazovPoi->clear();
            return false;
        }
        copyInsurerIco();
    } else if (control == ePlatnost) {
        // The normalized date is written back only when it differs from what was typed, and the
        // same text is then the one parsed.
        const QString text = TrimSpaces(NormalizeDateSeparators(ePlatnost->text()));
        if (text != ePlatnost->text())
            ePlatnost->setText(text);
        double days = 0;
        if (!ParseDate(text, days)) {
            complain(QStringLiteral("Nesprávny dátum !"));
            return false;
        }
    } else if (control == eCiszml) {
        if (trimmedText(eCiszml).isEmpty()) {
            complain(QStringLiteral("Čislo zmluvy nesmie byť prázdne!"));
            return false;
        }
    }
    // Any control other than these three is accepted unchecked.
    return true;
}

} // namespace vidoraw
