/*
 * Edits the list of optical aids: aid code, name, supplement, unit, maker, country, two
 * restriction lines, three prices and a VAT rate. The schema also holds fields that no edit here
 * shows. The aid code must be five unique digits. Prices are normalized decimals, and the VAT rate
 * must be one of the three rates in the application context. An extra list command, RemoveHellers,
 * cuts the decimal part off CENA in every record. It works on its own cursor in one transaction
 * and then refreshes the list's cursor and browser.
 */
#include "vouchers/optpomd.h"

#include "core/interaction.h"
#include "core/values.h"
#include "framework/tfbrowse.h"
#include "vouchers/aidcode.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace vidoraw {

TfOptpomd::TfOptpomd(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód:"));
    eKodpom = rows().addRow(QStringLiteral("Kód pomôcky:"), 5, 7);
    eNazov = rows().addRow(QStringLiteral("Názov:"), 50);
    eDoplnok = rows().addRow(QStringLiteral("Doplnok:"), 80, 50);
    eMj = rows().addRow(QStringLiteral("MJ:"), 3, 5);
    eVyrobca = rows().addRow(QStringLiteral("Výrobca:"), 3, 5);
    eKrajina = rows().addRow(QStringLiteral("Krajina:"), 3, 5);
    eObmedz = rows().addRow(QStringLiteral("Obmedzenie:"), 50);
    eObmedz1 = rows().addRow(QString(), 50);
    eCenamf = rows().addRow(QStringLiteral("Cena MF:"), 20, 12);
    eCenapoi = rows().addRow(QStringLiteral("Cena POI:"), 20, 12);
    eCena = rows().addRow(QStringLiteral("Cena:"), 20, 12);
    eDph = rows().addRow(QStringLiteral("DPH:"), 5, 5);
    for (QLineEdit* e : {eCenamf, eCenapoi, eCena, eDph})
        e->setAlignment(Qt::AlignRight);
    finishLayout();

    bind(eKodpom, QStringLiteral("KODPOM"));
    bind(eNazov, QStringLiteral("NAZOV"));
    bind(eDoplnok, QStringLiteral("DOPLNOK"));
    bind(eMj, QStringLiteral("MJ"));
    bind(eVyrobca, QStringLiteral("VYROBCA"));
    bind(eKrajina, QStringLiteral("KRAJINA"));
    bind(eObmedz, QStringLiteral("OBMEDZ"));
    bind(eObmedz1, QStringLiteral("OBMEDZ1"));
    bind(eCenamf, QStringLiteral("CENAMF"));
    bind(eCenapoi, QStringLiteral("CENAPOI"));
    bind(eCena, QStringLiteral("CENA"));
    bind(eDph, QStringLiteral("DPH"));
    checkedFields = {eKodpom, eCenamf, eCenapoi, eCena, eDph};
    filtersAllowed = true;
    DefineList();
}

TableSchema TfOptpomd::Schema() {
    TableSchema s;
    // REZERVA, DOBA, KATEG, JKPOV, ODBORKOD, DATUMPZ, MODIF and CENAN have no edit on this form,
    // so they keep whatever they hold.
    s.fields = {{"KOD", 'F', 0},      {"KODPOM", 'A', 5},   {"NAZOV", 'A', 50},
                {"DOPLNOK", 'A', 80}, {"REZERVA", 'I', 0},  {"MJ", 'A', 3},
                {"VYROBCA", 'A', 3},  {"KRAJINA", 'A', 3},  {"OBMEDZ", 'A', 50},
                {"OBMEDZ1", 'A', 50}, {"DOBA", 'A', 10},    {"KATEG", 'A', 1},
                {"JKPOV", 'A', 15},   {"ODBORKOD", 'A', 7}, {"DATUMPZ", 'D', 0},
                {"MODIF", 'A', 4},    {"CENAMF", 'F', 0},   {"CENAPOI", 'F', 0},
                {"CENA", 'F', 0},     {"DPH", 'I', 0},      {"CENAN", 'F', 0}};
    s.amountFields = {"CENAMF", "CENAPOI", "CENA", "CENAN"};
    s.indexes = {IndexDef::Primary({"KOD"}), IndexDef::Secondary("Nazov", {"NAZOV"}, true),
                 IndexDef::Secondary("Kodpom", {"KODPOM"}, true)};
    return s;
}

void TfOptpomd::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "KODPOM", "NAZOV"};
    list.orderTitles = {"Kód", "Kód pomôcky", "Názov"};
    list.printFields = {"KOD", "KODPOM", "NAZOV", "DOPLNOK"};
    list.printTitles = {"Kód", "Kód pom.", "Názov", "Doplnok"};
    list.listTitle = QStringLiteral("Zoznam optických pomôcok");
    list.printHeading = {list.listTitle};
    list.finish();
}

