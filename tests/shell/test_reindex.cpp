/*
 * Tests the Systém/Reindexácia command and the reindex that runs at start when a new program
 * version is found. The command asks for confirmation first. It refuses with a notice while
 * another process has the data open, and leaves the database non-exclusive afterwards. Tables are
 * rebuilt from the indexes the registered modules define, so an extra index disappears, and after
 * the command only the system record's module stays registered. A table whose rows break its
 * primary key stops the reindex with an error naming the table and the key field.
 */
#include "core/enginefixture.h"
#include "shellfixture.h"
#include "testmain.h"

#include <QProcess>
#include <QSysInfo>

using namespace vidoraw;
using namespace vidoraw::test;

class TestReindex : public QObject {
    Q_OBJECT
private slots:
    void commandReindexesEveryModule();
    void refusedWhileAnotherProgramHasTheData();
    void answeringNoDoesNothing();
    void failedTableNamed_data();
    void failedTableNamed();
};

void TestReindex::commandReindexesEveryModule() {
    ShellFixture f;
    QVERIFY(f.created);
    // An index the modules do not define disappears; theirs come back.
    QString error;
    QVERIFY(f.app.db->addIndex("VLASTN.DB", IndexDef::Secondary("Navyse", {"MESTO"}), &error) ==
            false); // no such field: refused, nothing changed
    // OBEC exists, so this extra secondary index is added and is counted in before.
    QVERIFY(f.app.db->addIndex("VLASTN.DB", IndexDef::Secondary("Navyse", {"OBEC"}), &error));
    const IndexDefs before = f.app.db->indexDefs("VLASTN.DB");
    f.ui.queueAnswer(1);
    QVERIFY(f.run("Systém/&Reindexácia ..."));
    QCOMPARE(f.ui.questions, QStringList({" Mám naozaj vykonať reindexáciu všetkých databáz? "}));
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(shown.last().text, QString("Reindexácia prebehla úspešne."));
    const IndexDefs after = f.app.db->indexDefs("VLASTN.DB");
    // Exactly one index fewer afterwards: the extra one was dropped and the module's own indexes
    // were rebuilt.
    QCOMPARE(after.size(), before.size() - 1);
    // Only the system record's module stays registered.
    QCOMPARE(f.app.registry.numbers(), std::vector<int>{1});
    // STAV still reads "A", so the system record survives the rebuild with its state unchanged.
    QCOMPARE(f.system("STAV"), QString("A"));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestReindex::refusedWhileAnotherProgramHasTheData() {
    ShellFixture f;
    QVERIFY(f.created);
    QProcess other;
    // ENGINE_WORKER is a helper process that opens the same data directory and prints READY.
    // Waiting for that line makes sure it has the data before the command runs.
    other.start(QStringLiteral(ENGINE_WORKER), {"open", f.dataDir.path()});
    QVERIFY(other.waitForReadyRead(20000));
    QVERIFY(other.readAll().contains("READY"));
    f.ui.queueAnswer(1);
    QVERIFY(f.run("Systém/&Reindexácia ..."));
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    // A database server also names the workstation that has the data; a file cannot.
    QCOMPARE(shown.size(), OnServer(*f.app.db) ? 2 : 1);
    QCOMPARE(shown[0].title, QString("Oznam"));
    QCOMPARE(shown[0].text,
             QString("Pre reindexáciu súborov je potrebný exkluzívny-výradný prístup k databázam. "
                     "Všetci ostatní užívatelia musia ukončiť program."));
    if (shown.size() == 2) {
        QCOMPARE(shown[1].title, QString("Zoznam prihlásených užívateľov"));
        QVERIFY2(shown[1].text.startsWith(QSysInfo::machineHostName()), qPrintable(shown[1].text));
    }
    // The helper is killed and waited for before the checks that the program carries on normally.
    other.kill();
    other.waitForFinished(20000);
    // The program goes on: the system record is there and the data are unchanged.
    QCOMPARE(f.system("STAV"), QString("A"));
    QVERIFY(!f.app.db->isExclusive());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestReindex::answeringNoDoesNothing() {
    ShellFixture f;
    // Registers the owner module, so the test can show that answering no leaves the registered
    // modules as they were, unlike a completed reindex.
    f.app.registry.EnsureModule(module::kVlastn);
    f.ui.queueAnswer(0);
    QVERIFY(f.run("Systém/&Reindexácia ..."));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QCOMPARE(f.app.registry.numbers(), (std::vector<int>{1, 24}));
}

void TestReindex::failedTableNamed_data() {
    QTest::addColumn<bool>("atStart"); // else the menu command
    QTest::newRow("command") << false;
    QTest::newRow("new version at start") << true;
}

// A table whose rows break its own key cannot be reindexed: the user learns which one and why.
void TestReindex::failedTableNamed() {
    QFETCH(bool, atStart);
    ShellFixture f;
    QVERIFY(f.created);
    // Opening the module creates POUKAZ.DB with its primary index before the outside writer
    // damages it.
    QVERIFY(f.app.registry.module(module::kPoukazv)->OpenTable());
    {
        // OutsideWriter writes beside the program; once the primary index is dropped, a repeated
        // KOD can be inserted, and the rebuild then reports it. The scope ends the writer before
        // any reindex starts.
        OutsideWriter damage(*f.app.db);
        QVERIFY2(damage.exec("DROP INDEX \"POUKAZ__0_PRIMARY\"") &&
                     damage.exec("INSERT INTO \"POUKAZ\" (\"KOD\", \"PRIEZV\") VALUES (1, 'Dvojník')"),
                 qPrintable(damage.error));
    }
    const QString failure = "Reindexácia tabuľky POUKAZ.DB sa nepodarila: V tabuľke POUKAZ.DB sa "
                            "opakuje hodnota primárneho kľúča KOD.";
    if (atStart) {
        // With STAV set to "C", the start sequence announces a new program version and runs the
        // reindex.
        QVERIFY(SetRunState(f.app, "C"));
        QVERIFY(f.program->runStartSequence());
        QCOMPARE(f.ui.takeNoticeTexts(),
                 QStringList({"Nová verzia programu! Prebehne reindexácia súborov!", failure}));
        // A failed reindex at start does not stop the program from reaching the running state.
        QCOMPARE(f.system("STAV"), QString("B")); // running, as after any start
    } else {
        f.ui.queueAnswer(1);
        QVERIFY(f.run("Systém/&Reindexácia ..."));
        const QList<RecordedNotice> notices = f.ui.takeNotices();
        QCOMPARE(notices.size(), 1); // and no success
        QCOMPARE(notices[0].title, QString("Chyba"));
        QCOMPARE(notices[0].text, failure);
        QCOMPARE(f.system("STAV"), QString("A"));
        // A failed command still unregisters the modules it opened, as a successful one does.
        QCOMPARE(f.app.registry.numbers(), std::vector<int>{1});
    }
    // Whether it failed at start or from the menu, the reindex gives up exclusive access.
    QVERIFY(!f.app.db->isExclusive());
}

VIDORAW_TEST(TestReindex)
#include "test_reindex.moc"
