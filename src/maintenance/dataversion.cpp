/*
 * Brings the stored data layout up to the newest version, one step at a time. Steps() is the
 * ordered table of versions, each one a list of operations: create the tables of modules, add
 * fields to one table, or define VLASTN's indexes again. CheckDataVersion takes exclusive access,
 * reads the stored version again, and runs Upgrade::runStep for every step after it. runStep does
 * the operations and writes the reached version, and the date where one is given, into the system
 * record before committing its write lock. The first failing step ends the run, and steps
 * committed before it stay.
 */
#include "maintenance/dataversion.h"

#include "core/base/codepage.h"
#include "core/engine/table.h"
#include "core/interaction.h"
#include "core/values.h"
#include "framework/systemrecord.h"
#include "maintenance/exclusiveaccess.h"
#include "maintenance/upgradewindow.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>

namespace vidoraw {

namespace {

enum class OpKind { Create, Restructure, ReindexOwner };

struct Op {
    OpKind kind;
    // Restructure and ReindexOwner use only modules[0].
    QList<int> modules;             // Create: the modules whose tables are made; else the one
    QList<FieldAddition> additions; // Restructure
};

struct Step {
    const char* version;
    const char* date; // the layout's date written with the version ("" before 1,08)
    QList<Op> ops;
};

Op Create(QList<int> modules) { return {OpKind::Create, modules, {}}; }
Op Change(int module, QList<FieldAddition> additions) {
    return {OpKind::Restructure, {module}, additions};
}
Op ReindexOwner() { return {OpKind::ReindexOwner, {module::kVlastn}, {}}; }

// The order matters: CheckDataVersion runs the steps in list order, and both it and
// UpgradeVersions compare versions by their position in this list.
const QList<Step>& Steps() {
    using namespace module;
    static const QList<Step> steps = {
        {"1,01", "", {Create({kFak, kPol})}},
        {"1,02", "", {Change(kFak, {{"KDEODB,A,1", 41, "0"}, {"DOPLNOK,A,10", 42, ""}})}},
        {"1,03", "", {Create({40, 41, 42, 43, 44})}},
        {"1,04", "", {Create({kKlient, kObp})}},
        {"1,05", "", {Change(kFak, {{"INDIK,A,1", 43, ""}})}},
        {"1,06", "", {Create({kHesla, kPrihesf})}},
        {"1,07", "", {Change(kSystem, {{"PACNIE,A,1", 41, "N"}, {"RCMOD11,A,1", 42, "N"}})}},
        {"1,08", "22.11.2007",
         {Change(kVlastn, {{"POSUNXF,F,10", 41, "5"}, {"POSUNYF,F,10", 42, "5"}, {"AJSDPH,A,1", 43, "N"}}),
          ReindexOwner(), Change(kSystem, {{"DATUM,D,10", 41, ""}})}},
        {"1,09", "05.05.2008",
         {Create({kZaokruh}), Change(kVlastn, {{"KODZAOK,F,10", 100, "2"}}), ReindexOwner()}},
        {"1,10", "31.05.2008",
         {Change(kVlastn, {{"MENA,A,3", 100, "Sk"}, {"DMENA,A,3", 101, "EUR"},
                             {"KURZ,F,10", 102, "30,1234"}, {"ZOBRAZDM,A,1", 103, "N"}}),
          ReindexOwner()}},
        {"1,11", "06.06.2008",
         {Change(kPohlad, {{"ZAROVNAJ,A,1", 100, "0"}}),
          Change(kFak, {{"DMENA,A,3", 100, ""}, {"KURZ,F,10", 101, "0,0"}, {"ZOBRAZDM,A,1", 102, "N"}})}},
        {"1,12", "27.06.2008",
         {Create({kTypskl, kTypram}), Change(kObp, {{"KODS,F,10", 100, ""}, {"KODR,F,10", 101, ""}})}},
        {"1,13", "02.08.2008", {Change(kPoukazv, {{"KODS,F,10", 100, ""}, {"KODR,F,10", 101, ""}})}},
        {"1,14", "05.08.2008",
         {Create({kVekra, kKoment}), Change(kPoukazv, {{"NAZR,A,60", 100, ""}}),
          Change(kObp, {{"NAZR,A,60", 100, ""}})}},
        {"1,15", "06.08.2008",
         {Create({kTypks}), Change(kPoukazv, {{"KODKS,F,10", 100, ""}}), Change(kObp, {{"KODKS,F,10", 100, ""}})}},
        // E-invoices kept whole, and the invoice a credit note corrects.
        {"1,16", "13.12.2026", {Create({kEfaktura}), Change(kFak, {{"POVFAKTU,A,10", 100, ""}})}},
    };
    return steps;
}

// Empty for a module number that is unknown or has no table file.
QString TableOf(int number) {
    const ModuleInfo* info = ModuleInfoFor(number);
    return info && info->tableFile ? QString::fromLatin1(info->tableFile) : QString();
}

// 0.0 when there is no system table or it has no record.
double StoredVersionNumber(AppContext& app) {
    Table* t = SystemTable(app);
    return t && !t->eof() ? t->field("VERZIA").asFloat() : 0.0;
}

class Upgrade {
public:
    Upgrade(AppContext& app, TfNovaVerzia& window, const UpgradeOptions& options)
        : app_(app), window_(window), options_(options) {}

