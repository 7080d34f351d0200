/*
 * Builds a full data set for the e-invoice tests and runs the external validator. EInvoiceFixture
 * points the settings at its own temporary directory and opens a database in another. It then
 * registers the program's modules, sends reports to a file through a launcher that only answers
 * true, and seeds the code lists and the owner record. InvoiceSpec and InvoiceLine describe one
 * invoice, which addInvoice writes as a FAK row plus POL rows linked through KODH, each row
 * written by addRow. The destructor releases the registry and clears the settings directory again.
 */
#pragma once
// A fresh data directory for e-invoices: the shop as a VAT payer with a full address, an
// account with an IBAN, a company and an insurer as buyers, the tax levels of 2024 and 2025,
// and invoices written straight into FAK.DB and POL.DB as the invoice form saves them.
#include "codelists/codelists.h"
#include "core/engine/tableops.h"
#include "core/settings.h"
#include "einvoice/einvoicecommands.h"
#include "framework/records.h"
#include "framework/systemrecord.h"
#include "invoicing/invoicing.h"
#include "invoicing/vatrecap.h"
#include "shell/program.h"
#include "shell/systemd.h"
#include "shell/vlastnikd.h"
#include "ui/scriptedinteraction.h"
#include "vouchers/vouchers.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace vidoraw::test {

// One invoice line. With textOnly set, only its text is written, and its rate is written only when
// the owner pays VAT.
struct InvoiceLine {
    QString text;
    double quantity = 0;
    QString unit;
    double price = 0;
    int rate = 0;
    bool textOnly = false;
};

// The defaults describe an invoice in EUR to the company seeded with ICO 12345678, due fourteen
// days after it was issued.
struct InvoiceSpec {
    QString number = QStringLiteral("2025/001");
    QString type = QStringLiteral("F");
    QDate issued{2025, 3, 14};
    QDate supplied{2025, 3, 14};
    QDate due{2025, 3, 28};
    QString source = QStringLiteral("0"); // "1": an insurer
    // With source "1", the customer is written to DOPLNOK instead of ICO_ODBA, as the insurer's
    // CPOI.
    QString customer = QStringLiteral("12345678");
    QString currency = QStringLiteral("EUR");
    QString order;
    QString corrects; // POVFAKTU
    // Written to FORMA_UHR as it stands.
    int paymentForm = 1;
    QList<InvoiceLine> lines;
};

struct EInvoiceFixture {
    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    ScriptedInteraction ui;
    AppContext app;
    std::unique_ptr<Database> db;

    EInvoiceFixture() {
        SetSettingsDirectory(configDir.path());
        QString error;
        db = Database::open(dataDir.path(), &error);
        app.db = db.get();
        app.registry.setDatabase(db.get());
        RegisterShellModules(app);
        RegisterCodeListModules(app);
        RegisterInvoicingModules(app);
        RegisterVoucherModules(app);
        RegisterEInvoiceModules(app);
        app.reports.setReportFileName(dataDir.filePath("zost1.zst"));
        // The launcher answers true without starting anything, so report output stays in the file
        // named above.
        app.reports.setLauncher([](const QString&, const QStringList&) { return true; });
        EnsureSystemRecord(app);
        EnsureOwnerRecord(app);
        seed();
    }
    ~EInvoiceFixture() {
        app.registry.ReleaseAll();
        SetSettingsDirectory(QString());
    }

    // Appends a row through a cursor of its own, fields as typed; the next KOD unless given.
    bool addRow(int module, const QList<QPair<QString, QVariant>>& values) {
        Table t;
        // The table is opened through the module registry, so module must be one of those
        // registered in the constructor.
        if (!OpenRecords(app, module, t))
            return false;
        // The write lock is taken before appending and committed only after a successful post;
        // every failure before that returns false without committing.
        WriteLock lock(*db);
        if (!lock.ok() || !t.append())
            return false;
        bool hasCode = false;
        for (const auto& [field, value] : values) {
            // Tracks whether the caller gave a KOD, so that a given code is not replaced by the
            // automatic one.
            hasCode = hasCode || field == QLatin1String("KOD");
            if (!t.field(field).setValue(value)) {
                qWarning() << field << t.lastError();
                return false;
            }
        }
        // Without a given KOD, the row takes one more than LastValue reports for KOD.
        if (!hasCode &&
            !t.field(QStringLiteral("KOD")).setValue(LastValue(t, "KOD", "KOD") + 1))
            return false;
        return t.post() && lock.commit();
    }

