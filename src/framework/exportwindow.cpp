/*
 * A dialog that chooses and orders columns from a form's table, plus lookup columns from other
 * tables, and exports the records. The output is an xlsx workbook, a CSV file in code page 1250,
 * or a printed report. columns_ holds the chosen columns in export order. Every move changes it
 * first, then rebuilds the list of unchosen fields and the export list, and points the data grid
 * at the chosen table fields. A workbook exists only between the start and end buttons, and each
 * export saves it to the same path. RunExport puts the table's record and the browser's view back
 * afterwards.
 */
#include "framework/exportwindow.h"

#include "core/base/codepage.h"
#include "core/engine/collation.h"
#include "core/interaction.h"
#include "core/modulenumbers.h"
#include "core/settings.h"
#include "framework/desktopfile.h"
#include "framework/grids.h"
#include "framework/tablemodel.h"
#include "framework/tfbrowse.h"
#include "framework/tfdbform.h"
#include "framework/views.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vidoraw {

namespace {

// The start row and start column are stored under this section and reloaded when the dialog is
// built.
const QString kSection = QStringLiteral("EXPEXC");
constexpr int kLastStartRow = 1048575; // the heading needs a row below it

// Both column lists share this setup: name and description columns, read-only cells, and selection
// of one whole row.
QTableWidget* makeColumnList(QWidget* parent) {
    auto* list = new EditGrid(0, 2, parent);
    list->setHorizontalHeaderLabels({QStringLiteral("Pole"), QStringLiteral("Popis poľa")});
    list->setColumnWidth(0, 90);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setMinimumSize(240, 200);
    return list;
}

// All rows are replaced; nothing is kept from before.
void setRows(QTableWidget* list, const QList<ExportColumn>& rows) {
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        list->setItem(r, 0, new QTableWidgetItem(rows[r].name));
        list->setItem(r, 1, new QTableWidgetItem(rows[r].description));
    }
}

// The row is clamped into range, so 7 in a five-row list becomes 4 and -1 becomes 0. The current
// column is kept, or column 0 when there is none. An empty list is left alone.
void setCurrent(QTableWidget* list, int row) {
    if (list->rowCount() == 0)
        return;
    const int r = std::clamp(row, 0, list->rowCount() - 1);
    list->setCurrentCell(r, std::max(0, list->currentColumn()));
}

QPushButton* arrowButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFixedWidth(44);
    return b;
}

} // namespace

