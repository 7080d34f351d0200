/*
 * Writes fields of the owner record through the owner module's own cursor under one write lock:
 * the record is found by the owner number, edited, filled, posted and committed.
 */
#include "framework/ownerrecord.h"

#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "framework/records.h"
#include "framework/tfdbform.h"
#include "core/engine/table.h"

namespace vidoraw {

bool WriteOwnerFields(AppContext& app, const QList<std::pair<QString, QVariant>>& values,
                      QWidget* owner) {
    // Through the owner module's own cursor, so that its open form sees the change at once.
    RecordModule* m = app.registry.module(module::kVlastn);
    if (!m || !m->OpenTable())
        return false;
    Table& t = m->table();
    WriteLock lock(*t.database());
    // Each step runs only while every step before it succeeded, so the first failure skips the
    // rest and reaches the cancel below.
    bool ok = lock.ok() &&
              FindByKey(t, QStringLiteral("KOD"), RecordReader(app).ownerNumber()) && t.edit();
    for (const auto& [field, value] : values)
        ok = ok && t.field(field).setValue(value);
    ok = ok && t.post() && lock.commit();
    if (!ok) {
        t.cancel();
        ShowNotice(QStringLiteral("Chyba!"), TfDbForm::saveErrorText(t, lock), NoticeKind::Error,
                   owner);
    }
    return ok;
}

} // namespace vidoraw
