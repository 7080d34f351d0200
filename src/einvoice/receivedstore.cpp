/*
 * Reads received UBL e-invoices from a folder into the e-invoice table and sums up the run for the
 * user. ImportReceivedEInvoices walks the folder's .xml files in name order. It refuses files that
 * are too large or cannot be read, and hands the bytes of the others to StoreReceivedEInvoice.
 * That function parses the bytes, takes a write lock, checks for the same document with
 * SameDocument and then appends one received row. Each .xml file lands in exactly one of imported,
 * alreadyThere or refused; when the folder or the table cannot be opened, only error is set.
 * ImportReceivedFromInbox runs this on the configured inbox between a progress message and a
 * closing notice.
 */
#include "einvoice/receivedstore.h"

#include "core/engine/table.h"
#include "core/engine/tableops.h"
#include "core/interaction.h"
#include "einvoice/efakturad.h"
#include "einvoice/einvoicestore.h"
#include "einvoice/ublreader.h"
#include "framework/info.h"
#include "framework/records.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vidoraw {

namespace {

// Text as a field of the given size keeps it, so that stored and new values compare alike.
QString AsStored(const QString& text, int size) { return text.trimmed().left(size); }

QString SupplierKey(const QString& ico, const QString& name) {
    // The prefixes keep an IČO from ever equalling a name. Without an IČO, the seller "ACME" gives
    // "N:acme", and names that differ only in case compare equal.
    return ico.isEmpty() ? QStringLiteral("N:") + name.toCaseFolded() : QStringLiteral("I:") + ico;
}

// The received document that is the same as this one: the same bytes, or the same
// supplier's document of the same number and type. Its number and file name, or empty.
QString SameDocument(Table& t, const QString& sha, const QString& number, const QString& type,
                     const QString& supplier, bool* issued) {
    *issued = false;
    const QStringList fields = {QStringLiteral("DRUH"), QStringLiteral("TYP"), QStringLiteral("CISLO"),
                                QStringLiteral("PARTNER"), QStringLiteral("ICO"), QStringLiteral("SUBOR")};
    // The indexes are looked up once for both scans below.
    const int druh = t.fieldIndex(fields[0]), typ = t.fieldIndex(fields[1]), cislo = t.fieldIndex(fields[2]),
              partner = t.fieldIndex(fields[3]), ico = t.fieldIndex(fields[4]), subor = t.fieldIndex(fields[5]);
    QString found;
    const auto describe = [&](const QVector<QVariant>& row) {
        return row.value(cislo).toString() + QStringLiteral(" (") + row.value(subor).toString() + u')';
    };
    // The first row with the same hash ends the scan. issued tells whether that row is one of the
    // shop's own issued documents.
    t.scanGroup(QStringLiteral("SHA256"), {sha}, fields, [&](qint64, const QVector<QVariant>& row) {
        *issued = row.value(druh).toString() == QLatin1String(kEInvoiceIssued);
        found = describe(row);
        return false;
    });
    if (!found.isEmpty())
        return found;
    t.scanGroup(QStringLiteral("CISLO"), {number}, fields, [&](qint64, const QVector<QVariant>& row) {
        // Only received rows with the same type, number and supplier key count; returning true
        // lets the scan go on to the next row.
        if (row.value(druh).toString() == QLatin1String(kEInvoiceReceived) &&
            row.value(typ).toString() == type && row.value(cislo).toString() == number &&
            SupplierKey(row.value(ico).toString(), row.value(partner).toString()) == supplier) {
            found = describe(row);
            return false;
        }
        return true;
    });
    return found;
}

} // namespace

