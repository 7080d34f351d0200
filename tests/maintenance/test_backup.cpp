#include "core/engine/database.h"
#include "maintenance/backup.h"
#include "maintenance/leftovers.h"
#include "maintenancefixture.h"
#include "testmain.h"

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

const QString kBackupDone = QStringLiteral("Záloha prebehla úspešne a bola overená.");

QDateTime At(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

// Generations from "2026-12-08T18:00" (verified) or "2026-12-08T18:00 damaged".
QList<BackupGeneration> Generations(const QStringList& specs) {
    QList<BackupGeneration> out;
    for (const QString& spec : specs) {
        BackupGeneration g;
        g.made = At(spec.section(' ', 0, 0));
        g.name = GenerationName(g.made);
        g.verified = !spec.endsWith(QLatin1String("damaged"));
        out << g;
    }
    return out;
}

QStringList Names(const QStringList& moments) {
    QStringList out;
    for (const QString& m : moments)
        out << GenerationName(At(m));
    return out;
}

// Every generation of a folder with its files.
QMap<QString, QMap<QString, QByteArray>> GenerationContents(const QString& folder) {
    QMap<QString, QMap<QString, QByteArray>> out;
    for (const BackupGeneration& g : ListGenerations(folder))
        out[g.name] = FolderContents(g.path);
    return out;
}

struct BackupShop : ShopFixture {
    QTemporaryDir backupDir;
    QDateTime now;

    explicit BackupShop(int vouchers = 200) : ShopFixture(vouchers) {}
    BackupOptions options() {
        BackupOptions o;
        o.folder = backupDir.path();
        o.clock = [this] { return now; };
        return o;
    }
    // A backup at moment that says nothing but its success.
    bool backUp(const QString& moment) {
        now = At(moment);
        const bool ok = BackUpData(*app, nullptr, options());
        const QStringList notices = ui.takeNoticeTexts();
        if (notices != QStringList{kBackupDone})
            qWarning("%s", qPrintable(notices.join('\n')));
        return ok && notices == QStringList{kBackupDone};
    }
    QList<BackupGeneration> generations() { return ListGenerations(backupDir.path()); }
};

} // namespace

// A backup taken on each of three days (an injected clock): each generation is read back and
// checked, the older one of a day is pruned, damage is found and reported, and a generation
// restores the data of its moment through the checked restore.
class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void threeDays();
    void pruning_data();
    void pruning();
    void damagedReported();
    void dayEnd();
    void reminder_data();
    void reminder();
    void killedAtStep_data();
    void killedAtStep();
};

void TestBackup::threeDays() {
    BackupShop shop;
    QCOMPARE(LastBackupText(shop.backupDir.path()), QStringLiteral("Záloha ešte nebola urobená"));
    QVERIFY(shop.backUp("2026-12-11T12:00:00"));
    shop.changeData();
    QVERIFY(shop.backUp("2026-12-11T18:02:00"));
    const DataText firstDay = shop.data();
    shop.changeData();
    QVERIFY(shop.backUp("2026-12-12T18:00:00"));
    shop.changeData();
    QVERIFY(shop.backUp("2026-12-13T18:05:00"));

    QList<BackupGeneration> all = shop.generations();
    QStringList names;
    for (BackupGeneration& g : all) {
        names << g.name;
        QVERIFY2(CheckGeneration(g), qPrintable(g.name + ": " + g.problem));
        QVERIFY(g.rows.value(QStringLiteral("POUKAZ.DB")) > 0);
    }
    // The noon backup of the first day is no day's newest: pruned.
    QCOMPARE(names, QStringList({"2026-12-13_180500", "2026-12-12_180000", "2026-12-11_180200"}));
    QCOMPARE(LastBackupText(shop.backupDir.path()), QStringLiteral("Posledná záloha: 13.12.2026 18:05"));
    QVERIFY(!QFileInfo::exists(shop.backupDir.filePath(kBackupWorkFolder)));
    QVERIFY(!QFileInfo::exists(shop.dataDir.filePath(kBackupDataWorkFolder)));

    // The first day's generation restores the data of that evening.
    shop.close();
    QVERIFY(shop.open());
    QVERIFY(RestoreBackup(*shop.app, all.last().path));
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Obnova prebehla úspešne!"});
    QString why;
    QVERIFY2(SameData(shop.data(), firstDay, &why), qPrintable(why));
    // The restore took a copy: the generation itself is untouched.
    QVERIFY(CheckGeneration(all.last()));
}

