/*
 * An editing form for client records. It is built from labelled rows of edits bound to the client
 * table, plus a display-only block showing the client's latest prescription from the voucher and
 * glasses records. Record operations clear that block before the base form acts, and LoadFields
 * refills it along with the insurer name and the municipality key after the base loads the bound
 * fields. checkField validates each control as it is left. For the birth number, checkBirthNumber
 * also enforces the unique four-field key of birth number, state, insured ID and sex. The list
 * gets extra commands: the client's vouchers, glasses without a voucher, a duplicate birth-number
 * report and a bulk slash insertion into birth numbers.
 */
#include "shop/klientd.h"

#include "core/interaction.h"
#include "core/values.h"
#include "framework/desktopfile.h"
#include "framework/tfbrowse.h"
#include "shop/clientbirthnumbers.h"
#include "shop/latestprescription.h"
#include "shop/okubpm.h"
#include "vouchers/batchvoucherlist.h"
#include "vouchers/birthnumber.h"
#include "vouchers/clientkey.h"
#include "vouchers/eyedatagrid.h"
#include "vouchers/lensnames.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vidoraw {

namespace {
// A horizontal row with 6-pixel spacing, shared by the birth-number row and the prescription block
// rows.
QHBoxLayout* Row() {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    return row;
}
} // namespace

