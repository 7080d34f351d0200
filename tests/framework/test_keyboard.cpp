// The record form and the pick list as the keyboard meets them: a field's check runs whenever
// the keyboard leaves it (also onto OK and Späť) and before OK acts, a failing check keeps the
// focus and what is typed next, one field is coloured at a time, a dialog of one box confirms
// on Enter, and a pick list opened for an empty field picks nothing by itself.
#include "frameworkfixture.h"
#include "testmain.h"

#include "framework/menuletters.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

const QColor kNormal(255, 255, 255);
const QColor kCurrent(255, 255, 196);
const QColor kIncorrect(255, 160, 160);

QColor BaseOf(QWidget* w) { return w->palette().color(QPalette::Base); }

// A form of three boxes: a count (whole number, checked when left, "1-2-3" is written
// "123" on leaving), a name (free) and a month (1-12, checked when left).
class TfSkuska : public TfDbForm {
public:
    explicit TfSkuska(AppContext& app, int number) : TfDbForm(app, number) {
        addCodeRow("Kód :");
        eNazov = rows().addRow("Názov :", 20);
        eCena = rows().addRow("Cena :", 12);
        eMesiac = rows().addRow("Mesiac :", 2);
        finishLayout();
        bind(eNazov, "NAZOV");
        bind(eCena, "CENA");
        checkedFields = {eCena, eMesiac};
        DefineList();
    }
    QLineEdit* eNazov;
    QLineEdit* eCena;
    QLineEdit* eMesiac;
    int checks = 0;

protected:
    bool checkField(QWidget* control) override {
        ++checks;
        if (control == eCena) {
            QString price = trimmedText(eCena).remove('-');
            eCena->setText(price);
            if (!price.isEmpty() && !IsIntegerText(price)) {
                complain("Nesprávne celé číslo!");
                return false;
            }
        }
        if (control == eMesiac) {
            qint64 m = 0;
            if (!IntegerFromText(trimmedText(eMesiac), m) || m < 1 || m > 12) {
                complain("Mesiac je mimo interval 1-12!");
                return false;
            }
        }
        return true;
    }
};

TfSkuska& Skuska(FrameworkFixture& f) {
    f.app.registry.setFactory(
        kFruit, [&f] { return std::make_unique<TfSkuska>(f.app, kFruit); }, &TfOvocied::Schema);
    return *static_cast<TfSkuska*>(f.app.registry.module(kFruit));
}

// The fields of a form painted in any colour but normal.
QList<QWidget*> Coloured(TfMojForm& form) {
    QList<QWidget*> out;
    for (QLineEdit* e : form.findChildren<QLineEdit*>())
        if (BaseOf(e) != kNormal)
            out << e;
    return out;
}

// A small dialog of one box and OK.
class TfJednoPole : public TfMojForm {
public:
    explicit TfJednoPole(AppContext& app) : TfMojForm(app) {
        eText = rows().addRow("Text :", 10);
        finishLayout();
    }
    QLineEdit* eText;
    int oks = 0;

protected:
    bool closeWithOk() override {
        ++oks;
        return true;
    }
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void leavingChecks_data();
    void leavingChecks();
    void failedCheckKeepsWhatIsTypedNext();
    void refusedOkPaintsOneField();
    void mouseOnBackSkipsTheCheck();
    void oneBoxConfirmsOnEnter();
    void pickListForEmptyFieldWaits_data();
    void pickListForEmptyFieldWaits();
    void menuLettersMadeUnique();
};

void TestKeyboard::leavingChecks_data() {
    QTest::addColumn<QString>("typed"); // into the price box
    QTest::addColumn<int>("key");       // the key that leaves it
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("shown"); // the box's text afterwards
    // The month box is filled; the price box is the last before OK when the month is skipped.
    QTest::newRow("Enter, good") << "1-2-3" << int(Qt::Key_Return) << 0 << true << "123";
    QTest::newRow("Enter, bad") << "12x" << int(Qt::Key_Return) << 0 << false << "12x";
    QTest::newRow("Tab, good") << "4-5" << int(Qt::Key_Tab) << 0 << true << "45";
    QTest::newRow("Tab, bad") << "x" << int(Qt::Key_Tab) << 0 << false << "x";
    QTest::newRow("Shift+Tab, bad") << "x" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                    << false << "x";
    QTest::newRow("Up, bad") << "x" << int(Qt::Key_Up) << 0 << false << "x";
    QTest::newRow("Down, good") << "7-7" << int(Qt::Key_Down) << 0 << true << "77";
}

