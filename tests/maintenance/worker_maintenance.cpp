// The restore or the archive in a process of its own, so that a test can kill it at a chosen
// step.
//   maintenance_worker restore DATADIR CONFIGDIR ARCHIVEDIR
//     prints each step on a line of its own and waits a little after it, so that a kill sent
//     on reading the line lands inside that step;
//   maintenance_worker archive DATADIR CONFIGDIR ARCHIVEDIR VOLUMESIZE STOPSTEP
//     prints each step, and each write, sync and rename of the archive's files ("write
//     VIDORAW.NEW/VIDORAW.A01 65536", named from ARCHIVEDIR), and stops for good at STOPSTEP.
//   maintenance_worker backup DATADIR CONFIGDIR BACKUPDIR CLOCK STOPSTEP
//     a backup into BACKUPDIR at the moment CLOCK (ISO), printing each step and each write,
//     sync and rename of its files as the archive does, and stops for good at STOPSTEP.
// Every question is answered yes.
#include "allmodules.h"
#include "core/engine/database.h"
#include "core/interaction.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "maintenance/archive.h"
#include "maintenance/backup.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <cstdio>

using namespace vidoraw;

namespace {

class Answering : public Interaction {
public:
    void showNotice(const QString& title, const QString& text, NoticeKind, Placement) override {
        std::printf("notice %s: %s\n", qPrintable(title), qPrintable(text));
        std::fflush(stdout);
    }
    int askConfirm(const QString& question, Placement) override {
        std::printf("question %s\n", qPrintable(question));
        std::fflush(stdout);
        return 1;
    }
};

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    const bool archive = args.value(1) == QLatin1String("archive");
    const bool backup = args.value(1) == QLatin1String("backup");
    if (args.size() != (archive || backup ? 7 : 5))
        return 2;
    Answering answers;
    InstallInteraction(&answers);
    SetSettingsDirectory(args[3]);
    AppContext app;
    test::RegisterAllModules(app);
    QString error;
    auto db = Database::open(args[2], &error);
    if (!db) {
        Say(QStringLiteral("open: ") + error);
        return 1;
    }
    app.db = db.get();
    app.registry.setDatabase(db.get());
    const QString folder = args[4];
    ArchiveOptions options;
    bool ok = false;
    if (archive || backup) {
        const QString stop = args[6];
        const auto step = [stop](const QString& line) {
            Say(line);
            if (line.compare(stop, Qt::CaseInsensitive) == 0)
                QThread::sleep(600); // the test kills the process here
        };
        SetFileFaultForTests([step, folder](FileOperation op, const QString& path, qint64 written) {
            const QString name = QDir(folder).relativeFilePath(path);
            if (op == FileOperation::Write)
                step(QStringLiteral("write %1 %2").arg(name).arg(written));
            else if (op == FileOperation::Sync)
                step(QStringLiteral("sync ") + name);
            else
                step(QStringLiteral("rename ") + name);
            return 0;
        });
        if (backup) {
            BackupOptions b;
            b.folder = folder;
            const QDateTime at = QDateTime::fromString(args[5], Qt::ISODate);
            b.clock = [at] { return at; };
            b.progress = step;
            ok = BackUpData(app, nullptr, b);
        } else {
            options.volumeSize = args[5];
            options.progress = step;
            ok = ArchiveData(app, ArchivePlace::Directory, folder, nullptr, options);
        }
    } else {
        options.progress = [](const QString& step) {
            Say(step);
            QThread::msleep(150);
        };
        ok = RestoreData(app, ArchivePlace::Directory, folder, nullptr, options);
    }
    app.registry.ReleaseAll();
    return ok ? 0 : 1;
}