TfExportm::TfExportm(TfDbForm& form, TfBrowse* browser, QWidget* parent)
    : TfMojForm(form.app(), parent), exportDirectory(DefaultExportDirectory()), form_(form),
      browser_(browser) {
    setWindowTitle(QStringLiteral("Export pre Excel"));
    auto* layout = new QVBoxLayout(this);

    auto* lists = new QGridLayout;
    sgPolia = makeColumnList(this);
    sgExport = makeColumnList(this);
    auto* lPolia = new QLabel(QStringLiteral("Zoznam &polí:"), this);
    lPolia->setBuddy(sgPolia);
    auto* lExport = new QLabel(QStringLiteral("Exportované po&lia"), this);
    lExport->setBuddy(sgExport);
    lists->addWidget(lPolia, 0, 0);
    lists->addWidget(lExport, 0, 2);
    lists->addWidget(sgPolia, 1, 0);
    auto* arrows = new QVBoxLayout;
    bVpravo = arrowButton(QStringLiteral(">"), QStringLiteral("Pridá pole medzi exportované"), this);
    bVlavo = arrowButton(QStringLiteral("<"), QStringLiteral("Vráti pole medzi nevybraté"), this);
    bVsetkyVpravo = arrowButton(QStringLiteral(">>"), QStringLiteral("Pridá všetky polia"), this);
    bVsetkyVlavo = arrowButton(QStringLiteral("<<"), QStringLiteral("Vráti všetky polia"), this);
    bHore = arrowButton(QStringLiteral("↑"), QStringLiteral("Posunie pole vyššie"), this);
    bDole = arrowButton(QStringLiteral("↓"), QStringLiteral("Posunie pole nižšie"), this);
    arrows->addStretch(1);
    for (QPushButton* b : {bVpravo, bVlavo, bVsetkyVpravo, bVsetkyVlavo, bHore, bDole})
        arrows->addWidget(b);
    arrows->addStretch(1);
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(sgExport, 1, 2);
    layout->addLayout(lists, 2);
    // The lists' own keys, which no button shows.
    lKlavesy = new QLabel(QStringLiteral("Enter v zozname polí pridá pole medzi exportované, "
                                         "Delete v exportovaných poliach ho vráti; písmená "
                                         "hľadajú pole."),
                          this);
    lKlavesy->setWordWrap(true);
    layout->addWidget(lKlavesy);

    auto* lookup = new QHBoxLayout;
    eInaTabulka = new QLineEdit(this);
    ePopis = new QLineEdit(this);
    bPridaj = new QPushButton(QStringLiteral("Prid&aj"), this);
    bPridaj->setAutoDefault(false);
    auto* lIna = new QLabel(QStringLiteral("&Z inej tabuľky:"), this);
    lIna->setBuddy(eInaTabulka);
    lookup->addWidget(lIna);
    lookup->addWidget(eInaTabulka, 3);
    lookup->addWidget(new QLabel(QStringLiteral("Popis:"), this));
    lookup->addWidget(ePopis, 2);
    lookup->addWidget(bPridaj);
    layout->addLayout(lookup);

    auto* commands = new QHBoxLayout;
    eOdRiadku = new QLineEdit(this);
    eOdRiadku->setMaxLength(7);
    eOdRiadku->setFixedWidth(70);
    cbOdStlpca = new QComboBox(this);
    for (char c = 'A'; c <= 'Z'; ++c)
        cbOdStlpca->addItem(QString(QLatin1Char(c)));
    commands->addWidget(new QLabel(QStringLiteral("Od riadku:"), this));
    commands->addWidget(eOdRiadku);
    commands->addWidget(new QLabel(QStringLiteral("Od stlpca:"), this));
    commands->addWidget(cbOdStlpca);
    commands->addStretch(1);
    bSpustExcel = new QPushButton(QStringLiteral("Spusť E&xcel"), this);
    bExport = new QPushButton(QStringLiteral("&Export pre Excel"), this);
    bUkoncExcel = new QPushButton(QStringLiteral("&Ukonč Excel"), this);
    bCsv = new QPushButton(QStringLiteral("Export v tvare &csv"), this);
    bTlac = new QPushButton(QStringLiteral("&Tlač zostavu"), this);
    for (QPushButton* b : {bSpustExcel, bExport, bUkoncExcel, bCsv, bTlac}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    layout->addLayout(commands);

    auto* grid = new ListGrid(this);
    dgUdaje = grid;
    dgUdaje->setAccessibleName(QStringLiteral("Údaje"));
    dgUdaje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgUdaje->setSelectionMode(QAbstractItemView::NoSelection);
    dgUdaje->verticalHeader()->hide();
    dgUdaje->setMinimumHeight(150);
    model_ = new TableModel(this);
    // The row of the form table's current record is drawn with the list colours for the current
    // row.
    model_->rowColours = [this](int row) {
        return ListRowColours(app().listColours, row, row == form_.table().recNo(), false);
    };
    dgUdaje->setModel(model_);
    auto* lUdaje = new QLabel(QStringLiteral("Údaje"), this);
    layout->addWidget(lUdaje);
    layout->addWidget(dgUdaje, 1);
    layout->addWidget(makeButtonStrip());
    bbSpat->hide(); // the window closes with OK only, as a list does
    resize(720, 560);

    // The grids use the arrow keys themselves.
    upArrowMoves = false;
    downArrowMoves = false;
    // The filter sends the field list's keys to fieldKeyPress and handles Delete in the export
    // list.
    sgPolia->installEventFilter(this);
    sgExport->installEventFilter(this);

    connect(bVpravo, &QPushButton::clicked, this, &TfExportm::moveToExport);
    connect(bVlavo, &QPushButton::clicked, this, &TfExportm::moveBack);
    connect(bVsetkyVpravo, &QPushButton::clicked, this, &TfExportm::moveAllToExport);
    connect(bVsetkyVlavo, &QPushButton::clicked, this, &TfExportm::moveAllBack);
    connect(bHore, &QPushButton::clicked, this, &TfExportm::moveUp);
    connect(bDole, &QPushButton::clicked, this, &TfExportm::moveDown);
    connect(bPridaj, &QPushButton::clicked, this, [this] { addLookupColumn(); });
    connect(sgPolia, &QTableWidget::cellDoubleClicked, this, [this] { moveToExport(); });
    connect(sgExport, &QTableWidget::cellDoubleClicked, this, [this] { moveBack(); });
    connect(sgPolia->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfExportm::sortFields);
    connect(bSpustExcel, &QPushButton::clicked, this, &TfExportm::startSpreadsheet);
    connect(bUkoncExcel, &QPushButton::clicked, this, &TfExportm::endSpreadsheet);
    connect(bExport, &QPushButton::clicked, this, [this] { exportToSpreadsheet(); });
    connect(bCsv, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(bTlac, &QPushButton::clicked, this, [this] { printReport(); });

    const IniFile ini(QString::fromLatin1(kMainSettingsFile));
    eOdRiadku->setText(ini.readString(kSection, QStringLiteral("RIADOKOD")));
    // The stored index is clamped to the 26 entries A to Z, so a stored 30 selects Z.
    cbOdStlpca->setCurrentIndex(
        std::clamp(ini.readInteger(kSection, QStringLiteral("STLPECOD")), 0, 25));
    // No workbook exists yet, so only the start button is enabled.
    setSpreadsheetButtons(false);
    (void)form_.OpenTable();
    fillFieldList();
    showColumns();
    setCurrent(sgPolia, 0);
}

TfExportm::~TfExportm() {
    // The grid must not read the list's table once the window is going.
    model_->setTable(nullptr);
}

// The title comes from the current user's view settings for this list and field. It falls back to
// the field name when the lookup fails or the title is blank.
QString TfExportm::fieldDescription(const QString& field) const {
    QString title;
    if (LookupField(app(), module::kPohlad, QStringLiteral("UZIV;TAB;POLE"),
                    {app().userName, form_.listKey(), field}, QStringLiteral("POPIS"), title) &&
        !title.trimmed().isEmpty())
        return title;
    return field;
}

// Fields already in columns_ are left out. The rest keep the table's order unless a header has
// been clicked. The previous current row is kept, clamped to the new length.
void TfExportm::fillFieldList() {
    const int row = sgPolia->currentRow();
    QList<ExportColumn> fields;
    for (const FieldDef& def : form_.table().fieldDefs()) {
        const bool chosen = std::any_of(columns_.begin(), columns_.end(),
                                        [&](const ExportColumn& c) { return c.name == def.name; });
        if (!chosen)
            fields << ExportColumn{def.name, fieldDescription(def.name)};
    }
    // sortColumn_ 0 sorts by name and 1 by description. The stable sort keeps the table order
    // among equal keys.
    if (sortColumn_ >= 0)
        std::stable_sort(fields.begin(), fields.end(),
                         [this](const ExportColumn& a, const ExportColumn& b) {
                             const QString& x = sortColumn_ == 0 ? a.name : a.description;
                             const QString& y = sortColumn_ == 0 ? b.name : b.description;
                             return CompareSlovak(x, y, true) < 0;
                         });
    setRows(sgPolia, fields);
    setCurrent(sgPolia, row < 0 ? 0 : row);
}

void TfExportm::showColumns() {
    const int row = sgExport->currentRow();
    setRows(sgExport, columns_);
    setCurrent(sgExport, row);
    // The data grid shows the export columns that are fields of the table, in export order.
    Table& t = form_.table();
    QStringList fields;
    QStringList titles;
    for (const ExportColumn& c : columns_)
        if (!IsLookupColumnName(c.name) && t.hasField(c.name)) {
            fields << c.name;
            titles << c.description;
        }
    // With no field to show, the model gets no table, so the grid is empty rather than showing
    // every field.
    model_->setTable(fields.isEmpty() ? nullptr : &t, fields);
    for (int i = 0; i < titles.size(); ++i)
        model_->setHeaderTitle(i, titles[i]);
    // The grid scrolls to the table's current record when that record is within the model's rows.
    if (t.recNo() >= 0 && t.recNo() < model_->rowCount())
        dgUdaje->scrollTo(model_->index(t.recNo(), 0));
}

// The current field is appended to the end of the export order and becomes the current export row.
void TfExportm::moveToExport() {
    const int r = sgPolia->currentRow();
    if (r < 0 || r >= sgPolia->rowCount())
        return;
    columns_ << ExportColumn{sgPolia->item(r, 0)->text(), sgPolia->item(r, 1)->text()};
    fillFieldList();
    showColumns();
    setCurrent(sgExport, int(columns_.size()) - 1);
}

// The removed column returns to the field list in its table or sorted place. The export list keeps
// the same index, clamped, so removing the last of three columns leaves row 1 current.
void TfExportm::moveBack() {
    const int r = sgExport->currentRow();
    if (r < 0 || r >= columns_.size())
        return;
    columns_.removeAt(r);
    fillFieldList();
    showColumns();
    setCurrent(sgExport, r);
}

// Fields are appended in the order the list shows them, which is the sorted order after a header
// click.
void TfExportm::moveAllToExport() {
    for (int r = 0; r < sgPolia->rowCount(); ++r)
        columns_ << ExportColumn{sgPolia->item(r, 0)->text(), sgPolia->item(r, 1)->text()};
    fillFieldList();
    showColumns();
}

// Lookup columns are dropped as well. They never return to the field list, because they are not
// fields of the table.
void TfExportm::moveAllBack() {
    columns_.clear();
    fillFieldList();
    showColumns();
}

void TfExportm::moveUp() {
    const int r = sgExport->currentRow();
    // The top row cannot move up. The moved column stays current at its new place.
    if (r <= 0 || r >= columns_.size())
        return;
    columns_.swapItemsAt(r, r - 1);
    fillFieldList();
    showColumns();
    setCurrent(sgExport, r - 1);
}

void TfExportm::moveDown() {
    const int r = sgExport->currentRow();
    // The bottom row cannot move down.
    if (r < 0 || r + 1 >= columns_.size())
        return;
    columns_.swapItemsAt(r, r + 1);
    fillFieldList();
    showColumns();
    setCurrent(sgExport, r + 1);
}

// Both boxes must be filled and ParseLookupColumn must accept the column text. Otherwise this
// returns false with no notice and nothing changes.
bool TfExportm::addLookupColumn() {
    const QString column = trimmedText(eInaTabulka);
    const QString description = trimmedText(ePopis);
    if (column.isEmpty() || description.isEmpty() || !ParseLookupColumn(column))
        return false;
    columns_ << ExportColumn{column, description};
    fillFieldList();
    showColumns();
    setCurrent(sgExport, int(columns_.size()) - 1);
    return true;
}

// Clicks on other sections are ignored. The chosen order lasts until the window closes.
void TfExportm::sortFields(int column) {
    if (column < 0 || column > 1)
        return;
    sortColumn_ = column;
    fillFieldList();
}

// The return value is true when the key is consumed. Typed printable characters, codes 32 to 128
// or letters with diacritics, grow search_. The first row whose text in the current column starts
// with it, ignoring case, becomes current: typing "d" then "a" finds the first entry beginning
// "DA". If no row matches, the selection stays.
bool TfExportm::fieldKeyPress(QKeyEvent* event) {
    if (MovesInList(event->key())) {
        search_.clear();
        return false; // the grid moves
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        search_.clear();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with Ctrl, Alt or Shift is left to the grid; only the keypad flag is allowed.
        if (event->modifiers() & ~Qt::KeypadModifier)
            return false;
        search_.clear(); // the next field is looked for anew
        moveToExport();
        return true;
    default:
        break;
    }
    // Combinations with Ctrl or Alt are passed on, so shortcuts are not swallowed by the search.
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const QString typed = event->text();
    if (typed.size() != 1)
        return false;
    const QChar ch = typed.at(0);
    if (!((ch.unicode() >= 32 && ch.unicode() <= 128) || HasDiacritics(ch)))
        return false;
    search_ += ch;
    const int column = std::max(0, sgPolia->currentColumn());
    for (int r = 0; r < sgPolia->rowCount(); ++r)
        if (sgPolia->item(r, column)->text().startsWith(search_, Qt::CaseInsensitive)) {
            sgPolia->setCurrentCell(r, column);
            break;
        }
    return true;
}

// The field list takes the focus each time the window appears, so typing and Enter work at once.
void TfExportm::showEvent(QShowEvent* event) {
    TfMojForm::showEvent(event);
    sgPolia->setFocus(Qt::OtherFocusReason);
}

bool TfExportm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == sgPolia && fieldKeyPress(k))
            return true;
        // Delete or Backspace, with no modifier, returns the current export column to the field
        // list.
        if (watched == sgExport && k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace)) {
            moveBack();
            return true;
        }
    }
    return TfMojForm::eventFilter(watched, event);
}

