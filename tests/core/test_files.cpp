/*
 * Checks the file helpers: deleting table files and name patterns without regard to case, wildcard
 * matching, file size lookup, running a command and waiting for it, and the atomic write and
 * checked copy. The fault tests install a hook with SetFileFaultForTests that returns an errno for
 * one chosen operation once a byte count is reached. They clear it with an empty function right
 * after the call, so later writes run normally. After each failure the test checks that the target
 * keeps its old bytes and that no hidden temporary file stays in the folder.
 */
#include "core/files.h"
#include "core/safefile.h"

#include "smalldisk.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace vidoraw;

namespace {
// Creates or truncates the file with the given bytes; a failing QVERIFY here only returns from
// this helper, so the caller carries on.
void Touch(const QString& dir, const QString& name, const QByteArray& content = "x") {
    QFile f(QDir(dir).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
QStringList Names(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}
// Gives a marker instead of empty bytes when the file can't be opened, so a missing file never
// compares equal to an empty one.
QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}
// Every file of a folder, hidden ones too: nothing temporary may stay behind.
QStringList AllNames(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    // DeleteTableFiles is expected to remove only the .PX and .X02 files of the named table,
    // whatever their case, and keep .DB, .mb and the longer name POMOC_DDX. DeleteFilesLike then
    // removes every extension of the base name. The saved current path shows that neither call may
    // change the working directory.
    void tableFilesIgnoreCase() {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString dir = tmp.path();
        for (const char* name : {"POMOC_DD.DB", "pomoc_dd.PX", "Pomoc_dd.X02", "POMOC_DD.mb",
                                 "POMOC_DDX.PX", "other.txt"})
            Touch(dir, name);
        const QString cwd = QDir::currentPath();

        QVERIFY(DeleteTableFiles(dir, "pomoc_dd"));
        QCOMPARE(Names(dir),
                 (QStringList{"POMOC_DD.DB", "POMOC_DD.mb", "POMOC_DDX.PX", "other.txt"}));

        QVERIFY(DeleteFilesLike(dir, "Pomoc_DD"));
        QCOMPARE(Names(dir), (QStringList{"POMOC_DDX.PX", "other.txt"}));
        QCOMPARE(QDir::currentPath(), cwd);
    }

    // A folder that doesn't exist counts as failure, not as nothing to delete.
    void deleteInMissingDirectory() {
        QTemporaryDir tmp;
        QVERIFY(!DeleteFilesLike(tmp.filePath("missing"), "A"));
    }

    // Brackets and plus are matched literally, the pattern ignores case, and the returned path
    // keeps the spelling on disk. a?.txt matches only a1.txt, because ? takes exactly one
    // character and a+b and a[1] are longer.
    void wildcardsAreTheOnlySpecialCharacters() {
        QTemporaryDir tmp;
        Touch(tmp.path(), "a[1].txt");
        Touch(tmp.path(), "a1.txt");
        Touch(tmp.path(), "a+b.txt");
        QCOMPARE(MatchingFiles(tmp.path(), "A[1].*"), QStringList{tmp.filePath("a[1].txt")});
        QCOMPARE(MatchingFiles(tmp.path(), "a+B.TXT"), QStringList{tmp.filePath("a+b.txt")});
        QCOMPARE(MatchingFiles(tmp.path(), "a?.txt").size(), 1);
    }

    // The name is found without regard to case and may be a wildcard; a miss returns false and
    // resets size to 0 instead of leaving the earlier 5.
    void fileSize() {
        QTemporaryDir tmp;
        Touch(tmp.path(), "POCET.TXT", "12345");
        qint64 size = -1;
        QVERIFY(FileSizeOf(tmp.filePath("pocet.txt"), size));
        QCOMPARE(size, qint64(5));
        QVERIFY(FileSizeOf(tmp.filePath("*.txt"), size));
        QCOMPARE(size, qint64(5));
        QVERIFY(!FileSizeOf(tmp.filePath("list.txt"), size));
        QCOMPARE(size, qint64(0));
    }

    // Success means only that the program started, so false with its non-zero exit passes while a
    // missing program or a blank command fails. The second argument is the working directory,
    // which is why out.txt appears in tmp.
    void runAndWait() {
        QTemporaryDir tmp;
        // Returning only after the end shows in the file being there at once.
        QVERIFY(RunAndWait("sh -c \"sleep 0.2; echo done > out.txt\"", tmp.path()));
        QVERIFY(QFile::exists(tmp.filePath("out.txt")));
        QVERIFY(RunAndWait("false")); // started, whatever its exit code
        QVERIFY(!RunAndWait(tmp.filePath("no-such-program")));
        QVERIFY(!RunAndWait("   "));
    }

    // Each row names the operation to fail, the byte count from which the hook reports the fault,
    // the errno, and a piece of the Slovak reason the message must contain. With 200000 bytes and
    // after 65536, the write fails partway through.
    void checkedWriteFailures_data() {
        QTest::addColumn<int>("operation"); // FileOperation
        QTest::addColumn<qint64>("after");  // bytes written before the fault
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full at once") << int(FileOperation::Write) << qint64(0) << ENOSPC
                                      << "nie je voľné miesto";
        QTest::newRow("full midway") << int(FileOperation::Write) << qint64(65536) << ENOSPC
                                     << "nie je voľné miesto";
        QTest::newRow("sync fails") << int(FileOperation::Sync) << qint64(0) << EIO
                                    << "chyba pri zápise";
        QTest::newRow("rename refused") << int(FileOperation::Rename) << qint64(0) << EACCES
                                        << "oprávnenie";
    }
    void checkedWriteFailures() {
        QFETCH(int, operation);
        QFETCH(qint64, after);
        QFETCH(int, error);
        QFETCH(QString, reason);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("DAVKA.01");
        Touch(tmp.path(), "DAVKA.01", "old");
        // The hook returns the errno only for the chosen operation once written reaches after;
        // returning 0 lets the operation go ahead.
        SetFileFaultForTests([&](FileOperation op, const QString&, qint64 written) {
            return op == FileOperation(operation) && written >= after ? error : 0;
        });
        QString why;
        const QByteArray bytes(200000, 'x');
        const bool written = WriteFileAtomically(path, bytes, &why);
        // Cleared before any check, because a failing QVERIFY returns at once and would leave the
        // hook active for the next test.
        SetFileFaultForTests({});
        QVERIFY(!written);
        QVERIFY2(why.contains(QDir::toNativeSeparators(path)) && why.contains(reason), qPrintable(why));
        QCOMPARE(Content(path), QByteArray("old")); // the file as it was
        // Hidden files are listed too, so a temporary file left by the failed write would show
        // here.
        QCOMPARE(AllNames(tmp.path()), QStringList{"DAVKA.01"});

        // The copy fails the same way and leaves no target.
        SetFileFaultForTests([&](FileOperation op, const QString&, qint64 written) {
            return op == FileOperation(operation) && written >= after ? error : 0;
        });
        Touch(tmp.path(), "big", bytes);
        const bool copied = CopyFileChecked(tmp.filePath("big"), tmp.filePath("copy"), &why);
        SetFileFaultForTests({});
        // A copy has no rename step, so it succeeds in the rename row; in the other rows it fails
        // and no partial target may remain.
        QCOMPARE(copied, operation == int(FileOperation::Rename)); // a copy renames nothing
        QCOMPARE(QFile::exists(tmp.filePath("copy")), copied);
    }

    // A second write replaces the whole content rather than appending, and a missing parent folder
    // is refused with its own reason instead of being created.
    void checkedWriteReplacesWhole() {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("davky.eml");
        QString why;
        QVERIFY2(WriteFileAtomically(path, "first", &why), qPrintable(why));
        QVERIFY2(WriteFileAtomically(path, "second", &why), qPrintable(why));
        QCOMPARE(Content(path), QByteArray("second"));
        QCOMPARE(AllNames(tmp.path()), QStringList{"davky.eml"});
        QVERIFY(CopyFileChecked(path, tmp.filePath("b"), &why));
        QCOMPARE(Content(tmp.filePath("b")), QByteArray("second"));
        QVERIFY(!WriteFileAtomically(tmp.filePath("missing/x"), "x", &why));
        QVERIFY2(why.contains("adresár neexistuje"), qPrintable(why));
    }

    // 200000 bytes can't fit on the 64 KiB volume, so the real out-of-space path runs. Nothing may
    // remain afterwards, not even hidden files, and a small write must still succeed. Where no
    // such volume is available the test is skipped.
    void realFullDisk() {
        SmallDisk disk(64 * 1024);
        if (!disk.ok())
            QSKIP("no small disk can be mounted here");
        QString why;
        QVERIFY(!WriteFileAtomically(disk.filePath("DAVKA.01"), QByteArray(200000, 'x'), &why));
        QVERIFY2(why.contains("nie je voľné miesto"), qPrintable(why));
        QCOMPARE(AllNames(disk.path()), QStringList());
        QVERIFY(WriteFileAtomically(disk.filePath("DAVKA.01"), "small", &why));
        QCOMPARE(Content(disk.filePath("DAVKA.01")), QByteArray("small"));
    }
};

VIDORAW_TEST(TestFiles)
#include "test_files.moc"
