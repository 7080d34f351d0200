/*
 * A form over the e-invoice table that shows received documents only and lets the user change just
 * their paid mark. The constructor lays out one row per stored field and binds each row to its
 * column. Every row except the paid mark is made display-only. It adds a calculated NAUHRADU
 * column and fixes the filter to DRUH 'P'. Hand entry and bulk changes are switched off. The extra
 * commands import received documents with ImportReceivedFromInbox, print the current one through
 * ShowRecord, or flip its mark through togglePaid. checkField and focusFirstField keep input on
 * the paid mark and limit it to A, N or empty.
 */
#include "einvoice/efakturad.h"

#include "core/base/numbertext.h"
#include "core/interaction.h"
#include "einvoice/receivedstore.h"
#include "framework/tfbrowse.h"
#include "reports/reportwriter.h"

#include <QAction>
#include <QLineEdit>

namespace vidoraw {

TfEfakturad::TfEfakturad(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód :"));
    eDruh = rows().addRow(QStringLiteral("Druh (V vydaná, P prijatá) :"), 1, 3);
    eTyp = rows().addRow(QStringLiteral("Doklad (F faktúra, D dobropis) :"), 1, 3);
    eCislo = rows().addRow(QStringLiteral("Číslo :"), 30, 24);
    ePartner = rows().addRow(QStringLiteral("Partner :"), 70, 46);
    eIco = rows().addRow(QStringLiteral("IČO partnera :"), 20, 16);
    eDatVys = rows().addRow(QStringLiteral("Vystavená :"), 10, 11);
    eDatSpl = rows().addRow(QStringLiteral("Splatná :"), 10, 11);
    eSuma = rows().addRow(QStringLiteral("Suma na úhradu :"), 20, 14);
    eMena = rows().addRow(QStringLiteral("Mena :"), 3, 5);
    eUhradena = rows().addRow(QStringLiteral("Uhradená (A/N) :"), 1, 3);
    eSubor = rows().addRow(QStringLiteral("Súbor :"), 100, 46);
    eSha = rows().addRow(QStringLiteral("SHA-256 :"), 64, 66);
    finishLayout();
    // Each edit is paired with a column name, and these names must match the field names declared
    // in Schema.
    const std::pair<QLineEdit*, const char*> bound[] = {
        {eDruh, "DRUH"},     {eTyp, "TYP"},         {eCislo, "CISLO"},     {ePartner, "PARTNER"},
        {eIco, "ICO"},       {eDatVys, "DAT_VYS"},  {eDatSpl, "DAT_SPL"},  {eSuma, "SUMA"},
        {eMena, "MENA"},     {eUhradena, "UHRADENA"}, {eSubor, "SUBOR"}, {eSha, "SHA256"}};
    for (const auto& [edit, field] : bound) {
        bind(edit, QString::fromLatin1(field));
        // What was issued or received is kept as it came; the paid mark alone is the shop's.
        if (edit != eUhradena)
            FormRows::makeDisplayOnly(edit);
    }
    // checkField below tests only this edit.
    checkedFields = {eUhradena};
    // The total at its cents, for the list.
    table_.addCalcField({QStringLiteral("NAUHRADU"), 'A', 20});
    // The handler writes SUMA at two decimals into NAUHRADU, so the list shows the total at its
    // cents rather than the raw float.
    table_.setCalcHandler([](Table& t) {
        (void)t.field(QStringLiteral("NAUHRADU")).setAsString(FormatFixed(t.field(QStringLiteral("SUMA")).asFloat(), 2));
    });
    // Issued documents ("V") are in the same table but fall outside this form's view.
    setFixedFilter(QStringLiteral("DRUH = 'P'"));
    bulkChangesAllowed = false;
    handEntryAllowed = false;
    filtersAllowed = true;
    DefineList();
}

// Returns 0 without a report when the table cannot be opened or is empty. The current record's
// code is read before RunReport and captured by value, so the report prints that record even if
// the cursor moves while the report runs.
int TfEfakturad::ShowRecord() {
    if (!OpenTable() || IsTableEmpty(table_))
        return 0;
    const qint64 code = table_.field(codeField).asInteger();
    return RunReport(
               app().reports,
               [this, code](ReportWriter&, const QString& fileName) {
                   return PrintReceivedEInvoice(app(), code, fileName);
               },
               ownerBrowser)
               ? 1
               : 0;
}

// Under one write lock, reads the current mark and stores the opposite: "A" becomes "N", and
// anything else, including empty, becomes "A". The chain of conditions stops at the first step
// that fails among lock, edit, set, post and commit.
bool TfEfakturad::togglePaid() {
    if (!OpenTable() || IsTableEmpty(table_))
        return false;
    WriteLock lock(*table_.database());
    const bool paid = table_.field(QStringLiteral("UHRADENA")).asString() == QLatin1String("A");
    if (!lock.ok() || !table_.edit() ||
        !table_.field(QStringLiteral("UHRADENA")).setValue(paid ? QStringLiteral("N") : QStringLiteral("A")) ||
        !table_.post() || !lock.commit()) {
        // Cancelling discards a half-made edit, so the table is not left in edit state after a
        // failed step.
        table_.cancel();
        ShowNotice(QStringLiteral("Chyba!"), saveErrorText(), NoticeKind::Error, ownerBrowser);
        return false;
    }
    return true;
}

// Builds three actions: import, show and toggle paid. Each slot first points ownerBrowser at the
// calling browser, so notices from ShowRecord and togglePaid appear over it. After the work, the
// slot refreshes the browser and updates its buttons. A separator and the base form's commands
// follow.
QList<QAction*> TfEfakturad::otherCommands(TfBrowse* browser, QObject* parent) {
    QList<QAction*> out;
    // run is copied into the slot, so it outlives this call.
    const auto add = [&](const QString& text, const QString& hint, std::function<void()> run) {
        auto* a = new QAction(text, parent);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [this, browser, run] {
            ownerBrowser = browser;
            run();
            if (browser) {
                browser->RefreshStep();
                browser->UpdateButtons();
            }
        });
        out << a;
    };
    add(QStringLiteral("Na&čítaj z priečinka"),
        QStringLiteral("Načíta prijaté e-faktúry z priečinka prístupového bodu"),
        [this, browser] { ImportReceivedFromInbox(app(), browser); });
    add(QStringLiteral("&Zobraz e-faktúru"), QStringLiteral("Zobrazí aktuálnu e-faktúru ako zostavu"),
        [this] { ShowRecord(); });
    add(QStringLiteral("&Uhradená áno/nie"), QStringLiteral("Označí aktuálnu e-faktúru ako uhradenú alebo neuhradenú"),
        [this] { togglePaid(); });
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    out << separator;
    return out + TfDbForm::otherCommands(browser, parent);
}

