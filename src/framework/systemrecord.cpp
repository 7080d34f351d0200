/*
 * Reads and writes the single system record through the kSystem module. SystemTable opens its
 * table and moves to the first record, the read helpers go through RecordReader, and
 * WriteSystemFields edits that record under the database's write lock.
 */
#include "framework/systemrecord.h"

#include "core/interaction.h"
#include "core/values.h"
#include "framework/records.h"
#include "framework/tfdbform.h"

namespace vidoraw {

// Returns nullptr when the module is not registered or its table does not open; otherwise the
// table is left on its first record.
Table* SystemTable(AppContext& app) {
    RecordModule* m = app.registry.module(module::kSystem);
    if (!m || !m->OpenTable())
        return nullptr;
    m->table().first();
    return &m->table();
}

QString SystemField(AppContext& app, const QString& field) {
    return RecordReader(app).system(field);
}

ReportSettings ReportSettingsOf(AppContext& app) {
    RecordReader records(app);
    ReportSettings s;
    s.fontName = records.system(QStringLiteral("MENOFONT"));
    auto margin = [&](const char* field) {
        double v = 0;
        // A margin whose text is not a decimal number counts as 0.
        return DecimalFromText(records.system(QString::fromLatin1(field)), v) ? v : 0.0;
    };
    s.left = margin("OKRAJL");
    s.right = margin("OKRAJP");
    s.top = margin("OKRAJH");
    s.bottom = margin("OKRAJD");
    return s;
}

// True only for the exact text "A"; any other value, an empty one included, is false.
bool SystemFlag(AppContext& app, const QString& field) {
    return SystemField(app, field) == QLatin1String("A");
}

bool WriteSystemFields(AppContext& app, const QList<std::pair<QString, QVariant>>& values,
                       QWidget* owner) {
    Table* t = SystemTable(app);
    if (!t)
        return false;
    WriteLock lock(*t->database());
    // Each step runs only while every earlier one succeeded. The first failure skips the rest,
    // cancels the edit and shows one message built from the table and the lock.
    bool ok = lock.ok() && t->edit();
    for (const auto& [field, value] : values)
        ok = ok && t->field(field).setValue(value);
    ok = ok && t->post() && lock.commit();
    if (!ok) {
        t->cancel();
        ShowNotice(QStringLiteral("Chyba!"), TfDbForm::saveErrorText(*t, lock), NoticeKind::Error,
                   owner);
    }
    return ok;
}

} // namespace vidoraw