// Widgets are laid out first and bound afterwards. eNazovPoi, the prescription block and eObecKey_
// stay unbound; LoadFields and the look-ups fill them instead of the table.
TfKlientd::TfKlientd(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód:"));
    eRodcis = rows().newEdit(11, 12);
    eStatpoi = rows().newEdit(3, 4);
    eIcpoi = rows().newEdit(20, 16);
    ePohlpoi = rows().newEdit(1, 2);
    // The three boxes share one caption: their own names title the list's columns.
    eStatpoi->setAccessibleName(QStringLiteral("Štát poistenca"));
    eIcpoi->setAccessibleName(QStringLiteral("IČ poistenca"));
    ePohlpoi->setAccessibleName(QStringLiteral("Pohlavie poistenca"));
    // The birth number and the three foreign-insured boxes sit in one row because together they
    // form the table's unique client key.
    QHBoxLayout* row = Row();
    row->addWidget(eRodcis);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Cudzí poistenec:"), this));
    row->addWidget(eStatpoi);
    row->addWidget(eIcpoi);
    row->addWidget(ePohlpoi);
    row->addStretch(1);
    rows().addRow(QStringLiteral("Rodné číslo:"), row);
    // The insurer code is typed, and its name beside it is display-only, filled by the CPOI
    // look-up.
    eKodpoi = rows().newEdit(4, 6);
    eNazovPoi = rows().newEdit(40, 34);
    FormRows::makeDisplayOnly(eNazovPoi);
    rows().addPairRow(QStringLiteral("Poisťovňa:"), eKodpoi, QString(), eNazovPoi);
    eTitul = rows().addRow(QStringLiteral("Titul:"), 10, 12);
    eMeno = rows().addRow(QStringLiteral("Meno:"), 15);
    ePriezvisk = rows().addRow(QStringLiteral("Priezvisko:"), 20);
    eUlica = rows().newEdit(30, 24);
    eCislo = rows().newEdit(10, 8);
    rows().addPairRow(QStringLiteral("Ulica:"), eUlica, QStringLiteral("Číslo:"), eCislo);
    eObec = rows().addRow(QStringLiteral("Obec:"), 30);
    ePsc = rows().newEdit(5, 6);
    eDodposta = rows().newEdit(30, 20);
    FormRows::makeDisplayOnly(eDodposta);
    rows().addPairRow(QStringLiteral("PSČ:"), ePsc, QStringLiteral("Dodávacia pošta:"), eDodposta);
    eTel = rows().newEdit(20, 16);
    eMobil = rows().newEdit(25, 16);
    rows().addPairRow(QStringLiteral("Telefón:"), eTel, QStringLiteral("Mobil:"), eMobil);
    eMail = rows().addRow(QStringLiteral("Mail:"), 40);
    eZamestnan = rows().addRow(QStringLiteral("Zamestnanie:"), 40);
    eZamestnav = rows().addRow(QStringLiteral("Zamestnávateľ:"), 40);
    ePoznam1 = rows().addRow(QStringLiteral("Poznámky:"), 60, 50);
    ePoznam2 = rows().addRow(QString(), 60, 50);
    ePoznam3 = rows().addRow(QString(), 60, 50);

    // The latest prescription, from the vouchers and glasses records: never edited here.
    auto* block = new QGroupBox(QStringLiteral(" Posledný predpis "), this);
    auto* blockRows = new QVBoxLayout(block);
    eyes = new EyeDataGrid(block);
    eyes->makeDisplayOnly();
    blockRows->addWidget(eyes);
    // Width is average character width × (chars + 1) + 14 pixels; with a 7-pixel average and chars
    // 8 that gives 7 × 9 + 14 = 77 pixels.
    auto blockEdit = [block](int chars) {
        auto* e = new QLineEdit(block);
        e->setFixedWidth(e->fontMetrics().averageCharWidth() * (chars + 1) + 14);
        FormRows::makeDisplayOnly(e);
        return e;
    };
    auto blockRow = [&](const QString& label, const QList<QLineEdit*>& edits) {
        QHBoxLayout* r = Row();
        auto* l = new QLabel(label, block);
        // Every label is at least as wide as the longest caption, "Kontaktné šošovky:", so the
        // block's edits line up in one column.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("Kontaktné šošovky:")));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(l);
        for (QLineEdit* e : edits)
            r->addWidget(e);
        r->addStretch(1);
        blockRows->addLayout(r);
    };
    eKods = blockEdit(8);
    eNazovS = blockEdit(40);
    blockRow(QStringLiteral("Šošovky:"), {eKods, eNazovS});
    eKodr = blockEdit(8);
    eNazovR = blockEdit(40);
    blockRow(QStringLiteral("Rám:"), {eKodr, eNazovR});
    eNazr = blockEdit(50);
    blockRow(QStringLiteral("Názov rámu:"), {eNazr});
    eKodks = blockEdit(8);
    eNazovKs = blockEdit(40);
    blockRow(QStringLiteral("Kontaktné šošovky:"), {eKodks, eNazovKs});
    rows().addWide(block);
    finishLayout();

    // A hidden, unfocusable edit that carries the municipality key. It goes with the visible
    // address edits into the shared address helpers through address().
    eObecKey_ = new QLineEdit(this);
    eObecKey_->setVisible(false);
    eObecKey_->setFocusPolicy(Qt::NoFocus);

    bind(eRodcis, QStringLiteral("RODCIS"));
    bind(eStatpoi, QStringLiteral("STATPOI"));
    bind(eIcpoi, QStringLiteral("ICPOI"));
    bind(ePohlpoi, QStringLiteral("POHLPOI"));
    bind(eKodpoi, QStringLiteral("KODPOI"));
    bind(eTitul, QStringLiteral("TITUL"));
    bind(eMeno, QStringLiteral("MENO"));
    bind(ePriezvisk, QStringLiteral("PRIEZVISK"));
    bind(eObec, QStringLiteral("OBEC"));
    bind(eUlica, QStringLiteral("ULICA"));
    bind(eCislo, QStringLiteral("CISLO"));
    bind(eDodposta, QStringLiteral("DODPOSTA"));
    bind(ePsc, QStringLiteral("PSC"));
    bind(eTel, QStringLiteral("TEL"));
    bind(eMobil, QStringLiteral("MOBIL"));
    bind(eMail, QStringLiteral("MAIL"));
    bind(eZamestnan, QStringLiteral("ZAMESTNAN"));
    bind(eZamestnav, QStringLiteral("ZAMESTNAV"));
    bind(ePoznam1, QStringLiteral("POZNAM1"));
    bind(ePoznam2, QStringLiteral("POZNAM2"));
    bind(ePoznam3, QStringLiteral("POZNAM3"));
    // The foreign-insured boxes are not listed. checkBirthNumber reads them when the birth number
    // is checked.
    checkedFields = {eRodcis, eKodpoi, eTitul, eMeno, ePriezvisk, eObec, ePsc};

    // Insurer and title picks use the same modules and fields as their look-ups in checkField. The
    // municipality and postal-code pickers get the whole address set, so one pick can fill several
    // edits.
    onPickKeys(eKodpoi, [this] {
        LookupOrPick(this->app(), module::kPoist, "CPOI", "NAZOV", PickMode::Pick, eNazovPoi, eKodpoi);
    });
    onPickKeys(eTitul, [this] {
        LookupOrPick(this->app(), module::kTitul, "NAZOV", "NAZOV", PickMode::Pick, eTitul, eTitul);
    });
    onPickKeys(eObec, [this] { PickMunicipality(this->app(), address()); });
    onPickKeys(ePsc, [this] { PickPostalCode(this->app(), address()); });
    DefineList();
}

