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
    const std::optional<qint64> row = t.locate(
        QStringLiteral("KODFAK;DRUH"), {double(invoiceCode), QString::fromLatin1(kEInvoiceIssued)}, false);
    if (!row)
        return false;
    const QVector<QVariant> v = t.rowValues(*row);
    const auto at = [&](const char* field) { return v.value(t.fieldIndex(QString::fromLatin1(field))); };
    out.code = at("KOD").toLongLong();
    out.number = at("CISLO").toString();
    out.xml = at("XML").toString().toUtf8();
    out.sha256 = at("SHA256").toString();
    out.fresh = false;
    return true;
}

QString Setting(const QString& key, const QString& fallback) {
    const QString v = IniFile(QString::fromLatin1(kMainSettingsFile)).readString(kSection, key).trimmed();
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
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.' && c != u'_')
            c = u'_';
    return name + QStringLiteral(".xml");
}

bool IssueEInvoice(AppContext& app, RecordReader& records, qint64 invoiceCode,
                   const IssueOptions& options, IssuedEInvoice& out, QStringList& problems) {
    problems.clear();
    out = IssuedEInvoice();
    Table* t = records.table(module::kEfaktura);
    if (!t) {
        problems << QStringLiteral("Tabuľka e-faktúr sa nedá otvoriť: %1").arg(records.lastError());
        return false;
    }
    out.sellerIco = records.owner(QStringLiteral("ICO")).trimmed();
    // Issued once: later hand-overs carry the very bytes the buyer may already hold.
    if (FindIssued(*t, invoiceCode, out))
        return true;
    EInvoice e;
    if (!BuildEInvoice(records, invoiceCode, options.document, e, problems))
        return false;
    if (options.withPdf) {
        InvoicePrintData print;
        if (ReadInvoiceForPrint(records, invoiceCode, print)) {
            e.pdf = InvoicePdf(app, print);
            e.pdfName = EInvoiceFileName(e.seller.ico, e.number).replace(QStringLiteral(".xml"),
                                                                       QStringLiteral(".pdf"));
        }
        if (e.pdf.isEmpty()) {
            problems << QStringLiteral("Tlačová podoba dokladu %1 sa nedá vytvoriť.").arg(e.number);
            return false;
        }
    }
    const QByteArray xml = UblDocument(e);
    WriteLock lock(*app.db);
    if (!lock.ok()) {
        problems << lock.error();
        return false;
    }
    // Another workstation may have issued it meanwhile: its document holds.
    if (FindIssued(*t, invoiceCode, out))
        return true;
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 code = LastValue(*t, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1;
    bool ok = t->append();
    const auto set = [&](const char* field, const QVariant& value) {
        ok = ok && t->field(QString::fromLatin1(field)).setValue(value);
    };
    set("KOD", code);
    set("KODFAK", double(invoiceCode));
    set("DRUH", QString::fromLatin1(kEInvoiceIssued));
    set("TYP", e.creditNote ? QStringLiteral("D") : QStringLiteral("F"));
    set("CISLO", e.number);
    set("PARTNER", e.buyer.name);
    set("ICO", e.buyer.ico);
    set("DAT_VYS", e.issueDate);
    set("DAT_SPL", e.dueDate);
    set("SUMA", double(e.payable) / 100.0);
    set("MENA", e.currency);
    set("SUBOR", EInvoiceFileName(out.sellerIco, e.number));
    set("SHA256", Sha256Hex(xml));
    set("DAT_ZAP", now.date());
    set("CAS_ZAP", now.time());
    set("XML", QString::fromUtf8(xml));
    ok = ok && t->post() && lock.commit();
    if (!ok) {
        problems << QStringLiteral("E-faktúra %1 sa nedá uložiť: %2").arg(e.number, t->lastError());
        t->cancel();
        return false;
    }
    out.code = code;
    out.number = e.number;
    out.xml = xml;
    out.sha256 = Sha256Hex(xml);
    out.fresh = true;
    return true;
}

bool WriteEInvoiceFile(const QString& folder, const IssuedEInvoice& document, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Adresár %1 sa nedá vytvoriť.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return WriteFileAtomically(QDir(folder).filePath(EInvoiceFileName(document.sellerIco, document.number)),
                               document.xml, error);
}

} // namespace vidoraw
