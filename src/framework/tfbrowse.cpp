/*
 * Shows a module's table as a modal list with thirteen command buttons, an order box and an
 * incremental search field. Browse ties the dialog to a TfDbForm module for one run: it opens the
 * table, fills TableModel and restores placement and order from VIDORAW.INI. It then runs the
 * dialog, and on close saves these settings and detaches. The grid's current row and the table's
 * current record are kept together both ways: currentRowChanged moves the table, and
 * syncGridToTable moves the grid. LookupOrPick uses the list to fill a key and name pair of line
 * edits.
 */
#include "framework/tfbrowse.h"

#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "core/values.h"
#include "framework/cp1250input.h"
#include "framework/grids.h"
#include "framework/helppages.h"
#include "framework/orderdialogs.h"
#include "framework/stringsearch.h"
#include "framework/views.h"
#include "framework/tablemodel.h"
#include "framework/tfdbform.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace vidoraw {

namespace {

// Caption and status hint of each button, in panel order; index i here, in kSlotOf and in buttons
// always means the same button.
struct ButtonText {
    const char* caption;
    const char* hint;
};
const ButtonText kButtons[13] = {
    {"Pridaj", "Pridanie nového záznamu"},
    {"Kópia", "Pridanie nového záznamu"},
    {"Zmaž", "Zmazanie aktuálneho záznamu"},
    {"Oprav", "Oprava aktuálneho záznamu"},
    {"Index", "Nastavenie usporiadania zoznamu"},
    {"Hľadaj", "Hľadanie v zozname podľa aktuálneho indexu"},
    {"Ukáž", "Zobrazenie aktuálneho záznamu"},
    {"Tlač", "Tlač zoznamu"},
    {"Vyber", "Výber aktuálneho záznamu"},
    {"Späť", "Ukončenie prezerania zoznamu"},
    {"Pomoc", "Zobrazenie nápovedných textov"},
    {"Iné", "Ďalšie možnosti"},
    {"Filter", ""},
};
// Visible button -> slot.
const TfBrowse::Slot kSlotOf[13] = {
    TfBrowse::sPridaj, TfBrowse::sKopia, TfBrowse::sZmaz,  TfBrowse::sOprav, TfBrowse::sIndex,
    TfBrowse::sHladaj, TfBrowse::sUkaz,  TfBrowse::sTlac,  TfBrowse::sVyber, TfBrowse::sSpat,
    TfBrowse::sUnused1, TfBrowse::sUnused2, TfBrowse::sFilter};
// Button width before fonts are taken into account, and the smallest window size taken from
// VIDORAW.INI; the dialog's own minimum of 638 × 346 still applies on top.
constexpr int kButtonWidth = 45;
constexpr int kMinWidth = 608;
constexpr int kMinHeight = 317;

// Section of VIDORAW.INI holding the LEFT, TOP, WIDTH, HEIGHT and INDEX keys, each followed by the
// module number.
const QString kPlacement = QStringLiteral("POLOHA");

// The selected (current) row takes the model's colours too, not the style's highlight.
class RowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Sets the colours in the active and inactive groups alike, so the row looks the same when the
    // dialog loses focus; a role the model leaves invalid keeps the style's colour.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        const QVariant background = index.data(Qt::BackgroundRole);
        const QVariant text = index.data(Qt::ForegroundRole);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            if (background.isValid())
                option->palette.setColor(g, QPalette::Highlight, background.value<QColor>());
            if (text.isValid())
                option->palette.setColor(g, QPalette::HighlightedText, text.value<QColor>());
        }
    }
};

} // namespace

// The current row is white on blue, or yellow on blue when flagged. A flagged row that is not
// current is red on yellow. Other rows alternate the two configured pairs: row 0 takes
// background1/text1 and row 1 takes background2/text2.
TableModel::RowColours ListRowColours(const ListColours& colours, int row, bool current,
                                      bool flagged) {
    if (current)
        return {QColor(0, 0, 255), flagged ? QColor(255, 255, 0) : QColor(255, 255, 255)};
    if (flagged)
        return {QColor(255, 255, 0), QColor(255, 0, 0)};
    if (row % 2 == 0)
        return {colours.background1, colours.text1};
    return {colours.background2, colours.text2};
}

// Red background and yellow text, used for a cell that the list's markCell test rejects.
TableModel::RowColours MarkedCellColours() { return {QColor(255, 0, 0), QColor(255, 255, 0)}; }

// Every slot starts as AsComputed, so UpdateButtons' own rules decide each button unless a caller
// sets that slot to Enable or Disable.
TfBrowse::ButtonStates TfBrowse::DefaultButtons() {
    ButtonStates s;
    s.fill(ButtonState::AsComputed);
    return s;
}

