/*
 * Assembles the whole program: it registers every module group with the registry, then the start
 * hooks, then the menu commands. RunProgram ties them together in a fixed order. Modules are
 * registered before Program exists, and start hooks before create. Commands come only after create
 * has built the main window they are wired into. Then the window is shown, the start timer armed
 * and the event loop entered.
 */
#include "shell/programparts.h"

#include "billing/billing.h"
#include "codelists/codelists.h"
#include "core/interaction.h"
#include "einvoice/einvoicecommands.h"
#include "invoicing/invoicing.h"
#include "invoicing/invoicingstart.h"
#include "maintenance/maintenance.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "shop/shop.h"
#include "users/users.h"
#include "vouchers/vouchers.h"

#include <QApplication>

namespace vidoraw {

void RegisterProgramModules(AppContext& app) {
    RegisterShellModules(app);
    RegisterCodeListModules(app);
    RegisterUserModules(app);
    RegisterInvoicingModules(app);
    RegisterVoucherModules(app);
    RegisterShopModules(app);
    RegisterBillingModules(app);
    RegisterEInvoiceModules(app);
}

void RegisterProgramStart(ProgramHooks& program, AppContext& app) {
    RegisterInvoicingStart(program, app);
}

void RegisterProgramCommands(ProgramHooks& program, AppContext& app, DemoMaker makeDemo) {
    RegisterUsers(program, app);
    RegisterVoucherCommands(program, app);
    RegisterInvoicingCommands(program, app);
    RegisterBillingCommands(program, app);
    RegisterMaintenanceCommands(program, app);
    RegisterFirstDay(program, app, std::move(makeDemo));
}

int RunProgram(const QString& dataDirectory, DemoMaker makeDemo) {
    AppContext app;
    RegisterProgramModules(app);
    Program program(app);
    RegisterProgramStart(program, app);
    QString error;
    if (!program.create(dataDirectory, &error)) {
        // A failed create shows its error and ends with exit code 1.
        ShowNotice(QStringLiteral("Chyba"), error);
        return 1;
    }
    RegisterProgramCommands(program, app, std::move(makeDemo));
    program.mainWindow()->show();
    program.start();
    // The exit code is whatever the event loop returns.
    return QApplication::exec();
}

} // namespace vidoraw
