/*
 * Edits the lines of one invoice in a grid and keeps a VAT recapitulation or a plain total in step
 * with them. ItemGrid turns keys into the form's row commands and moves the cursor after each
 * closed cell editor. A user's write reaches cellEdited through itemChanged; cellEdited normalises
 * the line and writes it back with setRow while updating_ is set, so that write does not come
 * round again, and then RecalculateTotals refreshes the recap, the texts and the totalsChanged
 * callback. DeleteItems and SaveItems move the grid's lines into the table under an invoice code.
 */
#include "invoicing/pold.h"

#include "core/interaction.h"
#include "core/values.h"
#include "framework/grids.h"
#include "framework/records.h"
#include "framework/tfbrowse.h"
#include "invoicing/invoicerecords.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vidoraw {

// The lines grid: the editor's keys, and the cursor moving on after a cell was written.
class ItemGrid : public EditGrid {
public:
    // form_ is the owning editor; every row command and cursor move is sent to it.
    ItemGrid(TfPold* form) : EditGrid(form), form_(form) {}

protected:
    // Ctrl+End acts as Ok, and plain F2, F5, F6, F7 and F8 run the row commands. Enter opens the
    // cell editor instead of the default handling. Down on the last line tries to append a line.
    // Every other key goes to the base grid.
    void keyPressEvent(QKeyEvent* e) override {
        const bool plain = e->modifiers() == Qt::NoModifier;
        if (e->key() == Qt::Key_End && e->modifiers() == Qt::ControlModifier) {
            form_->pressOk();
            return;
        }
        if (plain) {
            switch (e->key()) {
            case Qt::Key_F2: form_->insertRow(); return;
            case Qt::Key_F5: form_->copyRow(); return;
            case Qt::Key_F6: form_->pickText(); return;
            case Qt::Key_F7: form_->appendRow(); return;
            case Qt::Key_F8: form_->deleteRow(); return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter opens an editor only when none is open, and only on an editable cell; a
                // cell with no item yet also counts as editable.
                if (state() != EditingState && currentIndex().isValid() &&
                    (currentItem() == nullptr || (currentItem()->flags() & Qt::ItemIsEditable))) {
                    edit(currentIndex());
                    return;
                }
                break;
            case Qt::Key_Down:
                // The key is consumed even when appendIfUsed refuses, which it does when the last
                // two lines are both empty. The cursor then stays where it is; otherwise it moves
                // to the new line in the same column.
                if (currentRow() == rowCount() - 1) {
                    const int column = currentColumn();
                    if (form_->appendIfUsed())
                        form_->setCurrentCell(rowCount() - 1, column);
                    return;
                }
                break;
            default: break;
            }
        }
        EditGrid::keyPressEvent(e);
    }

    // Row and column are read before the base class closes the editor. The base class gets NoHint,
    // so it makes no cursor move of its own for Tab hints on top of the move made below.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        const int row = currentRow();
        const int column = currentColumn();
        // Esc: what was typed is dropped only when the user says so; otherwise editing goes on.
        if (hint == QAbstractItemDelegate::RevertModelCache &&
            AskConfirm(QStringLiteral("Mám ukončiť editáciu bez uchovania?"), form_) != 1) {
            editor->setFocus();
            return;
        }
        EditGrid::closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Nothing moves after a revert or when no cell is current.
        if (hint == QAbstractItemDelegate::RevertModelCache || row < 0)
            return;
        // From the text to the quantity, the quantity to the unit, the unit to the price, the
        // price to the rate; from the last column to the start of the next line.
        const int last = form_->format().vatPayer ? TfPold::kRate : TfPold::kPrice;
        if (column == TfPold::kText)
            form_->setCurrentCell(row, TfPold::kQuantity);
        else if (column == TfPold::kQuantity)
            form_->setCurrentCell(row, TfPold::kUnit);
        else if (column == TfPold::kUnit)
            form_->setCurrentCell(row, TfPold::kPrice);
        else if (column < last)
            form_->setCurrentCell(row, column + 1);
        else {
            // On the last line a new line is appended only if appendIfUsed allows it. If it
            // refuses, row + 1 is not below rowCount and the cursor stays put.
            if (row == rowCount() - 1)
                form_->appendIfUsed();
            if (row + 1 < rowCount())
                form_->setCurrentCell(row + 1, TfPold::kText);
        }
        form_->RecalculateTotals();
    }

