#include "maintenance/archiveswitch.h"
#include "maintenance/leftovers.h"
#include "maintenancefixture.h"
#include "testmain.h"

#include <csignal>

using namespace vidoraw;
using namespace vidoraw::test;

// An archive killed anywhere in the copy of its volumes to the target leaves the previous
// archive there as it was; killed while the complete new archive replaces it, the next restore
// finishes the switch. Either way the target restores.
class TestKilledArchive : public QObject {
    Q_OBJECT
private slots:
    void killedAtStep_data();
    void killedAtStep();
    void killedWhilePacking();
};

void TestKilledArchive::killedAtStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("switched"); // the target restores the new archive
    QTest::newRow("copying the first volume") << "copy VIDORAW.ARJ" << false;
    QTest::newRow("inside the first volume") << "write VIDORAW.NEW/VIDORAW.ARJ 65536" << false;
    QTest::newRow("syncing the first volume") << "sync VIDORAW.NEW/VIDORAW.ARJ" << false;
    QTest::newRow("reading a volume back") << "verify VIDORAW.A01" << false;
    QTest::newRow("starting the last volume") << "write VIDORAW.NEW/VIDORAW.A02 0" << false;
    QTest::newRow("writing the count") << "write VIDORAW.NEW/POCET.TXT 0" << false;
    QTest::newRow("naming the count") << "rename VIDORAW.NEW/POCET.TXT" << false;
    QTest::newRow("old archive half aside") << "aside VIDORAW.A01" << true;
    QTest::newRow("new volumes half moved in") << "move VIDORAW.A01" << true;
    QTest::newRow("before the count moves in") << "move POCET.TXT" << true;
    QTest::newRow("before the folders go") << "switched" << true;
}

void TestKilledArchive::killedAtStep() {
    QFETCH(QString, step);
    QFETCH(bool, switched);
    ShopFixture shop(600);
    const DataText original = shop.data();
    // Three volumes, the first two larger than one block of the copy.
    const QString volumeSize = ThirdOf(shop.archiveSize());
    QVERIFY2(volumeSize.toLongLong() > 65536, qPrintable(volumeSize));
    QVERIFY(shop.archiveAgain(volumeSize));
    const QMap<QString, QByteArray> previous = FolderContents(shop.archiveDir.path());
    QCOMPARE(previous.size(), 4);
    shop.changeData();
    const DataText changed = shop.data();
    shop.close();

    QString seen;
    QVERIFY2(KillWorkerAt({"archive", shop.dataDir.path(), shop.configDir.path(),
                           shop.archiveDir.path(), volumeSize, step},
                          step, &seen),
             qPrintable(seen));
    if (!switched) {
        // Untouched: any reader of the archive finds the previous one.
        QMap<QString, QByteArray> now = FolderContents(shop.archiveDir.path());
        now.remove(kNewArchiveFolder);
        QVERIFY(now == previous);
    }

    QVERIFY(shop.open());
    shop.changeData(); // the restore has something to undo either way
    QVERIFY(shop.restore());
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Obnova prebehla úspešne!"});
    QString why;
    QVERIFY2(SameData(shop.data(), switched ? changed : original, &why), qPrintable(why));
    // The remains of the killed run are gone.
    const QStringList left = FolderContents(shop.archiveDir.path()).keys();
    QVERIFY2(!left.contains(kNewArchiveFolder) && !left.contains(kOldArchiveFolder),
             qPrintable(left.join(' ')));
}

namespace {

// A process ended, or a zombie nobody reaped yet, is gone for this test's purpose.
bool ProcessRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end > 0 && line.mid(end + 2, 1) != "Z";
}

} // namespace

// Killed while the archiver packs, the program takes the archiver with it; its work folder
// is removed when the program next starts on the data.
void TestKilledArchive::killedWhilePacking() {
    ShopFixture shop(50);
    const DataText original = shop.data();
    shop.close();
    QTemporaryDir bin;
    const QString pidFile = bin.filePath("arj.pid");
    {
        QFile arj(bin.filePath("arj"));
        QVERIFY(arj.open(QIODevice::WriteOnly));
        arj.write("#!/bin/sh\necho $$ > \"$ARJ_PID_FILE\"\nexec sleep 300\n");
        arj.close();
        arj.setPermissions(arj.permissions() | QFileDevice::ExeOwner);
    }
    QProcess worker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", bin.path() + ':' + env.value("PATH"));
    env.insert("ARJ_PID_FILE", pidFile);
    worker.setProcessEnvironment(env);
    worker.setProcessChannelMode(QProcess::MergedChannels);
    worker.start(QStringLiteral(MAINTENANCE_WORKER),
                 {"archive", shop.dataDir.path(), shop.configDir.path(), shop.archiveDir.path(),
                  "1457664", "never"});
    QVERIFY(worker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 60000);
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const qint64 archiver = f.readAll().trimmed().toLongLong();
    QVERIFY(archiver > 0);
    ::kill(pid_t(worker.processId()), SIGKILL);
    QVERIFY(worker.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!ProcessRuns(archiver), 5000);

    QVERIFY(QFileInfo(shop.dataDir.filePath(kArchiveWorkFolder)).isDir());
    QDir().mkpath(shop.dataDir.filePath(kRestoreWorkFolder));
    QDir().mkpath(shop.dataDir.filePath(QString(kKeptAsideFolder) + kKeptAsideNewSuffix));
    QDir().mkpath(shop.dataDir.filePath(kKeptAsideFolder));
    QVERIFY(shop.open());
    QCOMPARE(RemoveWorkLeftovers(*shop.app->db).size(), 3);
    QVERIFY(!QFileInfo::exists(shop.dataDir.filePath(kArchiveWorkFolder)));
    QVERIFY(!QFileInfo::exists(shop.dataDir.filePath(kRestoreWorkFolder)));
    QVERIFY(QFileInfo(shop.dataDir.filePath(kKeptAsideFolder)).isDir());
    QString why;
    QVERIFY2(SameData(shop.data(), original, &why), qPrintable(why));
}

VIDORAW_TEST(TestKilledArchive)
#include "test_killedarchive.moc"
