/*
 * Edits the four print margins, kept as the system fields OKRAJL, OKRAJP, OKRAJH and OKRAJD, and
 * passes them to the report writer. The dialog fills its four edits from the system record. It
 * checks a margin when the user leaves its edit and checks all four again on OK before writing
 * them back through WriteSystemFields. EditPageMargins runs the dialog modally. Afterwards it
 * reads the fields back into the report settings, whether the dialog saved or not.
 */
#include "shell/okraje.h"

#include "core/interaction.h"
#include "core/values.h"
#include "shell/systemd.h"

#include <QLineEdit>

namespace vidoraw {

namespace {

// Converts text to a number. Any text that DecimalFromText rejects gives 0 instead of an error.
double Millimetres(const QString& text) {
    double value = 0;
    return DecimalFromText(NormalizeDecimal(text), value) ? value : 0;
}

} // namespace

TfOkraje::TfOkraje(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    setWindowTitle(QStringLiteral("Okraje stránky pre tlač"));
    // Adds one labelled, right-aligned edit and fills it with the stored text of the named system
    // field.
    auto add = [&](const QString& label, const char* field) {
        QLineEdit* e = rows().addRow(label, 12, 10);
        e->setAlignment(Qt::AlignRight);
        e->setText(SystemField(app, QString::fromLatin1(field)));
        return e;
    };
    eLavy = add(QStringLiteral("Ľavý okraj :"), "OKRAJL");
    ePravy = add(QStringLiteral("Pravý okraj :"), "OKRAJP");
    eHorny = add(QStringLiteral("Horný okraj :"), "OKRAJH");
    eDolny = add(QStringLiteral("Dolný okraj :"), "OKRAJD");
    finishLayout();
}

// Normalizes the decimal text and writes it back only when it changed, so the edit shows exactly
// the text CheckDecimal judges.
bool TfOkraje::checkMargin(QLineEdit* edit) {
    const QString text = NormalizeDecimal(edit->text().trimmed());
    if (text != edit->text())
        edit->setText(text);
    return CheckDecimal(text, edit, true);
}

// Only the four margin edits are checked, and leaving any other control passes. A margin that
// fails is marked through failField, and leaving it does not succeed.
bool TfOkraje::checkOnLeave(QWidget* control) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit || !QList<QWidget*>{eLavy, ePravy, eHorny, eDolny}.contains(edit))
        return true;
    if (checkMargin(edit))
        return true;
    failField(edit);
    return false;
}

// Checks the margins in order and stops at the first bad one, so nothing is written unless all
// four pass. The result of the write decides whether the dialog closes.
bool TfOkraje::closeWithOk() {
    for (QLineEdit* e : {eLavy, ePravy, eHorny, eDolny}) {
        if (!checkMargin(e)) {
            failField(e);
            return false;
        }
    }
    return WriteSystemFields(app(),
                             {{QStringLiteral("OKRAJL"), Millimetres(eLavy->text())},
                              {QStringLiteral("OKRAJP"), Millimetres(ePravy->text())},
                              {QStringLiteral("OKRAJH"), Millimetres(eHorny->text())},
                              {QStringLiteral("OKRAJD"), Millimetres(eDolny->text())}},
                             this);
}

// Leaving without saving closes the dialog only when the user confirms, that is, when AskConfirm
// returns 1.
bool TfOkraje::closeWithBack() {
    return AskConfirm(QStringLiteral(" Mám naozaj ukončiť editáciu bez uchovania?"), this) == 1;
}

void EditPageMargins(AppContext& app, QWidget* owner) {
    {
        TfOkraje dialog(app, owner);
        dialog.centreOver(owner);
        dialog.showModal();
    }
    // Starts from the current report settings so that only the four margins change. The stored
    // texts are converted the same way as when they are saved.
    ReportSettings s = app.reports.settings();
    s.left = Millimetres(SystemField(app, QStringLiteral("OKRAJL")));
    s.right = Millimetres(SystemField(app, QStringLiteral("OKRAJP")));
    s.top = Millimetres(SystemField(app, QStringLiteral("OKRAJH")));
    s.bottom = Millimetres(SystemField(app, QStringLiteral("OKRAJD")));
    app.reports.applySettings(s);
}

} // namespace vidoraw
