#pragma once
// A small disk for tests of full-disk behaviour: a tmpfs of a given size mounted on a temporary
// folder, or on a folder the test names (made when missing). Mounting needs root and a kernel
// that lets the test mount; where it cannot, ok() is false and the test skips that case (the
// injected faults of core/safefile.h cover it anyway).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes, const QString& mountPoint = QString())
        : path_(mountPoint.isEmpty() ? dir_.path() : mountPoint) {
        if (mountPoint.isEmpty() ? !dir_.isValid() : !QDir().mkpath(mountPoint))
            return;
        const int rc = QProcess::execute(
            QStringLiteral("mount"),
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
             QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), path_});
        mounted_ = rc == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }
    // Fills the disk with a file of the name, leaving room bytes free (in whole blocks).
    bool fill(const QString& name, qint64 room = 0) const {
        QFile f(filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (f.write(block) > 0) {
        }
        return f.resize(f.size() - room);
    }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};