// DATUM, DIALKY, BLIZKO and the eye fields appended below have no edits on this form. Each eye
// field is text of width 6.
TableSchema TfKlientd::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'F', 0},         {"RODCIS", 'A', 11},    {"STATPOI", 'A', 3},
                {"ICPOI", 'A', 20},      {"POHLPOI", 'A', 1},    {"KODPOI", 'A', 4},
                {"TITUL", 'A', 10},      {"MENO", 'A', 15},      {"PRIEZVISK", 'A', 20},
                {"OBEC", 'A', 30},       {"ULICA", 'A', 30},     {"CISLO", 'A', 10},
                {"DODPOSTA", 'A', 30},   {"PSC", 'A', 5},        {"TEL", 'A', 20},
                {"MOBIL", 'A', 25},      {"MAIL", 'A', 40},      {"ZAMESTNAN", 'A', 40},
                {"ZAMESTNAV", 'A', 40},  {"POZNAM1", 'A', 60},   {"POZNAM2", 'A', 60},
                {"POZNAM3", 'A', 60},    {"DATUM", 'D', 0},      {"DIALKY", 'I', 0},
                {"BLIZKO", 'I', 0}};
    for (const QString& eye : EyeFieldNames())
        s.fields << FieldDef{eye, 'A', 6};
    IndexDef key = IndexDef::Secondary("RodcisStatIcPohl", {"RODCIS", "STATPOI", "ICPOI", "POHLPOI"},
                                       true);
    // unique makes the table refuse a second client with the same four values; checkBirthNumber
    // reports this earlier, while the user is still on the field.
    key.unique = true;
    s.indexes = {IndexDef::Primary({"KOD"}),
                 IndexDef::Secondary("Dodposta", {"DODPOSTA"}, true),
                 IndexDef::Secondary("Psc", {"PSC"}, true),
                 IndexDef::Secondary("Priezvisk", {"PRIEZVISK"}, true),
                 IndexDef::Secondary("StatIcPohl", {"STATPOI", "ICPOI", "POHLPOI"}, true),
                 IndexDef::Secondary("Rodcis", {"RODCIS"}, true),
                 key};
    return s;
}

void TfKlientd::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    // orderFields, orderTitles and searchLabels match entry by entry. The combined order
    // "STATPOI;ICPOI;POHLPOI" has its three search labels split by ";" in the same order.
    list.orderFields = {"KOD", "RODCIS", "STATPOI;ICPOI;POHLPOI", "PRIEZVISK", "PSC", "DODPOSTA"};
    list.orderTitles = {"Kód", "Rodné číslo", "Štát, IČ a pohlavie poistenca", "Priezvisko", "PSČ",
                        "Dodávacia pošta"};
    list.searchLabels = {"Kód:", "Rodné číslo:", "Štát:;IČ:;Pohlavie:", "Priezvisko:", "PSČ:",
                         "Dodávacia pošta:"};
    list.printFields = {"KOD", "TITUL", "MENO", "PRIEZVISK", "ULICA", "CISLO", "PSC", "DODPOSTA"};
    list.printTitles = {"Kód", "Titul", "Meno", "Priezvisko", "Ulica", "Číslo", "PSČ", "Dod. pošta"};
    list.listTitle = QStringLiteral("Zoznam klientov");
    list.printHeading = {list.listTitle};
    list.finish();
}

