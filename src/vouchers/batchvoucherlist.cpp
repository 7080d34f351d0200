/*
 * Shows the vouchers of one batch of one invoice in a modal list, with a header read from the
 * invoice, its contract and the insurer. The grid reads its own cursor, filtered to the invoice
 * and batch, in one of three key orders. Each command first puts the shared voucher form (the
 * kPoukazv module) on the current voucher, then hands it the batch context and runs the form's
 * add, copy, edit, show or delete action. Afterwards it calls leaveBatch and reselects a row in
 * the grid. Window position, size and grid view are read at construction and stored on closing.
 * TfKlientPoukazy lists one client's vouchers and shows a chosen one through the same form.
 */
#include "vouchers/batchvoucherlist.h"

#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "core/values.h"
#include "framework/formrows.h"
#include "framework/grids.h"
#include "framework/orderdialogs.h"
#include "framework/tablemodel.h"
#include "framework/tfbrowse.h"
#include "framework/views.h"
#include "vouchers/birthnumber.h"
#include "framework/systemrecord.h"
#include "vouchers/poukazvd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace vidoraw {

namespace {

const QString kListKey = QStringLiteral("POUKAZ");
const QString kPlacement = QStringLiteral("POLOHA");
// These are minimum window sizes; a stored size or the layout's hint can only enlarge them.
constexpr int kMinWidth = 632;
constexpr int kMinHeight = 400;
// A batch is checked voucher by voucher: the grid shows at least this many at once.
constexpr int kLeastVisibleRows = 15;

} // namespace

// The three key orders of the list. commandIndex offers them in this position by caption and
// commandSearch picks its field from the same position, so the three lists must stay aligned. Each
// order starts with the invoice and batch codes, which commandSearch's key relies on.
const QStringList& TfZoznamPoukazov::orders() {
    static const QStringList o = {QStringLiteral("KODFA;KODDAV;KOD"),
                                  QStringLiteral("KODFA;KODDAV;RODCIS"),
                                  QStringLiteral("KODFA;KODDAV;PRIEZVISK")};
    return o;
}

