/*
 * Writes files so that a failed write, sync or close is reported instead of leaving a short file
 * under its final name. A single file goes to a randomly named temporary in the same folder
 * through Fd and WriteAll, is fsynced and closed with each result checked, and only then is
 * renamed over the target by RenameFileSynced, which syncs the folder. WriteFilesAtomically writes
 * every temporary first, flushes each distinct folder's file system once with syncfs, then renames
 * them in order. CopyFileChecked writes straight to its target. Every write, sync and rename first
 * asks the hook kept by Fault, and a non-zero answer is used as the error number.
 */
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vidoraw {

namespace {

// A function-local static, so the hook exists on first use and starts as an empty function.
FileFault& Fault() {
    static FileFault fault;
    return fault;
}

int Injected(FileOperation op, const QString& path, qint64 written) {
    // An empty std::function tests false, so with no hook set every operation gets 0 and goes
    // ahead.
    return Fault() ? Fault()(op, path, written) : 0;
}

// The size of each write call and of each read in CopyFileChecked.
constexpr qint64 kBlock = 65536;

QString Failed(const QString& path, int err) {
    return QStringLiteral("Súbor %1 sa nepodarilo zapísať: %2")
        .arg(QDir::toNativeSeparators(path), FileErrorText(err));
}

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// A file descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; the error number of a failed close (it may report a delayed write error).
    int close() {
        const int fd = fd_;
        fd_ = -1;
        // fd_ is cleared before closing, so neither a second close() nor the destructor touches
        // the descriptor again; a descriptor that was already closed reports 0.
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// Writes all of data to fd; 0 or the error number.
int WriteAll(int fd, const QString& path, const char* data, qint64 size, qint64& written) {
    // Partial writes advance by n and loop. For example, 150000 bytes fully accepted take three
    // calls of 65536, 65536 and 18928 bytes. `written` is never reset here, so CopyFileChecked's
    // blocks add up to a running total that the hook sees.
    while (size > 0) {
        if (const int err = Injected(FileOperation::Write, path, written))
            return err;
        const qint64 chunk = std::min(size, kBlock);
        const ssize_t n = ::write(fd, data, size_t(chunk));
        if (n < 0) {
            // An interrupted call writes nothing, so it is retried, and the hook is asked again
            // first.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that makes no progress would loop forever, so it is reported as EIO.
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
        written += n;
    }
    return 0;
}

int SyncFd(int fd, const QString& path, qint64 written) {
    if (const int err = Injected(FileOperation::Sync, path, written))
        return err;
    return ::fsync(fd) != 0 ? errno : 0;
}

// The name of a temporary file beside path: a dot, path's name, a suffix of 8 hex digits.
QString TemporaryName(const QFileInfo& info, quint32 suffix) {
    // For example, "data.ini" with suffix 0x1a2b gives ".data.ini.00001a2b.tmp".
    return QStringLiteral(".%1.%2.tmp").arg(info.fileName()).arg(suffix, 8, 16, QLatin1Char('0'));
}

// A new file beside path that nobody else has: path's folder, a dot and a random suffix.
int CreateTemporary(const QString& path, QString& temporary) {
    const QFileInfo info(path);
    // O_EXCL makes open fail with EEXIST when the name is taken; only that error draws a new
    // suffix, up to 100 tries. Any other failure returns -1 at once with errno left for the
    // caller.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            info.dir().filePath(TemporaryName(info, QRandomGenerator::global()->generate()));
        const int fd = ::open(QFile::encodeName(temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

QString FileErrorText(int err) {
    QString reason;
    switch (err) {
    case ENOSPC:
        reason = QStringLiteral("na disku nie je voľné miesto. Uvoľnite miesto alebo zvoľte iný "
                                "disk.");
        break;
    case EDQUOT:
        reason = QStringLiteral("prekročili ste povolené miesto na disku (kvótu).");
        break;
    case EACCES:
    case EPERM:
        reason = QStringLiteral("chýba oprávnenie na zápis.");
        break;
    case EROFS:
        reason = QStringLiteral("disk je len na čítanie.");
        break;
    case EIO:
        reason = QStringLiteral("chyba pri zápise na disk (disk môže byť poškodený alebo "
                                "odpojený).");
        break;
    case ENOENT:
    case ENOTDIR:
        reason = QStringLiteral("adresár neexistuje.");
        break;
    case EFBIG:
        reason = QStringLiteral("súbor je príliš veľký pre tento disk.");
        break;
    default:
        reason = QStringLiteral("chyba systému.");
        break;
    }
    // For example, ENOSPC yields the Slovak reason followed by the system's strerror text in
    // brackets.
    return reason + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) +
           QLatin1Char(')');
}

bool SyncFolder(const QString& directory) {
    Fd fd(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Fails if either the open or the fsync fails; Fd's destructor closes the descriptor either
    // way.
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

void RemoveLeftoverTemporaries(const QString& path) {
    const QFileInfo info(path);
    const QString sample = TemporaryName(info, 0);
    // The name must have the same length as the sample and the same ".name." prefix. The 12
    // characters from suffixAt are the 8 hex digits and ".tmp".
    const qsizetype suffixAt = sample.size() - 12; // where "00000000.tmp" begins
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() != sample.size() || !name.startsWith(QStringView(sample).left(suffixAt)) ||
            !name.endsWith(QLatin1String(".tmp")))
            continue;
        bool hex = false;
        // Only names whose 8 characters parse as a hexadecimal number are removed.
        name.mid(suffixAt, 8).toUInt(&hex, 16);
        if (hex)
            QFile::remove(info.dir().filePath(name));
    }
}

bool RenameFileSynced(const QString& from, const QString& to, QString* error) {
    // Renames ask the hook with 0 bytes written; an injected error skips the rename.
    int err = Injected(FileOperation::Rename, to, 0);
    if (!err && ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        err = errno;
    if (err)
        return Fail(error, Failed(to, err));
    // The rename has already taken effect, so a failed folder sync does not change the result.
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QString temporary;
    Fd fd(CreateTemporary(path, temporary));
    if (fd.get() < 0)
        return Fail(error, Failed(path, errno));
    qint64 written = 0;
    int err = WriteAll(fd.get(), path, bytes.constData(), bytes.size(), written);
    if (!err)
        err = SyncFd(fd.get(), path, written);
    // Close can report a delayed write error, so it is checked before the rename. The order write,
    // fsync, close, rename means the target name only ever points at synced data.
    if (!err)
        err = fd.close();
    if (err) {
        // Calling close() again is harmless because the descriptor is already cleared.
        fd.close();
        ::unlink(QFile::encodeName(temporary).constData());
        return Fail(error, Failed(path, err));
    }
    // If the rename fails, the target keeps its old contents and the temporary is removed.
    if (!RenameFileSynced(temporary, path, error)) {
        ::unlink(QFile::encodeName(temporary).constData());
        return false;
    }
    return true;
}

bool WriteFilesAtomically(const QList<std::pair<QString, QByteArray>>& files, QString* error) {
    struct Pending {
        QString path;
        QString temporary;
    };
    QList<Pending> pending;
    // Unlinks the temporary of every entry still in pending.
    const auto discard = [&] {
        for (const Pending& p : pending)
            ::unlink(QFile::encodeName(p.temporary).constData());
    };
    for (const auto& [path, bytes] : files) {
        QString temporary;
        Fd fd(CreateTemporary(path, temporary));
        if (fd.get() < 0) {
            const int err = errno;
            discard();
            return Fail(error, Failed(path, err));
        }
        // Recorded before writing, so that a write failure also removes this temporary.
        pending.append({path, temporary});
        qint64 written = 0;
        int err = WriteAll(fd.get(), path, bytes.constData(), bytes.size(), written);
        if (!err)
            err = Injected(FileOperation::Sync, path, written);
        if (!err)
            err = fd.close();
        if (err) {
            discard();
            return Fail(error, Failed(path, err));
        }
    }
    // One flush of the file system puts every file's data on the disk before any name changes.
    QStringList folders;
    for (const Pending& p : pending) {
        const QString folder = QFileInfo(p.path).absolutePath();
        // Each folder is synced once, however many files it holds.
        if (folders.contains(folder))
            continue;
        folders << folder;
        Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0 || ::syncfs(dir.get()) != 0) {
            const int err = errno;
            discard();
            return Fail(error, Failed(p.path, err));
        }
    }
    for (qsizetype i = 0; i < pending.size(); ++i) {
        int err = Injected(FileOperation::Rename, pending[i].path, 0);
        if (!err && ::rename(QFile::encodeName(pending[i].temporary).constData(),
                             QFile::encodeName(pending[i].path).constData()) != 0)
            err = errno;
        if (err) {
            // Entries before i are already renamed and keep their new contents. Only the
            // temporaries from i onwards still exist, so pending is cut down to those, and its
            // first entry is the file whose rename failed.
            pending = pending.mid(i);
            discard();
            return Fail(error, Failed(pending.first().path, err));
        }
    }
    // Makes the new names durable; the results are not checked, because every rename has already
    // succeeded.
    for (const QString& folder : folders)
        SyncFolder(folder);
    return true;
}

bool CopyFileChecked(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("Súbor %1 sa nedá čítať: %2")
                               .arg(QDir::toNativeSeparators(from), source.errorString()));
    Fd fd(::open(QFile::encodeName(to).constData(),
                 O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return Fail(error, Failed(to, errno));
    const auto removeTarget = [&] {
        fd.close();
        ::unlink(QFile::encodeName(to).constData());
    };
    QByteArray block;
    qint64 written = 0;
    for (;;) {
        block = source.read(kBlock);
        if (block.isEmpty()) {
            // An empty read means either the end of the file or an error; error() and atEnd() tell
            // them apart.
            if (source.error() != QFileDevice::NoError || !source.atEnd()) {
                removeTarget();
                return Fail(error, QStringLiteral("Súbor %1 sa nedá čítať: %2")
                                       .arg(QDir::toNativeSeparators(from), source.errorString()));
            }
            break;
        }
        if (const int err = WriteAll(fd.get(), to, block.constData(), block.size(), written)) {
            removeTarget();
            return Fail(error, Failed(to, err));
        }
    }
    // One fsync after the last block, with the total byte count passed to the hook.
    int err = SyncFd(fd.get(), to, written);
    if (!err)
        err = fd.close();
    if (err) {
        removeTarget();
        return Fail(error, Failed(to, err));
    }
    return true;
}

// Replaces the hook; passing an empty function turns fault injection off.
void SetFileFaultForTests(FileFault fault) { Fault() = std::move(fault); }

} // namespace vidoraw