    void seed() {
        // Tax rates are stored as one row per year and month, read later through VatRatesAt.
        QVERIFY(addRow(module::kDane, {{"ROK", 2024}, {"MESIAC", 1}, {"SADZBA1", 0}, {"SADZBA2", 10},
                                       {"SADZBA3", 20}}));
        QVERIFY(addRow(module::kDane, {{"ROK", 2025}, {"MESIAC", 1}, {"SADZBA1", 5}, {"SADZBA2", 19},
                                       {"SADZBA3", 23}}));
        QVERIFY(addRow(module::kMena, {{"KODMENY", "EUR"}, {"MENA", "Euro"}}));
        QVERIFY(addRow(module::kUcty, {{"UCET", "VUB1"}, {"NAZOV", "Všeobecná úverová banka"},
                                       {"CISUCET", "1234567890"}, {"KODBAN", "0200"},
                                       {"IBAN", "SK67 0200 0000 0012 3456 7890"},
                                       {"BICSWIFT", "SUBASKBX"}, {"PBN", "B"}}));
        QVERIFY(addRow(module::kKs, {{"KODKS", "0308"}, {"NAZOV", "Platby za tovar"}}));
        // The company name contains &, < and >, characters that must be escaped in XML output.
        QVERIFY(addRow(module::kFirma,
                       {{"NAZOV", "Očná klinika & spol. <Žilina>"}, {"ULICA", "Štúrova"},
                        {"CISLO", "5"}, {"OBEC", "Žilina"}, {"PSC", "01001"},
                        {"DODPOSTA", "Žilina 1"}, {"STAT", "Slovenská republika"},
                        {"ICO", "12345678"}, {"DICON", "2021234567"}, {"ICDPH", "SK2021234567"},
                        {"PLATCADAN", "A"}}));
        QVERIFY(addRow(module::kPoist,
                       {{"CPOI", "25"}, {"NAZOV", "Všeobecná zdravotná poisťovňa, a. s."},
                        {"ULICA", "Panónska cesta"}, {"CISLO", "2"}, {"OBEC", "Bratislava"},
                        {"PSC", "85104"}, {"STAT", "Slovenská republika"}, {"ICO", "35937874"},
                        {"DIC", "2022027040"}}));
        // The owner is a VAT payer whose UCET and KS point at the account and the constant symbol
        // seeded above.
        setOwner({{"NAZOV", "Optika Šťastná & syn"}, {"ULICA", "Hlavná 12"},
                  {"OBEC", "Nitra"}, {"PSC", "94901"}, {"DODPOSTA", "Nitra 1"},
                  {"STAT", "Slovenská republika"}, {"ICO", "36581234"}, {"DICON", "2020123456"},
                  {"ICDPH", "SK2020123456"}, {"PLATCADAN", "A"}, {"PDM", 2}, {"PDMZ", 2},
                  {"KODZAOK", 1}, {"MENA", "EUR"}, {"UCET", "VUB1"}, {"KS", "0308"},
                  {"MAIL", "optika@example.sk"}});
    }

    void setOwner(const QList<std::pair<QString, QVariant>>& values) {
        QVERIFY(WriteOwnerFields(app, values));
    }

    // The invoice with its lines as the form saves them; answers its KOD.
    qint64 addInvoice(const InvoiceSpec& s) {
        RecordReader records(app);
        // Any PLATCADAN other than "N" counts as a VAT payer, an empty value included.
        const bool payer = records.owner("PLATCADAN") != QLatin1String("N");
        Table fak;
        if (!OpenRecords(app, module::kFak, fak))
            return 0;
        // The code is fixed before the FAK row is written, so that the lines can refer to it
        // through KODH.
        const qint64 code = LastValue(fak, "KOD", "KOD") + 1;
        ItemFormat format{2, 2, payer};
        QList<InvoiceItem> items;
        for (const InvoiceLine& l : s.lines) {
            InvoiceItem item = NewItem(format);
            item.text = l.text;
            if (!l.textOnly) {
                // Quantity and price pass through format.show, as the form's items do, before the
                // recap reads them.
                item.quantity = format.show(l.quantity);
                item.price = format.show(l.price);
                item.unit = l.unit;
                item.rate = payer ? QString::number(l.rate) : QString();
            } else if (payer) {
                item.rate = QString();
            }
            items << item;
        }
        // The recap uses the rates in force on the supply date, and its totalToPay is stored as
        // SUMA.
        const VatRecap recap = RecapitulateVat(items, VatRatesAt(records, s.supplied), 2, 1);
        // For an insurer, ICO_ODBA is left empty and the insurer's code goes to DOPLNOK. CIS_DODL
        // repeats the invoice number.
        const bool ok = addRow(module::kFak,
                               {{"KOD", double(code)}, {"CISFAKTU", s.number}, {"TYP", s.type},
                                {"ICO_ODBA", s.source == "1" ? QString() : s.customer},
                                {"KDEODB", s.source}, {"DOPLNOK", s.source == "1" ? s.customer : QString()},
                                {"UCET_DOD", "VUB1"}, {"KONSTS", "0308"}, {"CIS_OBJED", s.order},
                                {"CIS_DODL", s.number}, {"DAT_VYS", s.issued}, {"DAT_PLN", s.supplied},
                                {"DAT_SPL", s.due}, {"MENA", s.currency}, {"FORMA_UHR", s.paymentForm},
                                {"SUMA", double(recap.totalToPay)}, {"POVFAKTU", s.corrects}});
        if (!ok)
            return 0;
        for (const InvoiceLine& l : s.lines) {
            // KODH links each POL row to the KOD of its FAK row.
            QList<QPair<QString, QVariant>> row = {{"KODH", double(code)}, {"TEXT", l.text}};
            if (!l.textOnly)
                row << QPair<QString, QVariant>{"MNOZSTVO", l.quantity}
                    << QPair<QString, QVariant>{"CENA", l.price}
                    << QPair<QString, QVariant>{"MJ", l.unit}
                    << QPair<QString, QVariant>{"SPOLU", l.quantity * l.price};
            if (!l.textOnly && payer)
                row << QPair<QString, QVariant>{"DPH", l.rate};
            // A failing line answers 0 even though the FAK row has already been written.
            if (!addRow(module::kPol, row))
                return 0;
        }
        return code;
    }
};

// The e-invoice validation kit (UBL schema, EN 16931 and Peppol rules): exit code and output.
inline std::pair<int, QString> RunValidator(const QStringList& files) {
    QProcess p;
    // Merged channels put error output into the same text, so the returned output includes any
    // messages written there.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(EINVOICE_VALIDATOR), files);
    // The wait is capped at 600000 ms, which is ten minutes.
    p.waitForFinished(600000);
    // Any exit other than a normal one is reported as -1, since a crashed process has no exit code
    // of its own.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

} // namespace vidoraw::test
