/*
 * Builds data directories as they stood at an older data version and checks that the version
 * upgrade turns them into the layout a new directory has. OldData takes today's schemas from the
 * registry, leaves out every table and field the History list marks as added after the chosen
 * version (together with the indexes built on those fields) and seeds a few records; its close and
 * open act as a program restart. Its upgrade method queues a handler that copies the upgrade
 * window's protocol and presses OK, then runs CheckDataVersion. StepsRun and VersionsAbove turn a
 * protocol and the version list into comparable lists of steps. Versions are compared as text,
 * which orders them correctly because each has the form "1,NN".
 */
#include "framework/systemrecord.h"
#include "maintenance/dataversion.h"
#include "maintenance/upgradewindow.h"
#include "maintenancefixture.h"
#include "testmain.h"

#include <QDate>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// What each data version added, as the shop's data history tells it: the tables made and the
// fields added (table, field). Data of version v have none of what came after v.
struct Addition {
    // Data version in the stored "1,NN" form, compared as text with the version being built.
    const char* version;
    // Module numbers whose tables first appeared in this version.
    QList<int> tables;
    // Pairs of module number and field name added to an existing table in this version.
    QList<std::pair<int, const char*>> fields;
};

// Entries run in ascending version order; the static list is built once and shared by every test.
const QList<Addition>& History() {
    using namespace module;
    static const QList<Addition> h = {
        {"1,01", {kFak, kPol}, {}},
        {"1,02", {}, {{kFak, "KDEODB"}, {kFak, "DOPLNOK"}}},
        {"1,03", {40, 41, 42, 43, 44}, {}},
        {"1,04", {kKlient, kObp}, {}},
        {"1,05", {}, {{kFak, "INDIK"}}},
        {"1,06", {kHesla, kPrihesf}, {}},
        {"1,07", {}, {{kSystem, "PACNIE"}, {kSystem, "RCMOD11"}}},
        {"1,08", {}, {{kVlastn, "POSUNXF"}, {kVlastn, "POSUNYF"}, {kVlastn, "AJSDPH"}, {kSystem, "DATUM"}}},
        {"1,09", {kZaokruh}, {{kVlastn, "KODZAOK"}}},
        {"1,10", {}, {{kVlastn, "MENA"}, {kVlastn, "DMENA"}, {kVlastn, "KURZ"}, {kVlastn, "ZOBRAZDM"}}},
        {"1,11", {}, {{kPohlad, "ZAROVNAJ"}, {kFak, "DMENA"}, {kFak, "KURZ"}, {kFak, "ZOBRAZDM"}}},
        {"1,12", {kTypskl, kTypram}, {{kObp, "KODS"}, {kObp, "KODR"}}},
        {"1,13", {}, {{kPoukazv, "KODS"}, {kPoukazv, "KODR"}}},
        {"1,14", {kVekra, kKoment}, {{kPoukazv, "NAZR"}, {kObp, "NAZR"}}},
        {"1,15", {kTypks}, {{kPoukazv, "KODKS"}, {kObp, "KODKS"}}},
        {"1,16", {kEfaktura}, {{kFak, "POVFAKTU"}}},
    };
    return h;
}

// Everything is keyed by table file, so two modules that share a file count as one table.
QString FileOf(int n) { return QString::fromLatin1(ModuleInfoFor(n)->tableFile); }

// Name and type of every field (sizes of numbers and dates are no part of a layout).
QStringList Layout(const FieldDefs& fields) {
    // Each entry is "name,type,size" with the size kept only for type 'A' and 0 for any other
    // type, so an A field of size 3 gives "ZOBRAZDM,A,3"; sorting makes the comparison independent
    // of field order.
    QStringList out;
    for (const FieldDef& f : fields)
        out << QStringLiteral("%1,%2,%3").arg(f.name).arg(f.type).arg(f.type == 'A' ? f.size : 0);
    out.sort();
    return out;
}

struct OldData {
    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    ScriptedInteraction ui;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<Database> db;

