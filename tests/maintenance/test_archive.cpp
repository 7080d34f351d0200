/*
 * Archives a demo shop's data into numbered volumes and restores them, through ShopFixture, which
 * runs the program on temporary data, settings and archive folders. Questions are answered from a
 * scripted interaction. A typical test archives, changes the data with changeData, damages the
 * archive or limits its target, restores, and compares every table as text through DataOf and
 * SameData. Notices and queued answers are taken after each step, so one step's messages never
 * count in the next. File-level faults are injected with SetFileFaultForTests, progress callbacks
 * or a small mounted disk. These are reset before the following restore.
 */
#include "core/engine/integrity.h"
#include "core/safefile.h"
#include "framework/systemrecord.h"
#include "maintenance/archivefiles.h"
#include "maintenance/tabledump.h"
#include "maintenancefixture.h"
#include "shell/systemd.h"
#include "smalldisk.h"
#include "testmain.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include <cerrno>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// Only files, sorted by name, so folders left in a target (such as a working folder) do not show
// up.
QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// Takes the packed copies of tables out of the one-volume archive in dir with the archiver,
// and writes its count again, as someone trimming an archive by hand would.
void TakeOutOfArchive(const QString& dir, const QStringList& tables) {
    // "d -y" deletes the named packed copies without asking, and the whole archive must be one
    // volume for this to work.
    QStringList args{"d", "-y", "VIDORAW.ARJ"};
    for (const QString& t : tables)
        args << PackedName(t);
    QProcess arj;
    arj.setWorkingDirectory(dir);
    arj.start(ArchiverProgram(), args);
    QVERIFY(arj.waitForFinished(60000));
    QCOMPARE(arj.exitCode(), 0);
    // A listing then proves the system table is still inside and every removed table is gone,
    // printing the listing on failure.
    QProcess list;
    list.setWorkingDirectory(dir);
    list.start(ArchiverProgram(), {"l", "VIDORAW.ARJ"});
    QVERIFY(list.waitForFinished(60000));
    const QByteArray listed = list.readAllStandardOutput();
    QVERIFY(listed.contains("ZSYSTEM.DB"));
    for (const QString& t : tables)
        QVERIFY2(!listed.contains(PackedName(t).toLatin1()), listed.constData());
    // The count file is rewritten as one volume in four digits, the form the archive writes
    // itself.
    QFile count(QDir(dir).filePath("POCET.TXT"));
    QVERIFY(count.open(QIODevice::WriteOnly));
    count.write("0001");
}

// Makes sure a module table holds a row (the demo shop leaves some tables unmade or empty).
void GiveARow(AppContext& app, const QString& file) {
    // The table is found by file name among the module tables; opening it through its module
    // creates it when it does not exist yet.
    for (const auto& [number, name] : ModuleTableFiles(app))
        if (name == file)
            QVERIFY(app.registry.module(number)->OpenTable()); // made when missing
    Table t(app.db, file);
    QVERIFY(t.open());
    // A table that already has rows is left as it is.
    if (t.recordCount() > 0)
        return;
    WriteLock lock(*app.db);
    // The new row gets 1 in its first field inside a write lock. ReleaseAll then lets go of the
    // tables, as changeData does.
    QVERIFY(t.append() && t.field(0).setValue(1) && t.post());
    QVERIFY(lock.commit());
    app.registry.ReleaseAll();
}

// Takes one row out of a taken table file, which stays a sound database file.
void DropOneRow(const QString& file, const QString& table, const QString& scratch) {
    QString why;
    {
        // The taken file is opened through the scratch folder; the inner block closes the table,
        // the lock and the database before the file is moved back.
        auto db = OpenDump(file, scratch, table, &why);
        QVERIFY2(db, qPrintable(why));
        Table t(db.get(), table);
        QVERIFY(t.open());
        WriteLock lock(*db);
        t.first();
        QVERIFY(!t.eof() && t.remove());
        QVERIFY(lock.commit());
    }
    // The changed database left in scratch as vidoraw.sqlite takes the place of the taken file.
    QVERIFY(QFile::rename(QDir(scratch).filePath("vidoraw.sqlite"), file));
}

} // namespace

