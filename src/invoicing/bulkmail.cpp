/*
 * Sends one templated mail to every company that has an address. It goes through an SMTP session,
 * or is saved as .eml draft files in a chosen folder when no server host is set. SendBulkMail
 * drives the whole job: it picks a definition (template file and subject), fills the template from
 * each company row into an OutgoingMail list, then hands the list to SendMailsOverSmtp or
 * WriteMailDrafts. Both fill a BulkMailResult, which BulkMailReport turns into the closing notice.
 * TfHmPriebeh is the modal progress dialog, and its stopped flag is the way to break off sending.
 */
#include "invoicing/bulkmail.h"

#include "core/base/codepage.h"
#include "core/engine/table.h"
#include "core/files.h"
#include "core/interaction.h"
#include "core/values.h"
#include "framework/adrarch.h"
#include "framework/tfbrowse.h"
#include "framework/tfdbform.h"
#include "invoicing/smtptransport.h"
#include "framework/records.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace vidoraw {

namespace {

const QString kWrongAddress = QStringLiteral("Adresa nie je správna.");

// A file name that any file system takes, made from the address.
QString DraftName(int index, const QString& address) {
    QString safe;
    for (QChar c : address)
        safe += (c.isLetterOrNumber() && c.unicode() < 128) || QStringLiteral("@._-").contains(c)
                    ? c
                    : QChar(u'_');
    return QStringLiteral("%1 %2.eml").arg(index + 1, 3, 10, QChar(u'0')).arg(safe);
}

// The sender: the one set, else the user when it is an address, else the shop's own address.
QString SenderAddress(AppContext& app, const SmtpSettings& s) {
    // The first candidate that passes IsUsableMailAddress wins. An empty answer means no sender,
    // which SendBulkMail refuses for the server path.
    for (const QString& candidate :
         {s.from, s.user, OwnerField(app, QStringLiteral("MAIL")).trimmed()})
        if (IsUsableMailAddress(candidate)) return candidate;
    return QString();
}

} // namespace

QString FillMailTemplate(Table& companies, const QString& text) {
    QList<std::pair<QString, QString>> values;
    // Every table field becomes a placeholder "XXX_" plus its upper-cased name, filled with the
    // current row's value as text. Example: a field Nazov gives XXX_NAZOV. The table must already
    // stand on the company being mailed.
    for (int i = 0; i < companies.tableFieldCount(); ++i)
        values.append({QStringLiteral("XXX_") + companies.fieldDefs()[i].name.toUpper(),
                       companies.field(i).asString()});
    // Split into lines because FillPlaceholders works on a list of lines; the lines are joined
    // back with '\n'.
    QStringList lines = text.split(u'\n');
    FillPlaceholders(lines, values, true);
    return lines.join(u'\n');
}

QString FindMailTemplate(const QString& dataDirectory, const QString& name) {
    const QString wanted = name.trimmed();
    // A blank name finds nothing, so an empty definition never matches the data directory itself.
    if (wanted.isEmpty()) return QString();
    const QFileInfo whole(wanted);
    // An absolute name is used as it stands and is never looked up in the data directory.
    if (whole.isAbsolute()) return whole.isFile() ? whole.absoluteFilePath() : QString();
    const QFileInfo here(QDir(dataDirectory).filePath(wanted));
    if (here.isFile()) return here.absoluteFilePath();
    // The name as the user wrote it, in whatever case the file has.
    if (wanted.contains(u'*') || wanted.contains(u'?')) return QString();
    // The fallback lists the folder for the name and takes the first match.
    const QStringList found = MatchingFiles(here.absolutePath(), here.fileName());
    return found.isEmpty() ? QString() : found.first();
}

