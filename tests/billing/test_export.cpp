#include "billing/batchexport.h"
#include "core/safefile.h"
#include "exportfixture.h"
#include "smalldisk.h"
#include "testmain.h"

#include <cerrno>
#include <memory>

using namespace vidoraw;
using namespace vidoraw::test;

// The export through its own dialogs and questions: which files go and when, what is written,
// failures on the way (the old set stays whole), the diskette folders and the mail.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void directoryExport_data();
    void directoryExport();
    void cancelledChoicesDeleteNothing_data();
    void cancelledChoicesDeleteNothing();
    void invoiceNumberMustExist();
    void invoiceChosenByKeyboard();
    void directoryInTheWay();
    void writeFailureKeepsOldSet_data();
    void writeFailureKeepsOldSet();
    void fullDiskKeepsOldSet_data();
    void fullDiskKeepsOldSet();
    void draftWriteFailure_data();
    void draftWriteFailure();
    void fullDiskDraft();
    void oldDraftGoesWithOldSet_data();
    void oldDraftGoesWithOldSet();
    void printFailureAsksToGoOn_data();
    void printFailureAsksToGoOn();
    void disketteOffersToDropStaleFiles_data();
    void disketteOffersToDropStaleFiles();
    void mailDraft();
};

void TestExport::directoryExport_data() {
    QTest::addColumn<int>("answer"); // every question answered so
    QTest::newRow("all yes") << 1;
    QTest::newRow("all no") << 0;
}

