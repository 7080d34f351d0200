/*
 * Builds a filter expression for one list and can keep it among the saved filters. The caller
 * first calls setUp, then showBuilder, which loads the list's fields from FILT.DB into the grid
 * and splits the given expression back into per-field parts. The grid's menu commands append a
 * condition to the current row's part and call rebuildExpression, which joins all parts into
 * eFilter. On OK, closeWithOk takes the name and expression and, if the user agrees, saveFilter
 * writes them to the saved-filter table under a write lock. The rebuilding_ flag stops the
 * connective combo's slot from rebuilding while the code itself resets that combo.
 */
#include "framework/filterd.h"

#include "core/interaction.h"
#include "framework/filterdialogs.h"
#include "framework/filtertext.h"
#include "framework/tfbrowse.h"
#include "framework/grids.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vidoraw {

namespace {

// Column indexes of sgFilter, in the same order as the header labels set in the constructor.
constexpr int kPopis = 0;
constexpr int kPole = 1;
constexpr int kCast = 2;

// Everything before the first dot, for example "Filt.DB" gives "Filt" and "a.b.c" gives "a"; a
// name without a dot is returned whole.
QString BaseName(const QString& fileName) { return fileName.section(QLatin1Char('.'), 0, 0); }

} // namespace

// Walks the registry's modules in order and stops at the first one whose table has the right base
// name, opens, and contains the field; type and size are written only then, otherwise they keep
// the caller's values and false is returned.
bool FindFieldType(AppContext& app, const QString& tableName, const QString& fieldName,
                   char& type, int& size) {
    for (int number : app.registry.numbers()) {
        RecordModule* m = app.registry.module(number);
        if (!m || BaseName(m->table().tableName()).compare(tableName, Qt::CaseInsensitive) != 0)
            continue;
        // A module whose table fails to open is passed over, so a later module with the same table
        // name can still answer.
        if (!m->OpenTable())
            continue;
        const int i = m->table().fieldIndex(fieldName);
        if (i < 0)
            continue;
        const FieldDef& def = m->table().fieldDefs()[i];
        type = def.type;
        size = def.size;
        return true;
    }
    return false;
}

// TABULKA holds the list key that fillRows scans by its secondary index; POLE is the field name
// that readBack and the menu commands use, and POPIS is what the user sees.
TableSchema FilterFieldsSchema() {
    TableSchema s;
    s.fields = {{"KOD", 'I', 0}, {"TABULKA", 'A', 20}, {"POPIS", 'A', 40}, {"POLE", 'A', 20}};
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("POPIS", {"POPIS"}),
                 IndexDef::Secondary("TABULKA", {"TABULKA"})};
    return s;
}

