/*
 * Edits the municipalities list: name, postal code and district, with the post office shown from
 * the postal-code list. Each record carries NAZOVPSC, derived from the trimmed name and PSC by
 * MunicipalityKey, and CheckFields refuses a record whose key, built from the edits, already
 * exists. The post office is not stored. The form looks it up on load and on PSC checks, and a
 * calculated field Posta does the same for the table's rows.
 */
#include "codelists/obecd.h"

#include "core/interaction.h"
#include "core/values.h"
#include "framework/tfbrowse.h"

#include <QLineEdit>

namespace vidoraw {

QString MunicipalityKey(const QString& name, const QString& postalCode) {
    // The name goes through PadRight with 35, the width of NAZOV, before the PSC is appended; 35
    // plus the 5 of PSC matches the 40 of NAZOVPSC.
    return PadRight(name, 35) + postalCode;
}

TfObecd::TfObecd(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód :"));
    eNazov = rows().addRow(QStringLiteral("Názov :"), 35);
    ePsc = rows().newEdit(5, 6);
    ePosta = rows().newEdit(35, 18);
    // The post office is display only and not bound to a field; it is filled by lookups from the
    // PSC.
    FormRows::makeDisplayOnly(ePosta);
    rows().addPairRow(QStringLiteral("PSČ :"), ePsc, QStringLiteral("Pošta"), ePosta);
    eOkres = rows().addRow(QStringLiteral("Okres :"), 30);
    finishLayout();

    bind(eNazov, QStringLiteral("NAZOV"));
    bind(ePsc, QStringLiteral("PSC"));
    bind(eOkres, QStringLiteral("OKRES"));
    checkedFields = {eNazov, ePsc, eOkres};
    // Picking a postal code fills both the PSC and the post office edit.
    onPickKeys(ePsc, [this] {
        LookupOrPick(this->app(), module::kPsc, "PSC", "POSTA", PickMode::Pick, ePosta, ePsc);
    });
    onPickKeys(eOkres, [this] {
        LookupOrPick(this->app(), module::kOkres, "OKRES", "OKRES", PickMode::Pick, eOkres, eOkres);
    });

    table_.addCalcField({QStringLiteral("Posta"), 'A', 35});
    // The calculated Posta is empty for a record without a PSC, and also when the lookup finds
    // nothing, since posta starts empty.
    table_.setCalcHandler([this](Table& t) {
        QString posta;
        const QString psc = t.field(QStringLiteral("PSC")).asString();
        if (!psc.isEmpty())
            LookupField(this->app(), module::kPsc, QStringLiteral("PSC"), {psc},
                        QStringLiteral("POSTA"), posta);
        t.field(QStringLiteral("Posta")).setValue(posta);
    });
    DefineList();
}

TableSchema TfObecd::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},
            {"NAZOV", 'A', 35},
            {"PSC", 'A', 5},
            {"OKRES", 'A', 30},
            {"NAZOVPSC", 'A', 40}};
    s.indexes = {IndexDef::Primary({"KOD"}),
            IndexDef::Secondary("NAZOV", {"NAZOV"}),
            IndexDef::Secondary("PSC", {"PSC"}),
            IndexDef::Secondary("Okres", {"OKRES"}),
            IndexDef::Secondary("NAZOVPSC", {"NAZOVPSC"}),
            IndexDef::Secondary("NAZOVAPSC", {"NAZOV", "PSC"})};
    s.derive = [](Table& t) {
        t.field(QStringLiteral("NAZOVPSC"))
            .setAsString(MunicipalityKey(t.field(QStringLiteral("NAZOV")).asString().trimmed(),
                                         t.field(QStringLiteral("PSC")).asString().trimmed()));
    };
    return s;
}

void TfObecd::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    // The order lists run in parallel with the titles and labels. The fourth order, "NAZOV;PSC",
    // searches by name and PSC together, with two labels.
    list.orderFields = {"NAZOV", "PSC", "KOD", "NAZOV;PSC", "OKRES"};
    list.orderTitles = {"Obec", "PSČ", "Kód", "Názov obce a PSČ", "Okres"};
    list.searchLabels = {"Obec:", "PSČ:", "Kód:", "Názov obce:;PSČ:", "Okres:"};
    list.printFields = {"KOD", "NAZOV", "PSC", "POSTA", "OKRES"};
    list.printTitles = {"Kód", "Názov", "PSČ", "Pošta", "Okres"};
    list.listTitle = QStringLiteral("Zoznam obcí");
    list.printHeading = {list.listTitle};
    list.finish();
}

int TfObecd::AddRecord() {
    // ePosta is not bound, so the new record's empty post office is set here.
    ePosta->clear();
    return TfDbForm::AddRecord();
}

void TfObecd::LoadFields() {
    TfDbForm::LoadFields();
    QString posta;
    const QString psc = ePsc->text().trimmed();
    if (!psc.isEmpty())
        LookupField(app(), module::kPsc, QStringLiteral("PSC"), {psc}, QStringLiteral("POSTA"), posta);
    ePosta->setText(posta);
}

bool TfObecd::checkField(QWidget* control) {
    if (control == eNazov) {
        if (trimmedText(eNazov).isEmpty()) {
            complain(QStringLiteral("Názov obce nesmie byť prázdny."));
            return false;
        }
    } else if (control == ePsc) {
        trimmedText(ePsc);
        // An unknown PSC also clears the post office, so no name from an earlier code stays shown.
        if (!LookupOrPick(app(), module::kPsc, "PSC", "POSTA", PickMode::LookUp, ePosta, ePsc)) {
            ePosta->clear();
            return false;
        }
    } else if (control == eOkres) {
        trimmedText(eOkres);
        if (!LookupOrPick(app(), module::kOkres, "OKRES", "OKRES", PickMode::LookUp, eOkres, eOkres))
            return false;
    }
    return true;
}

bool TfObecd::CheckFields() {
    if (!TfDbForm::CheckFields())
        return false;
    // Runs only after the field checks pass.
    if (isDuplicate(QStringLiteral("NAZOVPSC"),
                    MunicipalityKey(eNazov->text().trimmed(), ePsc->text().trimmed()))) {
        complain(QStringLiteral("Duplicitná dvojica Obec a PSČ!"));
        failField(eNazov);
        return false;
    }
    return true;
}

} // namespace vidoraw