// Start is enabled only without a workbook; export and end only with one.
void TfExportm::setSpreadsheetButtons(bool started) {
    bSpustExcel->setEnabled(!started);
    bExport->setEnabled(started);
    bUkoncExcel->setEnabled(started);
}

// The workbook lives only in memory until exportToSpreadsheet saves it.
void TfExportm::startSpreadsheet() {
    book_ = std::make_unique<SpreadsheetWorkbook>(QStringLiteral("List1"));
    // A file of its own for each workbook: one the spreadsheet program still shows is never
    // written over by the next workbook.
    const QString base = QFileInfo(form_.table().tableName()).completeBaseName() +
                         QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    const QDir dir(exportDirectory);
    bookPath_ = dir.filePath(base + QStringLiteral(".xlsx"));
    // A suffix is added while a file with the name exists: if base.xlsx and base-2.xlsx exist, the
    // path becomes base-3.xlsx.
    for (int n = 2; QFileInfo::exists(bookPath_); ++n)
        bookPath_ = dir.filePath(base + QStringLiteral("-%1.xlsx").arg(n));
    setSpreadsheetButtons(true);
}

// The workbook is dropped without saving. A file saved by an earlier export stays on disk.
void TfExportm::endSpreadsheet() {
    book_.reset();
    bookPath_.clear();
    setSpreadsheetButtons(false);
}

