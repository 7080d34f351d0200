/*
 * Edits diagnoses: a numeric key, a diagnosis code and a name. The schema's derive step keeps
 * DLZKA equal to the trimmed length of KODD, and the list shows that field as the code length.
 * Only the diagnosis code is checked. It is trimmed and put in capitals, and it must be non-empty
 * and unique.
 */
#include "vouchers/dgd.h"

#include "core/engine/table.h"

#include <QLineEdit>

namespace vidoraw {

TfDgd::TfDgd(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód:"));
    eKodd = rows().addRow(QStringLiteral("Kód diagnózy:"), 4, 6);
    eNazov = rows().addRow(QStringLiteral("Názov:"), 70, 50);
    finishLayout();
    bind(eKodd, QStringLiteral("KODD"));
    bind(eNazov, QStringLiteral("NAZOV"));
    checkedFields = {eKodd};
    DefineList();
}

TableSchema TfDgd::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0}, {"KODD", 'A', 4}, {"NAZOV", 'A', 70}, {"DLZKA", 'N', 0}};
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("Nazov", {"NAZOV"}, true),
                 IndexDef::Secondary("Kodd", {"KODD"}, true)};
    s.derive = [](Table& t) {
        const QString code = t.field(QStringLiteral("KODD")).asString().trimmed();
        // For a stored KODD of "H52 " the trimmed code is "H52", so DLZKA becomes 3.
        t.field(QStringLiteral("DLZKA")).setValue(code.size());
    };
    return s;
}

void TfDgd::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "KODD", "NAZOV"};
    list.orderTitles = {"Kód", "Kód diagnózy", "Názov"};
    list.printFields = {"KOD", "KODD", "NAZOV"};
    list.printTitles = {"Kód", "Diag.", "Názov"};
    list.fieldTitles = {{"DLZKA", "Dĺžka kódu"}};
    list.listTitle = QStringLiteral("Zoznam diagnóz");
    list.printHeading = {list.listTitle};
    list.finish();
}

bool TfDgd::checkField(QWidget* control) {
    if (control != eKodd)
        return true;
    // For example, " h52" becomes "H52". The text is written back only when it changed, and before
    // the tests, so a refused code is shown already tidied.
    const QString code = eKodd->text().trimmed().toUpper();
    if (code != eKodd->text())
        eKodd->setText(code);
    if (code.isEmpty()) {
        complain(QStringLiteral("Kód diagnózy nesmie byť prázdny!"));
        return false;
    }
    if (isDuplicate(QStringLiteral("KODD"), code)) {
        complain(QStringLiteral("Duplicitný kód diagnózy!"));
        return false;
    }
    return true;
}

} // namespace vidoraw