// Archive and restore of a shop's data: volumes on the target as named, the count written
// last, every table and row back as it was; incomplete or damaged archives refused with the
// data untouched.
class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void volumeNames_data();
    void volumeNames();
    void roundTripInThreeVolumes();
    void readByAnIndependentReader();
    void staleVolumesOfAnEarlierArchive();
    void refusedArchive_data();
    void refusedArchive();
    void refusedWhileAnotherProgramHasTheData();
    void diskettesAreFolders();
    void archiveLackingTables_data();
    void archiveLackingTables();
    void tableNotTaken_data();
    void tableNotTaken();
    void targetFails_data();
    void targetFails();
};

void TestArchive::volumeNames_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // Volume 0 is the .ARJ file; later ones use A plus at least two digits, so 100 gets three.
    QTest::newRow("first") << 0 << "VIDORAW.ARJ";
    QTest::newRow("one digit") << 1 << "VIDORAW.A01";
    QTest::newRow("nine") << 9 << "VIDORAW.A09";
    QTest::newRow("ten") << 10 << "VIDORAW.A10";
    QTest::newRow("hundred") << 100 << "VIDORAW.A100";
}

void TestArchive::volumeNames() {
    QFETCH(int, number);
    QFETCH(QString, name);
    // The name must map back to its number both ways, in either case, and the count text of
    // number+1 volumes must parse back to that count.
    QCOMPARE(VolumeName(number), name);
    QCOMPARE(VolumeNumber(name), number);
    QCOMPARE(VolumeNumber(name.toLower()), number); // a diskette written elsewhere
    QCOMPARE(ParseCount(CountText(number + 1)), number + 1);
}

void TestArchive::roundTripInThreeVolumes() {
    ShopFixture shop;
    const DataText before = shop.data();
    // More than 300 lines: the 300 demo vouchers plus the field and index lines of the table.
    QVERIFY(before.value("POUKAZ.DB").size() > 300);

    // One volume first, to know the size that makes three.
    QVERIFY(shop.archive(QStringLiteral("100000k")));
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Archivácia prebehla úspešne!"});
    const qint64 total = QFileInfo(QDir(shop.archiveDir.path()).filePath("VIDORAW.ARJ")).size();
    // The next archive finds the first volume in place and asks whether to replace it; answer 1
    // replaces.
    shop.ui.queueAnswer(1); // the first volume is there: overwrite it
    // ThirdOf takes 40% of the total, e.g. 1000 bytes makes volumes of 400, so 400 + 400 + 200
    // gives three.
    QVERIFY(shop.archive(ThirdOf(total)));
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Archivácia prebehla úspešne!"});
    // Sorted by name, POCET.TXT comes first and the .ARJ volume last.
    QCOMPARE(FilesIn(shop.archiveDir.path()),
             (QStringList{"POCET.TXT", "VIDORAW.A01", "VIDORAW.A02", "VIDORAW.ARJ"}));
    QFile count(QDir(shop.archiveDir.path()).filePath("POCET.TXT"));
    QVERIFY(count.open(QIODevice::ReadOnly));
    // The count holds the number of volumes in four digits, written only once all volumes are in
    // place.
    QCOMPARE(count.readAll(), QByteArray("0003"));
    // The working folder is left empty.
    QVERIFY(!QDir(shop.dataDir.filePath("ARCH")).exists());

    // The data must differ before the restore, or an equal result would prove nothing.
    shop.changeData();
    QVERIFY(shop.data() != before);
    QVERIFY(shop.restore());
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Obnova prebehla úspešne!"});
    QString why;
    QVERIFY2(SameData(shop.data(), before, &why), qPrintable(why));
    // The data as they were are kept aside, complete.
    QVERIFY(QFileInfo::exists(shop.dataDir.filePath("ZALOHA/vidoraw.sqlite")));
    // The restore's working folder is removed once it is done.
    QVERIFY(!QDir(shop.dataDir.filePath("OBN")).exists());
}

