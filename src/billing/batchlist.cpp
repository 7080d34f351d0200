/*
 * Shows one insurer invoice's batches and lets the user add, delete, open and print them.
 * InvoiceHeaderOf reads the invoice's number, period and contract, then fills in the contract's
 * details. TfZoznamDavok shows that header as read-only rows and lists the invoice's batches in a
 * grid. Each command, whether run from a button or from F2/Insert, F8, F7 or F5, acts on the
 * current row's batch and then calls reload. reload rereads the batches and keeps the same batch
 * selected by its code. On the first show of an invoice that has no batches, the dialog offers to
 * add one.
 */
#include "billing/batchlist.h"

#include "billing/billingreports.h"
#include "billing/davkad.h"
#include "billing/fakturad.h"
#include "core/interaction.h"
#include "framework/formrows.h"
#include "framework/tfdbform.h"
#include "vouchers/batchvoucherlist.h"
#include "framework/grids.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vidoraw {

// The looked-up values arrive in the order the fields are asked for (CISFAK, OBDMM, OBDRR,
// KODZML), which is the order v is indexed in. If the lookup fails, a blank header comes back and
// the contract is not looked up.
InvoiceHeader InvoiceHeaderOf(AppContext& app, qint64 invoiceCode) {
    InvoiceHeader h;
    QStringList v;
    if (!LookupFields(app, module::kFaktura, QStringLiteral("KOD"), {invoiceCode},
                      {QStringLiteral("CISFAK"), QStringLiteral("OBDMM"), QStringLiteral("OBDRR"),
                       QStringLiteral("KODZML")},
                      v))
        return h;
    h.number = v[0];
    h.obdmm = v[1];
    h.obdrr = v[2];
    h.contractCode = v[3];
    // The contract is found by the stored KODZML text, so every contract field stays as ContractOf
    // returns it for that text.
    const ContractInfo c = ContractOf(app, h.contractCode);
    h.contractNumber = c.number;
    h.ico = c.ico;
    h.insurer = c.insurer;
    h.insurerName = c.insurerName;
    return h;
}

TfZoznamDavok::TfZoznamDavok(AppContext& app, qint64 invoiceCode, QWidget* parent)
    : QDialog(parent), app_(app), invoice_(invoiceCode) {
    setWindowTitle(QStringLiteral("Zoznam dávok pre faktúru"));
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral(" Definícia faktúry "));
    FormRows rows(frame);
    // The header is read once, here, so the rows below do not follow later changes to the invoice.
    const InvoiceHeader h = InvoiceHeaderOf(app, invoiceCode);
    // Adds a labelled row, fills it and makes it display-only, then returns the edit so that the
    // matching member keeps a pointer to it.
    auto shown = [&](const QString& label, const QString& text, int width) {
        QLineEdit* e = rows.addRow(label, 0, width);
        e->setText(text);
        FormRows::makeDisplayOnly(e);
        return e;
    };
    eKod = shown(QStringLiteral("Kód:"), QString::number(invoiceCode), 8);
    eCisfak = shown(QStringLiteral("Číslo faktúry:"), h.number, 12);
    // The period is shown as month.year exactly as stored, with no padding: a month stored as "3"
    // shows as "3.".
    eObdobie = shown(QStringLiteral("Účtovné obdobie:"), h.obdmm + '.' + h.obdrr, 8);
    eKodzml = shown(QStringLiteral("Zmluva:"), h.contractCode, 8);
    eCiszml = shown(QStringLiteral("Číslo zmluvy:"), h.contractNumber, 25);
    eIco = shown(QStringLiteral("IČO:"), h.ico, 12);
    ePoistovna = shown(QStringLiteral("Poisťovňa:"), h.insurer + ' ' + h.insurerName, 40);
    outer->addWidget(frame);

    outer->addWidget(new QLabel(QStringLiteral("Zoznam dávok")));
    grid = new QTableWidget(0, 3);
    grid->setHorizontalHeaderLabels({QStringLiteral("Kód"), QStringLiteral("Kód faktúry"),
                                     QStringLiteral("Číslo dávky")});
    // Every column starts at 80 before WidenColumnsToTitles runs, so that call starts from this
    // width.
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidth(c, 80);
    WidenColumnsToTitles(*grid);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setAlternatingRowColors(false);
    outer->addWidget(grid);

    auto* buttons = new QHBoxLayout;
    // Wires a button to a member command. autoDefault is turned off so that Enter in the dialog
    // does not press whichever button has focus.
    auto button = [&](const QString& text, void (TfZoznamDavok::*run)()) {
        auto* b = new QPushButton(text);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
        return b;
    };
    bPridaj = button(QStringLiteral("Pridaj"), &TfZoznamDavok::commandAdd);
    bZmaz = button(QStringLiteral("Zmaž"), &TfZoznamDavok::commandDelete);
    bPoukazy = button(QStringLiteral("Poukazy"), &TfZoznamDavok::commandVouchers);
    bTlac = button(QStringLiteral("Tlač sumár"), &TfZoznamDavok::commandPrintSummary);
    // Späť is made outside the lambda because it connects to QDialog::reject, not to a
    // TfZoznamDavok command.
    bSpat = new QPushButton(QStringLiteral("Späť"));
    bSpat->setAutoDefault(false);
    connect(bSpat, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(bSpat);
    outer->addLayout(buttons);
    reload();
}

