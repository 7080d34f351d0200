#include "billing/batchexport.h"
#include "core/base/codepage.h"
#include "exportfixture.h"
#include "testmain.h"

#include <QProcess>

using namespace vidoraw;
using namespace vidoraw::test;

// An export killed at any question or file operation, in a process of its own: the folder
// holds the old set with its draft or the new set with its own draft or none; where it was
// killed amid the switch of the two sets, the marker says so. The next export reports such a
// set and leaves one whole set and nothing else.
class TestKilledExport : public QObject {
    Q_OBJECT
private slots:
    void killedAt_data();
    void killedAt();
};

void TestKilledExport::killedAt_data() {
    QTest::addColumn<QString>("variant"); // dir, b (diskette)
    QTest::addColumn<QString>("step");    // the worker's line it dies at; empty: not killed
    QTest::addColumn<QString>("left");    // old, new, marked
    QTest::addColumn<bool>("draft");      // a draft of the new set

    const QString summary = "question  Mám vytlačiť sumár faktúry : SUMAR.FAK ?";
    QTest::newRow("invoice summary question") << "dir" << summary << "old" << false;
    QTest::newRow("batch summary question")
        << "dir" << "question  Mám vytlačiť sumár dávky : DAVKA.03 ?" << "old" << false;
    QTest::newRow("writing a batch file") << "dir" << "write .davky-nove/DAVKA.03" << "old" << false;
    QTest::newRow("syncing a batch file") << "dir" << "sync .davky-nove/DAVKA.03" << "old" << false;
    QTest::newRow("naming a staged file") << "dir" << "rename .davky-nove/DAVKA.03" << "old" << false;
    QTest::newRow("writing the marker") << "dir" << "write DAVKY_NEUPLNE.TXT" << "old" << false;
    QTest::newRow("naming the marker") << "dir" << "rename DAVKY_NEUPLNE.TXT" << "old" << false;
    QTest::newRow("moving the draft aside") << "dir" << "rename .davky-stare/davky.eml" << "marked" << false;
    QTest::newRow("moving old files aside") << "dir" << "rename .davky-stare/DAVKA.05" << "marked" << false;
    QTest::newRow("first new file") << "dir" << "rename DAVKA.01" << "marked" << false;
    QTest::newRow("between the new files") << "dir" << "rename DAVKA.03" << "marked" << false;
    QTest::newRow("protocol question")
        << "dir" << "question  Mám vytlačiť Sprievodný protokol ?" << "new" << false;
    QTest::newRow("closing message") << "dir" << "notice Export faktúry ukončený" << "new" << false;
    QTest::newRow("mail question")
        << "dir" << "question Mám pripraviť mail pre odoslanie dávok na poisťovňu?" << "new" << false;
    QTest::newRow("writing the draft") << "dir" << "write davky.eml" << "new" << false;
    QTest::newRow("naming the draft") << "dir" << "rename davky.eml" << "new" << false;
    QTest::newRow("not killed") << "dir" << "" << "new" << true;
    QTest::newRow("diskette message") << "b" << "notice  Vlož disketu do mechaniky B:\\" << "old" << false;
    QTest::newRow("diskette older files question")
        << "b"
        << "question Na diskete sú dávky z predchádzajúceho exportu (DAVKA.01, DAVKA.05, davka.07). "
           "Mám ich vymazať?"
        << "old" << false;
    QTest::newRow("diskette between the new files") << "b" << "rename DAVKA.03" << "marked" << false;
    QTest::newRow("diskette not killed") << "b" << "" << "new" << true;
}

void TestKilledExport::killedAt() {
    QFETCH(QString, variant);
    QFETCH(QString, step);
    QFETCH(QString, left);
    QFETCH(bool, draft);
    ExportFixture f;
    const FolderFiles old = f.putOldSet();
    const FolderFiles fresh = f.newSet();

    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(BILLING_WORKER, {"export", f.dataDir.path(), f.configDir.path(), f.target, "F1",
                                  variant, step});
    QVERIFY(worker.waitForStarted());
    QStringList seen;
    while (worker.state() != QProcess::NotRunning) {
        worker.waitForReadyRead(1000);
        while (worker.canReadLine())
            seen << QString::fromUtf8(worker.readLine()).chopped(1);
    }
    while (worker.canReadLine())
        seen << QString::fromUtf8(worker.readLine()).chopped(1);
    if (step.isEmpty()) {
        QCOMPARE(worker.exitStatus(), QProcess::NormalExit);
        QCOMPARE(worker.exitCode(), 0);
    } else {
        QVERIFY2(seen.contains(step), qPrintable(seen.join('\n')));
        QCOMPARE(seen.last(), step);
        QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
    }

    const FolderFiles now = BatchSetIn(f.target);
    QString why;
    if (left == "old") {
        QCOMPARE(now, old);
    } else if (left == "new") {
        QVERIFY2(HoldsSet(now, fresh, draft, &why), qPrintable(why));
    } else {
        // Amid the switch: the marker tells anyone who opens the folder.
        QVERIFY2(now.contains(kIncompleteSetMarker), qPrintable(QStringList(now.keys()).join(',')));
        QVERIFY(FromCp1250(now.value(kIncompleteSetMarker)).contains("nie sú úplné"));
        // A draft goes before the files it took.
        if (now.contains(kMailDraftName)) {
            FolderFiles batches = now;
            batches.remove(kMailDraftName);
            batches.remove(kIncompleteSetMarker);
            QCOMPARE(DraftAttachments(now.value(kMailDraftName)), batches);
        }
    }
    QCOMPARE(FileBytes(QDir(f.target).filePath("poznamky.txt")), QByteArray("mine"));

    // The next export finds what was left, says so where the set is broken, and ends with
    // one whole set, its draft and nothing else.
    f.chooseDirectory();
    f.chooseInvoice("F1");
    for (int answer : {0, 0, 0, 0, 1})
        f.ui.queueAnswer(answer);
    QVERIFY(ExportBatches(f.app, ExportTarget::Directory, nullptr).finished);
    QStringList notices = {"Export faktúry ukončený"};
    if (left == "marked")
        notices.prepend("Dávky v adresári " + QDir::toNativeSeparators(f.target) +
                        " nie sú úplné: predchádzajúci export bol prerušený (súbor "
                        "DAVKY_NEUPLNE.TXT). Tento export ich nahradí všetky.");
    QCOMPARE(f.ui.takeNoticeTexts(), notices);
    QVERIFY2(HoldsSet(BatchSetIn(f.target), fresh, true, &why), qPrintable(why));
    QCOMPARE(AllEntries(f.target),
             QStringList({"DAVKA.01", "DAVKA.03", "davky.eml", "poznamky.txt"}));
}

VIDORAW_TEST(TestKilledExport)
#include "test_killedexport.moc"
