/*
 * Binds a module's form controls to the fields of its table and runs the record commands (add,
 * copy, edit, show, delete) as modal passes over the same form. Each pass loads or clears the
 * bound controls, then runs the dialog, and the OK button saves through closeWithOk under a
 * database write lock. It also keeps the module's filter, which is a fixed filter the module
 * always applies plus the user's own. It builds the Other and Filter menus for the TfBrowse list,
 * reporting filter changes back through ownerBrowser, and prints the list. The free LookupField(s)
 * functions read fields of another module's table by key.
 */
#include "framework/tfdbform.h"

#include "framework/referencedata.h"

#include "core/interaction.h"
#include "core/moduleregistry.h"
#include "core/values.h"

#include "framework/bulkset.h"
#include "framework/exportwindow.h"
#include "framework/filtermenu.h"
#include "framework/importwindow.h"
#include "framework/menuletters.h"
#include "framework/records.h"
#include "framework/radiogroup.h"
#include "framework/referencedata.h"
#include "framework/tfbrowse.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vidoraw {

namespace {

// Whether the schema names the field an amount; the schema is asked once.
template <class Schema>
bool IsAmountField(QSet<QString>& names, bool& known, const Schema& schema, const QString& field) {
    // The schema is a callable and runs only on the first call; an empty amount list still sets
    // the flag, so it is never asked again. Names are upper-cased on both sides, so the match
    // ignores case.
    if (!known) {
        for (const QString& name : schema().amountFields)
            names.insert(name.toUpper());
        known = true;
    }
    return names.contains(field.toUpper());
}

} // namespace

// Without module info the window keeps its title and the table has no name. The single-shot 100 ms
// timer lets DeleteRecord ask its question only after its modal loop is already running.
TfDbForm::TfDbForm(AppContext& app, int moduleNumber, QWidget* parent)
    : TfMojForm(app, parent), number_(moduleNumber) {
    if (const ModuleInfo* info = ModuleInfoFor(moduleNumber)) {
        setWindowTitle(QString::fromUtf8(info->caption));
        table_.setTableName(QString::fromUtf8(info->tableFile));
    }
    table_.setDatabase(app.db);
    deletionTimer_.setSingleShot(true);
    deletionTimer_.setInterval(100);
    connect(&deletionTimer_, &QTimer::timeout, this, &TfDbForm::askDeletion);
}

// The table is closed when the form goes away.
TfDbForm::~TfDbForm() { table_.close(); }

// A Lost or Other error with a detail text gives "could not write" followed by that detail. A Busy
// or None error, or any error with an empty detail, gives the generic message about a table used
// by another user.
QString TfDbForm::saveErrorText(DbError kind, const QString& detail) {
    // A lost server or a file that cannot be written is no busy table: the engine says which.
    if ((kind == DbError::Lost || kind == DbError::Other) && !detail.isEmpty())
        return QStringLiteral("Údaje sa nepodarilo zapísať.\n") + detail;
    return QStringLiteral("Vyskytla sa chyba pri pokuse zapísať údaje do tabuľky. Pravdepodobne "
                          "je tabuľka používaná iným užívateľom. Skúste zápis neskôr!");
}

// The table's own error wins only when the lock itself succeeded. A failed lock, or a table with
// no error, reports the lock's kind and text.
QString TfDbForm::saveErrorText(const Table& t, const WriteLock& lock) {
    if (lock.ok() && t.lastErrorKind() != DbError::None)
        return saveErrorText(t.lastErrorKind(), t.lastError());
    return saveErrorText(lock.errorKind(), lock.error());
}

// Uses the explicit key when one is set, otherwise the SQL name of the table.
QString TfDbForm::listKey() const {
    if (!explicitListKey.isEmpty())
        return explicitListKey;
    return SqlTableName(table_.tableName());
}

