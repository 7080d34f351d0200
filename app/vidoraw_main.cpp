#include "billing/billing.h"
#include "codelists/codelists.h"
#include "core/base/qttranslations.h"
#include "core/datadir.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "demoshop.h"
#include "einvoice/einvoicecommands.h"
#include "framework/helppages.h"
#include "invoicing/invoicing.h"
#include "invoicing/invoicingstart.h"
#include "programversion.h"
#include "maintenance/maintenance.h"
#include "shell/mainwindow.h"
#include "setup/firstday.h"
#include "shell/program.h"
#include "shop/shop.h"
#include "ui/qtinteraction.h"
#include "users/users.h"
#include "vouchers/vouchers.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

using namespace vidoraw;

int main(int argc, char** argv) {
    // The version the about window shows, for scripts and without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vidoraw %s\n", VIDORAW_VERSION);
        return 0;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vidoraw"));
    // The package's icon and desktop entry for every window.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vidoraw")));
    QGuiApplication::setDesktopFileName(QStringLiteral("vidoraw"));
    InstallQtTranslations(qapp);
    InstallHelpKey(qapp);
    QtInteraction windows;
    InstallInteraction(&windows);

    bool ok = false;
    const QString dir = ChooseDataDirectory(&ok);
    if (!ok) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Adresár údajov %1 sa nedá vytvoriť.").arg(dir));
        return 1;
    }
    // The folders standing for the diskette drives exist before any command needs them.
    EnsureDriveFolders();
    AppContext app;
    RegisterShellModules(app);
    RegisterCodeListModules(app);
    RegisterUserModules(app);
    RegisterInvoicingModules(app);
    RegisterVoucherModules(app);
    RegisterShopModules(app);
    RegisterBillingModules(app);
    RegisterEInvoiceModules(app);
    Program program(app);
    RegisterInvoicingStart(program, app);
    QString error;
    if (!program.create(dir, &error)) {
        ShowNotice(QStringLiteral("Chyba"), error);
        return 1;
    }
    RegisterUsers(program, app);
    RegisterVoucherCommands(program, app);
    RegisterInvoicingCommands(program, app);
    RegisterBillingCommands(program, app);
    RegisterMaintenanceCommands(program, app);
    RegisterFirstDay(program, app, [](AppContext& shop, QString* why) {
        return MakeDemoShop(shop, DemoOptions{}, why);
    });
    program.mainWindow()->show();
    program.start();
    return qapp.exec();
}
