#pragma once
// The batch files of an export replace those of the export before as a whole, so that the
// folder holds the old set or the new one and never a mixture the insurer could be sent.
// The new files are written into a hidden folder inside the target first. Once all of them
// are there, a marker file is written, the old files and the old mail draft are moved aside,
// the new files are renamed in and the marker goes. A failure on the way puts the old files
// back; a process killed on the way leaves the marker, whose text warns whoever opens the
// folder and which the next export finds and reports.
#include <QString>
#include <QStringList>

namespace vidoraw {

// Name of the marker of a set being switched.
inline constexpr const char* kIncompleteSetMarker = "DAVKY_NEUPLNE.TXT";

class BatchFileSet {
public:
    explicit BatchFileSet(const QString& directory);
    // A set that was not switched in removes its new files.
    ~BatchFileSet();
    BatchFileSet(const BatchFileSet&) = delete;
    BatchFileSet& operator=(const BatchFileSet&) = delete;

    // Whether an export was stopped here while switching its set (the marker is there).
    bool interrupted() const;
    // Clears what an earlier export left behind and makes the folder for the new files;
    // false with *error.
    bool begin(QString* error);
    // The new files are written here, each under the name it will have.
    QString stagingDirectory() const;

    enum class Outcome {
        Switched,   // the new set is in place, the old one and the mail draft are gone
        Unchanged,  // it failed, the folder holds the old set as before
        Incomplete  // it failed and the old set could not be put back: the marker stays
    };
    // Puts the new files (names, written into the staging folder) in place of `drop` (names
    // of files in the folder) and of the mail draft; a file of a new name is replaced.
    Outcome commit(const QStringList& names, const QStringList& drop, QString* error);

private:
    bool putBack(const QStringList& placed, const QStringList& movedAside);
    void removeWorkFolders();

    QString directory_;
    bool switched_ = false;
};

} // namespace vidoraw