// Builds the widgets once; no module is bound until Browse runs, so the handlers check module_
// first. Without a parent, the main window becomes the parent.
TfBrowse::TfBrowse(AppContext& app, QWidget* parent)
    : QDialog(parent ? parent : app.mainWindow), app_(app) {
    setMinimumSize(638, 346);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setFixedHeight(34);
    for (int i = 0; i < 13; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kButtons[i].caption), buttonPanel_);
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        b->setStatusTip(QString::fromUtf8(kButtons[i].hint));
        // Buttons take no focus and are not auto-default, so keys stay with the grid and Enter
        // reaches keyPressEvent instead of pressing a button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        buttons[size_t(i)] = b;
    }
    layout->addWidget(buttonPanel_);

    grid = new ListGrid(this);
    model = new TableModel(this);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    // Every row has a fixed height of one text line plus 4 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);
    // Both the grid and its viewport are filtered: keys arrive on the grid and mouse clicks on the
    // viewport (see eventFilter).
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    grid->setItemDelegate(new RowPainter(grid));
    layout->addWidget(grid, 1);
    // The model asks this for each row it paints. A row is flagged when the list's flag field
    // holds "A", and the current row is read from the grid at paint time.
    model->rowColours = [this](int row) {
        bool flagged = false;
        if (module_ && flagField_ >= 0)
            flagged = module_->table().valueAt(row, flagField_).toString() == QLatin1String("A");
        return ListRowColours(app_.listColours, row, row == grid->currentIndex().row(), flagged);
    };
    // A cell gets the marked colours only in the column whose field matches markField (ignoring
    // case), and only when markCell returns false for that row's value; otherwise the row colours
    // apply.
    model->cellColours = [this](int row, int column) -> std::optional<TableModel::RowColours> {
        if (!module_ || markedField_ < 0 || !list_.markCell ||
            model->fieldAt(column).compare(list_.markField, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        if (list_.markCell(module_->table().valueAt(row, markedField_).toString()))
            return std::nullopt;
        return MarkedCellColours();
    };
    // A row the user moves to becomes the table's current record: commands act on it.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                // number_ is -1 whenever the list is not running, so row changes made while the
                // model is detached after the dialog ends never move the table.
                if (!module_ || !now.isValid() || number_ < 0)
                    return;
                Table& t = module_->table();
                if (t.recNo() != now.row())
                    t.gotoRecNo(now.row());
            });

    lServer = new QLabel(this);
    lServer->setWordWrap(true);
    lServer->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    lServer->hide();
    layout->addWidget(lServer);

    auto* bottom = new QHBoxLayout;
    lIndex = new QLabel(QStringLiteral("Index :"), this);
    cbIndex = new QComboBox(this);
    cbIndex->setMinimumWidth(180);
    lIndex->setBuddy(cbIndex);
    lHladanie = new QLabel(QStringLiteral("Hľadanie :"), this);
    eHladanie = new QLineEdit(this);
    AcceptOnlyCp1250(eHladanie);
    lHladanie->setBuddy(eHladanie);
    eHladanie->installEventFilter(this);
    cbIndex->installEventFilter(this);
    bottom->addWidget(lIndex);
    bottom->addWidget(cbIndex);
    bottom->addSpacing(12);
    bottom->addWidget(lHladanie);
    bottom->addWidget(eHladanie, 1);
    layout->addLayout(bottom);

    connect(buttons[0], &QPushButton::clicked, this, &TfBrowse::commandAdd);
    connect(buttons[1], &QPushButton::clicked, this, &TfBrowse::commandCopy);
    // Holding Alt while clicking Delete asks to delete all records instead of the current one.
    connect(buttons[2], &QPushButton::clicked, this, [this] {
        if (QApplication::keyboardModifiers() & Qt::AltModifier)
            commandDeleteAll();
        else
            commandDelete();
    });
    connect(buttons[3], &QPushButton::clicked, this, &TfBrowse::commandEdit);
    connect(buttons[4], &QPushButton::clicked, this, &TfBrowse::commandIndex);
    connect(buttons[5], &QPushButton::clicked, this, &TfBrowse::commandSearch);
    connect(buttons[6], &QPushButton::clicked, this, &TfBrowse::commandShow);
    connect(buttons[7], &QPushButton::clicked, this, &TfBrowse::commandPrint);
    connect(buttons[8], &QPushButton::clicked, this, &TfBrowse::commandPick);
    connect(buttons[9], &QPushButton::clicked, this, &TfBrowse::commandBack);
    connect(buttons[11], &QPushButton::clicked, this, &TfBrowse::commandOther);
    connect(buttons[12], &QPushButton::clicked, this, &TfBrowse::commandFilter);
    // The list's page of the manual, which also lists the keys of every list.
    connect(buttons[10], &QPushButton::clicked, this, [this] { ShowHelp(this); });

    connect(cbIndex, &QComboBox::activated, this, &TfBrowse::selectOrder);
    connect(eHladanie, &QLineEdit::textEdited, this, &TfBrowse::incrementalSearch);
    connect(eHladanie, &QLineEdit::textEdited, this, &TfBrowse::choiceMade);
    // A double click picks the row when Pick is enabled and shows it otherwise, without the wait
    // for a choice that Enter respects.
    connect(grid, &QTableView::doubleClicked, this, [this] {
        if (button(sVyber)->isEnabled())
            commandPick();
        else
            commandShow();
    });
    // The refresh timer fires every 10 s; Browse starts it before the dialog runs and stops it
    // afterwards.
    refreshTimer_.setInterval(10000);
    connect(&refreshTimer_, &QTimer::timeout, this, &TfBrowse::RefreshStep);
}

