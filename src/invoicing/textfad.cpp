/*
 * Provides the database form for invoice item records: code, text, unit, price, quantity and VAT
 * rate, each edit bound to a column of the table Schema() declares. The constructor adds the rows,
 * binds the edits, names the three number edits that checkField handles and then defines the list.
 * checkField normalises price and quantity and requires the VAT rate to equal one of the three
 * rates held in the application context.
 */
#include "invoicing/textfad.h"

#include "core/values.h"

#include <QLineEdit>

namespace vidoraw {

TfTextfad::TfTextfad(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód :"));
    eText = rows().addRow(QStringLiteral("Text :"), 60, 40);
    eMj = rows().addRow(QStringLiteral("MJ :"), 3, 4);
    eCena = rows().addRow(QStringLiteral("Cena :"), 10, 11);
    eMnozstvo = rows().addRow(QStringLiteral("Množstvo :"), 10, 11);
    eDph = rows().addRow(QStringLiteral("DPH :"), 2, 3);
    for (QLineEdit* e : {eCena, eMnozstvo, eDph})
        e->setAlignment(Qt::AlignRight);
    finishLayout();
    bind(eText, QStringLiteral("TEXT"));
    bind(eMj, QStringLiteral("MJ"));
    bind(eCena, QStringLiteral("CENA"));
    bind(eMnozstvo, QStringLiteral("MNOZSTVO"));
    bind(eDph, QStringLiteral("DPH"));
    // The three number edits that checkField validates.
    checkedFields = {eCena, eMnozstvo, eDph};
    DefineList();
}

TableSchema TfTextfad::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},  {"TEXT", 'A', 60},     {"MJ", 'A', 3},
                {"CENA", 'F', 0}, {"MNOZSTVO", 'F', 0}, {"DPH", 'I', 0}};
    // KOD is the primary key; the secondary TEXT index backs ordering the list by text.
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("TEXT", {"TEXT"})};
    return s;
}

void TfTextfad::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "TEXT"};
    list.orderTitles = {"Kód", "Text"};
    list.printFields = {"KOD", "TEXT", "MJ", "CENA", "MNOZSTVO"};
    list.printTitles = {"Kód", "Text", "MJ", "Cena", "Množstvo"};
    // The VAT column is printed only when the owner is a VAT payer ("A").
    if (app().vatPayer == QLatin1String("A")) {
        list.printFields << QStringLiteral("DPH");
        list.printTitles << QStringLiteral("DPH");
    }
    list.listTitle = QStringLiteral("Zoznam položiek faktúr");
    list.printHeading = {list.listTitle};
    list.finish();
}

// A new record starts with 0 for price, quantity and rate.
void TfTextfad::proposeNewValues() {
    for (QLineEdit* e : {eCena, eMnozstvo, eDph})
        e->setText(QStringLiteral("0"));
}

bool TfTextfad::checkField(QWidget* control) {
    if (control == eCena || control == eMnozstvo) {
        auto* edit = static_cast<QLineEdit*>(control);
        // The normalised text is written back into the edit, so the normalised form is what gets
        // saved.
        const QString text = NormalizeDecimal(edit->text().trimmed());
        if (text != edit->text())
            edit->setText(text);
        return CheckDecimal(text, edit, true);
    }
    if (control == eDph) {
        qint64 rate = 0;
        // Unparsable text becomes 0 and is then checked like any rate, so it passes only when 0 is
        // one of the three rates.
        if (!IntegerFromText(eDph->text(), rate)) {
            eDph->setText(QStringLiteral("0"));
            rate = 0;
        }
        const auto& r = app().vatRates;
        // The rate must equal one of app().vatRates exactly; for example, with 5, 19 and 23, a
        // rate of 20 is refused.
        if (rate != r[0] && rate != r[1] && rate != r[2]) {
            complain(QStringLiteral("Hodnota dph musí byť : %1, %2, %3 !").arg(r[0]).arg(r[1]).arg(r[2]));
            return false;
        }
    }
    return true;
}

} // namespace vidoraw
