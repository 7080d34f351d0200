/*
 * Registers the e-invoice form module and, whenever an invoice form (kFak) is created, adds a
 * command to it that writes e-invoices. The command collects the marked invoices, or the current
 * one, and passes them to WriteEInvoicesOfList. That function shows a progress message, calls
 * WriteEInvoices, and reports both the written files and each invoice's problems in one notice.
 * WriteEInvoices gets the documents from IssueEInvoices, prefixes each rejected invoice's problems
 * with its number, and writes the good ones into the folder in one atomic call.
 */
#include "einvoice/einvoicecommands.h"

#include "core/engine/table.h"
#include "core/interaction.h"
#include "core/safefile.h"
#include "einvoice/efakturad.h"
#include "einvoice/einvoicestore.h"
#include "framework/info.h"
#include "framework/records.h"
#include "framework/registermodule.h"
#include "framework/tfbrowse.h"
#include "invoicing/fakd.h"

#include <QAction>
#include <QDir>

namespace vidoraw {

namespace {

// The marked invoices of the list (through its filter), or the current one when none is.
QList<qint64> ChosenInvoices(Table& list) {
    // Scans through the list's filter and collects rows whose INDIK is "A"; KOD is read as a
    // double and then converted. With none marked, a non-empty list yields the current record's
    // code alone, and an empty list yields an empty result.
    QList<qint64> marked;
    const int kod = list.fieldIndex(QStringLiteral("KOD"));
    const int indik = list.fieldIndex(QStringLiteral("INDIK"));
    list.scanOrder(QString(), {}, true, [&](qint64, const QVector<QVariant>& row) {
        if (row.value(indik).toString() == QLatin1String("A"))
            marked << qint64(row.value(kod).toDouble());
        return true;
    });
    if (!marked.isEmpty() || list.recordCount() == 0)
        return marked;
    return {qint64(list.field(QStringLiteral("KOD")).asFloat())};
}

} // namespace

void RegisterEInvoiceModules(AppContext& app) {
    RegisterModule<TfEfakturad>(app);
    // The hook receives any record module created for kFak, and only TfFakd forms get the command.
    app.registry.addAfterCreate(module::kFak, [&app](RecordModule& m) {
        auto* form = dynamic_cast<TfFakd*>(&m);
        if (!form)
            return;
        form->addOtherCommands([&app, form](TfBrowse* browser, QObject* parent) {
            auto* a = new QAction(QStringLiteral("&Zapíš e-faktúru"), parent);
            a->setStatusTip(QStringLiteral("Zapíše e-faktúru aktuálnej alebo všetkých označených "
                                           "faktúr pre prístupový bod"));
            // The table must be open and non-empty before ChosenInvoices reads its current record.
            QObject::connect(a, &QAction::triggered, form, [&app, form, browser] {
                if (!form->OpenTable() || form->table().recordCount() == 0)
                    return;
                WriteEInvoicesOfList(app, ChosenInvoices(form->table()), browser);
            });
            return QList<QAction*>{a};
        });
    });
}

// The endpoint scheme comes from EInvoiceEndpointScheme. Each file name is built from the seller's
// IČO and the document number. The folder is created only when there is something to write. All
// files go through a single WriteFilesAtomically call, so on a mkpath or write failure,
// run.written stays empty and one error line is added.
EInvoiceRun WriteEInvoices(AppContext& app, const QList<qint64>& invoiceCodes,
                           const QString& folder, bool withPdf) {
    EInvoiceRun run;
    RecordReader records(app);
    IssueOptions options;
    options.document.endpointScheme = EInvoiceEndpointScheme();
    options.withPdf = withPdf;
    QList<std::pair<QString, QByteArray>> files;
    for (const IssueAnswer& a : IssueEInvoices(app, records, invoiceCodes, options)) {
        if (!a.problems.isEmpty()) {
            const QString number = records.value(module::kFak, QStringLiteral("KOD"),
                                                 {double(a.invoiceCode)}, QStringLiteral("CISFAKTU"))
                                       .trimmed();
            for (const QString& p : a.problems)
                run.problems << number + QStringLiteral(": ") + p;
            continue;
        }
        files.append({QDir(folder).filePath(EInvoiceFileName(a.document.sellerIco, a.document.number)),
                      a.document.xml});
    }
    QString error;
    if (!files.isEmpty() && !QDir().mkpath(folder))
        error = QStringLiteral("Adresár %1 sa nedá vytvoriť.").arg(QDir::toNativeSeparators(folder));
    if (!files.isEmpty() && (!error.isEmpty() || !WriteFilesAtomically(files, &error))) {
        // Stored all the same: the next hand-over writes them.
        run.problems << error;
        return run;
    }
    for (const auto& f : files)
        run.written << f.first;
    return run;
}

// Does nothing for an empty list. The notice lists only file names, not full paths, followed by
// the problems. Its title is "Chyba" whenever any problem exists, even if some files were written.
void WriteEInvoicesOfList(AppContext& app, const QList<qint64>& invoiceCodes, QWidget* owner) {
    if (invoiceCodes.isEmpty())
        return;
    const QString folder = EInvoiceOutbox();
    ShowInfo(app, QStringLiteral(" Zapisujem e-faktúry (%1) ...").arg(invoiceCodes.size()), owner);
    const EInvoiceRun run = WriteEInvoices(app, invoiceCodes, folder);
    HideInfo(app);
    QStringList names;
    for (const QString& f : run.written)
        names << QDir(f).dirName();
    QString text;
    if (!run.written.isEmpty())
        text = QStringLiteral("E-faktúry (%1) som zapísal do adresára\n%2:\n%3")
                   .arg(run.written.size())
                   .arg(QDir::toNativeSeparators(folder))
                   .arg(names.join(u'\n'));
    if (!run.problems.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QStringLiteral("Tieto doklady sa ako e-faktúra zapísať nedajú; doplňte, čo "
                               "chýba, a zapíšte ich znova:\n") +
                run.problems.join(u'\n');
    }
    ShowNotice(run.problems.isEmpty() ? QStringLiteral("Oznam") : QStringLiteral("Chyba"), text,
               run.problems.isEmpty() ? NoticeKind::Information : NoticeKind::Error, owner);
}

} // namespace vidoraw
