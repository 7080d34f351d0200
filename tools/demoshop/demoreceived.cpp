// The demo's received e-invoices: two invoices of a lens supplier to the shop, as its access
// point would deliver them, in the inbox folder and imported.
#include "demoshop.h"

#include "core/engine/table.h"
#include "core/safefile.h"
#include "einvoice/einvoice.h"
#include "einvoice/receivedstore.h"
#include "einvoice/ublwriter.h"
#include "framework/records.h"

#include <QDir>
#include <QRegularExpression>

#include <map>

namespace vidoraw {

namespace {

// One literal invoice line. `price` is the unit price in cents, and `percent` is the VAT rate of
// the line.
struct SupplyLine {
    const char* name;
    int quantity;
    const char* unit;
    qint64 price; // cents
    int percent;
};

EInvoiceParty LensSupplier() {
    EInvoiceParty p;
    p.name = QStringLiteral("Šošovkáreň Lentis s.r.o.");
    p.street = QStringLiteral("Priemyselná 7");
    p.city = QStringLiteral("Trnava");
    p.postCode = QStringLiteral("91701");
    p.country = QStringLiteral("SK");
    p.ico = QStringLiteral("46123457");
    p.dic = QStringLiteral("2023456781");
    p.icDph = QStringLiteral("SK2023456781");
    p.endpointScheme = QStringLiteral("0245");
    p.email = QStringLiteral("fakturacia@lentis.sk");
    return p;
}

// Builds the buyer from the owner record. The street is "ULICA CISLO" trimmed, so an empty number
// leaves no trailing space.
EInvoiceParty Shop(RecordReader& r) {
    EInvoiceParty p;
    p.name = r.owner(QStringLiteral("NAZOV"));
    p.street = (r.owner(QStringLiteral("ULICA")) + u' ' + r.owner(QStringLiteral("CISLO"))).trimmed();
    p.city = r.owner(QStringLiteral("OBEC"));
    p.postCode = r.owner(QStringLiteral("PSC"));
    p.country = QStringLiteral("SK");
    p.ico = r.owner(QStringLiteral("ICO"));
    p.dic = r.owner(QStringLiteral("DICON"));
    p.icDph = r.owner(QStringLiteral("ICDPH"));
    p.endpointScheme = QStringLiteral("0245");
    return p;
}

// The document of the supplier's invoice: lines, VAT per rate and totals to the cent.
EInvoice SupplierInvoice(const EInvoiceParty& buyer, const QString& number, const QDate& issued,
                         const QList<SupplyLine>& lines) {
    EInvoice e;
    e.number = number;
    e.issueDate = issued;
    e.taxPointDate = issued;
    // Payment is due 30 days after the issue date.
    e.dueDate = issued.addDays(30);
    e.currency = QStringLiteral("EUR");
    // Takes the last three characters of the number, so "FV2025-0142" gives "OBJ-142".
    e.buyerReference = QStringLiteral("OBJ-") + number.right(3);
    e.orderReference = e.buyerReference;
    e.seller = LensSupplier();
    e.buyer = buyer;
    e.paymentMeansCode = QStringLiteral("30");
    // Keeps only the digits, so "FV2025-0142" gives "20250142".
    e.variableSymbol = QString(number).remove(QRegularExpression(QStringLiteral("\\D")));
    e.iban = QStringLiteral("SK3112000000198742637541");
    e.bic = QStringLiteral("SUBASKBX");
    e.accountName = e.seller.name;
    e.note = QStringLiteral("Dodávka šošoviek podľa objednávky %1.").arg(e.buyerReference);
    // The map is keyed by rate and keeps the rates in ascending order, so the 5 % tax entry comes
    // before the 23 % one.
    std::map<int, qint64> taxable;
    for (const SupplyLine& l : lines) {
        EInvoiceLine line;
        line.name = QString::fromUtf8(l.name);
        line.unitCode = QString::fromLatin1(l.unit);
        line.quantity = QString::number(l.quantity);
        line.price = CentsText(l.price);
        // Line net in cents, for example 6 × 2450 = 14700.
        line.net = l.quantity * l.price;
        line.percent = l.percent;
        e.lines << line;
        e.lineTotal += line.net;
        taxable[l.percent] += line.net;
    }
    for (const auto& [percent, base] : taxable) {
        EInvoiceTax t;
        t.percent = percent;
        t.taxable = base;
        // Rounds half up. On FV2025-0142 the 23 % base is 14700 + 13780 + 500 = 28980, so (666540
        // + 50) / 100 = 6665. The 5 % base is 18500, giving 925, which makes a tax total of 7590.
        t.tax = (base * percent + 50) / 100; // positive amounts: half up
        e.taxes << t;
        e.taxTotal += t.tax;
    }
    // With no allowances or prepayments, the amount before tax is the line sum and the payable
    // amount is the total with tax. For FV2025-0142 that is 47480 + 7590 = 55070 cents.
    e.taxExclusive = e.lineTotal;
    e.taxInclusive = e.taxExclusive + e.taxTotal;
    e.payable = e.taxInclusive;
    return e;
}

} // namespace

// Builds two supplier invoices addressed to the shop and turns each into UBL bytes. It writes them
// to the inbox when one is given and then imports each one. At the first failure it stops,
// returning false with a message in `error` when the caller asked for one.
bool WriteReceivedEInvoices(AppContext& app, const QString& inbox, QString* error) {
    RecordReader records(app);
    const EInvoiceParty shop = Shop(records);
    const QList<EInvoice> documents = {
        SupplierInvoice(shop, QStringLiteral("FV2025-0142"), QDate(2025, 2, 10),
                        {{"Brýlová šošovka jednoohnisková 1,6 AR", 6, "H87", 2450, 23},
                         {"Brýlová šošovka progresívna 1,5 AR", 2, "H87", 6890, 23},
                         {"Kontaktné šošovky mesačné (balenie 6 ks)", 10, "H87", 1850, 5},
                         {"Doprava", 1, "C62", 500, 23}}),
        SupplierInvoice(shop, QStringLiteral("FV2025-0197"), QDate(2025, 3, 12),
                        {{"Brýlová šošovka fotochromatická 1,5", 4, "H87", 3975, 23},
                         {"Roztok na kontaktné šošovky 360 ml", 12, "H87", 645, 5}})};
    QList<std::pair<QString, QByteArray>> files;
    for (const EInvoice& e : documents)
        files.append({e.seller.ico + u'_' + e.number + QStringLiteral(".xml"), UblDocument(e)});
    // An empty inbox skips writing the files, but the invoices are still imported.
    if (!inbox.isEmpty()) {
        QList<std::pair<QString, QByteArray>> paths;
        for (const auto& [name, bytes] : files)
            paths.append({QDir(inbox).filePath(name), bytes});
        if (!QDir().mkpath(inbox) || !WriteFilesAtomically(paths, error)) {
            // The folder message is used only when nothing filled `error` before it, for example
            // when `mkpath` failed.
            if (error && error->isEmpty())
                *error = QStringLiteral("Priečinok %1 sa nedá vytvoriť.").arg(inbox);
            return false;
        }
    }
    Table t;
    if (!OpenRecords(app, module::kEfaktura, t, error))
        return false;
    for (const auto& [name, bytes] : files) {
        QString why;
        // Any outcome other than `Imported` stops the import. The reason is reported behind the
        // file name.
        if (StoreReceivedEInvoice(app, t, name, bytes, &why) != ReceivedOutcome::Imported) {
            if (error)
                *error = name + QStringLiteral(": ") + why;
            return false;
        }
    }
    return true;
}

} // namespace vidoraw
