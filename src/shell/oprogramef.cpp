/*
 * Builds the about window. Three text helpers compose the program version, the data version from
 * the system field VERZIA and its date from DATUM. The dialog stacks these under the bold program
 * name in a sunken panel, above the button strip.
 */
#include "shell/oprogramef.h"

#include "core/values.h"
#include "shell/systemd.h"

#include "programversion.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vidoraw {

QString VersionText(AppContext& app) {
    // The version is formatted with two decimals, and any comma in it is replaced by a point, so
    // 1,16 shows as 1.16.
    return QStringLiteral("Verzia: ") +
           FormatDecimals(SystemField(app, QStringLiteral("VERZIA")), 2).replace(u',', u'.');
}

QString ProgramVersionText() {
    return QStringLiteral("Program: ") + QStringLiteral(VIDORAW_VERSION);
}

QString VersionDateText(AppContext& app) {
    return QStringLiteral("Zo dňa: ") + SystemField(app, QStringLiteral("DATUM"));
}

TfOProgramef::TfOProgramef(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    setWindowTitle(QStringLiteral("O programe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* texts = new QVBoxLayout(panel);
    texts->setContentsMargins(24, 16, 24, 16);
    texts->setSpacing(6);
    panel->setMinimumWidth(300);
    auto* name = new QLabel(QStringLiteral("Vidora pre Windows"), panel);
    QFont big = name->font();
    big.setBold(true);
    // The name is bold and 1.4 times the label's normal point size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    name->setFont(big);
    lProgram = new QLabel(ProgramVersionText(), panel);
    lVerzia = new QLabel(VersionText(app), panel);
    lDatum = new QLabel(VersionDateText(app), panel);
    for (QLabel* l : {name, lProgram, lVerzia, lDatum}) {
        l->setAlignment(Qt::AlignCenter);
        texts->addWidget(l);
    }
    // Puts an extra 6-pixel gap after the name, the first item, to set it apart from the version
    // lines.
    texts->insertSpacing(1, 6);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(panel);
    layout->addLayout(body);
    layout->addWidget(makeButtonStrip());
    bbSpat->hide(); // nothing to take back
    // A fixed-size constraint makes the window take the size of its contents and keeps the user
    // from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace vidoraw