// Calling this again on an open table does nothing. A missing table is created from the schema
// first. The fixed filter is set before open(), so the first read is already filtered, and an
// invalid fixed filter keeps the table closed.
bool TfDbForm::OpenTable() {
    if (table_.isOpen())
        return true;
    if (!table_.database())
        table_.setDatabase(app().db);
    if (!table_.exists() && !CreateTable(table_.tableName()))
        return false;
    if (!fixedFilter_.isEmpty()) {
        if (!table_.setFilterText(fixedFilter_))
            return false;
        table_.setFiltered(true);
    }
    return table_.open();
}

// A module the registry has no schema for gets an empty TableSchema.
TableSchema TfDbForm::schema() const {
    return app().registry.schema(number_).value_or(TableSchema{});
}

bool TfDbForm::CreateTable(const QString& fileName) {
    Database* db = table_.database() ? table_.database() : app().db;
    if (!db)
        return false;
    QString error;
    const TableSchema s = schema();
    // The engine's error text is shown in a notice before the failure is answered.
    if (!CreateTableWithRows(*db, fileName, s.fields, s.indexes, s.initialRows, &error)) {
        ShowNotice(QStringLiteral("Chyba"), error, NoticeKind::Error, this);
        return false;
    }
    return true;
}

// Indexes are redefined from the schema, and then the table is ordered on codeField. The error
// pointer may be null; a failure in the ordering step reports the table's last error.
bool TfDbForm::DefineIndexes(Table& table, QString* error) {
    Database* db = table.database();
    if (!db) {
        if (error)
            *error = QStringLiteral("Tabuľka %1 nemá databázu.").arg(table.tableName());
        return false;
    }
    if (!db->redefineIndexes(table.tableName(), schema().indexes, error))
        return false;
    if (!table.setOrder(codeField)) {
        if (error)
            *error = table.lastError();
        return false;
    }
    return true;
}

// Clearing the explicit key makes listKey fall back to the table name.
void TfDbForm::DefineList() { explicitListKey.clear(); }

QLineEdit* TfDbForm::addCodeRow(const QString& label) {
    // eKod is assigned before bind, so bind does not mark it fixedReadOnly; setReadOnly keeps it
    // read-only separately.
    eKod = rows().newEdit(0, 8);
    eKod->setReadOnly(true);
    eKod->setAlignment(Qt::AlignRight);
    rows().addRow(label, eKod);
    bind(eKod, codeField);
    return eKod;
}

// Looks the value up in the given order and reads the code of the record found. In add mode any
// hit counts as a duplicate. In edit mode a hit counts only when it is another record: editing
// code 12, a hit on 12 is no duplicate, while a hit on 7 is. Without eKod every hit counts.
bool TfDbForm::isDuplicate(const QString& orderFields, const QString& value) {
    QString code;
    if (!LookupFieldIn(table_, orderFields, {value}, codeField, code))
        return false;
    return recordMode == ModeAdd || !eKod || code != eKod->text().trimmed();
}

void TfDbForm::bind(QWidget* control, const QString& field) {
    auto* e = qobject_cast<QLineEdit*>(control);
    // The read-only state is captured now: a line edit that is already read-only when bound stays
    // read-only through setReadOnly(false).
    bindings_ << Binding{control, field, e && e->isReadOnly() && e != eKod};
}

