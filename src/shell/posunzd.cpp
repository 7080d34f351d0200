/*
 * Keeps per-printer offsets for printing on four envelope formats. A record holds a code, a
 * printer name, and an X and a Y offset in millimetres for each format. The form lays out one row
 * of two edits per format and binds them to the POSUNXOn and POSUNYOn fields of Schema, and the
 * list shows records by code and name. For a new record, AddRecord raises a flag that
 * focusFirstField consumes to zero all eight offsets. checkField rejects an empty or duplicate
 * printer name and checks every other edit as a decimal.
 */
#include "shell/posunzd.h"

#include "core/interaction.h"
#include "core/values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace vidoraw {

// The position in this list is the format index n used in the field names. Format 0 is 114 x 163,
// so its offsets are POSUNXO0 and POSUNYO0. The padding spaces are trimmed for the row labels.
QStringList TfPosunzd::envelopeFormats() {
    return {QStringLiteral(" Obálka 114 x 163 "), QStringLiteral(" Obálka 114 x 228 "),
            QStringLiteral(" Obálka 162 x 228 "), QStringLiteral(" Obálka 125 x 177 Doporučene ")};
}

TfPosunzd::TfPosunzd(AppContext& app, QWidget* parent) : TfDbForm(app, kNumber, parent) {
    addCodeRow(QStringLiteral("Kód :"));
    eNazovTlac = rows().addRow(QStringLiteral("Názov tlačiarne :"), 40, 30);
    // The two offsets of a format side by side, under their headings.
    auto pair = [this](QWidget* x, QWidget* y) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(x);
        row->addWidget(y);
        row->addStretch(1);
        return row;
    };
    // A throwaway edit of the offset size gives the width that the column headings take, so they
    // line up over the edits. The edit is deleted at once.
    QLineEdit* probe = rows().newEdit(12, 10);
    const int boxWidth = probe->width();
    delete probe;
    auto heading = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        // Each heading is as wide as an edit, or wider when its text needs more room.
        l->setFixedWidth(std::max(boxWidth, l->sizeHint().width()));
        return l;
    };
    rows().addRow(QString(), pair(heading(QStringLiteral("Posun X (mm)")),
                                  heading(QStringLiteral("Posun Y (mm)"))));
    const QStringList formats = envelopeFormats();
    // The count 4 matches the four formats and the offset fields declared in Schema.
    for (int n = 0; n < 4; ++n) {
        ePosunX[n] = rows().newEdit(12, 10);
        ePosunY[n] = rows().newEdit(12, 10);
        ePosunX[n]->setAlignment(Qt::AlignRight);
        ePosunY[n]->setAlignment(Qt::AlignRight);
        rows().addRow(formats[n].trimmed() + QStringLiteral(" :"), pair(ePosunX[n], ePosunY[n]));
    }
    finishLayout();

    bind(eNazovTlac, QStringLiteral("NAZOVTLAC"));
    checkedFields << eNazovTlac;
    for (int n = 0; n < 4; ++n) {
        // The index gives the names POSUNXO0 to POSUNXO3 and POSUNYO0 to POSUNYO3, the same as in
        // Schema.
        bind(ePosunX[n], QStringLiteral("POSUNXO%1").arg(n));
        bind(ePosunY[n], QStringLiteral("POSUNYO%1").arg(n));
        checkedFields << ePosunX[n] << ePosunY[n];
    }
    DefineList();
}

TableSchema TfPosunzd::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},      {"NAZOVTLAC", 'A', 40}, {"POSUNXO0", 'F', 0},
                {"POSUNYO0", 'F', 0}, {"POSUNXO1", 'F', 0},   {"POSUNYO1", 'F', 0},
                {"POSUNXO2", 'F', 0}, {"POSUNYO2", 'F', 0},   {"POSUNXO3", 'F', 0},
                {"POSUNYO3", 'F', 0}};
    // Besides the primary key on KOD, a secondary index covers the printer name, the field that
    // checkField looks records up by.
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("NAZOVTLAC", {"NAZOVTLAC"})};
    return s;
}

void TfPosunzd::DefineList() {
    TfDbForm::DefineList();
    list.defineSimple({"KOD", "NAZOVTLAC"}, {"Kód", "Názov tlačiarne"}, QStringLiteral("Zoznam posunov zostáv"));
}

// The flag is raised only around the base AddRecord, so a focusFirstField call made during it
// knows the record is new. The flag is cleared afterwards either way.
int TfPosunzd::AddRecord() {
    zeroOffsets_ = true;
    const int r = TfDbForm::AddRecord();
    zeroOffsets_ = false;
    return r;
}

void TfPosunzd::focusFirstField() {
    // Runs only right after AddRecord. Zeros formatted as amounts replace whatever the new
    // record's edits hold, and the flag is cleared so later focusing keeps the user's values.
    if (zeroOffsets_) {
        const QString zero = FormatAmount(QStringLiteral("0"));
        for (int n = 0; n < 4; ++n) {
            ePosunX[n]->setText(zero);
            ePosunY[n]->setText(zero);
        }
        zeroOffsets_ = false;
    }
    focusField(eNazovTlac);
}

bool TfPosunzd::checkField(QWidget* control) {
    if (control == eNazovTlac) {
        const QString name = eNazovTlac->text().trimmed();
        if (name != eNazovTlac->text())
            eNazovTlac->setText(name);
        if (name.isEmpty()) {
            ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Názov tlačiarne nesmie byť prázdny!"),
                       NoticeKind::Error, this);
            return false;
        }
        // A name found on another record is a duplicate. In add mode any match counts; otherwise
        // only a match whose code differs from this record's code. For example, editing code 3 and
        // finding the name under code 3 passes, while finding it under code 5 fails.
        QString code;
        if (LookupFieldIn(table_, QStringLiteral("NAZOVTLAC"), {name}, QStringLiteral("KOD"), code) &&
            (recordMode == ModeAdd || code != eKod->text().trimmed())) {
            ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Duplicitný názov tlačiarne!"),
                       NoticeKind::Error, this);
            return false;
        }
        return true;
    }
    // Any other line edit is an offset; controls that are not line edits pass.
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return true;
    const QString text = NormalizeDecimal(edit->text().trimmed());
    if (text != edit->text())
        edit->setText(text);
    return CheckDecimal(text, edit, true);
}

} // namespace vidoraw
