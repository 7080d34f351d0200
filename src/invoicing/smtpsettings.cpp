/*
 * Stores the SMTP server settings. Host, port, security, user and sender go to the SMTP section of
 * the main settings file. The password goes to the secret-tool program, or to a private file when
 * the tool is missing or fails. ReadSmtpSettings asks the tool for the password first and reads
 * the file second. WriteSmtpSettings writes the ini values first, then clears, stores or files the
 * password, and removes the file whenever the tool has taken the password. TfPostaNastav shows
 * these values, checks the port and sender on OK and saves through WriteSmtpSettings;
 * EditSmtpSettings runs it modally.
 */
#include "invoicing/smtpsettings.h"

#include "core/files.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "invoicing/mailmessage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace vidoraw {

namespace {

const QString kSection = QStringLiteral("SMTP");
const QString kService = QStringLiteral("vidoraw-smtp");
// Milliseconds, applied separately to starting the tool and to waiting for it to finish.
constexpr int kSecretToolWait = 10000;

// A function-local static, set by SetSecretToolProgram. While it is empty, the tool is searched
// for on the path.
std::optional<QString>& SecretToolOverride() {
    static std::optional<QString> program;
    return program;
}

QString SecretTool() {
    // An override wins even when it is an empty string, and RunSecretTool then gives up at once,
    // so every password goes through the file.
    if (SecretToolOverride()) return *SecretToolOverride();
    // An empty result, when no such program is found, makes every tool call fail and sends
    // passwords to the file.
    return QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
}

// Lookup, store and clear all use the same three attributes, so an entry is found only under the
// exact host and user it was stored with.
QStringList Attributes(const QString& host, const QString& user) {
    return {QStringLiteral("service"), kService, QStringLiteral("server"), host,
            QStringLiteral("user"),    user};
}

// Runs the secret tool; true when it ended well, with its output.
bool RunSecretTool(const QStringList& arguments, const QByteArray& input, QByteArray* output) {
    const QString program = SecretTool();
    if (program.isEmpty()) return false;
    QProcess p;
    EndWithThisProgram(p);
    p.start(program, arguments);
    if (!p.waitForStarted(kSecretToolWait)) return false;
    // A null input writes nothing, but the write channel is closed either way so the tool sees end
    // of input instead of waiting. For store, the password goes in here.
    if (!input.isNull()) p.write(input);
    p.closeWriteChannel();
    // On a timeout the process is killed and reaped before failure is reported, so no child is
    // left running.
    if (!p.waitForFinished(kSecretToolWait)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // Output is taken even on a nonzero exit; only the return value says whether it can be used.
    if (output) *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The file holds "server user" on its first line and the password on the second.
QString PasswordFromFile(const QString& host, const QString& user) {
    QFile f(SmtpPasswordFile());
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The first line must be exactly host, a space and user. For example, host h with user u needs
    // "h u"; otherwise the stored password belongs to another server and none is given.
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != host + u' ' + user) return QString();
    return QString::fromUtf8(lines[1]);
}

bool PasswordToFile(const QString& host, const QString& user, const QString& password,
                    QString* error) {
    QDir().mkpath(SettingsDirectory());
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile f(SmtpPasswordFile());
    // Only the user may read it, from the first byte on.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error) *error = f.errorString();
        return false;
    }
    // The same two-line layout that PasswordFromFile reads back.
    f.write((host + u' ' + user).toUtf8() + '\n' + password.toUtf8() + '\n');
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace

void SetSecretToolProgram(const QString& program) {
    SecretToolOverride() = program;
}

QString SmtpPasswordFile() {
    // The file name is appended directly to SettingsDirectory().
    return SettingsDirectory() + QStringLiteral("SMTP.HESLO");
}

SmtpSettings ReadSmtpSettings() {
    const IniFile ini(QString::fromLatin1(kMainSettingsFile));
    SmtpSettings s;
    // Host, user and sender are trimmed; the port and security value are taken as stored.
    s.host = ini.readString(kSection, QStringLiteral("SERVER")).trimmed();
    s.port = ini.readInteger(kSection, QStringLiteral("PORT"));
    // The stored integer is cast as it stands; load() clamps it to the three combo items.
    s.security = SmtpSecurity(ini.readInteger(kSection, QStringLiteral("TLS")));
    s.user = ini.readString(kSection, QStringLiteral("UZIVATEL")).trimmed();
    s.from = ini.readString(kSection, QStringLiteral("ODOSIELATEL")).trimmed();
    // Without both host and user, no lookup is made and the password stays empty.
    if (!s.host.isEmpty() && !s.user.isEmpty()) {
        QByteArray secret;
        // An empty answer from the tool counts as not found, and the file is tried instead.
        if (RunSecretTool(QStringList{QStringLiteral("lookup")} + Attributes(s.host, s.user), {},
                          &secret) &&
            !secret.isEmpty())
            s.password = QString::fromUtf8(secret);
        else
            s.password = PasswordFromFile(s.host, s.user);
    }
    return s;
}

bool WriteSmtpSettings(const SmtpSettings& s, QString* error) {
    IniFile ini(QString::fromLatin1(kMainSettingsFile));
    // The ini values go first; the first failing write stops before the password is touched.
    if (!ini.writeString(kSection, QStringLiteral("SERVER"), s.host) ||
        !ini.writeInteger(kSection, QStringLiteral("PORT"), s.port) ||
        !ini.writeInteger(kSection, QStringLiteral("TLS"), int(s.security)) ||
        !ini.writeString(kSection, QStringLiteral("UZIVATEL"), s.user) ||
        !ini.writeString(kSection, QStringLiteral("ODOSIELATEL"), s.from)) {
        if (error)
            *error = QStringLiteral("Nastavenia sa nedajú zapísať do %1.").arg(ini.filePath());
        return false;
    }
    const QStringList attributes = Attributes(s.host, s.user);
    // An empty password clears the tool's entry and deletes the file. The clear's outcome is
    // ignored, so this succeeds even without the tool.
    if (s.password.isEmpty()) {
        RunSecretTool(QStringList{QStringLiteral("clear")} + attributes, {}, nullptr);
        QFile::remove(SmtpPasswordFile());
        return true;
    }
    // The password reaches the tool through its standard input, not its arguments.
    if (RunSecretTool(QStringList{QStringLiteral("store"), QStringLiteral("--label"),
                                  QStringLiteral("vidoraw: server pre hromadný mail")} +
                          attributes,
                      s.password.toUtf8(), nullptr)) {
        QFile::remove(SmtpPasswordFile()); // no copy left behind in a file
        return true;
    }
    // Reached when the tool is absent or fails; only this path can report a password error.
    return PasswordToFile(s.host, s.user, s.password, error);
}

TfPostaNastav::TfPostaNastav(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    setWindowTitle(QStringLiteral("Nastavenie pošty"));
    eServer = rows().addRow(QStringLiteral("Server SMTP:"), 80, 40);
    ePort = rows().addRow(QStringLiteral("Port:"), 5, 6);
    cbZabezpecenie = new QComboBox(this);
    // Item indexes are the SmtpSecurity values: load sets the index from the value and closeWithOk
    // casts it back.
    cbZabezpecenie->addItems(
        {QStringLiteral("žiadne"), QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});
    rows().addRow(QStringLiteral("Zabezpečenie:"), cbZabezpecenie);
    eUzivatel = rows().addRow(QStringLiteral("Užívateľ:"), 80, 40);
    eHeslo = rows().addRow(QStringLiteral("Heslo:"), 80, 40);
    eHeslo->setEchoMode(QLineEdit::Password);
    eOdosielatel = rows().addRow(QStringLiteral("Adresa odosielateľa:"), 80, 40);
    auto* note = new QLabel(QStringLiteral("Bez servera sa maily uložia ako koncepty (súbory .eml) "
                                           "do adresára, ktorý vyberiete."),
                            this);
    note->setWordWrap(true);
    rows().addWide(note);
    finishLayout();
}

void TfPostaNastav::load(const SmtpSettings& s) {
    eServer->setText(s.host);
    ePort->setText(QString::number(s.port));
    // Clamped to 0–2, the three items, so an out-of-range stored value still shows one of them.
    cbZabezpecenie->setCurrentIndex(std::clamp(int(s.security), 0, 2));
    eUzivatel->setText(s.user);
    eHeslo->setText(s.password);
    eOdosielatel->setText(s.from);
    focusField(eServer);
}

bool TfPostaNastav::closeWithOk() {
    bool ok = false;
    const int port = trimmedText(ePort).toInt(&ok);
    // A port that is not a number, or is 0 or 70000, is refused with its field focused, and
    // nothing is written.
    if (!ok || port < 1 || port > 65535) {
        complain(QStringLiteral("Port musí byť číslo od 1 do 65535!"));
        failField(ePort);
        return false;
    }
    const QString from = trimmedText(eOdosielatel);
    // An empty sender passes; only a filled-in one must be a usable address.
    if (!from.isEmpty() && !IsUsableMailAddress(from)) {
        complain(QStringLiteral("Adresa odosielateľa nie je správna!"));
        failField(eOdosielatel);
        return false;
    }
    SmtpSettings s;
    s.host = trimmedText(eServer);
    s.port = port;
    s.security = SmtpSecurity(cbZabezpecenie->currentIndex());
    s.user = trimmedText(eUzivatel);
    // The password is taken untrimmed, so spaces count as typed.
    s.password = eHeslo->text();
    s.from = from;
    QString error;
    // A failed write keeps the dialog open, showing the error.
    if (!WriteSmtpSettings(s, &error)) {
        complain(error);
        return false;
    }
    return true;
}

bool TfPostaNastav::closeWithBack() {
    // Leaving without saving needs the answer 1 from the confirmation.
    return AskConfirm(QStringLiteral(" Mám naozaj ukončiť editáciu bez uchovania?"), this) == 1;
}

bool EditSmtpSettings(AppContext& app, QWidget* owner) {
    TfPostaNastav window(app, owner);
    window.load(ReadSmtpSettings());
    window.centreOver(owner);
    // True only when OK closed the dialog, which happens only after closeWithOk has written the
    // settings.
    return window.showModal() == QDialog::Accepted;
}

} // namespace vidoraw