QWidget* TfDbForm::controlOf(const QString& field) const {
    // The first binding whose field matches, ignoring case.
    for (const Binding& b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.control;
    return nullptr;
}

namespace {
// Strips accelerators, then trailing colons and spaces: "&Meno : :" becomes "Meno".
QString CaptionText(QString text) {
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

// The caption a form shows for a control: a label naming it as its buddy; in a row of several
// boxes, the label just before it, or the row's label when it is the row's first box.
QString FormLabelOf(const QWidget& form, QWidget* control) {
    // A buddy label with non-empty text wins before any layout is searched.
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy() == control && !CaptionText(label->text()).isEmpty())
            return CaptionText(label->text());
    // Only rows whose field is a nested layout are searched here, so a box placed directly as a
    // row's field is found only through a buddy label.
    for (const QFormLayout* rows : form.findChildren<QFormLayout*>()) {
        for (int r = 0; r < rows->rowCount(); ++r) {
            QLayoutItem* field = rows->itemAt(r, QFormLayout::FieldRole);
            QLayout* row = field ? field->layout() : nullptr;
            const int at = row ? row->indexOf(control) : -1;
            if (at < 0)
                continue;
            // Walks left from the control, skipping spacer items. The nearest widget decides: a
            // label gives its text, any other box gives no caption.
            for (int i = at - 1; i >= 0; --i) {
                QWidget* before = row->itemAt(i)->widget();
                if (!before)
                    continue; // spacing
                if (auto* label = qobject_cast<QLabel*>(before))
                    return CaptionText(label->text());
                return {}; // another box of the row: no caption of its own
            }
            // Nothing stands before the control, so it is the row's first box and takes the row's
            // label.
            QLayoutItem* label = rows->itemAt(r, QFormLayout::LabelRole);
            if (auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr)
                return CaptionText(l->text());
            return {};
        }
    }
    return {};
}
} // namespace

// Sources are tried in this order: print titles, the list's field titles (keyed upper-case), the
// control's accessible name, its form label, and the order titles. An empty string means none of
// them names the field.
QString TfDbForm::columnCaption(const QString& field) const {
    auto same = [&](const QString& f) { return f.trimmed().compare(field, Qt::CaseInsensitive) == 0; };
    for (int i = 0; i < list.printFields.size() && i < list.printTitles.size(); ++i)
        if (same(list.printFields[i]) && !list.printTitles[i].trimmed().isEmpty())
            return list.printTitles[i].trimmed();
    if (const QString named = list.fieldTitles.value(field.trimmed().toUpper()); !named.isEmpty())
        return named;
    if (QWidget* control = controlOf(field)) {
        if (!control->accessibleName().trimmed().isEmpty())
            return control->accessibleName().trimmed();
        const QString label = FormLabelOf(*this, control);
        if (!label.isEmpty())
            return label;
    }
    for (int i = 0; i < list.orderFields.size() && i < list.orderTitles.size(); ++i)
        if (same(list.orderFields[i]) && !list.orderTitles[i].trimmed().isEmpty())
            return list.orderTitles[i].trimmed();
    return {};
}

// Each bound control is filled from its field according to the control's kind.
void TfDbForm::LoadFields() {
    for (const Binding& b : bindings_) {
        const Field f = table_.field(b.field);
        if (auto* e = qobject_cast<QLineEdit*>(b.control)) {
            // Money shows its cents: 149,80, never 149,8.
            const QString text = f.asString();
            // Only non-empty texts of schema amount fields are reformatted; empty stays empty.
            const bool amount = !text.isEmpty() && IsAmountField(amountFields_, amountFieldsKnown_,
                                                                 [this] { return schema(); }, b.field);
            e->setText(amount ? FormatAmount(text) : text);
            e->setCursorPosition(0); // a text longer than its box shows its beginning
        } else if (auto* c = qobject_cast<QCheckBox*>(b.control))
            c->setChecked(f.type() == 'L' ? f.asBool() : f.asString() == QLatin1String("A"));
        else if (auto* c = qobject_cast<QComboBox*>(b.control))
            c->setCurrentText(f.asString());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(b.control))
            p->setPlainText(f.asString());
        else if (auto* r = qobject_cast<RadioGroup*>(b.control))
            r->setValue(f.asString());
    }
}

