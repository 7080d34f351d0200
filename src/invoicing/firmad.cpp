/*
 * A company-list form: it edits one company record, checks its flags and identifiers, proposes the
 * next client IČO or member number on F7, deletes a company together with the rows that hang on
 * its code, and adds commands and filters to the list's menus. The constructor lays out the rows,
 * binds each edit to a table field and names the controls that are checked one by one. Schema's
 * derive step fills PRIEZMENO and ICOI from the typed fields. The duplicate question, the numeric
 * IČO order, the F7 proposal and the client/company filters all read those two fields.
 * removeCurrentRecord leaves its failure text in removeError_, which removeErrorText hands on.
 */
#include "invoicing/firmad.h"

#include "codelists/keywords.h"
#include "core/interaction.h"
#include "core/values.h"
#include "framework/dependentrows.h"
#include "framework/tfbrowse.h"
#include "invoicing/bulkmail.h"
#include "invoicing/envelopes.h"
#include "invoicing/komentfd.h"
#include "invoicing/osobafp.h"
#include "invoicing/smtpsettings.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace vidoraw {

namespace {

// True when every character of text is in allowed, so an empty text passes and the optional DIČO
// and IČ DPH fields may stay blank; e.g. "12/34" passes against digits plus '/', while "12-34"
// fails at '-'.
bool OnlyCharacters(const QString& text, const QString& allowed) {
    for (QChar c : text)
        if (!allowed.contains(c)) return false;
    return true;
}

const QString kDigits = QStringLiteral("0123456789");

} // namespace

