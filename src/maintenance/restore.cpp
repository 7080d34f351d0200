/*
 * Restores the data from an archive (on diskettes or in a folder) or from a backup generation,
 * replacing the live tables in one transaction. Restorer::run holds exclusive access and chains
 * its steps with &&, so the first failure skips the rest: a fresh work folder; for an archive,
 * copying its volumes, unpacking them with ARJ and opening each table dump; for a generation,
 * checking it and opening a copy of its file. Then come the version check, the guard against
 * losing tables with rows, keeping the current data aside, and the replacement. Whatever the
 * outcome, the dumps are closed and the work folder removed before access is released.
 */
#include "maintenance/archive.h"
#include "maintenance/backup.h"

#include "core/engine/datacopy.h"
#include "core/engine/table.h"
#include "core/interaction.h"
#include "core/safefile.h"
#include "maintenance/archivefiles.h"
#include "maintenance/archiveswitch.h"
#include "maintenance/dataversion.h"
#include "maintenance/exclusiveaccess.h"
#include "maintenance/leftovers.h"
#include "maintenance/tabledump.h"
#include "maintenance/workwindow.h"
#include "framework/systemrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace vidoraw {

namespace {


// One restore run. Its members carry each step's results to the next (count_, tables_, restored_,
// version_), so the steps only work in the order run calls them.
class Restorer {
public:
    // For an archive, source_ is the place's folder and generation_ stays empty. Throughout the
    // class, an empty generation_ is what marks a restore as coming from an archive.
    Restorer(AppContext& app, ArchivePlace place, const QString& directory, QWidget* owner,
             const ArchiveOptions& options)
        : app_(app), place_(place), source_(PlaceFolder(place, directory)), owner_(owner),
          options_(options), window_(QStringLiteral("Obnova"), owner) {}
    // The restore of a backup generation.
    Restorer(AppContext& app, const QString& generation, QWidget* owner,
             const ArchiveOptions& options)
        : app_(app), place_(ArchivePlace::Directory), generation_(generation), owner_(owner),
          options_(options), window_(QStringLiteral("Obnova zo zálohy"), owner) {}

    bool run();

private:
    void error(const QString& text) {
        ShowNotice(QStringLiteral("Chyba"), text + QStringLiteral(" Údaje zostali nezmenené."),
                   NoticeKind::Error, owner_);
    }
    void progress(const QString& step) {
        if (options_.progress)
            options_.progress(step);
    }
    // Gives the word for the source that the error messages insert after "v".
    QString sourceName() const {
        return generation_.isEmpty() ? QStringLiteral("archíve") : QStringLiteral("zálohe");
    }
    bool prepareWorkFolder();
    bool fetchVolumes();
    bool unpack();
    bool openTables();
    bool openGeneration();
    bool checkVersion();
    bool holdsEveryTable();
    bool keepCurrentAside();
    bool replace();