    // The settings directory is pointed at the temporary configuration folder before anything is
    // opened, and the destructor resets it.
    explicit OldData(const QString& version) {
        SetSettingsDirectory(configDir.path());
        open();
        QSet<QString> laterTables; // by file: two modules may share a table
        QMultiHash<QString, QString> laterFields;
        for (const Addition& a : History()) {
            // Versions at or below the target are skipped: for "1,10" the additions from 1,11 on
            // are gathered, so the kTypskl and kTypram tables are not made and the voucher table
            // lacks KODS and KODR.
            if (QString::fromLatin1(a.version) <= version)
                continue;
            for (int n : a.tables)
                laterTables << FileOf(n).toUpper();
            for (const auto& [n, field] : a.fields)
                laterFields.insert(FileOf(n).toUpper(), QString::fromLatin1(field));
        }
        // Each module table not introduced later is created from its current schema without the
        // later fields; an index that uses a removed field is dropped with it.
        for (const auto& [n, file] : ModuleTableFiles(*app)) {
            if (laterTables.contains(file.toUpper()))
                continue;
            TableSchema s = *app->registry.schema(n);
            // File names are uppercased on both sides and field names compared without case, so
            // differences in case between History and the schemas do not matter.
            const QStringList gone = laterFields.values(file.toUpper());
            FieldDefs fields;
            for (const FieldDef& f : s.fields)
                if (!gone.contains(f.name, Qt::CaseInsensitive))
                    fields << f;
            IndexDefs indexes;
            for (const IndexDef& i : s.indexes) {
                bool uses = false;
                for (const QString& f : i.fields)
                    uses = uses || gone.contains(f, Qt::CaseInsensitive);
                if (!uses)
                    indexes << i;
            }
            QString error;
            QVERIFY2(db->createTable(file, fields, indexes, &error), qPrintable(error));
        }
        // The system record carries the version being built, so CheckDataVersion sees the data as
        // that old.
        addRow(module::kSystem, {{"VERZIA", version}, {"STAV", "A"}, {"UZIVATEL", "1"}});
        addRow(module::kVlastn, {{"KOD", "1"}, {"NAZOV", "Optika pri rybníku"}});
        addRow(module::kPoukazv, {{"KOD", "7"}, {"RODCIS", "800101/1007"}});
        // The invoice record is added only from 1,01 on, when the invoice table exists; data of
        // 1,00 have no invoice.
        if (version >= "1,01")
            addRow(module::kFak, {{"KOD", "3"}, {"CISFAKTU", "2008001"}});
    }
    ~OldData() {
        // Closing before the settings directory is reset releases the modules while the temporary
        // configuration is still in place.
        close();
        SetSettingsDirectory(QString());
    }
    void open() {
        app = std::make_unique<AppContext>();
        RegisterAllModules(*app);
        QString error;
        // Opening connects to the existing data directory with a fresh context, so calling it
        // again after close behaves like a new start of the program.
        db = Database::open(dataDir.path(), &error);
        QVERIFY2(db, qPrintable(error));
        app->db = db.get();
        app->registry.setDatabase(db.get());
    }
    void close() {
        if (!app)
            return;
        // Modules are released while the database still exists; then the context, which holds a
        // raw pointer to the database, is destroyed before the database itself.
        app->registry.ReleaseAll();
        app->registry.ReleaseModule(module::kSystem);
        app.reset();
        db.reset();
    }
    // Appends one record under a write lock and commits it; a field that cannot be set fails the
    // test with the table's last error.
    void addRow(int n, const QList<std::pair<QString, QString>>& values) {
        Table t(db.get(), FileOf(n));
        QVERIFY(t.open());
        WriteLock lock(*db);
        QVERIFY(lock.ok() && t.append());
        for (const auto& [field, value] : values)
            QVERIFY2(t.field(field).setAsString(value), qPrintable(t.lastError()));
        QVERIFY2(t.post(), qPrintable(t.lastError()));
        QVERIFY(lock.commit());
    }
    // Reads the field from the first record, returning a marker for a missing field or an empty
    // table, so a test can check that a field does not exist.
    QString value(int n, const QString& field) {
        Table t(db.get(), FileOf(n));
        if (!t.open() || !t.hasField(field))
            return QStringLiteral("<no field>");
        t.first();
        return t.eof() ? QStringLiteral("<no row>") : t.field(field).asString();
    }
    // Runs the check as the start does; the window's protocol is read when it waits for OK.
    UpgradeOutcome upgrade(QStringList* protocol, const UpgradeOptions& options = {}) {
        // The handler requires OK to be enabled when the window waits, which is when the protocol
        // is complete; the protocol pointer has to stay valid until CheckDataVersion returns.
        ui.queueDialog([protocol](QDialog& d) {
            auto* w = qobject_cast<TfNovaVerzia*>(&d);
            QVERIFY(w);
            QVERIFY(w->bbOk->isEnabled());
            *protocol = w->protocol();
            w->bbOk->click();
        });
        return CheckDataVersion(*app, nullptr, options);
    }
};