private:
    TfPold* form_;
};

// readSettings must run before buildGrid, because the grid's columns and the visibility of the
// recap depend on format_.vatPayer. The rates start as the application's rates until setRates
// replaces them.
TfPold::TfPold(AppContext& app) : TfDbForm(app, kNumber) {
    readSettings();
    rates_ = app.vatRates;
    setWindowTitle(QStringLiteral("Položky faktúry"));
    buildGrid();
    finishLayout();
    if (bbOk)
        bbOk->setText(QStringLiteral("Ok"));
    if (bbSpat)
        bbSpat->hide();
    DefineList();
}

// KOD is the primary key of a line; the secondary KODH index groups the lines of one invoice, and
// DeleteItems scans it. TEXT and MJ have the widths 70 and 3.
TableSchema TfPold::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},  {"KODH", 'F', 0},     {"TEXT", 'A', 70}, {"MJ", 'A', 3},
                {"CENA", 'F', 0}, {"MNOZSTVO", 'F', 0}, {"DPH", 'I', 0},   {"SPOLU", 'F', 0}};
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("KODH", {"KODH"})};
    return s;
}

void TfPold::DefineList() {
    TfDbForm::DefineList();
    list.defineSimple({"KOD", "KODH", "TEXT"}, {"Kód", "Faktúra", "Text"}, "Položky faktúr");
    // explicitListKey is set after the base DefineList, so the base call cannot overwrite it.
    explicitListKey = QStringLiteral("POL");
}

void TfPold::readSettings() {
    RecordReader records(app());
    format_ = InvoiceItemFormat(records);
}

void TfPold::buildGrid() {
    sgPolozky = new ItemGrid(this);
    sgPolozky->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                               QAbstractItemView::DoubleClicked);
    sgPolozky->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row is the font height plus 6 pixels.
    sgPolozky->verticalHeader()->setDefaultSectionSize(sgPolozky->fontMetrics().height() + 6);
    sgPolozky->setMinimumSize(860, 260);
    rows().addWide(sgPolozky);

    sgRekap = new EditGrid(this);
    sgRekap->setColumnCount(4);
    sgRekap->setRowCount(4);
    sgRekap->setHorizontalHeaderLabels({QStringLiteral("Základ dane"), QStringLiteral("% DPH"),
                                        QStringLiteral("Daň"), QStringLiteral("S daňou")});
    sgRekap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgRekap->setFocusPolicy(Qt::NoFocus);
    sgRekap->verticalHeader()->hide();
    // Height is the header plus four rows and a 4-pixel margin, so all four recap rows show
    // without scrolling.
    sgRekap->setFixedHeight(sgRekap->horizontalHeader()->sizeHint().height() +
                            4 * sgRekap->verticalHeader()->defaultSectionSize() + 4);
    rows().addWide(sgRekap);

    eSpolu = rows().addRow(QStringLiteral("Spolu:"), 20, 14);
    eSpolu->setAlignment(Qt::AlignRight);
    FormRows::makeDisplayOnly(eSpolu);

    auto* buttons = new QHBoxLayout;
    // Every button is wired to the same member function its key runs in ItemGrid, so the buttons
    // and the keys behave alike.
    const std::pair<const char*, void (TfPold::*)()> commands[] = {
        {"Vlož F2", &TfPold::insertRow}, {"Kópia F5", &TfPold::copyRow},
        {"Výber F6", &TfPold::pickText}, {"Pridaj F7", &TfPold::appendRow},
        {"Zmaž F8", &TfPold::deleteRow}};
    for (const auto& [caption, command] : commands) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        // The buttons take no focus and are never default, so clicking one leaves the cursor in
        // the grid, and Enter is not taken by a button.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, command);
        buttons->addWidget(b);
    }
    lPozicia = new QLabel(this);
    buttons->addStretch(1);
    buttons->addWidget(lPozicia);
    rows().addRow(QString(), buttons);
    // The grid keeps Tab and the arrows for itself: the way out is said here.
    lKlavesy = new QLabel(QStringLiteral("Enter opraví bunku, Ctrl+End alebo Esc ukončí zadávanie "
                                         "položiek (ako Ok)."),
                          this);
    rows().addRow(QString(), lKlavesy);

    // A VAT payer gets six columns: the rate at kRate (4) and the amount at 5. Everyone else gets
    // five, with the amount at 4. This matches amountColumn.
    const QStringList heads = format_.vatPayer
                                  ? QStringList{"Text", "Množstvo", "MJ", "Cena", "DPH", "Spolu"}
                                  : QStringList{"Text", "Množstvo", "MJ", "Cena", "Spolu"};
    sgPolozky->setColumnCount(int(heads.size()));
    sgPolozky->setHorizontalHeaderLabels(heads);
    sgPolozky->setColumnWidth(kText, 330);
    sgPolozky->horizontalHeader()->setStretchLastSection(true);
    sgRekap->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sgRekap->setVisible(format_.vatPayer);
    // A payer sees the recap grid; a non-payer sees only the Spolu field.
    rows().form->setRowVisible(eSpolu, !format_.vatPayer);
    // While setRow is writing cells, updating_ is set, so those writes are not taken for the
    // user's edits.
    connect(sgPolozky, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!updating_)
            cellEdited(item->row(), item->column());
    });
    connect(sgPolozky, &QTableWidget::currentCellChanged, this, [this] { showPosition(); });
    // The editor starts with one new line.
    setItems({});
}