void TestBackup::pruning_data() {
    QTest::addColumn<QStringList>("generations");
    QTest::addColumn<QStringList>("removed");
    QTest::newRow("two on one day: the older goes")
        << QStringList{"2026-12-13T12:00", "2026-12-13T18:00", "2026-12-12T18:00"}
        << Names({"2026-12-13T12:00"});
    // Tue 1 .. Tue 8 December: the 1st is no longer one of the 7 days, and its week (Mon 30
    // Nov .. Sun 6 Dec) and month keep newer ones.
    QStringList eightDays;
    for (int d = 1; d <= 8; ++d)
        eightDays << QStringLiteral("2026-12-%1T18:00").arg(d, 2, 10, QLatin1Char('0'));
    QTest::newRow("eight days: the oldest goes") << eightDays << Names({"2026-12-01T18:00"});
    // Three weeks of holiday after ten working days: the last seven working days stay.
    QStringList holiday;
    for (int d = 1; d <= 10; ++d)
        holiday << QStringLiteral("2026-11-%1T18:00").arg(d, 2, 10, QLatin1Char('0'));
    QTest::newRow("after a holiday the last seven days stay")
        << holiday
        << Names({"2026-11-02T18:00", "2026-11-03T18:00"}); // Sunday the 1st ends its week
    // One a month for fourteen months: the twelve latest months stay.
    QStringList monthly;
    for (int m = 0; m < 14; ++m)
        monthly << QDate(2025, 11, 15).addMonths(m).toString(Qt::ISODate) + "T18:00";
    QTest::newRow("monthly: twelve months stay")
        << monthly << Names({"2025-11-15T18:00", "2025-12-15T18:00"});
    QTest::newRow("damaged ones go, the good stay")
        << QStringList{"2026-12-13T18:00 damaged", "2026-12-12T18:00", "2026-12-11T18:00 damaged"}
        << Names({"2026-12-13T18:00", "2026-12-11T18:00"});
    QTest::newRow("nothing goes without a good one")
        << QStringList{"2026-12-13T18:00 damaged", "2026-12-12T18:00 damaged"} << QStringList{};
}

void TestBackup::pruning() {
    QFETCH(QStringList, generations);
    QFETCH(QStringList, removed);
    QStringList got = GenerationsToRemove(Generations(generations));
    got.sort();
    removed.sort();
    QCOMPARE(got, removed);
}

// A generation whose file changed on the backup disk is found by the next backup, reported and
// never kept; restoring it is refused and the data stay.
void TestBackup::damagedReported() {
    BackupShop shop;
    QVERIFY(shop.backUp("2026-12-11T18:00:00"));
    QVERIFY(shop.backUp("2026-12-12T18:00:00"));
    const BackupGeneration older = shop.generations().last();
    {
        QFile f(QDir(older.path).filePath(kBackupFile));
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        const char byte = f.peek(1).at(0);
        f.write(QByteArray(1, char(byte ^ 0x55)));
    }
    const DataText before = shop.data();
    QVERIFY(!RestoreBackup(*shop.app, older.path));
    const QStringList refused = shop.ui.takeNoticeTexts();
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused[0].contains("je poškodená") && refused[0].contains("Údaje zostali nezmenené"),
             qPrintable(refused[0]));
    QString why;
    QVERIFY2(SameData(shop.data(), before, &why), qPrintable(why));

    shop.now = At("2026-12-13T18:00:00");
    QVERIFY(BackUpData(*shop.app, nullptr, shop.options()));
    const QStringList notices = shop.ui.takeNoticeTexts();
    QCOMPARE(notices.size(), 2);
    QVERIFY2(notices[0].contains("11.12.2026 18:00") && notices[0].contains("poškodené"),
             qPrintable(notices[0]));
    QCOMPARE(notices[1], kBackupDone);
    QStringList names;
    for (const BackupGeneration& g : shop.generations())
        names << g.name;
    QCOMPARE(names, QStringList({"2026-12-13_180000", "2026-12-12_180000"}));

    // A generation without its record is no backup: not the last one, shown as damaged.
    QVERIFY(QFile::remove(shop.backupDir.filePath("2026-12-13_180000/" + QString(kBackupRecord))));
    QCOMPARE(LastBackupText(shop.backupDir.path()), QStringLiteral("Posledná záloha: 12.12.2026 18:00"));
    QVERIFY(!shop.generations().first().verified);
}

// At the end of the day: once a day, and only when this program has the data alone.
void TestBackup::dayEnd() {
    BackupShop shop(50);
    shop.now = At("2026-12-12T18:00:00");
    QVERIFY(BackUpAtDayEnd(*shop.app, nullptr, shop.options()));
    shop.now = At("2026-12-12T19:00:00");
    QVERIFY(!BackUpAtDayEnd(*shop.app, nullptr, shop.options()));
    shop.now = At("2026-12-13T18:00:00");
    {
        QString error;
        auto other = Database::open(shop.dataDir.path(), &error); // another workstation
        QVERIFY2(other, qPrintable(error));
        QVERIFY(!BackUpAtDayEnd(*shop.app, nullptr, shop.options()));
    }
    QVERIFY(shop.ui.takeNoticeTexts().isEmpty()); // quiet, also when skipped
    QCOMPARE(shop.generations().size(), 1);
    QVERIFY(BackUpAtDayEnd(*shop.app, nullptr, shop.options()));
    QCOMPARE(shop.generations().size(), 2);
    QVERIFY(shop.ui.takeNoticeTexts().isEmpty());
    QVERIFY(!shop.app->db->isExclusive());
}