// The return value is the number of exported records, or 0 when there is no workbook, no column, a
// bad start row, or a failed read or save.
int TfExportm::exportToSpreadsheet() {
    if (!book_)
        return 0;
    if (columns_.isEmpty()) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nie sú vybraté žiadne polia. Niet čo exportovať!"),
                   NoticeKind::Information, this);
        return 0;
    }
    bool isNumber = false;
    const int firstRow = eOdRiadku->text().trimmed().toInt(&isNumber);
    if (!isNumber || firstRow < 1 || firstRow > kLastStartRow) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Od riadku: zadajte celé číslo od 1 do %1!").arg(kLastStartRow),
                   NoticeKind::Error, this);
        failField(eOdRiadku);
        return 0;
    }
    // The combo index is 0-based and the sheet column 1-based, so A gives 1.
    const int firstColumn = cbOdStlpca->currentIndex() + 1;
    Table& t = form_.table();
    QList<ExportRecord> records;
    QString error;
    if (!CollectExportRecords(app(), t, columns_, records, &error)) {
        ShowNotice(QStringLiteral("Chyba"), error, NoticeKind::Error, this);
        return 0;
    }
    // failed holds the values that could not be converted. The workbook is still saved with the
    // rest.
    const QStringList failed =
        WriteExportCells(*book_, t.fieldDefs(), columns_, records, firstRow, firstColumn);
    if (!book_->save(bookPath_, &error)) {
        ShowNotice(QStringLiteral("Chyba"), error, NoticeKind::Error, this);
        return 0;
    }
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Export údajov ukončený! Exportovali sme: %1 záznamov !")
                   .arg(records.size()),
               NoticeKind::Information, this);
    if (!failed.isEmpty()) {
        const QString list = QDir(exportDirectory).filePath(QStringLiteral("chyby.txt"));
        // The list is the user's own values: characters code page 1250 cannot hold are
        // written as "?" and named in the message.
        QString lost;
        QString text = QStringLiteral("Nepodarilo sa prekonvertovať: %1 hodnôt! Zoznam je v súbore %2 !")
                           .arg(failed.size())
                           .arg(QDir::toNativeSeparators(list));
        // When the error list cannot be written, its write error replaces the message. When some
        // of its characters cannot be encoded, they are named at the end.
        if (!WriteCp1250Lines(list, failed, &lost, &error, false))
            text = error;
        else if (!lost.isEmpty())
            text += QStringLiteral(" Znaky %1 sú v ňom zapísané ako \"?\".").arg(lost);
        ShowNotice(QStringLiteral("Oznam"), text, NoticeKind::Information, this);
    }
    // The workbook is opened on the desktop after every successful save. A failure to open it is
    // reported but still counts as an export.
    if (!ShowOnDesktop(app(), bookPath_))
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Zošit %1 sa nepodarilo otvoriť tabuľkovým programom.")
                       .arg(QDir::toNativeSeparators(bookPath_)),
                   NoticeKind::Error, this);
    return int(records.size());
}