void TfPold::setRates(const VatRates& rates) {
    rates_ = rates;
    RecalculateTotals();
}

void TfPold::setCreditNote(bool creditNote) {
    setWindowTitle(creditNote ? QStringLiteral("Položky dobropisu")
                              : QStringLiteral("Položky faktúry"));
}

// Every push button that is a child of the form, except Ok and back, is switched on or off with
// the grid's edit triggers.
void TfPold::setEditable(bool editable) {
    sgPolozky->setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed |
                                              QAbstractItemView::DoubleClicked
                                        : QAbstractItemView::NoEditTriggers);
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != bbOk && b != bbSpat)
            b->setEnabled(editable);
}

// A cell without an item reads as empty. The rate is left default for a non-payer, and the amount
// is read from the column the layout puts it in.
InvoiceItem TfPold::row(int r) const {
    auto cell = [&](int c) {
        const QTableWidgetItem* item = sgPolozky->item(r, c);
        return item ? item->text() : QString();
    };
    InvoiceItem item;
    item.text = cell(kText);
    item.quantity = cell(kQuantity);
    item.unit = cell(kUnit);
    item.price = cell(kPrice);
    if (format_.vatPayer)
        item.rate = cell(kRate);
    item.amount = cell(amountColumn());
    return item;
}

void TfPold::setRow(int r, const InvoiceItem& item) {
    // The previous flag is restored at the end rather than cleared, so a setRow inside another
    // guarded write keeps the outer guard.
    const bool was = updating_;
    updating_ = true;
    // A cell the user just wrote keeps its item: only its text changes.
    auto put = [&](int c, const QString& text, Qt::Alignment align) {
        QTableWidgetItem* cell = sgPolozky->item(r, c);
        if (!cell) {
            cell = new QTableWidgetItem;
            cell->setTextAlignment(align | Qt::AlignVCenter);
            // A newly made amount cell is made read only; the other cells stay editable.
            if (c == amountColumn())
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            sgPolozky->setItem(r, c, cell);
        }
        // Text that is already equal is not written again, so no itemChanged is emitted for it.
        if (cell->text() != text)
            cell->setText(text);
    };
    put(kText, item.text, Qt::AlignLeft);
    put(kQuantity, item.quantity, Qt::AlignRight);
    put(kUnit, item.unit, Qt::AlignLeft);
    put(kPrice, item.price, Qt::AlignRight);
    if (format_.vatPayer)
        put(kRate, item.rate, Qt::AlignRight);
    put(amountColumn(), item.amount, Qt::AlignRight);
    updating_ = was;
}

