/*
 * The invoice form for insurers edits an invoice's number, accounting month and year, and contract
 * code. It shows the contract number, IČO and insurer, which it reads from the contract and
 * insurer modules. ContractOf is the one lookup behind both the form's display-only edits and the
 * table's calculated fields, so the list can show and print them too. Removing an invoice first
 * removes its batches through DeleteInvoiceBatches, and asks a second question when there are any.
 * The browser gains commands for the batch list, two reports, period statistics and deleting a
 * range of invoice codes.
 */
#include "billing/fakturad.h"

#include "billing/batches.h"
#include "billing/batchlist.h"
#include "billing/billingreports.h"
#include "core/interaction.h"
#include "core/values.h"
#include "framework/coderange.h"
#include "framework/mesrok.h"
#include "framework/tfbrowse.h"

#include <QAction>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace vidoraw {

// Resolves a contract code to the contract's number, IČO and insurer code, then the insurer's name
// and mail. Each step that finds nothing leaves its fields empty: a blank code gives an empty
// result, and a contract without an insurer gives empty name and mail.
ContractInfo ContractOf(AppContext& app, const QString& contractCode) {
    ContractInfo c;
    QStringList v;
    if (contractCode.trimmed().isEmpty() ||
        !LookupFields(app, module::kZmluva, QStringLiteral("KOD"), {contractCode.trimmed()},
                      {QStringLiteral("CISZML"), QStringLiteral("ICOPOI"), QStringLiteral("KODPOI")},
                      v))
        return c;
    // The values come back in the order of the requested fields: CISZML, ICOPOI, then KODPOI.
    c.number = v.value(0);
    c.ico = v.value(1);
    c.insurer = v.value(2);
    // The same list v is reused for the second lookup, which fetches NAZOV and MAIL.
    if (!c.insurer.trimmed().isEmpty() &&
        LookupFields(app, module::kPoist, QStringLiteral("CPOI"), {c.insurer},
                     {QStringLiteral("NAZOV"), QStringLiteral("MAIL")}, v)) {
        c.insurerName = v.value(0);
        c.insurerMail = v.value(1);
    }
    return c;
}

TfFakturad::TfFakturad(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód:"));
    // Only the four bound edits below are stored. The contract number, IČO and insurer edits are
    // display-only and are refilled by showContract.
    eCisfak = rows().addRow(QStringLiteral("Číslo faktúry:"), 10, 12);
    eObdmm = rows().newEdit(2, 3);
    eObdrr = rows().newEdit(4, 5);
    auto* period = new QHBoxLayout;
    period->addWidget(eObdmm);
    period->addWidget(new QLabel(QStringLiteral(".")));
    period->addWidget(eObdrr);
    period->addStretch();
    rows().addRow(QStringLiteral("Účtovné obdobie:"), period);
    eKodzml = rows().addRow(QStringLiteral("Zmluva:"), 0, 8);
    eCiszml = rows().addRow(QStringLiteral("Číslo zmluvy:"), 25);
    FormRows::makeDisplayOnly(eCiszml);
    eIcopoi = rows().addRow(QStringLiteral("IČO:"), 10, 12);
    FormRows::makeDisplayOnly(eIcopoi);
    eKodpoi = rows().newEdit(4, 6);
    eNazovpoi = rows().newEdit(40, 34);
    FormRows::makeDisplayOnly(eKodpoi);
    FormRows::makeDisplayOnly(eNazovpoi);
    rows().addPairRow(QStringLiteral("Poisťovňa:"), eKodpoi, QString(), eNazovpoi);
    finishLayout();

    bind(eCisfak, QStringLiteral("CISFAK"));
    bind(eObdmm, QStringLiteral("OBDMM"));
    bind(eObdrr, QStringLiteral("OBDRR"));
    bind(eKodzml, QStringLiteral("KODZML"));
    checkedFields = {eCisfak, eObdmm, eObdrr, eKodzml};
    // The pick keys on the contract field open a choice from the contract module. The chosen code
    // and number are written into eKodzml and eCiszml, and whether a pick was made decides whether
    // the contract details show or clear.
    onPickKeys(eKodzml, [this] {
        showContract(LookupOrPick(this->app(), module::kZmluva, "KOD", "CISZML", PickMode::Pick,
                                  eCiszml, eKodzml));
    });

    // These columns are not in the schema. Each record computes them from its KODZML, so the list
    // can order, title and print the contract data without storing it.
    const QList<FieldDef> calculated = {{QStringLiteral("CISZML"), 'A', 25},
                                        {QStringLiteral("KODPOI"), 'A', 4},
                                        {QStringLiteral("NAZOVPOI"), 'A', 40},
                                        {QStringLiteral("ICOPOI"), 'A', 10}};
    for (const FieldDef& f : calculated)
        table_.addCalcField(f);
    // The handler runs per record on the table itself, not on the form's edits, so it always
    // reflects the stored contract code.
    table_.setCalcHandler([this](Table& t) {
        const ContractInfo c = ContractOf(this->app(), t.field(QStringLiteral("KODZML")).asString());
        t.field(QStringLiteral("CISZML")).setAsString(c.number);
        t.field(QStringLiteral("KODPOI")).setAsString(c.insurer);
        t.field(QStringLiteral("NAZOVPOI")).setAsString(c.insurerName);
        t.field(QStringLiteral("ICOPOI")).setAsString(c.ico);
    });
    DefineList();
}

