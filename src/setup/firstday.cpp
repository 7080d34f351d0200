/*
 * Runs the first start of a new installation: a welcome dialog chooses between a new shop and the
 * demo shop, a new shop gets the reference code lists, and then a modal wizard walks through the
 * set-up steps, forwards and back. RegisterFirstDay hooks this into the program's first start,
 * followed by loading the VAT rates when that hook is set, and wires the shop set-up command to
 * the wizard alone.
 */
#include "setup/firstday.h"

#include "core/interaction.h"
#include "framework/commandnames.h"
#include "framework/programhooks.h"
#include "framework/records.h"
#include "framework/referencedata.h"
#include "setup/setupsteps.h"

#include <QApplication>

#include <functional>
#include <vector>
#include <memory>

namespace vidoraw {

bool PrepareNewShop(AppContext& app, QString* error) { return LoadAllReferenceData(app, error); }

// Each step is a factory, so a step is built afresh on every visit and its constructor reloads the
// stored values. Accepted moves forward and any other result moves back. The loop ends at i ==
// steps.size() (the last step accepted) or at i == -1 (left from the first step). Example: cancel
// on step 1 gives i = -1 and the set-up ends.
void RunShopSetup(AppContext& app, QWidget* owner) {
    using Step = std::function<std::unique_ptr<TfMojForm>()>;
    const std::vector<Step> steps = {
        [&] { return std::make_unique<TfPrevadzkaf>(app, owner); },
        [&] { return std::make_unique<TfPzsf>(app, owner); },
        [&] { return std::make_unique<TfMenaDphf>(app, owner); },
        [&] { return std::make_unique<TfRadf>(app, owner); },
        [&] { return std::make_unique<TfPriecinkyf>(app, owner); },
        [&] { return std::make_unique<TfKontrolaf>(app, owner); },
    };
    // "Späť" goes one step back; on the first step it leaves the set-up.
    for (int i = 0; i >= 0 && i < int(steps.size());) {
        // The dialog is destroyed at the end of each pass, before the next step is built.
        const std::unique_ptr<TfMojForm> dialog = steps[size_t(i)]();
        dialog->centreOver(owner);
        i += dialog->showModal() == QDialog::Accepted ? 1 : -1;
    }
}

void RunFirstDay(AppContext& app, QWidget* owner, const DemoMaker& makeDemo) {
    TfZaciatokf start(app, owner);
    start.centreOver(owner);
    const bool chosen = start.showModal() == QDialog::Accepted;
    QString why;
    // The demo path needs all three: the welcome accepted, the demo option picked and a maker
    // given. Otherwise the new-shop path below runs.
    if (chosen && start.demoChosen() && makeDemo) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool made = makeDemo(app, &why);
        QApplication::restoreOverrideCursor();
        if (made) {
            // The demo data has replaced the owner record, so the cached VAT-payer flag is read
            // again.
            app.vatPayer = OwnerField(app, QStringLiteral("PLATCADAN"));
            ShowNotice(QStringLiteral("Oznam"),
                       QStringLiteral("Ukážková prevádzka je pripravená: vymyslená firma, "
                                      "klienti, lekári, poukazy a faktúry dvoch mesiacov."),
                       NoticeKind::Information, owner);
        } else {
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Ukážkovú prevádzku sa nepodarilo pripraviť: %1").arg(why),
                       NoticeKind::Error, owner);
        }
        // The demo path skips both the reference-data load and the set-up wizard.
        return;
    }
    // Also without an answer: the code lists of a new shop are never left empty.
    if (!PrepareNewShop(app, &why))
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Referenčné údaje sa nepodarilo načítať: %1").arg(why),
                   NoticeKind::Error, owner);
    // A dismissed welcome still loads the reference data, but the wizard runs only when the
    // welcome was accepted.
    if (chosen)
        RunShopSetup(app, owner);
}

void RegisterFirstDay(ProgramHooks& program, AppContext& app, DemoMaker makeDemo) {
    // program and app are captured by reference, so both must outlive the hooks. makeDemo is
    // captured by value.
    program.firstStart = [&program, &app, makeDemo] {
        RunFirstDay(app, program.window(), makeDemo);
        // The VAT rates are loaded after every outcome of the first day, whenever the hook is set.
        if (program.loadVatRates)
            program.loadVatRates();
    };
    // The command runs only the wizard, without the welcome dialog or the reference-data load.
    program.wire(command::kShopSetup, [&program, &app] { RunShopSetup(app, program.window()); });
}

} // namespace vidoraw