void TestArchive::readByAnIndependentReader() {
    // 150 vouchers keep the archive smaller than the default 300 would.
    ShopFixture shop(150);
    QVERIFY(shop.archive(QStringLiteral("100000k")));
    shop.ui.takeNotices();
    const QString archive = QDir(shop.archiveDir.path()).filePath("VIDORAW.ARJ");
    QProcess list;
    // The technical listing prints one "Path = " line per entry; only names starting with Z are
    // kept, the prefix of every packed table name.
    list.start("7zz", {"l", "-slt", archive});
    QVERIFY(list.waitForFinished(60000));
    QCOMPARE(list.exitCode(), 0);
    QSet<QString> listed;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n'))
        if (line.startsWith("Path = Z"))
            listed << QString::fromUtf8(line.mid(7)).trimmed();
    // Only module tables that exist are expected; tables the demo shop never made are not
    // archived.
    QSet<QString> expected;
    for (const auto& t : ModuleTableFiles(*shop.app))
        if (shop.app->db->tableExists(t.second))
            expected << PackedName(t.second);
    QCOMPARE(listed, expected);

    // Split into volumes, each volume is an archive the reader lists on its own; together
    // they name every table.
    const qint64 total = QFileInfo(archive).size();
    // Answer 1 replaces the one-volume archive with the three-volume one.
    shop.ui.queueAnswer(1);
    QVERIFY(shop.archive(ThirdOf(total)));
    shop.ui.takeNotices();
    QSet<QString> inVolumes;
    const QStringList volumes = VolumesIn(shop.archiveDir.path());
    QCOMPARE(volumes.size(), 3);
    // Each volume must list without error on its own, and together they must name the same tables
    // as the single volume.
    for (const QString& v : volumes) {
        QProcess p;
        p.start("7zz", {"l", "-slt", QDir(shop.archiveDir.path()).filePath(v)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("Path = Z"))
                inVolumes << QString::fromUtf8(line.mid(7)).trimmed();
    }
    QCOMPARE(inVolumes, expected);
    // Back to one volume, so the whole archive can be extracted from VIDORAW.ARJ alone.
    shop.ui.queueAnswer(1);
    QVERIFY(shop.archive(QStringLiteral("100000k")));
    shop.ui.takeNotices();

    QTemporaryDir out;
    QProcess extract;
    extract.setWorkingDirectory(out.path());
    extract.start("7zz", {"x", "-y", archive});
    QVERIFY(extract.waitForFinished(60000));
    QCOMPARE(extract.exitCode(), 0);
    // Each packed table is a sound database file holding the table's rows.
    const QString file = QStringLiteral("POUKAZ.DB");
    QString why;
    // The packed POUKAZ.DB must pass the integrity check and, opened through a scratch folder,
    // hold as many rows as the live table.
    QVERIFY2(CheckDatabaseFile(QDir(out.path()).filePath(PackedName(file)), &why), qPrintable(why));
    auto db = OpenDump(QDir(out.path()).filePath(PackedName(file)), out.filePath("t"), file, &why);
    QVERIFY2(db, qPrintable(why));
    Table copied(db.get(), file);
    Table live(shop.app->db, file);
    QVERIFY(copied.open() && live.open());
    QCOMPARE(copied.recordCount(), live.recordCount());
    // Rules out a pass in which both tables are empty.
    QVERIFY(live.recordCount() > 0);
}

void TestArchive::staleVolumesOfAnEarlierArchive() {
    // 40 vouchers make a small archive, fewer volumes than the seven-volume archive faked below.
    ShopFixture shop(40);
    const QDir target(shop.archiveDir.path());
    // An earlier, larger archive, its names written by another system in lower case.
    for (const char* name : {"vidoraw.arj", "VIDORAW.A01", "vidoraw.a07", "pocet.txt", "INE.TXT"}) {
        QFile f(target.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Answer 0 declines to replace it; the archive stops with a notice and leaves all five files.
    shop.ui.queueAnswer(0); // keep the earlier archive
    QVERIFY(!shop.archive());
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"V archivácii nie je možné pokračovať!"});
    QCOMPARE(FilesIn(target.path()).size(), 5);

    // Replacing it must remove every earlier volume, in either case, including A07 beyond the new
    // count, while INE.TXT stays.
    shop.ui.queueAnswer(1);
    QVERIFY(shop.archive());
    shop.ui.takeNotices();
    const QStringList files = FilesIn(target.path());
    QCOMPARE(files.count("INE.TXT"), 1);
    QStringList archive;
    for (const QString& f : files)
        if (f != "INE.TXT")
            archive << f;
    // Expected is the count file plus the new volumes, sorted to match the name order FilesIn
    // gives.
    QStringList expected{"POCET.TXT"};
    expected += VolumesIn(target.path());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(archive, expected);
    QVERIFY(!archive.contains("VIDORAW.A07") && !archive.contains("vidoraw.a07"));
}

void TestArchive::refusedArchive_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message"); // start of the error; empty: the restore succeeds
    QTest::newRow("volume missing") << "remove VIDORAW.A01" << "Na disku chýba súbor: ";
    QTest::newRow("volume corrupted") << "corrupt VIDORAW.A01" << "Archív sa nepodarilo rozbaliť";
    QTest::newRow("last volume cut short") << "truncate VIDORAW.A02" << "Archív sa nepodarilo rozbaliť";
    QTest::newRow("count file missing") << "remove POCET.TXT" << "Súbor POCET.TXT";
    QTest::newRow("count file damaged") << "count 03" << "Súbor POCET.TXT";
    QTest::newRow("newer data version") << "version" << "Archív obsahuje údaje novšej verzie";
    // An empty message means this case must restore: lower-case names are accepted.
    QTest::newRow("names in lower case") << "lower" << "";
}

