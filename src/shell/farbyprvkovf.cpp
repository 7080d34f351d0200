/*
 * Shows the three edit-control colours (normal, current and incorrectly filled) as coloured
 * samples, each with a button that opens a colour picker. Changes go into chosen_, a copy of
 * app.colours taken in the constructor. Only closeWithOk copies it back into the application
 * context and reinstalls the focus style, so the application keeps its old colours unless that
 * method runs.
 */
#include "shell/farbyprvkovf.h"

#include "ui/focusstyle.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vidoraw {

namespace {
// Indexed by Which: row i shows kCaptions[i] and edits colour Which(i), so this order must match
// the order colour() maps.
const char* const kCaptions[3] = {"Bežný prvok :", "Aktuálny prvok :", "Nesprávne vyplnený prvok :"};
} // namespace

TfFarbyPrvkovf::TfFarbyPrvkovf(AppContext& app, QWidget* parent)
    : TfMojForm(app, parent), chosen_(app.colours) {
    setWindowTitle(QStringLiteral("Farby editačných prvkov formulára"));
    // Kept in pickColour, so choose() only sees the returned colour, which QColorDialog makes
    // invalid when the dialog is cancelled.
    pickColour = [this](const QColor& initial, const QString& title) {
        return QColorDialog::getColor(initial, this, title);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kCaptions[i]), group);
        // A sample looks like an edit control in that colour.
        auto* sample = new QLabel(QStringLiteral(" Ukážka textu"), group);
        // The frame and filled background make the sample look like an edit control in that
        // colour.
        sample->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        sample->setAutoFillBackground(true);
        sample->setMinimumSize(160, sample->sizeHint().height() + 6);
        auto* button = new QPushButton(QStringLiteral("Zmeniť ..."), group);
        button->setAutoDefault(false);
        grid->addWidget(label, i, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(sample, i, 1);
        grid->addWidget(button, i, 2);
        samples[i] = sample;
        buttons[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { choose(Which(i)); });
        showSample(Which(i));
    }
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(group);
    layout->addLayout(body);
    layout->addWidget(makeButtonStrip());
    // The fixed size makes the dialog follow its layout; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QColor TfFarbyPrvkovf::colour(Which which) const {
    return which == Normal ? chosen_.normal : which == Current ? chosen_.current : chosen_.incorrect;
}

void TfFarbyPrvkovf::showSample(Which which) {
    QPalette p = samples[which]->palette();
    p.setColor(QPalette::Window, colour(which));
    // The text stays black whatever background is chosen.
    p.setColor(QPalette::WindowText, Qt::black);
    samples[which]->setPalette(p);
}

void TfFarbyPrvkovf::choose(Which which) {
    // The picker's title is the caption without its " :", e.g. "Bežný prvok :" becomes "Bežný
    // prvok".
    const QColor c = pickColour(colour(which), QString::fromUtf8(kCaptions[which]).remove(" :"));
    // An invalid colour means the picker was cancelled, so the stored colour and the sample stay
    // as they were.
    if (!c.isValid())
        return;
    (which == Normal ? chosen_.normal : which == Current ? chosen_.current : chosen_.incorrect) = c;
    showSample(which);
}

bool TfFarbyPrvkovf::closeWithOk() {
    app().colours = chosen_;
    InstallFocusStyle(chosen_.current); // focused buttons take the new colour too
    return true;
}

} // namespace vidoraw