TfFilterd::TfFilterd(AppContext& app) : TfDbForm(app, kNumber) {
    cbTabulka = new QComboBox(this);
    cbTabulka->setEnabled(false);
    cbTabulka->setMinimumContentsLength(20);
    rows().addRow(QStringLiteral("Tabuľka :"), cbTabulka);
    cbRiadok = new QComboBox(this);
    cbRiadky = new QComboBox(this);
    // Both combos hold "a" at index 0 and "alebo" at index 1; readBack relies on index 1 meaning
    // "or".
    for (QComboBox* c : {cbRiadok, cbRiadky})
        c->addItems({QStringLiteral("a"), QStringLiteral("alebo")});
    rows().addRow(QStringLiteral("Logická operácia v riadku : "), cbRiadok);
    rows().addRow(QStringLiteral("Logická operácia s riadkami :"), cbRiadky);

    sgFilter = new QTableWidget(1, 3, this);
    sgFilter->setHorizontalHeaderLabels(
        {QStringLiteral("Popis poľa"), QStringLiteral("Pole"), QStringLiteral("Časť filtra")});
    sgFilter->setColumnWidth(kPopis, 140);
    sgFilter->setColumnWidth(kPole, 80);
    sgFilter->setColumnWidth(kCast, 320);
    WidenColumnsToTitles(*sgFilter);
    sgFilter->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgFilter->setSelectionMode(QAbstractItemView::SingleSelection);
    sgFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFilter->verticalHeader()->hide();
    sgFilter->setMinimumSize(560, 200);
    sgFilter->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each pair is the operator text handed to applyOperator and the Slovak hint shown as status
    // tip and tooltip.
    const std::pair<const char*, const char*> operators[] = {
        {"=", "Rovný"}, {"<>", "Rôzny"}, {">", "Väčší"},
        {">=", "Väčší alebo rovný"}, {"<", "Menší"}, {"<=", "Menší alebo rovný"}};
    // Each action is owned by the grid and also recorded in gridCommands, so popupConditions shows
    // the same entries, in the same order, as the grid's own context menu.
    auto add = [this](const QString& text, const QString& hint, std::function<void()> run) {
        auto* a = new QAction(text, sgFilter);
        a->setStatusTip(hint);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, std::move(run));
        gridCommands << a;
        sgFilter->addAction(a);
    };
    // The operator text is captured by value, so each action applies its own operator.
    for (const auto& [op, hint] : operators) {
        const QString text = QString::fromLatin1(op);
        add(text, QString::fromUtf8(hint), [this, text] { applyOperator(text); });
    }
    add(QStringLiteral("V intervale od - do"), QString(), [this] { applyInterval(); });
    auto* separator = new QAction(sgFilter);
    separator->setSeparator(true);
    gridCommands << separator;
    sgFilter->addAction(separator);
    add(QStringLiteral("&Zmaž"), QStringLiteral("Zmaže časť filtra pre dané pole"),
        [this] { clearPart(); });
    rows().addWide(sgFilter);
    // The conditions live in the grid's context menu: its keys are said under the grid.
    lKlavesy = new QLabel(QStringLiteral("Na riadku poľa: kláves Menu alebo Shift+F10 ponúkne "
                                         "podmienku (=, <>, >, >=, <, <=, interval) a Zmaž."),
                          this);
    rows().addWide(lKlavesy);
    // Routes the grid's key presses through eventFilter so Shift+F10 can open the menu.
    sgFilter->installEventFilter(this);

    eFilter = rows().addRow(QStringLiteral("Filter :"), 0, 60);
    eFilter->setReadOnly(true);
    eNazov = rows().addRow(QStringLiteral("Názov :"), 50);
    finishLayout();
    bbSpat->setText(QStringLiteral("Späť"));
    connect(sgFilter, &QTableWidget::currentCellChanged, this, [this] { paintRows(); });
    connect(cbRiadky, &QComboBox::currentIndexChanged, this, [this] {
        // The expression on show is the one chosen, not the one last built.
        if (!rebuilding_)
            rebuildExpression();
    });
    DefineList();
}

bool TfFilterd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgFilter && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only Shift alone counts; Ctrl+Shift+F10 falls through to the base filter.
        if (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier) {
            popupConditions();
            // Returning true keeps the key from reaching the grid once the menu has been shown.
            return true;
        }
    }
    return TfDbForm::eventFilter(watched, event);
}

void TfFilterd::popupConditions() {
    QMenu menu(this);
    menu.addActions(gridCommands);
    // With no current cell the rectangle is invalid and the menu opens at the viewport's top-left
    // corner.
    const QRect cell = sgFilter->visualRect(sgFilter->currentIndex());
    menu.exec(sgFilter->viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint()));
}

void TfFilterd::DefineList() {
    TfDbForm::DefineList();
    // Cleared after the base definition so that only the order and print columns below remain.
    list.clear();
    list.orderFields = {"KOD", "TABULKA", "POPIS"};
    list.orderTitles = {"Kód", "Tabuľka", "Popis"};
    list.printFields = {"KOD", "TABULKA", "POLE", "POPIS"};
    list.printTitles = {"Kód", "Tabuľka", "Pole", "Popis"};
    list.listTitle = QStringLiteral("Zoznam polí do filtra");
    list.printHeading = {list.listTitle};
    list.finish();
}

// Only stores the inputs; nothing on screen changes until showBuilder.
void TfFilterd::setUp(const QString& listKey, const QString& tableName,
                      const QString& descriptionText, const QString& expressionText,
                      SaveMode mode, qint64 code) {
    fieldListKey = listKey;
    typeTable = tableName;
    description = descriptionText;
    expression = expressionText;
    saveMode = mode;
    editedCode = code;
}

// Empty for a row that has no part cell.
QString TfFilterd::partOf(int row) const {
    const QTableWidgetItem* item = sgFilter->item(row, kCast);
    return item ? item->text() : QString();
}

void TfFilterd::setPart(int row, const QString& part) {
    if (QTableWidgetItem* item = sgFilter->item(row, kCast))
        item->setText(part);
}

