/*
 * Exercises the program's notice and question windows, the placement of dialogs beside their owner
 * control, the modal QtInteraction service and the ScriptedInteraction test double. The window
 * tests build TfHlaska and TfPotvrd directly and show them. They send keys through Press to the
 * focused widget, as a user's keys would go, then read back visibility, result and answer.
 * PlaceWindow is checked as a pure function of sizes and rectangles, and PlaceDialog on a real
 * widget. The double's tests rely on ScriptedInteraction becoming CurrentInteraction while it
 * lives and restoring the previous one, and on its reporting anything queued or recorded that the
 * test left unchecked.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "testmain.h"
#include "ui/noticewindows.h"
#include "ui/qtinteraction.h"
#include "ui/scriptedinteraction.h"

using namespace vidoraw;

// Lets NoticeKind serve as a QTest data column.
Q_DECLARE_METATYPE(vidoraw::NoticeKind)

namespace {
// Buttons of a window from left to right.
QStringList ButtonTexts(QWidget* w) {
    // findChildren does not return buttons in screen order; sorting by x gives the left-to-right
    // row the tests compare.
    QList<QPushButton*> buttons = w->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QPushButton* b : buttons)
        texts << b->text();
    return texts;
}

// Turns a label's pixmap into an image, so icons can be compared pixel for pixel.
QImage Image(const QLabel* label) {
    return label->pixmap().toImage();
}

// Keys go where the user's keys go: to the widget holding the focus.
void Press(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
    // A window with no focus widget receives the key itself.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}
} // namespace

class TestInteraction : public QObject {
    Q_OBJECT

private slots:
    void noticeWindow_data() {
        QTest::addColumn<NoticeKind>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("error") << NoticeKind::Error << int(QStyle::SP_MessageBoxCritical);
        QTest::newRow("warning") << NoticeKind::Warning << int(QStyle::SP_MessageBoxWarning);
        QTest::newRow("question") << NoticeKind::Question << int(QStyle::SP_MessageBoxQuestion);
        QTest::newRow("information")
            << NoticeKind::Information << int(QStyle::SP_MessageBoxInformation);
    }
    void noticeWindow() {
        QFETCH(NoticeKind, kind);
        QFETCH(int, icon);
        const QString text = QStringLiteral("Dlhý text hlásenia, ktorý sa musí zalomiť, lebo sa "
                                            "nezmestí do jedného riadku okna s hlásením.");
        TfHlaska w(QStringLiteral("Chyba"), text, kind);
        QCOMPARE(w.windowTitle(), QStringLiteral("Chyba"));
        QCOMPARE(w.lText->text(), text);
        // Only the horizontal part of the alignment is compared, so any vertical flags are
        // allowed.
        QCOMPARE(w.lText->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(w.lText->wordWrap());
        QCOMPARE(ButtonTexts(&w), QStringList{"OK"});
        QCOMPARE(int(TfHlaska::IconFor(kind)), icon);
        // The expected icon is drawn by the window's own style at the message-box icon size, so
        // the comparison holds whatever style is in use.
        const int size = w.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &w);
        const QImage expected = w.style()
                                    ->standardIcon(QStyle::StandardPixmap(icon), nullptr, &w)
                                    .pixmap(size, size)
                                    .toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(Image(w.lIkona), expected);
    }

    // The window grows to its text: a file name or a sentence that fits two thirds of the
    // screen stays on one line, a closing mark never stands alone on a line.
    void noticeTextWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("file name") << QStringLiteral(
            "Súbor /home/optika/Dokumenty/vidoraw/davky/2026-11/DAVKA.01 už existuje. Prepísať?")
                                   << true;
        QTest::newRow("mark after a space")
            << QStringLiteral("Zvolená faktúra obsahuje dávky, ktoré neboli ešte exportované !")
            << true;
        QTest::newRow("two lines") << QStringLiteral("Prvý riadok hlásenia.\nDruhý riadok.")
                                   << false;
        // Forty spaces, each replaced by "slovo ", give a forty-word text too wide for two thirds
        // of the screen.
        QTest::newRow("longer than the screen allows") << QString(40, QChar(' ')).replace(
            QStringLiteral(" "), QStringLiteral("slovo ")) << false;
    }
    void noticeTextWidth() {
        QFETCH(QString, text);
        QFETCH(bool, oneLine);
        // Both window kinds must size their text the same way.
        for (QDialog* w : {static_cast<QDialog*>(new TfHlaska("Chyba", text, NoticeKind::Error)),
                           static_cast<QDialog*>(new TfPotvrd(text))}) {
            // The unique_ptr deletes each window at the end of its pass, even when a check returns
            // early.
            std::unique_ptr<QDialog> owned(w);
            // The test takes the last QLabel child as the text label.
            QLabel* label = w->findChildren<QLabel*>().last();
            // The label shows the text after NoticeDisplayText, which may put a no-break space
            // before a mark; simplified treats that as whitespace, so both sides compare equal.
            QCOMPARE(label->text().simplified(), NoticeDisplayText(text).simplified());
            const QFontMetrics fm = label->fontMetrics();
            const int width = label->minimumWidth();
            const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
            QVERIFY(width <= screen * 2 / 3);
            // Minimum and maximum widths are equal, so the label's width is fixed rather than left
            // to the layout.
            QCOMPARE(width, label->maximumWidth());
            // Lines are counted from the height the label needs at its width; a one-line text must
            // also fit its whole unbroken advance into that width.
            const int lines = label->heightForWidth(width) / fm.lineSpacing();
            if (oneLine) {
                QCOMPARE(lines, 1);
                QVERIFY(width >= fm.horizontalAdvance(text));
            } else {
                QVERIFY(lines > 1);
            }
        }
    }
    // A narrow window is widened so that its caption is not cut; a wide one keeps its width.
    void windowFitsItsTitle() {
        QDialog narrow;
        narrow.setWindowTitle(QStringLiteral("Štatistika za obdobie"));
        narrow.setMinimumWidth(50);
        FitWindowToTitle(narrow);
        // The narrow window's minimum of 50 must grow to more than the title's width plus 100.
        QVERIFY(narrow.minimumWidth() > narrow.fontMetrics().horizontalAdvance(narrow.windowTitle()) + 100);
        QDialog wide;
        wide.setWindowTitle(QStringLiteral("Oznam"));
        wide.setMinimumWidth(700);
        FitWindowToTitle(wide);
        QCOMPARE(wide.minimumWidth(), 700);
    }

    void noticeMarkKeepsItsWord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A space before a closing ! or ? becomes a no-break space at the end of each line; a mark
        // inside the text is left as it is.
        QTest::newRow("!") << "Súbor neexistuje !" << QString("Súbor neexistuje\u00A0!");
        QTest::newRow("?") << "Prepísať súbor DAVKA.01 ?" << QString("Prepísať súbor DAVKA.01\u00A0?");
        QTest::newRow("each line") << "Chyba !\nZnova ?" << QString("Chyba\u00A0!\nZnova\u00A0?");
        QTest::newRow("inside the text") << "A ! B" << "A ! B";
    }
    void noticeMarkKeepsItsWord() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(NoticeDisplayText(text), shown);
    }

    // Every kind shows its own icon.
    void noticeIconsDiffer() {
        // Each kind's icon must differ from those of every kind before it.
        QList<QImage> images;
        for (NoticeKind k : {NoticeKind::Error, NoticeKind::Warning, NoticeKind::Question,
                             NoticeKind::Information}) {
            TfHlaska w("t", "x", k);
            QVERIFY(!images.contains(Image(w.lIkona)));
            images << Image(w.lIkona);
        }
    }

    void noticeKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("Enter is OK") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Space on OK") << int(Qt::Key_Space) << int(QDialog::Accepted);
    }
    void noticeKeys() {
        QFETCH(int, key);
        QFETCH(int, result);
        TfHlaska w("Oznam", "Hotovo.", NoticeKind::Information);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // OK holds the focus, so Enter and Space act on it.
        QCOMPARE(w.focusWidget(), w.bOk);
        Press(&w, key, Qt::NoModifier);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), result);
    }

    void questionWindow() {
        TfPotvrd w(QStringLiteral("Chceš naozaj ukončiť program?"));
        QCOMPARE(w.windowTitle(), QStringLiteral("P O T V R D E N I E"));
        QCOMPARE(w.lOtazka->text(), QStringLiteral("Chceš naozaj ukončiť program?"));
        QCOMPARE(w.lOtazka->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(w.lOtazka->wordWrap());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(ButtonTexts(&w), (QStringList{"Áno", "Nie", "Pomoc"}));
        // Nie is both focused and default, so Enter or Space answers no; until a choice is made,
        // answer stays -1.
        QCOMPARE(w.focusWidget(), w.bNie);
        QVERIFY(w.bNie->isDefault());
        QVERIFY(!w.bAno->isDefault());
        QCOMPARE(w.answer(), -1);
    }

    void questionKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("answer");
        // A and N answer in either case and Escape closes with -1, while Ctrl+A and other letters
        // leave the window open with no answer.
        QTest::newRow("a") << int(Qt::Key_A) << int(Qt::NoModifier) << true << 1;
        QTest::newRow("A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << true << 1;
        QTest::newRow("n") << int(Qt::Key_N) << int(Qt::NoModifier) << true << 0;
        QTest::newRow("N") << int(Qt::Key_N) << int(Qt::ShiftModifier) << true << 0;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << -1;
        QTest::newRow("Enter answers the focused Nie")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 0;
        QTest::newRow("Space answers the focused Nie")
            << int(Qt::Key_Space) << int(Qt::NoModifier) << true << 0;
        QTest::newRow("Ctrl+A is no answer")
            << int(Qt::Key_A) << int(Qt::ControlModifier) << false << -1;
        QTest::newRow("other letter") << int(Qt::Key_X) << int(Qt::NoModifier) << false << -1;
    }
    void questionKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        QFETCH(int, answer);
        ScriptedInteraction script; // nothing may be shown or asked meanwhile
        TfPotvrd w("Zmazať záznam?");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Press(&w, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.isVisible(), !closes);
        QCOMPARE(w.answer(), answer);
        // A closed question's dialog result equals its answer, including -1 after Escape.
        if (closes) QCOMPARE(w.result(), answer);
    }

    void questionButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("Áno") << "Áno" << 1;
        QTest::newRow("Nie") << "Nie" << 0;
    }
    void questionButtons() {
        QFETCH(QString, button);
        QFETCH(int, answer);
        TfPotvrd w("Zmazať záznam?");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QPushButton* b = button == "Áno" ? w.bAno : w.bNie;
        // A click on either button closes the window with that button's answer.
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.answer(), answer);
    }

    // Pomoc explains the keys and leaves the question open.
    void questionHelp() {
        // The double records the help notice instead of showing it.
        ScriptedInteraction script;
        TfPotvrd w("Zmazať záznam?");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.bPomoc, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(w.answer(), -1);
        const QList<RecordedNotice> notices = script.takeNotices();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].title, QStringLiteral("Pomoc"));
        QCOMPARE(notices[0].kind, NoticeKind::Information);
        // The help notice is placed at the Pomoc button.
        QCOMPARE(script.placements[0].owner, w.bPomoc);
        QVERIFY(script.verifyNoSurprises());
        // After help, the question still takes a key answer.
        Press(&w, Qt::Key_A, Qt::NoModifier);
        QCOMPARE(w.answer(), 1);
    }

    void placement_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("ownerWindow");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<bool>("hasOwner");
        QTest::addColumn<bool>("below");
        QTest::addColumn<QPoint>("expected");
        const QSize w(200, 100);
        const QRect screen(0, 0, 1000, 800);
        const QRect ownerWin(100, 100, 600, 400);
        // Without an owner the window is centred on the screen: (1000-200)/2 = 400 and (800-100)/2
        // = 350, and the owner rectangles and the below flag are ignored.
        QTest::newRow("no owner: centred on the screen")
            << w << QRect() << QRect() << screen << false << false << QPoint(400, 350);
        QTest::newRow("no owner ignores owner rectangles")
            << w << QRect(0, 0, 10, 10) << QRect(0, 0, 10, 10) << screen << false << true
            << QPoint(400, 350);
        QTest::newRow("no owner on a second screen")
            << w << QRect() << QRect() << QRect(1000, 0, 1000, 800) << false << false
            << QPoint(1400, 350);
        // Below the control: x is the control's centre, 350, minus half the width, giving 250; y
        // is its bottom edge, 200+20 = 220.
        QTest::newRow("below, centred on the control")
            << w << QRect(300, 200, 100, 20) << ownerWin << screen << true << true
            << QPoint(250, 220);
        // The bottom edge 700+100 = 800 meets the screen's bottom exactly; ten pixels lower there
        // is no room, so the window goes above at 690-100 = 590.
        QTest::newRow("below, just fits") << w << QRect(300, 680, 100, 20) << ownerWin << screen
                                          << true << true << QPoint(250, 700);
        QTest::newRow("above when no room below") << w << QRect(300, 690, 100, 20) << ownerWin
                                                  << screen << true << true << QPoint(250, 590);
        // x is clamped to the screen: 0 at the left, and 1000-200 = 800 at the right.
        QTest::newRow("below, kept in at the left")
            << w << QRect(0, 200, 50, 20) << ownerWin << screen << true << true << QPoint(0, 220);
        QTest::newRow("below, kept in at the right") << w << QRect(950, 200, 50, 20) << ownerWin
                                                     << screen << true << true << QPoint(800, 220);
        // On a screen 150 high, a window below at 80 would end at 180 and one above would start at
        // 60-100 = -40, so it is pinned at the top, y 0.
        QTest::newRow("neither below nor above fits: top of the screen")
            << w << QRect(300, 60, 100, 20) << ownerWin << QRect(0, 0, 1000, 150) << true << true
            << QPoint(250, 0);
        // The control's bottom is 810 and the screen ends at 900, so 100 does not fit below; the
        // window goes above at 790-100 = 690, and x is 1350-100 = 1250.
        QTest::newRow("below on a screen with an offset")
            << w << QRect(1300, 790, 100, 20) << ownerWin << QRect(1000, 100, 1000, 800) << true
            << true << QPoint(1250, 690);
        // Centred over the owner's window, the control is ignored: (100+300-100, 100+200-50) gives
        // (300, 250).
        QTest::newRow("centred over the owner's window")
            << w << QRect(110, 110, 20, 20) << ownerWin << screen << true << false
            << QPoint(300, 250);
        // The centred position (1000, 750) would leave the screen, so it is clamped to 1000-200 =
        // 800 and 800-100 = 700.
        QTest::newRow("centred over a window partly off the screen")
            << w << QRect() << QRect(800, 600, 600, 400) << screen << true << false
            << QPoint(800, 700);
        // A window larger than the screen is pinned at the screen's top left.
        QTest::newRow("window larger than the screen")
            << QSize(1200, 900) << QRect() << QRect() << screen << false << false << QPoint(0, 0);
    }
    void placement() {
        QFETCH(QSize, window);
        QFETCH(QRect, owner);
        QFETCH(QRect, ownerWindow);
        QFETCH(QRect, screen);
        QFETCH(bool, hasOwner);
        QFETCH(bool, below);
        QFETCH(QPoint, expected);
        QCOMPARE(PlaceWindow(window, owner, ownerWindow, screen, hasOwner, below), expected);
    }

    // PlaceDialog measures the owner control in global coordinates, not in its parent's.
    void placeDialogBelowControl() {
        QWidget main;
        auto* layout = new QVBoxLayout(&main);
        // The margins put the button 40 and 30 pixels into its window, so a parent-relative
        // rectangle would place the notice visibly wrong.
        layout->setContentsMargins(40, 30, 40, 30);
        auto* field = new QPushButton("pole", &main);
        layout->addWidget(field);
        main.setGeometry(100, 100, 300, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        TfHlaska notice("Chyba", "Zlý dátum!", NoticeKind::Error, DialogParent({field, true}));
        PlaceDialog(&notice, Placement{field, true});
        const QRect control(field->mapToGlobal(QPoint(0, 0)), field->size());
        const QRect placed = notice.frameGeometry();
        // QRect::bottom is the last row of the control, so the notice's frame starts one pixel
        // below it; its centre must lie within a pixel of the control's centre.
        QCOMPARE(placed.top(), control.bottom() + 1);
        QVERIFY(qAbs(placed.center().x() - control.center().x()) <= 1);
        // The dialog is parented to the control's window, not to the control.
        QCOMPARE(notice.parentWidget(), &main);
    }

    // The program's service runs the windows modally and hands back their answer.
    void qtInteraction_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("a") << int(Qt::Key_A) << 1;
        QTest::newRow("n") << int(Qt::Key_N) << 0;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << -1;
    }
    void qtInteraction() {
        QFETCH(int, key);
        QFETCH(int, answer);
        QtInteraction service;
        QString seen;
        // pressOn returns a callback that records the active modal window's title and presses the
        // key on it once the service's modal loop is running.
        auto pressOn = [&](int k) {
            return [&seen, k] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) return;
                seen = modal->windowTitle();
                Press(modal, k, Qt::NoModifier);
            };
        };
        // Should a key not close the window, this does, so that the test fails instead of hanging.
        auto rescue = [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        };
        QTimer::singleShot(50, pressOn(key));
        QTimer::singleShot(2000, rescue);
        // askConfirm blocks until the timed key closes the window, then returns that window's
        // answer.
        QCOMPARE(service.askConfirm("Pokračovať?", {}), answer);
        QCOMPARE(seen, QStringLiteral("P O T V R D E N I E"));

        seen.clear();
        QTimer::singleShot(50, pressOn(Qt::Key_Escape));
        // Only the title is checked here; Escape just has to close the notice.
        service.showNotice("Oznam", "Hotovo.", NoticeKind::Information, {});
        QCOMPARE(seen, QStringLiteral("Oznam"));
    }

    // ----- the test double -----

    void scriptedRecordsAndAnswers() {
        ScriptedInteraction script;
        // Constructing the double installs it as the current interaction.
        QCOMPARE(CurrentInteraction(), &script);
        QWidget owner;
        // Given an owner and true, this notice is placed below the owner.
        ShowNotice("Chyba", "IČO nemôže byť prázdne!", NoticeKind::Error, &owner, true);
        ShowNotice("Oznam", "Hotovo.", NoticeKind::Information);
        script.queueAnswer(1);
        script.queueAnswer(0);
        script.queueAnswer(-1);
        QCOMPARE(AskConfirm("Prvá?"), 1);
        QCOMPARE(AskConfirm("Druhá?", &owner), 0);
        QCOMPARE(AskConfirm("Tretia?"), -1);

        const QList<RecordedNotice> notices = script.takeNotices();
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices[0].title, QStringLiteral("Chyba"));
        QCOMPARE(notices[0].text, QStringLiteral("IČO nemôže byť prázdne!"));
        QCOMPARE(notices[0].kind, NoticeKind::Error);
        QCOMPARE(notices[1].kind, NoticeKind::Information);
        QVERIFY(script.takeNotices().isEmpty()); // taken once
        QCOMPARE(script.questions, (QStringList{"Prvá?", "Druhá?", "Tretia?"}));
        // Five placements, one for each of the two notices and three questions in call order;
        // placement 3 is the question Druhá?, which has an owner but is not placed below it.
        QCOMPARE(script.placements.size(), 5);
        QCOMPARE(script.placements[0].owner, &owner);
        QVERIFY(script.placements[0].below);
        QCOMPARE(script.placements[3].owner, &owner);
        QVERIFY(!script.placements[3].below);
        // All three queued answers were used.
        QCOMPARE(script.pendingAnswers(), 0);
        QVERIFY(script.verifyNoSurprises());
    }

    void scriptedUnexpectedQuestion() {
        ScriptedInteraction script;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected question.*Zmazať"));
        // A question with no queued answer warns, returns -1 and sets unexpectedQuestion;
        // verifyNoSurprises then fails until clear().
        QCOMPARE(AskConfirm("Zmazať?"), -1);
        QVERIFY(script.unexpectedQuestion);
        QCOMPARE(script.questions, QStringList{"Zmazať?"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without a queued answer"));
        QVERIFY(!script.verifyNoSurprises());
        script.clear();
        QVERIFY(script.verifyNoSurprises());
    }

    // Whatever the test did not account for is reported when the double goes, which fails the
    // running test.
    void scriptedReportsLeftovers_data() {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("reported");
        QTest::newRow("notice") << "notice" << "notice not taken: Oznam / Hotovo.";
        QTest::newRow("answer") << "answer" << "1 queued answer(s) never used";
        QTest::newRow("question") << "question"
                                  << "a question came without a queued answer; questions asked: "
                                     "Zmazať?";
        QTest::newRow("dialog") << "dialog" << "1 queued dialog answer(s) never used";
        QTest::newRow("nothing") << "" << "";
    }
    void scriptedReportsLeftovers() {
        QFETCH(QString, leave);
        QFETCH(QString, reported);
        // The leftover report is a warning issued when the double is destroyed at the end of this
        // function, so it is expected before the double is even made.
        if (!reported.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("left unchecked by the test:.*" +
                                                    QRegularExpression::escape(reported)));
        ScriptedInteraction script;
        ShowNotice("Oznam", "Hotovo.");
        // Taking the notice counts it as checked; only the notice row leaves it untaken.
        if (leave != "notice") QCOMPARE(script.takeNoticeTexts(), QStringList{"Hotovo."});
        if (leave == "answer") script.queueAnswer(1);
        if (leave == "dialog") script.queueDialog([](QDialog&) {});
        if (leave == "question") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected question"));
            QCOMPARE(AskConfirm("Zmazať?"), -1);
        }
        // Every row but the empty one leaves exactly one leftover report.
        QCOMPARE(script.leftovers().size(), reported.isEmpty() ? 0 : 1);
    }

    void scriptedInstallsAndRestores() {
        // Doubles nest: the inner one shadows the outer while it lives and hands it back when
        // destroyed, and one built with false does not install itself.
        Interaction* before = CurrentInteraction();
        {
            ScriptedInteraction outer;
            {
                ScriptedInteraction inner;
                ShowNotice("Oznam", "vnútorný");
                QCOMPARE(inner.takeNoticeTexts(), QStringList{"vnútorný"});
            }
            QCOMPARE(CurrentInteraction(), &outer);
            ShowNotice("Oznam", "vonkajší");
            QCOMPARE(outer.takeNoticeTexts(), QStringList{"vonkajší"});
            ScriptedInteraction detached(false);
            QCOMPARE(CurrentInteraction(), &outer);
        }
        QCOMPARE(CurrentInteraction(), before);
    }
};

VIDORAW_TEST(TestInteraction)
#include "test_interaction.moc"
