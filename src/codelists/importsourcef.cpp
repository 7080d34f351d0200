/*
 * Lets the user choose the folder a code-list import reads from, and keeps that choice per import
 * kind in the main settings file, section IMPORT, under CO and CESTA followed by the kind's
 * number. ChooseImportSource builds the dialog, loads the stored values with prepare, runs it
 * modally, stores the values with remember, and answers sourceDirectory only when the dialog was
 * accepted.
 */
#include "codelists/importsourcef.h"

#include "core/interaction.h"
#include "core/settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vidoraw {

namespace {
const QString kSection = QStringLiteral("IMPORT");
IniFile MainSettings() { return IniFile(QString::fromLatin1(kMainSettingsFile)); }
} // namespace

TfImportf::TfImportf(AppContext& app, QWidget* parent)
    : TfSourceChoice(app, QStringLiteral("Import súboru"), parent) {
    lPopis = new QLabel(this);
    lPopis->setWordWrap(true);
    // Plain text, so a description is never read as markup.
    lPopis->setTextFormat(Qt::PlainText);
    lPopis->setMinimumWidth(420);
    lPopis->hide();
    // The description label goes above the base dialog's controls only when the layout is a
    // vertical box.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(0, lPopis);
}

void TfImportf::prepare(int kind, const QString& description) {
    kind_ = kind;
    lPopis->setText(description);
    lPopis->setVisible(!description.isEmpty());
    const IniFile ini = MainSettings();
    const QString n = QString::number(kind);
    eCesta->setText(ini.readString(kSection, QStringLiteral("CESTA") + n));
    const int co = ini.readInteger(kSection, QStringLiteral("CO") + n);
    setChoice(co);
    // Focus follows the stored choice: 3 goes to the path field, 2 to the B button, and any other
    // value to the A button.
    focusField(co == 3 ? static_cast<QWidget*>(eCesta) : (co == 2 ? rbB : rbA));
}

void TfImportf::remember() const {
    IniFile ini = MainSettings();
    const QString n = QString::number(kind_);
    ini.writeString(kSection, QStringLiteral("CESTA") + n, eCesta->text());
    ini.writeInteger(kSection, QStringLiteral("CO") + n, choice());
}

QString TfImportf::sourceDirectory() const {
    // Choice 3 takes the typed path, trimmed. Choice 2 reads the folder for B from MECHANIKY, and
    // every other choice reads the folder for A.
    switch (choice()) {
    case 2:
        return MainSettings().readString(QStringLiteral("MECHANIKY"), QStringLiteral("B"));
    case 3:
        return eCesta->text().trimmed();
    default:
        return MainSettings().readString(QStringLiteral("MECHANIKY"), QStringLiteral("A"));
    }
}

void TfImportf::browse() { browseFolder(QStringLiteral("Všetky súbory (*)"), QString()); }

bool ChooseImportSource(AppContext& app, int kind, QWidget* owner, QString& directory,
                        const QString& description) {
    TfImportf dialog(app, owner);
    dialog.prepare(kind, description);
    if (owner)
        dialog.centreOver(owner);
    const bool ok = dialog.showModal() == QDialog::Accepted;
    // Stored even when the dialog is cancelled, so the next import of the kind opens with what was
    // last set.
    dialog.remember();
    if (ok)
        directory = dialog.sourceDirectory();
    return ok;
}

} // namespace vidoraw
