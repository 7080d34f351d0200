/*
 * A dialog that asks for one directory, with title and label texts chosen by a purpose number. The
 * field starts with the value stored in the main settings file and is written back there on OK.
 * One window is kept in the AppContext and reused by every call. ChooseDirectory calls prepare
 * before showing the window modally, then reads the field. After an OK is refused, leaving the
 * field runs the same check again until the window is next prepared.
 */
#include "framework/adrarch.h"

#include "core/interaction.h"
#include "core/settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vidoraw {

namespace {

// Every purpose reads and writes this one section and key, so restore, export, mail drafts and
// archiving all share one stored directory.
const QString kSection = QStringLiteral("CESTY");
const QString kKey = QStringLiteral("ADRARCH");

struct PurposeTexts {
    const char* caption;
    const char* label;
};

// Any purpose that no case names, the archiving one included, gets the default texts.
PurposeTexts TextsOf(int purpose) {
    switch (purpose) {
    case kDirRestore:
        return {"Adresár pre obnovu údajov", "Adresár s archivovanými údajmi:"};
    case kDirBatchExport:
        return {"Adresár pre export dávok", "Adresár, do ktorého exportujeme dávky:"};
    case kDirMailDrafts:
        return {"Adresár pre koncepty mailov", "Adresár, do ktorého uložíme maily:"};
    default:
        return {"Adresár pre archiváciu údajov", "Adresár pre archiváciu údajov:"};
    }
}

} // namespace

TfAdrarch::TfAdrarch(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    auto* layout = new QVBoxLayout(this);
    lAdresar = new QLabel(this);
    layout->addWidget(lAdresar);
    auto* row = new QHBoxLayout;
    eAdresar = new QLineEdit(this);
    eAdresar->setMinimumWidth(320);
    bbVyber = new QPushButton(QStringLiteral("..."), this);
    bbVyber->setAutoDefault(false);
    // The button is as wide as four dots of the current font plus 16 pixels, enough for its "..."
    // label with a margin.
    bbVyber->setFixedWidth(bbVyber->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // A click on "..." leaves the focus in the field: it is how a wrong directory gets mended,
    // so it must not run the field's check first.
    bbVyber->setFocusPolicy(Qt::TabFocus);
    row->addWidget(eAdresar, 1);
    row->addWidget(bbVyber);
    layout->addLayout(row);
    layout->addWidget(makeButtonStrip());
    bbOk->setText(QStringLiteral("&Ok"));
    lAdresar->setBuddy(eAdresar);
    connect(bbVyber, &QPushButton::clicked, this, &TfAdrarch::browse);
}

// Clearing checkWhenLeft_ here stops a refused OK from an earlier showing from keeping the check
// on leave active this time.
void TfAdrarch::prepare(int purpose) {
    const PurposeTexts t = TextsOf(purpose);
    setWindowTitle(QString::fromUtf8(t.caption));
    lAdresar->setText(QString::fromUtf8(t.label));
    eAdresar->setText(IniFile(QString::fromLatin1(kMainSettingsFile)).readString(kSection, kKey));
    checkWhenLeft_ = false;
    focusField(eAdresar);
}

// A blank or whitespace-only path is refused before the file system is asked. Otherwise the path
// must be a directory with execute permission, which is what lets it be entered.
bool TfAdrarch::IsUsableDirectory(const QString& path) {
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isExecutable();
}

void TfAdrarch::browse() {
    QFileDialog dialog(this, windowTitle());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const QString start = eAdresar->text();
    // The dialog opens at the typed directory when it passes the same test as OK, and otherwise at
    // the home directory.
    dialog.setDirectory(IsUsableDirectory(start) ? start : QDir::homePath());
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    // A separator is always added at the end, so "/home/u/arch" is stored as "/home/u/arch/" and
    // paths built by appending a file name to it stay valid.
    if (!chosen.endsWith(QDir::separator()))
        chosen += QDir::separator();
    eAdresar->setText(chosen);
    paintField(eAdresar, Colour::Current);
    focusField(eAdresar);
}

bool TfAdrarch::checkDirectory() {
    if (IsUsableDirectory(eAdresar->text()))
        return true;
    ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Vami zadaný adresár je nesprávny!"),
               NoticeKind::Error, this);
    failField(eAdresar);
    return false;
}

// Controls other than the field are never checked. The field itself is checked only after
// closeWithOk has refused once.
bool TfAdrarch::checkOnLeave(QWidget* control) {
    if (control != eAdresar || !checkWhenLeft_)
        return true;
    return checkDirectory();
}

// The text is stored before the check, so a refused directory is still what the next showing
// starts with. A refusal turns on the check on leave, so the user hears about the error again when
// leaving a still-wrong field.
bool TfAdrarch::closeWithOk() {
    IniFile(QString::fromLatin1(kMainSettingsFile)).writeString(kSection, kKey, eAdresar->text());
    if (checkDirectory())
        return true;
    checkWhenLeft_ = true;
    return false;
}

bool TfAdrarch::closeWithBack() {
    // The window closes without saving only when AskConfirm returns 1.
    return AskConfirm(QStringLiteral(" Mám naozaj ukončiť editáciu bez uchovania?"), this) == 1;
}

TfAdrarch& DirectoryDialog(AppContext& app) {
    // The window is reused while the pointer in the context still holds a TfAdrarch. A new one is
    // created when the pointer is empty or holds some other type.
    auto* d = qobject_cast<TfAdrarch*>(app.directoryChoice.window.data());
    if (!d) {
        d = new TfAdrarch(app);
        app.directoryChoice.window = d;
    }
    return *d;
}

// On cancel this returns false and leaves directory unchanged. On OK the field's text, already
// stored in the settings, is copied out.
bool ChooseDirectory(AppContext& app, int purpose, QString& directory) {
    TfAdrarch& d = DirectoryDialog(app);
    d.prepare(purpose);
    if (d.showModal() != QDialog::Accepted)
        return false;
    directory = d.eAdresar->text();
    return true;
}

} // namespace vidoraw
