/*
 * Makes one backup generation as a fixed chain of steps, then reads back and prunes the older
 * generations; it also reads and writes the backup folder setting and builds the last-backup and
 * reminder texts. BackupRun holds the state that the steps share: the target folder, the one run
 * time, the snapshot beside the data, the staged generation in the backup folder's work folder,
 * and the generation record filled step by step. run() chains prepare, snapshot, copy, verify and
 * place, so the first failing step stops the rest. checkOlder and prune run only after place has
 * succeeded, and both work folders are removed whatever the outcome. BackUpAtDayEnd wraps
 * BackUpData with a once-a-day test and exclusive access to the database.
 */
#include "maintenance/backup.h"

#include "core/engine/integrity.h"
#include "core/engine/snapshot.h"
#include "core/interaction.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "maintenance/archivefiles.h"
#include "maintenance/leftovers.h"
#include "maintenance/workwindow.h"

#include <QDir>
#include <QFileInfo>

namespace vidoraw {

namespace {

// The ini section and key of the folder setting, read by BackupFolder and written by
// SetBackupFolder.
const QString kSection = QStringLiteral("ZALOHA");
const QString kFolderKey = QStringLiteral("ADRESAR");

// This shows only minutes, so two generations made within the same minute look alike here,
// although their names differ by seconds.
QString Shown(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm")); }

class BackupRun {
public:
    // The folder and the time are fixed once, so the name, the record and the pruning of one run
    // all use the same moment, even when a test clock moves between calls.
    BackupRun(AppContext& app, QWidget* owner, const BackupOptions& options)
        : app_(app), owner_(owner), options_(options),
          folder_(options.folder.isEmpty() ? BackupFolder() : options.folder),
          now_(options.clock ? options.clock() : QDateTime::currentDateTime()),
          window_(QStringLiteral("Záloha údajov"), owner) {}

    bool run();

private:
    // Every failing step calls this before it returns false, so run() adds no notice of its own on
    // failure; the notice appears even when options_.quiet is set.
    void error(const QString& text) {
        ShowNotice(QStringLiteral("Chyba"),
                   text + QStringLiteral(" Záloha nebola urobená, predchádzajúce zálohy zostali "
                                         "nezmenené."),
                   NoticeKind::Error, owner_);
    }
    void progress(const QString& step) {
        if (options_.progress)
            options_.progress(step);
    }
    // Step values are on the scale of 100 that run() sets: 0, 40, 60, 75 and 90.
    void say(const QString& text, int step) {
        window_.say(text);
        window_.setStep(step);
    }
    bool prepare();
    bool snapshot();
    bool copy();
    bool verify();
    bool place();
    void checkOlder();
    void prune();

    AppContext& app_;
    QWidget* owner_;
    BackupOptions options_;
    QString folder_;
    QDateTime now_;
    WorkWindow window_;
    // Removed again at the end of run(), whether it succeeded or not.
    QString dataWork_;   // beside the data: the snapshot
    QString staged_;     // in the backup folder's work folder: the generation being made
    QString snapshot_;
    // Filled step by step: the name, time and path in prepare, the row counts in snapshot, the
    // size and digest in verify; place then writes it as the record.
    BackupGeneration made_;
    QStringList damaged_; // older generations found damaged, as the user reads them
    // Used by prune to mark these generations as unverified; damaged_ holds the same generations
    // as text for the notice.
    QStringList damagedNames_;
};

// Qt's removeRecursively returns true for a folder that does not exist, so a first run gets past
// the wipe of the work folder.
bool BackupRun::prepare() {
    made_.name = GenerationName(now_);
    made_.made = now_;
    made_.path = QDir(folder_).filePath(made_.name);
    const QString work = QDir(folder_).filePath(QLatin1String(kBackupWorkFolder));
    // Whatever a killed run left in the work folders goes first.
    if (!QDir().mkpath(folder_) || !QDir(work).removeRecursively() || !QDir().mkpath(work)) {
        error(QStringLiteral("Priečinok záloh %1 sa nedá vytvoriť ani zapisovať. Nastavte iný "
                             "v Systém / Zálohy a obnova.")
                  .arg(QDir::toNativeSeparators(folder_)));
        return false;
    }
    // For example, a second run within the same second, or a fixed test clock, fails here instead
    // of overwriting the generation that is already there.
    if (QFileInfo::exists(made_.path)) {
        error(QStringLiteral("Záloha %1 už existuje.").arg(made_.name));
        return false;
    }
    staged_ = QDir(work).filePath(made_.name);
    // The snapshot is taken into a work folder on the data's own disk and only then copied across
    // to the backup folder.
    dataWork_ = QDir(app_.db->directory()).filePath(QLatin1String(kBackupDataWorkFolder));
    if (!QDir(dataWork_).removeRecursively() || !QDir().mkpath(dataWork_) ||
        !QDir().mkpath(staged_)) {
        error(QStringLiteral("Nemôžem vytvoriť pracovný adresár pre zálohu."));
        return false;
    }
    snapshot_ = QDir(dataWork_).filePath(QLatin1String(kBackupFile));
    return true;
}

bool BackupRun::snapshot() {
    say(QStringLiteral("Kópia údajov ..."), 0);
    progress(QStringLiteral("snapshot"));
    QString why;
    if (!TakeSnapshot(*app_.db, snapshot_, made_.rows, &why,
                      [this](int percent) { window_.setStep(percent * 4 / 10); })) {
        error(QStringLiteral("Kópia údajov sa nepodarila: %1.").arg(why));
        return false;
    }
    return true;
}

// The copy goes into the staged folder, not under the final name. The snapshot is deleted only
// after a successful copy; on failure it stays until run() cleans up.
bool BackupRun::copy() {
    say(QStringLiteral("Zápis zálohy do %1 ...").arg(QDir::toNativeSeparators(folder_)), 40);
    progress(QStringLiteral("copy"));
    QString why;
    if (!CopyFileChecked(snapshot_, QDir(staged_).filePath(QLatin1String(kBackupFile)), &why)) {
        error(why);
        return false;
    }
    QFile::remove(snapshot_);
    return true;
}

bool BackupRun::verify() {
    say(QStringLiteral("Kontrola zálohy ..."), 60);
    progress(QStringLiteral("verify"));
    // Size and digest are taken from the copy on the backup disk, not from the snapshot, so the
    // record describes what was really written there.
    const QString file = QDir(staged_).filePath(QLatin1String(kBackupFile));
    made_.size = QFileInfo(file).size();
    made_.digest = FileDigest(file).toHex();
    QString why;
    if (made_.digest.isEmpty() || made_.size <= 0) {
        error(QStringLiteral("Zapísaná záloha sa nedá prečítať."));
        return false;
    }
    // Compares the copy's table row counts with the counts that the snapshot recorded in
    // made_.rows.
    if (!CheckDatabaseRows(file, made_.rows, &why)) {
        error(QStringLiteral("Zapísaná záloha je chybná (%1); disk so zálohami môže byť "
                             "poškodený.")
                  .arg(why));
        return false;
    }
    return true;
}

// The record last, then the whole generation under its name at once.
bool BackupRun::place() {
    progress(QStringLiteral("record"));
    QString why;
    // The record is written only after verify() has passed. ListGenerations treats a folder
    // without a sound record as unverified, so a run killed before this point leaves nothing that
    // counts as a backup.
    if (!WriteFileAtomically(QDir(staged_).filePath(QLatin1String(kBackupRecord)),
                             RecordText(made_), &why)) {
        error(why);
        return false;
    }
    progress(QStringLiteral("rename"));
    // The staged folder lies inside the backup folder, so this is a rename within one place.
    // SyncFolder is then called to flush the folder's entry.
    if (!QDir().rename(staged_, made_.path) || !SyncFolder(folder_)) {
        error(QStringLiteral("Záloha sa nedá presunúť na miesto %1.")
                  .arg(QDir::toNativeSeparators(made_.path)));
        return false;
    }
    return true;
}

// The older generations read back too: a backup disk going bad shows before it is needed.
void BackupRun::checkOlder() {
    say(QStringLiteral("Kontrola starších záloh ..."), 75);
    // The listing has already done the quick check. When it is not verified, the || skips
    // CheckGeneration and keeps the problem that the listing found. The new generation is skipped
    // because verify() has just checked it.
    for (BackupGeneration& g : ListGenerations(folder_)) {
        if (g.name == made_.name)
            continue;
        progress(QStringLiteral("check ") + g.name);
        if (!g.verified || !CheckGeneration(g)) {
            damaged_ << QStringLiteral("%1 (%2)").arg(Shown(g.made), g.problem);
            damagedNames_ << g.name;
        }
    }
}

void BackupRun::prune() {
    say(QStringLiteral("Odstránenie starých záloh ..."), 90);
    // The folder is listed again after place(), so the new generation is one of those kept.
    // GenerationsToRemove returns every name it does not keep, so the generations marked here are
    // removed.
    QList<BackupGeneration> all = ListGenerations(folder_);
    for (BackupGeneration& g : all)
        if (damagedNames_.contains(g.name))
            g.verified = false; // never one of those kept
    for (const QString& name : GenerationsToRemove(all)) {
        progress(QStringLiteral("remove ") + name);
        QString why;
        // A failed removal is only a warning; the backup still counts as made.
        if (!RemoveGeneration(folder_, name, &why))
            ShowNotice(QStringLiteral("Upozornenie"), why, NoticeKind::Warning, owner_);
    }
}

bool BackupRun::run() {
    window_.show(); // at the end of the day too: the closing takes a while
    window_.setSteps(100);
    // The && short-circuits: no step runs after the first one that fails.
    const bool ok = prepare() && snapshot() && copy() && verify() && place();
    if (ok) {
        checkOlder();
        prune();
    }
    // Also clears a staged generation that a failed run left behind.
    QDir(dataWork_).removeRecursively();
    QDir(QDir(folder_).filePath(QLatin1String(kBackupWorkFolder))).removeRecursively();
    window_.hide();
    if (!ok)
        return false;
    progress(QStringLiteral("done"));
    // Shown even when quiet is set: damaged older backups are always reported.
    if (!damaged_.isEmpty())
        ShowNotice(QStringLiteral("Upozornenie"),
                   QStringLiteral("Tieto staršie zálohy sú poškodené a boli odstránené: %1. "
                                  "Disk so zálohami môže byť chybný; skontrolujte ho alebo "
                                  "nastavte iný priečinok v Systém / Zálohy a obnova.")
                       .arg(damaged_.join(QStringLiteral(", "))),
                   NoticeKind::Warning, owner_);
    if (!options_.quiet)
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Záloha prebehla úspešne a bola overená."),
                   NoticeKind::Information, owner_);
    return true;
}

} // namespace

QString DefaultBackupFolder() {
    return UserDocumentsDirectory() + QStringLiteral("/Zalohy");
}

QString BackupFolder() {
    // An empty or whitespace-only setting falls back to the folder in the documents directory.
    const QString set = IniFile(QString::fromLatin1(kMainSettingsFile)).readString(kSection, kFolderKey, QString()).trimmed();
    return set.isEmpty() ? DefaultBackupFolder() : set;
}

bool SetBackupFolder(const QString& folder) {
    // Stored trimmed; an empty value makes BackupFolder return the default again.
    return IniFile(QString::fromLatin1(kMainSettingsFile)).writeString(kSection, kFolderKey, folder.trimmed());
}

bool BackUpData(AppContext& app, QWidget* owner, const BackupOptions& options) {
    BackupRun run(app, owner, options);
    return run.run();
}

// Folder and time are resolved here so that the once-a-day test and the run itself use the same
// folder.
bool BackUpAtDayEnd(AppContext& app, QWidget* owner, const BackupOptions& options) {
    const QString folder = options.folder.isEmpty() ? BackupFolder() : options.folder;
    const QDateTime now = options.clock ? options.clock() : QDateTime::currentDateTime();
    const BackupGeneration last = LastGoodBackup(folder);
    // Compares calendar dates. For example, a last good backup at 13.12 18:02 and now at 13.12
    // 20:00 means no run, while now at 14.12 00:05 means a run. Only verified generations count,
    // so a damaged one from today does not block a new backup.
    if (!last.name.isEmpty() && last.made.date() == now.date())
        return false; // once a day
    Database& db = *app.db;
    // When access was already exclusive, it is kept and not released afterwards.
    const bool wasExclusive = db.isExclusive();
    // Another workstation still working: the last one to close takes the backup.
    if (!wasExclusive && !db.tryExclusive())
        return false;
    BackupOptions quiet = options;
    quiet.folder = folder;
    // quiet suppresses only the success notice; errors are still shown.
    quiet.quiet = true;
    const bool ok = BackUpData(app, owner, quiet);
    if (!wasExclusive)
        db.releaseExclusive();
    return ok;
}

// ListGenerations sorts newest first, so the first verified generation is the newest good one.
BackupGeneration LastGoodBackup(const QString& folder) {
    for (const BackupGeneration& g : ListGenerations(folder))
        if (g.verified)
            return g;
    return {};
}

QString LastBackupText(const QString& folder) {
    const BackupGeneration last = LastGoodBackup(folder);
    if (last.name.isEmpty())
        return QStringLiteral("Záloha ešte nebola urobená");
    return QStringLiteral("Posledná záloha: ") + Shown(last.made);
}

QString BackupReminder(const QString& folder, const QDateTime& now, const QDateTime& firstUse) {
    const BackupGeneration last = LastGoodBackup(folder);
    const QDateTime since = last.name.isEmpty() ? firstUse : last.made;
    // daysTo counts calendar days. A last backup on the 1st gives no reminder on the 8th (7 days)
    // and a reminder on the 9th (8 days). With no backup and an invalid firstUse, there is no
    // reminder.
    if (!since.isValid() || since.daysTo(now) <= 7)
        return {};
    const QString when = last.name.isEmpty()
                             ? QStringLiteral("Údaje ešte neboli zálohované.")
                             : QStringLiteral("Posledná záloha je z %1, staršia ako 7 dní.")
                                   .arg(last.made.toString(QStringLiteral("dd.MM.yyyy")));
    return when +
           QStringLiteral(" Zálohujte hneď: Systém / Zálohovať teraz. Priečinok záloh (%1) "
                          "nastavíte v Systém / Zálohy a obnova; najlepšie na inom disku, než "
                          "sú údaje. Záloha sa robí sama pri ukončení programu na poslednom "
                          "počítači, ak je priečinok záloh dostupný.")
               .arg(QDir::toNativeSeparators(folder));
}

} // namespace vidoraw