    // False with the reason when the step must be undone.
    bool runStep(const Step& step, QString* why);

private:
    void say(const QString& line, bool replaceLast = false) { window_.addLine(line, replaceLast); }
    bool create(const Step& step, int number, QString* why);

    AppContext& app_;
    TfNovaVerzia& window_;
    const UpgradeOptions& options_;
};

bool Upgrade::create(const Step& step, int number, QString* why) {
    const QString version = QString::fromLatin1(step.version);
    const QString file = TableOf(number);
    const bool v106 = version == QLatin1String("1,06");
    const bool plain = version == QLatin1String("1,03") || version == QLatin1String("1,04");
    // A table that already exists counts as done, so running the step again after a failure does
    // not fail on it.
    if (app_.db->tableExists(file)) {
        // The message wording differs by version, so it is chosen from the step's version string.
        say(v106 ? QStringLiteral("  Tabuľka : ") + file + QStringLiteral(" už existuje!")
                 : QStringLiteral("Tabuľka ") + file + QStringLiteral(" už existuje."));
        return true;
    }
    RecordModule* m = app_.registry.module(number);
    if (!m) {
        *why = QStringLiteral("modul tabuľky %1 nie je v programe").arg(file);
        return false;
    }
    // The module's open table is closed before its file is created.
    m->table().close();
    if (!m->CreateTable(file)) {
        *why = QStringLiteral("tabuľka %1 sa nedá vytvoriť").arg(file);
        return false;
    }
    say(v106    ? QStringLiteral("  Tabuľka : ") + file + QStringLiteral(" vytvorená!")
        : plain ? QStringLiteral("Vytvoril som tabuľku ") + file
                : QStringLiteral("Vytvoril som tabuľku: ") + file + QStringLiteral(" !"));
    return true;
}

bool Upgrade::runStep(const Step& step, QString* why) {
    const QString version = QString::fromLatin1(step.version);
    // A string comparison, which works because every version here has two-digit decimals: "1,09" <
    // "1,10" is true and "1,16" is false. Versions before 1,10 get a trailing period.
    const bool early = version < QLatin1String("1,10");
    say(QStringLiteral("Začiatok prevodu na verziu ") + version + (early ? QStringLiteral(".") : QString()));
    Database& db = *app_.db;
    // One write lock covers all the step's operations and the version write; a step that returns
    // false before the commit does not reach lock.commit().
    WriteLock lock(db);
    if (!lock.ok()) {
        *why = lock.error();
        return false;
    }
    for (const Op& op : step.ops) {
        switch (op.kind) {
        case OpKind::Create:
            for (int n : op.modules)
                if (!create(step, n, why))
                    return false;
            break;
        case OpKind::Restructure: {
            const QString file = TableOf(op.modules[0]);
            if (RecordModule* m = app_.registry.module(op.modules[0]))
                m->table().close();
            say(QStringLiteral(" Prevod súboru ") + file + QStringLiteral("."));
            // Any result other than Failed counts as success; the callback passes the
            // restructure's progress lines to the window.
            const RestructureResult r = RestructureTable(
                db, file, op.additions, {}, [this](const QString& l, bool r) { say(l, r); }, why);
            if (r == RestructureResult::Failed)
                return false;
            break;
        }
        case OpKind::ReindexOwner: {
            say(QStringLiteral(" Reindexovanie tabulky VLASTN.DB."));
            RecordModule* m = app_.registry.module(module::kVlastn);
            if (!m || !m->OpenTable() || !m->DefineIndexes(m->table(), why)) {
                // OpenTable may fail without setting why, so a reason is supplied.
                if (why->isEmpty())
                    *why = QStringLiteral("tabuľka VLASTN.DB sa nedá otvoriť");
                return false;
            }
            m->table().close();
            break;
        }
        }
    }
    // The options' beforeCommit hook can stop the step after its operations and before the version
    // is written.
    if (options_.beforeCommit && !options_.beforeCommit(version)) {
        *why = QStringLiteral("prevod bol zastavený");
        return false;
    }
    // The version reached, in the same transaction as the step's work.
    Table system(&db, TableOf(module::kSystem));
    // The comma operator moves to the first record and then tests eof, so an empty system table
    // fails the step.
    if (!system.open() || (system.first(), system.eof()) || !system.edit()) {
        *why = system.lastError().isEmpty() ? QStringLiteral("systémový záznam chýba") : system.lastError();
        return false;
    }
    bool ok = system.field("VERZIA").setAsString(version);
    // The date is written only for steps that carry one, and only when the table has DATUM. Step
    // 1,08 adds DATUM in its own operations, before this point.
    if (*step.date && system.hasField(QStringLiteral("DATUM")))
        ok = ok && system.field("DATUM").setValue(QDate::fromString(QString::fromLatin1(step.date),
                                                                    QStringLiteral("dd.MM.yyyy")));
    if (!ok || !system.post() || !lock.commit()) {
        *why = !lock.error().isEmpty() ? lock.error() : system.lastError();
        return false;
    }
    say(QStringLiteral("Prevod na verziu ") + version + QStringLiteral(" ukončený."));
    return true;
}

} // namespace

// Follows Steps() order; 1,00 is not included.
QStringList UpgradeVersions() {
    QStringList out;
    for (const Step& s : Steps())
        out << QString::fromLatin1(s.version);
    return out;
}

QStringList TableFilesAddedAfter(double version) {
    // In hundredths: the stored number is a float ("1,11" may read as 1.1099999).
    const qint64 stored = qRound64(version * 100);
    QStringList out;
    for (const Step& s : Steps()) {
        const QString reached =
            QString::fromLatin1(s.version).replace(QLatin1Char(','), QLatin1Char('.'));
        if (qRound64(reached.toDouble() * 100) <= stored)
            continue;
        for (const Op& op : s.ops)
            if (op.kind == OpKind::Create)
                for (int n : op.modules)
                    if (const QString file = TableOf(n); !file.isEmpty())
                        out << file;
    }
    return out;
}

QString StoredDataVersion(AppContext& app) {
    // Six decimals first remove the float noise: 1.1099999 becomes 1.110000 before it is cut to
    // two decimals.
    return FormatDecimals(QString::number(StoredVersionNumber(app), 'f', 6), 2);
}

bool DataTooNew(AppContext& app, QWidget* owner) {
    const QString newest = UpgradeVersions().last();
    const QString stored = StoredDataVersion(app);
    // Not too new when the stored string is the newest step's version, or when the stored number
    // is below kNewestDataVersion.
    if (stored == newest || StoredVersionNumber(app) < kNewestDataVersion)
        return false;
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Nesprávne číslo verzie programu! Kvôli bezpečnosti musí byť program ukončený!"),
               NoticeKind::Error, owner);
    return true;
}