TfBrowse::~TfBrowse() = default;

TfDbForm* TfBrowse::module() const { return module_; }

// Searches the 13 buttons for the slot; returns nullptr for a slot that no button maps to.
QPushButton* TfBrowse::button(Slot s) const {
    for (int i = 0; i < 13; ++i)
        if (kSlotOf[i] == s)
            return buttons[size_t(i)];
    return nullptr;
}

// Lays out the 13 buttons in one row with equal gaps; it runs again on every resize.
void TfBrowse::layoutButtons() {
    // 45 pixels each, or what the captions need in a larger font.
    int bw = kButtonWidth;
    for (QPushButton* b : buttons)
        bw = std::max(bw, b->fontMetrics().horizontalAdvance(b->text()) + 12);
    const int w = buttonPanel_->width();
    // Example: with a 700-pixel panel the cap is (700 − 28) / 13 = 51, so 45-pixel buttons keep
    // their width; 30 pixels is the floor.
    bw = std::min(bw, std::max(30, (w - 14 * 2) / 13)); // all thirteen stay visible
    // The space left is split into 14 gaps, one before each button and one after the last: (700 −
    // 13 × 45) / 14 = 8, which puts button k at 8(k + 1) + 45k, the last running from 644 to 689.
    const int gap = std::max(0, (w - 13 * bw) / 14);
    for (int k = 0; k < 13; ++k)
        buttons[size_t(k)]->setGeometry(gap * (k + 1) + bw * k, 4, bw, 26);
}

void TfBrowse::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutButtons();
}