void TestArchive::refusedArchive() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    ShopFixture shop(60);
    const DataText original = shop.data();
    // The archive is written with data version 1.17, then the live version is set back to 1.16, so
    // the archive holds newer data than the shop.
    if (damage == "version")
        QVERIFY(WriteSystemFields(*shop.app, {{"VERZIA", 1.17}}));
    // The size comes from a one-volume archive, then a third of it gives three volumes: .ARJ, .A01
    // and .A02, the last.
    QVERIFY(shop.archiveAgain(ThirdOf(shop.archiveSize())));
    if (damage == "version")
        QVERIFY(WriteSystemFields(*shop.app, {{"VERZIA", 1.16}}));
    // A refused restore must leave exactly this changed state.
    shop.changeData();
    const DataText changed = shop.data();

    const QDir dir(shop.archiveDir.path());
    // The first word names the damage, the second the file or the new count text.
    const QStringList words = damage.split(' ');
    if (words[0] == "remove") {
        QVERIFY(QFile::remove(dir.filePath(words[1])));
    } else if (words[0] == "corrupt") {
        QFile f(dir.filePath(words[1]));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // 64 bytes in the middle of the volume are overwritten, keeping its size.
        f.seek(f.size() / 2);
        f.write(QByteArray(64, '\x5a'));
    } else if (words[0] == "truncate") {
        QFile f(dir.filePath(words[1]));
        // The last volume is cut to half its length.
        QVERIFY(f.resize(f.size() / 2));
    } else if (words[0] == "count") {
        QFile f(dir.filePath("POCET.TXT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The count is written as two digits instead of four.
        f.write(words[1].toLatin1());
    } else if (damage == "lower") {
        // Every file of the archive is renamed to lower case.
        for (const QString& name : FilesIn(dir.path()))
            QVERIFY(QFile::rename(dir.filePath(name), dir.filePath(name.toLower())));
    }

    const bool restored = shop.restore();
    const QList<RecordedNotice> notices = shop.ui.takeNotices();
    QString why;
    if (message.isEmpty()) {
        QVERIFY(restored);
        QCOMPARE(TextsOf(notices), QStringList{"Obnova prebehla úspešne!"});
        QVERIFY2(SameData(shop.data(), original, &why), qPrintable(why));
        return;
    }
    // A refusal shows exactly one error notice, starting with the expected text, and leaves the
    // data as changed.
    QVERIFY(!restored);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].title, QStringLiteral("Chyba"));
    QVERIFY2(notices[0].text.startsWith(message), qPrintable(notices[0].text));
    QVERIFY2(SameData(shop.data(), changed, &why), qPrintable(why));
}

