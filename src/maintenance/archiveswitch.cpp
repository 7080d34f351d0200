#include "maintenance/archiveswitch.h"

#include "core/safefile.h"
#include "maintenance/archivefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vidoraw {

namespace {

QString FolderIn(const QString& target, const char* name) {
    return QDir(target).filePath(QLatin1String(name));
}

// The count file first, then the volumes: the order in which an archive is set aside.
QStringList ArchiveFilesIn(const QString& folder) {
    QStringList out;
    const QString count = FindNoCase(folder, QLatin1String(kCountFile));
    if (!count.isEmpty())
        out << QFileInfo(count).fileName();
    return out + VolumesIn(folder);
}

bool Move(const QString& from, const QString& to, const QString& name, const QString& step,
          const SwitchProgress& progress, QString* error) {
    if (progress)
        progress(step + name);
    return RenameFileSynced(QDir(from).filePath(name), QDir(to).filePath(name), error);
}

bool RemoveFolder(const QString& folder, QString* error) {
    if (!QFileInfo::exists(folder) || QDir(folder).removeRecursively())
        return true;
    *error = QStringLiteral("Adresár %1 sa nedá vymazať.").arg(QDir::toNativeSeparators(folder));
    return false;
}

} // namespace

int ArchiveCountIn(const QString& folder) {
    const QString path = FindNoCase(folder, QLatin1String(kCountFile));
    QFile f(path);
    return !path.isEmpty() && f.open(QIODevice::ReadOnly) ? ParseCount(f.read(16)) : -1;
}

bool PrepareNewArchiveFolder(const QString& target, QString* folder, QString* error) {
    *folder = FolderIn(target, kNewArchiveFolder);
    if (RemoveFolder(*folder, error) && QDir().mkpath(*folder))
        return true;
    *error = QStringLiteral("Adresár %1 sa nedá vytvoriť.").arg(QDir::toNativeSeparators(*folder));
    return false;
}

// Also finishes a switch that a killed run left, from whichever step it stopped at: each step is
// done once. The old archive goes aside only while every new volume is still in VIDORAW.NEW:
// once one has moved, the archive files on the target are new ones.
bool SwitchToNewArchive(const QString& target, const SwitchProgress& progress, QString* error) {
    const QString fresh = FolderIn(target, kNewArchiveFolder);
    const QString old = FolderIn(target, kOldArchiveFolder);
    const int count = ArchiveCountIn(fresh);
    if (count < 1) {
        *error =
            QStringLiteral("Nový archív v %1 nie je úplný.").arg(QDir::toNativeSeparators(fresh));
        return false;
    }
    if (!QDir().mkpath(old)) {
        *error = QStringLiteral("Adresár %1 sa nedá vytvoriť.").arg(QDir::toNativeSeparators(old));
        return false;
    }
    bool noneMoved = true;
    for (int i = 0; i < count && noneMoved; ++i)
        noneMoved = QFileInfo::exists(QDir(fresh).filePath(VolumeName(i)));
    if (noneMoved)
        for (const QString& name : ArchiveFilesIn(target))
            if (!Move(target, old, name, QStringLiteral("aside "), progress, error))
                return false;
    for (int i = 0; i < count; ++i)
        if (QFileInfo::exists(QDir(fresh).filePath(VolumeName(i))) &&
            !Move(fresh, target, VolumeName(i), QStringLiteral("move "), progress, error))
            return false;
    const QString countFile = QFileInfo(FindNoCase(fresh, QLatin1String(kCountFile))).fileName();
    if (!Move(fresh, target, countFile, QStringLiteral("move "), progress, error))
        return false;
    if (progress)
        progress(QStringLiteral("switched"));
    return RemoveFolder(old, error) && RemoveFolder(fresh, error);
}

bool RecoverArchiveTarget(const QString& target, const SwitchProgress& progress, QString* error) {
    const QString fresh = FolderIn(target, kNewArchiveFolder);
    const QString old = FolderIn(target, kOldArchiveFolder);
    if (ArchiveCountIn(fresh) >= 1)
        return SwitchToNewArchive(target, progress, error);
    // A new archive without its count file was never complete.
    if (!RemoveFolder(fresh, error))
        return false;
    if (!QFileInfo::exists(old))
        return true;
    if (ArchiveCountIn(target) < 1) {
        // The target lost its archive without getting the new one: the old one goes back,
        // its count file last.
        QStringList names = ArchiveFilesIn(old);
        if (!FindNoCase(old, QLatin1String(kCountFile)).isEmpty())
            names.append(names.takeFirst());
        for (const QString& name : names)
            if (!Move(old, target, name, QStringLiteral("back "), progress, error))
                return false;
    }
    return RemoveFolder(old, error);
}

} // namespace vidoraw