TfZoznamPoukazov::TfZoznamPoukazov(AppContext& app, qint64 invoiceCode, qint64 batchCode,
                                   qint64 batchNumber, QWidget* parent)
    : QDialog(parent), app_(app), invoice_(invoiceCode), batch_(batchCode),
      cursor_(std::make_unique<Table>()) {
    setWindowTitle(QStringLiteral("Zoznam poukazov dávky"));
    // The invoice as its own tables hold it, reached by module number.
    QStringList inv;
    // inv holds, by position, CISFAK, OBDMM, OBDRR and KODZML. QStringList::value gives an empty
    // string for any position that is missing.
    LookupFields(app, module::kFaktura, QStringLiteral("KOD"), {invoiceCode},
                 {QStringLiteral("CISFAK"), QStringLiteral("OBDMM"), QStringLiteral("OBDRR"),
                  QStringLiteral("KODZML")},
                 inv);
    QStringList contract;
    // The lookups are chained: contract (CISZML, ICOPOI, KODPOI) is read only when the invoice
    // names a contract, and the insurer name only when the contract names an insurer.
    if (!inv.value(3).isEmpty())
        LookupFields(app, module::kZmluva, QStringLiteral("KOD"), {inv.value(3)},
                     {QStringLiteral("CISZML"), QStringLiteral("ICOPOI"), QStringLiteral("KODPOI")},
                     contract);
    QString insurerName;
    if (!contract.value(2).isEmpty())
        LookupField(app, module::kPoist, QStringLiteral("CPOI"), {contract.value(2)},
                    QStringLiteral("NAZOV"), insurerName);
    // For example, OBDMM 2 with a leap OBDRR gives first_ on the 1st and last_ on the 29th. An
    // unreadable month leaves month at 0, so first_ is invalid and last_ is set invalid too.
    qint64 month = 0, year = 0;
    IntegerFromText(inv.value(1), month);
    IntegerFromText(inv.value(2), year);
    first_ = QDate(int(year), int(month), 1);
    last_ = first_.isValid() ? first_.addMonths(1).addDays(-1) : QDate();

    auto* outer = new QVBoxLayout(this);
    // The invoice in two columns, so that the grid keeps most of the window.
    auto* frame = new QGroupBox(QStringLiteral(" Definícia faktúry "));
    auto* columns = new QHBoxLayout(frame);
    auto* leftColumn = new QWidget(frame);
    auto* rightColumn = new QWidget(frame);
    columns->addWidget(leftColumn);
    columns->addWidget(rightColumn, 1);
    FormRows leftRows(leftColumn);
    FormRows rightRows(rightColumn);
    auto shown = [](FormRows& rows, const QString& label, const QString& text, int width) {
        QLineEdit* e = rows.addRow(label, 0, width);
        e->setText(text);
        FormRows::makeDisplayOnly(e);
        return e;
    };
    eKod = shown(leftRows, QStringLiteral("Kód:"), QString::number(invoiceCode), 8);
    eCisfak = shown(leftRows, QStringLiteral("Číslo faktúry:"), inv.value(0), 12);
    eObdobie = shown(leftRows, QStringLiteral("Účtovné obdobie:"), inv.value(1) + '.' + inv.value(2), 8);
    eDavka = shown(leftRows, QStringLiteral("Dávka:"), QString::number(batchNumber), 8);
    eKodDavky = shown(leftRows, QStringLiteral("Kód dávky:"), QString::number(batchCode), 8);
    eZmluva = shown(rightRows, QStringLiteral("Zmluva:"), inv.value(3), 8);
    eCiszml = shown(rightRows, QStringLiteral("Číslo zmluvy:"), contract.value(0), 25);
    eIco = shown(rightRows, QStringLiteral("IČO:"), contract.value(1), 12);
    ePoistovna = shown(rightRows, QStringLiteral("Poisťovňa:"), contract.value(2) + ' ' + insurerName, 40);
    outer->addWidget(frame);

    // One row at a time and read only: every change goes through the voucher form.
    grid = new QTableView;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row header is the PC column: the voucher's position in the list as ordered.
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->installEventFilter(this);
    outer->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    // autoDefault is off, so Enter is not taken by a button. It reaches keyPressEvent through the
    // buttons' event filter and shows a voucher.
    auto button = [&](const QString& text, std::function<void()> run) {
        auto* b = new QPushButton(text);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
        return b;
    };
    // eventFilter sets altClick_ when the mouse is pressed with Alt held, and the click reads and
    // resets it. An Alt+click on Pridaj therefore adds continuously, as Alt+F2 does.
    QPushButton* add = button(QStringLiteral("Pridaj"), [this] {
        const bool alt = altClick_;
        altClick_ = false;
        commandAdd(alt);
    });
    add->installEventFilter(this);
    // eventFilter recognizes this button by its object name.
    add->setObjectName(QStringLiteral("Pridaj"));
    button(QStringLiteral("Kópia"), [this] { commandCopy(); });
    button(QStringLiteral("Zmaž"), [this] { commandDelete(); });
    button(QStringLiteral("Oprav"), [this] { commandEdit(); });
    button(QStringLiteral("Index"), [this] { commandIndex(); });
    button(QStringLiteral("Hľadaj"), [this] { commandSearch(); });
    button(QStringLiteral("Ukáž"), [this] { commandShow(); });
    button(QStringLiteral("Späť"), [this] { reject(); });
    outer->addLayout(buttons);

    // A cursor of its own over the batch's vouchers.
    TfPoukazvd* f = form();
    // Without the form or its table, the cursor stays closed, the grid is empty and voucherCount
    // returns 0.
    if (f && f->OpenTable()) {
        cursor_->setDatabase(f->table().database());
        cursor_->setTableName(f->table().tableName());
        if (cursor_->open() &&
            cursor_->setFilterText(QStringLiteral("KODFA = %1 and KODDAV = %2").arg(invoiceCode).arg(batchCode))) {
            cursor_->setFiltered(true);
            (void)cursor_->setOrder(orders()[0]);
        }
    }
    model_ = new TableModel(this);
    model_->setTable(cursor_.get());
    grid->setModel(model_);
    // Columns take their title from the voucher form where it defines one; the others keep the
    // model's default.
    if (f)
        for (int c = 0; c < model_->columnCount(); ++c) {
            const QString title = f->columnCaption(model_->fieldAt(c));
            if (!title.isEmpty())
                model_->setHeaderTitle(c, title);
        }
    // RCMOD11 decides whether RODCIS cells that fail BirthNumberValid get marked colours. The
    // current row always keeps its own colours.
    const bool markBirthNumbers = SystemFlag(app, QStringLiteral("RCMOD11"));
    const int rodcis = model_->columnOf(QStringLiteral("RODCIS"));
    model_->rowColours = [this](int row) {
        const bool current = grid->currentIndex().row() == row;
        return ListRowColours(app_.listColours, row, current, false);
    };
    model_->cellColours = [this, markBirthNumbers, rodcis](int row, int column) -> std::optional<TableModel::RowColours> {
        if (!markBirthNumbers || column != rodcis || grid->currentIndex().row() == row)
            return std::nullopt;
        const QString number = model_->data(model_->index(row, column), Qt::DisplayRole).toString();
        if (BirthNumberValid(number))
            return std::nullopt;
        return MarkedCellColours();
    };
    // Both colour callbacks depend on which row is current, so the viewport repaints whenever that
    // changes.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid->viewport(),
            [this] { grid->viewport()->update(); });
    ApplyView(app, kListKey, *grid);
    // Measured with the columns' titles in place: the header's height depends on them.
    grid->setMinimumHeight(GridHeightForRows(*grid, kLeastVisibleRows));
    // The larger of kMinHeight and the layout's hint wins, and the hint already includes the
    // grid's 15-row minimum.
    const int minHeight = std::max(kMinHeight, minimumSizeHint().height());
    setMinimumSize(kMinWidth, minHeight);

    // Position and size as last left.
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    // A stored size below the minimum is raised to it.
    const int w = std::max(kMinWidth, ini.readInteger(kPlacement, QStringLiteral("WIDTH_POUKAZY")));
    const int h = std::max(minHeight, ini.readInteger(kPlacement, QStringLiteral("HEIGHT_POUKAZY")));
    int left = ini.readInteger(kPlacement, QStringLiteral("LEFT_POUKAZY"));
    int top = ini.readInteger(kPlacement, QStringLiteral("TOP_POUKAZY"));
    resize(w, h);
    // A negative stored position centres the window. For example, a screen 1920 wide at x 0 with w
    // 800 gives left 560. Without a primary screen, a 1024×768 area is assumed.
    if (left < 0 || top < 0) {
        const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768);
        left = screen.x() + (screen.width() - w) / 2;
        top = screen.y() + (screen.height() - h) / 2;
    }
    move(left, top);
    // Selects the first voucher, so currentCode and currentPc have a row to work with.
    if (voucherCount() > 0)
        grid->selectRow(0);
}