QString ReadMailTemplate(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty text, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.readAll();
    // The decoder is stateless, so hasError reports only this buffer. A single invalid UTF-8
    // sequence makes the whole file be decoded again through FromCp1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = FromCp1250(bytes);
    // A UTF-8 file saved with a byte order mark decodes to U+FEFF first; it must not end up at the
    // start of the mail body.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // CRLF becomes LF so that the '\n' split in FillMailTemplate leaves no trailing '\r' on the
    // lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

TfHmPriebeh::TfHmPriebeh(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Posielanie mailov"));
    auto* layout = new QVBoxLayout(this);
    lText = new QLabel(this);
    // About fifty average characters wide, so the dialog does not resize as addresses of different
    // lengths are shown.
    lText->setMinimumWidth(lText->fontMetrics().averageCharWidth() * 50);
    pbPriebeh = new QProgressBar(this);
    bZastav = new QPushButton(QStringLiteral("&Zastav"), this);
    // Not an auto-default button, so Enter does not stop the sending by accident.
    bZastav->setAutoDefault(false);
    layout->addWidget(lText);
    layout->addWidget(pbPriebeh);
    layout->addWidget(bZastav, 0, Qt::AlignHCenter);
    // The button only raises the flag; the sending loop and the SMTP session read it.
    connect(bZastav, &QPushButton::clicked, this, [this] { stopped = true; });
    // Nothing else may be touched while the mails go out.
    setWindowModality(Qt::ApplicationModal);
}

void TfHmPriebeh::step(int index, int count, const QString& address) {
    // The range is set at every step because the dialog learns the count only here.
    pbPriebeh->setRange(0, count);
    pbPriebeh->setValue(index);
    // The label counts from 1: index 2 of 10 shows "Posielam mail 3 z 10".
    lText->setText(
        QStringLiteral("Posielam mail %1 z %2: %3").arg(index + 1).arg(count).arg(address));
    emit stepped(index);
}

// Escape and the close button only ask for a stop. The dialog stays up until SendMailsOverSmtp
// hides it, so it cannot vanish while a mail is going out.
void TfHmPriebeh::reject() {
    stopped = true;
}

BulkMailResult SendMailsOverSmtp(const QList<OutgoingMail>& mails, const SmtpSettings& settings,
                                 TfHmPriebeh& progress) {
    BulkMailResult result;
    SmtpSession session(settings);
    // The session can poll the flag during a send, so a click can break off a transfer and not
    // only the gap between mails.
    session.stopRequested = [&progress] { return progress.stopped; };
    progress.show();
    for (int i = 0; i < mails.size(); ++i) {
        // Pending events are handled first, so a click on Zastav reaches the flag before it is
        // read.
        QApplication::processEvents();
        if (progress.stopped) {
            result.stopped = true;
            break;
        }
        const OutgoingMail& mail = mails[i];
        progress.step(i, int(mails.size()), mail.address);
        // The second pass paints the new label and bar before the blocking send starts.
        QApplication::processEvents();
        // A bad address is recorded as failed and never reaches the server.
        if (!IsUsableMailAddress(mail.address)) {
            result.failed.append({mail.address, kWrongAddress});
            continue;
        }
        QString reason;
        // A send has three outcomes: it succeeds, it is broken off by a stop (which ends the run),
        // or it fails with the server's reason.
        if (session.send(mail.message.from, mail.address, ComposeMail(mail.message, false),
                         &reason))
            ++result.sent;
        else if (session.stopped)
            result.stopped = true;
        else
            result.failed.append({mail.address, reason});
        // After a stop, the remaining mails are counted neither as sent nor as failed.
        if (result.stopped) break;
    }
    // The bar is shown full before hiding, even after a stop.
    progress.pbPriebeh->setValue(int(mails.size()));
    progress.hide();
    return result;
}

bool WriteMailDrafts(const QList<OutgoingMail>& mails, const QString& directory,
                     BulkMailResult& result, QString* error) {
    // Set before the loop, even if writing fails, because a non-empty draftDirectory is what makes
    // BulkMailReport word the result as drafts.
    result.draftDirectory = QDir::toNativeSeparators(QDir(directory).absolutePath());
    for (int i = 0; i < mails.size(); ++i) {
        const OutgoingMail& mail = mails[i];
        if (!IsUsableMailAddress(mail.address)) {
            result.failed.append({mail.address, kWrongAddress});
            continue;
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves no half-written draft.
        QSaveFile f(QDir(directory).filePath(DraftName(i, mail.address)));
        if (!f.open(QIODevice::WriteOnly) || f.write(ComposeMail(mail.message, true)) < 0 ||
            !f.commit()) {
            if (error)
                *error = QStringLiteral("Súbor %1 sa nedá zapísať: %2")
                             .arg(QDir::toNativeSeparators(f.fileName()), f.errorString());
            // Returns at the first file that cannot be written. Drafts already written stay on
            // disk and are counted in result.sent.
            return false;
        }
        ++result.sent;
    }
    return true;
}

QString BulkMailReport(const BulkMailResult& result) {
    QString text;
    // The wording depends on how the mails left: an empty draftDirectory means they went through
    // the server.
    if (result.draftDirectory.isEmpty())
        text = QStringLiteral("Posielanie mailov ukončené. Poslali sme mail pre: %1 klientov.")
                   .arg(result.sent);
    else
        text =
            QStringLiteral("Server pre hromadný mail nie je nastavený. Maily pre %1 klientov sme "
                           "uložili ako koncepty (súbory .eml) do adresára: %2")
                .arg(result.sent)
                .arg(result.draftDirectory);
    if (result.stopped) text += QStringLiteral("\nPosielanie ste zastavili pred koncom zoznamu.");
    if (!result.failed.isEmpty()) {
        text += QStringLiteral("\nNepodarilo sa poslať mail na tieto adresy:");
        for (const auto& [address, why] : result.failed)
            text += u'\n' + address + QStringLiteral(": ") + why;
    }
    return text;
}

void SendBulkMail(AppContext& app, QWidget* owner) {
    auto* companies = dynamic_cast<TfDbForm*>(app.registry.module(module::kFirma));
    if (!companies || !companies->OpenTable() || !app.db) return;
    // 1. The definition, picked from its list.
    QLineEdit pickedCode(owner);
    // The hidden edit only carries the picked code, because LookupOrPick reads and writes its key
    // through an edit; "0" is the starting value.
    pickedCode.hide();
    pickedCode.setText(QStringLiteral("0"));
    if (!LookupOrPick(app, module::kHm, QStringLiteral("KOD"), QStringLiteral("KOD"),
                      PickMode::Pick, nullptr, &pickedCode))
        return;
    QStringList definition;
    // definition[0] is MENOSUB, the template's file name, and definition[1] is SUBJECT, the
    // subject line.
    if (!LookupFields(app, module::kHm, QStringLiteral("KOD"), {pickedCode.text()},
                      {QStringLiteral("MENOSUB"), QStringLiteral("SUBJECT")}, definition))
        return;
    // 2. Asked, and the template found.
    if (AskConfirm(QStringLiteral("Mám naozaj poslať mail všetkým?"), owner) != 1) return;
    // Relative template names are resolved against the database's directory.
    const QString templatePath = FindMailTemplate(app.db->directory(), definition[0]);
    if (templatePath.isEmpty()) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Súbor s predlohou mailu pre všetkých sa nenach8dya v pracovnom "
                                  "adresári programu!"),
                   NoticeKind::Information, owner);
        return;
    }
    const QString text = ReadMailTemplate(templatePath);

    // 3. One mail per listed company with an address; the list stays where it was.
    const SmtpSettings settings = ReadSmtpSettings();
    const QString from = SenderAddress(app, settings);
    Table& t = companies->table();
    // The bookmark lets the company list return to its record after the walk.
    const qint64 place = t.bookmark();
    QList<OutgoingMail> mails;
    // Every row is visited and rows with a blank MAIL are skipped. Addresses that are set but
    // unusable still get a mail, so that the report can list them as failed.
    for (t.first(); !t.eof(); t.next()) {
        const QString address = t.field(QStringLiteral("MAIL")).asString().trimmed();
        if (address.isEmpty()) continue;
        mails.append(
            {address, MailMessage{from, address, definition[1], FillMailTemplate(t, text)}});
    }
    (void)t.gotoBookmark(place);

    // 4. Through the server, or as drafts where there is none.
    BulkMailResult result;
    // With no host, the mails become drafts. Cancelling the folder choice ends the whole run
    // without a report.
    if (settings.host.isEmpty()) {
        QString directory;
        if (!ChooseDirectory(app, kDirMailDrafts, directory)) return;
        QString error;
        if (!WriteMailDrafts(mails, directory, result, &error)) {
            ShowNotice(QStringLiteral("Chyba"), error, NoticeKind::Error, owner);
            return;
        }
    } else {
        // Only the server path needs a sender; drafts are written even when from is empty.
        if (from.isEmpty()) {
            ShowNotice(QStringLiteral("Chyba"),
                       QStringLiteral("Adresa odosielateľa nie je nastavená (Nastavenie pošty)."),
                       NoticeKind::Error, owner);
            return;
        }
        TfHmPriebeh progress(owner);
        result = SendMailsOverSmtp(mails, settings, progress);
    }
    // The notice becomes a warning as soon as one address failed.
    ShowNotice(QStringLiteral("Oznam"), BulkMailReport(result),
               result.failed.isEmpty() ? NoticeKind::Information : NoticeKind::Warning, owner);
}

} // namespace vidoraw
