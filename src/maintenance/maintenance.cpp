/*
 * Wires the data maintenance commands into ProgramHooks: archive, restore and diskette listing for
 * each place, backing up now, the backups window, the new-version install, the DOS import and the
 * end-of-day backup. Registration first removes work leftovers, then sets the data-too-new and
 * data-version hooks; the first version check also schedules the backup reminder. Both kinds of
 * restore, from an archive or from the backups window, share one after-restore step. The command
 * lambdas capture app and program by reference, so both must outlive the wired commands.
 */
#include "maintenance/maintenance.h"

#include "core/engine/table.h"
#include "core/settings.h"
#include "core/interaction.h"
#include "framework/adrarch.h"
#include "framework/commandnames.h"
#include "framework/programhooks.h"
#include "maintenance/archive.h"
#include "maintenance/backup.h"
#include "maintenance/backupwindow.h"
#include "maintenance/dataversion.h"
#include "maintenance/importdoswindow.h"
#include "maintenance/leftovers.h"
#include "maintenance/newversion.h"
#include "maintenance/newversiondialog.h"
#include "maintenance/tfadres.h"

#include <QLabel>
#include <QTimer>

namespace vidoraw {

namespace {

// The returned action keeps a reference to program, so it is valid only while program lives. The
// version check runs only if that hook is set, but reindexAll runs either way.
std::function<void()> AfterRestore(ProgramHooks& program) {
    return [&program] {
        // Data of an older version are brought up to this one; every index is made again.
        if (program.dataVersionCheck)
            program.dataVersionCheck();
        program.reindexAll(false);
    };
}

// Any place other than DriveA yields "B", so callers use this only in their drive branches, never
// for Directory.
QString Letter(ArchivePlace place) {
    return place == ArchivePlace::DriveA ? QStringLiteral("A") : QStringLiteral("B");
}

void ArchiveCommand(AppContext& app, ArchivePlace place, QWidget* owner) {
    QString directory;
    if (place == ArchivePlace::Directory) {
        // Only answer 1 goes on. Any other answer, or a cancelled folder choice, ends the command
        // with nothing done. The folder is asked for only after the confirmation.
        if (AskConfirm(QStringLiteral(" Mám naozaj vykonať archiváciu súborov do adresára na "
                                      "pevnom disku?"),
                       owner) != 1 ||
            !ChooseDirectory(app, kDirArchive, directory))
            return;
    } else {
        if (AskConfirm(QStringLiteral(" Mám naozaj vykonať archiváciu súborov na disketu v "
                                      "mechanike ") +
                           Letter(place) + QStringLiteral("?"),
                       owner) != 1)
            return;
        ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Vlož disketu do mechaniky ") + Letter(place),
                   NoticeKind::Information, owner);
    }
    // For a drive, directory stays empty and is passed on as it is.
    ArchiveData(app, place, directory, owner);
}

// Asks the same questions as ArchiveCommand but shows no diskette notice here, because the
// restore's fetchVolumes asks for the diskette itself.
void RestoreCommand(ProgramHooks& program, AppContext& app, ArchivePlace place, QWidget* owner) {
    QString directory;
    if (place == ArchivePlace::Directory) {
        if (AskConfirm(QStringLiteral(" Mám naozaj vykonať obnovu súborov z adresára na pevnom "
                                      "disku?"),
                       owner) != 1 ||
            !ChooseDirectory(app, kDirRestore, directory))
            return;
    } else if (AskConfirm(QStringLiteral(" Mám naozaj vykonať obnovu súborov z diskety v "
                                         "mechanike ") +
                              Letter(place) + QStringLiteral("?"),
                          owner) != 1) {
        return;
    }
    ArchiveOptions options;
    // The restore calls this only after the data were replaced successfully.
    options.afterRestore = AfterRestore(program);
    RestoreData(app, place, directory, owner, options);
}

void ShowLastBackup(ProgramHooks& program) {
    program.setStatusNote(LastBackupText(BackupFolder()));
}

// The notice at start when the backups are too old. A new installation has 7 days before it:
// the day it was first started is kept in the settings.
void RemindOfBackup(QWidget* main) {
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    const QString section = QStringLiteral("ZALOHA");
    const QString key = QStringLiteral("PRVYSTART");
    const QDateTime now = QDateTime::currentDateTime();
    // A missing value or one that is not a valid ISO date is treated as a first start. The date
    // written then never changes, so every later start measures from the same day.
    QDateTime first = QDateTime::fromString(ini.readString(section, key, QString()), Qt::ISODate);
    if (!first.isValid()) {
        first = now;
        ini.writeString(section, key, now.toString(Qt::ISODate));
    }
    // An empty text means there is nothing to remind of, so no notice is shown.
    const QString text = BackupReminder(BackupFolder(), now, first);
    if (!text.isEmpty())
        ShowNotice(QStringLiteral("Upozornenie"), text, NoticeKind::Warning, main);
}

void NewVersionCommand(AppContext& app, ProgramHooks& program, TfInstnv* window) {
    QWidget* main = program.window();
    // Nothing happens unless ask returns true and the install succeeds. The window supplies the
    // kind and the source it remembered.
    if (!window->ask(main) || !InstallNewVersion(app, window->kind(), window->source(), main))
        return;
    // The installer has taken over: the program ends as after its closing question.
    program.closeWithoutAsking();
}

} // namespace