UpgradeOutcome CheckDataVersion(AppContext& app, QWidget* owner, const UpgradeOptions& options) {
    const QString stored = StoredDataVersion(app);
    // 1,00 is put first, so data at 1,00 run every step, and each version's index equals the
    // number of steps up to it.
    const QStringList versions = QStringList{QStringLiteral("1,00")} + UpgradeVersions();
    // A stored version that is not in the list returns Current without upgrading.
    if (stored == versions.last() || !versions.contains(stored))
        return UpgradeOutcome::Current;
    ExclusiveAccess access(app, owner);
    if (!access.granted())
        return UpgradeOutcome::Failed;
    TfNovaVerzia window(app, owner);
    window.start();
    UpgradeOutcome outcome = UpgradeOutcome::Upgraded;
    // Read again under exclusive access: another workstation may have upgraded meanwhile.
    const QString now = StoredDataVersion(app);
    for (const Step& step : Steps()) {
        const QString version = QString::fromLatin1(step.version);
        // For example, when the version read again is 1,14 (position 14), only 1,15 and 1,16 run.
        if (versions.indexOf(version) <= versions.lastIndexOf(now))
            continue;
        window.showVersion(version);
        Upgrade upgrade(app, window, options);
        QString why;
        // The run stops at the first failing step; steps committed before it remain, and the
        // notice gives the version the data reached.
        if (!upgrade.runStep(step, &why)) {
            window.addLine(QStringLiteral("Prevod na verziu %1 sa nepodaril: %2").arg(version, why));
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Prevod údajov na verziu %1 sa nepodaril: %2. Údaje zostali vo "
                                      "verzii %3; prevod sa zopakuje pri ďalšom spustení programu.")
                           .arg(version, why, StoredDataVersion(app)),
                       NoticeKind::Error, owner);
            outcome = UpgradeOutcome::Failed;
            break;
        }
    }
    // Access is released before the window is finished, in the success case and the failure case
    // alike.
    access.release();
    window.finish();
    return outcome;
}

} // namespace vidoraw