// The model is detached before the cursor closes, so the view never reads a closed cursor.
TfZoznamPoukazov::~TfZoznamPoukazov() {
    grid->setModel(nullptr);
    cursor_->close();
}

int TfZoznamPoukazov::showModal() { return RunDialog(*this); }

// The voucher form is the module registered under kPoukazv. dynamic_cast yields null when no such
// module exists or it is of another type.
TfPoukazvd* TfZoznamPoukazov::form() {
    return dynamic_cast<TfPoukazvd*>(app_.registry.module(module::kPoukazv));
}

// Called from both closeEvent and reject, so Escape, Späť and closing the window all store the
// position, size and grid view.
void TfZoznamPoukazov::saveGeometrySettings() {
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    ini.writeInteger(kPlacement, QStringLiteral("LEFT_POUKAZY"), x());
    ini.writeInteger(kPlacement, QStringLiteral("TOP_POUKAZY"), y());
    ini.writeInteger(kPlacement, QStringLiteral("WIDTH_POUKAZY"), width());
    ini.writeInteger(kPlacement, QStringLiteral("HEIGHT_POUKAZY"), height());
    SaveView(app_, kListKey, *grid);
}

void TfZoznamPoukazov::closeEvent(QCloseEvent* event) {
    saveGeometrySettings();
    QDialog::closeEvent(event);
}

