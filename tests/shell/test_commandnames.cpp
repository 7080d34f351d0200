// The main menu's named commands: the whole program wires every one, a name is found with or
// without its menu letters, and the subsystems reach the program only through its hooks.
#include "framework/commandnames.h"
#include "shellfixture.h"
#include "shell/programparts.h"
#include "testmain.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace vidoraw;
using namespace vidoraw::test;

class TestCommandNames : public QObject {
    Q_OBJECT
private slots:
    void wholeProgramWiresEveryName();
    void unknownNameIsReported();
    void nothingBelowTheShellIncludesIt();
};

void TestCommandNames::wholeProgramWiresEveryName() {
    QTemporaryDir data, config;
    SetSettingsDirectory(config.path());
    ScriptedInteraction ui;
    {
        AppContext app;
        app.reports.setLauncher([](const QString&, const QStringList&) { return true; });
        RegisterProgramModules(app);
        Program program(app);
        RegisterProgramStart(program, app);
        QString error;
        QVERIFY2(program.create(data.path(), &error), qPrintable(error));
        RegisterProgramCommands(program, app, [](AppContext&, QString*) { return true; });
        TfHlavny& w = *program.mainWindow();
        for (const char* name : command::kAll) {
            QAction* a = w.command(QString::fromUtf8(name));
            QVERIFY2(a, name);
            QVERIFY2(a->isEnabled(), name);
        }
        QCOMPARE(w.unknownCommands(), QStringList());
        // The menu letters are no part of a name.
        QCOMPARE(w.command("Systém/&Koniec"), w.command(command::kQuit));
        QCOMPARE(w.command("Sys&tém/Ko&niec"), w.command(command::kQuit));
    }
    SetSettingsDirectory(QString());
}

void TestCommandNames::unknownNameIsReported() {
#ifndef QT_NO_DEBUG
    QSKIP("a debug build stops at an unknown name");
#endif
    ShellFixture f;
    bool ran = false;
    f.window().wire("Systém/Taký príkaz nie je", [&ran] { ran = true; });
    QCOMPARE(f.window().unknownCommands(), QStringList({"Systém/Taký príkaz nie je"}));
    QVERIFY(!ran);
}

// The shell is the top floor: the subsystems below it know neither its headers nor the main
// window and the program, and the programs' main() files reach the program through
// programparts.h only.
void TestCommandNames::nothingBelowTheShellIncludesIt() {
    const QString top = QStringLiteral(VIDORAW_SOURCE_DIR);
    const QRegularExpression shellHeader(QStringLiteral("^\\s*#\\s*include\\s+\"shell/([^\"]+)\""),
                                         QRegularExpression::MultilineOption);
    QStringList offenders;
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("app")}) {
        QDirIterator it(top + u'/' + folder, {"*.h", "*.cpp"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(top.size() + 1);
            if (relative.startsWith(QLatin1String("src/shell/")))
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = shellHeader.globalMatch(text); m.hasNext();) {
                const QString header = m.next().captured(1);
                const bool allowed = folder == QLatin1String("app") &&
                                     header == QLatin1String("programparts.h");
                if (!allowed)
                    offenders << relative + QStringLiteral(": shell/") + header;
            }
        }
    }
    QCOMPARE(offenders, QStringList());
}

VIDORAW_TEST(TestCommandNames)
#include "test_commandnames.moc"
