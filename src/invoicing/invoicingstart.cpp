/*
 * Hooks invoicing into program start. One hook loads the VAT rates of the run into the context.
 * Two commands open the invoicing parameters and the invoice browser.
 */
#include "invoicing/invoicingstart.h"

#include "framework/tfbrowse.h"

#include "invoicing/vatrates.h"
#include "invoicing/vlastnostm.h"
#include "framework/commandnames.h"
#include "framework/programhooks.h"
#include "framework/records.h"

namespace vidoraw {

void RegisterInvoicingStart(ProgramHooks& program, AppContext& app) {
    // The lambda holds app by reference, so the context must outlive the hooks.
    program.loadVatRates = [&app] { app.vatRates = VatRatesOfTheRun(app); };
}

void RegisterInvoicingCommands(ProgramHooks& program, AppContext& app) {
    program.wire(command::kInvoicingParameters, [&app] {
        EditInvoicingParameters(app, app.mainWindow);
        const QString flag = OwnerField(app, QStringLiteral("AJSDPH"));
        // An empty owner flag is stored as "N".
        app.ajsdph = flag.isEmpty() ? QStringLiteral("N") : flag;
    });
    // The invoices open on the newest one.
    program.wire(command::kInvoices, [&app] {
        RecordModule* invoices = app.registry.module(module::kFak);
        if (!invoices || !invoices->OpenTable())
            return;
        // The browser is moved to the last record only when the KOD order can be set.
        if (invoices->table().setOrder(QStringLiteral("KOD")))
            invoices->table().last();
        TfBrowse browser(app, app.mainWindow);
        browser.Browse(module::kFak, TfBrowse::DefaultButtons(), false);
    });
}

} // namespace vidoraw