void TfZoznamPoukazov::reject() {
    saveGeometrySettings();
    QDialog::reject();
}

// A closed cursor counts as an empty batch.
int TfZoznamPoukazov::voucherCount() { return cursor_->isOpen() ? cursor_->recordCount() : 0; }

// Gives the current row's 1-based position, as shown in the row header. It is 0 when the grid is
// empty or no row is current.
int TfZoznamPoukazov::currentPc() const {
    if (!model_ || model_->rowCount() == 0)
        return 0;
    const int row = grid->currentIndex().row();
    return row < 0 ? 0 : row + 1;
}

// Moves the list's own cursor to the grid's current row and reads KOD. A result of 0 means there
// is no voucher, and every command that relies on formOnCurrent then does nothing.
qint64 TfZoznamPoukazov::currentCode() {
    const int row = grid->currentIndex().row();
    if (row < 0 || row >= model_->rowCount() || !cursor_->gotoRecNo(row))
        return 0;
    return cursor_->field(QStringLiteral("KOD")).asInteger();
}

// Re-read, staying on the voucher that was current (or the first one when it is gone).
void TfZoznamPoukazov::reload() { moveTo(currentCode()); }

// Scans all rows after a refresh. A code that is not found, 0 included, falls back to the first
// row, and an empty list selects nothing.
void TfZoznamPoukazov::moveTo(qint64 voucherCode) {
    cursor_->refresh();
    model_->reload();
    for (int r = 0; r < model_->rowCount(); ++r) {
        if (cursor_->gotoRecNo(r) && cursor_->field(QStringLiteral("KOD")).asInteger() == voucherCode) {
            grid->selectRow(r);
            return;
        }
    }
    if (model_->rowCount() > 0)
        grid->selectRow(0);
}

// An index outside 0-2, or an order the cursor rejects, keeps the current order. Otherwise the
// voucher that was current stays current in the new order.
bool TfZoznamPoukazov::setOrderIndex(int order) {
    if (order < 0 || order >= orders().size())
        return false;
    const qint64 code = currentCode();
    if (!cursor_->setOrder(orders()[order]))
        return false;
    order_ = order;
    moveTo(code);
    return true;
}

// The form receives the invoice, the batch, the period's first and last day as prescription and
// dispensing dates, whether it may change data, and the voucher's position within the batch.
void TfZoznamPoukazov::handOver(bool mayChange, int sequenceNumber) {
    VoucherBatchContext c;
    c.invoiceCode = invoice_;
    c.batchCode = batch_;
    c.prescriptionDate = first_;
    c.dispensingDate = last_;
    c.mayChange = mayChange;
    c.sequenceNumber = sequenceNumber;
    form()->setBatchContext(c);
}

// Positions the form's own table on the list's current voucher by KOD. Returns false when there is
// no voucher or form, the table does not open, or no record matches.
bool TfZoznamPoukazov::formOnCurrent() {
    const qint64 code = currentCode();
    TfPoukazvd* f = form();
    return code != 0 && f && f->OpenTable() && FindByKey(f->table(), QStringLiteral("KOD"), code);
}