TfFirmad::TfFirmad(AppContext& app) : TfDbForm(app, kNumber) {
    addCodeRow(QStringLiteral("Kód:"));
    eNazov = rows().addRow(QStringLiteral("Názov:"), 40);
    eTitul = rows().addRow(QStringLiteral("Titul:"), 10, 12);
    eMeno = rows().addRow(QStringLiteral("Meno:"), 12, 14);
    ePriezvisk = rows().addRow(QStringLiteral("Priezvisko:"), 18, 20);
    eUlica = rows().newEdit(30, 24);
    eCislo = rows().newEdit(10, 8);
    rows().addPairRow(QStringLiteral("Ulica:"), eUlica, QStringLiteral("Číslo:"), eCislo);
    eObec = rows().addRow(QStringLiteral("Obec:"), 30);
    ePsc = rows().newEdit(5, 6);
    eDodposta = rows().newEdit(35, 20);
    // The delivery post office is not typed: it is filled by the pick on the PSČ field.
    FormRows::makeDisplayOnly(eDodposta);
    rows().addPairRow(QStringLiteral("PSČ:"), ePsc, QStringLiteral("Dodávacia pošta:"), eDodposta);
    eStat = rows().addRow(QStringLiteral("Štát:"), 30);
    eIco = rows().addRow(QStringLiteral("IČO (F7):"), 10, 12);
    eDico = rows().addRow(QStringLiteral("DIČO:"), 20);
    eDicon = rows().addRow(QStringLiteral("DIČO (nové):"), 10, 12);
    eIcdph = rows().addRow(QStringLiteral("IČ DPH:"), 15);
    rows().newColumn();
    eTelefon = rows().addRow(QStringLiteral("Telefón:"), 30);
    eFax = rows().addRow(QStringLiteral("Fax:"), 30);
    eMobil = rows().addRow(QStringLiteral("Mobil:"), 30);
    eMail = rows().addRow(QStringLiteral("e-Mail:"), 30);
    ePlatcaDan = rows().addRow(QStringLiteral("Platca DPH:"), 1, 2);
    eJeOdb = rows().addRow(QStringLiteral("Odberateľ:"), 1, 2);
    eJeDod = rows().addRow(QStringLiteral("Dodávateľ:"), 1, 2);
    eFOsoba = rows().addRow(QStringLiteral("F. osoba:"), 1, 2);
    eCisUcet = rows().addRow(QStringLiteral("Ćíslo účtu:"), 25);
    ePoznamka1 = rows().addRow(QStringLiteral("Poznámka 1:"), 40);
    ePoznamka2 = rows().addRow(QStringLiteral("Poznámka 2:"), 40);
    ePoznamka3 = rows().addRow(QStringLiteral("Poznámka 3:"), 40);
    eClenCis = rows().addRow(QStringLiteral("Členské číslo (F7):"), 10, 12);
    bKomentar = new QPushButton(QStringLiteral("Komentár"), this);
    bKomentar->setAutoDefault(false);
    // Stays disabled outside EditRecord, because the comment is keyed by the code of a saved
    // company.
    bKomentar->setEnabled(false);
    bKomentar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rows().addRow(QString(), bKomentar);
    finishLayout();

    // Pairs each edit with its field for loading and storing. KOD comes from the code row;
    // PRIEZMENO and ICOI are set by Schema's derive step; AJ_STRED and KLUCIK have no edit here.
    const std::pair<QLineEdit*, const char*> bound[] = {{eNazov, "NAZOV"},
                                                        {eTitul, "TITUL"},
                                                        {eMeno, "MENO"},
                                                        {ePriezvisk, "PRIEZVISK"},
                                                        {eUlica, "ULICA"},
                                                        {eCislo, "CISLO"},
                                                        {eObec, "OBEC"},
                                                        {ePsc, "PSC"},
                                                        {eDodposta, "DODPOSTA"},
                                                        {eStat, "STAT"},
                                                        {eIco, "ICO"},
                                                        {eDico, "DICO"},
                                                        {eDicon, "DICON"},
                                                        {eIcdph, "ICDPH"},
                                                        {eTelefon, "TELEFON"},
                                                        {eFax, "FAX"},
                                                        {eMobil, "MOBIL"},
                                                        {eMail, "MAIL"},
                                                        {ePlatcaDan, "PLATCADAN"},
                                                        {eJeOdb, "JEODB"},
                                                        {eJeDod, "JEDOD"},
                                                        {eFOsoba, "FOSOBA"},
                                                        {eCisUcet, "CISUCET"},
                                                        {ePoznamka1, "POZNAMKA1"},
                                                        {ePoznamka2, "POZNAMKA2"},
                                                        {ePoznamka3, "POZNAMKA3"},
                                                        {eClenCis, "CLENCIS"}};
    for (const auto& [edit, field] : bound)
        bind(edit, QString::fromLatin1(field));
    // The eleven controls that checkField has a branch for.
    checkedFields = {ePlatcaDan, eIco,     eDico,  eDicon, eIcdph, eJeDod,
                     eJeOdb,     eClenCis, eTitul, eStat,  eFOsoba};
    filtersAllowed = true;

    // The picks copy a value from the code lists. For title and state the same edit takes the
    // chosen NAZOV, so the company stores the text, not a code.
    onPickKeys(ePsc, [this] {
        LookupOrPick(this->app(), module::kPsc, "PSC", "POSTA", PickMode::Pick, eDodposta, ePsc);
    });
    onPickKeys(eTitul, [this] {
        LookupOrPick(this->app(), module::kTitul, "NAZOV", "NAZOV", PickMode::Pick, eTitul, eTitul);
    });
    onPickKeys(eStat, [this] {
        LookupOrPick(this->app(), module::kStat, "NAZOV", "NAZOV", PickMode::Pick, eStat, eStat);
    });
    // Routes key presses of these two edits through eventFilter so F7 can propose a number.
    eIco->installEventFilter(this);
    eClenCis->installEventFilter(this);
    connect(bKomentar, &QPushButton::clicked, this,
            [this] { EditCompanyComment(this->app(), eKod->text().toLongLong(), this); });
    // The list's orders and print columns exist from construction, before any browse asks for
    // them.
    DefineList();
}

