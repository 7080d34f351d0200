/*
 * A dialog that imports rows of a spreadsheet sheet into the table of a record form. The grid
 * holds one row per table field: the field name, a spreadsheet column letter, an import flag drawn
 * as a picture, and a constant. currentRun gathers these, with the sheet name and auto-numbering,
 * into an ImportRun for ImportSheetRows. A workbook must be opened with Spusť Excel before import
 * is enabled, and runImport reopens it if the file changed on disk. The file, sheet, row range and
 * auto-numbering are read from the main settings file when the dialog is shown and written back
 * when it is hidden.
 */
#include "framework/importwindow.h"

#include "core/base/codepage.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "framework/celleditbox.h"
#include "framework/grids.h"
#include "framework/pairedrowspainter.h"
#include "framework/records.h"
#include "framework/tfbrowse.h"
#include "framework/tfdbform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace vidoraw {

namespace {

// The section of the main settings file that holds the dialog's last file, sheet, row range and
// auto-numbering.
const QString kSection = QStringLiteral("IMPEXC");
// The import flag is kept as a bool in this role of the Importuj item. The item's text stays
// empty, and the cell shows only FlagPicture.
constexpr int kFlagRole = Qt::UserRole + 1;

// Return or keypad Enter, with no modifier other than the keypad flag; Shift+Enter or Ctrl+Enter
// does not count.
bool IsEnter(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The two pictures of "Importuj": a green tick for "A", a red cross for "N".
QIcon FlagPicture(bool on) {
    // Drawn at run time on a transparent 16×16 pixmap with antialiased 2.5 px lines.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(on ? QColor(0, 150, 0) : QColor(200, 0, 0), 2.5);
    p.setPen(pen);
    if (on) {
        p.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        p.drawLine(QPointF(6.5, 12), QPointF(13, 4));
    } else {
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(picture);
}

// "Importuj" as its picture only.
class ImportCellPainter : public PairedRowsPainter {
public:
    using PairedRowsPainter::PairedRowsPainter;

protected:
    void adjust(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // Clears the text and centres the icon in the Importuj column only; other columns pass
        // through unchanged.
        if (index.column() == TfImpexcm::cImportuj) {
            option->text.clear();
            option->decorationAlignment = Qt::AlignCenter;
            option->displayAlignment = Qt::AlignCenter;
        }
    }
};

} // namespace

TfImpexcm::TfImpexcm(TfDbForm& form, QWidget* parent) : TfMojForm(form.app(), parent), form_(form) {
    setWindowTitle(QStringLiteral("Import údajov z Excelu"));
    // The file box is made by newEdit so it can share a row with the browse button; stretch 1
    // gives it the row's spare width.
    eMenoSub = rows().newEdit(0, 40);
    bVyber = new QPushButton(QStringLiteral("..."), this);
    bVyber->setAutoDefault(false);
    bVyber->setFixedWidth(30);
    auto* fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->addWidget(eMenoSub, 1);
    fileRow->addWidget(bVyber);
    rows().addRow(QStringLiteral("Meno súboru:"), fileRow);
    // The sheet name is limited to 31 characters in a box 20 characters wide.
    eMenoList = rows().addRow(QStringLiteral("Meno listu:"), 31, 20);
    // Row bounds of up to 7 characters, set side by side. Their text is parsed only on import, by
    // wholeNumber.
    eRiadokOd = rows().newEdit(7, 8);
    eRiadokDo = rows().newEdit(7, 8);
    rows().addPairRow(QStringLiteral("Riadok od:"), eRiadokOd, QStringLiteral("Riadok do:"),
                      eRiadokDo);
    cbAutoInc = new QCheckBox(QStringLiteral("Automaticky inkrementuj pole KOD"), this);
    rows().addRow(QString(), cbAutoInc);

    // Four columns, indexed by cMeno, cStlpec, cImportuj and cKonstanta; fillGrid creates the
    // rows.
    sgImport = new EditGrid(0, 4, this);
    sgImport->setHorizontalHeaderLabels({QStringLiteral("Meno poľa"),
                                         QStringLiteral("Stĺpec v Exceli"),
                                         QStringLiteral("Importuj"), QStringLiteral("Konštanta")});
    for (auto [c, w] : {std::pair{cMeno, 100}, {cStlpec, 100}, {cImportuj, 40}, {cKonstanta, 100}})
        sgImport->setColumnWidth(c, w);
    // Runs after the fixed widths, so a title wider than 100 or 40 pixels still fits.
    WidenColumnsToTitles(*sgImport);
    sgImport->verticalHeader()->hide();
    sgImport->horizontalHeader()->setStretchLastSection(true);
    // Cells change only through the drop-down, the toggle and the box below.
    sgImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgImport->setSelectionMode(QAbstractItemView::SingleSelection);
    sgImport->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The arrows move between cells; Tab goes on to the buttons, which have no letters.
    sgImport->setTabKeyNavigation(false);
    sgImport->setItemDelegate(new ImportCellPainter(app().listColours, sgImport));
    sgImport->setMinimumSize(380, 220);
    // The dialog filters the grid's keys in eventFilter.
    sgImport->installEventFilter(this);
    rows().addWide(sgImport);
    // The letter drop-down is a child of the grid's viewport, offering A to Z only. It stays
    // hidden until openLetterList places it over the current cell.
    cbStlpec = new QComboBox(sgImport->viewport());
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        cbStlpec->addItem(QString(QChar(c)));
    cbStlpec->hide();
    cbStlpec->installEventFilter(this);
    // Choosing an item stores it in the cell and closes the list.
    connect(cbStlpec, &QComboBox::activated, this, [this](int) { closeLetterList(true); });
    // The in-place box for constants writes back through setCellText with its row and column.
    eBunka = new CellEditBox(sgImport, [this](int r, int c, const QString& text) {
        setCellText(r, c, text);
    });

    bSpustExcel = new QPushButton(QStringLiteral("Spusť Excel"), this);
    bUkoncExcel = new QPushButton(QStringLiteral("Ukonč Excel"), this);
    bImport = new QPushButton(QStringLiteral("Spusť import údajov"), this);
    auto* commands = new QWidget(this);
    auto* line = new QHBoxLayout(commands);
    line->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {bSpustExcel, bUkoncExcel, bImport}) {
        b->setAutoDefault(false);
        line->addWidget(b);
    }
    line->addStretch(1);
    rows().addWide(commands);
    lPocet = new QLabel(this);
    rows().addWide(lPocet);
    finishLayout();
    // The dialog has no OK button; Návrat is its back button. Import and Ukonč Excel stay disabled
    // until a workbook is open.
    bbOk->hide();
    bbSpat->setText(QStringLiteral("&Návrat"));
    enableImport(false);

    connect(bVyber, &QPushButton::clicked, this, &TfImpexcm::chooseFile);
    connect(bSpustExcel, &QPushButton::clicked, this, [this] { startExcel(); });
    connect(bUkoncExcel, &QPushButton::clicked, this, &TfImpexcm::endExcel);
    connect(bImport, &QPushButton::clicked, this, [this] { runImport(); });
    // A single click on an Importuj cell toggles its flag.
    connect(sgImport, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == cImportuj && r >= 0)
            toggleImported(r);
    });
    // A double-click opens the letter list on a column cell, or the text box on a constant cell.
    // Name and flag cells ignore it.
    connect(sgImport, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (r < 0)
            return;
        if (c == cStlpec)
            openLetterList();
        else if (c == cKonstanta)
            openCellBox(cellText(r, c), false);
    });
    // Moving to another cell stores the list's current choice and closes the list.
    connect(sgImport, &QTableWidget::currentCellChanged, this, [this] {
        closeLetterList(true);
    });
    upArrowMoves = false;
    downArrowMoves = false;
    fillGrid();
}

