// F1 and "Pomoc" open the manual's page of the window the user is in.
#include "frameworkfixture.h"
#include "testmain.h"

#include "framework/helppages.h"
#include "help/manual.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QUrl>

#include <memory>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// The opener sees the URLs instead of a browser; F1 is on while it lives.
struct HelpRecorder {
    // Every URL handed to the opener, in the order the help was asked for.
    QList<QUrl> opened;
    // Members are destroyed after the destructor body runs, so the empty opener is back in place
    // before this object removes the F1 handling.
    std::unique_ptr<QObject> key{InstallHelpKey(*qApp)};
    HelpRecorder() {
        // Returning true reports the page as opened. The last test shows that a false return makes
        // ShowHelp fail and leave a notice.
        InstallManualOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // The installed lambda captures this, so it is replaced before the recorder dies and no later
    // help call writes into a destroyed list.
    ~HelpRecorder() { InstallManualOpener({}); }
    QString last() const {
        if (opened.isEmpty())
            return QString();
        // For example, a URL ending in "/zoznamy.html#ciselniky" gives "zoznamy.html#ciselniky",
        // and one without a fragment gives only the file name.
        const QUrl& u = opened.last();
        return u.fileName() + (u.hasFragment() ? u'#' + u.fragment() : QString());
    }
};

} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT
private slots:
    void f1OpensThePageOfTheWindow();
    void pomocOpensThePageOfTheList();
    void everyPageAndAnchorIsInTheManual();
    void missingManualIsTold();
};

void TestHelpPages::f1OpensThePageOfTheWindow() {
    FrameworkFixture f;
    HelpRecorder help;
    QStringList seen;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // F1 on the grid is pressed while Browse shows the list, before the record form is opened.
        QTest::keyClick(b.grid, Qt::Key_F1);
        seen << help.last();
        // The record form opened from the list: its module's page, from any of its fields.
        f.ui.queueDialog([&](QDialog& form) {
            auto& fr = As<TfOvocied>(form);
            QTest::keyClick(fr.eCena, Qt::Key_F1);
            seen << help.last();
            fr.pressBack();
        });
        // Return opens the record form, whose queued handler presses F1 and then goes back. Escape
        // then closes the list, so Browse returns.
        QTest::keyClick(b.grid, Qt::Key_Return);
        QTest::keyClick(b.grid, Qt::Key_Escape);
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    // The fruit list stands in module 7, the districts: a general code list.
    QCOMPARE(seen, QStringList({"zoznamy.html#ciselniky", "zoznamy.html#ciselniky"}));
    QCOMPARE(help.opened.size(), 2);
    // The page must be a file that exists on disk, not only a well-formed name.
    QVERIFY(help.opened[0].isLocalFile());
    QVERIFY(QFile::exists(help.opened[0].toLocalFile()));

    // Another module, another page; a small window opened from it has the page of its owner.
    help.opened.clear();
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // The small dialog is parented to the list, so F1 in its field resolves to the page of
        // that owner.
        QDialog small(&b);
        QLineEdit field(&small);
        QTest::keyClick(&field, Qt::Key_F1);
        QTest::keyClick(b.grid, Qt::Key_Escape);
    });
    TfBrowse system(f.app);
    system.Browse(module::kSystem, TfBrowse::DefaultButtons(), false);
    QCOMPARE(help.last(), QStringLiteral("prvy-den.html#nastavenia"));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestHelpPages::pomocOpensThePageOfTheList() {
    FrameworkFixture f;
    HelpRecorder help;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // The handler clicks the button at index 10 and expects exactly one page to open.
        b.buttons[10]->click(); // "Pomoc"
        QTest::keyClick(b.grid, Qt::Key_Escape);
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(help.opened.size(), 1);
    QCOMPARE(help.last(), QStringLiteral("zoznamy.html#ciselniky"));
    QVERIFY(f.ui.takeNotices().isEmpty());
}

void TestHelpPages::everyPageAndAnchorIsInTheManual() {
    const QString dir = ManualDirectory();
    QVERIFY2(!dir.isEmpty(), "no manual found");
    for (const QString& target : AllHelpPages()) {
        // For example, "zoznamy.html#ciselniky" splits into page "zoznamy.html" and anchor
        // "ciselniky". A target without '#' gets an empty anchor, so only the file is checked.
        const QString page = target.section(u'#', 0, 0);
        const QString anchor = target.section(u'#', 1);
        QFile file(dir + u'/' + page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(target + " has no page"));
        const QString html = QString::fromUtf8(file.readAll());
        // Only the literal text id="anchor", with double quotes, counts as the anchor being
        // present.
        if (!anchor.isEmpty())
            QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(anchor)),
                     qPrintable(target + " has no anchor"));
    }
}

void TestHelpPages::missingManualIsTold() {
    FrameworkFixture f;
    // An opener reporting failure makes ShowHelp return false.
    InstallManualOpener([](const QUrl&) { return false; }); // no browser
    QWidget window;
    QVERIFY(!ShowHelp(&window));
    // The opener is reset before the notices are read.
    InstallManualOpener({});
    const QStringList told = f.ui.takeNoticeTexts();
    QCOMPARE(told.size(), 1);
    // Exactly one notice must name the manual's index.html path.
    QVERIFY2(told[0].contains(ManualDirectory() + QStringLiteral("/index.html")), qPrintable(told[0]));
}

VIDORAW_TEST(TestHelpPages)
#include "test_helppages.moc"
