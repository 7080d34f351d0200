/*
 * Names and checks the files of an archive: volume names and their inverse, the list and count
 * file texts, case-blind lookup, running the external archiver, a digest for checking copies, and
 * emptying a folder. The functions keep no state. Volume naming and parsing give each number a
 * single spelling, so VolumesIn can trust the numbers it finds.
 */
#include "maintenance/archivefiles.h"

#include "core/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <fcntl.h>

namespace vidoraw {

QString VolumeName(int n) {
    // Volume 0 is the .ARJ name; other numbers pad to two digits, e.g. 7 gives VIDORAW.A07 and 123
    // gives VIDORAW.A123.
    if (n == 0)
        return QString::fromLatin1(kArchiveName);
    return QStringLiteral("VIDORAW.A%1").arg(n, 2, 10, QLatin1Char('0'));
}

int VolumeNumber(const QString& fileName) {
    if (fileName.compare(QLatin1String(kArchiveName), Qt::CaseInsensitive) == 0)
        return 0;
    // The pattern takes two or more digits, and the check below rejects the rest. E.g. A001 reads
    // 1 but respells as 01 and gives -1, and A00 gives -1, since volume 0 is only the .ARJ name.
    static const QRegularExpression re(QStringLiteral("^VIDORAW\\.A(\\d{2,})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(fileName);
    if (!m.hasMatch())
        return -1;
    const int n = m.captured(1).toInt();
    // Only the one spelling each number has: A01, never A1 or A001.
    return n > 0 && m.captured(1) == QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) ? n : -1;
}

QStringList VolumesIn(const QString& directory) {
    QList<std::pair<int, QString>> found;
    for (const QString& name : QDir(directory).entryList(QDir::Files)) {
        const int n = VolumeNumber(name);
        if (n >= 0)
            found.append({n, name});
    }
    // Pairs sort by number first, so A10 follows A09 and the .ARJ name, number 0, leads.
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& f : found)
        out << f.second;
    return out;
}

QString PackedName(const QString& tableFile) { return QStringLiteral("Z") + tableFile; }

QString FindNoCase(const QString& directory, const QString& name) {
    const QDir dir(directory);
    // An exact match is tried first; the scan then also covers hidden entries, but only files.
    if (dir.exists(name))
        return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

bool WriteListFile(const QString& path, const QStringList& names, QString* error) {
    QSaveFile f(path);
    QByteArray text;
    for (const QString& n : names)
        text += QFile::encodeName(n) + '\n';
    // QSaveFile replaces the file only on commit, so a failed or short write leaves any earlier
    // file as it was.
    if (f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

// E.g. 3 gives 0003.
QByteArray CountText(int volumes) { return QByteArray::number(volumes).rightJustified(4, '0'); }

int ParseCount(const QByteArray& text) {
    if (text.size() != 4)
        return -1;
    for (char c : text)
        if (c < '0' || c > '9')
            return -1;
    const int n = text.toInt();
    // Zero is refused, so 0000 gives -1, as does any text that is not exactly four digits.
    return n >= 1 ? n : -1;
}

QString ArchiverProgram() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("arj"));
    // Falls back to the bare name; if that cannot start, RunArchiver returns started false.
    return found.isEmpty() ? QStringLiteral("arj") : found;
}

ArchiverRun RunArchiver(const QString& workDir, const QStringList& arguments,
                        const QString& outputFile) {
    ArchiverRun run;
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardOutputFile(QDir(workDir).filePath(outputFile));
    p.setStandardInputFile(QProcess::nullDevice());
    EndWithThisProgram(p);
    p.start(ArchiverProgram(), arguments);
    if (!p.waitForStarted())
        return run;
    run.started = true;
    // Waits with no time limit; a crash leaves exitCode at -1.
    p.waitForFinished(-1);
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

QByteArray FileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Written pages are clean once synced: dropped, they are read back from the device.
    ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error also gives an empty result, never the digest of a partly read file.
    if (!hash.addData(&f) || f.error() != QFileDevice::NoError)
        return {};
    return hash.result();
}

bool EmptyFolder(const QString& directory, QString* error) {
    QDir dir(directory);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot)) {
        // A folder goes with its contents; a symbolic link, even to a folder, is removed as a link
        // without touching what it points to.
        const bool gone = fi.isDir() && !fi.isSymLink() ? QDir(fi.filePath()).removeRecursively()
                                                        : QFile::remove(fi.filePath());
        if (!gone) {
            if (error)
                *error = fi.filePath();
            return false;
        }
    }
    return true;
}

} // namespace vidoraw