std::optional<Prescription> TfKlientd::latestPrescription(qint64 clientCode) {
    return LatestPrescription(app(), clientCode);
}

// Bundles municipality, postal code, delivery post office and the hidden key in the order the
// address helpers take them.
AddressEdits TfKlientd::address() const { return {eObec, ePsc, eDodposta, eObecKey_}; }

// ---- Record operations ----

int TfKlientd::AddRecord() {
    // These edits are not bound, so they are cleared here before the base starts the new record.
    eNazovPoi->clear();
    clearPrescription();
    eObecKey_->clear();
    return TfDbForm::AddRecord();
}

// When a client is added while the voucher form is open, the birth number typed there is proposed.
// Registration is checked first, so module() is only asked for a registered module.
void TfKlientd::proposeNewValues() {
    // Added from the voucher form's client list: the birth number typed there.
    if (!app().registry.isRegistered(module::kPoukazv))
        return;
    auto* voucher = dynamic_cast<TfDbForm*>(app().registry.module(module::kPoukazv));
    if (voucher && voucher->isVisible())
        if (auto* e = qobject_cast<QLineEdit*>(voucher->controlOf(QStringLiteral("RODCIS"))))
            eRodcis->setText(e->text().trimmed());
}

// Edit, Show and Copy clear the block first; LoadFields then refills it for the record being
// opened.
int TfKlientd::EditRecord() {
    clearPrescription();
    return TfDbForm::EditRecord();
}

int TfKlientd::ShowRecord() {
    clearPrescription();
    return TfDbForm::ShowRecord();
}

int TfKlientd::CopyRecord() {
    clearPrescription();
    return TfDbForm::CopyRecord();
}

void TfKlientd::focusFirstField() { focusField(eRodcis); }

// Resetting the flag makes the empty-name question come up again each time the form is shown.
void TfKlientd::showEvent(QShowEvent* event) {
    emptyNameAccepted_ = false;
    TfDbForm::showEvent(event);
}

// name starts empty, and the insurer edit shows whatever LookupField leaves in it. The
// prescription and municipality key are then derived from the freshly loaded fields.
void TfKlientd::LoadFields() {
    TfDbForm::LoadFields();
    QString name;
    LookupField(app(), module::kPoist, QStringLiteral("CPOI"), {eKodpoi->text()},
                QStringLiteral("NAZOV"), name);
    eNazovPoi->setText(name);
    showPrescription();
    FormMunicipalityKey(address());
}

void TfKlientd::clearPrescription() {
    eyes->clear();
    for (QLineEdit* e : {eKods, eNazovS, eKodr, eNazovR, eNazr, eKodks, eNazovKs})
        e->clear();
}

// The client code comes from eKod's text. When it does not convert, as on an unsaved record, or
// when no prescription exists, the block stays cleared.
void TfKlientd::showPrescription() {
    clearPrescription();
    double code = 0;
    if (!DecimalFromText(eKod->text(), code))
        return;
    const std::optional<Prescription> p = LatestPrescription(app(), qint64(code));
    if (!p)
        return;
    eyes->fill(*p);
    eKods->setText(p->kods);
    eNazovS->setText(LensTypeName(app(), p->kods));
    eKodr->setText(p->kodr);
    eNazovR->setText(FrameTypeName(app(), p->kodr));
    eNazr->setText(p->nazr);
    eKodks->setText(p->kodks);
    eNazovKs->setText(ContactLensTypeName(app(), p->kodks));
}

// ---- Checks ----

bool TfKlientd::checkOnLeave(QWidget* control) {
    // Leaving PSČ outside view mode recomputes the hidden municipality key from the address edits.
    if (control == ePsc && recordMode != ModeView)
        FormMunicipalityKey(address());
    return TfDbForm::checkOnLeave(control);
}

