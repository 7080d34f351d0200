/*
 * Tests the period dialog TfObd and the month-and-year dialog TfMesrok, together with
 * PeriodOfChoice and ClampYear, which give the same results without a window. TfObd's choice index
 * runs from 0 to 3 for the quarters and from 4 to 15 for January to December. AskPeriod answers
 * the first and last day of the chosen span, while AskMonthYear answers a month counted from 1.
 * Years typed into either YearBox are clamped to 1990–2100, and unreadable text falls to 1990. The
 * period dialog remembers its year and choice within one fixture's AppContext, and Enter acts as
 * OK in these dialogs and in the directory chooser.
 */
#include "dialogsfixture.h"
#include "framework/mesrok.h"
#include "framework/obd.h"
#include "testmain.h"

#include "framework/adrarch.h"

#include <QButtonGroup>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vidoraw;
using namespace vidoraw::test;

class TestPeriods : public QObject {
    Q_OBJECT
private slots:
    void periodOfChoice_data();
    void periodOfChoice();
    void yearClamped_data();
    void yearClamped();
    void periodDialogRemembersItsChoice();
    void backAnswersNothing();
    void monthAndYear();
    void enterConfirms_data();
    void enterConfirms();
};

void TestPeriods::periodOfChoice_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // Indices 0 to 3 are the quarters, each running from its first day to the last day of its
    // third month.
    QTest::newRow("I. quarter") << 2008 << 0 << QDate(2008, 1, 1) << QDate(2008, 3, 31);
    QTest::newRow("II. quarter") << 2008 << 1 << QDate(2008, 4, 1) << QDate(2008, 6, 30);
    QTest::newRow("III. quarter") << 2008 << 2 << QDate(2008, 7, 1) << QDate(2008, 9, 30);
    QTest::newRow("IV. quarter") << 2008 << 3 << QDate(2008, 10, 1) << QDate(2008, 12, 31);
    // From index 4 on, each index is one month: month m has index m + 3, so 5 is February and 15
    // is December.
    QTest::newRow("January") << 2009 << 4 << QDate(2009, 1, 1) << QDate(2009, 1, 31);
    QTest::newRow("February of a leap year") << 2008 << 5 << QDate(2008, 2, 1) << QDate(2008, 2, 29);
    // 2100 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400 and its February has 29.
    QTest::newRow("February of 2100") << 2100 << 5 << QDate(2100, 2, 1) << QDate(2100, 2, 28);
    QTest::newRow("February of 2000") << 2000 << 5 << QDate(2000, 2, 1) << QDate(2000, 2, 29);
    QTest::newRow("February of 1990") << 1990 << 5 << QDate(1990, 2, 1) << QDate(1990, 2, 28);
    QTest::newRow("April") << 2010 << 7 << QDate(2010, 4, 1) << QDate(2010, 4, 30);
    QTest::newRow("December") << 2010 << 15 << QDate(2010, 12, 1) << QDate(2010, 12, 31);
}

void TestPeriods::periodOfChoice() {
    QFETCH(int, year);
    QFETCH(int, choice);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // The plain function is checked first; the dialog below must then answer the same two dates.
    const DatePeriod p = PeriodOfChoice(year, choice);
    QCOMPARE(p.first, first);
    QCOMPARE(p.last, last);

    // The same through the dialog.
    DialogsFixture f;
    f.ui.queueDialog([&](QDialog& d) {
        auto& obd = As<TfObd>(d);
        obd.seRok->setValue(year);
        obd.setChoice(choice);
        obd.bbOk->click();
    });
    QDate from, to;
    QVERIFY(AskPeriod(f.app, from, to));
    QCOMPARE(from, first);
    QCOMPARE(to, last);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestPeriods::yearClamped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");
    // A year below 1990 is raised to 1990, and a year above 2100 is lowered to 2100.
    QTest::newRow("too early") << "1985" << 1990;
    QTest::newRow("too late") << "2200" << 2100;
    // Text that is no number, and empty text, both give the lower bound 1990.
    QTest::newRow("letters") << "abc" << 1990;
    QTest::newRow("empty") << "" << 1990;
    QTest::newRow("inside") << "2008" << 2008;
    QTest::newRow("edges") << "2100" << 2100;
    // Spaces around the number are ignored.
    QTest::newRow("spaces around") << " 1999 " << 1999;
    // A number beyond the 32-bit range is still clamped to the upper bound, just as 2200 is.
    QTest::newRow("huge") << "99999999999" << 2100;
    QTest::newRow("negative") << "-5" << 1990;
}

