/*
 * Finds the folder of the manual, turns a page-and-anchor text into a file URL inside it, and
 * opens that URL. ManualDirectory is where every other call starts. OpenManualPage goes through
 * ManualUrl, then through the installed opener, and uses the desktop's URL handler when no opener
 * is installed.
 */
#include "help/manual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace vidoraw {

namespace {

// A function-local static, so the whole process shares one opener; it is built on first use and
// stays empty until InstallManualOpener sets one.
ManualOpener& Opener() {
    static ManualOpener opener;
    return opener;
}

// A folder counts as the manual only when it holds index.html as a regular file.
bool HoldsManual(const QString& dir) {
    return !dir.isEmpty() && QFileInfo(dir + QStringLiteral("/index.html")).isFile();
}

} // namespace

QString ManualDirectory() {
    QStringList candidates;
    if (QCoreApplication::instance())
        // lib/vidoraw/bin -> share/doc/vidoraw/manual
        candidates << QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/../../../share/doc/vidoraw/manual"));
#ifdef VIDORAW_SOURCE_MANUAL
    candidates << QStringLiteral(VIDORAW_SOURCE_MANUAL);
#endif
    // The candidates are tried in order, installed package first, and the first one holding
    // index.html wins.
    for (const QString& dir : candidates)
        if (HoldsManual(dir))
            return dir;
    return QString();
}

QUrl ManualUrl(const QString& pageAndAnchor) {
    const QString dir = ManualDirectory();
    if (dir.isEmpty())
        return QUrl();
    // Example: "poukazy.html#poukaz" gives hash 12, page "poukazy.html" and fragment "poukaz";
    // with no '#' hash is -1 and the whole text is the page.
    const qsizetype hash = pageAndAnchor.indexOf(u'#');
    QString page = hash < 0 ? pageAndAnchor : pageAndAnchor.left(hash);
    // A page that is not there falls back to the contents rather than to a browser's error.
    if (page.isEmpty() || !QFileInfo(dir + u'/' + page).isFile())
        page = QStringLiteral("index.html");
    QUrl url = QUrl::fromLocalFile(dir + u'/' + page);
    // The index.html test also covers the fallback, where the anchor belonged to a page that is
    // not there.
    if (hash >= 0 && page != QLatin1String("index.html"))
        url.setFragment(pageAndAnchor.mid(hash + 1));
    return url;
}

ManualOpener InstallManualOpener(ManualOpener opener) {
    // The old opener is moved out before it is replaced, so a caller can put it back later;
    // installing an empty function brings back the desktop default.
    ManualOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

bool OpenManualPage(const QString& pageAndAnchor) {
    const QUrl url = ManualUrl(pageAndAnchor);
    if (url.isEmpty())
        return false;
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace vidoraw