// The return value is the path written, or an empty string on any failure. When characters cannot
// be encoded in code page 1250, the notice names them and says that the file was not written.
QString TfExportm::exportCsv() {
    if (columns_.isEmpty()) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nie sú vybraté žiadne polia. Nie je čo exportovať!"),
                   NoticeKind::Information, this);
        return QString();
    }
    Table& t = form_.table();
    QList<ExportRecord> records;
    QString error;
    if (!CollectExportRecords(app(), t, columns_, records, &error)) {
        ShowNotice(QStringLiteral("Chyba"), error, NoticeKind::Error, this);
        return QString();
    }
    const QString path = QDir(exportDirectory).filePath(ExportCsvFileName(t.tableName()));
    QString lost;
    if (!WriteCp1250Lines(path, ExportCsvLines(columns_, records), &lost, &error)) {
        ShowNotice(QStringLiteral("Chyba"),
                   lost.isEmpty()
                       ? error
                       : QStringLiteral("Súbor %1 sme nezapísali: znaky %2 sa v kódovej stránke "
                                        "1250 nedajú zapísať!")
                             .arg(QDir::toNativeSeparators(path), lost),
                   NoticeKind::Error, this);
        return QString();
    }
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Údaje sú v súbore: %1!").arg(QDir::toNativeSeparators(path)),
               NoticeKind::Information, this);
    return path;
}

