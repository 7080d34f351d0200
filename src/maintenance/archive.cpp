/*
 * Makes a complete archive of the module tables and puts it on a chosen folder or drive, replacing
 * any earlier archive only once the new one is whole. Archiver::run holds exclusive access and
 * chains its steps, the first failure ending the run. A work folder beside the database is
 * emptied, and every table is dumped under one write lock and checked against its row count. The
 * dumps are packed into numbered volumes, and the target is recovered and checked for room. The
 * volumes are staged there and verified, a count file marks them complete, and the switch replaces
 * the old archive.
 */
#include "maintenance/archive.h"

#include "core/engine/integrity.h"
#include "core/engine/table.h"
#include "core/interaction.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "maintenance/archivefiles.h"
#include "maintenance/archiveswitch.h"
#include "maintenance/exclusiveaccess.h"
#include "maintenance/leftovers.h"
#include "maintenance/tabledump.h"
#include "maintenance/workwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>

namespace vidoraw {

// A Directory place is used as given. A drive place reads its folder from the main settings file,
// section MECHANIKY, under key A or B.
QString PlaceFolder(ArchivePlace place, const QString& directory) {
    if (place == ArchivePlace::Directory)
        return directory;
    return IniFile(QString::fromLatin1(kMainSettingsFile))
        .readString(QStringLiteral("MECHANIKY"),
                    place == ArchivePlace::DriveA ? QStringLiteral("A") : QStringLiteral("B"));
}

// Pairs each module number from 1 to kModuleCount with its table file, but only for modules that
// have info, a table file and a registered factory. When two modules name one file in any case,
// the lower number keeps it, so each table is dumped once.
QList<std::pair<int, QString>> ModuleTableFiles(AppContext& app) {
    QList<std::pair<int, QString>> out;
    QStringList seen; // a table two modules work on is taken once
    for (int n = 1; n <= kModuleCount; ++n) {
        const ModuleInfo* info = ModuleInfoFor(n);
        if (!info || !info->tableFile || !app.registry.hasFactory(n))
            continue;
        const QString file = QString::fromLatin1(info->tableFile);
        if (seen.contains(file, Qt::CaseInsensitive))
            continue;
        seen << file;
        out.append({n, file});
    }
    return out;
}

namespace {

QString DriveLetter(ArchivePlace place) {
    return place == ArchivePlace::DriveA ? QStringLiteral("A") : QStringLiteral("B");
}

// The target as the user reads it in messages.
QString Shown(ArchivePlace place, const QString& folder) {
    // A folder is shown with native separators and a trailing slash, and a drive as its letter and
    // root, e.g. A:\.
    return place == ArchivePlace::Directory ? QDir::toNativeSeparators(folder) + QLatin1Char('/')
                                            : DriveLetter(place) + QStringLiteral(":\\");
}

// Carries one archive run from step to step. Later steps read what earlier ones stored
// (prepareTarget reads volumes_, which pack fills), so the steps work only in run()'s order.
class Archiver {
public:
    Archiver(AppContext& app, ArchivePlace place, const QString& directory, QWidget* owner,
             const ArchiveOptions& options)
        : app_(app), place_(place), target_(PlaceFolder(place, directory)), owner_(owner),
          options_(options), window_(QStringLiteral("Archivácia údajov"), owner) {}

    bool run();

private:
    void error(const QString& text) {
        ShowNotice(QStringLiteral("Chyba"), text, NoticeKind::Error, owner_);
    }
    void progress(const QString& step) {
        if (options_.progress)
            options_.progress(step);
    }
    // An error of the copy to the target, which leaves the archive there as it was.
    void copyError(QString text) {
        // Trims trailing spaces and adds a full stop unless the text ends in . or !, so the
        // appended sentence reads on. Which sentence is appended depends on hadArchive_, which
        // prepareTarget sets before any copy.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')))
            text += QLatin1Char('.');
        error(text + (hadArchive_ ? QStringLiteral(" Archivácia nebola dokončená, predchádzajúci "
                                                   "archív zostal nezmenený.")
                                  : QStringLiteral(" Archivácia nebola dokončená.")));
    }
    void cleanUp() {
        // Called after every outcome of run(), so a failed run leaves no dumps or volumes beside
        // the database either.
        QDir(work_).removeRecursively();
    }
    bool prepareWorkFolder();
    bool takeTables();
    bool takeTable(const QString& file, QString* why);
    bool complete();
    bool pack();
    bool prepareTarget();
    bool copyVolumes();
    bool copyVolume(const QString& name, const QString& staged);
    bool roomFor(qint64 size);