TableSchema TfFirmad::Schema() {
    TableSchema s;
    s.fields = {{"KOD", 'I', 0},        {"NAZOV", 'A', 40},     {"TITUL", 'A', 10},
                {"MENO", 'A', 20},      {"PRIEZVISK", 'A', 30}, {"PRIEZMENO", 'A', 62},
                {"ULICA", 'A', 30},     {"CISLO", 'A', 10},     {"OBEC", 'A', 30},
                {"DODPOSTA", 'A', 35},  {"PSC", 'A', 5},        {"STAT", 'A', 30},
                {"ICO", 'A', 10},       {"DICO", 'A', 20},      {"DICON", 'A', 15},
                {"ICDPH", 'A', 15},     {"TELEFON", 'A', 30},   {"FAX", 'A', 30},
                {"MOBIL", 'A', 30},     {"MAIL", 'A', 30},      {"PLATCADAN", 'A', 1},
                {"AJ_STRED", 'A', 1},   {"JEODB", 'A', 1},      {"JEDOD", 'A', 1},
                {"CISUCET", 'A', 25},   {"FOSOBA", 'A', 1},     {"POZNAMKA1", 'A', 40},
                {"POZNAMKA2", 'A', 40}, {"POZNAMKA3", 'A', 40}, {"ICOI", 'F', 0},
                {"KLUCIK", 'F', 0},     {"CLENCIS", 'A', 10}};
    // Each secondary index backs one entry of list.orderFields, in the same order after the
    // primary KOD.
    s.indexes = {IndexDef::Primary({"KOD"}),
                 IndexDef::Secondary("Nazov", {"NAZOV"}),
                 IndexDef::Secondary("Priezvisk", {"PRIEZVISK"}),
                 IndexDef::Secondary("Ico", {"ICO"}),
                 IndexDef::Secondary("Icoi", {"ICOI"}),
                 IndexDef::Secondary("Psc", {"PSC"}),
                 IndexDef::Secondary("Priezmeno", {"PRIEZMENO"}),
                 IndexDef::Secondary("Clencis", {"CLENCIS"})};
    // Runs on the record before it is written, so the derived fields follow every edit of surname,
    // name or IČO.
    s.derive = [](Table& t) {
        const QString surname = t.field(QStringLiteral("PRIEZVISK")).asString().trimmed();
        const QString name = t.field(QStringLiteral("MENO")).asString().trimmed();
        // Joined the same way as in CheckFields, so the duplicate question compares like with
        // like; e.g. "Novák" and "Ján" give "Novák Ján".
        t.field(QStringLiteral("PRIEZMENO")).setAsString(TrimSpaces(surname + u' ' + name));
        const QString ico = t.field(QStringLiteral("ICO")).asString().trimmed();
        Field icoi = t.field(QStringLiteral("ICOI"));
        // The number form of the IČO for its order; a text that is no number counts as 0.
        if (ico.isEmpty())
            icoi.clear();
        else
            icoi.setValue(ico.toLongLong());
    };
    return s;
}

// list.clear() drops what the base defined. Order fields pair with order titles, and print fields
// with print titles, index by index.
void TfFirmad::DefineList() {
    TfDbForm::DefineList();
    list.clear();
    list.orderFields = {"KOD", "NAZOV", "PRIEZVISK", "ICO", "ICOI", "PSC", "PRIEZMENO", "CLENCIS"};
    list.orderTitles = {"Kód",         "Názov", "Priezvisko majiteľa", "IČO pismenovo",
                        "IČO číselne", "PSČ",   "Priezvisko a meno",   "Členské číslo"};
    list.printFields = {"KOD", "NAZOV", "PRIEZVISK", "ULICA", "PSC", "DODPOSTA"};
    list.printTitles = {"Kód", "Názov firmy", "Priezvisko", "Ulica", "PSČ", "Dod. pošta"};
    list.listTitle = QStringLiteral("Zoznam firiem");
    list.printHeading = {list.listTitle};
    list.finish();
}

// A new company starts as a VAT payer, customer, supplier and natural person, each flag "A".
void TfFirmad::proposeNewValues() {
    for (QLineEdit* flag : {ePlatcaDan, eJeOdb, eJeDod, eFOsoba})
        flag->setText(QStringLiteral("A"));
}

int TfFirmad::EditRecord() {
    // The comments belong to a saved company: only while one is edited.
    bKomentar->setEnabled(true);
    // The base runs the whole edit session; the button is disabled again whatever it returns.
    const int r = TfDbForm::EditRecord();
    bKomentar->setEnabled(false);
    return r;
}

// Lower-case "a" and "n" are raised and written back; anything else, empty included, stays in the
// edit and is refused with a notice, e.g. "x" fails.
bool TfFirmad::checkFlag(QLineEdit* flag) {
    QString value = trimmedText(flag);
    if (value == QLatin1String("a"))
        value = QStringLiteral("A");
    else if (value == QLatin1String("n"))
        value = QStringLiteral("N");
    flag->setText(value);
    if (value == QLatin1String("A") || value == QLatin1String("N")) return true;
    ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Prípustné hodnoty : A alebo N !"),
               NoticeKind::Information, this);
    return false;
}