void TestArchive::refusedWhileAnotherProgramHasTheData() {
    ShopFixture shop(20);
    QString error;
    // A second open of the same data holds them while the fixture tries to archive, so exclusive
    // access cannot be had.
    auto other = Database::open(shop.dataDir.path(), &error);
    QVERIFY2(other, qPrintable(error));
    QVERIFY(!shop.archive());
    const QList<RecordedNotice> notices = shop.ui.takeNotices();
    QVERIFY(!notices.isEmpty());
    QCOMPARE(notices[0].text,
             QStringLiteral("Pre túto operáciu je potrebný exkluzívny-výhradný prístup k databázam. "
                            "Všetci ostatní užívatelia musia ukončiť program."));
    // A database server also names who has the data open.
    if (notices.size() > 1)
        QCOMPARE(notices[1].title, QStringLiteral("Zoznam prihlásených užívateľov"));
    // At most the refusal and, with a server, the list of users; nothing may be written to the
    // target.
    QVERIFY(notices.size() <= 2);
    QVERIFY(FilesIn(shop.archiveDir.path()).isEmpty());
    // Once the other open is closed, archiving works again, so the refusal left the system table
    // usable.
    other.reset();
    QVERIFY(shop.archive()); // the system table works again after the refusal
    shop.ui.takeNotices();
}

void TestArchive::diskettesAreFolders() {
    ShopFixture shop(20);
    const DataText before = shop.data();
    // Drive A is the folder the fixture set under MECHANIKY in the settings; the prompt to insert
    // a diskette is shown as a notice.
    QVERIFY(ArchiveData(*shop.app, ArchivePlace::DriveA, QString()));
    QCOMPARE(shop.ui.takeNoticeTexts(),
             (QStringList{"Vlož disketu do mechaniky A a stlač ENTER!", "Archivácia prebehla úspešne!"}));
    QVERIFY(QFileInfo::exists(shop.configDir.filePath("A/POCET.TXT")));
    shop.changeData();
    QVERIFY(RestoreData(*shop.app, ArchivePlace::DriveA, QString()));
    QCOMPARE(shop.ui.takeNoticeTexts(),
             (QStringList{"Vlož disketu do mechaniky A a stlač ENTER!", "Obnova prebehla úspešne!"}));
    QString why;
    QVERIFY2(SameData(shop.data(), before, &why), qPrintable(why));
}

void TestArchive::archiveLackingTables_data() {
    QTest::addColumn<double>("version");      // the data version of the archive
    QTest::addColumn<QStringList>("removed"); // tables taken out of the archive
    QTest::addColumn<QString>("emptied");     // a table emptied before archiving
    QTest::addColumn<QStringList>("refused"); // the tables the refusal names; none: restored
    const QStringList none;
    // Both tables are taken out at the newest version, so both must be named.
    QTest::newRow("tables taken out") << kNewestDataVersion
                                      << QStringList{"POUKAZ.DB", "KLIENT.DB"} << ""
                                      << QStringList{"POUKAZ.DB", "KLIENT.DB"};
    // Version 1.03 predates KLIENT.DB, so an archive without it restores; 1.04 made it, so its
    // absence is refused.
    QTest::newRow("a version before the table") << 1.03 << QStringList{"KLIENT.DB"} << "" << none;
    QTest::newRow("the version that made the table")
        << 1.04 << QStringList{"KLIENT.DB"} << "" << QStringList{"KLIENT.DB"};
    QTest::newRow("a version before the e-invoices")
        << 1.15 << QStringList{"EFAKTURA.DB"} << "" << none;
    // A table emptied before archiving may be missing from the archive, as nothing would be lost.
    QTest::newRow("a table without rows")
        << kNewestDataVersion << QStringList{"KLIENT.DB"} << "KLIENT.DB" << none;
}

