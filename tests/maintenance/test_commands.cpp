/*
 * Exercises the maintenance commands of a ShopFixture's main window by scripting its dialogs:
 * queueAnswer and queueDialog prepare the responses the fixture's interaction gives when the code
 * under test asks a question or opens a form, and takeNoticeTexts collects the notices shown so
 * far for comparison. Each test calls RegisterMaintenanceCommands on its fixture before it looks
 * up or triggers a command. The tests cover archiving into a typed directory, listing and clearing
 * a diskette folder, the start sequence's reaction to the stored data version, and a scan of every
 * menu for two items on one letter.
 */
#include "framework/adrarch.h"
#include "framework/menuletters.h"
#include "framework/tfbrowse.h"
#include "invoicing/fakd.h"
#include "framework/systemrecord.h"
#include "maintenance/dataversion.h"
#include "maintenance/upgradewindow.h"
#include "maintenance/maintenance.h"
#include "maintenance/tfadres.h"
#include "maintenancefixture.h"
#include "shell/mainwindow.h"
#include "testmain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace vidoraw;
using namespace vidoraw::test;

// The main window's commands: archive into a chosen directory, and a diskette's contents
// with its deletion of every file.
class TestMaintenanceCommands : public QObject {
    Q_OBJECT
private slots:
    void archiveToChosenDirectory();
    void diskContents();
    void startWithDataVersion_data();
    void startWithDataVersion();
    void menuLettersUnique();
};

void TestMaintenanceCommands::archiveToChosenDirectory() {
    ShopFixture shop(20);
    RegisterMaintenanceCommands(*shop.program, *shop.app);
    TfHlavny* main = shop.program->mainWindow();
    // Each listed path has to resolve to an enabled command once registration has run; the paths
    // are written with the & that marks each item's letter.
    for (const char* path : {"Systém/Archív/Mechanika &A", "Systém/Archív/&Pevný disk",
                                "Systém/Obnova/Mechanika &B", "Systém/Obnova/&Pevný disk",
                                "Systém/Obsah diskety/Mechanika &A"})
        QVERIFY2(main->command(path) && main->command(path)->isEnabled(), qPrintable(path));

    // The target directory is made before the command runs, so the form is given a directory that
    // already exists.
    const QString target = shop.archiveDir.filePath("zaloha");
    QVERIFY(QDir().mkpath(target));
    // The answer 1 is queued for the question the command asks on its way; the dialog callback
    // below then handles the directory form.
    shop.ui.queueAnswer(1);
    // The callback gets the modal form the command opens, checks that it is the archive-directory
    // form, types the prepared target into its directory field and confirms.
    shop.ui.queueDialog([&](QDialog& d) {
        auto* form = qobject_cast<TfAdrarch*>(&d);
        QVERIFY(form);
        form->eAdresar->setText(target);
        form->pressOk();
    });
    main->command("Systém/Archív/&Pevný disk")->trigger();
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Archivácia prebehla úspešne!"});
    // A successful archive leaves both the count file and the archive file in the chosen
    // directory.
    QVERIFY(QFileInfo::exists(QDir(target).filePath("POCET.TXT")));
    QVERIFY(QFileInfo::exists(QDir(target).filePath("VIDORAW.ARJ")));
}

void TestMaintenanceCommands::diskContents() {
    ShopFixture shop(10);
    RegisterMaintenanceCommands(*shop.program, *shop.app);
    // The command for drive A lists the folder A inside the configuration directory, as the window
    // title checked below shows.
    const QDir a(shop.configDir.filePath("A"));
    // One subfolder and two five-byte files, one of them without an extension, give the listing a
    // folder, a bare name and a dotted name.
    QVERIFY(QDir().mkpath(a.filePath("PODADR")));
    for (const char* name : {"POCET.TXT", "DAVKA"}) {
        QFile f(a.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("12345");
    }
    shop.ui.queueDialog([&](QDialog& d) {
        auto* w = qobject_cast<TfAdres*>(&d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Obsah adresára: ") + QDir::toNativeSeparators(a.path()));
        QStringList rows;
        // Each row is read as its name followed by the second column, which holds the size for a
        // file and DIR for a folder.
        for (int r = 0; r < w->sgSubory->rowCount(); ++r)
            rows << w->sgSubory->item(r, 0)->text() + " " + w->sgSubory->item(r, 1)->text();
        // Folders first; a name without an extension is listed too.
        QCOMPARE(rows, (QStringList{"PODADR DIR", "DAVKA 5", "POCET.TXT 5"}));
        // The answer 1 confirms the delete question; afterwards only the folder row is left, so
        // the delete takes files and leaves folders.
        shop.ui.queueAnswer(1);
        w->bZmaz->click();
        QCOMPARE(w->sgSubory->rowCount(), 1);
        w->bbOk->click();
    });
    shop.program->mainWindow()->command("Systém/Obsah diskety/Mechanika &A")->trigger();
    QCOMPARE(shop.ui.takeNoticeTexts(),
             QStringList{"Mazanie súborov ukončené! Počet zmazaných súborov: 2 !"});
    // Only the subfolder is left on disk, matching the two deleted files counted in the notice.
    QCOMPARE(a.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"PODADR"});
}

// Each row stores a data version in VERZIA and runs the start sequence: the current and the
// one-step-older version let the program go on and end at 1,16, while a newer one stops it and
// stays stored unchanged.
void TestMaintenanceCommands::startWithDataVersion_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("runs");      // the program goes on
    QTest::addColumn<QString>("version"); // afterwards
    QTest::newRow("current") << "1,16" << true << "1,16";
    QTest::newRow("one step older") << "1,15" << true << "1,16";
    QTest::newRow("newer than the program") << "1,17" << false << "1,17";
}

