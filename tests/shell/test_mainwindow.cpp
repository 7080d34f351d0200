// The main window as the keyboard and the mouse meet it: where it opens, the hints of its
// commands, the underlined letters of its menus.
#include "framework/tfbrowse.h"
#include "shellfixture.h"
#include "testmain.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QUrl>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// Opens a menu of the menu bar by its letter (Alt+letter), as the user does.
QMenu* OpenMenu(TfHlavny& window, Qt::Key letter) {
    // Alt+letter reaches the menu bar only in an active window; if activation fails the helper
    // returns nullptr and the caller's QVERIFY stops the test.
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    QTest::keyClick(&window, letter, Qt::AltModifier);
    // The menu that Alt+letter opened is the active popup.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void CloseMenus() {
    // Closing one popup can leave its parent menu open, so this loops until none remains.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void opensCentredOnTheScreen();
    void commandHints_data();
    void commandHints();
    void menuLetters_data();
    void menuLetters();
    void changeList_data();
    void changeList();
};

void TestMainWindow::opensCentredOnTheScreen() {
    ShellFixture f;
    const QRect screen = f.window().screen()->geometry();
    // Half the free space on each axis, never negative, so a window larger than the screen sits at
    // its top-left; a 1920-wide screen and an 800-wide window give left + 560.
    const QPoint expected(screen.left() + std::max(0, (screen.width() - f.window().width()) / 2),
                          screen.top() + std::max(0, (screen.height() - f.window().height()) / 2));
    QCOMPARE(f.window().pos(), expected);
    // Also requires the window to be smaller than the screen, so the centring is really exercised.
    QVERIFY(expected != screen.topLeft());
}

void TestMainWindow::commandHints_data() {
    QTest::addColumn<int>("menu"); // the menu's letter
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("hint");
    // Hints start with a space; a command without a hint of its own shows its caption without the
    // menu letter, as the last row shows.
    QTest::newRow("password change") << int(Qt::Key_S) << "Systém/Zmena &hesla ..."
                                     << " Umožní zmeniť heslo pre plný prístup";
    QTest::newRow("users") << int(Qt::Key_N) << "Číselníky/Uží&vatelia" << " Zoznam užívateľov";
    QTest::newRow("frequent vouchers") << int(Qt::Key_N) << "Číselníky/Časté pou&kazy"
                                       << " Zoznam častých poukazov";
    QTest::newRow("keywords") << int(Qt::Key_N) << "Číselníky/H&eslá" << " Zoznam hesiel";
    QTest::newRow("assigned keywords") << int(Qt::Key_N) << "Číselníky/Prirade&né heslá"
                                       << " Zoznam priradených hesiel";
    QTest::newRow("no hint: the caption") << int(Qt::Key_N) << "Číselníky/Tit&ul" << " Titul";
}

void TestMainWindow::commandHints() {
    QFETCH(int, menu);
    QFETCH(QString, path);
    QFETCH(QString, hint);
    ShellFixture f;
    // Wired with an empty handler so that command(path) finds a live item.
    f.window().wire(path, [] {});
    QMenu* m = OpenMenu(f.window(), Qt::Key(menu));
    QVERIFY(m);
    m->setActiveAction(f.window().command(path)); // the mouse or the arrows on the item
    QCOMPARE(f.window().hintPanel->text(), hint);
    CloseMenus();
}

void TestMainWindow::menuLetters_data() {
    QTest::addColumn<int>("menu");
    QTest::addColumn<QList<int>>("modules"); // lists the program can open besides the usual
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("opened"); // the list that opened, -1 none
    QTest::addColumn<QString>("highlighted");
    // "&Diagnózy" (module 9) keeps its letter; "&Dodávacie pošty" (module 5) after it took the
    // first free letter of its caption: "Dodáva&cie pošty".
    QTest::newRow("moved to a free letter") << int(Qt::Key_N) << QList<int>{5} << "c" << 5 << "";
    QTest::newRow("the first keeps it") << int(Qt::Key_N) << QList<int>{5, 9} << "d" << 9 << "";
    // C opens a menu where v marks only a disabled item, so the key opens nothing and no item is
    // highlighted.
    QTest::newRow("only a disabled item") << int(Qt::Key_C) << QList<int>{} << "v" << -1 << "";
}

void TestMainWindow::menuLetters() {
    QFETCH(int, menu);
    QFETCH(QList<int>, modules);
    QFETCH(QString, letters);
    QFETCH(int, opened);
    QFETCH(QString, highlighted);
    ShellFixture f;
    for (int n : modules)
        f.app.registry.setFactory(
            n, [&f, n] { return std::make_unique<TfPoukazStandIn>(f.app, n); },
            &TfPoukazStandIn::Schema);
    f.window().refreshCommands();
    int shown = -1;
    if (opened >= 0)
        f.ui.queueDialog([&](QDialog& d) {
            shown = As<TfBrowse>(d).moduleNumber();
            As<TfBrowse>(d).commandBack();
        });
    QMenu* m = OpenMenu(f.window(), Qt::Key(menu));
    QVERIFY(m);
    // Letters go to the open menu one at a time, as the user types them.
    for (QChar c : letters)
        QTest::keyClick(m, c.toLatin1());
    QCOMPARE(shown, opened);
    if (opened < 0) {
        QCOMPARE(QApplication::activePopupWidget(), m); // nothing ran, the menu stays
        QCOMPARE(m->activeAction() ? m->activeAction()->text() : QString(), highlighted);
    }
    CloseMenus();
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestMainWindow::changeList_data() {
    QTest::addColumn<bool>("viewerStarts");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("shown") << true << QStringList{};
    QTest::newRow("no viewer")
        << false
        << QStringList{"Popis zmien (súbor zmeny.txt) sa nedá zobraziť. Skontrolujte inštaláciu "
                       "programu a prehliadač textových súborov."};
}

// "Popis zmien ..." shows the program's change list, zmeny.txt, in the desktop's text viewer.
void TestMainWindow::changeList() {
    QFETCH(bool, viewerStarts);
    QFETCH(QStringList, notices);
    ShellFixture f;
    QList<QUrl> shown;
    // Replaces the desktop opener, so the test sees the URL and decides whether the viewer starts.
    f.app.openOnDesktop = [&](const QUrl& url) {
        shown << url;
        return viewerStarts;
    };
    QAction* command = f.window().command("Systém/Popis zmien ...");
    QVERIFY(command && command->isEnabled());
    command->trigger();
    QCOMPARE(shown.size(), 1);
    // The file must exist beside the program, and its first line is checked as well.
    QCOMPARE(QFileInfo(shown[0].toLocalFile()).fileName(), QString("zmeny.txt"));
    QFile file(shown[0].toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).startsWith("Popis zmien programu"));
    // A viewer that fails to start leads to one notice; a viewer that starts leads to none.
    QCOMPARE(f.ui.takeNoticeTexts(), notices);
}

VIDORAW_TEST(TestMainWindow)
#include "test_mainwindow.moc"