// Controls without a branch pass; each branch refuses with a message shown by complain.
bool TfFirmad::checkField(QWidget* control) {
    if (control == ePlatcaDan || control == eJeDod || control == eJeOdb || control == eFOsoba)
        return checkFlag(static_cast<QLineEdit*>(control));
    // IČO is required, digits only, and must not already be in ICO.
    if (control == eIco) {
        const QString ico = trimmedText(eIco);
        if (ico.isEmpty()) {
            complain(QStringLiteral("IČO nemôže byť prázdne!"));
            return false;
        }
        if (!OnlyCharacters(ico, kDigits)) {
            complain(QStringLiteral("IČO môže obsahovať iba znaky 0-9!"));
            return false;
        }
        if (isDuplicate(QStringLiteral("ICO"), ico)) {
            complain(QStringLiteral("Duplicitná hodnota IČO je neprípustná!"));
            return false;
        }
        return true;
    }
    // DIČO may be empty; otherwise only digits and '/'.
    if (control == eDico) {
        if (!OnlyCharacters(trimmedText(eDico), kDigits + u'/')) {
            complain(QStringLiteral("DIČO môže obsahovať iba znaky 0-9 a znak / !"));
            return false;
        }
        return true;
    }
    if (control == eDicon) {
        if (!OnlyCharacters(trimmedText(eDicon), kDigits)) {
            complain(QStringLiteral("DIČO môže obsahovať iba znaky 0-9 !"));
            return false;
        }
        return true;
    }
    // Only digits and capital A–Z are allowed; lower-case letters are refused, not raised, so
    // "sk123" fails.
    if (control == eIcdph) {
        if (!OnlyCharacters(trimmedText(eIcdph),
                            kDigits + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))) {
            complain(QStringLiteral("IČ DPH môže obsahovať iba znaky 0-9 a znaky A-Z !"));
            return false;
        }
        return true;
    }
    // The member number is optional, but when given it must be digits only and unique in CLENCIS.
    if (control == eClenCis) {
        const QString number = trimmedText(eClenCis);
        if (number.isEmpty()) return true;
        if (!OnlyCharacters(number, kDigits)) {
            complain(QStringLiteral("Neprípustný znak v člnenskom čísle!"));
            return false;
        }
        if (isDuplicate(QStringLiteral("CLENCIS"), number)) {
            complain(QStringLiteral("Duplicitné členské číslo!"));
            return false;
        }
        return true;
    }
    // Most companies have no title and many no state: an empty one needs no look-up.
    if (control == eTitul)
        return trimmedText(eTitul).isEmpty() ||
               LookupOrPick(app(), module::kTitul, "NAZOV", "NAZOV", PickMode::LookUp, eTitul,
                            eTitul);
    if (control == eStat)
        return trimmedText(eStat).isEmpty() ||
               LookupOrPick(app(), module::kStat, "NAZOV", "NAZOV", PickMode::LookUp, eStat, eStat);
    return true;
}

// Runs the per-field checks first; only then is the owner's surname and name checked against
// PRIEZMENO. Any answer other than 1 fails the save and puts the focus on the surname.
bool TfFirmad::CheckFields() {
    if (!TfDbForm::CheckFields()) return false;
    // A question, not a check of one field: asked on OK only.
    const QString name = TrimSpaces(trimmedText(ePriezvisk) + u' ' + trimmedText(eMeno));
    if (!name.isEmpty() && isDuplicate(QStringLiteral("PRIEZMENO"), name) &&
        AskConfirm(QStringLiteral("Duplicitné priezvisko a meno klienta - majiteľa firmy! Mám aj "
                                  "napriek tomu pokračovať?"),
                   this) != 1) {
        failField(ePriezvisk);
        return false;
    }
    return true;
}

bool TfFirmad::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == eIco || watched == eClenCis)) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only a bare F7 counts; with Shift or Ctrl the key goes on to the base.
        if (k->key() == Qt::Key_F7 && k->modifiers() == Qt::NoModifier) {
            auto* edit = static_cast<QLineEdit*>(watched);
            if (!edit->isReadOnly())
                edit->setText(watched == eIco ? NextClientIco() : NextMemberNumber());
            // The key is consumed even on a read-only edit, so F7 reaches nothing else.
            return true;
        }
    }
    return TfDbForm::eventFilter(watched, event);
}