void RegisterMaintenanceCommands(ProgramHooks& program, AppContext& app) {
    QWidget* main = program.window();
    // Runs before the hooks are set, so folders left by a killed archive or restore are gone
    // before the version check touches the data. The names removed are not used.
    RemoveWorkLeftovers(*app.db);
    program.dataTooNew = [&app, main] { return DataTooNew(app, main); };
    // started belongs to this lambda and is mutable, so only the first call schedules the
    // reminder; later calls, such as the one after a restore, do not.
    program.dataVersionCheck = [&app, main, started = false]() mutable {
        if (!started) {
            // The first check is the start's: the backup reminder follows once it is over.
            started = true;
            // A zero-delay single shot defers the reminder to the event loop, after the version
            // check has finished. Because main is the context object, the reminder is dropped if
            // main is gone.
            QTimer::singleShot(0, main, [main] { RemindOfBackup(main); });
        }
        // Failed becomes Stop; Upgraded and Current map to the values of the same name.
        switch (CheckDataVersion(app, main)) {
        case UpgradeOutcome::Upgraded:
            return ProgramHooks::DataCheck::Upgraded;
        case UpgradeOutcome::Failed:
            return ProgramHooks::DataCheck::Stop;
        case UpgradeOutcome::Current:
            break;
        }
        return ProgramHooks::DataCheck::Current;
    };
    // Made at start and kept with the main window: it remembers its choice for the run and
    // stores it when the program ends.
    auto* install = new TfInstnv(app, main);
    program.wire(command::kNewVersion,
                 [&app, &program, install] { NewVersionCommand(app, program, install); });
    // Each row ties one place to its three command names; a null disk means that place gets no
    // listing command.
    struct Place {
        ArchivePlace place;
        const char* archive;
        const char* restore;
        const char* disk; // nullptr: no diskette to list
    };
    const Place places[] = {
        {ArchivePlace::DriveA, command::kArchiveDriveA, command::kRestoreDriveA, command::kDiskDriveA},
        {ArchivePlace::DriveB, command::kArchiveDriveB, command::kRestoreDriveB, command::kDiskDriveB},
        {ArchivePlace::Directory, command::kArchiveDirectory, command::kRestoreDirectory, nullptr}};
    for (const Place& p : places) {
        const ArchivePlace place = p.place;
        // place is copied into each lambda because places is a local array: a reference to p would
        // dangle once this function returns.
        program.wire(QString::fromUtf8(p.archive), [&app, main, place] { ArchiveCommand(app, place, main); });
        program.wire(QString::fromUtf8(p.restore),
                     [&program, &app, main, place] { RestoreCommand(program, app, place, main); });
        if (p.disk)
            program.wire(QString::fromUtf8(p.disk), [&app, main, place] {
                // QString() is passed as the directory because only the drive places have a
                // listing command.
                ShowDirectory(app, QStringLiteral("*.*"), PlaceFolder(place, QString()), main);
            });
    }
    // The status note shows the last backup from the start, and again after backing up now or
    // closing the backups window, since either may change it.
    ShowLastBackup(program);
    program.wire(command::kBackUpNow, [&app, &program, main] {
        BackUpData(app, main);
        ShowLastBackup(program);
    });
    program.wire(command::kBackups, [&program, &app, main] {
        // The window lives on the stack only while showModal runs. A restore from it gets the same
        // after-restore step as a restore from an archive.
        TfZalohy window(app, AfterRestore(program), main);
        window.centreOver(main);
        window.showModal();
        ShowLastBackup(program);
    });
    program.endOfDay = [&app, main] { BackUpAtDayEnd(app, main); };
    program.wire(command::kImportDos, [&app, main] { ShowDosImport(app, main); });
}

} // namespace vidoraw