TfImpexcm::~TfImpexcm() = default;

// Rebuilds the grid from the form's table, with one row per table field and four fresh items each.
// A table that cannot be opened leaves the grid empty.
void TfImpexcm::fillGrid() {
    sgImport->setRowCount(0);
    if (!form_.OpenTable())
        return;
    const Table& t = form_.table();
    const FieldDefs& defs = t.fieldDefs();
    sgImport->setRowCount(t.tableFieldCount());
    for (int p = 0; p < t.tableFieldCount(); ++p) {
        // The column letter ProposedColumnLetter suggests for the field's position p.
        const QString letter = ProposedColumnLetter(p);
        for (int c = 0; c < 4; ++c)
            sgImport->setItem(p, c, new QTableWidgetItem);
        sgImport->item(p, cMeno)->setText(defs[p].name);
        setCellText(p, cStlpec, letter);
        // The flag is set false and then toggled, so each field starts marked for import, with the
        // tick and tooltip that toggleImported draws.
        sgImport->item(p, cImportuj)->setData(kFlagRole, false);
        toggleImported(p);
    }
    // Focus starts on the first row's column letter.
    if (sgImport->rowCount() > 0)
        sgImport->setCurrentCell(0, cStlpec);
}

QString TfImpexcm::cellText(int row, int column) const {
    // The flag column reads as A or N from the role, so callers can treat it as text like the
    // other columns.
    if (column == cImportuj)
        return imported(row) ? QStringLiteral("A") : QStringLiteral("N");
    const QTableWidgetItem* item = sgImport->item(row, column);
    return item ? item->text() : QString();
}