    AppContext& app_;
    ArchivePlace place_;
    QString source_;
    QString generation_;
    QWidget* owner_;
    ArchiveOptions options_;
    WorkWindow window_;
    QString work_;
    // The number of archive volumes, read from the count file; -1 when that file could not be
    // read.
    int count_ = 0;
    // The number and table file of every module table. replace works through them in this order.
    QList<std::pair<int, QString>> tables_;
    // Owns every opened dump. restored_ only points into these databases, so it must never outlive
    // them.
    std::vector<std::unique_ptr<Database>> opened_;
    // For a generation, every entry points to the same single database.
    std::map<QString, Database*> restored_; // by table file
    // The VERZIA field of the restored system record, set by checkVersion and used by
    // holdsEveryTable.
    double version_ = 0;
};

bool Restorer::prepareWorkFolder() {
    // The folder has the same name that RemoveWorkLeftovers deletes at start, so a restore that
    // was killed leaves nothing behind for long.
    work_ = QDir(app_.db->directory()).filePath(QLatin1String(kRestoreWorkFolder));
    // An empty folder: nothing of an earlier restore may mix into this one.
    if (!QDir(work_).removeRecursively() || !QDir().mkpath(work_)) {
        error(QStringLiteral("Nemôžem vytvoriť adresár pre obnovu."));
        return false;
    }
    return true;
}

bool Restorer::fetchVolumes() {
    if (place_ != ArchivePlace::Directory)
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Vlož disketu do mechaniky %1 a stlač ENTER!")
                       .arg(place_ == ArchivePlace::DriveA ? 'A' : 'B'),
                   NoticeKind::Information, owner_);
    // An archive killed while it replaced the one here is finished (or undone) first.
    QString why;
    if (!RecoverArchiveTarget(source_, options_.progress, &why)) {
        error(QStringLiteral("Archív v %1 ostal po prerušenej archivácii neúplný a nedá sa "
                             "dokončiť: %2.")
                  .arg(QDir::toNativeSeparators(source_), why));
        return false;
    }
    // The count file is looked up regardless of case and at most 16 bytes of it are parsed. A
    // missing or unreadable file gives -1, and any count below 1 fails. For example, a count of 3
    // fetches volumes VolumeName(0) to VolumeName(2).
    const QString countFile = FindNoCase(source_, QLatin1String(kCountFile));
    QFile f(countFile);
    count_ = !countFile.isEmpty() && f.open(QIODevice::ReadOnly) ? ParseCount(f.read(16)) : -1;
    if (count_ < 1) {
        error(QStringLiteral("Súbor %1 v %2 chýba alebo je poškodený; archív nie je úplný.")
                  .arg(QLatin1String(kCountFile), QDir::toNativeSeparators(source_)));
        return false;
    }
    window_.setSteps(count_);
    for (int i = 0; i < count_; ++i) {
        const QString name = VolumeName(i);
        QString from = FindNoCase(source_, name);
        // A missing volume ends a directory restore at once. For a diskette, each answer of 1
        // searches again after a new disk is inserted, as often as needed.
        while (from.isEmpty()) {
            const QString expected = QDir::toNativeSeparators(QDir(source_).filePath(name));
            if (place_ == ArchivePlace::Directory) {
                ShowNotice(QStringLiteral("Chyba"),
                           QStringLiteral("Na disku chýba súbor: ") + expected +
                               QStringLiteral(". Pokračovanie v obnove nie je možné!"),
                           NoticeKind::Error, owner_);
                return false;
            }
            if (AskConfirm(QStringLiteral("Na diskete chyba súbor : ") + expected +
                               QStringLiteral(". Vlož disketu s daným súborom a vyber Áno! Ináč "
                                              "bude obnova ukončená!"),
                           owner_) != 1)
                return false;
            from = FindNoCase(source_, name);
        }
        const QString to = QDir(work_).filePath(name); // the archiver wants its own spelling
        window_.say(QStringLiteral("Kópia : ") + QDir::toNativeSeparators(from) +
                    QStringLiteral(" => ") + name);
        progress(QStringLiteral("fetch ") + name);
        // The work folder was emptied first, so the copy never meets an existing target, which
        // QFile::copy would refuse to overwrite.
        if (!QFile::copy(from, to)) {
            error(QStringLiteral(" Chyba pri kopírovaní súboru: ") + from + QStringLiteral("->") + to);
            return false;
        }
        // Even when the copy reports success, a size difference still fails the restore.
        if (QFileInfo(to).size() != QFileInfo(from).size()) {
            error(QStringLiteral(" Rozdielna veľkosť súborov. Pravdepodobne chyba pri "
                                 "kopírovaní súboru : ") +
                  from);
            return false;
        }
        window_.setStep(i + 1);
    }
    return true;
}

bool Restorer::unpack() {
    tables_ = ModuleTableFiles(app_);
    QStringList names;
    for (const auto& t : tables_)
        names << PackedName(t.second);
    QString why;
    // The list file holds the packed name of every module table. ARJ receives it through the '!'
    // argument and runs with 'x' in the work folder.
    if (!WriteListFile(QDir(work_).filePath(QLatin1String(kListFile)), names, &why)) {
        error(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(QLatin1String(kListFile), why));
        return false;
    }
    window_.say(QStringLiteral("Prebieha dekompresia súboru, strpenie prosím..."));
    progress(QStringLiteral("unpack"));
    const ArchiverRun r = RunArchiver(
        work_,
        {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-v") + options_.volumeSize,
         QLatin1String(kArchiveName), QLatin1Char('!') + QLatin1String(kListFile)},
        QLatin1String(kOutputFile));
    // A failure to start and a nonzero exit code get separate messages: the first points to the
    // archiver's setup, the second to the archive itself.
    if (!r.started) {
        error(QStringLiteral("Nepodarilo sa spustiť kompresný program ARJ.EXE! Pravdepodobne "
                             "chýba, alebo nie je nastavená cesta k nemu! Obnova nebola "
                             "dokončená."));
        return false;
    }
    if (r.exitCode != 0) {
        error(QStringLiteral("Archív sa nepodarilo rozbaliť, je poškodený alebo neúplný (kód "
                             "%1).")
                  .arg(r.exitCode));
        return false;
    }
    return true;
}