// beginAddingSeries runs once per command. Each pass numbers the new voucher after those already
// counted, and since moveTo refreshes the cursor, that count grows with each saved voucher.
// leaveBatch follows every AddRecord whatever its result. Only a result of 1 counts as saved, and
// anything else ends the series. With continuous false, at most one voucher is added.
void TfZoznamPoukazov::commandAdd(bool continuous) {
    TfPoukazvd* f = form();
    if (!f)
        return;
    f->beginAddingSeries();
    for (;;) {
        handOver(true, voucherCount() + 1);
        const int saved = f->AddRecord();
        f->leaveBatch();
        if (saved != 1)
            break;
        // Selects the voucher just saved, on which the form's table stands.
        moveTo(f->table().field(QStringLiteral("KOD")).asInteger());
        if (!continuous)
            break;
    }
    // The closing reload keeps the voucher that is now current and picks up any other change the
    // form made.
    reload();
}

void TfZoznamPoukazov::commandCopy() {
    if (!formOnCurrent())
        return;
    TfPoukazvd* f = form();
    // A copy is a new voucher, so it gets the next position after the existing ones.
    handOver(true, voucherCount() + 1);
    const int saved = f->CopyRecord();
    f->leaveBatch();
    // When saved, the grid moves to the record the form's table is on. Otherwise the list is
    // re-read on the voucher that was current.
    if (saved == 1)
        moveTo(f->table().field(QStringLiteral("KOD")).asInteger());
    else
        reload();
}

void TfZoznamPoukazov::commandEdit() {
    if (!formOnCurrent())
        return;
    TfPoukazvd* f = form();
    handOver(true, currentPc());
    const int saved = f->EditRecord();
    f->leaveBatch();
    if (saved == 1)
        moveTo(f->table().field(QStringLiteral("KOD")).asInteger());
    else
        reload();
}

void TfZoznamPoukazov::commandShow() {
    if (!formOnCurrent())
        return;
    TfPoukazvd* f = form();
    // The form gets mayChange false, and the list is not re-read afterwards.
    handOver(false, currentPc());
    f->ShowRecord();
    f->leaveBatch();
}

void TfZoznamPoukazov::commandDelete() {
    if (!formOnCurrent())
        return;
    TfPoukazvd* f = form();
    handOver(true, currentPc());
    // The form's DeleteRecord serves only as the confirmation, where 1 means go ahead. The record
    // is removed below from the form's table, which formOnCurrent left on this voucher.
    const int confirmed = f->DeleteRecord();
    f->leaveBatch();
    if (confirmed != 1)
        return;
    {
        WriteLock lock(*f->table().database());
        // The lock is committed only after remove succeeded. Any failing step shows the form's
        // save error and re-reads the list without changing the order.
        if (!lock.ok() || !f->table().remove() || !lock.commit()) {
            ShowNotice(QStringLiteral("Chyba!"), TfDbForm::saveErrorText(), NoticeKind::Error, this);
            reload();
            return;
        }
    }
    // Back in the default order, on the first voucher.
    (void)cursor_->setOrder(orders()[0]);
    order_ = 0;
    reload();
    if (model_->rowCount() > 0)
        grid->selectRow(0);
}

void TfZoznamPoukazov::commandIndex() {
    // Offers the three orders by caption with order_ preselected. Cancelling keeps the current
    // order.
    TfVolbaIndexu dialog(app_, {QStringLiteral("Kód"), QStringLiteral("Rodné číslo"), QStringLiteral("Priezvisko")},
                         order_, this);
    if (dialog.showModal() != QDialog::Accepted)
        return;
    (void)setOrderIndex(dialog.chosen());
}