void TestKeyboard::leavingChecks() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, passes);
    QFETCH(QString, shown);
    FrameworkFixture f;
    TfSkuska& m = Skuska(f);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfSkuska>(d);
        form.eCena->setFocus();
        QTest::keyClicks(form.eCena, typed);
        QTest::keyClick(form.eCena, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.eCena->text(), shown);
        QCOMPARE(f.ui.takeNoticeTexts(),
                 passes ? QStringList() : QStringList{"Nesprávne celé číslo!"});
        if (passes) {
            QVERIFY(QApplication::focusWidget() != form.eCena);
            QCOMPARE(BaseOf(form.eCena), kNormal);
        } else {
            QCOMPARE(QApplication::focusWidget(), form.eCena);
            QCOMPARE(BaseOf(form.eCena), kIncorrect);
            QCOMPARE(Coloured(form), QList<QWidget*>{form.eCena});
        }
        form.pressBack();
    });
    f.ui.queueAnswer(1);
    m.AddRecord();
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestKeyboard::failedCheckKeepsWhatIsTypedNext() {
    FrameworkFixture f;
    TfSkuska& m = Skuska(f);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfSkuska>(d);
        // The month is the last field: Enter goes onto OK, and the check comes first.
        form.eNazov->setText("Slivka");
        form.eMesiac->setFocus();
        QTest::keyClicks(form.eMesiac, "13");
        QTest::keyClick(form.eMesiac, Qt::Key_Return);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Mesiac je mimo interval 1-12!"});
        QCOMPARE(QApplication::focusWidget(), form.eMesiac);
        QCOMPARE(BaseOf(form.eMesiac), kIncorrect);
        // The correction lands in the month, selected as the focus came back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), "11");
        QCOMPARE(form.eMesiac->text(), QString("11"));
        QCOMPARE(form.eNazov->text(), QString("Slivka")); // untouched
        QTest::keyClick(form.eMesiac, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.bbOk);
        QCOMPARE(BaseOf(form.eMesiac), kNormal);
        QCOMPARE(Coloured(form), QList<QWidget*>{});
        QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier);
    });
    QCOMPARE(m.AddRecord(), 1);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestKeyboard::refusedOkPaintsOneField() {
    FrameworkFixture f;
    TfSkuska& m = Skuska(f);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfSkuska>(d);
        form.eMesiac->setText("5");
        form.eCena->setText("abc");
        form.eNazov->setFocus();
        QCOMPARE(BaseOf(form.eNazov), kCurrent);
        // Ctrl+End in the name: the name has no check, the price fails.
        QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Nesprávne celé číslo!"});
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.eCena);
        QCOMPARE(Coloured(form), QList<QWidget*>{form.eCena});
        // Leaving it for the name and coming back keeps it marked until it passes.
        form.eCena->setText("12");
        QTest::keyClick(form.eCena, Qt::Key_Up);
        QCOMPARE(Coloured(form), QList<QWidget*>{form.eNazov});
        form.pressBack();
    });
    f.ui.queueAnswer(1);
    m.AddRecord();
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestKeyboard::mouseOnBackSkipsTheCheck() {
    FrameworkFixture f;
    TfSkuska& m = Skuska(f);
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfSkuska>(d);
        form.eMesiac->setFocus();
        QTest::keyClicks(form.eMesiac, "99");
        // The mouse on Späť: the user wants out, no message in the way.
        form.bbSpat->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
        // OK by its letter from there: the month left unchecked is checked now.
        form.pressOk();
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Mesiac je mimo interval 1-12!"});
        QCOMPARE(QApplication::focusWidget(), form.eMesiac);
        QVERIFY(d.isVisible());
        form.pressBack();
    });
    f.ui.queueAnswer(1);
    m.AddRecord();
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestKeyboard::oneBoxConfirmsOnEnter() {
    FrameworkFixture f;
    TfJednoPole dialog(f.app);
    f.ui.queueDialog([&](QDialog&) {
        dialog.eText->setFocus();
        QTest::keyClicks(dialog.eText, "abc");
        QTest::keyClick(dialog.eText, Qt::Key_Return);
    });
    QCOMPARE(dialog.showModal(), int(QDialog::Accepted));
    QCOMPARE(dialog.oks, 1);
    // A record form of one box still moves on with Enter.
    TfOvocied& fruit = f.fruit();
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfOvocied>(d);
        form.eCena->hide();
        form.eKod->hide();
        form.eNazov->setFocus();
        QTest::keyClick(form.eNazov, Qt::Key_Return);
        QVERIFY(d.isVisible());
        form.pressBack();
    });
    f.ui.queueAnswer(1);
    fruit.AddRecord();
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestKeyboard::pickListForEmptyFieldWaits_data() {
    QTest::addColumn<QString>("key");    // in the field
    QTest::addColumn<bool>("asked");     // the list asked for (Insert, F7), not a field left
    QTest::addColumn<QString>("keys");   // in the list: "E" Enter, "D" Down, letters typed
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("result"); // the field afterwards
    QTest::newRow("empty, Enter at once") << "" << false << "E" << false << "";
    QTest::newRow("empty, Enter twice") << "" << false << "EE" << false << "";
    QTest::newRow("empty, moved") << "" << false << "DE" << true << "Hruška";
    QTest::newRow("empty, typed") << "" << false << "3E" << true << "Čerešňa";
    QTest::newRow("unknown key, Enter") << "Hr" << false << "E" << true << "Jablko";
    QTest::newRow("empty, list asked for") << "" << true << "E" << true << "Jablko";
}