// Missing items are ignored. In the flag column only A sets the flag and any other text clears it.
// Toggling only when the state differs keeps the picture in step.
void TfImpexcm::setCellText(int row, int column, const QString& text) {
    QTableWidgetItem* item = sgImport->item(row, column);
    if (!item)
        return;
    if (column == cImportuj) {
        if ((text == QLatin1String("A")) != imported(row))
            toggleImported(row);
        return;
    }
    item->setText(text);
    if (column == cStlpec) {
        // Past Z the letter is a character of its own; the spreadsheet calls that column AA, ...
        const int n = ColumnOfLetter(text);
        // For example, a letter for which ColumnOfLetter gives 27 gets a tooltip naming
        // SpreadsheetColumnName(27). Letters A to Z clear the tooltip.
        item->setToolTip(n > 26 ? QStringLiteral("Stĺpec %1").arg(SpreadsheetColumnName(n))
                                : QString());
    }
}

bool TfImpexcm::imported(int row) const {
    const QTableWidgetItem* item = sgImport->item(row, cImportuj);
    return item && item->data(kFlagRole).toBool();
}

void TfImpexcm::toggleImported(int row) {
    QTableWidgetItem* item = sgImport->item(row, cImportuj);
    if (!item)
        return;
    // Reads and inverts the role value; a row whose role was never set counts as off, so the first
    // toggle turns it on.
    const bool on = !item->data(kFlagRole).toBool();
    item->setData(kFlagRole, on);
    item->setIcon(FlagPicture(on));
    item->setToolTip(on ? QStringLiteral("A") : QStringLiteral("N"));
}

ImportRun TfImpexcm::currentRun() const {
    ImportRun run;
    // Every grid row goes in, marked or not. ImportRun's flag comes from the role, not from text.
    for (int r = 0; r < sgImport->rowCount(); ++r)
        run.columns << ImportColumn{cellText(r, cMeno), cellText(r, cStlpec), imported(r),
                                    cellText(r, cKonstanta)};
    run.sheet = eMenoList->text().trimmed();
    run.autoNumber = cbAutoInc->isChecked();
    // The lambda captures the form's schema by value, so each imported record is completed by
    // CompleteRecord with that schema. The row range is left for runImport to fill.
    run.completeRow = [schema = form_.schema()](Table& record) { CompleteRecord(schema, record); };
    return run;
}

void TfImpexcm::loadSettings() {
    const IniFile ini(QString::fromLatin1(kMainSettingsFile));
    eMenoSub->setText(ini.readString(kSection, QStringLiteral("MENOSUB")));
    eMenoList->setText(ini.readString(kSection, QStringLiteral("MENOLIST")));
    eRiadokOd->setText(ini.readString(kSection, QStringLiteral("RIADOKOD")));
    eRiadokDo->setText(ini.readString(kSection, QStringLiteral("RIADOKDO")));
    // Only the AUTOINC value A checks the box; a missing key or any other value leaves it
    // unchecked.
    cbAutoInc->setChecked(ini.readString(kSection, QStringLiteral("AUTOINC")) ==
                          QLatin1String("A"));
}

void TfImpexcm::saveSettings() const {
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    ini.writeString(kSection, QStringLiteral("MENOSUB"), eMenoSub->text());
    ini.writeString(kSection, QStringLiteral("MENOLIST"), eMenoList->text());
    ini.writeString(kSection, QStringLiteral("RIADOKOD"), eRiadokOd->text());
    ini.writeString(kSection, QStringLiteral("RIADOKDO"), eRiadokDo->text());
    ini.writeString(kSection, QStringLiteral("AUTOINC"),
                    cbAutoInc->isChecked() ? QStringLiteral("A") : QStringLiteral("N"));
}

void TfImpexcm::showEvent(QShowEvent* event) {
    // Settings load before the base class shows the dialog, so the boxes are already filled when
    // it appears.
    loadSettings();
    TfMojForm::showEvent(event);
}

void TfImpexcm::hideEvent(QHideEvent* event) {
    // Saved on every hide, whichever way the dialog was closed.
    saveSettings();
    TfMojForm::hideEvent(event);
}