// Numbers up to 99999 are clients, matching the "Klienti" filter ICOI < 100000. The callback
// returns false at the first ICOI above that, so real companies never raise the proposal; e.g.
// clients 1 to 57 and a company 35123456 give "58". With no rows, or a table that fails to open,
// it gives "1".
QString TfFirmad::NextClientIco() {
    double highest = 0;
    if (OpenTable()) {
        const int fi = table_.fieldIndex(QStringLiteral("ICOI"));
        table_.scanOrder(QStringLiteral("ICOI"), {}, true,
                         [&](qint64, const QVector<QVariant>& row) {
                             const double icoi = row[fi].toDouble(); // a blank one reads as 0
                             if (icoi > 99999) return false;
                             highest = std::max(highest, icoi);
                             return true;
                         });
    }
    return QString::number(qint64(highest) + 1);
}

// Scans every company and keeps the highest member number that IntegerFromText accepts, skipping
// blank or non-numeric ones; e.g. "12", "7" and "" give "13", and no numbers at all give "1".
QString TfFirmad::NextMemberNumber() {
    qint64 highest = 0;
    if (OpenTable()) {
        const int fi = table_.fieldIndex(QStringLiteral("CLENCIS"));
        table_.scanOrder(QStringLiteral("KOD"), {}, true,
                         [&](qint64, const QVector<QVariant>& row) {
                             qint64 number = 0;
                             if (IntegerFromText(row[fi].toString(), number))
                                 highest = std::max(highest, number);
                             return true;
                         });
    }
    return QString::number(highest + 1);
}

// The KOD of the table's current row, which is the record the list commands and removal act on.
qint64 TfFirmad::currentCode() {
    return table_.field(QStringLiteral("KOD")).asInteger();
}

// Dependents go first, then the company row. The persons' comments are deleted while the person
// codes can still be found through KODF. The first deletion that fails returns false, leaving its
// text in removeError_, and the company row stays.
bool TfFirmad::removeCurrentRecord() {
    removeError_.clear();
    const qint64 code = currentCode();
    // A company that gets this code later must start with nothing of this one.
    const QVariantList persons =
        ValuesWhere(app(), module::kOsobaf, QStringLiteral("KODF"), code, QStringLiteral("KOD"));
    for (const QVariant& person : persons)
        if (!DeleteRowsWhere(app(), module::kKomento, QStringLiteral("KODH"), person,
                             &removeError_))
            return false;
    if (!DeleteRowsWhere(app(), module::kOsobaf, QStringLiteral("KODF"), code, &removeError_) ||
        !DeleteRowsWhere(app(), module::kKomentf, QStringLiteral("KODH"), code, &removeError_) ||
        !DeleteRowsWhere(app(), module::kPrihesf, QStringLiteral("KODF"), code, &removeError_))
        return false;
    return table_.remove();
}

QString TfFirmad::removeErrorText() const {
    return removeError_.isEmpty() ? TfDbForm::removeErrorText() : removeError_;
}

