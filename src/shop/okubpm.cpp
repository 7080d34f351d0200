/*
 * Shows one client's records from the kObp module in a ClientRecordsDialog, with buttons to add,
 * edit, delete and go back. Each command takes the form registered for kObp, works on its table
 * through the record code of the current list row, and refills the list afterwards. Add and edit
 * run through that form's own dialogs. Delete works directly on the table inside a write lock.
 */
#include "shop/okubpm.h"

#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "framework/tfdbform.h"
#include "shop/obpd.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vidoraw {

TfOkubpm::TfOkubpm(AppContext& app, qint64 clientCode, QWidget* parent)
    : ClientRecordsDialog(app, clientCode, module::kObp, QStringLiteral("Okuliare bez poukazu"),
                          BirthNumber::Last, parent) {
    auto* buttons = new QHBoxLayout;
    // Buttons are not auto-default, so focusing one does not make it the dialog's default button.
    auto button = [&](const QString& caption, auto slot) {
        auto* b = new QPushButton(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("&Pridaj"), &TfOkubpm::commandAdd);
    button(QStringLiteral("&Oprav"), &TfOkubpm::commandEdit);
    button(QStringLiteral("&Zmaž"), &TfOkubpm::commandDelete);
    button(QStringLiteral("Späť"), &QDialog::reject);
    outer()->addLayout(buttons);
}

void TfOkubpm::commandAdd() {
    auto* form = dynamic_cast<TfObpd*>(app_.registry.module(module::kObp));
    // If the registered module is not a TfObpd, the command does nothing.
    if (!form)
        return;
    form->centreOver(this);
    // The list is refilled only when the form reports a saved record.
    if (form->AddGlassesForClient(client_))
        refill();
}

void TfOkubpm::commandEdit() {
    const qint64 code = currentCode();
    auto* form = dynamic_cast<TfObpd*>(app_.registry.module(module::kObp));
    // A code of 0 means no row is current.
    if (code == 0 || !form || !form->OpenTable())
        return;
    // The form's table must sit on the record before EditRecord, because the edit works on the
    // current row.
    if (!FindByKey(form->table(), QStringLiteral("KOD"), code)) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Nenašiel som záznam v evidencii náhradného voľna. Vykonajte "
                                  "Reindexáciu!"),
                   NoticeKind::Error, this);
        return;
    }
    form->centreOver(this);
    form->EditRecord();
    refill(code);
}

// Asks for confirmation before removing anything. After that, the list is refilled in every
// branch, including a failed lock or a missing record.
void TfOkubpm::commandDelete() {
    const qint64 code = currentCode();
    RecordModule* m = app_.registry.module(module::kObp);
    if (code == 0 || !m || !m->OpenTable())
        return;
    if (AskConfirm(QStringLiteral("Mám naozaj vymazať aktuálny záznam?"), this) != 1)
        return;
    Table& t = m->table();
    WriteLock lock(*t.database());
    if (!lock.ok()) {
        ShowNotice(QStringLiteral("Chyba"), lock.error(), NoticeKind::Error, this);
    } else if (!FindByKey(t, QStringLiteral("KOD"), code)) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nenašiel som záznam s kódom: %1! Reindexujte!").arg(code),
                   NoticeKind::Information, this);
    } else if (!t.remove() || !lock.commit()) {
        ShowNotice(QStringLiteral("Chyba"), TfDbForm::saveErrorText(), NoticeKind::Error, this);
    }
    refill();
}

} // namespace vidoraw