bool Restorer::openTables() {
    window_.setSteps(int(tables_.size()));
    int done = 0;
    // The progress step is set before each table, so it counts the tables already checked.
    for (const auto& [number, file] : tables_) {
        window_.setStep(done++);
        const QString packed = QDir(work_).filePath(PackedName(file));
        if (!QFileInfo::exists(packed))
            continue; // not in the archive: the data had no such table then
        window_.say(QStringLiteral("Kontrola : ") + PackedName(file));
        progress(QStringLiteral("check ") + file);
        QString why;
        // Each dump opens as its own database in the T folder, named after its table file. One
        // dump that fails to open fails the whole restore.
        auto db = OpenDump(packed, QDir(work_).filePath(QStringLiteral("T/") + file), file, &why);
        if (!db) {
            error(QStringLiteral("Tabuľka %1 v archíve je poškodená: %2.").arg(file, why));
            return false;
        }
        // The pointer is taken before the move; the database stays where it is, now owned by
        // opened_.
        restored_[file] = db.get();
        opened_.push_back(std::move(db));
    }
    return true;
}

// The generation's record and file read back before anything is taken from it; then a copy
// of its file is opened, so that the backup itself stays as it was.
bool Restorer::openGeneration() {
    tables_ = ModuleTableFiles(app_);
    progress(QStringLiteral("check"));
    window_.say(QStringLiteral("Kontrola zálohy ..."));
    const QString name = QFileInfo(generation_).fileName();
    BackupGeneration g;
    // The generation is looked up by folder name among the generations in its parent folder; if
    // two match, the last one wins.
    for (const BackupGeneration& found : ListGenerations(QFileInfo(generation_).path()))
        if (found.name == name)
            g = found;
    if (g.name.isEmpty()) {
        error(QStringLiteral("Záloha %1 neexistuje.").arg(QDir::toNativeSeparators(generation_)));
        return false;
    }
    // Both the verified flag and a fresh CheckGeneration must pass before anything is copied.
    if (!g.verified || !CheckGeneration(g)) {
        error(QStringLiteral("Záloha %1 je poškodená: %2.").arg(name, g.problem));
        return false;
    }
    const QString copy = QDir(work_).filePath(QLatin1String(kBackupFile));
    QString why;
    progress(QStringLiteral("fetch"));
    if (!CopyFileChecked(QDir(generation_).filePath(QLatin1String(kBackupFile)), copy, &why)) {
        error(why);
        return false;
    }
    const QString system = ModuleInfoFor(module::kSystem)->tableFile;
    // The backup file is a single dump of the whole data, opened into the G folder under the
    // system table's name. Every module table it holds maps to this one database.
    auto db = OpenDump(copy, QDir(work_).filePath(QStringLiteral("G")), system, &why);
    if (!db) {
        error(QStringLiteral("Záloha %1 je poškodená: %2.").arg(name, why));
        return false;
    }
    for (const auto& [number, file] : tables_)
        if (db->tableExists(file))
            restored_[file] = db.get();
    opened_.push_back(std::move(db));
    return true;
}

bool Restorer::checkVersion() {
    const QString system = ModuleInfoFor(module::kSystem)->tableFile;
    // Without the system table or its first record the data version is unknown, so the restore
    // stops.
    auto it = restored_.find(system);
    if (it == restored_.end()) {
        error(QStringLiteral("V %1 chýba tabuľka %2.").arg(sourceName(), system));
        return false;
    }
    Table t(it->second, system);
    // The comma expression moves to the first record, then tests eof, so an empty system table
    // fails here.
    if (!t.open() || (t.first(), t.eof())) {
        error(QStringLiteral("Tabuľka %1 v %2 nemá systémový záznam.").arg(system, sourceName()));
        return false;
    }
    version_ = t.field("VERZIA").asFloat();
    // Only a newer version is refused. Older data pass, because the after-restore version check
    // brings them up. The 1e-9 margin keeps a stored float that equals kNewestDataVersion from
    // counting as newer through rounding.
    if (version_ > kNewestDataVersion + 1e-9) {
        error(QStringLiteral("%1 obsahuje údaje novšej verzie programu (%2), ako je táto "
                             "(%3).")
                  .arg(generation_.isEmpty() ? QStringLiteral("Archív") : QStringLiteral("Záloha"))
                  .arg(version_, 0, 'f', 2)
                  .arg(kNewestDataVersion, 0, 'f', 2));
        return false;
    }
    return true;
}

// Every table whose rows the restore would lose must be in the archive. The tables the
// archive's data version did not have yet, and empty ones, stay as they are.
bool Restorer::holdsEveryTable() {
    // For example, with version_ 1.11, a table that only a later upgrade step creates is in newer
    // and may be missing from the archive. A live table with rows, or one that will not open, is
    // listed as missing.
    const QStringList newer = TableFilesAddedAfter(version_);
    QStringList missing;
    for (const auto& [number, file] : tables_) {
        if (restored_.count(file) || !app_.db->tableExists(file) ||
            newer.contains(file, Qt::CaseInsensitive))
            continue;
        Table t(app_.db, file);
        if (t.open() && t.recordCount() == 0)
            continue;
        missing << file;
    }
    if (missing.isEmpty())
        return true;
    error(QStringLiteral("Archív nie je úplný, chýbajú v ňom tabuľky: %1. Obnova z neho by ich "
                         "údaje stratila; použite úplný archív.")
              .arg(missing.join(QStringLiteral(", "))));
    return false;
}