ReceivedOutcome StoreReceivedEInvoice(AppContext& app, Table& t, const QString& fileName,
                                      const QByteArray& bytes, QString* why) {
    ReceivedEInvoice e;
    QString reason;
    if (!ReadUbl(bytes, e, &reason)) {
        *why = reason;
        return ReceivedOutcome::Refused;
    }
    // The hash covers the raw file bytes, so the same file is recognised under any file name.
    const QString sha = Sha256Hex(bytes);
    const QString type = e.creditNote ? QStringLiteral("D") : QStringLiteral("F");
    // Values are cut to the field sizes 30, 70 and 20, so they compare with stored values as
    // equal.
    const QString number = AsStored(e.number, 30);
    const QString partner = AsStored(e.seller.name, 70);
    const QString ico = AsStored(e.seller.ico, 20);
    // The lock is taken before the duplicate check, so two workstations importing the same file
    // cannot both pass the check and both append.
    WriteLock lock(*app.db);
    if (!lock.ok()) {
        *why = QStringLiteral("tabuľka e-faktúr sa nedá zapísať: ") + lock.error();
        return ReceivedOutcome::Refused;
    }
    bool issued = false;
    const QString same = SameDocument(t, sha, number, type, SupplierKey(ico, partner), &issued);
    // A document this shop issued is refused even though its bytes are already in the table.
    if (issued) {
        *why = QStringLiteral("je e-faktúra, ktorú vystavil tento obchod (%1)").arg(same);
        return ReceivedOutcome::Refused;
    }
    if (!same.isEmpty()) {
        *why = same;
        return ReceivedOutcome::AlreadyThere;
    }
    const QDateTime now = QDateTime::currentDateTime();
    bool ok = t.append();
    const auto set = [&](const char* field, const QVariant& value) {
        ok = ok && t.field(QString::fromLatin1(field)).setValue(value);
    };
    set("KOD", LastValue(t, QStringLiteral("KOD"), QStringLiteral("KOD")) + 1);
    set("DRUH", QString::fromLatin1(kEInvoiceReceived));
    set("TYP", type);
    set("CISLO", number);
    set("PARTNER", partner);
    set("ICO", ico);
    set("DAT_VYS", e.issueDate);
    set("DAT_SPL", e.dueDate.isValid() ? QVariant(e.dueDate) : QVariant());
    set("SUMA", double(e.payable) / 100.0);
    set("MENA", e.currency.left(3));
    set("UHRADENA", QStringLiteral("N"));
    set("SUBOR", fileName.left(100));
    set("SHA256", sha);
    set("DAT_ZAP", now.date());
    set("CAS_ZAP", now.time());
    set("XML", QString::fromUtf8(bytes));
    // A failure in any field, in the post or in the commit refuses the file and cancels the
    // pending row.
    if (!ok || !t.post() || !lock.commit()) {
        *why = QStringLiteral("tabuľka e-faktúr sa nedá zapísať: ") + t.lastError();
        t.cancel();
        return ReceivedOutcome::Refused;
    }
    return ReceivedOutcome::Imported;
}

ReceivedImport ImportReceivedEInvoices(AppContext& app, const QString& folder) {
    ReceivedImport run;
    const QDir dir(folder);
    if (!dir.exists()) {
        run.error = QStringLiteral("Priečinok %1 neexistuje.").arg(QDir::toNativeSeparators(folder));
        return run;
    }
    Table t;
    if (!OpenRecords(app, module::kEfaktura, t, &run.error))
        return run;
    const UblLimits limits;
    // Hidden files are included, and the files are taken in name order.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : files) {
        if (!info.fileName().endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || !info.isFile())
            continue;
        const QString name = info.fileName();
        // Not even read when too large.
        if (info.size() > limits.maxBytes) {
            run.refused.append({name, QStringLiteral("je väčší ako %1 MB").arg(limits.maxBytes / (1024 * 1024))});
            continue;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            run.refused.append({name, QStringLiteral("sa nedá čítať: ") + file.errorString()});
            continue;
        }
        // Never more than one byte past the limit is read, even if the file grew after the size
        // check.
        const QByteArray bytes = file.read(limits.maxBytes + 1);
        QString why;
        switch (StoreReceivedEInvoice(app, t, name, bytes, &why)) {
        case ReceivedOutcome::Imported:
            run.imported << name;
            break;
        case ReceivedOutcome::AlreadyThere:
            run.alreadyThere << name;
            break;
        case ReceivedOutcome::Refused:
            run.refused.append({name, why});
            break;
        }
    }
    return run;
}

QString ReceivedImportSummary(const ReceivedImport& run, const QString& folder) {
    // An error from opening the folder or table replaces the whole summary.
    if (!run.error.isEmpty())
        return run.error;
    QString text = QStringLiteral("Priečinok %1:\n").arg(QDir::toNativeSeparators(folder));
    if (run.imported.isEmpty() && run.alreadyThere.isEmpty() && run.refused.isEmpty())
        return text + QStringLiteral("neobsahuje žiadnu e-faktúru (súbor .xml).");
    text += QStringLiteral("Načítané e-faktúry: %1").arg(run.imported.size());
    for (const QString& f : run.imported)
        text += QStringLiteral("\n   ") + f;
    text += QStringLiteral("\nUž uložené (neukladali sa znova): %1").arg(run.alreadyThere.size());
    for (const QString& f : run.alreadyThere)
        text += QStringLiteral("\n   ") + f;
    text += QStringLiteral("\nOdmietnuté: %1").arg(run.refused.size());
    for (const auto& [file, reason] : run.refused)
        text += QStringLiteral("\n   %1: %2").arg(file, reason);
    return text;
}

void ImportReceivedFromInbox(AppContext& app, QWidget* owner) {
    const QString folder = EInvoiceInbox();
    ShowInfo(app, QStringLiteral(" Načítavam e-faktúry ..."), owner);
    const ReceivedImport run = ImportReceivedEInvoices(app, folder);
    HideInfo(app);
    // Files that were already stored do not make the notice a warning; only an error or a refused
    // file does.
    const bool clean = run.error.isEmpty() && run.refused.isEmpty();
    ShowNotice(clean ? QStringLiteral("Oznam") : QStringLiteral("Chyba"), ReceivedImportSummary(run, folder),
               clean ? NoticeKind::Information : NoticeKind::Warning, owner);
}

} // namespace vidoraw
