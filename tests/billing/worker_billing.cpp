// A second workstation for the batch tests.
//   add DIR INVOICE N        adds N batches to the invoice, as the batch list's "Pridaj" does
//   export DIR CONFIG TARGET INVOICE a|b|dir STEP
//                            exports the invoice's batch files into TARGET (a diskette folder
//                            for a and b), every question answered yes. Each question, notice
//                            and file operation is printed on a line of its own ("question
//                            TEXT", "notice TEXT", "write|sync|rename PATH" with the path
//                            within TARGET); the process kills itself at the line equal to STEP.
#include "billing/batchexport.h"
#include "billing/batches.h"
#include "billing/billing.h"
#include "billing/vyberfakturyf.h"
#include "billingmodules.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "framework/adrarch.h"
#include "framework/appcontext.h"
#include "ui/scriptedinteraction.h"
#include "vouchers/vouchers.h"

#include "workermain.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace vidoraw;

namespace {

QString step;

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    if (line == step)
        ::kill(::getpid(), SIGKILL);
}

class SayingInteraction : public ScriptedInteraction {
public:
    void showNotice(const QString& title, const QString& text, NoticeKind kind,
                    Placement where) override {
        Say(QStringLiteral("notice ") + text);
        ScriptedInteraction::showNotice(title, text, kind, where);
    }
    int askConfirm(const QString& question, Placement) override {
        Say(QStringLiteral("question ") + question);
        return 1;
    }
};

int AddBatches(AppContext& app, const QStringList& args) {
    QString error;
    const qint64 invoice = args[3].toLongLong();
    const int n = args[4].toInt();
    for (int i = 0; i < n; ++i) {
        qint64 code = 0, number = 0;
        if (!AddBatch(app, invoice, code, number, &error)) {
            std::fprintf(stderr, "add: %s\n", qPrintable(error));
            return 4;
        }
    }
    return 0;
}

int Export(AppContext& app, const QStringList& args) {
    SetSettingsDirectory(args[3]);
    const QString target = args[4];
    const QString number = args[5];
    const QString variant = args[6];
    step = args.value(7);
    SayingInteraction ui;
    QImage page(400, 600, QImage::Format_RGB32);
    app.reports.setPrintDevice(&page);
    app.startProgram = [](const QString&, const QStringList&) { return true; };
    app.openOnDesktop = [](const QUrl&) { return true; };
    ExportTarget where = ExportTarget::Directory;
    if (variant == QLatin1String("dir")) {
        ui.queueDialog([&](QDialog& d) {
            dynamic_cast<TfAdrarch&>(d).eAdresar->setText(target + QLatin1Char('/'));
            dynamic_cast<TfAdrarch&>(d).pressOk();
        });
    } else {
        where = variant == QLatin1String("a") ? ExportTarget::DriveA : ExportTarget::DriveB;
        IniFile(QString::fromLatin1(kMainSettingsFile))
            .writeString(QStringLiteral("MECHANIKY"), variant.toUpper(), target + QLatin1Char('/'));
    }
    ui.queueDialog([&](QDialog& d) {
        dynamic_cast<TfVyberFaktury&>(d).eCisfak->setText(number);
        dynamic_cast<TfVyberFaktury&>(d).pressOk();
    });
    static const char* const operations[] = {"write", "sync", "rename"};
    SetFileFaultForTests([&](FileOperation op, const QString& path, qint64 written) {
        if (op != FileOperation::Write || written == 0)
            Say(QString::fromLatin1(operations[int(op)]) + QLatin1Char(' ') +
                QDir(target).relativeFilePath(path));
        return 0;
    });
    const ExportResult r = ExportBatches(app, where, nullptr);
    SetFileFaultForTests({});
    ui.clear();
    return r.finished ? 0 : 5;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "export") == 0)
        return test::RunWorker(
            argc, argv, "export", 7,
            test::RegisterBillingTestModules, Export);
    return test::RunWorker(
        argc, argv, "add", 5,
        [](AppContext& app) {
            RegisterVoucherModules(app);
            RegisterBillingModules(app);
        },
        AddBatches);
}