// Typed into "Rok:" and left, or typed and confirmed at once: both dialogs show and answer
// the clamped year.
void TestPeriods::yearClamped() {
    QFETCH(QString, typed);
    QFETCH(int, year);
    QCOMPARE(ClampYear(typed), year);

    DialogsFixture f;
    f.ui.queueDialog([&](QDialog& d) {
        auto& obd = As<TfObd>(d);
        // Leaving the year box for the first radio button makes the box rewrite its text as the
        // clamped year.
        TypeAndLeave(obd.seRok, typed, obd.rgObdobie->button(0));
        QCOMPARE(obd.seRok->editor()->text(), QString::number(year));
        QCOMPARE(obd.seRok->value(), year);
        obd.bbOk->click();
    });
    QDate from, to;
    QVERIFY(AskPeriod(f.app, from, to));
    QCOMPARE(from, QDate(year, 1, 1));

    f.ui.queueDialog([&](QDialog& d) {
        auto& mesrok = As<TfMesrok>(d);
        mesrok.seRok->setFocus();
        // The text is set straight into the editor and the focus stays in the box, so only OK's
        // own handling can clamp it.
        mesrok.seRok->editor()->setText(typed);
        mesrok.bbOk->click(); // the click does not take the focus from the box first
    });
    // month is preset to 3 and must come back unchanged, since only the year is touched.
    int month = 3, y = 2000;
    QVERIFY(AskMonthYear(f.app, month, y));
    QCOMPARE(y, year);
    QCOMPARE(month, 3);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestPeriods::periodDialogRemembersItsChoice() {
    DialogsFixture f;
    // A fresh dialog offers the current year and the first quarter.
    const TestDay today;
    f.ui.queueDialog([&](QDialog& d) {
        auto& obd = As<TfObd>(d);
        QVERIFY(today.either([&](const QDate& day) { return obd.year() == day.year(); }));
        // A fresh dialog starts on choice 0, the first quarter.
        QCOMPARE(obd.choice(), 0);
        QVERIFY(obd.rgObdobie->button(0)->isChecked());
        obd.seRok->setValue(2004);
        // Index 9 is June, since 6 + 3 = 9.
        obd.setChoice(9); // June
        obd.bbOk->click();
    });
    QDate from, to;
    QVERIFY(AskPeriod(f.app, from, to));
    QCOMPARE(from, QDate(2004, 6, 1));
    QCOMPARE(to, QDate(2004, 6, 30));
    // The next use offers June 2004 again.
    f.ui.queueDialog([&](QDialog& d) {
        auto& obd = As<TfObd>(d);
        QCOMPARE(obd.year(), 2004);
        QCOMPARE(obd.choice(), 9);
        // The remembered choice also checks the matching radio button, shown here by its text.
        QCOMPARE(obd.rgObdobie->checkedButton()->text(), QString("Jún"));
        obd.bbOk->click();
    });
    QVERIFY(AskPeriod(f.app, from, to));
    QCOMPARE(to, QDate(2004, 6, 30));
    // Another context (another run) starts afresh.
    DialogsFixture g;
    g.ui.queueDialog([&](QDialog& d) {
        QCOMPARE(As<TfObd>(d).choice(), 0);
        d.reject();
    });
    // Rejecting the dialog makes AskPeriod answer false.
    QVERIFY(!AskPeriod(g.app, from, to));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestPeriods::backAnswersNothing() {
    DialogsFixture f;
    // Presets that a cancelled dialog must leave unchanged.
    QDate from(2001, 1, 1), to(2001, 1, 2);
    f.ui.queueDialog([&](QDialog& d) { As<TfObd>(d).bbSpat->click(); });
    QVERIFY(!AskPeriod(f.app, from, to));
    QCOMPARE(from, QDate(2001, 1, 1));
    // Escape cancels the month dialog, and month and year keep their presets.
    f.ui.queueDialog([&](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    int month = 4, year = 2003;
    QVERIFY(!AskMonthYear(f.app, month, year));
    QCOMPARE(month, 4);
    QCOMPARE(year, 2003);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestPeriods::monthAndYear() {
    DialogsFixture f;
    // The caller's preset is shown; the answer is the position + 1.
    f.ui.queueDialog([&](QDialog& d) {
        auto& m = As<TfMesrok>(d);
        QCOMPARE(d.windowTitle(), QString("Mesiac a rok "));
        QCOMPARE(m.year(), 2007);
        // Preset month 11 checks the eleventh button.
        QCOMPARE(m.rgMesiac->checkedButton()->text(), QString("November"));
        // Button index 1 is the second month, so the answer becomes 2.
        m.rgMesiac->button(1)->click(); // Február
        m.bbOk->click();
    });
    int month = 11, year = 2007;
    QVERIFY(AskMonthYear(f.app, month, year));
    QCOMPARE(month, 2);
    QCOMPARE(year, 2007);
    // Without a preset: the current month and year.
    const TestDay today;
    f.ui.queueDialog([&](QDialog& d) {
        auto& m = As<TfMesrok>(d);
        QVERIFY(today.either([&](const QDate& day) {
            return m.month() == day.month() && m.year() == day.year();
        }));
        QTest::keyClick(m.seRok, Qt::Key_Return); // Enter confirms
    });
    // Zeros mean there is no preset, so the dialog falls back to the current month and year.
    month = 0;
    year = 0;
    QVERIFY(AskMonthYear(f.app, month, year));
    QVERIFY(today.either([&](const QDate& day) { return month == day.month(); }));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestPeriods::enterConfirms_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("onYear"); // Enter in the year box, else on the chosen entry
    QTest::newRow("month, year box") << "month" << true;
    QTest::newRow("month, month") << "month" << false;
    QTest::newRow("period, year box") << "period" << true;
    QTest::newRow("period, choice") << "period" << false;
    QTest::newRow("directory choice") << "directory" << false;
}

// The small windows of one choice take Enter as OK, wherever the focus is but on Späť.
void TestPeriods::enterConfirms() {
    QFETCH(QString, dialog);
    QFETCH(bool, onYear);
    DialogsFixture f;
    // press either selects the year box's text and types 2010 over it, or focuses the group's
    // checked button, and then presses Return on that widget without moving the focus.
    auto press = [&](YearBox* year, QButtonGroup* group) {
        QWidget* target = onYear ? static_cast<QWidget*>(year) : group->checkedButton();
        target->setFocus();
        if (onYear) {
            year->editor()->selectAll();
            QTest::keyClicks(year, "2010");
        }
        QTest::keyClick(target, Qt::Key_Return);
    };
    if (dialog == "month") {
        f.ui.queueDialog([&](QDialog& d) { press(As<TfMesrok>(d).seRok, As<TfMesrok>(d).rgMesiac); });
        int month = 5, year = 2003;
        QVERIFY(AskMonthYear(f.app, month, year));
        // Enter on the month button leaves the preset year. Enter in the box confirms the typed
        // 2010 without the box being left first.
        QCOMPARE(year, onYear ? 2010 : 2003);
        QCOMPARE(month, 5);
    } else if (dialog == "period") {
        f.ui.queueDialog([&](QDialog& d) { press(As<TfObd>(d).seRok, As<TfObd>(d).rgObdobie); });
        QDate from, to;
        QVERIFY(AskPeriod(f.app, from, to));
        // The start year is compared only when 2010 was typed, since the default year comes from
        // the current date.
        if (onYear)
            QCOMPARE(from.year(), 2010);
    } else {
        // One box and "...": Enter in the box is OK.
        QTemporaryDir target;
        f.ui.queueDialog([&](QDialog& d) {
            auto& a = As<TfAdrarch>(d);
            a.eAdresar->setFocus();
            a.eAdresar->selectAll();
            // The path is typed key by key over the selected text, so the field gets real key
            // input before Return.
            QTest::keyClicks(a.eAdresar, target.path() + "/");
            QTest::keyClick(a.eAdresar, Qt::Key_Return);
        });
        QString dir;
        QVERIFY(ChooseDirectory(f.app, kDirArchive, dir));
        QCOMPARE(dir, target.path() + "/");
    }
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestPeriods)
#include "test_periods.moc"
