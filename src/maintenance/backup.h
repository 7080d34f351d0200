#pragma once
// Backups a shop never has to think of: the whole of the data as of one moment, copied into a
// generation of the backup folder, read back and checked before it counts, and a rolling set
// of generations kept (see backupgenerations.h). Taken at the end of the day's work and on
// demand; a generation is restored through the checked restore of archives.
#include "framework/appcontext.h"
#include "maintenance/archive.h"
#include "maintenance/backupgenerations.h"

#include <QDateTime>
#include <functional>

namespace vidoraw {

struct BackupOptions {
    QString folder; // the setting's folder when empty
    // The time the generations are named and pruned by (tests simulate days with it).
    std::function<QDateTime()> clock;
    // Hears each step ("snapshot", "copy", "verify", "record", "rename", "check NAME",
    // "remove NAME", "done"): the tests' worker.
    std::function<void(const QString& step)> progress;
    // The end of the day's work: no notice unless something failed.
    bool quiet = false;
};

// The backup folder: the setting, else a folder in the user's documents.
QString BackupFolder();
QString DefaultBackupFolder();
bool SetBackupFolder(const QString& folder);

// True when a new generation was made and verified (older ones are pruned then).
bool BackUpData(AppContext& app, QWidget* owner, const BackupOptions& options = {});

// The end of the day's work: a backup when no backup of today exists and no other program has
// the data open (the exclusive access had at once, without waiting); otherwise nothing, said
// to nobody. True when a backup was made.
bool BackUpAtDayEnd(AppContext& app, QWidget* owner, const BackupOptions& options = {});

// The newest verified generation of the folder; one with an empty name when there is none.
BackupGeneration LastGoodBackup(const QString& folder);
// "Posledná záloha: 13.12.2026 18:02" or "Záloha ešte nebola urobená".
QString LastBackupText(const QString& folder);
// The notice at start when the last good backup is older than 7 days (or there is none while
// the shop has worked for 7 days); empty when all is well. firstUse: when the data were made.
QString BackupReminder(const QString& folder, const QDateTime& now, const QDateTime& firstUse);

// Replaces the data by a generation's, all or nothing, as a restore from an archive does.
bool RestoreBackup(AppContext& app, const QString& generationFolder, QWidget* owner = nullptr,
                   const ArchiveOptions& options = {});

} // namespace vidoraw