// Line edits and combos store trimmed text, while plain-text boxes store their text as typed.
void TfDbForm::StoreFields() {
    for (const Binding& b : bindings_) {
        Field f = table_.field(b.field);
        if (auto* e = qobject_cast<QLineEdit*>(b.control))
            f.setAsString(e->text().trimmed());
        else if (auto* c = qobject_cast<QCheckBox*>(b.control))
            f.type() == 'L' ? f.setValue(c->isChecked())
                            : f.setAsString(c->isChecked() ? QStringLiteral("A") : QStringLiteral("N"));
        else if (auto* c = qobject_cast<QComboBox*>(b.control))
            f.setAsString(c->currentText().trimmed());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(b.control))
            f.setAsString(p->toPlainText());
        else if (auto* r = qobject_cast<RadioGroup*>(b.control); r && r->itemIndex() >= 0)
            f.setAsString(r->value()); // nothing chosen keeps what the field holds
    }
}

// Combos return to their first item, or to no item when they are empty.
void TfDbForm::clearFields() {
    for (const Binding& b : bindings_) {
        if (auto* e = qobject_cast<QLineEdit*>(b.control))
            e->clear();
        else if (auto* c = qobject_cast<QCheckBox*>(b.control))
            c->setChecked(false);
        else if (auto* c = qobject_cast<QComboBox*>(b.control))
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(b.control))
            p->clear();
        else if (auto* r = qobject_cast<RadioGroup*>(b.control))
            r->setValue(QString());
    }
}

// Line edits go read-only; bound-read-only edits and eKod stay read-only even on false. Plain-text
// boxes go read-only too, so they can still be scrolled, and every other control is disabled
// instead.
void TfDbForm::setReadOnly(bool readOnly) {
    for (const Binding& b : bindings_) {
        if (auto* e = qobject_cast<QLineEdit*>(b.control))
            e->setReadOnly(readOnly || b.fixedReadOnly || e == eKod);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(b.control))
            p->setReadOnly(readOnly);
        else
            b.control->setEnabled(!readOnly);
    }
}

// Returns 0 when the table cannot be opened or has no code field. Otherwise it is the last code in
// code order plus one: a last code of 41 gives 42.
qint64 TfDbForm::nextCode() {
    if (!OpenTable() || !table_.hasField(codeField))
        return 0;
    const qint64 last = LastValue(table_, codeField, codeField);
    // An unread table is not an empty one: code 1 would meet the records already there.
    return table_.lastErrorKind() == DbError::None ? last + 1 : 0;
}

// A 0 that comes with a table error stops the add. A 0 without an error, as for a table with no
// code field, is shown as it is.
bool TfDbForm::proposeCode() {
    if (!eKod)
        return true;
    const qint64 code = nextCode();
    if (code == 0 && table_.lastErrorKind() != DbError::None) {
        ShowNotice(QStringLiteral("Chyba!"),
                   QStringLiteral("Nový záznam sa teraz nedá pridať: nepodarilo sa prečítať "
                                  "posledný kód.\n") +
                       table_.lastError(),
                   NoticeKind::Error, this);
        return false;
    }
    eKod->setText(QString::number(code));
    return true;
}

// Focuses the first bound control that is enabled and visible, skipping eKod.
void TfDbForm::focusFirstField() {
    for (const Binding& b : bindings_) {
        if (b.control != eKod && b.control->isEnabled() && b.control->isVisibleTo(this)) {
            focusField(b.control);
            return;
        }
    }
}

// The result is reset, so closing without a successful closeWithOk returns 0. OK is disabled only
// for viewing.
int TfDbForm::runModalIn(int mode) {
    recordMode = mode;
    result = 0;
    if (bbOk)
        bbOk->setEnabled(mode != ModeView);
    showModal();
    return result;
}

// Order matters: controls are cleared and made editable before proposeNewValues fills defaults,
// and the proposed code is set last. A failed code read aborts the add with 0.
int TfDbForm::AddRecord() {
    if (!OpenTable())
        return 0;
    clearFields();
    setReadOnly(false);
    proposeNewValues();
    if (!proposeCode())
        return 0;
    recordMode = ModeAdd; // the first field may depend on the mode
    focusFirstField();
    return runModalIn(ModeAdd);
}

