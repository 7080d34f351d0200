/*
 * Builds the three small filter-builder dialogs on TfMojForm's rows and button strip, plus the
 * program's shared text prompt. TfKoddom checks each bound against its field's type letter only
 * when focus leaves a box, and it paints the box rather than blocking. Its period button fills
 * both bounds from AskPeriod. AskText keeps one TfRetazec in the application context for the whole
 * run and relabels it through prepare before each use. It returns the trimmed answer.
 */
#include "framework/filterdialogs.h"

#include "core/values.h"
#include "framework/helppages.h"
#include "framework/obd.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vidoraw {

TfKonst::TfKonst(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    setWindowTitle(QStringLiteral("Konštanta"));
    eKonst = rows().addRow(QStringLiteral("Konštanta :"), 0, 30);
    finishLayout();
    // Placed after finishLayout, into the layout of the strip that holds bbOk. Auto-default is off
    // so that a focused Pomoc does not take Enter from OK.
    bbPomoc = new QPushButton(QStringLiteral("&Pomoc"), bbOk->parentWidget());
    bbPomoc->setAutoDefault(false);
    bbPomoc->setMinimumWidth(90);
    bbOk->parentWidget()->layout()->addWidget(bbPomoc);
    connect(bbPomoc, &QPushButton::clicked, this, [this] { ShowHelp(this); });
    enterConfirms = true;
}

TfKoddom::TfKoddom(AppContext& app, char fieldType, QWidget* parent)
    : TfMojForm(app, parent), type_(fieldType) {
    setWindowTitle(QStringLiteral("Interval hodnôt"));
    eOd = rows().addRow(QStringLiteral("Hodnota od:"), 0, 20);
    eDo = rows().addRow(QStringLiteral("Hodnota do:"), 0, 20);
    bCasovy = new QPushButton(QStringLiteral("Časový &interval"), this);
    bCasovy->setAutoDefault(false);
    // The period button works only for date fields ('D'). Every other letter, and 0 for an unknown
    // type, leaves it disabled.
    bCasovy->setEnabled(fieldType == 'D');
    rows().addRow(QString(), bCasovy);
    finishLayout();
    connect(bCasovy, &QPushButton::clicked, this, &TfKoddom::choosePeriod);
}

// Trims the text and checks it by type letter. 'I' and 'N' must be a whole number, 'F' a decimal
// after NormalizeDecimal, and 'D' a date after NormalizeDateSeparators. Any other letter, 0
// included, accepts every text. The parsed values are thrown away.
bool TfKoddom::boxFits(QLineEdit* box) {
    const QString text = box->text();
    switch (type_) {
    case 'I':
    case 'N': {
        qint64 v = 0;
        return IntegerFromText(text.trimmed(), v);
    }
    case 'F': {
        double v = 0;
        return DecimalFromText(NormalizeDecimal(text.trimmed()), v);
    }
    case 'D':
        return IsDateText(NormalizeDateSeparators(text.trimmed()), true);
    default:
        return true;
    }
}

bool TfKoddom::checkOnLeave(QWidget* control) {
    // Only the two bound boxes are checked; leaving any other control is not looked at.
    if (control == eOd || control == eDo) {
        auto* box = static_cast<QLineEdit*>(control);
        paintField(box, boxFits(box) ? Colour::Normal : Colour::Incorrect);
    }
    return true; // only a colour: the user may go on
}

void TfKoddom::choosePeriod() {
    QDate first, last;
    // If the period prompt is cancelled, both bounds keep their text.
    if (!AskPeriod(app(), first, last))
        return;
    // The chosen dates pass through day numbers into the program's date text.
    eOd->setText(FormatDate(DaysFromDate(first)));
    eDo->setText(FormatDate(DaysFromDate(last)));
    // Both boxes are painted normal without a recheck, which clears an incorrect colour left from
    // an earlier check.
    paintField(eOd, Colour::Normal);
    paintField(eDo, Colour::Normal);
}

TfRetazec::TfRetazec(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    setWindowTitle(QStringLiteral("Reťazec"));
    eRetazec = rows().addRow(QStringLiteral("Reťazec:"), 0, 30);
    finishLayout();
    enterConfirms = true;
}

// Only the title and the row's label change. The label is found through the form layout and stays
// unchanged if it is not a QLabel.
void TfRetazec::prepare(const QString& caption, const QString& label) {
    setWindowTitle(caption);
    if (auto* l = qobject_cast<QLabel*>(rows().form->labelForField(eRetazec)))
        l->setText(label);
}

bool TfRetazec::checkOnLeave(QWidget* control) {
    // Runs trimmedText on the box when focus leaves it. The result is discarded here, and leaving
    // is never refused.
    if (control == eRetazec)
        trimmedText(eRetazec);
    return true;
}

QString AskText(AppContext& app, QWidget* owner, const QString& caption, const QString& label) {
    // The stored window is reused. If it is gone or is not a TfRetazec, a new prompt owned by the
    // main window replaces it.
    auto* prompt = qobject_cast<TfRetazec*>(app.textPrompt.window.data());
    if (!prompt) {
        prompt = new TfRetazec(app, app.mainWindow);
        app.textPrompt.window = prompt;
    }
    prompt->prepare(caption, label);
    // Centred over the owner, or over the main window when owner is null.
    prompt->centreOver(owner ? owner : app.mainWindow);
    // Any result other than Accepted yields an empty string, so a caller cannot tell a cancel from
    // an empty answer.
    if (prompt->showModal() != QDialog::Accepted)
        return QString();
    return TfMojForm::trimmedText(prompt->eRetazec);
}

} // namespace vidoraw
