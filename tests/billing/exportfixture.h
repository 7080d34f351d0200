#pragma once
// The export's fixture: two invoices with their batches and vouchers, a target folder, prints
// into an image; and what a folder holds after an export, compared with the set of batch
// files of the export before it ("old": three files and the mail draft that took them) and
// with the set this export writes ("new").
#include "billing/batchfile.h"
#include "billing/batchset.h"
#include "billing/maildraft.h"
#include "billing/vyberfakturyf.h"
#include "billingfixture.h"
#include "framework/adrarch.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>

namespace vidoraw::test {

// Batch files, the mail draft and the marker of a folder, by name, with their contents.
using FolderFiles = QMap<QString, QByteArray>;

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline FolderFiles BatchSetIn(const QString& directory) {
    FolderFiles out;
    for (const QString& n : QDir(directory).entryList(QDir::Files, QDir::Name))
        if (IsBatchFileName(n) || n == kMailDraftName || n == kIncompleteSetMarker)
            out.insert(n, FileBytes(QDir(directory).filePath(n)));
    return out;
}

// Every name in a folder, hidden files and folders too.
inline QStringList AllEntries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot,
                                     QDir::Name);
}

// The attachments of a mail draft by file name, decoded.
inline FolderFiles DraftAttachments(const QByteArray& draft) {
    FolderFiles out;
    static const QRegularExpression part(
        QStringLiteral("filename=\"([^\"]+)\"\r\n\r\n([A-Za-z0-9+/=\r\n]*)"));
    auto it = part.globalMatch(QString::fromLatin1(draft));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QByteArray base64 = m.captured(2).toLatin1();
        base64.replace("\r\n", "");
        out.insert(m.captured(1), QByteArray::fromBase64(base64));
    }
    return out;
}

// Whether a folder's batch files are exactly those of `set` and its draft, when there is one,
// takes exactly them; why not in *why.
inline bool HoldsSet(const FolderFiles& folder, const FolderFiles& set, bool draftExpected,
                     QString* why) {
    FolderFiles batches = folder;
    batches.remove(kMailDraftName);
    FolderFiles expected = set;
    expected.remove(kMailDraftName);
    if (batches != expected) {
        *why = QStringLiteral("batch files %1, expected %2")
                   .arg(QStringList(batches.keys()).join(','), QStringList(expected.keys()).join(','));
        return false;
    }
    if (folder.contains(kMailDraftName) != draftExpected) {
        *why = draftExpected ? QStringLiteral("no mail draft") : QStringLiteral("a mail draft");
        return false;
    }
    if (draftExpected && DraftAttachments(folder.value(kMailDraftName)) != batches) {
        *why = QStringLiteral("the draft takes other files: %1")
                   .arg(QStringList(DraftAttachments(folder.value(kMailDraftName)).keys()).join(','));
        return false;
    }
    return true;
}

struct ExportFixture : BillingFixture {
    QTemporaryDir targetDir;
    QString target = targetDir.path();
    QImage page{400, 600, QImage::Format_RGB32};

    ExportFixture() {
        addInvoice(1, "F1", "1", "2007");
        addInvoice(2, "F2", "1", "2007");
        addBatch(1, 1, 1);
        addBatch(3, 1, 3); // batch 2 was deleted
        addBatch(4, 2, 1);
        addVoucher(1, 1, 1);
        addVoucher(2, 1, 3);
        addVoucher(3, 2, 4);
        // Prints go to an image, not to a printer.
        app.reports.setPrintDevice(&page);
    }
    void touch(const QString& name, const QByteArray& content = "old") {
        QFile f(QDir(target).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QStringList files() { return QDir(target).entryList(QDir::Files, QDir::Name); }
    void chooseDirectory() {
        ui.queueDialog([this](QDialog& d) {
            As<TfAdrarch>(d).eAdresar->setText(target + "/");
            As<TfAdrarch>(d).pressOk();
        });
    }
    void chooseInvoice(const QString& number) {
        ui.queueDialog([number](QDialog& d) {
            As<TfVyberFaktury>(d).eCisfak->setText(number);
            As<TfVyberFaktury>(d).pressOk();
        });
    }

    // The set of an earlier export in the target: three batch files (one in lower case) and
    // the draft that took them; beside them a file of the user's own.
    FolderFiles putOldSet() {
        FolderFiles set;
        QStringList paths;
        for (const char* name : {"DAVKA.01", "DAVKA.05", "davka.07"}) {
            const QByteArray content = QByteArray("old ") + name + "\r\n";
            touch(name, content);
            set.insert(name, content);
            paths << QDir(target).filePath(name);
        }
        QByteArray draft;
        QString error;
        [&] { QVERIFY2(MailDraftBytes(BatchMail(app, 2, paths), draft, &error), qPrintable(error)); }();
        touch(kMailDraftName, draft);
        set.insert(kMailDraftName, draft);
        touch("poznamky.txt", "mine");
        return set;
    }
    // The batch files an export of invoice F1 writes.
    FolderFiles newSet() {
        QTemporaryDir out;
        QString error;
        FolderFiles set;
        for (auto [batch, name] : {std::pair{1, "DAVKA.01"}, std::pair{3, "DAVKA.03"}}) {
            [&] { QVERIFY2(WriteBatchFile(app, 1, batch, out.path(), name, &error), qPrintable(error)); }();
            set.insert(name, FileBytes(out.filePath(name)));
        }
        return set;
    }
};

} // namespace vidoraw::test
