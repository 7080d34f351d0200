/*
 * Tests the directory chooser TfAdrarch, reached through ChooseDirectory with a purpose number
 * that selects its caption and label. The field starts from the CESTY/ADRARCH entry of the main
 * settings file. OK writes the typed text back there whether or not it is valid, so every purpose
 * shares one remembered directory. A wrong directory keeps the window open with an error notice
 * and the focus on the field, and from then on leaving the field checks it too. The "..." button
 * opens a QFileDialog, queued through the same scripted interaction, whose choice fills the field
 * with a trailing slash.
 */
#include "dialogsfixture.h"
#include "framework/adrarch.h"
#include "testmain.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vidoraw;
using namespace vidoraw::test;

class TestDirectory : public QObject {
    Q_OBJECT
private slots:
    void captionsByPurpose_data();
    void captionsByPurpose();
    void wrongDirectoryKeepsTheDialogOpen();
    void browseFillsTheField();
    void backAsksFirst();
};

void TestDirectory::captionsByPurpose_data() {
    QTest::addColumn<int>("purpose");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::newRow("archive") << 0 << "Adresár pre archiváciu údajov"
                             << "Adresár pre archiváciu údajov:";
    QTest::newRow("restore") << 1 << "Adresár pre obnovu údajov"
                             << "Adresár s archivovanými údajmi:";
    QTest::newRow("batch export") << 4 << "Adresár pre export dávok"
                                  << "Adresár, do ktorého exportujeme dávky:";
}

// Every purpose shows its texts and the one remembered directory, and remembers the choice.
void TestDirectory::captionsByPurpose() {
    QFETCH(int, purpose);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    DialogsFixture f;
    QTemporaryDir target;
    // The stored path does not exist, yet the field must show it: nothing is checked when the
    // dialog opens.
    IniFile(kMainSettingsFile).writeString("CESTY", "ADRARCH", "/nikde/");
    f.ui.queueDialog([&](QDialog& d) {
        auto& a = As<TfAdrarch>(d);
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(a.lAdresar->text(), label);
        QCOMPARE(a.eAdresar->text(), QString("/nikde/"));
        // The trailing slash is kept as typed, both in the answer and in the stored setting.
        a.eAdresar->setText(target.path() + "/");
        a.pressOk();
    });
    QString dir;
    QVERIFY(ChooseDirectory(f.app, purpose, dir));
    QCOMPARE(dir, target.path() + "/");
    QCOMPARE(IniFile(kMainSettingsFile).readString("CESTY", "ADRARCH"), dir);
    // The next use, of any purpose, starts there.
    f.ui.queueDialog([&](QDialog& d) {
        QCOMPARE(As<TfAdrarch>(d).eAdresar->text(), dir);
        As<TfAdrarch>(d).pressOk();
    });
    // Any other purpose will do here: 0 switches to 1, and every other purpose switches to 0.
    QVERIFY(ChooseDirectory(f.app, purpose == 0 ? 1 : 0, dir));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestDirectory::wrongDirectoryKeepsTheDialogOpen() {
    DialogsFixture f;
    QTemporaryDir target;
    const QString file = target.filePath("subor.txt");
    // An existing plain file, used further down to show that a file is rejected as a directory.
    QFile(file).open(QIODevice::WriteOnly);
    f.ui.queueDialog([&](QDialog& d) {
        auto& a = As<TfAdrarch>(d);
        // Leaving the field checks nothing before the first OK.
        TypeAndLeave(a.eAdresar, target.filePath("neexistuje"), a.bbVyber);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
        a.pressOk();
        QVERIFY(d.isVisible());
        const QList<RecordedNotice> shown = f.ui.takeNotices();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QString("Chyba"));
        QCOMPARE(shown[0].text, QString("Vami zadaný adresár je nesprávny!"));
        QCOMPARE(QApplication::focusWidget(), a.eAdresar);
        // The wrong text is remembered all the same.
        QCOMPARE(IniFile(kMainSettingsFile).readString("CESTY", "ADRARCH"),
                 target.filePath("neexistuje"));
        // A click on "..." does not check the field first: that is how it gets mended.
        f.ui.queueDialog([](QDialog& fd) { fd.reject(); });
        // The queued callback cancels the nested QFileDialog, which must leave the field as it was
        // and raise no notice.
        QTest::mouseClick(a.bbVyber, Qt::LeftButton);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
        QCOMPARE(a.eAdresar->text(), target.filePath("neexistuje")); // chooser cancelled
        // From now on leaving the field checks it: a file is no directory.
        TypeAndLeave(a.eAdresar, file, a.bbVyber);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Vami zadaný adresár je nesprávny!"});
        QCOMPARE(QApplication::focusWidget(), a.eAdresar);
        a.pressOk(); // still the file
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Vami zadaný adresár je nesprávny!"});
        TypeAndLeave(a.eAdresar, target.path(), a.bbVyber);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
        // Once the text names a real directory, the focus is allowed to move on to the button.
        QCOMPARE(QApplication::focusWidget(), a.bbVyber);
        a.pressOk();
    });
    QString dir;
    QVERIFY(ChooseDirectory(f.app, kDirArchive, dir));
    // The answer is the text exactly as typed, here without a trailing slash.
    QCOMPARE(dir, target.path());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestDirectory::browseFillsTheField() {
    DialogsFixture f;
    QTemporaryDir target;
    QDir(target.path()).mkdir("archiv");
    // The remembered directory is where the file dialog opens, as startedAt shows below.
    IniFile(kMainSettingsFile).writeString("CESTY", "ADRARCH", target.path() + "/");
    QString startedAt;
    f.ui.queueDialog([&](QDialog& d) {
        auto& a = As<TfAdrarch>(d);
        // This callback is queued from inside the outer one, so that it is consumed by the
        // QFileDialog the click opens.
        f.ui.queueDialog([&](QDialog& fd) {
            auto& chooser = static_cast<QFileDialog&>(fd);
            startedAt = chooser.directory().absolutePath();
            QCOMPARE(chooser.fileMode(), QFileDialog::Directory);
            chooser.setDirectory(target.filePath("archiv"));
            fd.accept(); // QFileDialog's own accept, through QDialog
        });
        a.bbVyber->click();
        // The chosen directory comes back into the field with a slash appended.
        QCOMPARE(a.eAdresar->text(), target.filePath("archiv") + "/");
        a.pressOk();
    });
    QString dir;
    QVERIFY(ChooseDirectory(f.app, kDirBatchExport, dir));
    // Both sides go through QDir absolutePath, so the trailing slash in the stored setting does
    // not affect the comparison.
    QCOMPARE(startedAt, QDir(target.path()).absolutePath());
    QCOMPARE(dir, target.filePath("archiv") + "/");
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestDirectory::backAsksFirst() {
    DialogsFixture f;
    bool openAfterNo = false;
    // 0 answers the first question with no and keeps the dialog open; 1 answers the second with
    // yes.
    f.ui.queueAnswer(0);
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        As<TfAdrarch>(d).pressBack();
        openAfterNo = d.isVisible();
        As<TfAdrarch>(d).bbSpat->click();
    });
    // dir starts as "x" to prove that going back leaves the caller's value untouched.
    QString dir = "x";
    QVERIFY(!ChooseDirectory(f.app, kDirRestore, dir));
    QVERIFY(openAfterNo);
    QCOMPARE(dir, QString("x"));
    QCOMPARE(f.ui.questions.size(), 2);
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestDirectory)
#include "test_directory.moc"
