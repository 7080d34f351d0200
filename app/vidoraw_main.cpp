#include "core/base/qttranslations.h"
#include "core/datadir.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "demoshop.h"
#include "framework/helppages.h"
#include "programversion.h"
#include "shell/programparts.h"
#include "ui/qtinteraction.h"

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
    return RunProgram(dir, [](AppContext& shop, QString* why) {
        return MakeDemoShop(shop, DemoOptions{}, why);
    });
}
