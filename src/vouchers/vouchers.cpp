/*
 * Registers the voucher subsystem's nine record modules with the application, one `RegisterModule`
 * call each. It also wires one menu command, which opens the provider dialog modally, centred over
 * the main window.
 */
#include "vouchers/vouchers.h"

#include "framework/registermodule.h"
#include "framework/commandnames.h"
#include "framework/programhooks.h"
#include "vouchers/cispoud.h"
#include "vouchers/dgd.h"
#include "vouchers/lekard.h"
#include "vouchers/optpomd.h"
#include "vouchers/poistovd.h"
#include "vouchers/poskytovatelf.h"
#include "vouchers/poukazd.h"
#include "vouchers/poukazvd.h"
#include "vouchers/pzsd.h"
#include "vouchers/zmluvad.h"

namespace vidoraw {

void RegisterVoucherModules(AppContext& app) {
    RegisterModule<TfDgd>(app);
    RegisterModule<TfZmluvad>(app);
    RegisterModule<TfPoistovd>(app);
    RegisterModule<TfOptpomd>(app);
    RegisterModule<TfLekard>(app);
    RegisterModule<TfPzsd>(app);
    RegisterModule<TfPoukazvd>(app);
    RegisterModule<TfPoukazd>(app);
    RegisterModule<TfCispoud>(app);
}

void RegisterVoucherCommands(ProgramHooks& program, AppContext& app) {
    // The lambda captures `app` by reference, so the `AppContext` must outlive the program's
    // hooks. The dialog lives on the stack and is destroyed as soon as `showModal` returns.
    program.wire(command::kProvider, [&app] {
        TfPoskytovatelf dialog(app, app.mainWindow);
        dialog.centreOver(app.mainWindow);
        dialog.showModal();
    });
}

} // namespace vidoraw
