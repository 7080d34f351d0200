/*
 * Keeps the program's password, scrambled, in a field of the system record. ProgramPassword reads
 * it back. CheckProgramPassword asks for it at start and lets the user through at once when none
 * is set. ChangeProgramPassword asks for the old password, then for the new one twice, checks that
 * it fits the stored field, writes it scrambled and reports the outcome in a notice.
 */
#include "users/programpassword.h"

#include "core/base/codepage.h"
#include "core/engine/table.h"
#include "core/interaction.h"
#include "framework/systemrecord.h"
#include "users/tfheslo.h"

#include <QApplication>

namespace vidoraw {

namespace {
const QString kPasswordField = QStringLiteral("HESLOP");

// How many characters the stored password can hold; a longer one would be cut on writing
// and could never be typed again.
int StoredPasswordLength(AppContext& app) {
    // Gives 0 when the system module, its table or the field is missing, so any non-empty new
    // password is then refused.
    RecordModule* system = app.registry.EnsureModule(module::kSystem);
    if (!system || !system->OpenTable() || !system->table().hasField(kPasswordField))
        return 0;
    return system->table().field(kPasswordField).size();
}
} // namespace

QString ProgramPassword(AppContext& app) {
    return UnscramblePassword(SystemField(app, kPasswordField));
}

bool CheckProgramPassword(AppContext& app, QWidget* owner) {
    // Without the system module the login fails; nobody is let in unchecked.
    if (!app.registry.EnsureModule(module::kSystem))
        return false;
    // An empty stored password means none is set, and no window is shown.
    if (ProgramPassword(app).isEmpty())
        return true;
    TfHeslo window(app, owner);
    window.setMode(TfHeslo::Mode::Login);
    window.centreOver(owner);
    // Cancelling the window fails the login in the same way as a wrong password.
    return window.showModal() == QDialog::Accepted && window.matches();
}

bool ChangeProgramPassword(AppContext& app, QWidget* owner) {
    // Every failed path ends in this same error notice and returns false, so the caller learns
    // only whether the change succeeded.
    const auto notChanged = [owner] {
        ShowNotice(QStringLiteral("Oznam"), QStringLiteral(" Heslo nebolo zmenené."),
                   NoticeKind::Error, owner);
        return false;
    };
    TfHeslo old(app, owner);
    old.setMode(TfHeslo::Mode::OldPassword);
    old.centreOver(owner);
    // The typed text is compared with the unscrambled stored one; cancelling counts the same as a
    // wrong old password.
    if (old.showModal() != QDialog::Accepted || old.typed() != ProgramPassword(app))
        return notChanged();

    TfZmenaheslo change(app, owner);
    change.centreOver(owner);
    if (change.showModal() != QDialog::Accepted || change.newPassword() != change.repeated())
        return notChanged();
    const QString password = change.newPassword();
    const int room = StoredPasswordLength(app);
    // Example: with a field of 8 characters, a 9-letter password gets a notice naming 8 and then
    // the "not changed" notice as well.
    if (password.size() > room) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Heslo môže mať najviac %1 písmen.").arg(room),
                   NoticeKind::Error, owner);
        return notChanged();
    }
    // The password is scrambled here, the counterpart of UnscramblePassword in ProgramPassword; a
    // failed write also counts as not changed.
    if (!WriteSystemFields(app, {{kPasswordField, ScramblePassword(password)}}, owner))
        return notChanged();
    QApplication::beep();
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral(" Heslo bolo zmenené. Dobre si ho zapamätajte alebo zapíšte."),
               NoticeKind::Information, owner);
    return true;
}

} // namespace vidoraw