// The new set replaces the older batch files (only DAVKA. and digits, any case); each batch
// file is named by its number; the questions come in their order; the choice is kept.
void TestExport::directoryExport() {
    QFETCH(int, answer);
    ExportFixture f;
    for (const char* name : {"DAVKA.01", "davka.07", "DAVKA.txt", "poznamky.txt"})
        f.touch(name);
    f.chooseDirectory();
    f.chooseInvoice("F1");
    for (int i = 0; i < 5; ++i)
        f.ui.queueAnswer(answer);
    const ExportResult r = ExportBatches(f.app, ExportTarget::Directory, nullptr);
    QVERIFY(r.finished);
    QCOMPARE(f.ui.questions, QStringList({" Mám vytlačiť sumár faktúry : SUMAR.FAK ?",
                                          " Mám vytlačiť sumár dávky : DAVKA.01 ?",
                                          " Mám vytlačiť sumár dávky : DAVKA.03 ?",
                                          " Mám vytlačiť Sprievodný protokol ?",
                                          "Mám pripraviť mail pre odoslanie dávok na poisťovňu?"}));
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Export faktúry ukončený"});
    QStringList expected = {"DAVKA.01", "DAVKA.03", "DAVKA.txt", "poznamky.txt"};
    if (answer)
        expected << "davky.eml";
    expected.sort();
    QCOMPARE(f.files(), expected);
    QFile file(QDir(f.target).filePath("DAVKA.03"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("N|738|12345678|"));
    QCOMPARE(IniFile(kMainSettingsFile).readString("EXPORT", "CISFAK"), QString("F1"));
    QCOMPARE(r.written, QStringList({QDir(f.target).filePath("DAVKA.01"),
                                     QDir(f.target).filePath("DAVKA.03")}));
    QCOMPARE(AllEntries(f.target), expected); // nothing hidden stays behind
    if (answer) {
        // The mail client gets this export's files and the insurer's address.
        QCOMPARE(f.started.value(0), QString("xdg-email"));
        QVERIFY(f.started.contains("--attach"));
        QCOMPARE(f.started.count("--attach"), 2);
        QVERIFY(f.started.contains(r.written[0]));
        QVERIFY(f.started.contains(r.written[1]));
        QCOMPARE(f.started.last(), QString("davky@vszp.sk"));
    } else {
        QVERIFY(f.started.isEmpty());
    }
}

void TestExport::cancelledChoicesDeleteNothing_data() {
    QTest::addColumn<bool>("atDirectory");
    QTest::newRow("directory cancelled") << true;
    QTest::newRow("invoice choice cancelled") << false;
}

void TestExport::cancelledChoicesDeleteNothing() {
    QFETCH(bool, atDirectory);
    ExportFixture f;
    f.touch("DAVKA.01");
    if (atDirectory) {
        f.ui.queueDialog([](QDialog& d) { d.reject(); });
        f.ui.queueAnswer(1); // leaving the directory dialog asks first
    } else {
        f.chooseDirectory();
        f.ui.queueDialog([](QDialog& d) { d.reject(); });
    }
    const ExportResult r = ExportBatches(f.app, ExportTarget::Directory, nullptr);
    QVERIFY(!r.finished);
    QCOMPARE(f.files(), QStringList{"DAVKA.01"});
}

// A number that no invoice has opens the pick list and keeps the dialog open.
void TestExport::invoiceNumberMustExist() {
    ExportFixture f;
    f.ui.queueDialog([&](QDialog& d) {
        auto& v = As<TfVyberFaktury>(d);
        v.eCisfak->setText("nič");
        f.ui.queueDialog([](QDialog& list) { As<TfBrowse>(list).commandBack(); });
        v.pressOk();
        QVERIFY(v.isVisible());
        v.eCisfak->setText("F2");
        v.pressOk();
        QVERIFY(!v.isVisible());
        QCOMPARE(v.eObdobie->text(), QString("1.2007"));
        QCOMPARE(v.eCiszml->text(), QString("Z-1"));
        QCOMPARE(v.eIco->text(), QString("35937874"));
    });
    qint64 code = 0;
    QVERIFY(ChooseInsurerInvoice(f.app, nullptr, code));
    QCOMPARE(code, 2);
}

// "Výber faktúry" from the keyboard: Enter confirms; an unknown number opens the list at
// once and the focus stays in the number.
void TestExport::invoiceChosenByKeyboard() {
    ExportFixture f;
    f.ui.queueDialog([&](QDialog& d) {
        auto& v = As<TfVyberFaktury>(d);
        v.eCisfak->setFocus();
        v.eCisfak->selectAll();
        QTest::keyClicks(v.eCisfak, "nic");
        f.ui.queueDialog([](QDialog& list) { As<TfBrowse>(list).commandBack(); });
        QTest::keyClick(v.eCisfak, Qt::Key_Return);
        QCOMPARE(f.ui.pendingDialogs(), 0);
        QVERIFY(v.isVisible());
        QCOMPARE(v.focusWidget(), v.eCisfak);
        QCOMPARE(v.eCisfak->palette().color(QPalette::Base), QColor(255, 160, 160));
        QTest::keyClicks(v.eCisfak, "F2"); // the number came back selected
        QCOMPARE(v.eCisfak->text(), QString("F2"));
        QTest::keyClick(v.eCisfak, Qt::Key_Return);
        QVERIFY(!v.isVisible());
    });
    qint64 code = 0;
    QVERIFY(ChooseInsurerInvoice(f.app, nullptr, code));
    QCOMPARE(code, 2);
    QVERIFY(f.ui.verifyNoSurprises());
}

// A file that cannot take its name stops the export: the older files are all back, the new
// ones gone, and the message names the file.
void TestExport::directoryInTheWay() {
    ExportFixture f;
    const FolderFiles old = f.putOldSet();
    QVERIFY(QDir(f.target).mkdir("DAVKA.03")); // a directory where the file should go
    f.chooseDirectory();
    f.chooseInvoice("F1");
    for (int i = 0; i < 3; ++i)
        f.ui.queueAnswer(0);
    const ExportResult r = ExportBatches(f.app, ExportTarget::Directory, nullptr);
    QVERIFY(!r.finished);
    QCOMPARE(f.ui.questions.size(), 3); // no protocol, no mail
    const QStringList notices = f.ui.takeNoticeTexts();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(QDir(f.target).filePath("DAVKA.03")), qPrintable(notices[0]));
    QVERIFY2(notices[0].endsWith("zostali bez zmeny."), qPrintable(notices[0]));
    QCOMPARE(BatchSetIn(f.target), old);
    QCOMPARE(AllEntries(f.target), QStringList({"DAVKA.01", "DAVKA.03", "DAVKA.05", "davka.07",
                                                "davky.eml", "poznamky.txt"}));
}

namespace {

// Makes the operation on the file (its path within the target) fail once with the error.
void FailOnce(const QString& target, FileOperation operation, const QString& file, int error) {
    auto fired = std::make_shared<bool>(false);
    SetFileFaultForTests([=](FileOperation op, const QString& path, qint64) {
        if (*fired || op != operation || QDir(target).relativeFilePath(path) != file)
            return 0;
        *fired = true;
        return error;
    });
}

struct NoFileFaults {
    ~NoFileFaults() { SetFileFaultForTests({}); }
};

} // namespace

