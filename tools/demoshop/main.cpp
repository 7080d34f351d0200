// demoshop [--seed N] [--aids N] [--doctors N] [--clients N] [--vouchers N] [--backup FOLDER]
//          DIRECTORY
// Makes a demo shop in a new data directory (never in one that already holds data); with
// --backup also its first verified backup generation in FOLDER.
#include "demoshop.h"

#include "billing/billing.h"
#include "codelists/codelists.h"
#include "core/interaction.h"
#include "einvoice/einvoicecommands.h"
#include "framework/appcontext.h"
#include "invoicing/invoicing.h"
#include "invoicing/invoicingstart.h"
#include "maintenance/backup.h"
#include "shell/program.h"
#include "shell/programparts.h"
#include "shop/shop.h"
#include "ui/scriptedinteraction.h"
#include "users/users.h"
#include "vouchers/vouchers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace vidoraw;

int main(int argc, char** argv) {
    // Qt is sent to the offscreen platform so the tool runs without a display, unless the
    // environment already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    DemoOptions options;
    QString dir;
    QString backupFolder;
    // mid(1) drops the program's own name, so the loop sees only options and the directory.
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // Takes the next argument as a non-negative integer and advances i past it: "--aids 50"
        // sets 50, while "--aids", "--aids x" or "--aids -5" fails, and a missing value sets 0.
        auto number = [&](int& out) {
            bool ok = false;
            out = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            return ok && out >= 0;
        };
        bool ok = true;
        int seed = 0;
        // The comma operator stores the seed even when parsing failed, but the failure check below
        // exits before it is used. A negative seed is rejected, so only 0 to 2147483647 can be
        // given.
        if (args[i] == "--seed")
            ok = number(seed), options.seed = quint32(seed);
        else if (args[i] == "--aids")
            ok = number(options.aids);
        else if (args[i] == "--doctors")
            ok = number(options.doctors);
        else if (args[i] == "--clients")
            ok = number(options.clients);
        else if (args[i] == "--vouchers")
            ok = number(options.vouchers);
        else if (args[i] == "--backup" && i + 1 < args.size())
            backupFolder = args[++i];
        else if (!args[i].startsWith("--") && dir.isEmpty())
            dir = args[i];
        else
            ok = false;
        // A bare "--backup" with no folder, an unknown option or a second directory all land here;
        // exit code 2 means a usage error, 1 a failure.
        if (!ok) {
            std::fprintf(stderr, "demoshop: bad argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (dir.isEmpty()) {
        std::fprintf(stderr, "usage: demoshop [--seed N] [--aids N] [--doctors N] [--clients N] "
                             "[--vouchers N] [--backup FOLDER] DIRECTORY\n");
        return 2;
    }
    // The demo's own inbox of received e-invoices (VIDORAW.INI, EFAKTURY, VSTUP may name it).
    options.inbox = QDir(dir).absoluteFilePath(QStringLiteral("e-faktury/prijate"));
    // The check runs before anything is created, so a directory that holds data is left untouched.
    if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("vidoraw.sqlite")))) {
        std::fprintf(stderr, "demoshop: %s already holds data\n", qPrintable(dir));
        return 1;
    }
    // No windows: any question would be a fault of the generator.
    ScriptedInteraction quiet;
    AppContext app;
    RegisterProgramModules(app);
    Program program(app);
    RegisterProgramStart(program, app);
    QString error;
    // Short-circuiting means MakeDemoShop runs only on a freshly created directory; error is
    // filled by whichever step failed.
    if (!program.create(dir, &error) || !MakeDemoShop(app, options, &error)) {
        std::fprintf(stderr, "demoshop: %s\n", qPrintable(error));
        return 1;
    }
    if (!backupFolder.isEmpty()) {
        BackupOptions backup;
        backup.folder = backupFolder;
        backup.quiet = true;
        // On failure, notices collected by the scripted interaction are the only account of the
        // reason.
        if (!BackUpData(app, nullptr, backup)) {
            for (const QString& n : quiet.takeNoticeTexts())
                std::fprintf(stderr, "demoshop: %s\n", qPrintable(n));
            return 1;
        }
    }
    // Notices are printed on success as well, so warnings are not lost.
    for (const QString& n : quiet.takeNoticeTexts())
        std::fprintf(stderr, "demoshop: %s\n", qPrintable(n));
    return 0;
}
