/*
 * Registers the billing modules and puts the billing commands on the main menu.
 * RegisterBillingModules registers the invoice and batch forms and the aid-list report. It also
 * hooks the invoice form so that its insurer totals come from InsurerInvoiceTotalsOf.
 * InsurerInvoiceTotalsOf sums an invoice's vouchers, reports aids that match no rate, and copies
 * the voucher count, insurer part and three VAT parts. RegisterBillingCommands binds the menu
 * commands to browsing, to batch export to one of three targets and to the code-list imports.
 */
#include "billing/billing.h"

#include "billing/batches.h"
#include "billing/batchexport.h"
#include "billing/billingreports.h"
#include "billing/davkad.h"
#include "billing/fakturad.h"
#include "codelists/codelistimport.h"
#include "framework/registermodule.h"
#include "framework/tfbrowse.h"
#include "invoicing/fakd.h"
#include "framework/commandnames.h"
#include "framework/programhooks.h"
#include "vouchers/vouchertotals.h"

namespace vidoraw {

void RegisterBillingModules(AppContext& app) {
    RegisterModule<TfFakturad>(app);
    RegisterModule<TfDavkad>(app);
    RegisterAidListReport(app);
    // "Z poisťovne" of the invoice form sums an insurer invoice's vouchers here.
    app.registry.addAfterCreate(module::kFak, [](RecordModule& m) {
        // Modules of other types pass through the dynamic_cast unchanged and get no totals
        // callback.
        if (auto* form = dynamic_cast<TfFakd*>(&m))
            form->setInsurerTotals(InsurerInvoiceTotalsOf);
    });
}

InsurerInvoiceTotals InsurerInvoiceTotalsOf(AppContext& app, qint64 invoiceCode,
                                            const VatRates& rates) {
    const BatchTotals t = TotalsOfInvoice(app, invoiceCode, true, &rates);
    // The VatSplit only carries the unmatched aids into ShowVatMismatches, which reports them to
    // the user before the totals are returned.
    VatSplit split;
    split.unmatchedAids = t.unmatchedAids;
    ShowVatMismatches(split, app.mainWindow);
    InsurerInvoiceTotals out;
    out.vouchers = t.vouchers;
    out.insurer = t.insurer;
    // Exactly three VAT parts are copied, index by index from 0 to 2.
    for (size_t k = 0; k < 3; ++k)
        out.vat[k] = t.vat[k];
    return out;
}

namespace {

void OpenInsurerInvoices(AppContext& app, QWidget* owner) {
    RecordModule* m = app.registry.module(module::kFaktura);
    // If the module is missing or its table does not open, no browser is shown.
    if (!m || !m->OpenTable())
        return;
    // Ordered by code, on the latest invoice.
    if (m->table().setOrder(QStringLiteral("KOD")))
        m->table().last();
    TfBrowse browser(app, owner);
    browser.Browse(module::kFaktura, TfBrowse::DefaultButtons(), false);
}

} // namespace

// The lambdas hold app by reference, so app has to outlive the program's commands. The three
// export commands differ only in their ExportTarget.
void RegisterBillingCommands(ProgramHooks& program, AppContext& app) {
    QWidget* main = program.window();
    program.wire(command::kInsurerInvoices, [&app, main] { OpenInsurerInvoices(app, main); });
    program.wire(command::kExportDriveA, [&app, main] { ExportBatches(app, ExportTarget::DriveA, main); });
    program.wire(command::kExportDriveB, [&app, main] { ExportBatches(app, ExportTarget::DriveB, main); });
    program.wire(command::kExportDirectory,
                 [&app, main] { ExportBatches(app, ExportTarget::Directory, main); });
    program.wire(command::kImportAids, [&app, main] { RunOpticalAidImport(app, main); });
    program.wire(command::kImportAidsCsv, [&app, main] { RunOpticalAidCsvImport(app, main); });
    program.wire(command::kImportDiagnoses, [&app, main] { RunDiagnosisImport(app, main); });
    program.wire(command::kImportDiagnosesCsv, [&app, main] { RunDiagnosisCsvImport(app, main); });
}

} // namespace vidoraw