// A restore replaces only what the archive holds: an archive lacking a table with rows is
// refused before anything changes, unless its data version had no such table yet.
void TestArchive::archiveLackingTables() {
    QFETCH(double, version);
    QFETCH(QStringList, removed);
    QFETCH(QString, emptied);
    QFETCH(QStringList, refused);
    ShopFixture shop(60);
    // Each table to be taken out gets a row, so its absence from the archive would lose data.
    for (const QString& t : removed)
        GiveARow(*shop.app, t);
    if (!emptied.isEmpty()) {
        QString why;
        QVERIFY2(shop.app->db->emptyTable(emptied, &why), qPrintable(why));
    }
    // The archive carries this data version; the live data go back to the newest right after
    // archiving.
    QVERIFY(WriteSystemFields(*shop.app, {{"VERZIA", version}}));
    const DataText original = shop.data();
    QVERIFY(shop.archive(QStringLiteral("100000k")));
    shop.ui.takeNotices();
    QVERIFY(WriteSystemFields(*shop.app, {{"VERZIA", kNewestDataVersion}}));
    // The helper's checks return only from the helper, so a failure there has to stop the test
    // here.
    TakeOutOfArchive(shop.archiveDir.path(), removed);
    if (QTest::currentTestFailed())
        return;
    shop.changeData();
    const DataText changed = shop.data();

    const bool restored = shop.restore();
    const QList<RecordedNotice> notices = shop.ui.takeNotices();
    QString why;
    if (!refused.isEmpty()) {
        QVERIFY(!restored);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].title, QStringLiteral("Chyba"));
        QVERIFY2(notices[0].text.startsWith("Archív nie je úplný, chýbajú v ňom tabuľky: "),
                 qPrintable(notices[0].text));
        for (const QString& t : refused)
            QVERIFY2(notices[0].text.contains(t), qPrintable(notices[0].text));
        QVERIFY2(SameData(shop.data(), changed, &why), qPrintable(why));
        // No ZALOHA folder: a refused restore sets no data aside, as nothing was replaced.
        QVERIFY(!QFileInfo::exists(shop.dataDir.filePath("ZALOHA")));
        return;
    }
    QVERIFY(restored);
    QCOMPARE(TextsOf(notices), QStringList{"Obnova prebehla úspešne!"});
    // The tables the archive lacks are kept as they were; the rest, the version included, are
    // the archive's (the upgrade after the restore brings them up to this version).
    DataText expected = original;
    for (const QString& t : removed)
        expected[t] = changed[t];
    QVERIFY2(SameData(shop.data(), expected, &why), qPrintable(why));
}

void TestArchive::tableNotTaken_data() {
    QTest::addColumn<QString>("fault");
    // 0 goes on to the next table, 1 ends at the first question.
    QTest::addColumn<int>("answer"); // to the question whether to end
    QTest::newRow("copy fails, go on") << "copy fails" << 0;
    QTest::newRow("copy fails, end") << "copy fails" << 1;
    QTest::newRow("copy cut short after writing") << "cut short" << 0;
    QTest::newRow("copy lost a row after writing") << "row lost" << 0;
    QTest::newRow("full disk of the data, go on") << "full disk" << 0;
}