bool TfExportm::printReport() {
    // Only fields of the table can be printed.
    QStringList fields;
    QStringList captions;
    Table& t = form_.table();
    // The same filter as the data grid is applied, so lookup columns and names the table lacks are
    // left out of the print.
    for (const ExportColumn& c : columns_)
        if (!IsLookupColumnName(c.name) && t.hasField(c.name)) {
            fields << c.name;
            captions << c.description;
        }
    if (fields.isEmpty()) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Nie sú vybraté žiadne polia. Nie je čo tlačiť!"),
                   NoticeKind::Information, this);
        return false;
    }
    // The result is RunReport's; the callback prints the table with the chosen fields and their
    // descriptions as captions.
    return RunReport(
        app().reports,
        [&](ReportWriter& w, const QString& file) {
            return w.ReportDataSet(t, fields, {QStringLiteral("Exportované údaje")}, captions, 0,
                                   0, 10, 10, file);
        },
        this);
}

// The start row is stored as its trimmed text even when it is not a valid number, and the next
// dialog starts with it.
void TfExportm::saveSettings() {
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    ini.writeString(kSection, QStringLiteral("RIADOKOD"), eOdRiadku->text().trimmed());
    ini.writeInteger(kSection, QStringLiteral("STLPECOD"), cbOdStlpca->currentIndex());
}

// OK and back behave alike: each drops the workbook, stores the start cell, and always lets the
// window close.
bool TfExportm::closeWithOk() {
    endSpreadsheet();
    saveSettings();
    return true;
}

bool TfExportm::closeWithBack() {
    endSpreadsheet();
    saveSettings();
    return true;
}

// The table must open before the dialog is built. The record position is noted only when the table
// stands on a record.
void RunExport(TfDbForm& form, TfBrowse* browser) {
    form.ownerBrowser = browser;
    if (!form.OpenTable())
        return;
    Table& t = form.table();
    const bool positioned = t.recNo() >= 0;
    const qint64 mark = t.bookmark();
    QWidget* owner = browser ? static_cast<QWidget*>(browser) : form.app().mainWindow;
    {
        // The dialog lives in its own scope so its destructor detaches the data model before the
        // record is moved back.
        TfExportm dialog(form, browser, owner);
        dialog.centreOver(owner);
        dialog.showModal();
    }
    // The list comes back as it was: its record, and its columns as the user's view sets them.
    if (positioned && t.bookmark() != mark)
        (void)t.gotoBookmark(mark);
    if (browser) {
        // The browser's grid is resynchronised and the user's saved view for this list is applied
        // again.
        browser->syncGridToTable();
        ApplyView(form.app(), form.listKey(), *browser->grid);
    }
}

} // namespace vidoraw
