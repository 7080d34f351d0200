#pragma once
// The whole program put together: every subsystem's modules, start steps and main-menu
// commands, in the order they need each other.
#include "setup/firstday.h"

namespace vidoraw {

struct AppContext;
class ProgramHooks;

// The modules of every subsystem (before the program is made).
void RegisterProgramModules(AppContext& app);
// What the create step needs (before Program::create).
void RegisterProgramStart(ProgramHooks& program, AppContext& app);
// Every subsystem's commands and start steps (after Program::create).
void RegisterProgramCommands(ProgramHooks& program, AppContext& app, DemoMaker makeDemo);
// Makes the program on the data directory, shows its main window and runs it; the exit code.
int RunProgram(const QString& dataDirectory, DemoMaker makeDemo);

} // namespace vidoraw
