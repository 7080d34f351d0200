/*
 * A modal dialog that asks whether a report goes to the screen or to the printer. Two radio
 * buttons in a button group, with the screen checked first, sit beside a wrapped explanation. Ok
 * stores the selection in odpoved through accept, Späť stores -1 through reject, and Pomoc opens
 * the manual's page on reports or, failing that, shows the same explanation as a notice. The
 * caller reads the stored value once exec has returned.
 */
#include "ui/outputdevicedialog.h"

#include "core/interaction.h"
#include "help/manual.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vidoraw {

namespace {
// Shared by the label and the help fallback so that both show the same words; it is read with
// fromUtf8 because it holds accented letters.
const char* const kExplanation =
    "Môžete vybrať výstupné zariadenie. V prípade, že zvolíte Obrazovka, môžete prezerať "
    "zostavu v okne na obrazovke. V prípade, že zvolíte Tlačiareň, zostava sa vytlačí na "
    "tlačiarni.";
}

TfVolbazar::TfVolbazar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fVolbazar"));
    setWindowTitle(QStringLiteral("Voľba zariadenia"));
    setModal(true);

    rgZariadenie = new QGroupBox(QStringLiteral("Zariadenie"), this);
    rgZariadenie->setObjectName(QStringLiteral("rgZariadenie"));
    rbObrazovka = new QRadioButton(QStringLiteral("Obrazovka"), rgZariadenie);
    rbTlaciaren = new QRadioButton(QStringLiteral("Tlačiareň"), rgZariadenie);
    // The ids 0 and 1 match what selected() returns: 0 for the screen, 1 for the printer.
    skupina = new QButtonGroup(this);
    skupina->addButton(rbObrazovka, 0);
    skupina->addButton(rbTlaciaren, 1);
    // The screen is preselected, so pressing Ok without any click gives 0.
    rbObrazovka->setChecked(true);
    auto* items = new QVBoxLayout(rgZariadenie);
    items->addWidget(rbObrazovka);
    items->addWidget(rbTlaciaren);

    lVysvetlenie = new QLabel(QString::fromUtf8(kExplanation), this);
    // Plain text, so the label shows the string as it is and never reads it as markup.
    lVysvetlenie->setTextFormat(Qt::PlainText);
    lVysvetlenie->setWordWrap(true);
    lVysvetlenie->setMinimumWidth(260);

    bbOk = new QPushButton(QStringLiteral("&Ok"), this);
    bbSpat = new QPushButton(QStringLiteral("&Späť"), this);
    bbPomoc = new QPushButton(QStringLiteral("&Pomoc"), this);
    bbOk->setDefault(true);
    connect(bbOk, &QPushButton::clicked, this, &TfVolbazar::accept);
    connect(bbSpat, &QPushButton::clicked, this, &TfVolbazar::reject);
    connect(bbPomoc, &QPushButton::clicked, this, &TfVolbazar::showHelp);

    auto* top = new QHBoxLayout;
    top->addWidget(rgZariadenie);
    top->addWidget(lVysvetlenie, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbSpat);
    buttons->addWidget(bbPomoc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    rbObrazovka->setFocus();
}

// One of the two buttons is always checked in the exclusive group, so anything other than the
// printer counts as the screen.
int TfVolbazar::selected() const {
    return rbTlaciaren->isChecked() ? 1 : 0;
}

// The choice is stored before the dialog closes, so it can still be read after exec returns.
void TfVolbazar::accept() {
    odpoved = selected();
    QDialog::accept();
}

// Every way of closing other than Ok, including Esc and the caption's close button, goes through
// here and leaves -1.
void TfVolbazar::reject() {
    odpoved = -1;
    QDialog::reject();
}

void TfVolbazar::showHelp() {
    // The manual's page on reports; without the manual, the explanation.
    if (OpenManualPage(QStringLiteral("zostavy.html")))
        return;
    // The help button is passed as the owner, so the notice is placed relative to the button that
    // was clicked.
    ShowNotice(QStringLiteral("Pomoc"), QString::fromUtf8(kExplanation), NoticeKind::Information,
               bbPomoc, true);
}

} // namespace vidoraw
