/*
 * Connects the user list to the rest of the program. It registers the user form module, plugs the
 * password check, the list of logged-in users and the password command into ProgramHooks, and
 * reads user names from the user table by code.
 */
#include "users/users.h"

#include "core/values.h"
#include "framework/registermodule.h"
#include "framework/tfdbform.h"
#include "framework/commandnames.h"
#include "framework/programhooks.h"
#include "users/programpassword.h"
#include "users/uzivd.h"
#include "core/engine/table.h"

namespace vidoraw {

void RegisterUserModules(AppContext& app) { RegisterModule<TfUzivd>(app); }

void RegisterUsers(ProgramHooks& program, AppContext& app) {
    // The lambdas capture app by reference, so app must outlive the hooks.
    program.login = [&app] { return CheckProgramPassword(app, app.mainWindow); };
    program.loggedInUsers = [&app] {
        const QString users = LoggedInUsers(app);
        // The names arrive as a single joined string, so the list holds at most one entry.
        return users.isEmpty() ? QStringList() : QStringList{users};
    };
    program.wire(command::kPassword, [&app] { ChangeProgramPassword(app, app.mainWindow); });
}

QString UserDisplayName(AppContext& app, const QString& userCode) {
    QString title, firstName, surname;
    const QVariantList key{userCode};
    // Three lookups on the same KOD key, each filling one of the parts that JoinName then puts
    // together.
    LookupField(app, module::kUziv, QStringLiteral("KOD"), key, QStringLiteral("TITUL"), title);
    LookupField(app, module::kUziv, QStringLiteral("KOD"), key, QStringLiteral("MENO"), firstName);
    LookupField(app, module::kUziv, QStringLiteral("KOD"), key, QStringLiteral("PRIEZVISK"), surname);
    return JoinName(title, firstName, surname);
}

QString LoggedInUsers(AppContext& app) {
    RecordModule* users = app.registry.EnsureModule(module::kUziv);
    // Asked while the data is in use by others: a missing table is not made here.
    if (!users || !users->table().exists() || !users->OpenTable())
        return QString();
    Table& t = users->table();
    // If the table cannot be ordered by KOD, no rows are read and the result is empty.
    if (!t.setOrder(QStringLiteral("KOD")))
        return QString();
    if (!t.hasField(QStringLiteral("PRIHLASENY")))
        return QString();
    QStringList names;
    for (t.first(); !t.eof(); t.next()) {
        // The current user's own row is skipped.
        if (t.field("KOD").asString() == app.userCode)
            continue;
        // Only the exact value "A" marks a user as logged in; each name is the first name and
        // surname joined by one space. Two such users give "A B | C D".
        if (t.field("PRIHLASENY").asString() == QLatin1String("A"))
            names << t.field("MENO").asString() + u' ' + t.field("PRIEZVISK").asString();
    }
    return names.join(QStringLiteral(" | "));
}

} // namespace vidoraw
