/*
 * Builds a MIME message from a MailDraft and hands batch files to the desktop's mail client.
 * BatchMail fills the draft from the invoice header, the insurer's MAIL and the owner's name, and
 * MailDraftBytes turns it into bytes. PrepareBatchMail writes those bytes beside the files under
 * kMailDraftName, then tries xdg-email, then opens the draft on the desktop, and finally shows a
 * notice naming the file.
 */
#include "billing/maildraft.h"

#include "billing/batchlist.h"
#include "core/interaction.h"
#include "core/safefile.h"
#include "framework/appcontext.h"
#include "framework/desktopfile.h"
#include "framework/records.h"
#include "framework/tfdbform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace vidoraw {

namespace {

// An RFC 2047 encoded word when the text is not plain ASCII.
QByteArray HeaderText(const QString& text) {
    // Only characters 32 to 126 count as plain. Any other character, control characters included,
    // turns the whole text into one base64 encoded word.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray Base64Lines(const QByteArray& data) {
    const QByteArray b = data.toBase64();
    QByteArray out;
    // Lines are at most 76 characters, each ended by CR LF: 100 bytes give 136 base64 characters,
    // split into lines of 76 and 60.
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

} // namespace

bool MailDraftBytes(const MailDraft& draft, QByteArray& bytes, QString* error) {
    // The boundary carries a fresh UUID. Base64 has no '-', so no body or attachment line can
    // begin with "--" and be taken for the boundary.
    const QByteArray boundary = "----=_vidoraw_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray m;
    // X-Unsent marks the message as a draft for clients that honour it, so opening it gives an
    // editable mail.
    m += "X-Unsent: 1\r\n";
    if (!draft.recipient.isEmpty())
        m += "To: " + draft.recipient.toUtf8() + "\r\n";
    m += "Subject: " + HeaderText(draft.subject) + "\r\n";
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += Base64Lines(draft.body.toUtf8());
    for (const QString& path : draft.attachments) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Súbor %1 sa nedá čítať: %2")
                             .arg(QDir::toNativeSeparators(path), f.errorString());
            // On an unreadable attachment, bytes is left untouched.
            return false;
        }
        const QByteArray name = HeaderText(QFileInfo(path).fileName());
        m += "--" + boundary + "\r\n";
        m += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
        m += Base64Lines(f.readAll());
    }
    m += "--" + boundary + "--\r\n";
    bytes = m;
    return true;
}

MailDraft BatchMail(AppContext& app, qint64 invoiceCode, const QStringList& files) {
    const InvoiceHeader h = InvoiceHeaderOf(app, invoiceCode);
    MailDraft d;
    d.subject = QStringLiteral("Dávky");
    QString mail;
    // Without an insurer code no lookup is made and the recipient stays empty, which leaves To out
    // of the message and the address out of the xdg-email arguments.
    if (!h.insurer.trimmed().isEmpty())
        LookupField(app, module::kPoist, QStringLiteral("CPOI"), {h.insurer}, QStringLiteral("MAIL"),
                    mail);
    d.recipient = mail.trimmed();
    d.body = QString(20, u' ') + QStringLiteral("\r\nDávky za obdobie: ") + h.obdmm + '.' + h.obdrr +
             QStringLiteral("\r\n") + OwnerField(app, QStringLiteral("NAZOV"));
    d.attachments = files;
    return d;
}

bool PrepareBatchMail(AppContext& app, qint64 invoiceCode, const QString& directory,
                      const QStringList& files, QWidget* owner) {
    const MailDraft draft = BatchMail(app, invoiceCode, files);
    QByteArray bytes;
    QString error;
    const QString path = QDir(directory).filePath(QString::fromLatin1(kMailDraftName));
    // The file is written before any client is started, so the draft exists whichever way the mail
    // is offered.
    if (!MailDraftBytes(draft, bytes, &error) || !WriteFileAtomically(path, bytes, &error)) {
        ShowNotice(QStringLiteral("Chyba"),
                   QStringLiteral("Mail sa nepodarilo pripraviť: %1").arg(error), NoticeKind::Error,
                   owner);
        return false;
    }
    QStringList args = {QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject,
                        QStringLiteral("--body"), draft.body};
    for (const QString& f : files)
        args << QStringLiteral("--attach") << f;
    // xdg-email takes the address as its last, positional argument.
    if (!draft.recipient.isEmpty())
        args << draft.recipient;
    if (StartProgram(app, QStringLiteral("xdg-email"), args) || ShowOnDesktop(app, path))
        return true;
    ShowNotice(QStringLiteral("Oznam"),
               QStringLiteral("Mailový program sa nenašiel. Pripravený mail je uložený v súbore %1")
                   .arg(QDir::toNativeSeparators(path)),
               NoticeKind::Information, owner);
    // True here too: the draft was written, and the notice tells the user where it is.
    return true;
}

} // namespace vidoraw