// Reads size and position saved under this module's number, so number_ must already be set. Width
// and height are raised to at least 608 × 317 and to the dialog's minimum.
void TfBrowse::restoreWindowState() {
    IniFile ini(QStringLiteral("VIDORAW.INI"));
    const QString n = QString::number(number_);
    int width = std::max(kMinWidth, ini.readInteger(kPlacement, "WIDTH" + n, kMinWidth));
    int height = std::max(kMinHeight, ini.readInteger(kPlacement, "HEIGHT" + n, kMinHeight));
    resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
    int left = ini.readInteger(kPlacement, "LEFT" + n, -1);
    int top = ini.readInteger(kPlacement, "TOP" + n, -1);
    const QRect screen = (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
                             ->availableGeometry();
    // With no saved position (either coordinate at its default of -1), the window is centred on
    // the parent's screen, or on the primary screen when there is no parent.
    if (left < 0 || top < 0) {
        left = screen.left() + std::max(0, (screen.width() - this->width()) / 2);
        top = screen.top() + std::max(0, (screen.height() - this->height()) / 2);
    }
    move(left, top);
}

// Writes the keys restoreWindowState reads, plus the combo index of the chosen order; number_ must
// still hold the module number.
void TfBrowse::saveWindowState() {
    IniFile ini(QStringLiteral("VIDORAW.INI"));
    const QString n = QString::number(number_);
    ini.writeInteger(kPlacement, "LEFT" + n, x());
    ini.writeInteger(kPlacement, "TOP" + n, y());
    ini.writeInteger(kPlacement, "WIDTH" + n, width());
    ini.writeInteger(kPlacement, "HEIGHT" + n, height());
    ini.writeInteger(kPlacement, "INDEX" + n, cbIndex->currentIndex());
}

// Runs the list modally for one module and returns whether a record was picked. The order of steps
// matters. number_ is set before placement is read, and the table is opened before field positions
// are looked up. Buttons and column widths are set before the dialog runs, and every link to the
// module is undone after it. A module that is not a TfDbForm, or whose table fails to open,
// returns false without showing anything.
bool TfBrowse::Browse(int moduleNumber, const ButtonStates& states, bool selectionAllowed) {
    picked = false;
    RecordModule* rm = app_.registry.module(moduleNumber);
    module_ = dynamic_cast<TfDbForm*>(rm);
    if (!module_)
        return false;
    number_ = moduleNumber;
    restoreWindowState();
    module_->prepareList();
    list_ = module_->list;
    if (!module_->OpenTable()) {
        // Unbinds the browser again and lets the module undo prepareList.
        number_ = -1;
        module_->listClosed();
        return false;
    }
    setWindowTitle(caption());
    Table& t = module_->table();
    // Field positions are looked up once per run; an empty name gives -1, which turns flagging or
    // marking off.
    flagField_ = list_.flagField.isEmpty() ? -1 : t.fieldIndex(list_.flagField);
    markedField_ = list_.markField.isEmpty() ? -1 : t.fieldIndex(list_.markField);
    model->setTable(&t, list_.columnFields);
    // The list's own titles cover the first columns; later columns take the module's columnCaption
    // when it returns one.
    for (int c = 0; c < list_.columnTitles.size() && c < model->columnCount(); ++c)
        model->setHeaderTitle(c, list_.columnTitles[c]);
    // Readable titles instead of field names; a view the user saved still replaces them.
    for (int c = int(list_.columnTitles.size()); c < model->columnCount(); ++c) {
        const QString title = module_->columnCaption(model->fieldAt(c));
        if (!title.isEmpty())
            model->setHeaderTitle(c, title);
    }
    const IndexDefs indexes = app_.db ? app_.db->indexDefs(t.tableName()) : IndexDefs();

    cbIndex->clear();
    // Offers only as many order entries as both the list defines and the table has indexes; with
    // none, the order box and the search field are disabled.
    const int entries = int(std::min(list_.orderTitles.size(), indexes.size()));
    for (int i = 0; i < entries; ++i)
        cbIndex->addItem(list_.orderTitles[i]);
    const bool anyOrder = entries > 0;
    cbIndex->setEnabled(anyOrder);
    eHladanie->setEnabled(anyOrder);
    cbIndex->setCurrentIndex(-1);
    // The combo shows the entry whose fields match the table's current order, compared as a
    // ;-joined list ignoring case; with no match it stays blank.
    const QStringList current = SplitFieldList(t.order());
    for (int i = 0; i < entries; ++i)
        if (SplitFieldList(list_.orderFields.value(i)).join(';').toUpper() ==
            current.join(';').toUpper())
            cbIndex->setCurrentIndex(i);
    eHladanie->clear();
    // A saved order choice within range replaces that entry and is applied to the table through
    // selectOrder.
    const int saved = IniFile(QStringLiteral("VIDORAW.INI"))
                          .readInteger(kPlacement, "INDEX" + QString::number(number_), 0);
    if (saved >= 0 && saved < entries) {
        cbIndex->setCurrentIndex(saved);
        selectOrder(saved);
    }

    selectionAllowed_ = selectionAllowed;
    states_ = states;
    // A module without hand entry gets Add, Copy and Delete disabled whatever the caller asked;
    // Filter follows filtersAllowed alone.
    if (!module_->handEntryAllowed)
        for (Slot s : {sPridaj, sKopia, sZmaz})
            states_[s] = ButtonState::Disable;
    states_[sFilter] = module_->filtersAllowed ? ButtonState::Enable : ButtonState::Disable;
    UpdateButtons();
    syncGridToTable();
    if (!app_.listFont.isEmpty())
        grid->setFont(QFont(app_.listFont));
    // Columns as wide as their field can be (a long text at most 40 characters) or their title.
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        const int fi = t.fieldIndex(model->fieldAt(c));
        const FieldDef& def = t.fieldDefs()[fi];
        // Width in characters: text fields use their size kept within 2 to 30, dates 10 and other
        // types 8. The column gets the wider of that and its title, plus 16 pixels, where one
        // character is the larger of the average width and the width of "0".
        const int chars = def.isText() ? std::clamp(def.size, 2, 30) : def.type == 'D' ? 10 : 8;
        const int title = fm.horizontalAdvance(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        const int perChar = std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
        grid->setColumnWidth(c, std::max(title, perChar * chars) + 16);
    }
    const bool views = app_.registry.hasFactory(4);
    // When factory 4 is registered, the saved view is applied over the widths set above.
    if (views)
        ApplyView(app_, module_->listKey(), *grid);
    // Widths are recorded after the view is applied, so only a change the user makes while the
    // dialog is open counts as resized below.
    widthsAtShow_.clear();
    for (int c = 0; c < model->columnCount(); ++c)
        widthsAtShow_ << grid->columnWidth(c);
    refreshTimer_.start();
    grid->setFocus();
    UpdateButtons();

    // Blocks until pick, back or close; the timer, the commands and the searches all run inside
    // this loop.
    RunDialog(*this);

    awaitingChoice_ = false;
    refreshTimer_.stop();
    bool resized = false;
    // The view is saved only when some column's width differs from its width when the list was
    // shown.
    for (int c = 0; c < model->columnCount() && c < widthsAtShow_.size(); ++c)
        resized = resized || grid->columnWidth(c) != widthsAtShow_[c];
    if (views && resized)
        SaveView(app_, module_->listKey(), *grid);
    saveWindowState();
    // From here on the browser is unbound: the row-change handler and filterChanged ignore events,
    // and the model no longer holds the table.
    number_ = -1;
    model->setTable(nullptr);
    flagField_ = markedField_ = -1;
    if (module_)
        module_->listClosed();
    return picked;
}

// Adds the filter note to the list title while the module reports a user filter.
QString TfBrowse::caption() const {
    const bool filtered = module_ && module_->userFiltered();
    return filtered ? list_.listTitle + QStringLiteral(" - Použitý filter") : list_.listTitle;
}

// Brings the rows, the grid position, the buttons and the title up to date after a filter change;
// it does nothing while the list is not running.
void TfBrowse::filterChanged() {
    if (!module_ || number_ < 0)
        return;
    model->reload();
    syncGridToTable();
    UpdateButtons();
    setWindowTitle(caption());
}

// Computes each button from the table, then applies states_: a slot set to Enable or Disable
// overrides the computed state, and Filter follows only its own state. The Help and Other buttons
// (mapped to sUnused1 and sUnused2) are never changed here.
void TfBrowse::UpdateButtons() {
    if (!module_)
        return;
    Table& t = module_->table();
    for (Slot s : {sPridaj, sZmaz, sOprav, sIndex, sHladaj, sUkaz, sTlac, sVyber, sSpat})
        button(s)->setEnabled(true);
    // An empty table disables every command that needs a record; Index and Search also need at
    // least one index defined for the table.
    const bool empty = IsTableEmpty(t);
    const bool hasIndexes = app_.db && !app_.db->indexDefs(t.tableName()).isEmpty();
    if (empty) {
        for (Slot s : {sOprav, sZmaz, sIndex, sHladaj, sUkaz, sTlac, sKopia})
            button(s)->setEnabled(false);
    } else {
        for (Slot s : {sOprav, sZmaz, sUkaz, sTlac, sKopia})
            button(s)->setEnabled(true);
        button(sIndex)->setEnabled(hasIndexes);
        button(sHladaj)->setEnabled(hasIndexes);
    }
    // Pick needs picking to be allowed, at least one record, and no pending wait for the user's
    // choice.
    button(sVyber)->setEnabled(selectionAllowed_ && !empty && !awaitingChoice_);
    for (int i = 0; i < 13; ++i) {
        const Slot s = kSlotOf[i];
        if (s == sUnused1 || s == sUnused2)
            continue;
        const ButtonState v = states_[s];
        if (s == sFilter)
            buttons[size_t(i)]->setEnabled(v == ButtonState::Enable);
        else if (v != ButtonState::AsComputed)
            buttons[size_t(i)]->setEnabled(v == ButtonState::Enable);
    }
}

// Moves the grid onto the table's current record, keeping the current column (0 when there is
// none); a record number outside the model's rows leaves the grid as it is.
void TfBrowse::syncGridToTable() {
    if (!module_)
        return;
    Table& t = module_->table();
    const int row = t.recNo();
    if (row >= 0 && row < model->rowCount()) {
        const QModelIndex at = model->index(row, std::max(0, grid->currentIndex().column()));
        grid->setCurrentIndex(at);
        grid->scrollTo(at);
    }
}

// Rereads the table and the model and puts the grid back on the current record. The server warning
// appears when a refresh fails and is hidden by the first refresh that succeeds.
void TfBrowse::RefreshStep() {
    if (!module_)
        return;
    Table& t = module_->table();
    t.refresh();
    model->reload();
    syncGridToTable();
    if (!t.lastSyncFailed()) {
        lServer->hide();
    } else if (lServer->isHidden()) {
        // Said once per loss, with the time it began; the timer keeps trying.
        lServer->setText(QStringLiteral("Server databázy neodpovedá (od %1). Zoznam ukazuje "
                                        "naposledy načítané údaje a obnoví sa sám, keď server "
                                        "odpovie.")
                             .arg(QTime::currentTime().toString(QStringLiteral("H:mm"))));
        lServer->show();
    }
}

// Wraps a record command. The module learns its owner browser and centres over it, and the table
// is refreshed before the command, so it acts on current data, and again after. Edit and delete
// pass stopTimer, so no timed refresh runs while they work; the timer restarts only while the list
// is still open (number_ >= 0).
void TfBrowse::runRecordCommand(const std::function<void()>& op, bool stopTimer) {
    if (!module_)
        return;
    if (stopTimer)
        refreshTimer_.stop();
    module_->ownerBrowser = this;
    module_->centreOver(this);
    RefreshStep();
    op();
    // The save moved the table onto its record; the grid follows it there.
    RefreshStep();
    UpdateButtons();
    if (stopTimer && number_ >= 0)
        refreshTimer_.start();
}

void TfBrowse::commandAdd() {
    if (button(sPridaj)->isEnabled())
        runRecordCommand([this] { module_->AddRecord(); }, false);
}

void TfBrowse::commandCopy() {
    if (button(sKopia)->isEnabled())
        runRecordCommand([this] { module_->CopyRecord(); }, false);
}

void TfBrowse::commandEdit() {
    if (button(sOprav)->isEnabled())
        runRecordCommand([this] { module_->EditRecord(); }, true);
}

void TfBrowse::commandShow() {
    if (button(sUkaz)->isEnabled())
        runRecordCommand([this] { module_->ShowRecord(); }, false);
}

// Removes the current record in its own write transaction; a failing step shows its message and
// returns false without committing.
bool TfBrowse::removeWithLock() {
    Database* db = module_->table().database();
    WriteLock lock(*db);
    if (!lock.ok()) {
        ShowNotice(QStringLiteral("Chyba!"), lock.error(), NoticeKind::Error, this);
        return false;
    }
    if (!module_->removeCurrentRecord()) {
        ShowNotice(QStringLiteral("Chyba!"), module_->removeErrorText(), NoticeKind::Error, this);
        return false;
    }
    if (!lock.commit()) {
        ShowNotice(QStringLiteral("Chyba!"), lock.error(), NoticeKind::Error, this);
        return false;
    }
    return true;
}

void TfBrowse::commandDelete() {
    if (!button(sZmaz)->isEnabled())
        return;
    runRecordCommand(
        [this] {
            if (IsTableEmpty(module_->table()))
                return;
            // The record is removed only when the module's DeleteRecord returns 1.
            if (module_->DeleteRecord() == 1)
                removeWithLock();
        },
        true);
}

// Deleting all records is allowed only for user code "1", only when the module permits deletion
// and Delete is enabled, and only after two confirmations that both return 1.
void TfBrowse::commandDeleteAll() {
    if (!module_ || !button(sZmaz)->isEnabled() || app_.userCode != QLatin1String("1") ||
        !module_->deletionAllowed())
        return;
    Table& t = module_->table();
    runRecordCommand(
        [&] {
            const int n = t.recordCount();
            if (n == 0)
                return;
            if (AskConfirm(QStringLiteral("Mám naozaj vymazať všetky záznamy(%1)?").arg(n), this) != 1 ||
                AskConfirm(QStringLiteral("Ste si naozaj istí, že mám vymazať všetky záznamy(%1)?")
                               .arg(n),
                           this) != 1)
                return;
            WriteLock lock(*t.database());
            if (!lock.ok()) {
                ShowNotice(QStringLiteral("Chyba!"), lock.error(), NoticeKind::Error, this);
                return;
            }
            int count = 0;
            t.first();
            // Removes the current record until none remain, counting each one; the count is
            // reported only after the commit succeeds.
            while (t.recordCount() > 0) {
                if (!module_->removeCurrentRecord()) {
                    ShowNotice(QStringLiteral("Chyba!"), module_->removeErrorText(),
                               NoticeKind::Error, this);
                    return; // the lock rolls everything back
                }
                ++count;
            }
            if (!lock.commit()) {
                ShowNotice(QStringLiteral("Chyba!"), lock.error(), NoticeKind::Error, this);
                return;
            }
            ShowNotice(QStringLiteral("Oznam"),
                       QStringLiteral("Mazanie záznamov je ukončené, vymazali sme: %1 záznamov!")
                           .arg(count),
                       NoticeKind::Information, this);
        },
        true);
}

// Sets picked and closes with Accepted; Browse then returns picked.
void TfBrowse::commandPick() {
    if (!button(sVyber)->isEnabled())
        return;
    picked = true;
    done(QDialog::Accepted);
}

// Ends the wait for the user's choice and recomputes the buttons, which enables Pick again where
// it is allowed.
void TfBrowse::choiceMade() {
    if (!awaitingChoice_)
        return;
    awaitingChoice_ = false;
    UpdateButtons();
}

void TfBrowse::commandBack() {
    picked = false;
    done(QDialog::Rejected);
}

// A close through QDialog's reject path goes through commandBack, so picked ends false.
void TfBrowse::reject() { commandBack(); }

// Offers the order titles in a dialog that starts on the current entry, or the first when none is
// chosen; a chosen entry is shown in the combo and applied.
void TfBrowse::commandIndex() {
    if (!button(sIndex)->isEnabled() || !module_ || cbIndex->count() == 0)
        return;
    QStringList titles;
    for (int i = 0; i < cbIndex->count(); ++i)
        titles << cbIndex->itemText(i);
    TfVolbaIndexu dialog(app_, titles, std::max(0, cbIndex->currentIndex()), this);
    if (dialog.showModal() == QDialog::Accepted && dialog.chosen() >= 0) {
        cbIndex->setCurrentIndex(dialog.chosen());
        selectOrder(dialog.chosen());
    }
}

void TfBrowse::commandSearch() {
    if (!button(sHladaj)->isEnabled() || !module_)
        return;
    const int entry = cbIndex->currentIndex();
    Table& t = module_->table();
    // With no order entry chosen, the search uses the table's own order and shows its field list
    // as labels.
    const QString fields = entry >= 0 ? list_.orderFields.value(entry) : t.order();
    const QString labels = entry >= 0 ? list_.searchLabels.value(entry) : fields;
    TfHladanie dialog(app_, t, fields, labels, this);
    if (dialog.showModal() == QDialog::Accepted) {
        // The dialog checked the key; not found leaves the list on its last row.
        (void)t.findNearest(dialog.key());
        syncGridToTable();
        choiceMade();
    }
}

void TfBrowse::commandPrint() {
    if (button(sTlac)->isEnabled() && module_)
        module_->PrintList(this, extraHeading);
}

void TfBrowse::commandOther() {
    if (!module_)
        return;
    QPushButton* b = buttons[11];
    module_->PopupOtherMenu(b->mapToGlobal(b->rect().center()), this);
}

void TfBrowse::commandPopup() {
    if (!module_)
        return;
    // Under the current cell, as a right click there would open it.
    QPoint at = grid->viewport()->rect().center();
    if (grid->currentIndex().isValid())
        at = grid->visualRect(grid->currentIndex()).bottomLeft();
    module_->PopupKeyboardMenu(grid->viewport()->mapToGlobal(at), this);
}

// Opens the filter menu at the centre of the Filter button, but only while that button is enabled.
void TfBrowse::commandFilter() {
    QPushButton* b = buttons[12];
    if (module_ && b->isEnabled())
        module_->PopupFilterMenu(b->mapToGlobal(b->rect().center()), this);
}

// Finds the next cell whose displayed text, after the dialog's prepare, contains the prepared
// search text. The search starts just after the current cell and runs to the end of the list
// without wrapping. A hit moves both the table and the grid to that cell.
void TfBrowse::commandFindText() {
    if (!module_ || model->rowCount() == 0)
        return;
    TfHladajRetazec dialog(app_, this);
    if (dialog.showModal() != QDialog::Accepted)
        return;
    const QString wanted = dialog.prepare(dialog.eRetazec->text());
    Table& t = module_->table();
    // Columns in the order the user sees them (a view may have moved them).
    const QHeaderView* header = grid->horizontalHeader();
    const int startRow = std::max(0, grid->currentIndex().row());
    // Example: a current cell at visual column 2 of row 5 starts the search at row 5, visual
    // column 3; each later row starts at visual column 0.
    int visual = grid->currentIndex().isValid() ? header->visualIndex(grid->currentIndex().column()) + 1
                                                : 0;
    for (int row = startRow; row < model->rowCount(); ++row, visual = 0) {
        for (; visual < model->columnCount(); ++visual) {
            const int column = header->logicalIndex(visual);
            // Hidden columns are skipped, so only a visible cell can match.
            if (grid->isColumnHidden(column))
                continue;
            const QString cell = model->data(model->index(row, column), Qt::DisplayRole).toString();
            if (dialog.prepare(cell).contains(wanted)) {
                t.gotoRecNo(row);
                grid->setCurrentIndex(model->index(row, column));
                grid->scrollTo(grid->currentIndex());
                return;
            }
        }
    }
    ShowNotice(QStringLiteral("Oznam"), QStringLiteral(" Ďalší výskyt neexistuje. "),
               NoticeKind::Information, this);
}

// Saves the grid's current layout first, so the view editor starts from what the user sees; the
// edited view is applied only when the editor is accepted.
void TfBrowse::commandSetView() {
    if (!module_)
        return;
    SaveView(app_, module_->listKey(), *grid);
    auto* editor = dynamic_cast<TfPohladd*>(app_.registry.module(module::kPohlad));
    if (!editor)
        return;
    editor->prepareEditor(*module_, *grid);
    if (editor->showModal() == QDialog::Accepted)
        ApplyView(app_, module_->listKey(), *grid);
}

// Switches the table to the order of a list entry, using the index whose fields match it ignoring
// case. With no match the table's first index is used, and with no index at all the entry's fields
// as given.
void TfBrowse::selectOrder(int entry) {
    if (!module_ || entry < 0 || entry >= list_.orderFields.size())
        return;
    Table& t = module_->table();
    const QStringList wanted = SplitFieldList(list_.orderFields[entry]);
    const IndexDefs indexes = app_.db->indexDefs(t.tableName());
    QStringList fields = indexes.isEmpty() ? wanted : indexes.first().fields;
    for (const IndexDef& d : indexes) {
        if (d.fields.join(';').toUpper() == wanted.join(';').toUpper()) {
            fields = d.fields;
            break;
        }
    }
    if (!t.setOrder(fields.join(';'))) {
        ShowNotice(QStringLiteral("Chyba"), t.lastError(), NoticeKind::Error, this);
        return;
    }
    model->reload();
    syncGridToTable();
    eHladanie->clear();
    // Incremental search works on one field only, so the search field is enabled only for a
    // single-field order.
    eHladanie->setEnabled(fields.size() == 1);
    grid->setFocus();
}

// Moves the table to the nearest record for the typed text, used as a key of the single order
// field; a multi-field or unknown order does nothing. The text is checked and shaped by field type
// first.
void TfBrowse::incrementalSearch(const QString& typed) {
    if (!module_)
        return;
    Table& t = module_->table();
    const QStringList order = SplitFieldList(t.order());
    if (order.size() != 1)
        return;
    const int fi = t.fieldIndex(order.first());
    if (fi < 0)
        return;
    const char type = t.fieldDefs()[fi].type;
    QVariant key;
    // An 'F' field takes only decimal text, normalised; anything else beeps and leaves the
    // position unchanged.
    if (type == 'F') {
        QString copy = typed;
        if (!IsDecimalText(copy)) {
            QApplication::beep();
            return;
        }
        key = NormalizeDecimal(copy);
    } else if (type == 'D') {
        // Date separators are normalised in the edit itself, with the cursor kept where it was.
        const QString normal = NormalizeDateSeparators(typed);
        if (normal != typed) {
            const int pos = eHladanie->cursorPosition();
            eHladanie->setText(normal);
            eHladanie->setCursorPosition(pos);
        }
        double days = 0;
        // A date that does not parse yet searches for today's date.
        key = ParseDate(normal, days) ? DateFromDays(days) : QDate::currentDate();
    } else if (type == 'I' || type == 'N') {
        // 'I' and 'N' fields take only integer text, trimmed; anything else beeps.
        QString copy = typed;
        if (!IsIntegerText(copy)) {
            QApplication::beep();
            return;
        }
        key = copy.trimmed();
    } else {
        key = typed;
    }
    (void)t.findNearest({key}); // the nearest row or the last one: either way the list follows
    syncGridToTable();
}

// Function keys mirror the buttons: F2 or Insert adds, F12 copies, F8 deletes, F6 edits, F3
// chooses the order, F4 searches, F10 prints, F7 picks, F5 opens Other, F9 opens the filter menu
// and Escape goes back. Most commands check their own button's state themselves.
void TfBrowse::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool alt = mods & Qt::AltModifier;
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_Insert:
        commandAdd();
        return;
    case Qt::Key_F12:
        commandCopy();
        return;
    case Qt::Key_F8:
        // Alt+F8 deletes the current record first, then offers to delete all of them.
        commandDelete();
        if (alt)
            commandDeleteAll();
        return;
    case Qt::Key_F6:
        commandEdit();
        return;
    case Qt::Key_F3:
        commandIndex();
        return;
    case Qt::Key_F4:
        // Alt+F4 does nothing in this handler.
        if (!alt)
            commandSearch();
        return;
    case Qt::Key_F10:
        if (mods & Qt::ShiftModifier)
            commandPopup();
        else
            commandPrint();
        return;
    case Qt::Key_Menu:
        commandPopup();
        return;
    case Qt::Key_F7:
        commandPick();
        return;
    case Qt::Key_F5:
        commandOther();
        return;
    case Qt::Key_F9:
        commandFilter();
        return;
    case Qt::Key_Escape:
        commandBack();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // choiceMade ends this wait once the user moves, types or clicks in the list.
        if (selectionAllowed_ && awaitingChoice_)
            return; // the row the list opened on is no choice of the user's
        if (button(sVyber)->isEnabled())
            commandPick();
        else
            commandShow();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Keys on the grid and mouse presses on its viewport end the wait for a choice. Backspace clears
// the search field, and the menu keys and right or middle button releases open the module's menus;
// all of these are consumed.
bool TfBrowse::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == grid) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        if (k->key() == Qt::Key_Backspace) {
            eHladanie->clear();
            return true;
        }
        if (MovesInList(k->key()))
            choiceMade(); // the user moves: the row he lands on is his choice
        if (k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier))) {
            commandPopup();
            return true;
        }
        // A printable key without Ctrl or Alt is added to the search field and searched at once,
        // as if typed there; it is consumed, so the grid does not react to it as well.
        if (!text.isEmpty() && text[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            eHladanie->isEnabled()) {
            eHladanie->insert(text);
            incrementalSearch(eHladanie->text());
            choiceMade();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == grid->viewport())
        choiceMade();
    if (event->type() == QEvent::MouseButtonRelease && watched == grid->viewport() && module_) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            module_->PopupOtherMenu(m->globalPosition().toPoint(), this);
            return true;
        }
        if (m->button() == Qt::MiddleButton) {
            module_->PopupFilterMenu(m->globalPosition().toPoint(), this);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && watched == grid) {
        // The grid's current row is the table's current record.
    }
    return QDialog::eventFilter(watched, event);
}