// The import and close-workbook buttons share one state: enabled only while a workbook is open.
void TfImpexcm::enableImport(bool on) {
    bImport->setEnabled(on);
    bUkoncExcel->setEnabled(on);
}

void TfImpexcm::chooseFile() {
    QFileDialog dialog(this, QStringLiteral("Import údajov z Excelu"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Excelovské súbroy (*.xlsx *.xls *.csv)"),
                           QStringLiteral("Všetky súbory (*)")});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    const QFileInfo start(eMenoSub->text().trimmed());
    // Starts in the typed file's folder when that folder exists, else in the home folder, and
    // preselects the file when it exists.
    dialog.setDirectory(start.absoluteDir().exists() ? start.absolutePath() : QDir::homePath());
    if (start.isFile())
        dialog.selectFile(start.absoluteFilePath());
    // A cancelled dialog, or one with no file, leaves the box as it was.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    eMenoSub->setText(dialog.selectedFiles().constFirst());
    focusField(eMenoSub);
}

bool TfImpexcm::startExcel() {
    // Any previous workbook is closed first, so a failed open leaves none open and import
    // disabled.
    endExcel();
    const QString path = eMenoSub->text().trimmed();
    QString error;
    std::unique_ptr<Workbook> book = Workbook::open(path, &error);
    if (!book) {
        ShowNotice(QStringLiteral("Chyba"), error, NoticeKind::Error, this);
        return false;
    }
    book_ = std::move(book);
    const QFileInfo info(path);
    bookPath_ = path;
    // The file's modification time and size are kept so runImport can notice a later save.
    bookModified_ = info.lastModified();
    bookSize_ = info.size();
    enableImport(true);
    return true;
}

void TfImpexcm::endExcel() {
    // Clears the path as well; runImport stops while no workbook is held.
    book_.reset();
    bookPath_.clear();
    enableImport(false);
}

bool TfImpexcm::closeWithBack() {
    // Back closes the workbook and never refuses.
    endExcel();
    return true;
}

bool TfImpexcm::wholeNumber(QLineEdit* box, int& value) {
    const QString text = trimmedText(box);
    bool ok = false;
    // toInt gives 0 on failure, so a text like 12a sets value to 0. It also shows the error, marks
    // the box through failField and returns false.
    value = text.toInt(&ok);
    if (ok)
        return true;
    ShowNotice(QStringLiteral("Chyba"), QStringLiteral(" Nesprávne celé číslo! "),
               NoticeKind::Error, this);
    failField(box);
    return false;
}

int TfImpexcm::runImport() {
    // Stores any open constant box and letter list first, so the run sees the last edit.
    closeCellBox(false);
    closeLetterList(true);
    ImportRun run = currentRun();
    // The checks run in order: at least one field flagged, both row bounds whole numbers, a
    // workbook open. Each failure returns 0 and imports nothing.
    if (std::none_of(run.columns.begin(), run.columns.end(),
                     [](const ImportColumn& c) { return c.import; })) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nie je označené ani jedno pole pre import!"),
                   NoticeKind::Information, this);
        return 0;
    }
    // firstRow is parsed before lastRow, so a bad first bound is the one reported and focused.
    if (!wholeNumber(eRiadokOd, run.firstRow) || !wholeNumber(eRiadokDo, run.lastRow))
        return 0;
    if (!book_)
        return 0;
    // A workbook saved again since it was opened is read anew: the user may have corrected it.
    const QFileInfo info(bookPath_);
    if (info.lastModified() != bookModified_ || info.size() != bookSize_) {
        // startExcel reads the path from the box. The box is therefore set to the open workbook's
        // path for the reopen, and the user's typed text is restored afterwards whether or not
        // reopening works.
        const QString path = bookPath_;
        const QString typed = eMenoSub->text();
        eMenoSub->setText(path);
        const bool reopened = startExcel();
        eMenoSub->setText(typed);
        if (!reopened)
            return 0;
    }
    Database* db = form_.table().database();
    if (!db)
        return 0;
    lPocet->setText(QStringLiteral("Počet importovaných záznamov: 0"));
    // The callback updates the count label while rows are imported. repaint draws it at once
    // rather than waiting for the event loop.
    const ImportResult result = ImportSheetRows(
        *db, form_.table().tableName(), *book_, run, [this](int count) {
            lPocet->setText(QStringLiteral("Počet importovaných záznamov: %1").arg(count));
            lPocet->repaint();
        });
    lPocet->setText(QStringLiteral("Počet importovaných záznamov: %1").arg(result.imported));
    // The table is refreshed after every import attempt that reaches this point, failed or not.
    form_.table().refresh();
    if (!result.ok) {
        ShowNotice(QStringLiteral("Chyba"),
                   result.error + QStringLiteral("\nNeimportovali sme žiadny záznam!"),
                   NoticeKind::Error, this);
        return 0;
    }
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Import ukončený, importovali sme: %1 záznamov!").arg(result.imported),
               NoticeKind::Information, this);
    // Returns the number of imported records; every early exit and every failure returns 0.
    return result.imported;
}

