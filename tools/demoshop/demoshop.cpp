/*
 * Fills an empty shop database with a reproducible set of demo records: towns, tax levels,
 * insurers, diagnoses, doctors, aids, clients, billing, invoices, an address book, customer cards,
 * filters and glasses. Every Write function builds rows as field-name/value pairs and hands them
 * to TableFiller, which appends them to one module's table and numbers KOD after the last code
 * already there. MakeDemoShop runs the writers in a fixed order, each inside its own write
 * transaction, and stops at the first failure. The first error message reached is kept in the
 * caller's string. Later writers rely on earlier ones: billing needs the clients list, and the
 * invoice taken from an insurer reads the billing invoices. Three DemoRandom sequences come from
 * the one seed, so a change in one group does not shift the random draws of the others.
 */
#include "demoshop.h"

#include "core/base/codepage.h"
#include "core/engine/database.h"
#include "core/engine/tableops.h"
#include "core/modulenumbers.h"
#include "core/values.h"
#include "framework/appcontext.h"
#include "framework/notes.h"
#include "framework/records.h"
#include "framework/systemrecord.h"
#include "billing/billing.h"
#include "framework/tfdbform.h"
#include "invoicing/insurertransfer.h"
#include "invoicing/vatrecap.h"
#include "framework/ownerrecord.h"
#include "shop/cardtotals.h"
#include "vouchers/prescription.h"
#include "core/engine/table.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <functional>
#include <tuple>

