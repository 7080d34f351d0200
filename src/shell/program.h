#pragma once
// The running program: its create step, the start sequence (login, data version, run state,
// reindexing), reindexing all tables, and the end.
#include "framework/appcontext.h"
#include "framework/programhooks.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace vidoraw {

class TfHlavny;

class Program : public QObject, public ProgramHooks {
    Q_OBJECT
public:
    explicit Program(AppContext& app);
    ~Program() override;

    // Opens the data directory, creates the main window and the system and owner records.
    bool create(const QString& dataDirectory, QString* error);
    // Arms the 100 ms start timer; the start sequence runs from the event loop.
    void start();
    // The start sequence (the start timer ends here). False when the program must end.
    bool runStartSequence();

    // Reindexes every table; asks first when asked is true (the menu command).
    bool ReindexAll(bool ask);

    // The small settings windows of the "Systém" menu.
    void commandSettings();
    void commandFonts();
    void commandFieldColours();
    void commandListColours();
    void commandAbout();
    // The list of the program's changes in the desktop's text viewer.
    void commandChanges();

    TfHlavny* mainWindow() const { return window_.get(); }
    Database* database() const { return db_.get(); }

    // ProgramHooks
    void wire(const QString& command, std::function<void()> run) override;
    QWidget* window() const override;
    bool reindexAll(bool ask) override { return ReindexAll(ask); }
    void closeWithoutAsking() override;
    void setStatusNote(const QString& text) override;

    // The create step found no data and made them.
    bool createdNewData() const { return newData_; }
    // Nothing of the shop entered yet: no owner's name or IČO and no insurer.
    bool shopNotSetUp();

signals:
    void started();

private:
    bool reindexPass(QLabel* label, QProgressBar* bar);
    void loadWriterSettings();
    void loadColours();
    void saveColours();
    void applyListFont();
    void end();

    AppContext& app_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TfHlavny> window_;
    QTimer startTimer_;
    bool newData_ = false;
};

// Makes the modules of the application core known to the registry (1, 4, 24, 25).
void RegisterShellModules(AppContext& app);

} // namespace vidoraw