bool Restorer::keepCurrentAside() {
    window_.say(QStringLiteral("Odkladám doterajšie údaje..."));
    progress(QStringLiteral("aside"));
    // The copy goes to the .new folder first and is swapped in only when whole, so a failed copy
    // leaves the previously kept-aside data untouched.
    const QString aside = QDir(app_.db->directory()).filePath(QLatin1String(kKeptAsideFolder));
    const QString fresh = aside + QLatin1String(kKeptAsideNewSuffix);
    // A .new folder left by a killed run is cleared here; RemoveWorkLeftovers also removes it at
    // start.
    QDir(fresh).removeRecursively();
    QString why;
    bool ok = LocalDatabaseFolder(fresh, &why);
    if (ok) {
        auto copy = Database::open(fresh, &why);
        CopyReport report;
        ok = copy && CopyData(*app_.db, *copy, report, &why);
    }
    if (ok) {
        QDir(aside).removeRecursively();
        ok = QDir().rename(fresh, aside);
        if (!ok)
            why = QStringLiteral("adresár %1 sa nedá vytvoriť").arg(aside);
    }
    if (!ok) {
        // The partial copy is removed. The live data were only read by this step.
        QDir(fresh).removeRecursively();
        error(QStringLiteral("Doterajšie údaje sa nepodarilo odložiť: %1.").arg(why));
    }
    return ok;
}

bool Restorer::replace() {
    window_.say(QStringLiteral("Nahrádzam údaje..."));
    window_.setSteps(int(restored_.size()));
    Database& live = *app_.db;
    // One transaction: the data are the old ones or the archive's, never a mixture.
    WriteLock lock(live);
    QString why = lock.error();
    bool ok = lock.ok();
    int done = 0;
    for (const auto& [number, file] : tables_) {
        if (!ok)
            break;
        // Only what the archive holds is replaced; every other table stays as it is.
        auto it = restored_.find(file);
        if (it == restored_.end())
            continue;
        progress(QStringLiteral("replace ") + file);
        qint64 rows = 0;
        // A table the live data lack, such as one newer than the live version, is only created,
        // not dropped first. Any failure breaks out of the loop and rolls back every table
        // replaced so far.
        if ((live.tableExists(file) && !live.dropTable(file, &why)) ||
            !CopyTable(*it->second, live, file, rows, &why)) {
            ok = false;
            break;
        }
        window_.setStep(++done);
    }
    if (ok) {
        progress(QStringLiteral("commit"));
        ok = lock.commit();
        // When the commit fails, the lock supplies the reason.
        if (!ok)
            why = lock.error();
    } else {
        lock.rollback();
    }
    if (!ok)
        error(QStringLiteral("Obnova sa nepodarila: %1.").arg(why));
    return ok;
}

bool Restorer::run() {
    ExclusiveAccess access(app_, owner_);
    if (!access.granted())
        return false;
    window_.show();
    // An archive goes through fetchVolumes, unpack and openTables; a generation goes through
    // openGeneration. The remaining steps are shared.
    const bool ok = prepareWorkFolder() &&
                    (generation_.isEmpty() ? fetchVolumes() && unpack() && openTables()
                                           : openGeneration()) &&
                    checkVersion() && holdsEveryTable() && keepCurrentAside() && replace();
    // restored_ holds raw pointers into opened_, so it is cleared first. The dumps are closed
    // before the work folder that holds their files is removed.
    restored_.clear();
    opened_.clear();
    QDir(work_).removeRecursively();
    window_.hide();
    // Access is released before afterRestore runs, and afterRestore runs only on success.
    access.release();
    if (!ok)
        return false;
    progress(QStringLiteral("restored"));
    if (options_.afterRestore)
        options_.afterRestore();
    ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Obnova prebehla úspešne!"),
               NoticeKind::Information, owner_);
    return true;
}

} // namespace

// An archive restore from a drive or a directory. The result tells whether the data were replaced.
bool RestoreData(AppContext& app, ArchivePlace place, const QString& directory, QWidget* owner,
                 const ArchiveOptions& options) {
    Restorer r(app, place, directory, owner, options);
    return r.run();
}

// A restore from a backup generation folder. place is Directory, but because generation_ is set,
// no volumes are fetched.
bool RestoreBackup(AppContext& app, const QString& generationFolder, QWidget* owner,
                   const ArchiveOptions& options) {
    Restorer r(app, generationFolder, owner, options);
    return r.run();
}

} // namespace vidoraw