// The current record is loaded into the form, which is opened editable.
int TfDbForm::EditRecord() {
    if (!OpenTable())
        return 0;
    LoadFields();
    setReadOnly(false);
    recordMode = ModeEdit;
    focusFirstField();
    return runModalIn(ModeEdit);
}

int TfDbForm::ShowRecord() {
    if (!OpenTable())
        return 0;
    // The form is shown read-only with the focus on Back; it is made editable again afterwards,
    // once the dialog has closed.
    LoadFields();
    setReadOnly(true);
    if (bbSpat)
        bbSpat->setFocus();
    const int r = runModalIn(ModeView);
    setReadOnly(false);
    return r;
}

// Keeps the current record's values but gives them a new code; ModeAdd makes closeWithOk append a
// new record.
int TfDbForm::CopyRecord() {
    if (!OpenTable())
        return 0;
    LoadFields();
    setReadOnly(false);
    if (!proposeCode())
        return 0;
    recordMode = ModeAdd;
    focusFirstField();
    return runModalIn(ModeAdd);
}

void TfDbForm::ShowButtons(bool visible) {
    if (bbOk)
        bbOk->setVisible(visible);
    if (bbSpat)
        bbSpat->setVisible(visible);
}

// Shows the record read-only without buttons and lets the timer ask once the modal loop runs.
// Nothing is removed here: the returned 1 only tells the caller the deletion was confirmed.
int TfDbForm::DeleteRecord() {
    if (!OpenTable())
        return 0;
    LoadFields();
    setReadOnly(true);
    ShowButtons(false);
    deletionTimer_.start();
    runModalIn(ModeView);
    deletionTimer_.stop();
    ShowButtons(true);
    setReadOnly(false);
    return result;
}

// A yes sets result to 1 and accepts the dialog; any other answer rejects it with 0.
void TfDbForm::askDeletion() {
    deletionTimer_.stop();
    result = AskConfirm(QStringLiteral("Mám naozaj zmazať tento záznam ?"), this, true) == 1 ? 1 : 0;
    done(result ? QDialog::Accepted : QDialog::Rejected);
}

// Fields are checked in list order; the first failure goes to failField and stops the check.
bool TfDbForm::CheckFields() {
    for (QWidget* c : checkedFields) {
        if (!checkField(c)) {
            failField(c);
            return false;
        }
    }
    return true;
}

// Viewing checks nothing. Rounding applies to every bound amount edit, but checkField runs only
// for controls listed in checkedFields.
bool TfDbForm::checkOnLeave(QWidget* control) {
    if (recordMode == ModeView)
        return true;
    roundAmountIn(control);
    if (!checkedFields.contains(control))
        return true;
    return checkField(control);
}

// Read-only edits are left alone. Only the first binding of the control is used, and its text is
// rewritten only when rounding changes it.
void TfDbForm::roundAmountIn(QWidget* control) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit || edit->isReadOnly())
        return;
    for (const Binding& b : bindings_) {
        if (b.control != control ||
            !IsAmountField(amountFields_, amountFieldsKnown_, [this] { return schema(); }, b.field))
            continue;
        const QString rounded = RoundedAmountText(edit->text());
        if (rounded != edit->text())
            edit->setText(rounded);
        return;
    }
}

// Leaving a viewed record needs no confirmation; leaving an edit asks first.
bool TfDbForm::closeWithBack() {
    if (recordMode == ModeView)
        return true;
    return AskConfirm(QStringLiteral(" Mám naozaj ukončiť editáciu bez uchovania?"), this) == 1;
}

