/*
 * Issues the e-invoices of invoices and keeps them in the e-invoice table. For each invoice code,
 * a stored row of the issued kind is reused as it stands. Otherwise MakeEInvoice builds and checks
 * the document, can attach its PDF print, turns it into UBL bytes and hashes them, and StoreNew
 * appends the new rows under a write lock in groups of at most 100. IssueEInvoices drives both and
 * returns one answer per code in input order; IssueEInvoice wraps it for a single invoice. The
 * settings helpers read section EFAKTURY of the main settings file and fall back to folders under
 * the default export directory.
 */
#include "einvoice/einvoicestore.h"

#include "core/engine/table.h"
#include "core/engine/tableops.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "einvoice/efakturad.h"
#include "einvoice/invoicepdf.h"
#include "einvoice/ublwriter.h"
#include "framework/records.h"
#include "framework/spreadsheetexport.h"
#include "invoicing/invoiceprint.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>

namespace vidoraw {

namespace {

const QString kSection = QStringLiteral("EFAKTURY");

// The issued e-invoice of the invoice as stored; false when there is none.
bool FindIssued(Table& t, qint64 invoiceCode, IssuedEInvoice& out) {
    // Only rows of the issued kind for this invoice code match, so received documents are never
    // taken as the invoice's own e-invoice.
    const std::optional<qint64> row = t.locate(
        QStringLiteral("KODFAK;DRUH"), {double(invoiceCode), QString::fromLatin1(kEInvoiceIssued)}, false);
    if (!row)
        return false;
    const QVector<QVariant> v = t.rowValues(*row);
    const auto at = [&](const char* field) { return v.value(t.fieldIndex(QString::fromLatin1(field))); };
    out.code = at("KOD").toLongLong();
    out.number = at("CISLO").toString();
    // The XML column holds text; it is turned back into UTF-8 bytes so a hand-over writes a byte
    // array again.
    out.xml = at("XML").toString().toUtf8();
    out.sha256 = at("SHA256").toString();
    // A document read from the table is never marked fresh, even when this same run stored it.
    out.fresh = false;
    return true;
}

QString Setting(const QString& key, const QString& fallback) {
    const QString v = IniFile(QString::fromLatin1(kMainSettingsFile)).readString(kSection, key).trimmed();
    // A missing, empty or whitespace-only setting gives the fallback.
    return v.isEmpty() ? fallback : v;
}

} // namespace

QString Sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString EInvoiceOutbox() {
    return Setting(QStringLiteral("VYSTUP"), DefaultExportDirectory() + QStringLiteral("/e-faktury/odoslane"));
}

QString EInvoiceInbox() {
    return Setting(QStringLiteral("VSTUP"), DefaultExportDirectory() + QStringLiteral("/e-faktury/prijate"));
}

QString EInvoiceEndpointScheme() { return Setting(QStringLiteral("SCHEMA"), QStringLiteral("0245")); }

QString EInvoiceFileName(const QString& sellerIco, const QString& number) {
    QString name = sellerIco.trimmed() + u'_' + number.trimmed();
    // Anything other than an ASCII letter or digit, '-', '.' or '_' becomes '_', non-ASCII letters
    // included: IČO "12345678" and number "2025/003" give "12345678_2025_003.xml".
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.' && c != u'_')
            c = u'_';
    return name + QStringLiteral(".xml");
}

namespace {

// The document of an invoice not issued yet: built, checked, printed, written; not stored.
bool MakeEInvoice(AppContext& app, RecordReader& records, qint64 invoiceCode,
                  const IssueOptions& options, IssueAnswer& a, EInvoice& e) {
    // BuildEInvoice leaves its reasons in a.problems; nothing further is tried for this invoice.
    if (!BuildEInvoice(records, invoiceCode, options.document, e, a.problems))
        return false;
    if (options.withPdf) {
        InvoicePrintData print;
        if (ReadInvoiceForPrint(records, invoiceCode, print)) {
            e.pdf = InvoicePdf(app, print);
            // The PDF gets the same stem as the XML file, so both are named after the seller's IČO
            // and the invoice number.
            e.pdfName = EInvoiceFileName(e.seller.ico, e.number).replace(QStringLiteral(".xml"),
                                                                       QStringLiteral(".pdf"));
        }
        // Also reached when the print data cannot be read, because e.pdf then stays empty; with
        // withPdf set, an invoice without its print is not issued.
        if (e.pdf.isEmpty()) {
            a.problems << QStringLiteral("Tlačová podoba dokladu %1 sa nedá vytvoriť.").arg(e.number);
            return false;
        }
    }
    // The answer's document is filled only after every check passed; the hash covers exactly the
    // UBL bytes that get stored.
    a.document.number = e.number;
    a.document.xml = UblDocument(e);
    a.document.sha256 = Sha256Hex(a.document.xml);
    a.document.fresh = true;
    return true;
}

// Stores the new documents in one transaction; one that another workstation issued meanwhile
// is taken as stored. False with *error: nothing of them is stored then.
bool StoreNew(AppContext& app, Table& t, QList<IssueAnswer*>& fresh, const QList<EInvoice>& made,
              QString* error) {
    // One lock covers the whole group, and its commit at the end makes the group's rows land
    // together.
    WriteLock lock(*app.db);
    if (!lock.ok()) {
        *error = lock.error();
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // New codes continue from the table's last KOD, one per appended row.
    qint64 code = LastValue(t, QStringLiteral("KOD"), QStringLiteral("KOD"));
    for (int i = 0; i < fresh.size(); ++i) {
        IssueAnswer& a = *fresh[i];
        const EInvoice& e = made[i];
        // This check is repeated under the lock because another workstation may have stored the
        // invoice since the first check. a.document then takes the stored row, with fresh false.
        if (FindIssued(t, a.invoiceCode, a.document))
            continue;
        bool ok = t.append();
        const auto set = [&](const char* field, const QVariant& value) {
            ok = ok && t.field(QString::fromLatin1(field)).setValue(value);
        };
        set("KOD", ++code);
        set("KODFAK", double(a.invoiceCode));
        set("DRUH", QString::fromLatin1(kEInvoiceIssued));
        set("TYP", e.creditNote ? QStringLiteral("D") : QStringLiteral("F"));
        set("CISLO", e.number);
        set("PARTNER", e.buyer.name);
        set("ICO", e.buyer.ico);
        set("DAT_VYS", e.issueDate);
        set("DAT_SPL", e.dueDate);
        set("SUMA", double(e.payable) / 100.0);
        set("MENA", e.currency);
        set("SUBOR", EInvoiceFileName(a.document.sellerIco, e.number));
        set("SHA256", a.document.sha256);
        set("DAT_ZAP", now.date());
        set("CAS_ZAP", now.time());
        set("XML", QString::fromUtf8(a.document.xml));
        if (!ok || !t.post()) {
            *error = t.lastError();
            // Cancel discards the row that is half written.
            t.cancel();
            return false;
        }
        // The answer receives its KOD only after the row was posted.
        a.document.code = code;
    }
    if (!lock.commit()) {
        *error = lock.error();
        return false;
    }
    return true;
}

} // namespace

QList<IssueAnswer> IssueEInvoices(AppContext& app, RecordReader& records,
                                  const QList<qint64>& invoiceCodes, const IssueOptions& options) {
    QList<IssueAnswer> answers;
    answers.reserve(invoiceCodes.size());
    for (qint64 code : invoiceCodes)
        answers.append(IssueAnswer{code, {}, {}});
    Table* t = records.table(module::kEfaktura);
    // Without the table, every answer gets the same problem and no document.
    if (!t) {
        for (IssueAnswer& a : answers)
            a.problems << QStringLiteral("Tabuľka e-faktúr sa nedá otvoriť: %1").arg(records.lastError());
        return answers;
    }
    const QString sellerIco = records.owner(QStringLiteral("ICO")).trimmed();
    // Stored in groups: one transaction each, short enough not to hold up other workstations.
    constexpr int kGroup = 100;
    QList<IssueAnswer*> fresh;
    QList<EInvoice> made;
    // fresh holds pointers into answers, which is not resized after it is filled, so the pointers
    // stay valid. When storing fails, every answer of the group gets the reason, and its document
    // is cleared so no unstored bytes are returned.
    const auto store = [&] {
        QString why;
        if (!fresh.isEmpty() && !StoreNew(app, *t, fresh, made, &why))
            for (IssueAnswer* a : fresh) {
                a->problems << QStringLiteral("E-faktúra %1 sa nedá uložiť: %2").arg(a->document.number, why);
                a->document = IssuedEInvoice();
            }
        fresh.clear();
        made.clear();
    };
    for (IssueAnswer& a : answers) {
        // The seller's IČO is set before the lookup because FindIssued does not fill it, and
        // StoreNew names the file with it.
        a.document.sellerIco = sellerIco;
        // Issued once: later hand-overs carry the very bytes the buyer may already hold.
        if (FindIssued(*t, a.invoiceCode, a.document))
            continue;
        EInvoice e;
        if (!MakeEInvoice(app, records, a.invoiceCode, options, a, e))
            continue;
        fresh << &a;
        made << e;
        // The groups are flushed at 100: 250 new invoices are stored as 100, 100 and then the last
        // 50 by the call after the loop.
        if (fresh.size() == kGroup)
            store();
    }
    store();
    return answers;
}

bool IssueEInvoice(AppContext& app, RecordReader& records, qint64 invoiceCode,
                   const IssueOptions& options, IssuedEInvoice& out, QStringList& problems) {
    // IssueEInvoices returns one answer per code, so index 0 is this invoice's answer.
    const IssueAnswer a = IssueEInvoices(app, records, {invoiceCode}, options).value(0);
    out = a.document;
    problems = a.problems;
    // Success means no problems, even when a document was found.
    return problems.isEmpty();
}

} // namespace vidoraw