// Fills a key edit and a name edit from a module's table. In a lookup mode, a key that is found
// only fills the name and returns true without showing a list. Otherwise the list opens, near the
// key when picking explicitly, and a pick copies the record's key and name into the edits. Returns
// whether a record was found or picked.
bool LookupOrPick(AppContext& app, int moduleNumber, const QString& keyField,
                  const QString& nameField, PickMode mode, QLineEdit* nameControl,
                  QLineEdit* keyControl) {
    auto* module = dynamic_cast<TfDbForm*>(app.registry.module(moduleNumber));
    if (!module || !module->OpenTable())
        return false;
    Table& t = module->table();
    const QString key = keyControl ? keyControl->text().trimmed() : QString();
    QString name;
    const bool found = !key.isEmpty() && LookupFieldIn(t, keyField, {key}, nameField, name);
    if (found && nameControl)
        nameControl->setText(name);
    const bool explicitPick = mode == PickMode::Pick || mode == PickMode::PickReadOnly;
    if (!explicitPick && found)
        return true;
    if (explicitPick && !key.isEmpty())
        (void)FindOrNearest(t, keyField, key); // the list opens near the key either way
    TfBrowse picker(app, keyControl ? keyControl->window() : nullptr);
    if (key.isEmpty() && !explicitPick)
        picker.awaitChoice(); // an empty field left has chosen nothing (Insert or F7 asked)
    TfBrowse::ButtonStates states = TfBrowse::DefaultButtons();
    // Read-only modes disable Add, Copy, Delete, Edit and Show in the list.
    if (mode == PickMode::LookUpReadOnly || mode == PickMode::PickReadOnly)
        for (TfBrowse::Slot s : {TfBrowse::sPridaj, TfBrowse::sKopia, TfBrowse::sZmaz,
                                 TfBrowse::sOprav, TfBrowse::sUkaz})
            states[s] = TfBrowse::ButtonState::Disable;
    // The order is saved before the list runs, because choosing an order in the list changes the
    // table's order.
    const QString order = t.order();
    const bool picked = picker.Browse(moduleNumber, states, true);
    if (picked) {
        if (keyControl)
            keyControl->setText(t.field(keyField).asString());
        if (nameControl)
            nameControl->setText(t.field(nameField).asString());
    }
    // The record the list ended on is bookmarked before the order is restored, so the table
    // returns to that record afterwards.
    const qint64 at = t.bookmark();
    // Back to the order it had (it worked before); a row deleted in the list leaves it nearby.
    (void)t.setOrder(order);
    (void)t.gotoBookmark(at);
    return picked;
}

} // namespace vidoraw
