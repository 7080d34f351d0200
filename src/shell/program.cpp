/*
 * Runs the program's life from opening the data to the end. create opens the database, builds the
 * main window, loads colours, ensures the system and owner records and wires the Systém commands.
 * start arms a one-shot timer whose timeout runs the start sequence from the event loop. The start
 * sequence calls the optional hooks, reindexes when the data or the run state call for it, and
 * marks the run state B while the program runs. A normal end writes A only when no other program
 * is connected. The destructor releases the modules and saves the colours.
 */
#include "shell/program.h"

#include "core/interaction.h"
#include "core/engine/tableops.h"
#include "core/settings.h"
#include "core/values.h"
#include "framework/commandnames.h"
#include "framework/desktopfile.h"
#include "framework/filter1d.h"
#include "framework/filterd.h"
#include "framework/nastavd.h"
#include "framework/records.h"
#include "framework/views.h"
#include "shell/farbyprvkovf.h"
#include "shell/farbyzoznamovf.h"
#include "shell/fontyf.h"
#include "shell/mainwindow.h"
#include "shell/nastavf.h"
#include "shell/okraje.h"
#include "shell/oprogramef.h"
#include "shell/posunzd.h"
#include "ui/focusstyle.h"
#include "framework/registermodule.h"
#include "reports/reporttemplates.h"
#include "shell/systemd.h"
#include "shell/vlastnikd.h"
#include "framework/systemrecord.h"
#include "core/engine/table.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace vidoraw {

void RegisterShellModules(AppContext& app) {
    RegisterModule<TfSystemd>(app);
    RegisterModule<TfNastavd>(app);
    RegisterModule<TfFilterd>(app);
    RegisterModule<TfPohladd>(app);
    RegisterModule<TfVlastnikd>(app);
    RegisterModule<TfPosunzd>(app);
    RegisterModule<TfFilter1d>(app);
}

Program::Program(AppContext& app) : app_(app) {
    startTimer_.setSingleShot(true);
    startTimer_.setInterval(100);
    // The started signal fires only when the sequence finishes. When it returns false, the window
    // has already been closed.
    connect(&startTimer_, &QTimer::timeout, this, [this] {
        if (runStartSequence())
            emit started();
    });
}

Program::~Program() {
    app_.registry.ReleaseAll();
    // The system module is released by its number after ReleaseAll.
    app_.registry.ReleaseModule(module::kSystem);
    saveColours();
}

// Reads the list colours, then the three field colours from section PRVKY of VIDORAW.INI, each
// passing its current value as the default. The focus colour also installs the focus style.
void Program::loadColours() {
    app_.listColours = ReadListColours();
    IniFile ini(QStringLiteral("VIDORAW.INI"));
    const QString s = QStringLiteral("PRVKY");
    app_.colours.normal = ini.readColor(s, QStringLiteral("FARBAOK"), app_.colours.normal);
    app_.colours.current = ini.readColor(s, QStringLiteral("FARBAAKTU"), app_.colours.current);
    app_.colours.incorrect = ini.readColor(s, QStringLiteral("FARBANOOK"), app_.colours.incorrect);
    InstallFocusStyle(app_.colours.current);
}

void Program::saveColours() {
    WriteListColours(app_.listColours);
    IniFile ini(QStringLiteral("VIDORAW.INI"));
    const QString s = QStringLiteral("PRVKY");
    ini.writeColor(s, QStringLiteral("FARBAOK"), app_.colours.normal);
    ini.writeColor(s, QStringLiteral("FARBAAKTU"), app_.colours.current);
    ini.writeColor(s, QStringLiteral("FARBANOOK"), app_.colours.incorrect);
}

bool Program::create(const QString& dataDirectory, QString* error) {
    db_ = Database::open(dataDirectory, error);
    if (!db_)
        return false;
    app_.db = db_.get();
    app_.registry.setDatabase(db_.get());
    // Checked before the records are ensured below, so it tells whether SYSTEM.DB existed when the
    // data were opened.
    newData_ = !Table(db_.get(), QStringLiteral("SYSTEM.DB")).exists();
    app_.reports.setReportFileName(ReportWriter::DefaultReportFileName());
    window_ = std::make_unique<TfHlavny>(app_);
    window_->onClose = [this] { end(); };
    // The endOfDay hook is looked up only when the window calls this, so it can still be assigned
    // after create.
    window_->endOfDay = [this] {
        if (endOfDay)
            endOfDay();
    };
    loadColours();
    if (loadVatRates)
        loadVatRates();
    // Without a system and an owner record the program cannot go on. The error text goes back to
    // the caller, and RunProgram shows it.
    if (!EnsureSystemRecord(app_) || !EnsureOwnerRecord(app_)) {
        if (error)
            *error = QStringLiteral("Systémový záznam alebo záznam vlastníka sa nedá vytvoriť.");
        return false;
    }
    window_->refreshCommands();
    wire(command::kReindex, [this] { ReindexAll(true); });
    wire(command::kOwner, [this] { EditOwnerRecord(app_); });
    wire(command::kSettings, [this] { commandSettings(); });
    wire(command::kFont, [this] { commandFonts(); });
    wire(command::kFieldColours, [this] { commandFieldColours(); });
    wire(command::kListColours, [this] { commandListColours(); });
    wire(command::kAbout, [this] { commandAbout(); });
    wire(command::kChanges, [this] { commandChanges(); });
    wire(command::kPageMargins, [this] { EditPageMargins(app_, window_.get()); });
    return true;
}