void TfImpexcm::openLetterList() {
    const int r = sgImport->currentRow();
    if (r < 0)
        return;
    // Covers the current row's letter cell with the drop-down, made at least as tall as the
    // drop-down's size hint.
    QRect at = sgImport->visualRect(sgImport->model()->index(r, cStlpec));
    at.setHeight(std::max(at.height(), cbStlpec->sizeHint().height()));
    cbStlpec->setGeometry(at);
    {
        const QSignalBlocker quiet(cbStlpec); // presetting is no choice
        // A letter past Z has no item, so findText gives -1 and nothing is preselected.
        cbStlpec->setCurrentIndex(cbStlpec->findText(cellText(r, cStlpec)));
    }
    cbStlpec->show();
    cbStlpec->setFocus(Qt::OtherFocusReason);
}

void TfImpexcm::closeLetterList(bool keep) {
    // Does nothing while the list is hidden, so the many callers may call it at any time.
    if (!cbStlpec->isVisible())
        return;
    const int r = sgImport->currentRow();
    // Nothing chosen from the list keeps the cell's own letter (which may lie past Z).
    if (keep && r >= 0 && cbStlpec->currentIndex() >= 0)
        setCellText(r, cStlpec, cbStlpec->currentText());
    cbStlpec->hide();
    // Focus returns to the grid whether or not a letter was stored.
    sgImport->setFocus(Qt::OtherFocusReason);
}

void TfImpexcm::openCellBox(const QString& text, bool typed) {
    const int r = sgImport->currentRow();
    // Opens only on a valid row in the constant column. When typed is true, text is the first
    // typed character rather than the cell's content.
    if (r < 0 || sgImport->currentColumn() != cKonstanta)
        return;
    eBunka->openOver(text, typed);
}

void TfImpexcm::closeCellBox(bool store) { eBunka->finish(store); }

bool TfImpexcm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgImport && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int r = sgImport->currentRow();
        const int c = sgImport->currentColumn();
        // Escape anywhere in the grid acts as the back button.
        if (k->key() == Qt::Key_Escape) {
            pressBack();
            return true;
        }
        // Ctrl or Alt combinations, and a grid with no current row, go to the base class
        // unhandled.
        if (r < 0 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return TfMojForm::eventFilter(watched, event);
        const QString text = k->text();
        const bool space = k->key() == Qt::Key_Space;
        // Enter opens the letter list in the column cell, and Enter or Space toggles the flag. In
        // the constant cell, Enter opens the box on the cell's text, and a character that
        // OpensCellBox accepts starts the box with that character.
        if (c == cStlpec && IsEnter(k)) {
            openLetterList();
            return true;
        }
        if (c == cImportuj && (IsEnter(k) || space)) {
            toggleImported(r);
            return true;
        }
        if (c == cKonstanta) {
            if (IsEnter(k)) {
                openCellBox(cellText(r, c), false);
                return true;
            }
            if (text.size() == 1 && OpensCellBox(text[0])) {
                openCellBox(text, true);
                return true;
            }
        }
        if (IsEnter(k))
            return true; // Enter stays in the grid
    }
    if (watched == cbStlpec) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // In the letter list, Enter keeps the highlighted letter and Escape drops it; both
            // close the list.
            if (IsEnter(k) || k->key() == Qt::Key_Escape) {
                closeLetterList(IsEnter(k));
                return true;
            }
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            QTimer::singleShot(0, this, [this] {
                if (!cbStlpec->hasFocus() && !cbStlpec->view()->isVisible())
                    closeLetterList(true);
            });
        }
    }
    return TfMojForm::eventFilter(watched, event);
}

void RunSpreadsheetImport(TfDbForm& form, TfBrowse* browser) {
    form.ownerBrowser = browser;
    // Runs the dialog modally over the browser, or over the main window when there is no browser.
    // Afterwards it calls the browser's RefreshStep.
    QWidget* owner = browser ? static_cast<QWidget*>(browser) : form.app().mainWindow;
    TfImpexcm dialog(form, owner);
    dialog.centreOver(owner);
    dialog.showModal();
    if (browser)
        browser->RefreshStep();
}

} // namespace vidoraw
