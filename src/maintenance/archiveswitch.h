#pragma once
// The archive on its target is replaced as a whole, never file by file. The new volumes are
// written into a folder beside them (VIDORAW.NEW) and checked there; its count file, written
// last, marks the new archive complete. The switch then moves the old archive into a second
// folder (VIDORAW.OLD, its count file first), the new volumes in, the new count file last, and
// removes both folders. Whatever step a killed run stopped at, the target holds a count file
// only beside the volumes it counts, and a later archive or restore puts the rest right: an
// incomplete new archive is dropped, a complete one is moved in.
#include <QString>

#include <functional>

namespace vidoraw {

inline constexpr const char* kNewArchiveFolder = "VIDORAW.NEW";
inline constexpr const char* kOldArchiveFolder = "VIDORAW.OLD";

// Hears each move ("aside POCET.TXT", "move VIDORAW.A01", "switched"): the tests' worker.
using SwitchProgress = std::function<void(const QString& step)>;

// The count of the archive in a folder (its count file in any case); -1 when there is none.
int ArchiveCountIn(const QString& folder);

// Makes target's VIDORAW.NEW an empty folder for the new volumes; its path in *folder.
bool PrepareNewArchiveFolder(const QString& target, QString* folder, QString* error);

// Moves the complete new archive (its count file written) in place of the one on target, going
// on from wherever a killed run left the switch.
bool SwitchToNewArchive(const QString& target, const SwitchProgress& progress, QString* error);

// Puts right what an interrupted archive left on target (nothing when it left nothing).
bool RecoverArchiveTarget(const QString& target, const SwitchProgress& progress, QString* error);

} // namespace vidoraw