void Program::start() { startTimer_.start(); }

void Program::wire(const QString& command, std::function<void()> run) {
    window_->wire(command, std::move(run));
}

QWidget* Program::window() const { return window_.get(); }

void Program::setStatusNote(const QString& text) {
    // The note is padded with one space on each side.
    window_->backupPanel->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
}

void Program::closeWithoutAsking() {
    // Runs onClose directly, then turns off the close question before closing the window.
    if (window_->onClose)
        window_->onClose();
    window_->allowClose = false;
    window_->close();
}

void Program::loadWriterSettings() {
    app_.reports.applySettings(ReportSettingsOf(app_));
    app_.listFont = SystemField(app_, QStringLiteral("MENOFONTB"));
}

bool Program::runStartSequence() {
    startTimer_.stop();
    // Each stop (a failed login, data newer than the program, or a version check that says stop)
    // turns off the close question and closes the window. It then returns false, so started is not
    // emitted.
    if (login && !login()) {
        window_->allowClose = false;
        window_->close();
        return false;
    }
    if (dataTooNew && dataTooNew()) {
        window_->allowClose = false;
        window_->close();
        return false;
    }
    // Without a version-check hook the data count as current. An upgrade reindexes without asking
    // and then sets run state A.
    const DataCheck data = dataVersionCheck ? dataVersionCheck() : DataCheck::Current;
    if (data == DataCheck::Stop) {
        window_->allowClose = false;
        window_->close();
        return false;
    }
    if (data == DataCheck::Upgraded) {
        ReindexAll(false);
        SetRunState(app_, QStringLiteral("A"));
    }
    loadWriterSettings();
    // State C forces a reindex after a notice. State B offers a reindex, but only when no other
    // program is connected.
    const QString state = SystemField(app_, QStringLiteral("STAV"));
    if (state == QLatin1String("C")) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nová verzia programu! Prebehne reindexácia súborov!"),
                   NoticeKind::Information, window_.get());
        ReindexAll(false);
    } else if (state == QLatin1String("B") && !db_->othersConnected()) {
        // While other workstations have the data open, "B" is their running mark, not a crash
        // (and the reindexing would be refused anyway).
        if (AskConfirm(QStringLiteral("Posledné spustenie programu nebolo správne ukončené! Mám "
                                      "vykonať reindexáciu súborov?"),
                       window_.get()) == 1)
            ReindexAll(false);
    }
    // B stays as the running mark until end writes A.
    SetRunState(app_, QStringLiteral("B"));
    app_.vatPayer = OwnerField(app_, QStringLiteral("PLATCADAN"));
    app_.ajsdph = OwnerField(app_, QStringLiteral("AJSDPH"));
    // An empty AJSDPH owner field counts as N.
    if (app_.ajsdph.isEmpty())
        app_.ajsdph = QStringLiteral("N");
    applyListFont();
    // The firstStart hook runs for freshly created data, or when nothing of the shop has been
    // entered yet.
    if (firstStart && (newData_ || shopNotSetUp()))
        firstStart();
    return true;
}

bool Program::shopNotSetUp() {
    RecordReader records(app_);
    // A non-blank owner name or IČO is enough to count as set up. Otherwise an insurer table that
    // cannot be opened, or that is empty, means not set up.
    if (!records.owner(QStringLiteral("NAZOV")).trimmed().isEmpty() ||
        !records.owner(QStringLiteral("ICO")).trimmed().isEmpty())
        return false;
    Table* insurers = records.table(module::kPoist);
    return !insurers || IsTableEmpty(*insurers);
}

// The font family from MENOFONTB goes only to the header and the hint panel and keeps the window
// font's size and style. When no family is set, nothing changes.
void Program::applyListFont() {
    if (app_.listFont.isEmpty())
        return;
    QFont f = window_->font();
    f.setFamily(app_.listFont);
    window_->header->setFont(f);
    window_->hintPanel->setFont(f);
}


void Program::commandSettings() {
    TfNastavf dialog(app_, window_.get());
    dialog.centreOver(window_.get());
    dialog.showModal();
}

void Program::commandFonts() {
    TfFontyf dialog(app_, window_.get());
    dialog.centreOver(window_.get());
    // The font is applied again only when the dialog was accepted.
    if (dialog.showModal() == QDialog::Accepted)
        applyListFont();
}

