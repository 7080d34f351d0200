/*
 * Tests the start sequence and closing against the stored run state "STAV". The state found at
 * start ("A" after a normal end, "B" after a crash or while another station runs, "C" for a new
 * version) decides whether the crash question is asked, whether a notice appears and whether
 * modules are released by reindexing. A finished start leaves "B", and a confirmed close writes
 * "A" only when no other workstation is connected. Each test builds a ShellFixture whose ui hands
 * out queued answers and records the questions and notices shown.
 */
#include "core/engine/database.h"
#include "shellfixture.h"
#include "testmain.h"

#include <QProcess>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {
// Questions are compared as whole strings, so this text must match the program's wording exactly.
const QString kCrashQuestion = QStringLiteral(
    "Posledné spustenie programu nebolo správne ukončené! Mám vykonať reindexáciu súborov?");
const QString kCloseQuestion = QStringLiteral("Chceš naozaj ukončiť program?");

// Reindexing releases every module; nothing in the start sequence needs module 8 again.
bool Reindexed(ShellFixture& f) {
    const std::vector<int> n = f.app.registry.numbers();
    return std::find(n.begin(), n.end(), 8) == n.end();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void runState_data();
    void runState();
    void closeAsks();
    void failedLoginEndsWithoutQuestion();
    void anotherWorkstationRunning();
};

void TestStartup::runState_data() {
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("answer"); // to the crash question; -2: no question
    QTest::addColumn<bool>("reindexed");
    QTest::addColumn<QString>("notice");
    QTest::newRow("normal end") << "A" << -2 << false << "";
    // Answers follow the row names: 0 is no, -1 cancels the question and 1 is yes; only yes
    // reindexes.
    QTest::newRow("crash, no") << "B" << 0 << false << "";
    QTest::newRow("crash, cancelled") << "B" << -1 << false << "";
    QTest::newRow("crash, yes") << "B" << 1 << true << "";
    // A new version reindexes without asking and announces it with a single notice instead.
    QTest::newRow("new version") << "C" << -2 << true
                                 << "Nová verzia programu! Prebehne reindexácia súborov!";
}

void TestStartup::runState() {
    QFETCH(QString, found);
    QFETCH(int, answer);
    QFETCH(bool, reindexed);
    QFETCH(QString, notice);
    ShellFixture f;
    QVERIFY(f.created);
    QVERIFY(SetRunState(f.app, found));
    // The module must be loaded before the start so that its release by reindexing shows up in
    // Reindexed.
    QVERIFY(f.app.registry.module(module::kTitul));
    if (answer != -2)
        f.ui.queueAnswer(answer);
    QVERIFY(f.program->runStartSequence());
    QCOMPARE(f.ui.questions, answer == -2 ? QStringList() : QStringList{kCrashQuestion});
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(shown.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) {
        QCOMPARE(shown[0].title, QString("Oznam"));
        QCOMPARE(shown[0].text, notice);
    }
    QCOMPARE(Reindexed(f), reindexed);
    // Whatever state was found, a completed start leaves the running mark "B" until a confirmed
    // close.
    QCOMPARE(f.system("STAV"), QString("B"));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestStartup::closeAsks() {
    ShellFixture f;
    QVERIFY(f.program->runStartSequence());
    f.window().show();
    f.ui.queueAnswer(0);
    // Answer 0 refuses the close, so the window stays visible and the state stays "B".
    QVERIFY(!f.window().close());
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.system("STAV"), QString("B"));
    f.ui.queueAnswer(1);
    QVERIFY(f.window().close());
    QCOMPARE(f.ui.questions, QStringList({kCloseQuestion, kCloseQuestion}));
    QCOMPARE(f.system("STAV"), QString("A"));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestStartup::failedLoginEndsWithoutQuestion() {
    ShellFixture f;
    QVERIFY(SetRunState(f.app, "B"));
    // A failing login makes the start return false and hide the window before any question is
    // asked.
    f.program->login = [] { return false; };
    f.window().show();
    QVERIFY(!f.program->runStartSequence());
    QVERIFY(!f.window().isVisible());
    QVERIFY(f.ui.questions.isEmpty());
    QCOMPARE(f.system("STAV"), QString("B")); // the crash mark stays
}

// Several workstations share one run state: while another one runs, "B" is its running mark,
// not a crash, and ending here must not mark the data as properly closed under it.
void TestStartup::anotherWorkstationRunning() {
    ShellFixture f;
    QVERIFY(f.created);
    QVERIFY(SetRunState(f.app, "B"));
    QProcess other;
    other.start(QStringLiteral(ENGINE_WORKER), {"open", f.dataDir.path()});
    // Waits for the worker's READY line so its connection exists before this start reads "B".
    QVERIFY(other.waitForReadyRead(20000));
    QVERIFY(other.readAll().contains("READY"));
    QVERIFY(f.app.registry.module(module::kTitul));
    QVERIFY(f.program->runStartSequence());
    QVERIFY(f.ui.questions.isEmpty());
    QVERIFY(!Reindexed(f));
    f.window().show();
    f.ui.queueAnswer(1);
    QVERIFY(f.window().close());
    // The other workstation is still connected, so this close must leave "B".
    QCOMPARE(f.system("STAV"), QString("B"));
    other.kill();
    QVERIFY(other.waitForFinished(20000));
    // A server ends the killed program's session when it notices the closed connection.
    QTRY_VERIFY_WITH_TIMEOUT(!f.app.db->othersConnected(), 10000);
    // The last one to end marks the normal end.
    f.window().show();
    // Once the other session is gone, this close is the last one and writes "A".
    f.ui.queueAnswer(1);
    QVERIFY(f.window().close());
    QCOMPARE(f.system("STAV"), QString("A"));
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestStartup)
#include "test_startup.moc"