void TestExport::writeFailureKeepsOldSet_data() {
    QTest::addColumn<int>("operation"); // FileOperation
    QTest::addColumn<QString>("file");   // within the target
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("questions"); // asked before the failure
    QTest::addColumn<QString>("said");  // in the message
    const int write = int(FileOperation::Write), sync = int(FileOperation::Sync),
              rename = int(FileOperation::Rename);
    QTest::newRow("full disk at the first file")
        << write << ".davky-nove/DAVKA.01" << ENOSPC << 2 << "nie je voľné miesto";
    QTest::newRow("full disk at the second file")
        << write << ".davky-nove/DAVKA.03" << ENOSPC << 3 << "nie je voľné miesto";
    QTest::newRow("sync fails") << sync << ".davky-nove/DAVKA.03" << EIO << 3 << "chyba pri zápise";
    QTest::newRow("no room for the marker")
        << write << "DAVKY_NEUPLNE.TXT" << ENOSPC << 3 << "nie je voľné miesto";
    QTest::newRow("an old file cannot go aside")
        << rename << ".davky-stare/DAVKA.05" << EACCES << 3 << "oprávnenie";
    QTest::newRow("a new file cannot take its name")
        << rename << "DAVKA.03" << EACCES << 3 << "oprávnenie";
}

// Whatever write of the export fails, the folder keeps the old set and its draft as they
// were, nothing of the new set stays under any name, the message names the file and the
// reason, and the export does not say it ended.
void TestExport::writeFailureKeepsOldSet() {
    QFETCH(int, operation);
    QFETCH(QString, file);
    QFETCH(int, error);
    QFETCH(int, questions);
    QFETCH(QString, said);
    ExportFixture f;
    const FolderFiles old = f.putOldSet();
    f.chooseDirectory();
    f.chooseInvoice("F1");
    for (int i = 0; i < questions; ++i)
        f.ui.queueAnswer(0);
    NoFileFaults restore;
    FailOnce(f.target, FileOperation(operation), file, error);
    const ExportResult r = ExportBatches(f.app, ExportTarget::Directory, nullptr);
    QVERIFY(!r.finished);
    QCOMPARE(f.ui.questions.size(), questions);
    const QStringList notices = f.ui.takeNoticeTexts();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(QFileInfo(file).fileName()) && notices[0].contains(said) &&
                 notices[0].endsWith("zostali bez zmeny."),
             qPrintable(notices[0]));
    QCOMPARE(BatchSetIn(f.target), old);
    QCOMPARE(AllEntries(f.target),
             QStringList({"DAVKA.01", "DAVKA.05", "davka.07", "davky.eml", "poznamky.txt"}));
    QVERIFY(f.started.isEmpty());
}

void TestExport::fullDiskKeepsOldSet_data() {
    QTest::addColumn<qint64>("room"); // bytes freed again after filling the disk
    QTest::newRow("nothing free") << qint64(0);
    QTest::newRow("room for one file") << qint64(4096);
}

// The same on a small disk that fills up: the old set and its draft stay whole.
void TestExport::fullDiskKeepsOldSet() {
    QFETCH(qint64, room);
    SmallDisk disk(256 * 1024);
    if (!disk.ok())
        QSKIP("no small disk can be mounted here");
    ExportFixture f;
    f.target = disk.path();
    const FolderFiles old = f.putOldSet();
    QVERIFY(disk.fill("zaplnene.bin", room));
    f.chooseDirectory();
    f.chooseInvoice("F1");
    for (int i = 0; i < 3; ++i)
        f.ui.queueAnswer(0);
    const ExportResult r = ExportBatches(f.app, ExportTarget::Directory, nullptr);
    QVERIFY(!r.finished);
    const QStringList notices = f.ui.takeNoticeTexts();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains("nie je voľné miesto") && notices[0].contains("DAVKA.0"),
             qPrintable(notices[0]));
    QCOMPARE(BatchSetIn(f.target), old);
    QCOMPARE(AllEntries(f.target), QStringList({"DAVKA.01", "DAVKA.05", "davka.07", "davky.eml",
                                                "poznamky.txt", "zaplnene.bin"}));
    f.ui.clear(); // how far it came depends on the file system's blocks
}

void TestExport::draftWriteFailure_data() {
    QTest::addColumn<int>("operation"); // FileOperation
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("said");
    QTest::newRow("full disk") << int(FileOperation::Write) << ENOSPC << "nie je voľné miesto";
    QTest::newRow("sync fails") << int(FileOperation::Sync) << EIO << "chyba pri zápise";
    QTest::newRow("rename refused") << int(FileOperation::Rename) << EACCES << "oprávnenie";
}