// mid(27) skips the step prefix and the dot is removed, so "Začiatok prevodu na verziu 1,13."
// gives "1,13".
QStringList StepsRun(const QStringList& protocol) {
    QStringList out;
    for (const QString& line : protocol)
        if (line.startsWith("Začiatok prevodu na verziu "))
            out << line.mid(27).remove('.');
    return out;
}

// Versions strictly above the given one, in the order UpgradeVersions lists them.
QStringList VersionsAbove(const QString& version) {
    QStringList out;
    for (const QString& v : UpgradeVersions())
        if (v > version)
            out << v;
    return out;
}

} // namespace

// The data version upgrade: from every older version each later step runs once, in order,
// giving the layout a new data directory has; defaults reach the existing records; a step
// that fails leaves the version at the step before, and the next start finishes the work.
class TestDataVersion : public QObject {
    Q_OBJECT
private slots:
    void upgradeFrom_data();
    void upgradeFrom();
    void noUpgrade_data();
    void noUpgrade();
    void failedStepRepeatedAtNextStart();
};

// Each row is a start version: 1,00 plus the first fifteen entries of UpgradeVersions.
void TestDataVersion::upgradeFrom_data() {
    QTest::addColumn<QString>("version");
    for (const QString& v : QStringList{"1,00"} + UpgradeVersions().mid(0, 15))
        QTest::newRow(qPrintable(v)) << v;
}

void TestDataVersion::upgradeFrom() {
    QFETCH(QString, version);
    OldData data(version);
    QStringList protocol;
    // Comparing StepsRun with VersionsAbove proves every later step ran in order with none
    // skipped; the count below adds that each one finished exactly once.
    QCOMPARE(data.upgrade(&protocol), UpgradeOutcome::Upgraded);
    QCOMPARE(StepsRun(protocol), VersionsAbove(version));
    for (const QString& v : VersionsAbove(version))
        QCOMPARE(protocol.count(QStringLiteral("Prevod na verziu %1 ukončený.").arg(v)), 1);
    QCOMPARE(StoredDataVersion(*data.app), QStringLiteral("1,16"));
    QCOMPARE(data.value(module::kSystem, "DATUM"), QStringLiteral("13.12.2026"));

    // Every table as a new data directory has it.
    for (const auto& [n, file] : ModuleTableFiles(*data.app)) {
        QVERIFY2(data.db->tableExists(file), qPrintable(file));
        // The expected layout is the current schema of the module, the same one a new data
        // directory is created from.
        QStringList expected = Layout(data.app->registry.schema(n)->fields);
        // Invoices made before 1,11 get the flag in its upgrade's size, not a new table's.
        if (n == module::kFak && version < "1,11")
            expected.replaceInStrings("ZOBRAZDM,A,3", "ZOBRAZDM,A,1");
        QCOMPARE(Layout(data.db->fieldDefs(file)), expected);
    }
    // The records kept their values and got the defaults of what was added after them.
    QCOMPARE(data.value(module::kVlastn, "NAZOV"), QStringLiteral("Optika pri rybníku"));
    QCOMPARE(data.value(module::kPoukazv, "RODCIS"), QStringLiteral("800101/1007"));
    // Owner records made before 1,10 get the defaults Sk and 30,1234; from 1,10 on the field
    // existed before the upgrade and stays empty.
    const bool before = version < "1,10";
    QCOMPARE(data.value(module::kVlastn, "MENA"), before ? QStringLiteral("Sk") : QString());
    if (before)
        QCOMPARE(data.value(module::kVlastn, "KURZ"), QStringLiteral("30,1234"));
    if (version < "1,07")
        QCOMPARE(data.value(module::kSystem, "PACNIE"), QStringLiteral("N"));
    // The KDEODB default is checked only for 1,01 data: 1,00 has no invoice record and from 1,02
    // on the field already existed.
    if (version >= "1,01" && version < "1,02")
        QCOMPARE(data.value(module::kFak, "KDEODB"), QStringLiteral("0"));
    if (version >= "1,01" && version < "1,11")
        QCOMPARE(data.value(module::kFak, "ZOBRAZDM"), QStringLiteral("N"));
    // The helper table POMOC_DD.DB must not be left behind after the upgrade.
    QVERIFY(!data.db->tableExists("POMOC_DD.DB"));
}