// Each added command stores the browser it came from in ownerBrowser before it runs.
QList<QAction*> TfFirmad::otherCommands(TfBrowse* browser, QObject* parent) {
    QList<QAction*> out = TfDbForm::otherCommands(browser, parent);
    auto separator = [&] {
        auto* s = new QAction(parent);
        s->setSeparator(true);
        out << s;
    };
    auto add = [&](const QString& caption, const QString& hint, std::function<void()> run) {
        auto* a = new QAction(caption, parent);
        a->setStatusTip(hint);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, [this, browser, run] {
            ownerBrowser = browser;
            run();
        });
        out << a;
        return a;
    };
    // Commands on the current company; nothing on an empty list.
    auto onCurrent = [this](std::function<void(qint64)> run) {
        return [this, run] {
            if (!IsTableEmpty(table_)) run(currentCode());
        };
    };
    separator();
    add(QStringLiteral("Priradené heslá"), QStringLiteral("Zoznam hesiel priradených k firme"),
        onCurrent([this, browser](qint64 code) { AssignKeywords(app(), code, browser); }));
    add(QStringLiteral("&Komentár"), QStringLiteral("Umožní editovať komentár ku firme"),
        onCurrent([this, browser](qint64 code) { EditCompanyComment(app(), code, browser); }));
    add(QStringLiteral("&Osoby"), QStringLiteral("Zoznam osôb"),
        onCurrent([this, browser](qint64 code) { ShowCompanyPersons(app(), code, browser); }));
    add(QStringLiteral("H&romadný mail"), QStringLiteral("Pošle mail všetkým"),
        [this, browser] { SendBulkMail(app(), browser); });
    add(QStringLiteral("Nas&tavenie pošty ..."),
        QStringLiteral("Server, cez ktorý odchádza hromadný mail"),
        [this, browser] { EditSmtpSettings(app(), browser); });

    auto* envelopes = new QAction(QStringLiteral("O&bálky"), parent);
    // The menu's parent is null when parent is no widget, so it is deleted together with parent
    // through the destroyed connection instead.
    auto* menu = new QMenu(qobject_cast<QWidget*>(parent));
    envelopes->setMenu(menu);
    connect(parent, &QObject::destroyed, menu, &QObject::deleteLater);
    // Four formats give accelerators A–D for the current company's envelope and E–H for
    // everyone's; e.g. format 2 gives "&C" and "&G". The "for all" items run even on an empty
    // list.
    for (int format = 0; format < 4; ++format) {
        const QString size = EnvelopeFormatCaption(format);
        auto* one = menu->addAction(QStringLiteral("&%1 %2").arg(QChar(u'A' + format)).arg(size));
        one->setStatusTip(size + QStringLiteral(" na ležato"));
        connect(one, &QAction::triggered, this, [this, browser, format] {
            ownerBrowser = browser;
            if (!IsTableEmpty(table_)) PrintEnvelope(app(), format, browser);
        });
    }
    for (int format = 0; format < 4; ++format) {
        const QString size = EnvelopeFormatCaption(format);
        auto* all = menu->addAction(
            QStringLiteral("&%1 %2 pre všetkých").arg(QChar(u'E' + format)).arg(size));
        all->setStatusTip(size + QStringLiteral(" na ležato pre všetkých"));
        connect(all, &QAction::triggered, this, [this, browser, format] {
            ownerBrowser = browser;
            PrintEnvelopesForAll(app(), format, browser);
        });
    }
    out << envelopes;
    return out;
}

QList<QAction*> TfFirmad::filterCommands(TfBrowse* browser, QObject* parent) {
    QList<QAction*> out = TfDbForm::filterCommands(browser, parent);
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    out << separator;
    auto add = [&](const QString& caption, std::function<void()> run) {
        auto* a = new QAction(caption, parent);
        connect(a, &QAction::triggered, this, [this, browser, run] {
            ownerBrowser = browser;
            run();
        });
        out << a;
    };
    // The split at ICOI 100000 is the same limit NextClientIco uses for client numbers.
    const std::pair<const char*, const char*> own[] = {{"&Klienti", "ICOI < 100000"},
                                                       {"Fi&rmy reálne", "ICOI >= 100000"},
                                                       {"&Odberatelia", "JEODB = 'A'"},
                                                       {"&Dodávatelia", "JEDOD = 'A'"}};
    for (const auto& [caption, expression] : own) {
        const QString text = QString::fromUtf8(caption);
        // The filter's description is the caption without its accelerator mark, e.g. "Fi&rmy
        // reálne" gives "Firmy reálne".
        const QString description = QString(text).remove(u'&');
        add(text, [this, expression, description] {
            applyFilterText(QString::fromLatin1(expression), description);
        });
    }
    add(QStringLiteral("Vše&tci"), [this] { removeFilter(); });
    // Nothing changes when no keyword is chosen. The keyword is copied into the predicate, which
    // tests each row's KOD against it.
    add(QStringLiteral("&Podľa hesla"), [this, browser] {
        QString keyword;
        if (!ChooseKeyword(app(), browser, keyword)) return;
        AppContext& context = app();
        applyFilterByCode(
            [&context, keyword](Table& t) {
                return CompanyHasKeyword(context, t.field(QStringLiteral("KOD")).asInteger(),
                                         keyword);
            },
            QStringLiteral("Pre heslo s kódom: ") + keyword);
    });
    return out;
}

} // namespace vidoraw