int TfZoznamDavok::showModal() { return RunDialog(*this); }

// Focus goes to the grid on every show, so the F-key shortcuts work at once. The add offer is
// queued with a zero timer so its question appears only after the dialog is visible. offeredFirst_
// limits the offer to the first show.
void TfZoznamDavok::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grid->setFocus();
    if (!offeredFirst_) {
        offeredFirst_ = true;
        if (batches_.isEmpty())
            QTimer::singleShot(0, this, &TfZoznamDavok::commandAdd);
    }
}

// The current batch's code is taken before batches_ is replaced, so the same batch can be selected
// again afterwards. Example: codes 5, 7 and 9 with 7 selected keep 7 selected; once 7 is deleted,
// row 0 is selected. An empty list selects nothing.
void TfZoznamDavok::reload() {
    const qint64 current = currentBatch().code;
    batches_ = BatchesOf(app_, invoice_);
    grid->setRowCount(int(batches_.size()));
    int select = batches_.isEmpty() ? -1 : 0;
    for (int r = 0; r < batches_.size(); ++r) {
        const BatchRef& b = batches_[r];
        const QStringList cells = {QString::number(b.code), QString::number(invoice_),
                                   QString::number(b.number)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Rows alternate between the app's two list colour pairs by row parity; the grid's own
            // alternating colours are switched off above.
            const bool second = r % 2 == 1;
            item->setBackground(second ? app_.listColours.background2 : app_.listColours.background1);
            item->setForeground(second ? app_.listColours.text2 : app_.listColours.text1);
            grid->setItem(r, c, item);
        }
        if (b.code == current)
            select = r;
    }
    if (select >= 0)
        grid->selectRow(select);
}

// Returns an empty BatchRef when there is no grid, no current row, or the row lies beyond
// batches_. The commands take code 0 as "no batch".
BatchRef TfZoznamDavok::currentBatch() const {
    const int r = grid ? grid->currentRow() : -1;
    return r >= 0 && r < batches_.size() ? batches_[r] : BatchRef{};
}

// The proposed number only appears in the question; AddBatch reports the code and number it
// stored. Only an answer of 1 goes on. After success, the new batch's row is found by its code and
// selected.
void TfZoznamDavok::commandAdd() {
    const qint64 proposed = NextBatchNumber(app_, invoice_);
    if (AskConfirm(QStringLiteral("Mám pridať ďalšiu dávku s číslom: %1?").arg(proposed), this) != 1)
        return;
    qint64 code = 0, number = 0;
    QString error;
    if (!AddBatch(app_, invoice_, code, number, &error)) {
        ShowNotice(QStringLiteral("Chyba!"), TfDbForm::saveErrorText(), NoticeKind::Error, this);
        reload();
        return;
    }
    reload();
    for (int r = 0; r < batches_.size(); ++r)
        if (batches_[r].code == code)
            grid->selectRow(r);
}

// Two questions come first: the general one, then ConfirmBatchVouchersGo for the batch's vouchers.
// Deleting the vouchers, removing the batch record and committing all run under one write lock,
// and any failure among them rolls back. A batch whose code is not found by key brings a reindex
// notice. The grid is reloaded on every path.
void TfZoznamDavok::commandDelete() {
    const BatchRef b = currentBatch();
    if (b.code == 0)
        return;
    if (AskConfirm(QStringLiteral("Mám naozaj vymazať aktuálny záznam?"), this) != 1 ||
        !ConfirmBatchVouchersGo(app_, invoice_, b.code, this))
        return;
    Table batches;
    if (!OpenModuleCursor(app_, module::kDavka, batches)) {
        reload();
        return;
    }
    WriteLock lock(*batches.database());
    QString error;
    if (!lock.ok()) {
        ShowNotice(QStringLiteral("Chyba!"), TfDbForm::saveErrorText(), NoticeKind::Error, this);
    } else if (!batches.findKey({b.code})) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nenašiel som záznam s kódom: %1! Reindexujte!").arg(b.code),
                   NoticeKind::Information, this);
    } else if (!DeleteBatchVouchers(app_, invoice_, b.code, &error) || !batches.remove() ||
               !lock.commit()) {
        lock.rollback();
        ShowNotice(QStringLiteral("Chyba!"), TfDbForm::saveErrorText(), NoticeKind::Error, this);
    }
    reload();
}

// The grid is reloaded after the voucher list returns.
void TfZoznamDavok::commandVouchers() {
    const BatchRef b = currentBatch();
    if (b.code == 0)
        return;
    OpenBatchVoucherList(app_, invoice_, b.code, b.number, this);
    reload();
}

// b is captured by value, so the report prints the batch that was current when the command
// started.
void TfZoznamDavok::commandPrintSummary() {
    const BatchRef b = currentBatch();
    if (b.code == 0)
        return;
    RunReport(app_.reports,
              [this, b](ReportWriter&, const QString& fileName) {
                  return PrintBatchSummary(app_, b.code, fileName);
              },
              this);
}

// Keys that are not shortcuts go on to QDialog, which keeps its own handling such as Escape.
void TfZoznamDavok::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F2:
    case Qt::Key_Insert:
        commandAdd();
        return;
    case Qt::Key_F8:
        commandDelete();
        return;
    case Qt::Key_F7:
        commandVouchers();
        return;
    case Qt::Key_F5:
        commandPrintSummary();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vidoraw