void TestMaintenanceCommands::startWithDataVersion() {
    QFETCH(QString, stored);
    QFETCH(bool, runs);
    QFETCH(QString, version);
    ShopFixture shop(10);
    RegisterMaintenanceCommands(*shop.program, *shop.app);
    QVERIFY(WriteSystemFields(*shop.app, {{"VERZIA", stored}}));
    QStringList protocol;
    // Only the older version opens the upgrade window; its protocol is copied before the window is
    // accepted, so it can be checked after the window is gone.
    if (stored == "1,15")
        shop.ui.queueDialog([&](QDialog& d) {
            auto* w = qobject_cast<TfNovaVerzia*>(&d);
            QVERIFY(w);
            protocol = w->protocol();
            d.accept();
        });
    QCOMPARE(shop.program->runStartSequence(), runs);
    // A refused start shows exactly this one notice and nothing else.
    if (!runs)
        QCOMPARE(shop.ui.takeNoticeTexts(),
                 QStringList{"Nesprávne číslo verzie programu! Kvôli bezpečnosti musí byť program ukončený!"});
    QCOMPARE(StoredDataVersion(*shop.app), version);
    if (stored == "1,15") {
        // The invoices already had the newest layout: the step says so and sets the version.
        QVERIFY2(protocol.contains("   Tabuľka : FAK.DB už bola prevedená skôr."),
                 qPrintable(protocol.join('\n')));
        QCOMPARE(protocol.last(), QStringLiteral("Prevod na verziu 1,16 ukončený."));
        QCOMPARE(SystemField(*shop.app, "STAV"), QStringLiteral("B"));
    }
}

namespace {

// "menu: first / second" for every two items of one menu (and its submenus) on one letter.
void SharedLetters(QMenu* menu, const QString& where, QStringList& out) {
    // Maps each letter used on this level to the text of the latest item that had it; submenus get
    // their own map through the recursive call, so a letter may repeat between a menu and its
    // submenu.
    QHash<QChar, QString> seen;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // MenuLetter gives a null QChar for an item without a letter, and such items are skipped.
        if (const QChar l = MenuLetter(a->text()); !l.isNull()) {
            // A second item on a known letter is reported together with the item seen before it;
            // insert then overwrites the entry, so a third clash names the second item.
            if (seen.contains(l))
                out << where + ": " + seen.value(l) + " / " + a->text();
            seen.insert(l, a->text());
        }
        // A submenu is checked under its parent's path, so a report shows where in the tree the
        // clash is.
        if (a->menu())
            SharedLetters(a->menu(), where + "/" + a->text(), out);
    }
}

} // namespace

// Every menu of the main window and every popup of every list has each letter once, so that
// a letter does what it shows.
void TestMaintenanceCommands::menuLettersUnique() {
    ShopFixture shop(5);
    RegisterMaintenanceCommands(*shop.program, *shop.app);
    QStringList shared;
    QMenuBar* bar = shop.program->mainWindow()->menuBar();
    // The menu bar's titles are copied into a scratch menu so the same check covers the top level
    // as well as each menu under it.
    QMenu top;
    for (QAction* a : bar->actions()) {
        top.addAction(a->text());
        SharedLetters(a->menu(), a->text(), shared);
    }
    SharedLetters(&top, "menu bar", shared);
    int lists = 0;
    // Every registered module that is a list form and can open its table has its Iné, Filter and
    // Menu popups checked; modules failing either test are skipped.
    for (int n : shop.app->registry.numbers()) {
        auto* form = dynamic_cast<TfDbForm*>(shop.app->registry.module(n));
        if (!form || !form->OpenTable())
            continue;
        ++lists;
        TfBrowse browser(*shop.app);
        const QString name = form->list.listTitle;
        QMenu other, filter, keyboard;
        form->fillOtherMenu(other, &browser);
        form->fillFilterMenu(filter, &browser);
        form->fillKeyboardMenu(keyboard, &browser);
        SharedLetters(&other, name + " Iné", shared);
        SharedLetters(&filter, name + " Filter", shared);
        SharedLetters(&keyboard, name + " Menu", shared);
        // The invoice list also has print commands; they are gathered into a menu of their own and
        // passed through RouteMenuLetters before being checked.
        if (auto* invoices = dynamic_cast<TfFakd*>(form)) {
            QMenu print;
            print.addActions(invoices->printCommands(&browser, &print));
            RouteMenuLetters(&print);
            SharedLetters(&print, name + " Tlač", shared);
        }
    }
    // Requires that more than thirty lists were actually checked, so the empty result below cannot
    // come from forms that never opened.
    QVERIFY(lists > 30);
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join('\n')));
}

VIDORAW_TEST(TestMaintenanceCommands)
#include "test_commands.moc"
