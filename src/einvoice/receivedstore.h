#pragma once
// Received e-invoices: the documents the access point's client leaves in the inbox folder,
// read, checked and kept whole in EFAKTURA.DB (kind "P") with their SHA-256. A document is
// kept once, whether it comes again under the same bytes or as the same supplier's same
// number and type. The files stay where they are: the folder is the user's.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vidoraw {

struct AppContext;
class Table;

enum class ReceivedOutcome { Imported, AlreadyThere, Refused };

// Reads and stores one document received as fileName; *why tells a refusal (or with
// AlreadyThere, which stored document it is).
ReceivedOutcome StoreReceivedEInvoice(AppContext& app, Table& efaktura, const QString& fileName,
                                      const QByteArray& bytes, QString* why);

struct ReceivedImport {
    QStringList imported;                      // file names
    QStringList alreadyThere;
    QList<std::pair<QString, QString>> refused; // file name, reason
    QString error;                             // the folder or the table could not be read
};

// Every *.xml file of the folder (its name in any case), in name order.
ReceivedImport ImportReceivedEInvoices(AppContext& app, const QString& folder);

// The summary the user gets at the end.
QString ReceivedImportSummary(const ReceivedImport& run, const QString& folder);

// "Načítaj z priečinka": the inbox read and the summary shown.
void ImportReceivedFromInbox(AppContext& app, QWidget* owner);

// The stored document with this KOD as a readable report (parties, lines, VAT breakdown,
// totals, payment); fileName as the report writer takes it. False when it cannot be read.
bool PrintReceivedEInvoice(AppContext& app, qint64 code, const QString& fileName);

} // namespace vidoraw
