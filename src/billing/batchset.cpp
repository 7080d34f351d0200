#include "billing/batchset.h"

#include "billing/maildraft.h"
#include "core/base/codepage.h"
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vidoraw {

namespace {

// Hidden, so that nothing listing the folder's batch files sees them.
constexpr const char* kNewFolder = ".davky-nove";
constexpr const char* kOldFolder = ".davky-stare";

QString Native(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

// Read by whoever opens the folder after a kill, on any system: code page 1250, CR LF.
QByteArray MarkerText(const QStringList& names) {
    const QString text =
        QStringLiteral("Export dávok do tohto adresára sa nedokončil: bol prerušený pri výmene "
                       "súborov.\r\n"
                       "Dávky DAVKA.* v tomto adresári nie sú úplné. Neposielajte ich, zopakujte "
                       "export.\r\n"
                       "Nové dávky: %1\r\n")
            .arg(names.isEmpty() ? QStringLiteral("žiadne") : names.join(QStringLiteral(", ")));
    return ToCp1250(text);
}

} // namespace

BatchFileSet::BatchFileSet(const QString& directory) : directory_(directory) {}

BatchFileSet::~BatchFileSet() {
    if (!switched_)
        QDir(stagingDirectory()).removeRecursively();
}

QString BatchFileSet::stagingDirectory() const {
    return QDir(directory_).filePath(QLatin1String(kNewFolder));
}

bool BatchFileSet::interrupted() const {
    return QFileInfo::exists(QDir(directory_).filePath(QLatin1String(kIncompleteSetMarker)));
}

void BatchFileSet::removeWorkFolders() {
    QDir(stagingDirectory()).removeRecursively();
    QDir(QDir(directory_).filePath(QLatin1String(kOldFolder))).removeRecursively();
}

bool BatchFileSet::begin(QString* error) {
    const QDir dir(directory_);
    removeWorkFolders();
    RemoveLeftoverTemporaries(dir.filePath(QLatin1String(kIncompleteSetMarker)));
    RemoveLeftoverTemporaries(dir.filePath(QLatin1String(kMailDraftName)));
    if (::mkdir(QFile::encodeName(stagingDirectory()).constData(), 0777) != 0) {
        if (error)
            *error = QStringLiteral("Adresár %1 sa nepodarilo vytvoriť: %2")
                         .arg(Native(stagingDirectory()), FileErrorText(errno));
        return false;
    }
    return true;
}

BatchFileSet::Outcome BatchFileSet::commit(const QStringList& names, const QStringList& drop,
                                           QString* error) {
    const QDir dir(directory_);
    const QDir staging(stagingDirectory());
    QDir aside(dir.filePath(QLatin1String(kOldFolder)));
    const QString marker = dir.filePath(QLatin1String(kIncompleteSetMarker));
    aside.removeRecursively();
    if (::mkdir(QFile::encodeName(aside.path()).constData(), 0777) != 0) {
        if (error)
            *error = QStringLiteral("Adresár %1 sa nepodarilo vytvoriť: %2")
                         .arg(Native(aside.path()), FileErrorText(errno));
        return Outcome::Unchanged;
    }
    // From here until the marker goes again the folder may hold parts of two sets.
    if (!WriteFileAtomically(marker, MarkerText(names), error)) {
        aside.removeRecursively();
        return Outcome::Unchanged;
    }

    // Everything the new set replaces moves aside first: the draft before the files it took,
    // then the files to drop and those whose names the new ones take.
    QStringList old;
    for (const QString& n : QStringList{QString::fromLatin1(kMailDraftName)} + drop + names)
        if (!old.contains(n) && QFileInfo(dir.filePath(n)).isFile())
            old << n;
    QStringList movedAside;
    QStringList placed;
    bool ok = true;
    for (const QString& n : old) {
        if (!RenameFileSynced(dir.filePath(n), aside.filePath(n), error)) {
            ok = false;
            break;
        }
        movedAside << n;
    }
    for (const QString& n : names) {
        if (!ok)
            break;
        if (!RenameFileSynced(staging.filePath(n), dir.filePath(n), error)) {
            ok = false;
            break;
        }
        placed << n;
    }
    if (!ok)
        return putBack(placed, movedAside) ? Outcome::Unchanged : Outcome::Incomplete;

    SyncFolder(directory_);
    if (::unlink(QFile::encodeName(marker).constData()) != 0) {
        if (error)
            *error = QStringLiteral("Súbor %1 sa nepodarilo vymazať: %2")
                         .arg(Native(marker), FileErrorText(errno));
        return Outcome::Incomplete;
    }
    SyncFolder(directory_);
    switched_ = true;
    removeWorkFolders();
    return Outcome::Switched;
}

// After a failed switch: the new files back out, the old ones back in; the marker goes
// when that worked.
bool BatchFileSet::putBack(const QStringList& placed, const QStringList& movedAside) {
    const QDir dir(directory_);
    QDir aside(dir.filePath(QLatin1String(kOldFolder)));
    bool ok = true;
    for (const QString& n : placed)
        ok = QFile::remove(dir.filePath(n)) && ok;
    // In reverse, so that the draft comes back after its files.
    for (auto n = movedAside.crbegin(); n != movedAside.crend(); ++n)
        ok = RenameFileSynced(aside.filePath(*n), dir.filePath(*n), nullptr) && ok;
    if (!ok || !QFile::remove(dir.filePath(QLatin1String(kIncompleteSetMarker))))
        return false;
    SyncFolder(directory_);
    aside.removeRecursively();
    return true;
}

} // namespace vidoraw