// Returns false to keep the form open. The save runs under one write lock in this order: append or
// edit, store the controls, prepareSave, CompleteRecord, post, saveDependents, commit. Every
// failure cancels the table's pending change and shows the matching message.
bool TfDbForm::closeWithOk() {
    if (recordMode == ModeView || !CheckFields())
        return false;
    Database* db = table_.database();
    if (!db || !OpenTable())
        return false;
    auto refuse = [&](DbError kind, const QString& detail) {
        table_.cancel();
        ShowNotice(QStringLiteral("Chyba!"), saveErrorText(kind, detail), NoticeKind::Error, this);
        return false;
    };
    auto tableRefused = [&] { return refuse(table_.lastErrorKind(), table_.lastError()); };
    WriteLock lock(*db);
    if (!lock.ok())
        return refuse(lock.errorKind(), lock.error());
    if (recordMode == ModeAdd) {
        // Another workstation may have added records since the code was proposed.
        const qint64 code = table_.hasField(codeField) ? LastValue(table_, codeField, codeField) + 1 : 0;
        if (table_.hasField(codeField) && table_.lastErrorKind() != DbError::None)
            return tableRefused();
        if (eKod)
            eKod->setText(QString::number(code));
        if (!table_.append())
            return tableRefused();
        if (table_.hasField(codeField))
            table_.field(codeField).setValue(code);
    } else if (!table_.edit()) {
        return tableRefused();
    }
    StoreFields();
    if (!prepareSave())
        return refuse(DbError::Busy, {});
    CompleteRecord(schema(), table_);
    if (!table_.post())
        return tableRefused();
    if (!saveDependents())
        return refuse(DbError::Busy, {});
    if (!lock.commit())
        return refuse(lock.errorKind(), lock.error());
    result = 1;
    return true;
}

// The table is unfiltered while its text changes. A rejected expression restores the previous
// filtered state and shows the engine's error on the owning browser.
bool TfDbForm::applyFilterText(const QString& expression, const QString& description) {
    if (!OpenTable())
        return false;
    const bool wasFiltered = table_.isFiltered();
    table_.setFiltered(false);
    // With both parts set, fixed "AKT='A'" and expression "KOD>10" give "(AKT='A') and (KOD>10)".
    // A blank expression leaves only the fixed filter, and a missing fixed filter leaves the
    // expression alone.
    const QString combined = fixedFilter_.isEmpty() || expression.trimmed().isEmpty()
                                 ? (fixedFilter_.isEmpty() ? expression : fixedFilter_)
                                 : QStringLiteral("(%1) and (%2)").arg(fixedFilter_, expression);
    if (!table_.setFilterText(combined)) {
        table_.setFiltered(wasFiltered);
        ShowNotice(QStringLiteral("Chyba"), table_.lastError(), NoticeKind::Error, ownerBrowser);
        return false;
    }
    filterDescription = description;
    // A text filter replaces any filter by code, and only the user's own expression is kept for
    // display.
    table_.setFilterPredicate({});
    filterByCode = false;
    userFilterText_ = expression;
    userFiltered_ = true;
    table_.setFiltered(true);
    showFilterChange();
    return true;
}

// Keeps the fixed filter text and adds the predicate on top of it; any user expression is dropped.
void TfDbForm::applyFilterByCode(Table::Predicate keep, const QString& description) {
    if (!OpenTable())
        return;
    table_.setFiltered(false);
    (void)table_.setFilterText(fixedFilter_); // checked when the table was opened
    table_.setFilterPredicate(std::move(keep));
    filterDescription = description;
    filterByCode = true;
    userFilterText_.clear();
    userFiltered_ = true;
    table_.setFiltered(true);
    showFilterChange();
}

// The table stays filtered only when the module has a fixed filter.
void TfDbForm::removeFilter() {
    table_.setFiltered(false);
    (void)table_.setFilterText(fixedFilter_);
    table_.setFilterPredicate({});
    filterDescription.clear();
    filterByCode = false;
    userFilterText_.clear();
    userFiltered_ = false;
    table_.setFiltered(!fixedFilter_.isEmpty());
    showFilterChange();
}