bool TfKlientd::checkField(QWidget* control) {
    if (control == eRodcis)
        return checkBirthNumber();
    if (control == eKodpoi) {
        trimmedText(eKodpoi);
        // On a failed look-up the insurer name is cleared so no stale name remains beside a wrong
        // code.
        if (!LookupOrPick(app(), module::kPoist, "CPOI", "NAZOV", PickMode::LookUp, eNazovPoi,
                          eKodpoi)) {
            eNazovPoi->clear();
            return false;
        }
        return true;
    }
    if (control == eTitul) {
        // Most clients have no title; an empty one needs no look-up.
        if (trimmedText(eTitul).isEmpty())
            return true;
        return LookupOrPick(app(), module::kTitul, "NAZOV", "NAZOV", PickMode::LookUp, eTitul,
                            eTitul);
    }
    // An empty first name asks once. After a yes, further empty names pass without asking until
    // the form is shown again; a no keeps the user on the field.
    if (control == eMeno) {
        if (!trimmedText(eMeno).isEmpty() || emptyNameAccepted_)
            return true;
        emptyNameAccepted_ =
            AskConfirm(QStringLiteral("Meno klienta by nemalo byť prázdne! Mám aj napriek tomu "
                                      "pokračovať?"),
                       this) == 1;
        return emptyNameAccepted_;
    }
    if (control == ePriezvisk) {
        if (trimmedText(ePriezvisk).isEmpty()) {
            complain(QStringLiteral("Priezvisko nesmie byť prázdne!"));
            return false;
        }
        return true;
    }
    if (control == eObec)
        return CheckMunicipality(app(), address());
    if (control == ePsc)
        return CheckPostalCode(app(), address());
    return true;
}

// A client is foreign when ICPOI is filled; only a domestic birth number goes through
// CheckBirthNumberEdit.
bool TfKlientd::checkBirthNumber() {
    // A foreign insured person's birth number is not tested; the four-field key still must be
    // unique, and saying so here beats the table's refusal on saving.
    const bool foreign = !eIcpoi->text().trimmed().isEmpty();
    if (!foreign && !CheckBirthNumberEdit(eRodcis, this))
        return false;
    const ClientKey key{eRodcis->text().trimmed(), eStatpoi->text().trimmed(),
                        eIcpoi->text().trimmed(), ePohlpoi->text().trimmed()};
    QStringList found;
    // When FindClient finds no client with the key, the key is free and the check passes.
    if (!FindClient(app(), key, {QStringLiteral("KOD")}, found))
        return true;
    // In add mode any match is a duplicate. In other modes the match must be the current record,
    // with its KOD compared as text against eKod.
    if (recordMode == ModeAdd || found.value(0) != eKod->text().trimmed()) {
        complain(QStringLiteral("Duplicitná štvorica Rodné číslo, Štát, IČ a pohlavie poistenca, "
                                "pokračovanie nie je možné!"));
        return false;
    }
    return true;
}

// ---- List commands ----

QList<QAction*> TfKlientd::otherCommands(TfBrowse* browser, QObject* parent) {
    // The base commands come first, then a separator and the four client commands.
    QList<QAction*> out = TfDbForm::otherCommands(browser, parent);
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    out << separator;
    // The client's glasses come with the list that shows them.
    auto* vouchers = new QAction(QStringLiteral("Zozna&m poukazov"), parent);
    vouchers->setStatusTip(QStringLiteral("Zobrazí zoznam poukazov"));
    connect(vouchers, &QAction::triggered, this, [this, browser] {
        // On an empty table the list does nothing. Otherwise the current client's code opens a
        // modal list over the browser.
        if (IsTableEmpty(table_))
            return;
        TfKlientPoukazy list(app(), table_.field(codeField).asInteger(), browser);
        list.showModal();
    });
    auto* glasses = new QAction(QStringLiteral("O&kuliare bez poukazu"), parent);
    glasses->setStatusTip(QStringLiteral("Zoznam okuliarov bez poukazu"));
    connect(glasses, &QAction::triggered, this, [this, browser] {
        if (IsTableEmpty(table_))
            return;
        TfOkubpm list(app(), table_.field(codeField).asInteger(), browser);
        list.showModal();
    });
    auto* duplicates = new QAction(QStringLiteral("D&uplicity"), parent);
    connect(duplicates, &QAction::triggered, this, [this, browser] { ShowDuplicates(browser); });
    auto* slashes = new QAction(QStringLiteral("Doplň lomítko do rodného čísla"), parent);
    slashes->setStatusTip(QStringLiteral("Doplní lomítko do rodného čísla tam, kde chýba"));
    connect(slashes, &QAction::triggered, this, [this, browser] { InsertMissingSlashes(browser); });
    out << vouchers << glasses << duplicates << slashes;
    return out;
}

