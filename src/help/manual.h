#pragma once
// The user manual: Slovak HTML pages, one per workflow, opened in the desktop's browser. Both
// programs use it (F1, "Pomoc").
#include <QString>
#include <QUrl>

#include <functional>

namespace vidoraw {

// The folder of the manual's pages: share/doc/vidoraw/manual of an installed package (found
// from the program's folder), else the sources' doc/manual of a build tree. Empty when neither
// holds the manual.
QString ManualDirectory();

// The page of the manual as a file URL: "poukazy.html#poukaz" gives that page at its anchor.
// An empty URL when the manual is missing.
QUrl ManualUrl(const QString& pageAndAnchor);

// How a page is opened (default: the desktop's browser); tests see the URL instead. Answers the
// one installed before.
using ManualOpener = std::function<bool(const QUrl& url)>;
ManualOpener InstallManualOpener(ManualOpener opener);

// Opens the page; false when the manual is missing or the browser did not start.
bool OpenManualPage(const QString& pageAndAnchor);

} // namespace vidoraw