// A draft that cannot be written is said with its file and reason, no mail is offered, and
// neither the old draft nor a part of the new one lies beside the new files.
void TestExport::draftWriteFailure() {
    QFETCH(int, operation);
    QFETCH(int, error);
    QFETCH(QString, said);
    ExportFixture f;
    f.putOldSet();
    f.chooseDirectory();
    f.chooseInvoice("F1");
    for (int answer : {0, 0, 0, 0, 1})
        f.ui.queueAnswer(answer);
    NoFileFaults restore;
    FailOnce(f.target, FileOperation(operation), "davky.eml", error);
    const ExportResult r = ExportBatches(f.app, ExportTarget::Directory, nullptr);
    QVERIFY(r.finished);
    const QStringList notices = f.ui.takeNoticeTexts();
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices[0], QString("Export faktúry ukončený"));
    QVERIFY2(notices[1].startsWith("Mail sa nepodarilo pripraviť: ") &&
                 notices[1].contains(QDir(f.target).filePath("davky.eml")) && notices[1].contains(said),
             qPrintable(notices[1]));
    QVERIFY(f.started.isEmpty());
    QString why;
    QVERIFY2(HoldsSet(BatchSetIn(f.target), f.newSet(), false, &why), qPrintable(why));
    QCOMPARE(AllEntries(f.target), QStringList({"DAVKA.01", "DAVKA.03", "poznamky.txt"}));
}

// The draft on a disk that is full by then.
void TestExport::fullDiskDraft() {
    SmallDisk disk(256 * 1024);
    if (!disk.ok())
        QSKIP("no small disk can be mounted here");
    ExportFixture f;
    f.target = disk.path();
    const FolderFiles set = f.newSet();
    QStringList paths;
    for (auto it = set.begin(); it != set.end(); ++it) {
        f.touch(it.key(), it.value());
        paths << disk.filePath(it.key());
    }
    QVERIFY(disk.fill("zaplnene.bin"));
    QVERIFY(!PrepareBatchMail(f.app, 1, disk.path(), paths, nullptr));
    const QStringList notices = f.ui.takeNoticeTexts();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(disk.filePath("davky.eml")) && notices[0].contains("nie je voľné miesto"),
             qPrintable(notices[0]));
    QVERIFY(f.started.isEmpty());
    QCOMPARE(AllEntries(disk.path()), QStringList({"DAVKA.01", "DAVKA.03", "zaplnene.bin"}));
}

void TestExport::oldDraftGoesWithOldSet_data() {
    QTest::addColumn<bool>("diskette");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("printFails");
    QTest::addColumn<QStringList>("kept"); // older batch files still there
    // summary, two batches, protocol, mail
    QTest::newRow("mail declined") << false << QList<int>{0, 0, 0, 0, 0} << false << QStringList();
    // summary, two batches, protocol that fails to print, stop
    QTest::newRow("stopped before the mail") << false << QList<int>{0, 0, 0, 1, 0} << true
                                             << QStringList();
    // older files kept, summary, two batches, protocol, mail
    QTest::newRow("diskette keeps older files") << true << QList<int>{0, 0, 0, 0, 0, 0} << false
                                                << QStringList{"DAVKA.05", "davka.07"};
}

// The draft of the export before took the old files: it goes with them, whether or not a
// new one is written and even where older files stay.
void TestExport::oldDraftGoesWithOldSet() {
    QFETCH(bool, diskette);
    QFETCH(QList<int>, answers);
    QFETCH(bool, printFails);
    QFETCH(QStringList, kept);
    ExportFixture f;
    const FolderFiles old = f.putOldSet();
    QImage nothing;
    if (printFails)
        f.app.reports.setPrintDevice(&nothing);
    if (diskette)
        IniFile(kMainSettingsFile).writeString("MECHANIKY", "B", f.target + "/");
    else
        f.chooseDirectory();
    f.chooseInvoice("F1");
    for (int answer : answers)
        f.ui.queueAnswer(answer);
    const ExportResult r = ExportBatches(f.app, diskette ? ExportTarget::DriveB : ExportTarget::Directory,
                                         nullptr);
    QVERIFY(r.finished);
    f.ui.takeNotices();
    FolderFiles expected = f.newSet();
    for (const QString& name : kept)
        expected.insert(name, old.value(name));
    QString why;
    QVERIFY2(HoldsSet(BatchSetIn(f.target), expected, false, &why), qPrintable(why));
}

void TestExport::printFailureAsksToGoOn_data() {
    QTest::addColumn<int>("goOn");
    QTest::newRow("go on") << 1;
    QTest::newRow("stop") << 0;
}