TableSchema TfFakturad::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},  {"CISFAK", 'A', 10}, {"OBDMM", 'A', 2},
                {"OBDRR", 'A', 4}, {"KODZML", 'F', 0}, {"CIASTKA", 'F', 0}};
    // The ObdrrObdmm index orders year before month, which is what the list's "OBDRR;OBDMM" order
    // relies on.
    s.indexes = {IndexDef::Primary({"KOD"}),
                 IndexDef::Secondary("ObdrrObdmm", {"OBDRR", "OBDMM"}, true),
                 IndexDef::Secondary("Kodzml", {"KODZML"}, true),
                 IndexDef::Secondary("Cisfak", {"CISFAK"}, true)};
    return s;
}

void TfFakturad::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    // Order, title and search label entries correspond by position. The fourth is a composite
    // order whose search asks for the year, then the month.
    list.orderFields = {"KOD", "CISFAK", "KODZML", "OBDRR;OBDMM"};
    list.orderTitles = {"Kód", "Číslo faktúry", "Kód zmluvy", "Obdobie"};
    list.searchLabels = {"Kód:", "Číslo faktúry:", "Kód zmluvy:", "Rok:;Mesiac:"};
    list.printFields = {"KOD", "CISFAK", "OBDMM", "OBDRR"};
    list.printTitles = {"Kód", "Číslo faktúry", "Mesiac", "Rok"};
    list.fieldTitles = {{"CIASTKA", "Čiastka"}, {"CISZML", "Číslo zmluvy"}, {"NAZOVPOI", "Poisťovňa"}};
    list.listTitle = QStringLiteral("Zoznam faktúr pre poisťovne");
    list.printHeading = {list.listTitle};
    list.finish();
}

int TfFakturad::AddRecord() {
    // Clears the contract details before the new empty record is shown, so the previous record's
    // contract does not linger.
    showContract(false);
    return TfDbForm::AddRecord();
}

void TfFakturad::LoadFields() {
    TfDbForm::LoadFields();
    // The stored contract code is now in eKodzml, so its details are looked up afresh for the
    // loaded record.
    showContract(true);
}

void TfFakturad::showContract(bool found) {
    // A false found does no lookup at all and blanks every display edit.
    const ContractInfo c = found ? ContractOf(app(), eKodzml->text()) : ContractInfo{};
    eCiszml->setText(c.number);
    eIcopoi->setText(c.ico);
    eKodpoi->setText(c.insurer);
    eNazovpoi->setText(c.insurerName);
}

bool TfFakturad::checkOnLeave(QWidget* control) {
    // The year is checked on OK only.
    if (control == eObdrr)
        return true;
    return TfDbForm::checkOnLeave(control);
}

