/*
 * Runs the export of an insurer invoice's batch files. The user picks a target: a chosen
 * directory, or the path for drive A or B from the main settings file. Then the user picks the
 * invoice and answers the print questions. Every batch from BatchesOf is written by one
 * BatchReader into the staging directory of a BatchFileSet, and commit then switches the whole set
 * in for the older files. The result is marked finished only after commit reports Switched;
 * written holds the paths in the target directory. Any earlier return leaves finished false, and
 * the message says whether the folder stayed unchanged.
 */
#include "billing/batchexport.h"

#include "billing/batches.h"
#include "billing/batchfile.h"
#include "billing/batchset.h"
#include "billing/billingreports.h"
#include "billing/maildraft.h"
#include "billing/vyberfakturyf.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "framework/adrarch.h"
#include "framework/appcontext.h"
#include "framework/info.h"

#include <QDir>

namespace vidoraw {

// Lists the directory's regular files sorted by name and keeps those that IsBatchFileName accepts.
// A directory that doesn't exist gives an empty list.
QStringList BatchFilesIn(const QString& directory) {
    QStringList out;
    const QStringList names = QDir(directory).entryList(QDir::Files, QDir::Name);
    for (const QString& n : names)
        if (IsBatchFileName(n))
            out << n;
    return out;
}

namespace {

// Printing during the export goes straight to the printer; a failure asks whether to go on.
bool PrintOrAsk(bool printed, QWidget* owner) {
    // A failed print continues only when the answer is 1. Otherwise the caller returns its
    // unfinished result.
    if (printed)
        return true;
    return AskConfirm(QStringLiteral("Tlač sa nepodarila. Mám pokračovať v exporte?"), owner) == 1;
}

} // namespace

ExportResult ExportBatches(AppContext& app, ExportTarget target, QWidget* owner) {
    ExportResult result;
    QString directory;
    // Stays empty for the Directory target, because it is shown only in the diskette notice.
    QString shown; // the target as the user knows it
    if (target == ExportTarget::Directory) {
        // Cancelling the choice returns the default result, with finished false and nothing
        // written.
        if (!ChooseDirectory(app, kDirBatchExport, directory))
            return result;
    } else {
        const bool a = target == ExportTarget::DriveA;
        // Reads key A or B of section MECHANIKY, which gives the directory that stands for the
        // drive.
        directory = IniFile(QString::fromLatin1(kMainSettingsFile))
                        .readString(QStringLiteral("MECHANIKY"), a ? QStringLiteral("A") : QStringLiteral("B"));
        shown = a ? QStringLiteral("A:\\") : QStringLiteral("B:\\");
    }
    qint64 invoice = 0;
    if (!ChooseInsurerInvoice(app, owner, invoice))
        return result;

    if (target != ExportTarget::Directory) {
        // Only a diskette's path is created here when it is missing. If creation fails, the export
        // stops before anything else is asked.
        if (!QDir(directory).exists() && !QDir().mkpath(directory)) {
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Adresár %1 sa nedá vytvoriť.").arg(directory),
                       NoticeKind::Error, owner);
            return result;
        }
        ShowNotice(QStringLiteral("Oznam"), QStringLiteral(" Vlož disketu do mechaniky ") + shown,
                   NoticeKind::Information, owner);
    }
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(directory));
    // interrupted() reports the marker left by an earlier export whose set never became complete.
    // In that case the user is warned that this export replaces all of its files.
    BatchFileSet set(directory);
    const bool interrupted = set.interrupted();
    if (interrupted)
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Dávky v adresári %1 nie sú úplné: predchádzajúci export bol "
                                  "prerušený (súbor %2). Tento export ich nahradí všetky.")
                       .arg(folder, QString::fromLatin1(kIncompleteSetMarker)),
                   NoticeKind::Warning, owner);
    // The older batch files go only when the new set is complete and takes their place. A
    // diskette keeps them if the user wants, unless they are the remains of a broken set.
    QStringList older = BatchFilesIn(directory);
    // When a diskette's older files are kept at the user's wish, older is emptied and commit
    // removes none. For a directory target, or after an interrupted export, the older files are
    // always replaced.
    if (target != ExportTarget::Directory && !interrupted && !older.isEmpty() &&
        AskConfirm(QStringLiteral("Na diskete sú dávky z predchádzajúceho exportu (%1). Mám ich vymazať?")
                       .arg(older.join(QStringLiteral(", "))),
                   owner) != 1)
        older.clear();

    // The invoice summary is printed before set.begin, so stopping here leaves the folder
    // untouched.
    if (AskConfirm(QStringLiteral(" Mám vytlačiť sumár faktúry : SUMAR.FAK ?"), owner) == 1 &&
        !PrintOrAsk(PrintInvoiceSummary(app, invoice, QString()), owner))
        return result;

    const QString unchanged =
        QStringLiteral("\nExport je prerušený, súbory v adresári %1 zostali bez zmeny.").arg(folder);
    QString error;
    // A failed begin stops before any batch file is written.
    if (!set.begin(&error)) {
        ShowNotice(QStringLiteral("Chyba"), error + unchanged, NoticeKind::Error, owner);
        return result;
    }
    // One reader serves every batch, so its voucher cursor opens only once for the whole export.
    BatchReader reader(app);
    QStringList names;
    for (const BatchRef& b : BatchesOf(app, invoice)) {
        // The file name comes from the batch number, so number 3 gives DAVKA.03. The file goes to
        // the staging directory, not the target.
        const QString name = BatchFileName(b.number);
        if (AskConfirm(QStringLiteral(" Mám vytlačiť sumár dávky : ") + name + QStringLiteral(" ?"), owner) == 1 &&
            !PrintOrAsk(PrintBatchSummary(app, b.code, QString()), owner))
            return result;
        ShowInfo(app, QStringLiteral(" Vytváram dávku : ") + name, owner);
        const bool ok = reader.writeFile(invoice, b.code, set.stagingDirectory(), name, &error);
        // HideInfo runs before ok is checked, so the info window also closes on failure.
        HideInfo(app);
        // Returning before commit leaves the staged files out of the target, which is why the
        // message says the folder is unchanged.
        if (!ok) {
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Dávku %1 sa nepodarilo vytvoriť: %2").arg(name, error) + unchanged,
                       NoticeKind::Error, owner);
            return result;
        }
        names << name;
    }
    // Unchanged means the target kept its old files. Incomplete means the switch stopped part way
    // and the marker file remains, so the user is told not to send the files.
    switch (set.commit(names, older, &error)) {
    case BatchFileSet::Outcome::Switched:
        break;
    case BatchFileSet::Outcome::Unchanged:
        ShowNotice(QStringLiteral("Chyba"), error + unchanged, NoticeKind::Error, owner);
        return result;
    case BatchFileSet::Outcome::Incomplete:
        ShowNotice(QStringLiteral("Chyba"),
                   error + QStringLiteral("\nExport je prerušený a dávky v adresári %1 nie sú "
                                          "úplné (súbor %2). Neposielajte ich, zopakujte export.")
                               .arg(folder, QString::fromLatin1(kIncompleteSetMarker)),
                   NoticeKind::Error, owner);
        return result;
    }
    // The reported paths point into the target directory, where commit put the files.
    for (const QString& n : names)
        result.written << QDir(directory).filePath(n);
    // finished is set before the protocol print and the mail, so giving up on a failed protocol
    // print still reports the files as written.
    result.finished = true;

    if (AskConfirm(QStringLiteral(" Mám vytlačiť Sprievodný protokol ?"), owner) == 1 &&
        !PrintOrAsk(PrintBatchProtocol(app, invoice, QString()), owner))
        return result;
    ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Export faktúry ukončený"),
               NoticeKind::Information, owner);
    if (AskConfirm(QStringLiteral("Mám pripraviť mail pre odoslanie dávok na poisťovňu?"), owner) == 1)
        PrepareBatchMail(app, invoice, directory, result.written, owner);
    return result;
}

} // namespace vidoraw