QList<QAction*> TfOptpomd::otherCommands(TfBrowse* browser, QObject* parent) {
    // The base commands come first, then a separator and the heller command. The actions belong to
    // parent, the connection to this form, and browser may be null.
    QList<QAction*> out = TfDbForm::otherCommands(browser, parent);
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    auto* hellers = new QAction(QStringLiteral("Od&stráň haliere"), parent);
    hellers->setStatusTip(QStringLiteral("Odstráni desatinnú časť z ceny pre poisťovne"));
    connect(hellers, &QAction::triggered, this, [this, browser] { RemoveHellers(browser); });
    // "&Zostava" follows: the printed list of aids comes with the billing reports.
    out << separator << hellers;
    return out;
}

void TfOptpomd::RemoveHellers(TfBrowse* browser) {
    // Questions and notices appear over the browser when there is one, else over the form.
    QWidget* owner = browser ? static_cast<QWidget*>(browser) : this;
    // Any answer other than 1 leaves every price untouched.
    if (AskConfirm(QStringLiteral("Mám naozaj odstrániť desatinnú čast z ceny pre poisťovne?"),
                   owner) != 1)
        return;
    if (!OpenTable())
        return;
    // A cursor of its own: the list keeps its order, filter and current record. Every record
    // counts, whatever the list shows.
    Database* db = table_.database();
    // One transaction: a failure half way leaves every price as it was.
    WriteLock lock(*db);
    Table prices(db, table_.tableName());
    // The chain stops at the first failure, so without the lock nothing is read or written.
    bool ok = lock.ok() && prices.open() && prices.setOrder(QStringLiteral("KOD"));
    QList<qint64> rows;
    // The bookmarks are gathered in KOD order before any edit, so the walk runs over a fixed list
    // of records.
    if (ok)
        for (prices.first(); !prices.eof(); prices.next())
            rows << prices.bookmark();
    for (qint64 row : rows) {
        // After a failed jump or edit, ok is false and the next pass ends the loop.
        if (!ok)
            break;
        ok = prices.gotoBookmark(row);
        // A price with no value is left as it is.
        if (!ok || prices.field(QStringLiteral("CENA")).isNull())
            continue;
        const double price = prices.field(QStringLiteral("CENA")).asFloat();
        const double whole = std::trunc(price) + 0.0; // -0.5 becomes 0, not -0
        // Prices that are already whole are not edited. 12.70 becomes 12, and -3.7 becomes -3,
        // because trunc rounds toward zero.
        if (whole == price)
            continue;
        ok = prices.edit() && prices.field(QStringLiteral("CENA")).setValue(whole) && prices.post();
    }
    ok = ok && lock.commit();
    // A failure cancels any pending edit, rolls the transaction back and shows the save error.
    if (!ok) {
        prices.cancel();
        lock.rollback();
        ShowNotice(QStringLiteral("Chyba!"), saveErrorText(), NoticeKind::Error, owner);
    }
    // The list's cursor is refreshed and put back on its record, after success or failure, so the
    // list shows the prices as they now are.
    const qint64 at = table_.bookmark();
    table_.refresh();
    (void)table_.gotoBookmark(at);
    if (browser)
        browser->RefreshStep();
    if (ok)
        ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Operácia ukončená."),
                   NoticeKind::Information, owner);
}

bool TfOptpomd::checkField(QWidget* control) {
    if (control == eKodpom) {
        // The list keeps the insurers' codes as they are published: five digits, typed whole.
        const QString code = trimmedText(eKodpom);
        if (code.size() != 5) {
            complain(QStringLiteral("Kód pomôcky musí mať 5 číslic!"));
            return false;
        }
        if (!IsDigitsOnly(code)) {
            complain(QStringLiteral("Kód pomôcky musí byť tvorený číslicami, t.j. znakmi 0-9 !"));
            return false;
        }
        if (isDuplicate(QStringLiteral("KODPOM"), code)) {
            complain(QStringLiteral("Duplicitný kód pomôcky!"));
            return false;
        }
        return true;
    }
    // The three prices share one check.
    if (control == eCenamf || control == eCenapoi || control == eCena)
        return checkPrice(static_cast<QLineEdit*>(control));
    if (control == eDph)
        return checkVatRate();
    return true;
}

bool TfOptpomd::checkPrice(QLineEdit* edit) {
    // "12.50" and "12,50" are the same price.
    const QString text = NormalizeDecimal(edit->text().trimmed());
    if (text != edit->text())
        edit->setText(text);
    return CheckDecimal(text, edit);
}

bool TfOptpomd::checkVatRate() {
    const QString text = NormalizeDecimal(eDph->text().trimmed());
    if (text != eDph->text())
        eDph->setText(text);
    // The integer check comes first, so the ignored result of IntegerFromText below can be relied
    // on.
    if (!CheckInteger(text, eDph))
        return false;
    qint64 rate = 0;
    (void)IntegerFromText(text, rate);
    const std::array<int, 3>& rates = app().vatRates;
    // A rate not among the three is refused, and the message lists all three.
    if (std::find(rates.begin(), rates.end(), rate) != rates.end())
        return true;
    complain(QStringLiteral("Neprípustná hodnota dane. Použite jednu z nasledovných možností: "
                            "%1, %2, %3!")
                 .arg(rates[0])
                 .arg(rates[1])
                 .arg(rates[2]));
    return false;
}

} // namespace vidoraw