bool TfFakturad::checkField(QWidget* control) {
    // Accepts only whole-number text within low..high. For example, a month of "13" passes the
    // integer test but fails the 1..12 range and shows the outside message. Text such as "3a"
    // fails before any range is checked.
    auto wholeIn = [this](QLineEdit* edit, int low, int high, const QString& outside) {
        QString text = trimmedText(edit);
        qint64 value = 0;
        if (!IsIntegerText(text) || !IntegerFromText(text, value)) {
            // The text names no field: it stands under the one refused.
            ShowNotice(QStringLiteral("Chyba"), QStringLiteral("Nesprávne celé číslo!"),
                       NoticeKind::Error, edit, true);
            return false;
        }
        if (value < low || value > high) {
            complain(outside);
            return false;
        }
        return true;
    };
    if (control == eCisfak) {
        const QString number = trimmedText(eCisfak);
        if (number.isEmpty()) {
            ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Číslo faktúry nesmie byť prázdne!"),
                       NoticeKind::Information, this);
            return false;
        }
        // The invoice number must be unique among the table's CISFAK values. An empty number is
        // refused first, with an information notice instead of the complaint.
        if (isDuplicate(QStringLiteral("CISFAK"), number)) {
            complain(QStringLiteral("Duplicitné číslo faktúry!"));
            return false;
        }
    } else if (control == eObdmm) {
        return wholeIn(eObdmm, 1, 12, QStringLiteral("Mesiac je mimo interval 1-12!"));
    } else if (control == eObdrr) {
        return wholeIn(eObdrr, 1900, 9999, QStringLiteral("Rok je mimo interval 1900-9999!"));
    } else if (control == eKodzml) {
        trimmedText(eKodzml);
        // A code that does not resolve refuses the field and clears the contract details, so an
        // invoice cannot be left with an unknown contract.
        const bool found = LookupOrPick(app(), module::kZmluva, "KOD", "CISZML", PickMode::LookUp,
                                        eCiszml, eKodzml);
        showContract(found);
        return found;
    }
    return true;
}

int TfFakturad::DeleteRecord() {
    // A false from the base deletion ends it here with 0, and nothing below is asked.
    if (!TfDbForm::DeleteRecord())
        return 0;
    const qint64 code = table_.field(codeField).asInteger();
    const qsizetype batches = BatchesOf(app(), code).size();
    // With no batches the base answer stands. Otherwise the user must also agree to losing the
    // batches and their voucher count.
    if (batches == 0)
        return result;
    const int vouchers = TotalsOfInvoice(app(), code).vouchers;
    // The question is anchored to the browser the form was opened from, if it is still alive, else
    // to the form.
    QWidget* owner = ownerBrowser ? ownerBrowser.data() : this;
    if (AskConfirm(QStringLiteral("Faktúra obsahuje %1 dávok a %2 poukazov. Mám ich vymazať spolu "
                                  "s faktúrou?")
                       .arg(batches)
                       .arg(vouchers),
                   owner) != 1)
        return result = 0;
    return result;
}

bool TfFakturad::removeCurrentRecord() {
    const qint64 code = table_.field(codeField).asInteger();
    QString error;
    // Batches go before the invoice row. If removing them fails, the invoice row is kept.
    if (!DeleteInvoiceBatches(app(), code, &error))
        return false;
    return table_.remove();
}

QList<QAction*> TfFakturad::otherCommands(TfBrowse* browser, QObject* parent) {
    QList<QAction*> out = TfDbForm::otherCommands(browser, parent);
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    out << separator;
    auto add = [&](const QString& text, const QString& hint, void (TfFakturad::*run)(TfBrowse*),
                   bool needsRecord) {
        auto* a = new QAction(text, parent);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [this, browser, run, needsRecord] {
            // Commands that need a record do nothing on an empty table. Bulk deletion asks for its
            // own code range and so runs either way.
            if (needsRecord && IsTableEmpty(table_))
                return;
            (this->*run)(browser);
        });
        out << a;
    };
    add(QStringLiteral("Zozna&m dávok"), QString(), &TfFakturad::BatchList, true);
    add(QStringLiteral("&Sumár faktúry"), QStringLiteral("Vytlačí sumár faktúry"),
        &TfFakturad::PrintSummary, true);
    add(QStringLiteral("Sp&rievodný protokol"), QStringLiteral("Vytlačí sprievodný protokol"),
        &TfFakturad::PrintProtocol, true);
    add(QStringLiteral("Š&tatistika obdobia"), QStringLiteral("Zobrazí štatistiku za obdobie"),
        &TfFakturad::PeriodStatistics, true);
    add(QStringLiteral("Hromadné &vymazanie"), QStringLiteral("Umožní vymazať interval faktúr"),
        &TfFakturad::BulkDelete, false);
    return out;
}

void TfFakturad::BatchList(TfBrowse* browser) {
    // The dialog works on the current invoice's code. Once it closes, the browser is refreshed.
    TfZoznamDavok dialog(app(), table_.field(codeField).asInteger(), browser);
    dialog.showModal();
    if (browser)
        browser->RefreshStep();
}