// An archive without every table is no archive: the previous one stays, no count is written,
// and the error names what could not be taken.
void TestArchive::tableNotTaken() {
    QFETCH(QString, fault);
    QFETCH(int, answer);
    ShopFixture shop(300);
    const DataText original = shop.data();
    QVERIFY(shop.archive());
    shop.ui.takeNotices();
    const QMap<QString, QByteArray> previous = FolderContents(shop.archiveDir.path());
    shop.changeData();

    // The copy of POUKAZ.DB in the ARCH working folder, the file the faults act on.
    const QString copy = shop.dataDir.filePath("ARCH/ZPOUKAZ.DB");
    std::function<void(const QString&)> progress;
    std::unique_ptr<SmallDisk> disk;
    if (fault == "copy fails") {
        // Renaming the taken POUKAZ.DB copy fails as if the disk were full.
        SetFileFaultForTests([](FileOperation op, const QString& path, qint64) {
            return op == FileOperation::Rename && path.endsWith("/ZPOUKAZ.DB") ? ENOSPC : 0;
        });
    } else if (fault == "cut short") {
        // At its verify step the copy is cut to half its size, after it was written.
        progress = [&](const QString& step) {
            if (step == "verify POUKAZ.DB")
                QFile(copy).resize(QFileInfo(copy).size() / 2);
        };
    } else if (fault == "row lost") {
        // At its verify step one row is taken out, so the copy stays a sound file that no longer
        // matches the table.
        progress = [&](const QString& step) {
            if (step == "verify POUKAZ.DB")
                DropOneRow(copy, "POUKAZ.DB", shop.dataDir.filePath("scratch"));
        };
    } else {
        // The working folder on a disk with room for the tables before POUKAZ.DB only.
        disk = std::make_unique<SmallDisk>(1024 * 1024, shop.dataDir.filePath("ARCH"));
        if (!disk->ok())
            QSKIP("no small disk can be mounted here");
    }
    // Answer 1 once ends at the first question; 80 answers of 0 cover a question for each table
    // that fails.
    for (int i = 0; i < (answer == 1 ? 1 : 80); ++i)
        shop.ui.queueAnswer(answer);
    const bool archived = shop.archive(QStringLiteral("200k"), progress);
    // The fault is removed before anything else, so the restore below runs without it.
    SetFileFaultForTests({});
    QVERIFY(!archived);
    const QList<RecordedNotice> notices = shop.ui.takeNotices();
    const QStringList questions = shop.ui.questions;
    shop.ui.clear(); // the answers left for tables that did not fail
    QVERIFY(!questions.isEmpty());
    // Every question asks whether to end, and one of them names POUKAZ.DB.
    for (const QString& q : questions)
        QVERIFY2(q.endsWith(" Ukončiť? "), qPrintable(q));
    QVERIFY2(questions.join('\n').contains("POUKAZ.DB"), qPrintable(questions.join('\n')));
    // Ending at once shows no error notice; going on ends with one notice naming the missing
    // table.
    if (answer == 1) {
        QCOMPARE(questions.size(), 1);
        QVERIFY(notices.isEmpty());
    } else {
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].title, QStringLiteral("Chyba"));
        QVERIFY2(notices[0].text.startsWith("Archív by nebol úplný, chýbali by v ňom tabuľky: "),
                 qPrintable(notices[0].text));
        QVERIFY2(notices[0].text.contains("POUKAZ.DB"), qPrintable(notices[0].text));
    }
    // The previous archive stays byte for byte, and no new count file is written.
    QVERIFY(FolderContents(shop.archiveDir.path()) == previous);
    // The small disk is unmounted before the restore.
    disk.reset();

    // Restoring the previous archive brings back the data as they were before changeData.
    QVERIFY(shop.restore());
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Obnova prebehla úspešne!"});
    QString why;
    QVERIFY2(SameData(shop.data(), original, &why), qPrintable(why));
}

void TestArchive::targetFails_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // start of the error; none: the question about room
    QTest::newRow("write fails in a volume") << "no space" << " Chyba pri kopírovaní súboru: ";
    QTest::newRow("copy differs from its volume")
        << "differs" << "Kópia súboru VIDORAW.A01 na cieli sa líši od originálu";
    // An empty message means no error notice, only the question about free room.
    QTest::newRow("disk without room for the new archive") << "small disk" << "";
    QTest::newRow("disk filled during the copy")
        << "filled disk" << " Chyba pri kopírovaní súboru: ";
}

