/*
 * Edits frequent vouchers: a code, a description and lines of aids, each line holding an aid code,
 * a count, an insurer sum and a patient sum. An AidLinesBox owns the line edits and the two
 * totals, and the form binds them to numbered fields built by AidLineField. Loading blanks stored
 * zeros before the box shows names, remembers texts and recomputes totals. Checking keeps the
 * description from being empty and hands every other field to the box.
 */
#include "vouchers/cispoud.h"

#include "framework/tfbrowse.h"

#include <QLineEdit>

namespace vidoraw {

TfCispoud::TfCispoud(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód:"));
    ePopis = rows().addRow(QStringLiteral("Popis:"), 80, 40);
    bind(ePopis, QStringLiteral("POPIS"));
    aids = new AidLinesBox(app, false, this);
    aids->zeroOnFirstLine = true;
    lines = aids->lines;
    eSpoluPoi = aids->insurerSum;
    eSpoluPac = aids->patientSum;
    // The first four lines are bound to the numbered fields 0 to 3. Each gets pick keys that look
    // up or pick an aid code from the aids list and then let the box check that line's code.
    for (int i = 0; i < 4; ++i) {
        const AidLine& l = lines[i];
        bind(l.code, AidLineField("KODOP", i));
        bind(l.count, AidLineField("POCET", i));
        bind(l.insurer, AidLineField("SUMAPOI", i));
        bind(l.patient, AidLineField("SUMAPAC", i));
        // i is captured by value, so each line's pick keys act on their own row, not on the last
        // one.
        onPickKeys(l.code, [this, i] {
            if (LookupOrPick(this->app(), module::kOptpom, "KODPOM", "NAZOV", PickMode::Pick,
                             lines[i].name, lines[i].code))
                aids->checkCode(i);
        });
    }
    rows().addWide(aids);
    finishLayout();
    checkedFields = {ePopis};
    // Every field of every line is checked, after the description.
    for (const AidLine& l : lines)
        checkedFields << l.code << l.count << l.insurer << l.patient;
    DefineList();
}

TableSchema TfCispoud::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0}, {"POPIS", 'A', 80}};
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("KODOP", i), 'A', 5};
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("SUMAPOI", i), 'F', 0};
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("SUMAPAC", i), 'F', 0};
    // Both sums of all five lines are marked as amounts.
    for (int i = 0; i < 5; ++i)
        s.amountFields << AidLineField("SUMAPOI", i) << AidLineField("SUMAPAC", i);
    for (int i = 0; i < 5; ++i)
        s.fields << FieldDef{AidLineField("POCET", i), 'I', 0};
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("Popis", {"POPIS"}, true)};
    return s;
}

void TfCispoud::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "POPIS"};
    list.orderTitles = {"Kód", "Popis"};
    list.printFields = {"KOD", "POPIS"};
    list.printTitles = {"Kód", "Popis"};
    list.listTitle = QStringLiteral("Zoznam častých poukazov");
    list.printHeading = {list.listTitle};
    list.finish();
}

void TfCispoud::LoadFields() {
    TfDbForm::LoadFields();
    // Blanking comes before rememberTexts, so the texts it remembers are the ones shown. A count
    // of 0 shows as an empty field.
    for (const AidLine& l : lines)
        // Stored zeros are shown empty.
        for (QLineEdit* e : {l.count, l.insurer, l.patient})
            if (AidAmount(e->text()) == 0)
                e->clear();
    aids->showNames();
    aids->rememberTexts();
    aids->updateTotals();
}

bool TfCispoud::checkField(QWidget* control) {
    if (control == ePopis) {
        if (trimmedText(ePopis).isEmpty()) {
            complain(QStringLiteral("Popis nesmie byť prádzny!"));
            return false;
        }
        return true;
    }
    // The box's complaints go out through the form's own complain.
    return aids->checkField(control, [this](const QString& text) { complain(text); });
}

} // namespace vidoraw