void TestKeyboard::pickListForEmptyFieldWaits() {
    QFETCH(QString, key);
    QFETCH(bool, asked);
    QFETCH(QString, keys);
    QFETCH(bool, picked);
    QFETCH(QString, result);
    FrameworkFixture f;
    TfOvocied& m = f.fruit();
    QVERIFY(m.table().setOrder("KOD"));
    m.table().first(); // the list opens where the table stands: Jablko
    QLineEdit edit, name;
    edit.setText(key);
    bool open = false;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QCOMPARE(b.button(TfBrowse::sVyber)->isEnabled(), !key.isEmpty() || asked);
        for (QChar c : keys) {
            if (c == 'E')
                QTest::keyClick(b.grid, Qt::Key_Return);
            else if (c == 'D')
                QTest::keyClick(b.grid, Qt::Key_Down);
            else
                QTest::keyClicks(b.grid, QString(c));
            if (!d.isVisible())
                break;
        }
        open = d.isVisible();
        if (open)
            b.commandBack();
    });
    const PickMode mode = asked ? PickMode::Pick : PickMode::LookUp;
    QCOMPARE(LookupOrPick(f.app, kFruit, "NAZOV", "KOD", mode, &name, &edit), picked);
    QCOMPARE(open, !picked);
    QCOMPARE(edit.text(), result);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestKeyboard::menuLettersMadeUnique() {
    QMenu menu;
    for (const char* caption : {"&Hľadaj", "O&kraje", "&Obnov", "&Osoby", "&Koniec", "&Hlas",
                                "&H", "&Oľo", "Pomoc &&&Kľúč\tF1"})
        menu.addAction(QString::fromUtf8(caption));
    RouteMenuLetters(&menu);
    QStringList captions;
    for (QAction* a : menu.actions())
        captions << a->text();
    // The first keeps its letter, a later one takes a free letter of its own caption (plain
    // letters first), one without a free letter keeps sharing.
    QCOMPARE(captions, QStringList({"&Hľadaj", "O&kraje", "&Obnov", "O&soby", "Ko&niec", "H&las",
                                    "&H", "O&ľo", "&Pomoc &&Kľúč\tF1"}));
    // Alt+S, N: the moved letters reach their items.
    QAction* chosen = nullptr;
    QObject::connect(&menu, &QMenu::triggered, [&](QAction* a) { chosen = a; });
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_N);
    QCOMPARE(chosen ? chosen->text() : QString(), QString("Ko&niec"));
}

VIDORAW_TEST(TestKeyboard)
#include "test_keyboard.moc"