void Program::commandFieldColours() {
    TfFarbyPrvkovf dialog(app_, window_.get());
    dialog.centreOver(window_.get());
    dialog.showModal();
}

void Program::commandListColours() {
    TfFarbyZoznamovf dialog(app_, window_.get());
    dialog.centreOver(window_.get());
    dialog.showModal();
}

void Program::commandAbout() {
    TfOProgramef dialog(app_, window_.get());
    dialog.centreOver(window_.get());
    dialog.showModal();
}

void Program::commandChanges() {
    const QString path = ProgramDataFile(QStringLiteral("zmeny.txt"));
    // One notice covers both a data file that cannot be found and a viewer that fails to open.
    if (path.isEmpty() || !ShowOnDesktop(app_, path))
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Popis zmien (súbor zmeny.txt) sa nedá zobraziť. Skontrolujte "
                                  "inštaláciu programu a prehliadač textových súborov."),
                   NoticeKind::Error, window_.get());
}

void Program::end() {
    // The last program to end marks the normal end; the others leave the running mark.
    if (!db_->othersConnected())
        SetRunState(app_, QStringLiteral("A"));
}

bool Program::ReindexAll(bool ask) {
    // The menu command asks first. Declining returns false without touching any table.
    if (ask && AskConfirm(QStringLiteral(" Mám naozaj vykonať reindexáciu všetkých databáz? "),
                          window_.get()) != 1)
        return false;
    QDialog progress(window_.get());
    progress.setWindowTitle(QStringLiteral("Reindexácia"));
    auto* layout = new QVBoxLayout(&progress);
    auto* label = new QLabel(&progress);
    auto* bar = new QProgressBar(&progress);
    label->setMinimumWidth(320);
    layout->addWidget(label);
    layout->addWidget(bar);
    progress.show();
    // Everything is released first, so the first pass covers only what EnsureModule loads.
    app_.registry.ReleaseAll();
    bool ok = true;
    // Module numbers 2 to kModuleCount are loaded one at a time. Each pass covers the modules then
    // loaded, which are released again afterwards. A number the registry cannot make is skipped,
    // and the first failed pass ends the loop.
    for (int n = 2; n <= kModuleCount && ok; ++n) {
        if (!app_.registry.EnsureModule(n))
            continue;
        ok = reindexPass(label, bar);
        app_.registry.ReleaseAll();
    }
    progress.hide();
    // The passes close the tables of all loaded modules, so the system module's table is opened
    // again here.
    if (auto* system = app_.registry.module(module::kSystem))
        system->OpenTable();
    // Success is reported only for the menu command; reindexing at start-up stays silent when it
    // succeeds.
    if (ok && ask)
        ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Reindexácia prebehla úspešne."),
                   NoticeKind::Information, window_.get());
    return ok;
}

bool Program::reindexPass(QLabel* label, QProgressBar* bar) {
    const std::vector<int> numbers = app_.registry.numbers();
    // Every loaded module's table is closed before exclusive access is requested.
    for (int n : numbers)
        app_.registry.module(n)->table().close();
    if (!db_->tryExclusive()) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Pre reindexáciu súborov je potrebný exkluzívny-výradný prístup "
                                  "k databázam. Všetci ostatní užívatelia musia ukončiť program."),
                   NoticeKind::Information, window_.get());
        // Shows the user list from the loggedInUsers hook, or the other programs the server
        // reports; when both are empty, no list is shown.
        QStringList users = loggedInUsers ? loggedInUsers() : QStringList();
        // Without marks in the user list, the workstations the database server names.
        if (users.isEmpty())
            users = db_->otherPrograms();
        if (!users.isEmpty())
            ShowNotice(QStringLiteral("Zoznam prihlásených užívateľov"), users.join('\n'),
                       NoticeKind::Information, window_.get());
        return false;
    }
    // Progress runs from 0 to the number of loaded modules, one step per table.
    bar->setRange(0, int(numbers.size()));
    bool ok = true;
    for (size_t i = 0; i < numbers.size() && ok; ++i) {
        RecordModule* m = app_.registry.module(numbers[i]);
        label->setText(m->listTitle());
        // Processing events here lets the label and the bar repaint while the work runs.
        QCoreApplication::processEvents();
        Table& t = m->table();
        QString why;
        // A missing table is created instead of reindexed, and an existing one gets its indexes
        // defined again. The first failure ends the pass.
        if (!t.exists()) {
            ok = m->CreateTable(t.tableName()); // says itself what went wrong
        } else if (!m->DefineIndexes(t, &why)) {
            ok = false;
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Reindexácia tabuľky %1 sa nepodarila: %2")
                           .arg(t.tableName(), why),
                       NoticeKind::Error, window_.get());
        }
        bar->setValue(int(i) + 1);
        QCoreApplication::processEvents();
    }
    // Exclusive access is released and the progress cleared even when a table failed.
    db_->releaseExclusive();
    label->clear();
    bar->reset();
    return ok;
}

} // namespace vidoraw
