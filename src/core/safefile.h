#pragma once
// Files that other programs or a later restore will read: every write, the flush and the sync
// are checked, so that a full disk or a failing device is reported instead of leaving a short
// or empty file under its final name. Messages name the file and the reason in Slovak.
#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

#include <functional>

namespace vidoraw {

// The reason of a failed system call in Slovak ("na disku nie je voľné miesto"), followed by
// the system's own text in brackets.
QString FileErrorText(int errorNumber);

// Writes bytes as path: a temporary file beside it, written, flushed and synced, then renamed
// over path and the folder synced. On failure the temporary file goes, path stays as it was and
// *error says "Súbor … sa nepodarilo zapísať: …".
[[nodiscard]] bool WriteFileAtomically(const QString& path, const QByteArray& bytes,
                                       QString* error);

// Writes several files the same way: every one is written under a temporary name and flushed
// to the disk (one sync of the file system for all of them) before the first is renamed, so a
// full disk replaces none of them. On failure no temporary file stays.
[[nodiscard]] bool WriteFilesAtomically(const QList<std::pair<QString, QByteArray>>& files,
                                        QString* error);

// Copies from to `to` (written directly: the caller chooses a temporary name when it needs
// one) in blocks, every write checked, then synced. On failure `to` is removed.
[[nodiscard]] bool CopyFileChecked(const QString& from, const QString& to, QString* error);

// Renames from to `to` (replacing it) and syncs the folder; false with *error.
[[nodiscard]] bool RenameFileSynced(const QString& from, const QString& to, QString* error);

// Syncs a folder, so that the names made or renamed in it survive a power loss.
bool SyncFolder(const QString& directory);

// Removes the temporary files beside path that a WriteFileAtomically of path left when its
// process was killed before the rename.
void RemoveLeftoverTemporaries(const QString& path);

// Tests only: asked before every write, sync and rename of the functions above with the file's
// path and the bytes written to it so far; a non-zero answer is the error number the operation
// fails with (ENOSPC as a full disk). An empty function (the default) injects nothing.
enum class FileOperation { Write, Sync, Rename };
using FileFault = std::function<int(FileOperation operation, const QString& path, qint64 written)>;
void SetFileFaultForTests(FileFault fault);

} // namespace vidoraw