// Returns one line per grid row, in order, empty lines included.
QList<InvoiceItem> TfPold::items() const {
    QList<InvoiceItem> out;
    for (int r = 0; r < sgPolozky->rowCount(); ++r)
        out << row(r);
    return out;
}

void TfPold::setItems(const QList<InvoiceItem>& items) {
    // Dropping every row first removes the old items, so setRow makes fresh cells with the right
    // alignment and flags.
    sgPolozky->setRowCount(0);
    // An empty list still yields one new line, so the grid is never without a row.
    const QList<InvoiceItem> lines = items.isEmpty() ? QList<InvoiceItem>{NewItem(format_)} : items;
    sgPolozky->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r)
        setRow(r, lines[r]);
    sgPolozky->setCurrentCell(0, kText);
    RecalculateTotals();
}

// Totals are not recomputed here; each caller does it after moving the cursor.
void TfPold::insertItem(int at, const InvoiceItem& item) {
    sgPolozky->insertRow(at);
    setRow(at, item);
}

// With no current cell Qt reports -1; this becomes 0, so callers can always index a row.
int TfPold::currentRow() const { return std::max(0, sgPolozky->currentRow()); }

void TfPold::setCurrentCell(int r, int column) {
    sgPolozky->setCurrentCell(r, column);
    showPosition();
}

void TfPold::showPosition() {
    // The position is shown as one-based, for example 3/7 on the third of seven lines.
    lPozicia->setText(QStringLiteral("%1/%2").arg(currentRow() + 1).arg(sgPolozky->rowCount()));
}

void TfPold::LoadItems(qint64 invoiceCode) {
    RecordReader records(app());
    setItems(ReadInvoiceItems(records, invoiceCode, format_));
}

void TfPold::RecalculateTotals() {
    const QList<InvoiceItem> lines = items();
    if (format_.vatPayer) {
        // A VAT payer gets a full recap. All 16 recap cells are replaced by new items on every
        // call, and totalText_ and netText_ come from entry 3 of the recap texts.
        recap_ = RecapitulateVat(lines, rates_, format_.roundDecimals, roundingCode_);
        const RecapTexts t = RecapAsTexts(recap_, format_);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                auto* cell = new QTableWidgetItem(t.cells[r][c]);
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                sgRekap->setItem(r, c, cell);
            }
        totalText_ = t.gross(3);
        netText_ = t.base(3);
    } else {
        // For a non-payer the recap is reset and carries only the rates and the total to pay, and
        // the net text stays empty.
        recap_ = VatRecap();
        recap_.rates = rates_;
        recap_.totalToPay = NonPayerTotal(lines, roundingCode_);
        totalText_ = format_.show(recap_.totalToPay);
        netText_.clear();
        eSpolu->setText(totalText_);
    }
    showPosition();
    // totalsChanged is optional and is called only when set.
    if (totalsChanged)
        totalsChanged();
}

bool TfPold::CheckItems() {
    const QList<InvoiceItem> lines = items();
    // fail shows the notice and puts the cursor on the bad cell. It returns false, so return
    // fail(...) ends the check at the first bad line.
    auto fail = [&](int r, int column, const QString& text) {
        ShowNotice(QStringLiteral("Oznam"), text, NoticeKind::Information, this);
        setCurrentCell(r, column);
        return false;
    };
    for (int r = 0; r < lines.size(); ++r) {
        if (!IsDecimalCell(lines[r].quantity))
            return fail(r, kQuantity, QStringLiteral("Nesprávne desatinné číslo!"));
        if (!IsDecimalCell(lines[r].price))
            return fail(r, kPrice, QStringLiteral("Nesprávne desatinné číslo!"));
        // A line without an amount (a new one, a text alone) is taxed at no rate.
        if (!format_.vatPayer || IsTextOnly(lines[r], format_))
            continue;
        int rate = 0;
        if (!IsRateCell(lines[r].rate, rate))
            return fail(r, kRate, QStringLiteral("Nesprávne celé číslo!"));
        // The rate must equal one of the three rates set with setRates. With rates 0, 10 and 20, a
        // cell holding 15 parses but fails here.
        if (rate != rates_[0] && rate != rates_[1] && rate != rates_[2])
            return fail(r, kRate, AllowedRatesText(rates_));
    }
    return true;
}