namespace vidoraw {

namespace {

using Row = QList<std::pair<const char*, QVariant>>;

// Writes rows into module n's table in one transaction; codes follow the last one there.
class TableFiller {
public:
    // Opens the module's table at once; when the module is unknown or will not open, the filler is
    // marked failed and every later add returns false without touching a table.
    TableFiller(AppContext& app, int module, QString* error) : app_(app), error_(error) {
        RecordModule* m = app.registry.module(module);
        if (!m || !m->OpenTable()) {
            fail(QStringLiteral("Modul %1 sa nedá otvoriť.").arg(module));
            return;
        }
        table_ = &m->table();
        // Automatic codes continue one past what LastValue reports for KOD, so a second filler on
        // the same module, built after earlier rows were committed, does not reuse their codes.
        next_ = LastValue(*table_, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1;
    }
    // A filler is usable only while its table is open and no earlier append, field or post has
    // failed; one failure disables it for good.
    bool ok() const { return table_ && failed_.isEmpty(); }
    // The code given to the last row added (rows that name their KOD do not count).
    qint64 lastCode() const { return next_ - 1; }

    // Appends one row; KOD is given the next code unless the row names it.
    bool add(const Row& row) {
        // Once failed, the filler keeps the first reason and stays silent, so the caller's error
        // keeps the message of the first fault.
        if (!ok())
            return false;
        // Every row starts as a fresh appended record; the named fields are then set in the order
        // the row lists them.
        if (!table_->append())
            return fail(table_->lastError());
        bool hasCode = false;
        for (const auto& [field, value] : row) {
            // The check is made per field name, so a row that sets KOD itself keeps its own value
            // and does not consume a number from the sequence.
            hasCode = hasCode || qstrcmp(field, "KOD") == 0;
            if (!table_->field(QString::fromLatin1(field)).setValue(value))
                return fail(QStringLiteral("%1.%2: %3")
                                .arg(table_->tableName(), QString::fromLatin1(field),
                                     table_->lastError()));
        }
        // Tables without a KOD field take the row as is; otherwise the code is taken and next_
        // advances, so lastCode reports it after a successful post.
        if (!hasCode && table_->hasField(QStringLiteral("KOD")))
            (void)table_->field(QStringLiteral("KOD")).setValue(next_++);
        // Nothing is stored until post succeeds; a failure here reports the table name with the
        // table's own error text.
        if (!table_->post())
            return fail(table_->tableName() + QStringLiteral(": ") + table_->lastError());
        return true;
    }
    // Runs fill inside one write transaction of the database.
    static bool InOneWrite(AppContext& app, QString* error, const std::function<bool()>& fill) {
        // The lock opens one write transaction on the database; if it cannot be taken, fill is
        // never run and the lock's error is passed up.
        WriteLock lock(*app.db);
        if (!lock.ok()) {
            if (error)
                *error = lock.error();
            return false;
        }
        // A failing fill returns before commit, so its rows are not committed; the error string
        // was already filled by the failing filler.
        if (!fill())
            return false;
        // Commit is the point where the step's rows become visible to the next step's fillers and
        // lookups.
        if (!lock.commit()) {
            if (error)
                *error = lock.error();
            return false;
        }
        return true;
    }

private:
    // Always returns false so callers can write return fail(...). The caller's string is written
    // only while still empty, so when several fillers share it the earliest message wins.
    bool fail(const QString& why) {
        failed_ = why;
        if (error_ && error_->isEmpty())
            *error_ = why;
        return false;
    }
    AppContext& app_;
    QString* error_;
    Table* table_ = nullptr;
    // The next automatic code; it only moves when add supplies KOD itself.
    qint64 next_ = 1;
    // Empty while the filler is healthy; any text here makes ok() false.
    QString failed_;
};

// The name pools for men and women are kept apart so that a drawn sex gives a matching first name
// and surname form.
const QStringList kFirstNamesM = {"Peter", "Ján", "Jozef", "Michal", "Martin", "Tomáš", "Juraj",
                                  "Marek", "Ľubomír", "Štefan", "Dušan", "Ondrej", "Igor", "Pavol"};
const QStringList kFirstNamesF = {"Mária", "Anna", "Zuzana", "Katarína", "Eva", "Jana", "Lucia",
                                  "Ľudmila", "Alžbeta", "Veronika", "Dagmar", "Silvia", "Oľga"};
const QStringList kSurnamesM = {"Novák", "Kováč", "Horváth", "Varga", "Tóth", "Nagy", "Baláž",
                                "Szabó", "Molnár", "Lukáč", "Šimko", "Čierny", "Ďurica", "Žiak",
                                "Chovanec", "Hudec", "Kučera", "Polák", "Gregor", "Krajčí"};
const QStringList kSurnamesF = {"Nováková", "Kováčová", "Horváthová", "Vargová", "Tóthová",
                                "Nagyová", "Balážová", "Szabóová", "Molnárová", "Lukáčová",
                                "Šimková", "Čierna", "Ďuricová", "Žiaková", "Chovancová",
                                "Hudecová", "Kučerová", "Poláková", "Gregorová", "Krajčíová"};
// One municipality with its postal code and delivery post office; the same entry feeds addresses
// of doctors, companies, clients and cards.
struct Town {
    const char* name;
    const char* psc;
    const char* post;
};
// The order matters: kCompanies refers to towns by index into this array.
const Town kTowns[] = {{"Bratislava", "81101", "Bratislava 1"}, {"Košice", "04001", "Košice 1"},
                       {"Žilina", "01001", "Žilina 1"},         {"Nitra", "94901", "Nitra 1"},
                       {"Prešov", "08001", "Prešov 1"},         {"Trnava", "91701", "Trnava 1"},
                       {"Martin", "03601", "Martin 1"},         {"Poprad", "05801", "Poprad 1"},
                       {"Zvolen", "96001", "Zvolen 1"},         {"Trenčín", "91101", "Trenčín 1"}};
const QStringList kStreets = {"Hlavná", "Štúrova", "Mierová", "Nám. SNP", "Jesenského",
                              "Hviezdoslavova", "Kollárova", "Záhradnícka", "Poľná", "Lipová"};

// Each town gives one row to the postal-code module and one to the municipality module, added in
// step so both lists hold the same towns.
bool WriteTowns(AppContext& app, QString* error) {
    TableFiller posts(app, module::kPsc, error);
    TableFiller towns(app, module::kObce, error);
    for (const Town& t : kTowns) {
        if (!posts.add({{"PSC", t.psc}, {"POSTA", QString::fromUtf8(t.post)}}))
            return false;
        const QString name = QString::fromUtf8(t.name);
        // NAZOVPSC pads the name with blanks to 35 characters and appends the postal code; a
        // six-letter name gets 29 blanks, so the code always starts at column 36.
        if (!towns.add({{"NAZOV", name}, {"PSC", t.psc},
                        {"NAZOVPSC", name.leftJustified(35, u' ') + QString::fromLatin1(t.psc)}}))
            return false;
    }
    return true;
}

// Writes the VAT rate levels, each valid from its year and month, with three rates per level; the
// invoice writers later ask VatRatesAt for the rates of a day.
bool WriteTaxLevels(AppContext& app, QString* error) {
    TableFiller dane(app, module::kDane, error);
    struct Level {
        int year, month, r1, r2, r3;
    };
    // The levels are listed oldest first, with month 1 in each.
    for (const Level& l : {Level{2004, 1, 0, 19, 19}, Level{2007, 1, 0, 10, 19},
                           Level{2011, 1, 0, 10, 20}, Level{2025, 1, 5, 19, 23}})
        if (!dane.add({{"ROK", l.year}, {"MESIAC", l.month}, {"SADZBA1", l.r1},
                       {"SADZBA2", l.r2}, {"SADZBA3", l.r3}}))
            return false;
    return true;
}

struct Insurer {
    const char* code;
    const char* ico;
    const char* name;
    const char* town;
    const char* street;
    const char* mail; // where the batch files go
};
const Insurer kInsurers[] = {
    {"24", "35942436", "Dôvera zdravotná poisťovňa, a. s.", "Bratislava", "Einsteinova",
     "davky@dovera.example"},
    {"25", "35937874", "Všeobecná zdravotná poisťovňa, a. s.", "Bratislava", "Panónska cesta",
     "davky@vszp.example"},
    {"27", "36284831", "Union zdravotná poisťovňa, a. s.", "Bratislava", "Karadžičova",
     "davky@union.example"}};

// Each insurer gets a master row and one contract row. WriteBilling numbers contracts 1, 2, 3 in
// this same array order when it links invoices to them.
bool WriteInsurers(AppContext& app, QString* error) {
    TableFiller insurers(app, module::kPoist, error);
    TableFiller contracts(app, module::kZmluva, error);
    for (const Insurer& i : kInsurers) {
        // DIC is built as 20 followed by the IČO; every insurer row shares the same postal code
        // and post office.
        if (!insurers.add({{"CPOI", i.code}, {"ICO", i.ico}, {"NAZOV", QString::fromUtf8(i.name)},
                           {"ULICA", QString::fromUtf8(i.street)}, {"CISLO", "1"},
                           {"OBEC", QString::fromUtf8(i.town)}, {"PSC", "81101"},
                           {"DODPOSTA", QStringLiteral("Bratislava 1")},
                           {"STAT", QStringLiteral("Slovenská republika")},
                           {"DIC", QStringLiteral("20") + QString::fromLatin1(i.ico)},
                           {"MAIL", QString::fromLatin1(i.mail)}}))
            return false;
        // The contract number is the insurer code with a fixed suffix, so each insurer's contract
        // number differs.
        if (!contracts.add({{"KODPOI", i.code}, {"PLATNOST", QDate(2030, 12, 31)},
                            {"ICOPOI", i.ico},
                            {"CISZML", QStringLiteral("%1/OPT/2024").arg(QString::fromLatin1(i.code))}}))
            return false;
    }
    return true;
}

struct Diagnosis {
    const char* code;
    const char* name;
};
const Diagnosis kDiagnoses[] = {
    {"H520", "Hypermetropia"}, {"H521", "Myopia"}, {"H522", "Astigmatizmus"},
    {"H523", "Anizometropia a anizeikonia"}, {"H524", "Presbyopia"},
    {"H525", "Poruchy akomodácie"}, {"H526", "Iné refrakčné chyby"},
    {"H527", "Refrakčná chyba, bližšie neurčená"}, {"H250", "Začínajúca senilná katarakta"},
    {"H251", "Senilná jadrová katarakta"}, {"H269", "Katarakta, bližšie neurčená"},
    {"H401", "Primárny glaukóm s otvoreným uhlom"}, {"H500", "Konvergentný strabizmus"},
    {"H501", "Divergentný strabizmus"}, {"H530", "Amblyopia ex anopsia"},
    {"H540", "Slepota oboch očí"}, {"H547", "Bližšie neurčená strata zraku"},
    {"H181", "Bulózna keratopatia"}, {"H186", "Keratokonus"}, {"Z961", "Prítomnosť vnútroočnej šošovky"}};

// One row per diagnosis code; WriteBilling draws voucher diagnoses from the same array, so every
// voucher diagnosis exists here.
bool WriteDiagnoses(AppContext& app, QString* error) {
    TableFiller dg(app, module::kDg, error);
    for (const Diagnosis& d : kDiagnoses)
        if (!dg.add({{"KODD", d.code}, {"NAZOV", QString::fromUtf8(d.name)}}))
            return false;
    return true;
}

// Doctor n is the (n+1)th row written; WriteBilling relies on this by using KODLEK = index + 1 and
// rebuilding KODPEC from the index the same way.
bool WriteDoctors(AppContext& app, DemoRandom& rnd, int count, QString* error) {
    TableFiller doctors(app, module::kLekar, error);
    for (int n = 0; n < count; ++n) {
        // The sex is drawn first so surname and first name come from matching pools.
        const bool woman = rnd.below(2) == 0;
        const Town& t = rnd.pick(kTowns);
        const QString surname = woman ? rnd.pick(kSurnamesF) : rnd.pick(kSurnamesM);
        const QString first = woman ? rnd.pick(kFirstNamesF) : rnd.pick(kFirstNamesM);
        // The doctor code is A followed by an eight-digit number stepping by 37; for n = 2 it is
        // 12345000 + 74, giving A12345074.
        const QString code = QStringLiteral("A%1").arg(12345000 + n * 37, 8, 10, QChar(u'0'));
        // The provider code pads 2000000 + n·113 to eleven digits; for n = 1 it gives
        // P00002000113.
        const QString pzs = QStringLiteral("P%1").arg(2000000 + n * 113, 11, 10, QChar(u'0'));
        // KODP joins three parts: n padded to four digits after 1000, 20 + n mod 70, and 100 + n
        // padded to three; for n = 3 that is 1003-23-103.
        if (!doctors.add({{"MENO", first}, {"PRIEZVISK", surname},
                          {"KODP", QStringLiteral("%1-%2-%3")
                                       .arg(1000 + n, 4, 10, QChar(u'0'))
                                       .arg(20 + n % 70)
                                       .arg(100 + n, 3, 10, QChar(u'0'))},
                          {"KODPOI", rnd.pick(kInsurers).code},
                          {"NAZOV", QStringLiteral("Očná ambulancia %1").arg(QString::fromUtf8(t.name))},
                          {"OBEC", QString::fromUtf8(t.name)}, {"ULICA", rnd.pick(kStreets)},
                          {"CISLO", QString::number(rnd.between(1, 120))}, {"PSC", t.psc},
                          {"DODPOSTA", QString::fromUtf8(t.post)},
                          {"STAT", QStringLiteral("Slovenská republika")}, {"KODNEW", code},
                          {"KODPZSNEW", pzs}}))
            return false;
    }
    return true;
}

// The aid codes written here follow the same formula WriteBilling uses for KODOP1 and KODOP2, so
// voucher aids point at existing rows while the index stays below the aid count.
bool WriteAids(AppContext& app, DemoRandom& rnd, int count, QString* error) {
    TableFiller aids(app, module::kOptpom, error);
    const QStringList kinds = {"Okuliarová šošovka jednoohnisková", "Okuliarová šošovka bifokálna",
                               "Okuliarová šošovka progresívna", "Kontaktná šošovka mäkká",
                               "Kontaktná šošovka tvrdá", "Okuliarový rám", "Lupa",
                               "Okuliare na blízko"};
    const QStringList ranges = {"do ±4 D", "±4,25 až ±6 D", "±6,25 až ±10 D", "nad ±10 D",
                                "cylinder do 2 D", "cylinder nad 2 D", "tónovaná", "s antireflexom"};
    for (int n = 0; n < count; ++n) {
        // The kind cycles every eight aids, and the range text moves on once per full cycle, so 64
        // kind/range pairs appear before any repeats.
        const QString kind = kinds[n % kinds.size()];
        // The full price falls between 5.00 and 304.99, in whole cents.
        const double price = 5.0 + rnd.below(30000) / 100.0;
        // The insurer's share is a separate draw of 3.00 to 82.99, capped at the full price so it
        // never exceeds it.
        const double insurer = std::min(price, 3.0 + rnd.below(8000) / 100.0);
        // KODPOM pads 10001 + 7n to five digits; n = 3 gives 10022. Every fifth aid, starting with
        // the first, carries rate 5, the rest 19.
        if (!aids.add({{"KODPOM", QStringLiteral("%1").arg(10001 + n * 7, 5, 10, QChar(u'0'))},
                       {"NAZOV", kind}, {"DOPLNOK", ranges[(n / kinds.size()) % ranges.size()]},
                       {"MJ", "ks"}, {"KATEG", "A"}, {"CENAMF", price}, {"CENAPOI", insurer},
                       {"CENA", insurer}, {"DPH", n % 5 == 0 ? 5 : 19}}))
            return false;
    }
    return true;
}

// A customer of the demo invoices; town is an index into kTowns.
struct Company {
    const char* ico;
    const char* name;
    const char* street;
    int town;
};
const Company kCompanies[] = {{"31345678", "Zrak, s.r.o.", "Štúrova", 0},
                              {"35712345", "Optik Servis a.s.", "Mierová", 1},
                              {"00412345", "Mesto Žilina", "Nám. SNP", 2},
                              {"44123456", "Šošovky Nitra s.r.o.", "Poľná", 3},
                              {"36987654", "Kancelária Prešov, v.o.s.", "Hlavná", 4}};

// The customers of the demo invoices, with the shop's account, constant symbol and currency.
bool WriteInvoiceCustomers(AppContext& app, QString* error) {
    // The five customers are marked as buyers only and as VAT payers; ICOI holds the same IČO as a
    // number next to the text.
    TableFiller companies(app, module::kFirma, error);
    for (const Company& c : kCompanies) {
        // The indices 0 to 4 in kCompanies stay within the ten towns of kTowns.
        const Town& t = kTowns[c.town];
        const QString ico = QString::fromLatin1(c.ico);
        if (!companies.add({{"NAZOV", QString::fromUtf8(c.name)}, {"ULICA", QString::fromUtf8(c.street)},
                            {"CISLO", "7"}, {"OBEC", QString::fromUtf8(t.name)}, {"PSC", t.psc},
                            {"DODPOSTA", QString::fromUtf8(t.post)},
                            {"STAT", QStringLiteral("Slovenská republika")}, {"ICO", ico},
                            {"ICOI", ico.toDouble()}, {"DICON", "20" + ico},
                            {"ICDPH", "SK20" + ico}, {"PLATCADAN", "A"}, {"JEODB", "A"},
                            {"JEDOD", "N"}, {"FOSOBA", "N"}}))
            return false;
    }
    TableFiller accounts(app, module::kUcty, error);
    TableFiller symbols(app, module::kKs, error);
    TableFiller currencies(app, module::kMena, error);
    // The euro heads the currencies of a new shop already.
    const bool euroListed = !RecordReader(app)
                                 .value(module::kMena, QStringLiteral("KODMENY"),
                                        {QStringLiteral("EUR")}, QStringLiteral("KOD"))
                                 .isEmpty();
    // The chain stops at the first add that fails; the euro is written only when the lookup found
    // no EUR row, so a shop that already lists it does not get a second one.
    return (euroListed || currencies.add({{"KODMENY", "EUR"}, {"MENA", QStringLiteral("Euro")}})) &&
           accounts.add({{"UCET", "VUB1"}, {"NAZOV", QStringLiteral("Všeobecná úverová banka")},
                         {"POBOCKA", QStringLiteral("Košice")}, {"CISUCET", "1234567899"},
                         {"KODBAN", "0200"}, {"PBN", "B"},
                         {"IBAN", QStringLiteral("SK18 0200 0000 0012 3456 7899")},
                         {"BICSWIFT", "SUBASKBX"}}) &&
           symbols.add({{"KODKS", "0308"}, {"NAZOV", QStringLiteral("Platby za tovar")}});
}

// Invoices and credit notes of the last months, with lines at the rates of their day.
bool WriteInvoices(AppContext& app, DemoRandom& rnd, QString* error) {
    // KOD is given explicitly as n + 1, so these invoices do not consume the filler's automatic
    // codes and each line finds its head through KODH.
    TableFiller invoices(app, module::kFak, error);
    TableFiller lines(app, module::kPol, error);
    const ItemFormat format{2, 2, true};
    const QStringList texts = {"Okuliarový rám", "Okuliarová šošovka", "Kontaktné šošovky",
                               "Roztok na kontaktné šošovky", "Oprava okuliarov", "Puzdro",
                               "Meranie zraku"};
    const QStringList units = {"ks", "ks", "bal", "ks", "ks", "ks", "h"};
    const QDate last(2025, 6, 30);
    const int count = 12;
    for (int n = 0; n < count; ++n) {
        // The twelve invoices are spaced eleven days apart and end eleven days before the last
        // date: n = 0 lies 132 days before it, n = 11 eleven days before.
        const QDate issued = last.addDays(-(count - n) * 11);
        // Every fifth invoice is a credit note, n = 4 and n = 9, numbered 005 and 010.
        const bool credit = n % 5 == 4;
        // The customer is drawn per invoice, so the same company can receive several invoices.
        const Company& c = kCompanies[rnd.below(int(std::size(kCompanies)))];
        const VatRates rates = VatRatesAt(app, issued);
        QList<InvoiceItem> items;
        // Each invoice gets between one and five lines, drawn per invoice.
        const int k = rnd.between(1, 5);
        for (int i = 0; i < k; ++i) {
            const int which = rnd.below(int(texts.size()));
            InvoiceItem item;
            item.text = texts[which];
            item.unit = units[which];
            // Credit-note lines get negative quantities so their amounts and the recap come out
            // negative.
            item.quantity = format.show(credit ? -rnd.between(1, 2) : rnd.between(1, 4));
            item.price = format.show(rnd.between(300, 25000) / 100.0L);
            // The rate is picked by text: the last text (index 6) takes the first rate, the third
            // text (index 2) the second rate, and every other text the third rate.
            item.rate = QString::number(rates[which == 6 ? 0 : which == 2 ? 1 : 2]);
            ComputeLineAmount(item, format);
            items << item;
        }
        const VatRecap recap = RecapitulateVat(items, rates, 2, 1);
        const qint64 code = n + 1;
        const QString ico = QString::fromLatin1(c.ico);
        // The three bases are rounded to cents before storing; SUMA takes the recap's total to pay
        // as is.
        if (!invoices.add({{"KOD", double(code)},
                           {"CISFAKTU", QStringLiteral("2025/%1").arg(n + 1, 3, 10, QChar(u'0'))},
                           {"ICO_DOD", 36581234.0}, {"UCET_DOD", "VUB1"}, {"KONSTS", "0308"},
                           {"CIS_DODL", QStringLiteral("2025/%1").arg(n + 1, 3, 10, QChar(u'0'))},
                           {"ICO_ODB", ico.toDouble()}, {"ICO_ODBA", ico},
                           {"NAZOV_ODB", QString::fromUtf8(c.name)}, {"SP_DOPR", 1},
                           {"FORMA_UHR", 1 + rnd.below(2)}, {"DAT_VYS", issued},
                           {"DAT_PLN", issued}, {"DAT_SPL", issued.addDays(14)},
                           {"BEZDPH1", double(RoundDecimals(recap.base[0], 2))},
                           {"BEZDPH2", double(RoundDecimals(recap.base[1], 2))},
                           {"BEZDPH3", double(RoundDecimals(recap.base[2], 2))},
                           {"SUMA", double(recap.totalToPay)}, {"MENA", "EUR"},
                           {"TYP", credit ? "D" : "F"}, {"KDEODB", "0"},
                           // A credit note corrects the invoice before it.
                           {"POVFAKTU", credit ? QStringLiteral("2025/%1").arg(n, 3, 10, QChar(u'0'))
                                               : QString()}}))
            return false;
        // Lines are written after their head, each carrying the head's code and the cell numbers
        // of quantity, price and amount.
        for (const InvoiceItem& item : items)
            if (!lines.add({{"KODH", double(code)}, {"TEXT", item.text},
                            {"MNOZSTVO", double(CellNumber(item.quantity))}, {"MJ", item.unit},
                            {"CENA", double(CellNumber(item.price))}, {"DPH", item.rate.toInt()},
                            {"SPOLU", double(CellNumber(item.amount))}}))
                return false;
    }
    return true;
}

// The February invoice of the first insurer taken over into a general invoice ("Z poisťovne"),
// as the invoice form does it.
bool WriteInvoiceFromInsurer(AppContext& app, QString* error) {
    // Builds one general invoice from an insurer invoice the same way the invoice form's insurer
    // takeover does, through the invoicing functions.
    TableFiller invoices(app, module::kFak, error);
    TableFiller lines(app, module::kPol, error);
    // Billing numbers one invoice per insurer per month, January first, so with three insurers
    // code 4 is the first insurer's February invoice.
    const qint64 insurerInvoice = qint64(std::size(kInsurers)) + 1;
    const QDate issued(2025, 3, 5);
    const VatRates rates = VatRatesAt(app, issued);
    const ItemFormat format{2, 2, true};
    InsurerInvoiceSource source = ReadInsurerInvoice(app, insurerInvoice);
    // The totals are computed with the rates of the issue day and stored into the source before
    // its items are built.
    source.totals = InsurerInvoiceTotalsOf(app, insurerInvoice, rates);
    QList<InvoiceItem> items = InsurerInvoiceItems(source, rates, format);
    // Empty lines at the end of the built list are removed so they are neither recapitulated nor
    // written.
    TrimTrailingEmptyItems(items, format);
    const VatRecap recap = RecapitulateVat(items, rates, 2, 1);
    QString name;
    LookupField(app, module::kPoist, QStringLiteral("CPOI"), {source.insurerCode},
                QStringLiteral("NAZOV"), name);
    // The code is read again from the invoice table so it follows the twelve invoices written by
    // WriteInvoices in the previous transaction.
    const qint64 code = LastValue(app.registry.module(module::kFak)->table(), QStringLiteral("KOD"),
                                  QStringLiteral("KOD")) + 1;
    // KDEODB 1 and the insurer code in DOPLNOK mark the customer as an insurer; the buyer name
    // comes from the insurer master row.
    if (!invoices.add({{"KOD", double(code)}, {"CISFAKTU", QStringLiteral("2025/P01")},
                       {"ICO_DOD", 36581234.0}, {"UCET_DOD", "VUB1"}, {"KONSTS", "0308"},
                       {"CIS_DODL", QStringLiteral("2025/P01")},
                       {"ICO_ODB", source.insurerIco.toDouble()}, {"ICO_ODBA", source.insurerIco},
                       {"NAZOV_ODB", name}, {"SP_DOPR", 1}, {"FORMA_UHR", 1},
                       {"DAT_VYS", issued}, {"DAT_PLN", issued}, {"DAT_SPL", issued.addDays(14)},
                       {"BEZDPH1", double(RoundDecimals(recap.base[0], 2))},
                       {"BEZDPH2", double(RoundDecimals(recap.base[1], 2))},
                       {"BEZDPH3", double(RoundDecimals(recap.base[2], 2))},
                       {"SUMA", double(recap.totalToPay)}, {"MENA", "EUR"}, {"TYP", "F"},
                       {"KDEODB", "1"}, {"DOPLNOK", source.insurerCode}}))
        return false;
    for (const InvoiceItem& item : items)
        if (!lines.add({{"KODH", double(code)}, {"TEXT", item.text},
                        {"MNOZSTVO", double(CellNumber(item.quantity))}, {"MJ", item.unit},
                        {"CENA", double(CellNumber(item.price))}, {"DPH", item.rate.toInt()},
                        {"SPOLU", double(CellNumber(item.amount))}}))
            return false;
    return true;
}

// Sets the shop's own data through WriteOwnerFields; the account, constant symbol and currency it
// names are the ones WriteInvoiceCustomers adds.
bool WriteOwner(AppContext& app) {
    return WriteOwnerFields(app, {{"NAZOV", QStringLiteral("Optika Vidora s.r.o.")},
                                  {"MENO", QStringLiteral("Jana")},
                                  {"PRIEZVISK", QStringLiteral("Horváthová")},
                                  {"ULICA", QStringLiteral("Hlavná")},
                                  {"CISLO", QStringLiteral("12")},
                                  {"OBEC", QStringLiteral("Košice")},
                                  {"PSC", QStringLiteral("04001")},
                                  {"DODPOSTA", QStringLiteral("Košice 1")},
                                  {"STAT", QStringLiteral("Slovenská republika")},
                                  {"ICO", QStringLiteral("36581234")},
                                  {"DICO", QStringLiteral("2021234567")},
                                  {"ICDPH", QStringLiteral("SK2021234567")},
                                  {"PLATCADAN", QStringLiteral("A")},
                                  {"TELEFON", QStringLiteral("055 622 11 22")},
                                  {"MAIL", QStringLiteral("optika@vidora.sk")},
                                  {"DICON", QStringLiteral("2021234567")},
                                  {"KS", QStringLiteral("0308")},
                                  {"UCET", QStringLiteral("VUB1")},
                                  {"KODD", QStringLiteral("1")},
                                  {"KODU", QStringLiteral("1")},
                                  {"MENA", QStringLiteral("EUR")},
                                  {"SPLAT", 14},
                                  {"PDM", 2},
                                  {"PDMZ", 2},
                                  {"KODZAOK", 1},
                                  {"DOLNYOKRAJ", 20}});
}


// --- Address book: titles, companies with their persons, comments and keywords, bulk mail,
// envelope printer offsets; customer cards with their notes.

const QStringList kTitles = {"Bc.",   "Mgr.",  "Ing.",  "Ing. arch.", "MUDr.", "MVDr.", "PharmDr.",
                             "PhDr.", "RNDr.", "JUDr.", "PaedDr.",    "doc.",  "prof."};

// One row per academic title; WriteCompanies draws contact titles from the same list.
bool WriteTitles(AppContext& app, QString* error) {
    TableFiller titles(app, module::kTitul, error);
    for (const QString& t : kTitles)
        if (!titles.add({{"NAZOV", t}}))
            return false;
    return true;
}

// The text as notes rows of the owner, in the order they are read back.
bool AddNotes(TableFiller& chunks, qint64 owner, const QString& text) {
    // NotesChunks splits the text, and the chunks are added in order, so their automatic codes
    // keep the reading order under one owner code.
    for (const QString& chunk : NotesChunks(text))
        if (!chunks.add({{"KODH", owner}, {"TEXT", chunk}}))
            return false;
    return true;
}

// A mail address part: no diacritics, no blanks, small letters.
QString MailPart(const QString& text) {
    QString out;
    // Diacritics are stripped before lowering, and everything that is not a letter or digit,
    // blanks and dots included, is dropped; "Optik Centrum" becomes optikcentrum.
    for (QChar c : StripDiacritics(text).toLower())
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

const QStringList kKeywords = {"Obrúčky",          "Okuliarové šošovky", "Kontaktné šošovky",
                               "Roztoky a kvapky", "Slnečné okuliare",   "Púzdra a doplnky",
                               "Servis a opravy",  "Veľkoobchod",        "Stály odberateľ",
                               "Mailová akcia"};
const QStringList kCompanyFirst = {"Optik",   "Vizus",  "Lumen",   "Oko",     "Clara",
                                   "Spektra", "Iris",   "Dioptra", "Zrak",    "Horizont",
                                   "Sklárne", "Tatran", "Danubia", "Polaris", "Kryštál"};
const QStringList kCompanyKind = {"Centrum", "Trade", "Servis", "Plus", "Optika", "Partner"};
const QStringList kCompanyForm = {"s.r.o.", "a.s.", "spol. s r.o.", "k.s."};
const QStringList kPositions = {"konateľ", "obchodný zástupca", "účtovníčka", "vedúci predajne",
                                "skladník", "optometristka"};
const QStringList kCompanyNotes = {
    "Dodáva do týždňa od objednávky, pri objednávke nad 500 eur doprava zdarma.",
    "Platba vždy prevodom do 14 dní. Pri reklamácii volať priamo obchodného zástupcu, nie "
    "ústredňu.\nFaktúry posielať aj mailom.",
    "Stály odberateľ od roku 2015. Zľava 5 % na všetky obrúčky, 3 % na šošovky; zľavy sa "
    "nesčítavajú.\nKontrola zmluvy vždy v januári.\nKuriér chodí v utorok a vo štvrtok "
    "dopoludnia.",
    "Pozor: zmena sídla od marca, nová adresa je už v karte.",
};
const QStringList kPersonNotes = {
    "Volať dopoludnia, poobede je na predajni.",
    "Preferuje komunikáciu mailom. Objednávky potvrdzuje do druhého dňa, pri urgencii "
    "zavolať na mobil.",
};

// Real companies (customers and suppliers) with persons, comments and keywords, then private
// customers kept in the same list under a small IČO.
bool WriteCompanies(AppContext& app, DemoRandom& rnd, QString* error) {
    // Six fillers stay open across the whole loop, so persons, notes and keyword links can use the
    // codes their companies and keywords have just received.
    TableFiller companies(app, module::kFirma, error);
    TableFiller persons(app, module::kOsobaf, error);
    TableFiller companyNotes(app, module::kKomentf, error);
    TableFiller personNotes(app, module::kKomento, error);
    TableFiller keywords(app, module::kHesla, error);
    TableFiller assigned(app, module::kPrihesf, error);
    // The keyword codes are remembered in list order because assignments pick keywords by index
    // into this list.
    QList<qint64> keywordCodes;
    for (const QString& k : kKeywords) {
        if (!keywords.add({{"NAZOV", k}}))
            return false;
        keywordCodes << keywords.lastCode();
    }
    const int realCompanies = 24;
    for (int n = 0; n < realCompanies; ++n) {
        // The name takes the first word from n mod 15 and the second from (n/15 + n) mod 6; for n
        // = 16 that is Vizus and Partner, followed by a random legal form.
        const QString name = kCompanyFirst[n % kCompanyFirst.size()] + u' ' +
                             kCompanyKind[(n / kCompanyFirst.size() + n) % kCompanyKind.size()] +
                             u' ' + rnd.pick(kCompanyForm);
        const bool woman = rnd.below(2) == 0;
        const QString first = woman ? rnd.pick(kFirstNamesF) : rnd.pick(kFirstNamesM);
        const QString surname = woman ? rnd.pick(kSurnamesF) : rnd.pick(kSurnamesM);
        const Town& t = rnd.pick(kTowns);
        // The first IČO starts with 0: it must stay text, or the leading zero is lost.
        const QString ico = QStringLiteral("%1").arg(n == 0 ? 1234567 : 31000000 + n * 271837 % 9000000,
                                                     8, 10, QChar(u'0'));
        // The IČO above, for n ≥ 1, is 31000000 + (n·271837 mod 9000000), for example 31271837 at
        // n = 1; the DIČ pads 20000000 + 3917n to eight digits after 20.
        const QString dic = QStringLiteral("20%1").arg(20000000 + n * 3917, 8, 10, QChar(u'0'));
        // Every fifth company, n = 4, 9, 14, 19, is not a VAT payer and therefore gets no IČ DPH.
        const bool payer = n % 5 != 4;
        const bool supplier = n % 3 != 1;
        // Companies with n mod 3 = 1 are customers only; the others are suppliers, and those among
        // them with n divisible by 4 are customers too, as n = 0 and n = 8.
        const bool customer = !supplier || n % 4 == 0; // a few are both
        // Only even n get a company mail, built from the first two words of the name.
        const QString mail = n % 2 == 0 ? QStringLiteral("info@%1.sk").arg(MailPart(name.section(u' ', 0, 1)))
                                        : QString();
        if (!companies.add({{"NAZOV", name},
                            {"TITUL", n % 7 == 0 ? QStringLiteral("Ing.") : QString()},
                            {"MENO", first},
                            {"PRIEZVISK", surname},
                            {"PRIEZMENO", surname + u' ' + first},
                            {"ULICA", rnd.pick(kStreets)},
                            {"CISLO", QString::number(rnd.between(1, 80))},
                            {"OBEC", QString::fromUtf8(t.name)},
                            {"PSC", t.psc},
                            {"DODPOSTA", QString::fromUtf8(t.post)},
                            {"STAT", QStringLiteral("Slovenská republika")},
                            {"ICO", ico},
                            {"ICOI", ico.toDouble()},
                            {"DICO", dic},
                            {"ICDPH", payer ? QStringLiteral("SK") + dic : QString()},
                            {"TELEFON", QStringLiteral("0%1 %2 %3")
                                            .arg(rnd.between(2, 58))
                                            .arg(rnd.between(100, 999))
                                            .arg(rnd.between(1000, 9999))},
                            {"MAIL", mail},
                            {"PLATCADAN", payer ? "A" : "N"},
                            {"JEODB", customer ? "A" : "N"},
                            {"JEDOD", supplier ? "A" : "N"},
                            {"FOSOBA", "N"},
                            {"CISUCET", QStringLiteral("SK%1 0200 0000 00%2")
                                            .arg(10 + n)
                                            .arg(1234567890 + n * 7919)}}))
            return false;
        // The company's automatic code links its persons, notes and keyword assignments.
        const qint64 company = companies.lastCode();
        // The number of contact persons cycles 0, 1, 2, 3 with n; each shares the company's town
        // and takes a mail from its own surname and the company's first word.
        for (int p = 0, count = n % 4; p < count; ++p) {
            const bool pw = rnd.below(2) == 0;
            const QString pSurname = pw ? rnd.pick(kSurnamesF) : rnd.pick(kSurnamesM);
            if (!persons.add({{"KODF", company},
                              {"POHL", pw ? QStringLiteral("Ž") : QStringLiteral("M")},
                              {"TITUL", p == 0 && n % 3 == 0 ? rnd.pick(kTitles) : QString()},
                              {"MENO", pw ? rnd.pick(kFirstNamesF) : rnd.pick(kFirstNamesM)},
                              {"PRIEZVISK", pSurname},
                              {"FUNKCIA", kPositions[(n + p) % kPositions.size()]},
                              {"ULICAF", rnd.pick(kStreets)},
                              {"OBECF", QString::fromUtf8(t.name)},
                              {"PSCF", t.psc},
                              {"DODPOSTAF", QString::fromUtf8(t.post)},
                              {"TELEFONF", QStringLiteral("09%1 %2 %3")
                                               .arg(rnd.between(0, 49), 2, 10, QChar(u'0'))
                                               .arg(rnd.between(100, 999))
                                               .arg(rnd.between(100, 999))},
                              {"EMAILF", QStringLiteral("%1@%2.sk")
                                             .arg(MailPart(pSurname).left(10),
                                                  MailPart(name.section(u' ', 0, 0)))}}))
                return false;
            // Person notes are added when n + p is divisible by 3, alternating between the two
            // texts.
            if ((n + p) % 3 == 0 &&
                !AddNotes(personNotes, persons.lastCode(), kPersonNotes[(n + p) % kPersonNotes.size()]))
                return false;
        }
        // Every third company gets a note, the four texts taken in turn.
        if (n % 3 == 0 && !AddNotes(companyNotes, company, kCompanyNotes[n / 3 % kCompanyNotes.size()]))
            return false;
        // Each keyword at most once per company, as the assignment window keeps them.
        QList<qint64> mine;
        for (int k = 0, count = 1 + n % 3; k < count; ++k) {
            // Keyword k is taken at (3n + 4k) mod 10; for n = 2 with three keywords that gives
            // indices 6, 0 and 4.
            const qint64 code = keywordCodes[(n * 3 + k * 4) % keywordCodes.size()];
            if (mine.contains(code))
                continue;
            mine << code;
            if (!assigned.add({{"KODF", company}, {"KODH", code}}))
                return false;
        }
    }
    // Private customers: IČO 1, 2, ... as the form's next client IČO gives them.
    for (int n = 0; n < 12; ++n) {
        // Private customers alternate women and men, starting with a woman.
        const bool woman = n % 2 == 0;
        const QString first = woman ? rnd.pick(kFirstNamesF) : rnd.pick(kFirstNamesM);
        const QString surname = woman ? rnd.pick(kSurnamesF) : rnd.pick(kSurnamesM);
        const Town& t = rnd.pick(kTowns);
        // Their IČO is the counter starting at 1, stored both as text and as number, with FOSOBA A
        // marking a person.
        const QString ico = QString::number(n + 1);
        if (!companies.add({{"NAZOV", surname + u' ' + first},
                            {"MENO", first},
                            {"PRIEZVISK", surname},
                            {"PRIEZMENO", surname + u' ' + first},
                            {"ULICA", rnd.pick(kStreets)},
                            {"CISLO", QString::number(rnd.between(1, 120))},
                            {"OBEC", QString::fromUtf8(t.name)},
                            {"PSC", t.psc},
                            {"DODPOSTA", QString::fromUtf8(t.post)},
                            {"STAT", QStringLiteral("Slovenská republika")},
                            {"ICO", ico},
                            {"ICOI", double(n + 1)},
                            {"MAIL", n % 3 == 0 ? QStringLiteral("%1.%2@mail.sk")
                                                      .arg(MailPart(first), MailPart(surname))
                                                : QString()},
                            {"PLATCADAN", "N"},
                            {"JEODB", "A"},
                            {"JEDOD", "N"},
                            {"FOSOBA", "A"},
                            {"CLENCIS", QString::number(n + 1)}}))
            return false;
    }
    return true;
}

// The client values kept in memory after writing, so billing vouchers can repeat the client's
// name, address and birth number.
struct Client {
    qint64 code;
    QString rodcis, meno, priezvisk, obec, ulica, cislo, psc, posta, insurer;
};

// A birth number of the 1950s to 2000s that passes modulo 11; women's months are raised by 50.
QString BirthNumber(DemoRandom& rnd, bool woman) {
    // Two-digit year, month raised by 50 for women, and a day up to 28 so every month has it.
    const int year = rnd.between(50, 99);
    const int month = rnd.between(1, 12) + (woman ? 50 : 0);
    const int day = rnd.between(1, 28);
    // The head is YYMMDD as a number; year 72, a woman's month 6 and day 14 give 725614.
    const qint64 head = qint64(year) * 10000 + month * 100 + day;
    qint64 tail = rnd.between(0, 9990);
    // The tail is raised from its random start until the ten-digit number divides by 11, which
    // takes at most ten steps.
    while ((head * 10000 + tail) % 11 != 0)
        ++tail;
    // Both halves are zero-padded, so a head or tail with fewer digits keeps its width.
    return QStringLiteral("%1/%2").arg(head, 6, 10, QChar(u'0')).arg(tail, 4, 10, QChar(u'0'));
}

bool WriteClients(AppContext& app, DemoRandom& rnd, int count, QList<Client>& clients,
                  QString* error) {
    // The clients are written with KOD n + 1 and stored in the same order, so clients[i] has code
    // i + 1.
    TableFiller table(app, module::kKlient, error);
    // Birth numbers already given out; a repeat is redrawn until it is new.
    QSet<QString> used;
    for (int n = 0; n < count; ++n) {
        const bool woman = rnd.below(2) == 0;
        Client c;
        c.code = n + 1;
        do
            c.rodcis = BirthNumber(rnd, woman);
        while (used.contains(c.rodcis));
        used.insert(c.rodcis);
        c.meno = woman ? rnd.pick(kFirstNamesF) : rnd.pick(kFirstNamesM);
        c.priezvisk = woman ? rnd.pick(kSurnamesF) : rnd.pick(kSurnamesM);
        const Town& t = rnd.pick(kTowns);
        c.obec = QString::fromUtf8(t.name);
        c.ulica = rnd.pick(kStreets);
        c.cislo = QString::number(rnd.between(1, 150));
        c.psc = QString::fromLatin1(t.psc);
        c.posta = QString::fromUtf8(t.post);
        c.insurer = QString::fromLatin1(rnd.pick(kInsurers).code);
        if (!table.add({{"KOD", c.code}, {"RODCIS", c.rodcis}, {"KODPOI", c.insurer},
                        {"MENO", c.meno}, {"PRIEZVISK", c.priezvisk}, {"OBEC", c.obec},
                        {"ULICA", c.ulica}, {"CISLO", c.cislo}, {"PSC", c.psc},
                        {"DODPOSTA", c.posta}, {"DIALKY", rnd.between(58, 70)},
                        {"BLIZKO", rnd.between(55, 67)}}))
            return false;
        // The list is filled only for rows that were written.
        clients << c;
    }
    return true;
}

// A bulk-mail definition: its description, the template file name and the mail subject, with the
// template text written to that file.
struct MailDefinition {
    const char* description;
    const char* file;
    const char* subject;
    const char* text;
};
const MailDefinition kMailDefinitions[] = {
    {"Jarná akcia na slnečné okuliare", "akcia.txt", "Jarná akcia – slnečné okuliare s dioptriami",
     "Vážená pani, vážený pán XXX_PRIEZVISK,\n\n"
     "pre firmu XXX_NAZOV sme pripravili jarnú akciu: slnečné okuliare s dioptriami so zľavou "
     "20 %.\nAkcia platí do konca mája.\n\nS pozdravom\nOptika Vidora s.r.o."},
    {"Nový cenník pre odberateľov", "cennik.txt", "Nový cenník od 1. januára",
     "Dobrý deň,\n\nv prílohe posielame nový cenník pre XXX_NAZOV (IČO XXX_ICO).\n"
     "Ceny platia od 1. januára.\n\nOptika Vidora s.r.o."},
    {"Pozvánka na meranie zraku", "pozvanka.txt", "Pozvánka na bezplatné meranie zraku",
     "Dobrý deň XXX_MENO XXX_PRIEZVISK,\n\nradi vás privítame na bezplatnom meraní zraku "
     "v našej predajni v Košiciach, Hlavná 12.\n\nOptika Vidora s.r.o."},
};

// The definitions with their template files in the data directory, where bulk mail looks.
bool WriteBulkMail(AppContext& app, QString* error) {
    TableFiller definitions(app, module::kHm, error);
    for (const MailDefinition& d : kMailDefinitions) {
        if (!definitions.add({{"POPIS", QString::fromUtf8(d.description)},
                              {"MENOSUB", QString::fromUtf8(d.file)},
                              {"SUBJECT", QString::fromUtf8(d.subject)}}))
            return false;
        // Line ends are turned into CR LF before encoding.
        QString text = QString::fromUtf8(d.text);
        text.replace(u'\n', QStringLiteral("\r\n"));
        QString lost;
        // Characters that code page 1250 cannot hold are collected in lost; any such character
        // stops the step instead of writing a damaged template.
        const QByteArray bytes = ToCp1250(text, &lost);
        // The template is written next to the database files; QSaveFile replaces the target only
        // on commit, so a failed write leaves any earlier file as it was.
        QSaveFile f(QDir(app.db->directory()).filePath(QString::fromUtf8(d.file)));
        // The error names the file and either the characters that could not be encoded or the file
        // error.
        if (!lost.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() ||
            !f.commit()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(f.fileName(), lost.isEmpty() ? f.errorString() : lost);
            return false;
        }
    }
    return true;
}

// The envelope printer the settings name by default, with no shift of its own.
bool WritePrinterOffsets(AppContext& app, QString* error) {
    TableFiller offsets(app, module::kPosuny, error);
    // KOD is named as 1, and all eight offsets, X and Y for four positions, are set to zero.
    Row row = {{"KOD", 1}, {"NAZOVTLAC", QStringLiteral("Predvolená tlačiareň")}};
    for (const char* f : {"POSUNXO0", "POSUNYO0", "POSUNXO1", "POSUNYO1", "POSUNXO2", "POSUNYO2",
                          "POSUNXO3", "POSUNYO3"})
        row.append({f, 0.0});
    return offsets.add(row);
}

const QStringList kFrames = {"Silhouette titan", "Ray-Ban RB5154", "Kovový rám zlatý",
                             "Plastový rám čierny", "Detský rám modrý", "Polorám strieborný"};
const QStringList kLenses = {"Zeiss 1,5 AR", "Hoya 1,6 AR", "Essilor progresívne",
                             "Fotochromatické 1,5", "Bifokálne 1,5", "Tenšie 1,67 AR"};
const QStringList kCardNotes = {
    "Chce tenšie sklá, rám vyberala dlho.",
    "Kontrola zraku o rok. Pri ďalšej návšteve ponúknuť slnečné okuliare s dioptriami.",
    "Zákazník sa sťažoval na odlesky pri šoférovaní v noci, odporučený antireflex.\n"
    "Doplatok za tenšie sklá zaplatený v hotovosti. Okuliare vyzdvihne manželka.",
    "Reklamácia: uvoľnená skrutka na stopke, opravené na počkanie.\nNabudúce skontrolovať "
    "aj nosníky.\nTelefonovať až po 16. hodine, cez deň je v práci a mobil nedvíha.",
};

// Dioptres in quarters as the card shows them: "+1,25", "-0,50", "0".
QString DioptreText(int quarters) {
    // Zero is shown without sign or decimals.
    if (quarters == 0)
        return QStringLiteral("0");
    // The value is quarters divided by four, with two decimals and a decimal comma: 5 gives 1,25
    // and −2 gives −0,50.
    const QString text = QString::number(quarters / 4.0, 'f', 2).replace(u'.', u',');
    // Positive values get an explicit plus; negative ones already carry their minus.
    return quarters > 0 ? u'+' + text : text;
}

bool WriteCustomerCards(AppContext& app, DemoRandom& rnd, QString* error) {
    // Sixty cards are written, every third with a note, drawn from the book sequence.
    TableFiller cards(app, module::kVekra, error);
    TableFiller notes(app, module::kKoment, error);
    const QDate first(2023, 1, 9);
    // The Latin-1 names must live as long as the rows, since a Row keeps only the char pointer
    // into these arrays.
    QList<QByteArray> eyes; // the rows name their fields by pointer
    for (const QString& name : EyeFieldNames())
        eyes << name.toLatin1();
    for (int n = 0; n < 60; ++n) {
        const bool woman = rnd.below(2) == 0;
        const Town& t = rnd.pick(kTowns);
        CardPrices prices;
        prices.frame = rnd.between(20, 250);
        // Discount and prescription fee are drawn from small lists in which zero appears twice, so
        // zero comes up more often.
        prices.discountPercent = rnd.pick(std::array{0, 0, 5, 10, 15});
        prices.lenses = rnd.between(30, 400);
        prices.prescription = rnd.pick(std::array{0, 0, 10, 20});
        prices.other = rnd.below(3) == 0 ? rnd.between(5, 25) : 0;
        // CardTotals derives the discount amount and the total from the drawn prices, so the
        // stored sums agree with the card's own calculation.
        const CardAmounts amounts = CardTotals(prices);
        const int farDistance = rnd.between(58, 70);
        // Card n is dated 17n days after the first day plus up to nine days more, so cards keep
        // their order.
        Row row = {{"DATUM", first.addDays(n * 17 + rnd.below(10))},
                   {"MENO", woman ? rnd.pick(kFirstNamesF) : rnd.pick(kFirstNamesM)},
                   {"PRIEZVISK", woman ? rnd.pick(kSurnamesF) : rnd.pick(kSurnamesM)},
                   {"TELEFON", QStringLiteral("09%1 %2 %3")
                                   .arg(rnd.between(0, 49), 2, 10, QChar(u'0'))
                                   .arg(rnd.between(100, 999))
                                   .arg(rnd.between(100, 999))},
                   {"ULICA", rnd.pick(kStreets)},
                   {"CISLO", QString::number(rnd.between(1, 120))},
                   {"OBEC", QString::fromUtf8(t.name)},
                   {"PSC", t.psc},
                   {"DODPOSTA", QString::fromUtf8(t.post)},
                   {"DIALKY", farDistance},
                   {"BLIZKO", farDistance - rnd.between(2, 4)},
                   {"RAM", rnd.pick(kFrames)},
                   {"CENAR", prices.frame},
                   {"ZLAVARPERC", prices.discountPercent},
                   {"ZLAVARSUMA", amounts.discount},
                   {"SKLA", rnd.pick(kLenses)},
                   {"CENAS", prices.lenses},
                   {"CENARECEPT", prices.prescription},
                   {"INE", prices.other > 0 ? QStringLiteral("Puzdro") : QStringLiteral("0")},
                   {"CENAI", prices.other},
                   {"CELKOM", amounts.total}};
        // Sphere, cylinder and axis of each eye; near vision adds the reading addition.
        const int addition = rnd.between(4, 10);
        // The eye fields come in groups of five names; the first three of each group, sphere,
        // cylinder and axis, are filled here.
        for (int eye = 0; eye < 2; ++eye) {
            // The sphere is drawn in quarters from −24 to 12, that is −6,00 to +3,00.
            const int sphere = rnd.between(-24, 12);
            // Half the eyes get a cylinder of −8 to −1 quarters, and only those get an axis, a
            // multiple of ten up to 180.
            const int cylinder = rnd.below(2) ? rnd.between(-8, -1) : 0;
            const QString axis = cylinder ? QString::number(rnd.between(0, 18) * 10) : QString();
            for (int near = 0; near < 2; ++near) {
                // Groups are at 0 and 5 for the two eyes at distance and 10 and 15 for near
                // vision.
                const int at = (near * 2 + eye) * 5;
                // Near sphere adds the addition of 4 to 10 quarters; a sphere of −8 with addition
                // 6 shows −0,50.
                row.append({eyes[at].constData(), DioptreText(sphere + near * addition)});
                row.append({eyes[at + 1].constData(), cylinder ? DioptreText(cylinder) : QString()});
                row.append({eyes[at + 2].constData(), axis});
            }
        }
        if (!cards.add(row))
            return false;
        if (n % 3 == 0 && !AddNotes(notes, cards.lastCode(), kCardNotes[n / 3 % kCardNotes.size()]))
            return false;
    }
    return true;
}
// Glasses without voucher for every seventh client, after the vouchers of the billing months,
// so that they are those clients' latest prescription.
bool WriteGlasses(AppContext& app, DemoRandom& rnd, const QList<Client>& clients,
                  QString* error) {
    // Glasses rows are written with their own KOD, starting at 1 for client 0.
    TableFiller glasses(app, module::kObp, error);
    QList<QByteArray> eyes;
    for (const QString& name : EyeFieldNames())
        eyes << name.toLatin1();
    const QDate first(2025, 3, 3);
    // Every seventh client, n = 0, 7, 14, ..., gets glasses, with KOD n/7 + 1.
    for (int n = 0; n < clients.size(); n += 7) {
        const int far = rnd.between(58, 70);
        // The date steps three days per pair of glasses from the first day and wraps after 300
        // days.
        Row row = {{"KOD", qint64(n / 7 + 1)},
                   {"KODKLIENT", clients[n].code},
                   {"DATUM", first.addDays(n / 7 * 3 % 300)},
                   {"DIALKY", far},
                   {"BLIZKO", far - rnd.between(2, 4)},
                   {"NAZR", rnd.pick(kFrames)}};
        for (int eye = 0; eye < 2; ++eye) {
            // Only spheres are written: the far sphere from −16 to 12 quarters, and the near
            // sphere eight quarters, +2,00, higher in the groups at 10 and 15.
            const int sphere = rnd.between(-16, 12);
            row.append({eyes[eye * 5].constData(), DioptreText(sphere)});
            row.append({eyes[(2 + eye) * 5].constData(), DioptreText(sphere + 8)});
        }
        if (!glasses.add(row))
            return false;
    }
    return true;
}

// Two months of billing: an invoice per insurer and month, each with up to ten batches, the
// vouchers shared out evenly among the invoices.
bool WriteBilling(AppContext& app, DemoRandom& rnd, const DemoOptions& o,
                  const QList<Client>& clients, QString* error) {
    // All three fillers get their KOD explicitly from running counters, so vouchers can link to
    // invoice and batch codes in the same pass.
    TableFiller invoices(app, module::kFaktura, error);
    TableFiller batches(app, module::kDavka, error);
    TableFiller vouchers(app, module::kPoukaz, error);
    const int months[] = {1, 2};
    const int year = 2025;
    // Two months times three insurers give six invoices.
    const int invoiceCount = int(std::size(months) * std::size(kInsurers));
    const int perInvoice = o.vouchers / invoiceCount;
    // The remainder goes one each to the first invoices: 100 vouchers give 16 each plus one more
    // for the first four, so 17, 17, 17, 17, 16, 16.
    int extra = o.vouchers % invoiceCount;
    qint64 invoiceCode = 0, batchCode = 0, voucherCode = 0;
    for (int month : months) {
        // The contract counter restarts each month and follows kInsurers order, matching the order
        // WriteInsurers adds the contracts.
        int contract = 0;
        for (const Insurer& ins : kInsurers) {
            ++contract;
            ++invoiceCode;
            const int share = perInvoice + (extra-- > 0 ? 1 : 0);
            // CISFAK joins the year, the month padded to two digits and the insurer code.
            if (!invoices.add({{"KOD", invoiceCode},
                               {"CISFAK", QStringLiteral("%1%2%3").arg(year).arg(month, 2, 10, QChar(u'0')).arg(QString::fromLatin1(ins.code))},
                               {"OBDMM", QString::number(month)}, {"OBDRR", QString::number(year)},
                               {"KODZML", contract}}))
                return false;
            // One batch per twenty vouchers, at least one and at most ten: 17 vouchers give one
            // batch, 250 give ten.
            const int batchCount = std::clamp(share / 20, 1, 10);
            const QDate first(year, month, 1);
            for (int b = 0; b < batchCount; ++b) {
                ++batchCode;
                if (!batches.add({{"KOD", batchCode}, {"KODFA", invoiceCode}, {"CISDAV", b + 1}}))
                    return false;
                // The first share mod batchCount batches take one extra voucher; a share of 45 in
                // two batches gives 23 and 22.
                const int inBatch = share / batchCount + (b < share % batchCount ? 1 : 0);
                for (int v = 0; v < inBatch; ++v) {
                    // With no clients the voucher gets an empty client with code zero instead of
                    // indexing an empty list.
                    const Client& c = clients.isEmpty() ? Client{} : clients[rnd.below(int(clients.size()))];
                    // The max keeps below() from getting zero when no doctors or aids were asked
                    // for; the doctor index yields KODLEK and KODPEC in the same form WriteDoctors
                    // used.
                    const int doctor = rnd.below(std::max(1, o.doctors));
                    const int aid = rnd.below(std::max(1, o.aids));
                    const int aid2 = rnd.below(std::max(1, o.aids));
                    // The insurer price of an aid comes from its index alone: 3.00 + (7919·aid mod
                    // 8000)/100, between 3.00 and 82.99; two pieces give SUMAPOI1.
                    const double price = 3.0 + (aid * 7919 % 8000) / 100.0;
                    const QDate prescribed = first.addDays(rnd.below(20));
                    Row row = {{"KOD", ++voucherCode}, {"KODFA", invoiceCode}, {"KODDAV", batchCode},
                               {"KODKLIENT", c.code}, {"RODCIS", c.rodcis},
                               {"KODPOIKL", QString::fromLatin1(ins.code)}, {"MENO", c.meno},
                               {"PRIEZVISK", c.priezvisk}, {"OBEC", c.obec}, {"ULICA", c.ulica},
                               {"CISLO", c.cislo}, {"PSC", c.psc}, {"DODPOSTA", c.posta},
                               {"KODLEK", doctor + 1},
                               {"KODPEC", QStringLiteral("%1-%2-%3").arg(1000 + doctor, 4, 10, QChar(u'0')).arg(20 + doctor % 70).arg(100 + doctor, 3, 10, QChar(u'0'))},
                               {"KODPOILEK", QString::fromLatin1(ins.code)},
                               {"KODDIAG", QString::fromUtf8(rnd.pick(kDiagnoses).code)},
                               {"DIALKY", rnd.between(58, 70)}, {"BLIZKO", rnd.between(55, 67)},
                               {"KODOP1", QStringLiteral("%1").arg(10001 + aid * 7, 5, 10, QChar(u'0'))},
                               {"POCET1", 2}, {"SUMAPOI1", price * 2}, {"SUMAPAC1", double(rnd.below(2000)) / 100.0},
                               {"DATUM", prescribed}, {"DATUMVYD", prescribed.addDays(rnd.between(1, 8))}};
                    // About one voucher in three gets a second aid, one piece, priced by the same
                    // formula.
                    if (rnd.below(3) == 0)
                        row << std::pair<const char*, QVariant>{"KODOP2", QStringLiteral("%1").arg(10001 + aid2 * 7, 5, 10, QChar(u'0'))}
                            << std::pair<const char*, QVariant>{"POCET2", 1}
                            << std::pair<const char*, QVariant>{"SUMAPOI2", 3.0 + (aid2 * 7919 % 8000) / 100.0};
                    if (!vouchers.add(row))
                        return false;
                }
            }
        }
    }
    return true;
}

// The fields offered for filtering the lists that filter (aids, companies, invoices, providers)
// and a few saved filters (one asks for the municipality when it is used).
bool WriteFilters(AppContext& app, QString* error) {
    TableFiller fields(app, module::kFilter1, error);
    const std::pair<const char*, const char*> aids[] = {
        {"Kód pomôcky", "KODPOM"}, {"Názov", "NAZOV"}, {"Cena", "CENA"},
        {"Cena pre poisťovňu", "CENAPOI"}, {"DPH", "DPH"}};
    const std::pair<const char*, const char*> companies[] = {
        {"Názov", "NAZOV"}, {"Priezvisko", "PRIEZVISK"}, {"Obec", "OBEC"},
        {"PSČ", "PSC"},     {"IČO", "ICO"},              {"Platca DPH", "PLATCADAN"}};
    const std::pair<const char*, const char*> invoices[] = {
        {"Číslo faktúry", "CISFAKTU"}, {"Odberateľ", "NAZOV_ODB"},
        {"Dátum vystavenia", "DAT_VYS"}, {"Dátum splatnosti", "DAT_SPL"},
        {"Suma", "SUMA"},             {"Typ", "TYP"}};
    // Adds one field row per pair for the named list; the generic lambda takes any of the three
    // arrays and stops at the first failed add.
    auto add = [&](const char* list, const auto& rows) {
        for (const auto& [description, field] : rows)
            if (!fields.add({{"TABULKA", list}, {"POPIS", QString::fromUtf8(description)},
                             {"POLE", field}}))
                return false;
        return true;
    };
    // The lists are written in this order and the first failure ends the step.
    if (!add("OPTPOM", aids) || !add("FIRMA", companies) || !add("FAK", invoices))
        return false;
    // Saved filters go to a separate module, each naming its list, a description and the filter
    // expression.
    TableFiller saved(app, module::kNastav, error);
    const std::tuple<const char*, const char*, const char*> filters[] = {
        {"FIRMA", "Firmy z obce", "(OBEC = $OBEC)"},
        {"FIRMA", "Firmy z Nitry", "((OBEC = 'Nitra'))"},
        {"OPTPOM", "Pomôcky nad 50", "((CENA > 50))"},
        {"FAK", "Faktúry vystavené vo februári 2025",
         "((DAT_VYS >= '1.2.2025') and (DAT_VYS <= '28.2.2025'))"},
        {"FAK", "Faktúry nad 100", "((SUMA > 100))"}};
    for (const auto& [list, description, expression] : filters)
        if (!saved.add({{"TABULKA", list}, {"POPIS", QString::fromUtf8(description)},
                        {"FILTER", expression}}))
            return false;
    return true;
}

} // namespace

// Builds the demo shop in separate transactions; a failing step stops the run, while steps already
// committed stay in the database.
bool MakeDemoShop(AppContext& app, const DemoOptions& options, QString* error) {
    DemoRandom rnd(options.seed);
    QList<Client> clients;
    // The order is required: clients come before billing, which uses them; billing comes before
    // the insurer takeover, which reads its invoice 4; the insurers and tax levels are written
    // before any step that looks them up.
    const std::function<bool()> steps[] = {
        [&] { return WriteTowns(app, error); },
        [&] { return WriteTaxLevels(app, error); },
        [&] { return WriteInsurers(app, error); },
        [&] { return WriteDiagnoses(app, error); },
        [&] { return WriteDoctors(app, rnd, options.doctors, error); },
        [&] { return WriteAids(app, rnd, options.aids, error); },
        [&] { return WriteClients(app, rnd, options.clients, clients, error); },
        [&] { return WriteBilling(app, rnd, options, clients, error); },
        [&] { return WriteInvoiceCustomers(app, error); },
        [&] { return WriteInvoices(app, rnd, error); },
        [&] { return WriteInvoiceFromInsurer(app, error); },
    };
    // Each step commits on its own, so later steps see the rows earlier steps wrote.
    for (const auto& step : steps)
        if (!TableFiller::InOneWrite(app, error, step))
            return false;
    // The address book and the cards draw from their own sequence, so the rest of the shop
    // stays the same whatever they hold.
    DemoRandom book(options.seed ^ 0x5A17u);
    // Titles come before companies, which draw contact titles from the same list, and the cards
    // and companies share the book sequence in this order.
    const std::function<bool()> bookSteps[] = {
        [&] { return WriteTitles(app, error); },
        [&] { return WriteCompanies(app, book, error); },
        [&] { return WriteBulkMail(app, error); },
        [&] { return WritePrinterOffsets(app, error); },
        [&] { return WriteCustomerCards(app, book, error); },
        [&] { return WriteFilters(app, error); },
    };
    for (const auto& step : bookSteps)
        if (!TableFiller::InOneWrite(app, error, step))
            return false;
    // The glasses draw from a third sequence, run after billing and the book steps.
    DemoRandom glassesRandom(options.seed ^ 0x0B1Du);
    if (!TableFiller::InOneWrite(app, error,
                                 [&] { return WriteGlasses(app, glassesRandom, clients, error); }))
        return false;
    // The provider code and identifier are written to the system record outside the transactions.
    if (!WriteSystemFields(app, {{QStringLiteral("KODPZS"), QStringLiteral("P12345678901")},
                                 {QStringLiteral("IDENTPZS"), QStringLiteral("P12345")}}))
        return false;
    // The owner data is written before the received e-invoices, and the e-invoices are written
    // only if the owner data succeeded.
    return WriteOwner(app) && WriteReceivedEInvoices(app, options.inbox, error);
}

} // namespace vidoraw