void TestDataVersion::noUpgrade_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("tooNew");
    QTest::newRow("newest") << "1,16" << false;
    QTest::newRow("unknown older") << "0,95" << false;
    QTest::newRow("newer than the program") << "1,17" << true;
}

void TestDataVersion::noUpgrade() {
    QFETCH(QString, version);
    QFETCH(bool, tooNew);
    // The data are built at 1,16 and only VERZIA is overwritten, so the stored number alone
    // decides the outcome.
    OldData data("1,16");
    QVERIFY(WriteSystemFields(*data.app, {{"VERZIA", version}}));
    // A newer version is refused with the notice; the current one and an unknown older one both
    // give Current, and no dialog is queued since no window may open.
    QCOMPARE(DataTooNew(*data.app), tooNew);
    if (tooNew)
        QCOMPARE(data.ui.takeNoticeTexts(),
                 QStringList{"Nesprávne číslo verzie programu! Kvôli bezpečnosti musí byť program ukončený!"});
    else
        QCOMPARE(CheckDataVersion(*data.app), UpgradeOutcome::Current); // no window
}

void TestDataVersion::failedStepRepeatedAtNextStart() {
    OldData data("1,10");
    UpgradeOptions failing;
    // beforeCommit returns false only for 1,13, making that step fail after its work and before
    // its commit.
    failing.beforeCommit = [](const QString& v) { return v != "1,13"; };
    QStringList protocol;
    QCOMPARE(data.upgrade(&protocol, failing), UpgradeOutcome::Failed);
    const QList<RecordedNotice> notices = data.ui.takeNotices();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].text.startsWith("Prevod údajov na verziu 1,13 sa nepodaril"),
             qPrintable(notices[0].text));
    // Steps 1,11 and 1,12 were committed before the failure, so the stored version stays at 1,12.
    QCOMPARE(StepsRun(protocol), (QStringList{"1,11", "1,12", "1,13"}));
    QCOMPARE(StoredDataVersion(*data.app), QStringLiteral("1,12"));
    // The failed step's work is undone with it.
    QCOMPARE(data.value(module::kPoukazv, "KODS"), QStringLiteral("<no field>"));
    // The kTypskl table from 1,12 is still there, so only the failed step was undone.
    QVERIFY(data.db->tableExists(FileOf(module::kTypskl)));

    // Closing and opening again acts as the next start, which runs the check once more.
    data.close(); // the next start
    data.open();
    QCOMPARE(data.upgrade(&protocol), UpgradeOutcome::Upgraded);
    // The second run starts again at 1,13 and completes the remaining steps.
    QCOMPARE(StepsRun(protocol), (QStringList{"1,13", "1,14", "1,15", "1,16"}));
    QCOMPARE(StoredDataVersion(*data.app), QStringLiteral("1,16"));
    // After the finished upgrade the voucher table has exactly the layout of its current schema.
    QCOMPARE(Layout(data.db->fieldDefs("POUKAZ.DB")),
             Layout(data.app->registry.schema(module::kPoukazv)->fields));
}

VIDORAW_TEST(TestDataVersion)
#include "test_dataversion.moc"