// Notices go to the browser when there is one, otherwise to this form. The duplicate birth numbers
// are written to a file, which is then shown on the desktop; each step reports its own failure.
void TfKlientd::ShowDuplicates(TfBrowse* browser) {
    QWidget* owner = browser ? static_cast<QWidget*>(browser) : this;
    if (!OpenTable())
        return;
    const QString path = DuplicatesFilePath();
    if (!WriteDuplicatesFile(path, DuplicateBirthNumbers(table_))) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Súbor %1 sa nedá zapísať.").arg(QDir::toNativeSeparators(path)),
                   NoticeKind::Error, owner);
        return;
    }
    if (!ShowOnDesktop(app(), path))
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Súbor %1 sa nedá zobraziť.").arg(QDir::toNativeSeparators(path)),
                   NoticeKind::Error, owner);
}

// Nothing changes unless the user confirms.
void TfKlientd::InsertMissingSlashes(TfBrowse* browser) {
    QWidget* owner = browser ? static_cast<QWidget*>(browser) : this;
    if (AskConfirm(QStringLiteral("Mám doplniť lomítko do rodného čísla, kde chýba?"), owner) != 1)
        return;
    if (!OpenTable())
        return;
    Database* db = table_.database();
    // A cursor of its own keeps the list's order and current record.
    Table clients(db, table_.tableName());
    QList<qint64> rows;
    // Bookmarks are gathered in KOD order before any edit, and each record is then reached by its
    // bookmark.
    if (clients.open() && clients.setOrder(QStringLiteral("KOD")))
        for (clients.first(); !clients.eof(); clients.next())
            rows << clients.bookmark();
    // With the cursor not open, size is 0; rows is empty then anyway.
    const int size = clients.isOpen() ? clients.field(QStringLiteral("RODCIS")).size() : 0;
    int changed = 0;
    QStringList refused;
    for (qint64 row : rows) {
        if (!clients.gotoBookmark(row))
            continue;
        const QString number = clients.field(QStringLiteral("RODCIS")).asString();
        const QString slashed = WithSlash(number);
        // A number already in its slashed form needs no change.
        if (slashed == number.trimmed())
            continue;
        // A number that would no longer fit the field is left whole rather than cut.
        bool ok = slashed.size() <= size;
        if (ok) {
            // Each change has its own lock and commit, so one failure cancels only that record's
            // edit and the others keep their changes.
            WriteLock lock(*db);
            ok = lock.ok() && clients.edit() &&
                 clients.field(QStringLiteral("RODCIS")).setAsString(slashed) && clients.post() &&
                 lock.commit();
            if (!ok)
                clients.cancel();
        }
        if (ok)
            ++changed;
        else
            refused << number.trimmed();
    }
    // The list's own cursor is refreshed and put back on the record it showed, so the browser's
    // position survives the bulk edit.
    const qint64 at = table_.bookmark();
    table_.refresh();
    (void)table_.gotoBookmark(at);
    if (browser)
        browser->RefreshStep();
    // The count is always reported; the refused numbers follow in a second notice.
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Počet upravených rodných čísel je: %1").arg(changed),
               NoticeKind::Information, owner);
    // A client whose number with the slash another client already has, for one.
    if (!refused.isEmpty())
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Rodné čísla, ktoré sa nedali upraviť: %1").arg(refused.join(", ")),
                   NoticeKind::Error, owner);
}

} // namespace vidoraw
