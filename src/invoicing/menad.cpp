/*
 * Form and table definition for currencies, with a numeric code, a short code and a name. The
 * constructor binds the two text fields and builds the list, and checkField refuses an empty or
 * duplicate short code and a duplicate name.
 */
#include "invoicing/menad.h"

#include <QLineEdit>

namespace vidoraw {

TfMenad::TfMenad(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód :"));
    // The currency code field takes at most 3 characters, matching its 3-character column.
    eKodmeny = rows().addRow(QStringLiteral("Kód meny :"), 3, 5);
    eMena = rows().addRow(QStringLiteral("Názov :"), 30);
    finishLayout();
    bind(eKodmeny, QStringLiteral("KODMENY"));
    bind(eMena, QStringLiteral("MENA"));
    checkedFields = {eKodmeny, eMena};
    DefineList();
}

TableSchema TfMenad::Schema() {
    TableSchema s;
    // KOD is an integer field and the other two are text fields of 3 and 30 characters, each with
    // its own index.
    s.fields = {{"KOD", 'I', 0}, {"KODMENY", 'A', 3}, {"MENA", 'A', 30}};
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("MENA", {"MENA"}),
                 IndexDef::Secondary("KODMENY", {"KODMENY"})};
    // The euro first: the owner's default currency must be in the list.
    s.initialRows = {QStringLiteral("1|EUR|Euro"), QStringLiteral("2|Sk|Slovenská koruna"),
                     QStringLiteral("3|Čk|Česká koruna"), QStringLiteral("4|USD|Americký dolár")};
    return s;
}

void TfMenad::DefineList() {
    TfDbForm::DefineList();
    // The inherited list definition is cleared and replaced with this module's orders, print
    // columns and titles.
    list.clear();
    list.orderFields = {"KOD", "KODMENY", "MENA"};
    list.orderTitles = {"Kód", "Kód meny", "Názov meny"};
    list.printFields = {"KOD", "KODMENY", "MENA"};
    list.printTitles = {"Kód", "Kód meny", "Mena"};
    list.listTitle = QStringLiteral("Zoznam peňažných mien");
    list.printHeading = {list.listTitle};
    list.finish();
}

bool TfMenad::checkField(QWidget* control) {
    if (control == eKodmeny) {
        const QString abbreviation = trimmedText(eKodmeny);
        if (abbreviation.isEmpty()) {
            complain(QStringLiteral("Skratka meny nesmie byť prázdna!"));
            return false;
        }
        if (isDuplicate(QStringLiteral("KODMENY"), abbreviation)) {
            complain(QStringLiteral("Duplicitná skratka meny!"));
            return false;
        }
    } else if (control == eMena) {
        // A duplicate name is refused, but an empty name is not.
        if (isDuplicate(QStringLiteral("MENA"), trimmedText(eMena))) {
            complain(QStringLiteral("Duplicitný názov peňažnej meny!"));
            return false;
        }
    }
    return true;
}

} // namespace vidoraw
