#pragma once
// The generations in a backup folder: one folder each, named after the moment it was taken
// ("2026-12-13_180205"), holding the database file and, written last, its record (size,
// checksum, every table's rows). A generation without a sound record is not a backup.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace vidoraw {

inline constexpr const char* kBackupFile = "vidoraw.sqlite";
inline constexpr const char* kBackupRecord = "OVERENIE.TXT";
// Inside the backup folder: generations in the making and those on their way out.
inline constexpr const char* kBackupWorkFolder = ".rozpracovane";

struct BackupGeneration {
    QString name;
    QString path; // its folder
    QDateTime made;
    qint64 size = 0;
    QByteArray digest; // SHA-256, hex
    QMap<QString, qint64> rows;
    bool verified = false; // its record is sound and the file has the recorded size
    QString problem;       // why it is no good backup
};

QString GenerationName(const QDateTime& made);
// The moment of a generation's name; invalid for any other name.
QDateTime GenerationTime(const QString& name);

QByteArray RecordText(const BackupGeneration& g);
// Fills made, size, digest and rows from a record's text; false when it is no sound record.
bool ParseRecord(const QByteArray& text, BackupGeneration& g);

// The generations of a folder, newest first, each looked at quickly (its record and the file's
// size); folders of other names are none of them.
QList<BackupGeneration> ListGenerations(const QString& folder);
// Reads the file back: its checksum, the database's own check and every table's rows against
// the record. False with g.problem.
bool CheckGeneration(BackupGeneration& g);

// Which generations go: of the verified ones the newest of each of the 7 latest days that have
// one, of the 4 latest ISO weeks and of the 12 latest months stay (latest with a backup, so a
// shop closed for a holiday still keeps its last working days); every other one goes. Nothing
// goes while no generation is verified.
QStringList GenerationsToRemove(const QList<BackupGeneration>& generations);

// The generation folder renamed into the work folder first, so that a kill in the middle of
// the removal never leaves half a generation among the others.
bool RemoveGeneration(const QString& folder, const QString& name, QString* error);

} // namespace vidoraw