void TfZoznamPoukazov::commandSearch() {
    static const QStringList fields = {QStringLiteral("KOD"), QStringLiteral("RODCIS"),
                                       QStringLiteral("PRIEZVISK")};
    static const QStringList labels = {QStringLiteral("Kód:"), QStringLiteral("Rodné číslo:"),
                                       QStringLiteral("Priezvisko:")};
    // The field and label follow order_, at the same positions as in orders().
    TfHladanie dialog(app_, *cursor_, fields[order_], labels[order_], this);
    if (dialog.showModal() != QDialog::Accepted)
        return;
    // The key starts with the invoice and batch codes because every order begins with
    // KODFA;KODDAV, so the typed value is matched only within this batch.
    QVariantList key = {invoice_, batch_};
    key << dialog.key();
    // When no record is found, the grid keeps its row. Otherwise the row selected is the cursor's
    // record number after the model is re-read.
    if (cursor_->findNearest(key)) {
        model_->reload();
        grid->selectRow(cursor_->recNo());
    }
}

// Key presses on the grid and on the buttons are handled by keyPressEvent. Keys it handles are
// consumed, while keys it ignores go on to the watched widget, so arrow keys still move within the
// grid.
bool TfZoznamPoukazov::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("Pridaj"))
        altClick_ = QApplication::keyboardModifiers() & Qt::AltModifier;
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    return QDialog::eventFilter(watched, event);
}

void TfZoznamPoukazov::keyPressEvent(QKeyEvent* event) {
    // Every key counts as handled except in the default branch, which ignores it.
    event->accept();
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F2:
        // Alt+F2: one addition after another; leaving a form unsaved ends them all.
        commandAdd(alt);
        return;
    // Insert always adds a single voucher, even with Alt held.
    case Qt::Key_Insert:
        commandAdd(false);
        return;
    case Qt::Key_F12:
        commandCopy();
        return;
    case Qt::Key_F8:
        commandDelete();
        return;
    case Qt::Key_F6:
        commandEdit();
        return;
    case Qt::Key_F3:
        commandIndex();
        return;
    case Qt::Key_F4:
        commandSearch();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commandShow();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        event->ignore();
        break;
    }
}

// The dialog lives only for the modal run, and its geometry is stored when it closes.
void OpenBatchVoucherList(AppContext& app, qint64 invoiceCode, qint64 batchCode, qint64 batchNumber,
                          QWidget* owner) {
    TfZoznamPoukazov list(app, invoiceCode, batchCode, batchNumber, owner);
    list.showModal();
}

} // namespace vidoraw

#include <QTableWidget>

namespace vidoraw {

TfKlientPoukazy::TfKlientPoukazy(AppContext& app, qint64 clientCode, QWidget* parent)
    : ClientRecordsDialog(app, clientCode, module::kPoukazv, QStringLiteral("Zoznam poukazov"),
                          BirthNumber::Second, parent) {
    // A double click shows the voucher, just as Enter does.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { commandShow(); });
    auto* back = new QPushButton(QStringLiteral("Späť"));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    outer()->addWidget(back, 0, Qt::AlignCenter);
}

// The form table's order is saved before the lookup and restored afterwards, staying on the record
// shown. A code of 0 means no row is current. A code that is not found gets an error notice.
void TfKlientPoukazy::commandShow() {
    const qint64 code = currentCode();
    if (code == 0)
        return;
    auto* f = dynamic_cast<TfPoukazvd*>(app_.registry.module(module::kPoukazv));
    if (!f || !f->OpenTable())
        return;
    Table& t = f->table();
    const QString order = t.order();
    if (!FindByKey(t, QStringLiteral("KOD"), code)) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Poukaz s kódom %1 sa nenašiel!").arg(code),
                   NoticeKind::Error, this);
    } else {
        f->ShowRecord();
    }
    // The bookmark is taken before the order is switched back, so the same record stays current
    // under the restored order.
    const qint64 at = t.bookmark();
    (void)t.setOrder(order);
    (void)t.gotoBookmark(at);
}

void TfKlientPoukazy::keyPressEvent(QKeyEvent* event) {
    // Enter shows a voucher instead of triggering a default button. Other keys go to QDialog,
    // where Escape rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commandShow();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vidoraw
