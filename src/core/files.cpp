/*
 * Matches file names against wildcard patterns without regard to case, builds the size and
 * deletion helpers on that match, and starts child processes that die with this program.
 * WildcardPattern turns a pattern into an anchored expression, and MatchingFiles applies it to
 * each directory entry. FileSizeOf, DeleteFilesLike and DeleteTableFiles all go through
 * MatchingFiles. RunAndWait sets EndWithThisProgram's modifier before the start, so EndWithParent
 * runs in the child between fork and exec.
 */
#include "core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace vidoraw {

namespace {

// Each '*' becomes ".*", each '?' one '.', and any other character is escaped. Anchoring demands
// the whole name match, so "a*.db" matches "A1.DB" but not "xa1.db".
QRegularExpression WildcardPattern(const QString& pattern) {
    QString rx;
    for (QChar ch : pattern) {
        if (ch == u'*')
            rx += QStringLiteral(".*");
        else if (ch == u'?')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(ch));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

QStringList MatchingFiles(const QString& dir, const QString& pattern) {
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QRegularExpression rx = WildcardPattern(pattern);
    QStringList found;
    // Hidden and system entries are listed too. Sorting by name makes "the first match" in
    // FileSizeOf stable.
    const QStringList names = d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (rx.match(name).hasMatch()) found.append(d.filePath(name));
    return found;
}

bool RunAndWait(const QString& commandLine, const QString& workingDirectory) {
    QStringList args = QProcess::splitCommand(commandLine);
    // An empty or blank command line yields no program and is answered false without starting
    // anything.
    if (args.isEmpty()) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    const QString program = args.takeFirst();
    // The modifier must be set before start, because it runs in the child between fork and exec.
    EndWithThisProgram(process);
    process.start(program, args);
    // Only a failed start answers false; the exit code of the finished child is not looked at.
    if (!process.waitForStarted(-1)) return false;
    process.waitForFinished(-1);
    return true;
}

void EndWithParent(qint64 parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Ended between the fork and the line above: the signal will never come.
    if (::getppid() != pid_t(parent))
        ::_exit(127);
}

void EndWithThisProgram(QProcess& process) {
    // The id is taken here in the parent; inside the child, getpid would give the child's own id.
    const qint64 parent = ::getpid();
    process.setChildProcessModifier([parent] { EndWithParent(parent); });
}

bool FileSizeOf(const QString& name, qint64& size) {
    size = 0;
    const QFileInfo info(name);
    // For a bare name, QFileInfo::path() gives ".", so the current directory is searched.
    const QStringList found = MatchingFiles(info.path(), info.fileName());
    if (found.isEmpty()) return false;
    size = QFileInfo(found.first()).size();
    return true;
}

bool DeleteFilesLike(const QString& dir, const QString& baseName) {
    // A missing directory answers false; without this check it would match nothing and answer
    // true.
    if (!QFileInfo(dir.isEmpty() ? QStringLiteral(".") : dir).isDir()) return false;
    bool all = true;
    for (const QString& path : MatchingFiles(dir, baseName + QStringLiteral(".*")))
        all = QFile::remove(path) && all;
    return all;
}

bool DeleteTableFiles(const QString& dir, const QString& baseName) {
    const QString keepDb = baseName + QStringLiteral(".db");
    const QString keepMb = baseName + QStringLiteral(".mb");
    bool all = true;
    for (const QString& path : MatchingFiles(dir, baseName + QStringLiteral(".*"))) {
        const QString name = QFileInfo(path).fileName();
        // Compared without case, like the match itself, so "T.DB" is kept for baseName "t".
        if (name.compare(keepDb, Qt::CaseInsensitive) == 0 ||
            name.compare(keepMb, Qt::CaseInsensitive) == 0)
            continue;
        all = QFile::remove(path) && all;
    }
    return all;
}

} // namespace vidoraw