void TfFakturad::PrintSummary(TfBrowse* browser) {
    // The code is taken when the command runs, so the report covers the record that was current at
    // that moment. The print function begins and ends the report itself, writing a file or
    // printing when the name is empty.
    const qint64 code = table_.field(codeField).asInteger();
    RunReport(
        app().reports,
        [this, code](ReportWriter&, const QString& fileName) {
            return PrintInvoiceSummary(app(), code, fileName);
        },
        browser);
}

void TfFakturad::PrintProtocol(TfBrowse* browser) {
    const qint64 code = table_.field(codeField).asInteger();
    RunReport(
        app().reports,
        [this, code](ReportWriter&, const QString& fileName) {
            return PrintBatchProtocol(app(), code, fileName);
        },
        browser);
}

void TfFakturad::PeriodStatistics(TfBrowse* browser) {
    qint64 m = 0, y = 0;
    // The current invoice's period is the dialog's default. Text that does not parse leaves 0.
    IntegerFromText(table_.field(QStringLiteral("OBDMM")).asString(), m);
    IntegerFromText(table_.field(QStringLiteral("OBDRR")).asString(), y);
    int month = int(m), year = int(y);
    if (!AskMonthYear(app(), month, year))
        return;
    // Only the year is bounded. For example, 2150 becomes 2100 and 1985 becomes 1990, while the
    // month is passed as entered.
    year = std::clamp(year, 1990, 2100);
    const PeriodCounts counts = CountPeriod(app(), month, year);
    ShowPeriodStatistics(app(), counts, browser);
}

void TfFakturad::BulkDelete(TfBrowse* browser) {
    QWidget* owner = browser ? static_cast<QWidget*>(browser) : this;
    qint64 from = 0, to = 0;
    if (!AskCodeRange(app(), from, to))
        return;
    const QString range = QString::number(from) + '-' + QString::number(to);
    // Deletion needs two separate confirmations, and both must answer 1.
    if (AskConfirm(QStringLiteral("Mám vymazať faktúry s kódom v intervale: ") + range + '?', owner) != 1 ||
        AskConfirm(QStringLiteral("Mám naozaj vymazať faktúry s kódom v intervale: ") + range + '?',
                   owner) != 1)
        return;
    // The list's own records, in its order and through its filter: what the filter hides
    // stays. Each invoice then goes with its batches and vouchers in one transaction, through
    // a cursor of its own.
    QList<qint64> codes;
    if (OpenTable()) {
        // Walks the list's own cursor, so only codes inside from..to that the list currently shows
        // are collected. For example, a range of 5-8 over listed codes 5, 7 and 9 collects 5 and
        // 7.
        for (table_.first(); !table_.eof(); table_.next()) {
            const qint64 code = table_.field(codeField).asInteger();
            if (code >= from && code <= to)
                codes << code;
        }
    }
    // A second cursor on the same table, ordered by KOD so findKey can locate each collected code.
    Table invoices(table_.database(), table_.tableName());
    int deleted = 0;
    QString error;
    if (invoices.open() && invoices.setOrder(QStringLiteral("KOD"))) {
        for (qint64 code : codes) {
            // Each invoice gets its own write lock, so a failure stops the run without undoing
            // invoices already committed.
            WriteLock lock(*invoices.database());
            if (!lock.ok()) {
                error = lock.error();
                break;
            }
            // A code no longer found is skipped without counting and without an error.
            if (!invoices.findKey({code}))
                continue;
            if (!DeleteInvoiceBatches(app(), code, &error) || !invoices.remove()) {
                // When DeleteInvoiceBatches gave no message, the invoice cursor's last error is
                // reported instead.
                if (error.isEmpty())
                    error = invoices.lastError();
                break;
            }
            if (!lock.commit()) {
                error = lock.error();
                break;
            }
            ++deleted;
        }
    }
    if (!error.isEmpty())
        ShowNotice(QStringLiteral("Chyba!"), error, NoticeKind::Error, owner);
    // The count is shown even after an error, and tells how many invoices were committed before
    // the stop.
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Vymazávanie ukončené. Vymazali sme %1 záznamov!").arg(deleted),
               NoticeKind::Information, owner);
    if (browser)
        browser->RefreshStep();
}

} // namespace vidoraw