// KODFAK, DAT_ZAP, CAS_ZAP and XML are stored columns with no row on the form, and KOD appears
// only through the code row.
TableSchema TfEfakturad::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'N', 0},      {"KODFAK", 'F', 0},   {"DRUH", 'A', 1},
                {"TYP", 'A', 1},      {"CISLO", 'A', 30},   {"PARTNER", 'A', 70},
                {"ICO", 'A', 20},     {"DAT_VYS", 'D', 0},  {"DAT_SPL", 'D', 0},
                {"SUMA", 'F', 0},     {"MENA", 'A', 3},     {"UHRADENA", 'A', 1},
                {"SUBOR", 'A', 100},  {"SHA256", 'A', 64},  {"DAT_ZAP", 'D', 0},
                {"CAS_ZAP", 'T', 0},  {"XML", 'M', 0}};
    s.indexes = {IndexDef::Primary({"KOD"}),
                 IndexDef::Secondary("Kodfak", {"KODFAK", "DRUH"}),
                 IndexDef::Secondary("Druh", {"DRUH", "DAT_VYS"}),
                 IndexDef::Secondary("Cislo", {"CISLO"}, true),
                 IndexDef::Secondary("Partner", {"PARTNER"}, true),
                 IndexDef::Secondary("Sha256", {"SHA256"})};
    return s;
}

// The shown columns are set apart from defineSimple's field list. They use NAUHRADU in place of
// SUMA, add the document type TYP, and leave out KOD.
void TfEfakturad::DefineList() {
    TfDbForm::DefineList();
    list.defineSimple({"KOD", "PARTNER", "CISLO", "DAT_VYS", "DAT_SPL", "SUMA", "MENA", "UHRADENA"},
                      {"Kód", "Dodávateľ", "Číslo", "Vystavená", "Splatná", "Suma", "Mena",
                       "Uhradená"},
                      QStringLiteral("Prijaté e-faktúry"));
    list.columnFields = {"PARTNER", "CISLO", "TYP", "DAT_VYS", "DAT_SPL", "NAUHRADU", "MENA", "UHRADENA"};
    list.columnTitles = {"Dodávateľ", "Číslo", "Doklad", "Vystavená", "Splatná", "Suma", "Mena", "Uhradená"};
}

void TfEfakturad::focusFirstField() {
    // The paid mark is the one field to change; the others are only shown.
    focusField(eUhradena);
}

// Every other control passes unchecked. The paid mark is trimmed and upper-cased, so " a " becomes
// "A". Empty is accepted, and any other value raises a complaint and fails. On success the
// normalised text is written back into the edit.
bool TfEfakturad::checkField(QWidget* control) {
    if (control != eUhradena)
        return true;
    const QString mark = trimmedText(eUhradena).toUpper();
    if (!mark.isEmpty() && mark != QLatin1String("A") && mark != QLatin1String("N")) {
        complain(QStringLiteral("Uhradená: prípustné hodnoty sú A (áno) a N (nie)."));
        return false;
    }
    eUhradena->setText(mark);
    return true;
}

} // namespace vidoraw