    AppContext& app_;
    ArchivePlace place_;
    QString target_;
    QWidget* owner_;
    ArchiveOptions options_;
    WorkWindow window_;
    QString work_;
    // Packed names of the tables dumped, in module order; they become the list file the archiver
    // packs.
    QStringList packed_;
    // Tables whose dump failed where the user chose to go on; any entry makes complete() stop the
    // run.
    QStringList notTaken_;
    // Volume names in the work folder, volume 0 first, as pack() found them.
    QStringList volumes_;
    bool hadArchive_ = false; // the target held a complete archive before this one
};

bool Archiver::prepareWorkFolder() {
    work_ = QDir(app_.db->directory()).filePath(QLatin1String(kArchiveWorkFolder));
    // Whatever an earlier run left there must not travel in this archive.
    QString why;
    // Fails when the folder cannot be made or any earlier entry in it cannot be removed.
    if (!QDir().mkpath(work_) || !EmptyFolder(work_, &why)) {
        error(QStringLiteral("Nemôžem vytvoriť adresár pre archiváciu."));
        return false;
    }
    return true;
}

bool Archiver::takeTables() {
    const auto tables = ModuleTableFiles(app_);
    // One step per table, counting tables that are skipped later because they were never created.
    window_.setSteps(int(tables.size()));
    // One transaction over every table: the archive holds the data of one moment.
    WriteLock snapshot(*app_.db);
    if (!snapshot.ok()) {
        error(snapshot.error());
        return false;
    }
    int done = 0;
    for (const auto& [number, file] : tables) {
        // The step is set before each table and to the full count after the loop; e.g. 3 tables
        // show 0, 1, 2, then 3.
        window_.setStep(done++);
        if (!app_.db->tableExists(file))
            continue; // never made: nothing to keep
        window_.say(QStringLiteral("Kópia : ") + file + QStringLiteral(" => ") + PackedName(file));
        progress(QStringLiteral("dump ") + file);
        QString why;
        if (takeTable(file, &why)) {
            packed_ << PackedName(file);
            continue;
        }
        // An answer of 1 ends the whole run at once. Any other answer records the table and goes
        // on, so every failing table is met before complete() refuses the archive.
        if (AskConfirm(why, owner_) == 1)
            return false;
        notTaken_ << file;
    }
    // The lock only kept every dump at one state, so it is released by rollback.
    snapshot.rollback(); // nothing was written
    window_.setStep(done);
    return true;
}

// The table's copy, checked as written: sound, and holding every row. False with the question
// that asks whether to end.
bool Archiver::takeTable(const QString& file, QString* why) {
    // The dump goes into the work folder under its packed name, the name the list file gives the
    // archiver.
    const QString copy = QDir(work_).filePath(PackedName(file));
    if (!DumpTable(*app_.db, file, copy, why)) {
        *why = QStringLiteral(" Nemôžem otvoriť zdrojový súbor ") + file + QStringLiteral(" (") +
               *why + QStringLiteral(") Ukončiť? ");
        return false;
    }
    progress(QStringLiteral("verify ") + file);
    // The source is opened after the dump for its row count, which the check of the copy is given.
    Table source(app_.db, file);
    if (!source.open()) {
        *why = QStringLiteral(" Nemôžem otvoriť zdrojový súbor ") + file + QStringLiteral(" (") +
               source.lastError() + QStringLiteral(") Ukončiť? ");
        return false;
    }
    if (!CheckTableFile(copy, file, source.recordCount(), why)) {
        *why = QStringLiteral(" Kópia tabuľky %1 je chybná (%2). Ukončiť? ").arg(file, *why);
        return false;
    }
    return true;
}

bool Archiver::complete() {
    // An archive missing any table is refused as a whole, so the target keeps its earlier archive.
    if (notTaken_.isEmpty())
        return true;
    error(QStringLiteral("Archív by nebol úplný, chýbali by v ňom tabuľky: %1. Archivácia nebola "
                         "dokončená, archív na cieli zostal nezmenený. Odstráňte príčinu chyby "
                         "(napríklad uvoľnite miesto na disku s údajmi) a archiváciu zopakujte.")
              .arg(notTaken_.join(QStringLiteral(", "))));
    return false;
}

bool Archiver::pack() {
    QString why;
    // One packed name per line; the archiver reads it through the ! argument, so only the dumps
    // taken are packed.
    if (!WriteListFile(QDir(work_).filePath(QLatin1String(kListFile)), packed_, &why)) {
        error(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(QLatin1String(kListFile), why));
        return false;
    }
    window_.say(QStringLiteral("Prebieha kompresia údajov. Strpenie prosím..."));
    progress(QStringLiteral("pack"));
    const ArchiverRun r = RunArchiver(
        work_,
        {QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-v") + options_.volumeSize,
         QLatin1String(kArchiveName), QLatin1Char('!') + QLatin1String(kListFile)},
        QLatin1String(kOutputFile));
    if (!r.started) {
        error(QStringLiteral("Nepodarilo sa spustiť kompresný program ARJ.EXE! Pravdepodobne "
                             "chýba, alebo nie je nastavená cesta k nemu! Archivácia nebola "
                             "dokončená."));
        return false;
    }
    // A crashed archiver also reports -1, so anything but a normal exit with code 0 fails here.
    if (r.exitCode != 0) {
        error(QStringLiteral("Kompresný program skončil s chybou (kód %1). Archivácia nebola "
                             "dokončená.")
                  .arg(r.exitCode));
        return false;
    }
    volumes_ = VolumesIn(work_);
    // The volume numbers are sorted, so a first of 0 and a last of size-1 mean no gap. E.g. ARJ,
    // A01 and A02 give 0..2 with size 3 and pass, while ARJ and A02 give a last of 2 against size
    // 2 and fail.
    if (volumes_.isEmpty() || VolumeNumber(volumes_.first()) != 0 ||
        VolumeNumber(volumes_.last()) != volumes_.size() - 1) {
        error(QStringLiteral("Nenašiel sa ani jeden kompresný súbor. Chyba pri kompresii!"));
        return false;
    }
    return true;
}

bool Archiver::roomFor(qint64 size) {
    // Asks until there is room: a Yes measures the target again, and any other answer ends the
    // run. A negative free size, meaning unknown, counts as room.
    for (;;) {
        QStorageInfo storage(target_);
        const qint64 free = storage.bytesAvailable();
        // 1024 bytes are kept spare; e.g. volumes of 300000 bytes need 301024 free.
        if (free < 0 || free >= size + 1024)
            return true;
        const QString text =
            place_ == ArchivePlace::Directory
                ? QStringLiteral("Na disku je voľné : %1. Potrebné je : %2 ! Uvoľni priestor na "
                                 "disku vymazaním nepotrebných súborov a vyber Áno! Pri voľbe "
                                 "Nie archivácia bude ukončená!")
                : QStringLiteral("Na diskete je voľné : %1. Potrebné je : %2 ! Vlož ďalšiu "
                                 "disketu a vyber Áno! Pri voľbe Nie archivácia bude ukončená!");
        if (AskConfirm(text.arg(free).arg(size + 1024), owner_) != 1)
            return false;
    }
}

bool Archiver::prepareTarget() {
    if (!QDir().mkpath(target_)) {
        error(QStringLiteral("Adresár %1 sa nedá vytvoriť.").arg(QDir::toNativeSeparators(target_)));
        return false;
    }
    if (place_ != ArchivePlace::Directory)
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Vlož disketu do mechaniky %1 a stlač ENTER!").arg(DriveLetter(place_)),
                   NoticeKind::Information, owner_);
    // A run killed while it replaced the archive there is finished (or undone) first.
    QString why;
    if (!RecoverArchiveTarget(target_, options_.progress, &why)) {
        error(QStringLiteral("Archív na %1 ostal po prerušenej archivácii neúplný a nedá sa "
                             "dokončiť: %2. Archivácia nebola dokončená.")
                  .arg(Shown(place_, target_), why));
        return false;
    }
    // Read after recovery, so it reflects what the target now holds; it only chooses the closing
    // sentence of copy errors.
    hadArchive_ = ArchiveCountIn(target_) >= 1;
    // Asks only when volume 0 exists there in any case; a refusal stops the run.
    const QString first = FindNoCase(target_, volumes_.first());
    if (!first.isEmpty() &&
        AskConfirm(QStringLiteral("Súbor: ") + QDir::toNativeSeparators(first) +
                       QStringLiteral(" už existuje, mám ho prepísať?"),
                   owner_) != 1) {
        error(QStringLiteral("V archivácii nie je možné pokračovať!"));
        return false;
    }
    // The old archive stays until the new one is complete: room for all of the new one.
    qint64 total = 0;
    // Measured in the work folder, since the old archive stays while the new one is staged.
    for (const QString& name : volumes_)
        total += QFileInfo(QDir(work_).filePath(name)).size();
    return roomFor(total);
}

// Copies a volume into the folder of the new archive and reads the copy back.
bool Archiver::copyVolume(const QString& name, const QString& staged) {
    const QString from = QDir(work_).filePath(name);
    const QString to = QDir(staged).filePath(name);
    window_.say(QStringLiteral("Kópia : ") + name + QStringLiteral(" => ") +
                Shown(place_, target_) + name);
    progress(QStringLiteral("copy ") + name);
    QString why;
    if (!CopyFileChecked(from, to, &why)) {
        copyError(QStringLiteral(" Chyba pri kopírovaní súboru: ") + from + QStringLiteral("->") +
                  to + QStringLiteral(". ") + why);
        return false;
    }
    progress(QStringLiteral("verify ") + name);
    // Size and digest are checked before the count file can mark the archive complete, so a short
    // or altered write is caught first.
    const QFileInfo copied(to);
    if (!copied.exists()) {
        copyError(QStringLiteral("Nemôžem zistiť veľkosť súboru : ") + to + QStringLiteral(" !"));
        return false;
    }
    if (copied.size() != QFileInfo(from).size()) {
        copyError(QStringLiteral(" Rozdielna veľkosť súborov. Pravdepodobne chyba pri "
                                 "kopírovaní súboru : ") +
                  name);
        return false;
    }
    const QByteArray digest = FileDigest(from);
    // An unreadable source gives an empty digest and fails, so two empty digests never pass as
    // equal.
    if (digest.isEmpty() || FileDigest(to) != digest) {
        copyError(QStringLiteral("Kópia súboru %1 na cieli sa líši od originálu, cieľový disk "
                                 "môže byť poškodený.")
                      .arg(name));
        return false;
    }
    return true;
}

bool Archiver::copyVolumes() {
    QString staged;
    QString why;
    if (!PrepareNewArchiveFolder(target_, &staged, &why)) {
        copyError(why);
        return false;
    }
    // Until its count file is written the new archive is only a remainder.
    bool counted = false;
    // An early return before the count file is written removes the staged folder. Afterwards it is
    // kept, so a failed switch can be finished by a later archive or restore.
    const auto dropIncomplete = qScopeGuard([&] {
        if (!counted)
            QDir(staged).removeRecursively();
    });
    window_.setSteps(int(volumes_.size()));
    for (int i = 0; i < volumes_.size(); ++i) {
        if (!copyVolume(volumes_[i], staged))
            return false;
        window_.setStep(i + 1);
    }
    progress(QStringLiteral("count"));
    if (!WriteFileAtomically(QDir(staged).filePath(QLatin1String(kCountFile)),
                             CountText(int(volumes_.size())), &why)) {
        copyError(QStringLiteral("Chyba pri zápise počtu súborov! ") + why);
        return false;
    }
    counted = true;
    // Last: the old archive is replaced by the complete new one.
    progress(QStringLiteral("switch"));
    // Reported through error, not copyError, because the old archive may already be partly set
    // aside.
    if (!SwitchToNewArchive(target_, options_.progress, &why)) {
        error(QStringLiteral("Nový archív sa nepodarilo presunúť na miesto predchádzajúceho: %1. "
                             "Presun sa dokončí pri ďalšej archivácii alebo obnove z %2.")
                  .arg(why, Shown(place_, target_)));
        return false;
    }
    return true;
}

bool Archiver::run() {
    // The data is held for the whole run; without access nothing is shown or touched.
    ExclusiveAccess access(app_, owner_);
    if (!access.granted())
        return false;
    window_.show();
    const bool ok = prepareWorkFolder() && takeTables() && complete() && pack() &&
                    prepareTarget() && copyVolumes();
    // Clean-up, hiding and release happen on failure too; the success notice comes only after
    // release.
    cleanUp();
    window_.hide();
    access.release();
    if (!ok)
        return false;
    progress(QStringLiteral("done"));
    ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Archivácia prebehla úspešne!"),
               NoticeKind::Information, owner_);
    return true;
}

} // namespace

// True only when the new archive is in place on the target.
bool ArchiveData(AppContext& app, ArchivePlace place, const QString& directory, QWidget* owner,
                 const ArchiveOptions& options) {
    Archiver a(app, place, directory, owner, options);
    return a.run();
}

} // namespace vidoraw