bool TfPold::DeleteItems(qint64 invoiceCode, QString* error) {
    if (!OpenTable()) {
        if (error)
            *error = table_.lastError();
        return false;
    }
    QList<qint64> rows;
    const int fKodh = table_.fieldIndex(QStringLiteral("KODH"));
    // The scan starts at invoiceCode in the KODH order and stops at the first row with another
    // KODH, so it collects exactly that invoice's rows.
    table_.scanOrder(QStringLiteral("KODH"), {double(invoiceCode)}, false,
                     [&](qint64 id, const QVector<QVariant>& v) {
                         if (v[fKodh].toDouble() != double(invoiceCode))
                             return false;
                         rows << id;
                         return true;
                     });
    // Rows are removed only after the scan has ended. A removal that fails stops the loop, and the
    // rows already removed stay removed.
    for (qint64 id : rows)
        if (!table_.gotoBookmark(id) || !table_.remove()) {
            if (error)
                *error = table_.lastError();
            return false;
        }
    return true;
}

bool TfPold::SaveItems(qint64 invoiceCode, QString* error) {
    if (!OpenTable()) {
        if (error)
            *error = table_.lastError();
        return false;
    }
    QList<InvoiceItem> lines = items();
    // Trailing empty lines are not stored.
    TrimTrailingEmptyItems(lines, format_);
    for (const InvoiceItem& item : lines) {
        // Each line's key is the table's last KOD plus one, read again after each post. If the
        // last key is 41, the next lines get 42, then 43.
        const qint64 code = LastValue(table_, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1;
        int rate = 0;
        IsRateCell(item.rate, rate);
        // The && chain stops at the first failed step. DPH is written only for a VAT payer. On
        // failure only the current append is cancelled; lines posted before it remain.
        const bool ok =
            table_.append() && table_.field(QStringLiteral("KOD")).setValue(double(code)) &&
            table_.field(QStringLiteral("KODH")).setValue(double(invoiceCode)) &&
            table_.field(QStringLiteral("TEXT")).setAsString(item.text) &&
            table_.field(QStringLiteral("MNOZSTVO")).setValue(double(CellNumber(item.quantity))) &&
            table_.field(QStringLiteral("MJ")).setAsString(item.unit) &&
            table_.field(QStringLiteral("CENA")).setValue(double(CellNumber(item.price))) &&
            (!format_.vatPayer || table_.field(QStringLiteral("DPH")).setValue(rate)) &&
            table_.field(QStringLiteral("SPOLU")).setValue(double(CellNumber(item.amount))) &&
            table_.post();
        if (!ok) {
            if (error)
                *error = table_.lastError();
            table_.cancel();
            return false;
        }
    }
    return true;
}

int TfPold::editItems() {
    // result is reset before the modal loop, so closing without a successful Ok leaves 0;
    // closeWithOk sets 1.
    recordMode = ModeEdit;
    result = 0;
    sgPolozky->setFocus();
    setCurrentCell(currentRow(), kText);
    showModal();
    return result;
}

bool TfPold::closeWithOk() {
    // A failed check keeps the window open, with the cursor left on the bad cell.
    if (!CheckItems())
        return false;
    result = 1;
    return true;
}

// The grid is not given back on closing: its lines must pass their checks whichever way
// the editor is closed.
bool TfPold::closeWithBack() { return closeWithOk(); }

void TfPold::keyPressEvent(QKeyEvent* event) {
    // Ctrl+End also works when the focus is outside the grid.
    if (event->key() == Qt::Key_End && event->modifiers() == Qt::ControlModifier) {
        pressOk();
        return;
    }
    TfDbForm::keyPressEvent(event);
}

void TfPold::cellEdited(int r, int column) {
    QTableWidgetItem* cell = sgPolozky->item(r, column);
    if (!cell)
        return;
    InvoiceItem item = row(r);
    // Both quantity and price are normalised whichever of them changed, then the amount is
    // recomputed from them. A unit is normalised and a rate is trimmed; text is kept as typed.
    if (column == kQuantity || column == kPrice) {
        item.quantity = NormalizeDecimal(item.quantity);
        item.price = NormalizeDecimal(item.price);
        ComputeLineAmount(item, format_);
    } else if (column == kUnit) {
        item.unit = NormalizedUnitCell(item.unit);
    } else if (column == kRate && format_.vatPayer) {
        item.rate = item.rate.trimmed();
    }
    // The write-back happens under updating_, so it does not call cellEdited again.
    setRow(r, item);
    RecalculateTotals();
}

void TfPold::insertRow() {
    const int at = currentRow();
    // The new line goes in at the current index, which pushes the current line down.
    insertItem(at, NewItem(format_));
    setCurrentCell(at, kText);
    RecalculateTotals();
}

void TfPold::copyRow() {
    const int at = currentRow();
    // The copy is inserted above the original and the cursor stays on it; the original moves to at
    // + 1.
    insertItem(at, row(at));
    setCurrentCell(at, kText);
    RecalculateTotals();
}

void TfPold::appendRow() {
    insertItem(sgPolozky->rowCount(), NewItem(format_));
    setCurrentCell(sgPolozky->rowCount() - 1, kText);
    RecalculateTotals();
}

bool TfPold::appendIfUsed() {
    const int n = sgPolozky->rowCount();
    // With five lines whose last two are empty, nothing is appended and false is returned. With
    // one line there is always an append.
    if (n >= 2 && IsEmptyItem(row(n - 1), format_) && IsEmptyItem(row(n - 2), format_))
        return false;
    insertItem(n, NewItem(format_));
    showPosition();
    return true;
}

void TfPold::deleteRow() {
    if (AskConfirm(QStringLiteral("Mám naozaj vymazať aktuálny riadok?"), this) != 1)
        return;
    const int at = currentRow();
    // The only remaining line is cleared instead of removed, so the grid keeps one line.
    if (sgPolozky->rowCount() <= 1) {
        setRow(0, NewItem(format_));
    } else {
        sgPolozky->removeRow(at);
    }
    setCurrentCell(std::min(at, sgPolozky->rowCount() - 1), kText);
    RecalculateTotals();
}

void TfPold::pickText() {
    QLineEdit key;
    QLineEdit name;
    // The picked record's KOD arrives in key; this local field is only a carrier for LookupOrPick.
    if (!LookupOrPick(app(), module::kTextfa, QStringLiteral("KOD"), QStringLiteral("TEXT"),
                      PickMode::Pick, &name, &key))
        return;
    QStringList v;
    if (!LookupFields(app(), module::kTextfa, QStringLiteral("KOD"), {key.text().toDouble()},
                      {QStringLiteral("TEXT"), QStringLiteral("MNOZSTVO"), QStringLiteral("MJ"),
                       QStringLiteral("CENA"), QStringLiteral("DPH")},
                      v))
        return;
    InvoiceItem item;
    item.text = v[0];
    item.quantity = format_.show(CellNumber(v[1]));
    item.unit = v[2];
    item.price = format_.show(CellNumber(v[3]));
    if (format_.vatPayer)
        item.rate = v[4].isEmpty() ? QStringLiteral("0") : v[4];
    // A picked line shows quantity × price unrounded.
    item.amount = format_.show(CellNumber(item.quantity) * CellNumber(item.price));
    const int at = currentRow();
    // The picked text overwrites the current line instead of inserting a new one.
    setRow(at, item);
    setCurrentCell(at, kText);
    RecalculateTotals();
}

} // namespace vidoraw