// Row 0 always exists with empty texts, even when the table fails to open. The scan starts at
// fieldListKey in TABULKA order and stops at the first record of another list. A new row is added
// only when the last row already has a description: with three fields, the first fills row 0 and
// the next two add rows 1 and 2. A field with an empty POPIS leaves its row open for the next
// field.
void TfFilterd::fillRows() {
    sgFilter->clearContents();
    sgFilter->setRowCount(1);
    auto put = [this](int row, const QString& popis, const QString& pole) {
        sgFilter->setItem(row, kPopis, new QTableWidgetItem(popis));
        sgFilter->setItem(row, kPole, new QTableWidgetItem(pole));
        sgFilter->setItem(row, kCast, new QTableWidgetItem(QString()));
    };
    put(0, QString(), QString());
    if (!OpenTable())
        return;
    const int tabulka = table_.fieldIndex(QStringLiteral("TABULKA"));
    const int popis = table_.fieldIndex(QStringLiteral("POPIS"));
    const int pole = table_.fieldIndex(QStringLiteral("POLE"));
    // The fields of one list follow each other in the order of TABULKA.
    table_.scanOrder(QStringLiteral("TABULKA"), {fieldListKey}, false,
                     [&](qint64, const QVector<QVariant>& row) {
                         if (row.value(tabulka).toString() != fieldListKey)
                             return false;
                         int last = sgFilter->rowCount() - 1;
                         // The item always exists, because put fills all three cells of every row
                         // it touches.
                         if (!sgFilter->item(last, kPopis)->text().isEmpty()) {
                             sgFilter->setRowCount(++last + 1);
                         }
                         put(last, row.value(popis).toString(), row.value(pole).toString());
                         return true;
                     });
}

void TfFilterd::readBack(const QString& text) {
    const SplitFilter split = SplitFilterParts(text);
    const QString prefix = QStringLiteral("Nepredpokladaná cesta pri rozložení filtra! ");
    for (const FilterChunk& chunk : split.chunks) {
        if (!chunk.separator) {
            ShowNotice(QStringLiteral("Chyba"), prefix + QStringLiteral("Nenašiel som oddeľovač"),
                       NoticeKind::Error, this);
            continue;
        }
        // The first row whose Pole equals the chunk's field wins; a later chunk for the same field
        // replaces the part set by an earlier one.
        int row = -1;
        for (int r = 0; r < sgFilter->rowCount() && row < 0; ++r)
            if (sgFilter->item(r, kPole)->text() == chunk.field)
                row = r;
        if (row < 0) {
            ShowNotice(QStringLiteral("Chyba"), prefix + QStringLiteral("Nenašiel som meno poľa!"),
                       NoticeKind::Error, this);
            continue;
        }
        setPart(row, chunk.part);
    }
    // Errors are reported one by one and never stop the read-back; the chunks that could be placed
    // stay placed.
    if (split.missingEnd)
        ShowNotice(QStringLiteral("Chyba"), prefix + QStringLiteral("Nenašiel som koniec časti!"),
                   NoticeKind::Error, this);
    // Rows joined by "or" stay joined by "or" when the filter is changed.
    rebuilding_ = true;
    cbRiadky->setCurrentIndex(split.rowsConnective == QLatin1String("or") ? 1 : 0);
    rebuilding_ = false;
}

// The current row takes the palette's highlight colours and every other row takes the list
// colours, so this has to run again whenever the current cell moves.
void TfFilterd::paintRows() {
    const int current = sgFilter->currentRow();
    for (int r = 0; r < sgFilter->rowCount(); ++r) {
        // The header counts as row 0: the first data row takes the second pair.
        const TableModel::RowColours c = ListRowColours(app().listColours, r + 1, false, false);
        for (int col = 0; col < sgFilter->columnCount(); ++col) {
            if (QTableWidgetItem* item = sgFilter->item(r, col)) {
                item->setBackground(r == current ? palette().highlight().color() : c.background);
                item->setForeground(r == current ? palette().highlightedText().color() : c.text);
            }
        }
    }
}

// Order matters: the combos are reset with rebuilding_ set so that no rebuild overwrites anything.
// The grid is filled before readBack, because readBack matches chunks against the Pole column.
// eFilter shows the given expression as it stands rather than a rebuilt one.
int TfFilterd::showBuilder(QWidget* over) {
    cbTabulka->clear();
    cbTabulka->addItem(fieldListKey);
    cbTabulka->setCurrentIndex(0);
    rebuilding_ = true;
    cbRiadok->setCurrentIndex(0);
    cbRiadky->setCurrentIndex(0);
    rebuilding_ = false;
    fillRows();
    eFilter->setText(expression);
    eNazov->setText(description);
    readBack(expression);
    // If the cell was already current, no currentCellChanged signal fires, so paintRows is also
    // called directly.
    sgFilter->setCurrentCell(0, 0);
    paintRows();
    centreOver(over ? over : app().mainWindow);
    recordMode = ModeAdd;
    sgFilter->setFocus();
    return showModal();
}