// With a fixed filter the table is always filtered and its text includes the fixed part, so the
// user's part is tracked separately; without one, the table itself answers.
bool TfDbForm::userFiltered() const {
    return fixedFilter_.isEmpty() ? table_.isFiltered() : userFiltered_;
}

QString TfDbForm::userFilterText() const {
    return fixedFilter_.isEmpty() ? table_.filterText() : userFilterText_;
}

// Moves to the first record before the browser rereads its list; an owner that is not a TfBrowse
// is not told.
void TfDbForm::showFilterChange() {
    table_.first();
    if (auto* browser = qobject_cast<TfBrowse*>(ownerBrowser.data()))
        browser->filterChanged();
}

// Actions are parented to the given object, usually the menu, so they are deleted along with it. A
// command given no function shows disabled. Import and bulk set appear only when
// bulkChangesAllowed is set.
QList<QAction*> TfDbForm::otherCommands(TfBrowse* browser, QObject* parent) {
    QList<QAction*> out;
    auto add = [&](const QString& text, std::function<void()> run) {
        auto* a = new QAction(text, parent);
        if (run)
            connect(a, &QAction::triggered, this, run);
        else
            a->setEnabled(false); // comes with the spreadsheet exchange
        out << a;
        return a;
    };
    add(QStringLiteral("&Hľadaj"), [browser] { browser->commandFindText(); });
    add(QStringLiteral("&Nastav pohľad"), [browser] { browser->commandSetView(); });
    add(QStringLiteral("&Počet záznamov"), [this, browser] {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Počet záznamov : %1.").arg(table_.recordCount()),
                   NoticeKind::Information, browser);
    });
    add(QStringLiteral("&Export pre Excel"), [this, browser] { RunExport(*this, browser); });
    if (bulkChangesAllowed) {
        add(QStringLiteral("&Import z Excelu"), [this, browser] { RunSpreadsheetImport(*this, browser); });
        add(QStringLiteral("Hromadné &dosadenie"), [this, browser] {
            // Bulk set records its browser as the owner, so later filter notices and errors go to
            // that list.
            ownerBrowser = browser;
            RunBulkSet(*this, browser);
        });
    }
    add(QStringLiteral("&Obnov"), [browser] { browser->RefreshStep(); });
    return out;
}

// Module-added command sources follow the standard ones, and the reference-data item is added only
// when ReferenceDataFits accepts this module's table.
QList<QAction*> TfDbForm::allOtherCommands(TfBrowse* browser, QObject* parent) {
    QList<QAction*> out = otherCommands(browser, parent);
    for (const CommandSource& source : extraCommands_)
        out << source(browser, parent);
    if (ReferenceDataFits(number_, table_)) {
        auto* a = new QAction(QStringLiteral("Načítaj &referenčné údaje"), parent);
        connect(a, &QAction::triggered, this,
                [this, browser] { RunReferenceLoad(app(), number_, browser); });
        out << a;
    }
    return out;
}


// Every filter command first makes its browser the owner, because applyFilterText and
// showFilterChange report through ownerBrowser.
QList<QAction*> TfDbForm::filterCommands(TfBrowse* browser, QObject* parent) {
    QList<QAction*> out;
    auto add = [&](const char* text, const char* hint, std::function<void()> run) {
        auto* a = new QAction(QString::fromUtf8(text), parent);
        a->setStatusTip(QString::fromUtf8(hint));
        a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, [this, browser, run] {
            ownerBrowser = browser;
            run();
        });
        out << a;
    };
    add("&Výber z existujúcich", "Výber jedného z existujúcich filtrov",
        [this, browser] { PickSavedFilter(*this, browser); });
    add("&Nový filter", "Vytavorenie nového filtra", [this, browser] { NewFilter(*this, browser); });
    add("&Zruš filter", "Zruší aktuálne nastavený filter", [this, browser] {
        removeFilter();
        if (browser)
            browser->UpdateButtons();
    });
    add("&Filtrovací reťazec", "Zobrazí aktuálne nastavený filtrovací reťazec",
        [this, browser] { ShowFilterText(*this, browser); });
    return out;
}

