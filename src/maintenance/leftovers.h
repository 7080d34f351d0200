#pragma once
// The work folders that archive, backup and restore keep beside the data. Killed in the middle, they
// leave them behind; the next start removes them.
#include <QStringList>

namespace vidoraw {

class Database;

inline constexpr const char* kArchiveWorkFolder = "ARCH";
inline constexpr const char* kRestoreWorkFolder = "OBN";
inline constexpr const char* kBackupDataWorkFolder = "ZAL"; // the snapshot before it is copied
inline constexpr const char* kKeptAsideFolder = "ZALOHA"; // the data before the last restore
inline constexpr const char* kKeptAsideNewSuffix = ".new";

// Removes the work folders beside db's data while no other program has the data open (one that
// has them may be archiving right now). Answers the names removed. The data kept aside by the
// last restore stay: they are the user's way back.
QStringList RemoveWorkLeftovers(Database& db);

} // namespace vidoraw
