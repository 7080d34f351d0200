#pragma once
// A new shop's first day: the code lists a new shop gets from the reference data, the choice
// between a new shop and the demo shop, and the guided set-up whose steps end with what the
// first monthly billing still needs.
#include "framework/appcontext.h"

#include <functional>

class QWidget;

namespace vidoraw {

class ProgramHooks;

// What a new shop needs without any window: the reference code lists in its tables.
[[nodiscard]] bool PrepareNewShop(AppContext& app, QString* error);

// Fills the data with the demo shop; false with a reason.
using DemoMaker = std::function<bool(AppContext& app, QString* error)>;

// The first start: a new shop (reference data, then the set-up) or the demo shop.
void RunFirstDay(AppContext& app, QWidget* owner, const DemoMaker& makeDemo);
// The set-up steps, from the first one; also the "Systém" command.
void RunShopSetup(AppContext& app, QWidget* owner);

// The first start of the program and the command "Úvodné nastavenie prevádzky ...".
void RegisterFirstDay(ProgramHooks& program, AppContext& app, DemoMaker makeDemo);

} // namespace vidoraw