// A summary that cannot be printed is said, and the export goes on only when the user wants.
void TestExport::printFailureAsksToGoOn() {
    QFETCH(int, goOn);
    ExportFixture f;
    QImage nothing; // a device no painter can begin on
    f.app.reports.setPrintDevice(&nothing);
    f.chooseDirectory();
    f.chooseInvoice("F1");
    f.ui.queueAnswer(1); // print the invoice summary
    f.ui.queueAnswer(goOn);
    if (goOn)
        for (int i = 0; i < 4; ++i)
            f.ui.queueAnswer(0); // two batch summaries, the protocol, the mail
    const ExportResult r = ExportBatches(f.app, ExportTarget::Directory, nullptr);
    QCOMPARE(f.ui.questions.value(1), QString("Tlač sa nepodarila. Mám pokračovať v exporte?"));
    QCOMPARE(r.finished, bool(goOn));
    QStringList notices = {"Tlač sa nedá začať !"};
    if (goOn)
        notices << "Export faktúry ukončený";
    QCOMPARE(f.ui.takeNoticeTexts(), notices);
    QCOMPARE(f.files(), goOn ? QStringList({"DAVKA.01", "DAVKA.03"}) : QStringList());
}

void TestExport::disketteOffersToDropStaleFiles_data() {
    QTest::addColumn<int>("drop");
    QTest::newRow("dropped") << 1;
    QTest::newRow("kept") << 0;
}

// A diskette folder keeps older files unless the user drops them; the mail attaches only this
// export's files either way.
void TestExport::disketteOffersToDropStaleFiles() {
    QFETCH(int, drop);
    ExportFixture f;
    IniFile(kMainSettingsFile).writeString("MECHANIKY", "B", f.target + "/");
    f.touch("DAVKA.05");
    f.chooseInvoice("F2");
    f.ui.queueAnswer(drop); // older files
    f.ui.queueAnswer(0);    // invoice summary
    f.ui.queueAnswer(0);    // batch summary
    f.ui.queueAnswer(0);    // protocol
    f.ui.queueAnswer(1);    // mail
    const ExportResult r = ExportBatches(f.app, ExportTarget::DriveB, nullptr);
    QVERIFY(r.finished);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList({" Vlož disketu do mechaniky B:\\",
                                                  "Export faktúry ukončený"}));
    QCOMPARE(f.ui.questions.first(),
             QString("Na diskete sú dávky z predchádzajúceho exportu (DAVKA.05). Mám ich vymazať?"));
    QCOMPARE(f.files().contains("DAVKA.05"), !drop);
    QCOMPARE(f.started.count("--attach"), 1);
    QVERIFY(f.started.contains(QDir(f.target).filePath("DAVKA.01")));
}

// The draft: subject, recipient, body with the period and the owner, the files attached.
void TestExport::mailDraft() {
    ExportFixture f;
    f.touch("DAVKA.01");
    const QString file = QDir(f.target).filePath("DAVKA.01");
    const MailDraft d = BatchMail(f.app, 1, {file});
    QCOMPARE(d.subject, QString("Dávky"));
    QCOMPARE(d.recipient, QString("davky@vszp.sk"));
    QCOMPARE(d.body, QString(20, ' ') + "\r\nDávky za obdobie: 1.2007\r\nOptika Šťastná");
    QByteArray bytes;
    QString error;
    QVERIFY(MailDraftBytes(d, bytes, &error));
    QVERIFY(bytes.contains("To: davky@vszp.sk\r\n"));
    QVERIFY(bytes.contains("Subject: =?UTF-8?B?" + QString("Dávky").toUtf8().toBase64() + "?=\r\n"));
    QVERIFY(bytes.contains("filename=\"DAVKA.01\""));
    QVERIFY(bytes.contains(QByteArray("old").toBase64()));
    QVERIFY(!MailDraftBytes({"x", "", "", {file + ".missing"}}, bytes, &error));

    // No mail client and no desktop program: the user is told where the draft is.
    f.app.startProgram = [](const QString&, const QStringList&) { return false; };
    f.app.openOnDesktop = [](const QUrl&) { return false; };
    QVERIFY(PrepareBatchMail(f.app, 1, f.target, {file}, nullptr));
    const QStringList n = f.ui.takeNoticeTexts();
    QCOMPARE(n.size(), 1);
    QVERIFY(n[0].endsWith(QDir(f.target).filePath("davky.eml")));
}

VIDORAW_TEST(TestExport)
#include "test_export.moc"
