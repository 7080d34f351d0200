#pragma once
// What a subsystem plugs into the running program: its main-menu commands, by name
// (framework/commandnames.h), and the steps of the start sequence. The shell's Program is the
// one implementation; the subsystems see only this.
#include <QStringList>
#include <functional>

class QWidget;

namespace vidoraw {

class ProgramHooks {
public:
    virtual ~ProgramHooks() = default;

    // Runs run for the main-menu command and enables it.
    virtual void wire(const QString& command, std::function<void()> run) = 0;
    // The main window: the owner of the commands' windows.
    virtual QWidget* window() const = 0;
    // Reindexes every table; asks first when ask is true.
    virtual bool reindexAll(bool ask) = 0;
    // Ends the program as a confirmed close does (the run state written), without asking.
    virtual void closeWithoutAsking() = 0;
    // A short note on the right of the main window's status line (the last backup).
    virtual void setStatusNote(const QString& text) = 0;

    // Steps of the start sequence, each optional.
    std::function<bool()> login; // false: the program ends at once
    // The data version check: Upgraded (then all is reindexed), or Stop when the data cannot
    // be used as they are (a failed upgrade step): the program ends at once.
    enum class DataCheck { Current, Upgraded, Stop };
    std::function<DataCheck()> dataVersionCheck;
    std::function<bool()> dataTooNew; // true: the program ends at once
    std::function<QStringList()> loggedInUsers;
    // Loads the VAT rates in force into the context (the create step runs it).
    std::function<void()> loadVatRates;
    // A shop's first day: runs at the end of the start sequence while the shop is not set up
    // (data created by this start, or no owner's name, IČO nor insurer yet).
    std::function<void()> firstStart;
    // When the user closes the main window and confirmed it (the day's last work).
    std::function<void()> endOfDay;
};

} // namespace vidoraw