// Does nothing when there is no current row. The new condition is joined to the row's existing
// part with the in-row connective. The expression is rebuilt even when the dialog is cancelled, so
// eFilter then matches the grid again.
void TfFilterd::applyOperator(const QString& op) {
    const int row = sgFilter->currentRow();
    if (row < 0)
        return;
    const QString field = sgFilter->item(row, kPole)->text();
    char type = 0;
    int size = 0;
    if (!FindFieldType(app(), typeTable, field, type, size))
        type = 0; // unknown counts as a field of another type
    TfKonst dialog(app(), this);
    dialog.centreOver(this);
    if (dialog.showModal() == QDialog::Accepted)
        setPart(row, AppendToPart(partOf(row), ConnectiveWord(cbRiadok->currentText()),
                                  FilterCondition(field, op, FilterKindOfType(type),
                                                  dialog.eKonst->text())));
    rebuildExpression();
}

void TfFilterd::applyInterval() {
    const int row = sgFilter->currentRow();
    if (row < 0)
        return;
    const QString field = sgFilter->item(row, kPole)->text();
    char type = 0;
    int size = 0;
    if (!FindFieldType(app(), typeTable, field, type, size))
        type = 0;
    // The interval dialog receives the field type (0 when unknown) along with the window.
    TfKoddom dialog(app(), type, this);
    dialog.centreOver(this);
    if (dialog.showModal() == QDialog::Accepted)
        setPart(row, AppendToPart(partOf(row), ConnectiveWord(cbRiadok->currentText()),
                                  FilterInterval(field, FilterKindOfType(type), dialog.eOd->text(),
                                                 dialog.eDo->text())));
    rebuildExpression();
}

void TfFilterd::clearPart() {
    const int row = sgFilter->currentRow();
    if (row < 0)
        return;
    setPart(row, QString());
    rebuildExpression();
}

// Parts are collected in row order, empty ones included, and joined with the connective between
// rows. A too-long result is still shown, after a warning; saveFilter refuses to keep it.
void TfFilterd::rebuildExpression() {
    QStringList parts;
    for (int r = 0; r < sgFilter->rowCount(); ++r)
        parts << partOf(r);
    const QString text = JoinFilterParts(parts, ConnectiveWord(cbRiadky->currentText()));
    if (text.size() > kMaxFilterLength)
        ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Filter je pridlhý"), NoticeKind::Error,
                   this);
    eFilter->setText(text);
}

// The saved-filter module must be a TfDbForm whose table opens. refuse cancels any pending append
// or edit, shows the save error and returns false, which closeWithOk passes on.
bool TfFilterd::saveFilter() {
    auto* saved = dynamic_cast<TfDbForm*>(app().registry.module(module::kNastav));
    if (!saved || !saved->OpenTable())
        return false;
    if (expression.size() > kMaxFilterLength) {
        // Cut, it would be another filter.
        ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Filter je pridlhý"), NoticeKind::Error,
                   this);
        return false;
    }
    Table& t = saved->table();
    auto refuse = [&] {
        t.cancel();
        ShowNotice(QStringLiteral("Chyba!"), saveErrorText(), NoticeKind::Error, this);
        return false;
    };
    WriteLock lock(*t.database());
    if (!lock.ok())
        return refuse();
    if (saveMode == SaveMode::Add) {
        // The new code is one more than the last KOD and is read only after the write lock is
        // taken; for example, a last code of 41 gives 42.
        const qint64 code = LastValue(t, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1;
        if (!t.append() || !t.field(QStringLiteral("KOD")).setValue(code))
            return refuse();
    } else if (!FindByKey(t, QStringLiteral("KOD"), editedCode) || !t.edit()) {
        return refuse();
    }
    // All three texts are set, then posted, then the lock is committed; the first failure cancels
    // the record through refuse.
    if (!t.field(QStringLiteral("TABULKA")).setAsString(fieldListKey) ||
        !t.field(QStringLiteral("POPIS")).setAsString(description) ||
        !t.field(QStringLiteral("FILTER")).setAsString(expression) || !t.post() || !lock.commit())
        return refuse();
    return true;
}

// The name is trimmed but the expression is taken exactly as eFilter shows it. AskConfirm
// answering 1 means save; any other answer closes without saving.
bool TfFilterd::closeWithOk() {
    description = eNazov->text().trimmed();
    expression = eFilter->text();
    if (AskConfirm(QStringLiteral("Mám uložiť filter pre možnosť ďalšieho použitia?"), this) == 1)
        return saveFilter();
    return true;
}

} // namespace vidoraw