void TestBackup::reminder_data() {
    QTest::addColumn<QString>("lastBackup"); // empty: none
    QTest::addColumn<QString>("firstUse");
    QTest::addColumn<QString>("expected");   // a part of the notice, empty for none
    QTest::newRow("a new installation") << "" << "2026-12-10T08:00:00" << "";
    QTest::newRow("never backed up in 8 days")
        << "" << "2026-12-05T08:00:00" << "Údaje ešte neboli zálohované.";
    QTest::newRow("backup of 7 days ago") << "2026-12-06T18:00:00" << "2026-01-01T08:00:00" << "";
    QTest::newRow("backup of 8 days ago")
        << "2026-12-05T18:00:00" << "2026-01-01T08:00:00"
        << "Posledná záloha je z 05.12.2026, staršia ako 7 dní.";
}

void TestBackup::reminder() {
    QFETCH(QString, lastBackup);
    QFETCH(QString, firstUse);
    QFETCH(QString, expected);
    BackupShop shop(20);
    if (!lastBackup.isEmpty())
        QVERIFY(shop.backUp(lastBackup));
    const QString text = BackupReminder(shop.backupDir.path(), At("2026-12-13T09:00:00"), At(firstUse));
    if (expected.isEmpty()) {
        QCOMPARE(text, QString());
        return;
    }
    QVERIFY2(text.startsWith(expected), qPrintable(text));
    QVERIFY(text.contains("Systém / Zálohovať teraz"));
    QVERIFY(text.contains(QDir::toNativeSeparators(shop.backupDir.path())));
}

void TestBackup::killedAtStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("made"); // the new generation is complete
    const QString staged = QStringLiteral(".rozpracovane/2026-12-13_180000/");
    QTest::newRow("taking the snapshot") << "snapshot" << false;
    QTest::newRow("copying into the folder") << "write " + staged + "vidoraw.sqlite 0" << false;
    QTest::newRow("syncing the copy") << "sync " + staged + "vidoraw.sqlite" << false;
    QTest::newRow("reading it back") << "verify" << false;
    QTest::newRow("before the record") << "record" << false;
    QTest::newRow("naming the record") << "rename " + staged + "OVERENIE.TXT" << false;
    QTest::newRow("before the generation moves in") << "rename" << false;
    QTest::newRow("checking the older ones") << "check 2026-12-12_180000" << true;
    QTest::newRow("pruning") << "remove 2026-12-13_120000" << true;
    QTest::newRow("done") << "done" << true;
}

// Killed anywhere, a backup leaves the earlier generations as they were; the new one is
// there complete or not at all, and the next backup clears the remains.
void TestBackup::killedAtStep() {
    QFETCH(QString, step);
    QFETCH(bool, made);
    BackupShop shop(200);
    QVERIFY(shop.backUp("2026-12-12T18:00:00"));
    QVERIFY(shop.backUp("2026-12-13T12:00:00"));
    shop.changeData();
    const auto previous = GenerationContents(shop.backupDir.path());
    QCOMPARE(previous.size(), 2);
    shop.close();

    QString seen;
    QVERIFY2(KillWorkerAt({"backup", shop.dataDir.path(), shop.configDir.path(),
                           shop.backupDir.path(), "2026-12-13T18:00:00", step},
                          step, &seen),
             qPrintable(seen));

    auto now = GenerationContents(shop.backupDir.path());
    const QString fresh = QStringLiteral("2026-12-13_180000");
    QCOMPARE(now.contains(fresh), made);
    now.remove(fresh);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        QVERIFY2(previous.value(it.key()) == it.value(), qPrintable(it.key()));
    // Only the pruned one may be missing, and only once the new one is there.
    QVERIFY(now.contains("2026-12-12_180000"));
    QVERIFY(now.contains("2026-12-13_120000") || made);
    for (BackupGeneration& g : shop.generations())
        QVERIFY2(CheckGeneration(g), qPrintable(g.name + ": " + g.problem));

    QVERIFY(shop.open());
    QVERIFY(shop.backUp("2026-12-13T18:30:00"));
    QStringList names;
    for (BackupGeneration& g : shop.generations()) {
        names << g.name;
        QVERIFY2(CheckGeneration(g), qPrintable(g.name + ": " + g.problem));
    }
    QCOMPARE(names, QStringList({"2026-12-13_183000", "2026-12-12_180000"}));
    QVERIFY(!QFileInfo::exists(shop.backupDir.filePath(kBackupWorkFolder)));
    QVERIFY(!QFileInfo::exists(shop.dataDir.filePath(kBackupDataWorkFolder)));
}

VIDORAW_TEST(TestBackup)
#include "test_backup.moc"
