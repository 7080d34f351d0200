#pragma once
#include <QString>

namespace vidoraw {

// True for a program folder of an installed package (under /usr or /opt, or the package's
// lib/vidoraw/bin wherever it was unpacked): never a place for data.
bool IsInstalledProgramDirectory(const QString& dir);

// The data directory as the program would choose it now, without creating anything:
// $VIDORAW_DATA when set; else the program's directory when it is writable and not an
// installed one; else ~/.local/share/vidoraw. Absolute, with a trailing "/".
QString PreferredDataDirectory();

// PreferredDataDirectory(), created when missing. *ok (when given) tells whether the
// directory exists afterwards; the path is answered either way so that the caller can name it.
QString ChooseDataDirectory(bool* ok = nullptr);

// The user's folder for files vidoraw hands out (exported lists, reports kept as PDF, the
// folders that stand for the diskette drives, archives):
// vidoraw in the user's documents (in the cache where there are no documents). No trailing "/".
QString UserDocumentsDirectory();

} // namespace vidoraw
