/*
 * Drives the code-range dialog through the fixture's scripted interaction. Each test queues a
 * callback that acts on the TfCodeRange window while AskCodeRange shows it, then checks the
 * answer, the values written back, and the recorded notices and questions. OK checks both boxes
 * and stays open on the first bad one. Leaving a box checks it at once. Going back or pressing
 * Escape asks for confirmation first.
 */
#include "dialogsfixture.h"
#include "framework/coderange.h"
#include "testmain.h"

#include <QLineEdit>

using namespace vidoraw;
using namespace vidoraw::test;

class TestCodeRange : public QObject {
    Q_OBJECT
private slots:
    void okChecksBothBoxes_data();
    void okChecksBothBoxes();
    void leavingABoxChecksIt();
    void backAsksFirst();
};

void TestCodeRange::okChecksBothBoxes_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<qint64>("fromCode");
    QTest::addColumn<qint64>("toCode");
    QTest::newRow("range") << "10" << "250" << false << qint64(10) << qint64(250);
    // Spaces around a number are accepted and trimmed before parsing.
    QTest::newRow("trimmed") << "  7 " << " 9" << false << qint64(7) << qint64(9);
    // 99999999999 lies beyond the 32-bit range, so this row passes only if the boxes are read into
    // qint64.
    QTest::newRow("beyond 32 bits") << "1" << "99999999999" << false << qint64(1)
                                    << qint64(99999999999);
    // Rows that stay open list zeros for the codes, but these are never compared because only the
    // else branch reads them.
    QTest::newRow("letters first") << "abc" << "5" << true << qint64(0) << qint64(0);
    // A decimal written with a comma counts as no integer.
    QTest::newRow("decimal second") << "1" << "2,5" << true << qint64(0) << qint64(0);
    QTest::newRow("empty first") << "" << "5" << true << qint64(0) << qint64(0);
}

void TestCodeRange::okChecksBothBoxes() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, stays);
    QFETCH(qint64, fromCode);
    QFETCH(qint64, toCode);
    DialogsFixture f;
    bool open = false;
    QWidget* focused = nullptr;
    QLineEdit* failing = nullptr;
    // The callback runs while the dialog is open inside AskCodeRange, so what it sees after OK is
    // copied into locals and compared once AskCodeRange has returned.
    f.ui.queueDialog([&](QDialog& d) {
        auto& c = As<TfCodeRange>(d);
        QCOMPARE(d.windowTitle(), QString("Výmaz záznamov"));
        QCOMPARE(c.eOd->text(), QString("0"));
        QCOMPARE(c.eDo->text(), QString("0"));
        c.eOd->setText(from);
        c.eDo->setText(to);
        c.pressOk();
        open = d.isVisible();
        focused = QApplication::focusWidget();
        // The first box is checked first, so the box expected to hold the focus is the second one
        // only when the first holds an integer.
        failing = IsIntegerQuiet(from) ? c.eDo : c.eOd;
    });
    // -1 marks untouched outputs: a rejected range must leave a as the caller set it.
    qint64 a = -1, b = -1;
    QCOMPARE(AskCodeRange(f.app, a, b), !stays);
    QCOMPARE(open, stays);
    if (stays) {
        const QList<RecordedNotice> shown = f.ui.takeNotices();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString(" Nesprávne celé číslo! "));
        // Focus goes back to the box that failed, so the user can correct it there.
        QCOMPARE(focused, failing);
        QCOMPARE(a, qint64(-1));
    } else {
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
        QCOMPARE(a, fromCode);
        QCOMPARE(b, toCode);
    }
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeRange::leavingABoxChecksIt() {
    DialogsFixture f;
    f.ui.queueDialog([&](QDialog& d) {
        auto& c = As<TfCodeRange>(d);
        // Moving the focus from the first box to the second is enough to check the first box,
        // before any OK.
        TypeAndLeave(c.eOd, "x1", c.eDo);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList{" Nesprávne celé číslo! "});
        // Its message said, the box keeps the focus, marked, so that the next keys mend it.
        QCOMPARE(QApplication::focusWidget(), c.eOd);
        QCOMPARE(c.eOd->palette().color(QPalette::Base), f.app.colours.incorrect);
        // OK checks the still-wrong box again and shows the same notice instead of closing.
        c.pressOk();
        QVERIFY(d.isVisible());
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList{" Nesprávne celé číslo! "});
        QCOMPARE(QApplication::focusWidget(), c.eOd);
        TypeAndLeave(c.eOd, " 12 ", c.eDo);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
        // The box is rewritten trimmed once its text passes.
        QCOMPARE(c.eOd->text(), QString("12"));
        QCOMPARE(QApplication::focusWidget(), c.eDo);
        c.pressOk();
    });
    qint64 a = 0, b = 0;
    QVERIFY(AskCodeRange(f.app, a, b));
    QCOMPARE(a, qint64(12));
    // b takes the second box's starting text "0", which was never edited.
    QCOMPARE(b, qint64(0));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestCodeRange::backAsksFirst() {
    DialogsFixture f;
    bool openAfterNo = false;
    // Answers are taken in order by the two confirmation questions: 0 declines, so the dialog
    // stays open, and 1 accepts.
    f.ui.queueAnswer(0);
    f.ui.queueAnswer(1);
    f.ui.queueDialog([&](QDialog& d) {
        auto& c = As<TfCodeRange>(d);
        c.pressBack(); // "no": stays
        openAfterNo = d.isVisible();
        // Escape asks the same question as the back button, and the second queued answer closes
        // the dialog.
        QTest::keyClick(&d, Qt::Key_Escape); // "yes": gone
    });
    qint64 a = 0, b = 0;
    QVERIFY(!AskCodeRange(f.app, a, b));
    QVERIFY(openAfterNo);
    QCOMPARE(f.ui.questions,
             QStringList({" Mám naozaj ukončiť editáciu bez uchovania?",
                          " Mám naozaj ukončiť editáciu bez uchovania?"}));
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestCodeRange)
#include "test_coderange.moc"