void TfDbForm::fillOtherMenu(QMenu& menu, TfBrowse* browser) {
    menu.addActions(allOtherCommands(browser, &menu));
    RouteMenuLetters(&menu);
}

void TfDbForm::fillFilterMenu(QMenu& menu, TfBrowse* browser) {
    const QList<QAction*> items = filterCommands(browser, &menu);
    for (int i = 0; i < items.size(); ++i) {
        // The separators set apart the first pair of items (pick, new), then remove, then the
        // filter text.
        if (i == 2 || i == 3)
            menu.addSeparator();
        menu.addAction(items[i]);
    }
    RouteMenuLetters(&menu);
}

// The keyboard menu joins the Other commands and the Filter menu as a submenu; letters are routed
// again after nesting.
void TfDbForm::fillKeyboardMenu(QMenu& menu, TfBrowse* browser) {
    menu.addActions(allOtherCommands(browser, &menu));
    menu.addSeparator();
    fillFilterMenu(*menu.addMenu(QStringLiteral("&Filter")), browser);
    RouteMenuLetters(&menu);
}

// The menu lives on the stack and exec blocks, so the actions parented to it are gone when this
// returns.
void TfDbForm::PopupOtherMenu(const QPoint& globalPos, TfBrowse* browser) {
    ownerBrowser = browser;
    QMenu menu(browser);
    fillOtherMenu(menu, browser);
    menu.exec(globalPos);
}

void TfDbForm::PopupFilterMenu(const QPoint& globalPos, TfBrowse* browser) {
    ownerBrowser = browser;
    QMenu menu(browser);
    fillFilterMenu(menu, browser);
    menu.exec(globalPos);
}

void TfDbForm::PopupKeyboardMenu(const QPoint& globalPos, TfBrowse* browser) {
    ownerBrowser = browser;
    QMenu menu(browser);
    fillKeyboardMenu(menu, browser);
    menu.exec(globalPos);
}

bool TfDbForm::PrintList(TfBrowse* browser, const QString& extraHeading) {
    ReportWriter& w = app().reports;
    return RunReport(
        w,
        [&](ReportWriter& writer, const QString& fileName) {
            // With a file name, the list is defined and finished again before the report is
            // written.
            if (!fileName.isEmpty()) {
                // The screen takes a fresh definition of the list.
                DefineList();
                list.finish();
            }
            // The extra heading becomes the last heading line, and the margins come from the
            // writer's settings.
            QStringList heading = list.printHeading;
            if (!extraHeading.isEmpty())
                heading << extraHeading;
            const ReportSettings& s = writer.settings();
            return writer.ReportDataSet(table_, list.printFields, heading, list.printTitles, s.left,
                                        s.top, s.right, s.bottom, fileName);
        },
        browser);
}

// The values are cleared first, so a failure leaves them empty. Only modules with registered info
// are used, and their table is opened if needed.
bool LookupFields(AppContext& app, int moduleNumber, const QString& orderFields,
                  const QVariantList& keys, const QStringList& fields, QStringList& values) {
    values.clear();
    RecordModule* m = ModuleInfoFor(moduleNumber) ? app.registry.module(moduleNumber) : nullptr;
    if (!m || !m->OpenTable())
        return false;
    return LookupFieldsIn(m->table(), orderFields, keys, fields, values);
}

bool LookupField(AppContext& app, int moduleNumber, const QString& orderFields,
                 const QVariantList& keys, const QString& resultField, QString& value) {
    QStringList values;
    const bool found = LookupFields(app, moduleNumber, orderFields, keys, {resultField}, values);
    // The first value found, or an empty string when there is none.
    value = values.value(0);
    return found;
}

} // namespace vidoraw