// A target that fails while the new volumes are copied keeps the previous archive as it was,
// and gets no count file of the new one.
void TestArchive::targetFails() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    ShopFixture shop(300);
    const DataText original = shop.data();
    // archiveSize makes a one-volume archive in the archive folder and returns its size, which
    // sets a volume size for three.
    const qint64 total = shop.archiveSize();
    const QString volumeSize = ThirdOf(total);
    QString target = shop.archiveDir.path();
    std::unique_ptr<SmallDisk> disk;
    if (fault.endsWith("disk")) {
        // Room for the previous archive and half the new one, or for both and more.
        const qint64 size = fault == "small disk" ? total * 3 / 2 : total * 3;
        disk = std::make_unique<SmallDisk>(size + 65536);
        if (!disk->ok())
            QSKIP("no small disk can be mounted here");
        target = disk->path();
    }
    // The previous archive, in three volumes, goes into the target, replacing the one archiveSize
    // made when the target is the archive folder.
    QVERIFY(shop.archiveAgain(volumeSize, target));
    const QMap<QString, QByteArray> previous = FolderContents(target);
    // Three volumes and the count file.
    QCOMPARE(previous.size(), 4);
    shop.changeData();

    std::function<void(const QString&)> progress;
    if (fault == "no space") {
        SetFileFaultForTests([](FileOperation op, const QString& path, qint64) {
            // New volumes are written first into a VIDORAW.NEW folder on the target; a write to
            // its A01 fails as if the disk were full.
            const bool volume = path.endsWith("VIDORAW.NEW/VIDORAW.A01");
            return op == FileOperation::Write && volume ? ENOSPC : 0;
        });
    } else if (fault == "differs") {
        // At the verify step of A01 two bytes of the copy in VIDORAW.NEW change, so it no longer
        // matches its volume.
        progress = [&](const QString& step) {
            if (step != "verify VIDORAW.A01")
                return;
            QFile f(QDir(target).filePath("VIDORAW.NEW/VIDORAW.A01"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write("\x5a\x5a");
        };
    } else if (fault == "filled disk") {
        // Another program takes the room while the volumes are copied.
        progress = [&](const QString& step) {
            // The disk is filled with INE.DAT as the copy of A01 begins.
            if (step == "copy VIDORAW.A01")
                QVERIFY(disk->fill("INE.DAT"));
        };
    }
    // The first answer replaces the previous archive; with the small disk a second answer of 0
    // ends at the question about room.
    shop.ui.queueAnswer(1); // replace the previous archive
    if (fault == "small disk")
        shop.ui.queueAnswer(0); // no room: end
    const bool archived = shop.archive(volumeSize, progress, target);
    SetFileFaultForTests({});
    QVERIFY(!archived);
    const QList<RecordedNotice> notices = shop.ui.takeNotices();
    if (message.isEmpty()) {
        QVERIFY(notices.isEmpty());
        // The last question asked is about the free room on the disk.
        QVERIFY2(shop.ui.questions.last().startsWith("Na disku je voľné : "),
                 qPrintable(shop.ui.questions.last()));
    } else {
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].title, QStringLiteral("Chyba"));
        QVERIFY2(notices[0].text.startsWith(message), qPrintable(notices[0].text));
        QVERIFY2(notices[0].text.endsWith("predchádzajúci archív zostal nezmenený."),
                 qPrintable(notices[0].text));
        // Every fault but a differing copy is reported with the phrase about no free room on the
        // disk.
        if (fault != "differs")
            QVERIFY2(notices[0].text.contains("na disku nie je voľné miesto"),
                     qPrintable(notices[0].text));
    }
    QMap<QString, QByteArray> now = FolderContents(target);
    // The filler file is left out; everything else, with no VIDORAW.NEW left behind, must equal
    // the previous archive.
    now.remove("INE.DAT");
    QVERIFY(now == previous);

    // The previous archive on the target still restores to the original data.
    QVERIFY(shop.restore(target));
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Obnova prebehla úspešne!"});
    QString why;
    QVERIFY2(SameData(shop.data(), original, &why), qPrintable(why));
}

VIDORAW_TEST(TestArchive)
#include "test_archive.moc"
