#pragma once
// The main menu's commands that the subsystems wire, by name: the menu path of each command
// without its menu letters ("Systém/Archív/Pevný disk"), so that a letter moved to keep the
// menu's letters unique never unwires a command. The main window makes every one of them;
// wiring a name it does not know is a programming error (see TfHlavny::wire).
namespace vidoraw::command {

// Systém
inline constexpr char kReindex[] = "Systém/Reindexácia ...";
inline constexpr char kArchiveDriveA[] = "Systém/Archív/Mechanika A";
inline constexpr char kArchiveDriveB[] = "Systém/Archív/Mechanika B";
inline constexpr char kArchiveDirectory[] = "Systém/Archív/Pevný disk";
inline constexpr char kRestoreDriveA[] = "Systém/Obnova/Mechanika A";
inline constexpr char kRestoreDriveB[] = "Systém/Obnova/Mechanika B";
inline constexpr char kRestoreDirectory[] = "Systém/Obnova/Pevný disk";
inline constexpr char kNewVersion[] = "Systém/Nová verzia ...";
inline constexpr char kChanges[] = "Systém/Popis zmien ...";
inline constexpr char kDiskDriveA[] = "Systém/Obsah diskety/Mechanika A";
inline constexpr char kDiskDriveB[] = "Systém/Obsah diskety/Mechanika B";
inline constexpr char kFont[] = "Systém/Font ...";
inline constexpr char kListColours[] = "Systém/Farby pre zoznamy ...";
inline constexpr char kFieldColours[] = "Systém/Farby prvkov";
inline constexpr char kPageMargins[] = "Systém/Okraje stránky ...";
inline constexpr char kPassword[] = "Systém/Zmena hesla ...";
inline constexpr char kOwner[] = "Systém/Vlastník ...";
inline constexpr char kSettings[] = "Systém/Nastavenia ...";
inline constexpr char kShopSetup[] = "Systém/Úvodné nastavenie prevádzky ...";
inline constexpr char kAbout[] = "Systém/O programe ...";
inline constexpr char kBackUpNow[] = "Systém/Zálohovať teraz";
inline constexpr char kBackups[] = "Systém/Zálohy a obnova ...";
inline constexpr char kQuit[] = "Systém/Koniec";

// Faktúry
inline constexpr char kInsurerInvoices[] = "Faktúry/Faktúry poisťovne";
inline constexpr char kExportDriveA[] = "Faktúry/Export/Mechanika A";
inline constexpr char kExportDriveB[] = "Faktúry/Export/Mechanika B";
inline constexpr char kExportDirectory[] = "Faktúry/Export/Pevný disk";
inline constexpr char kProvider[] = "Faktúry/Poskytovateľ";
inline constexpr char kInvoices[] = "Faktúry/Faktúry všetky";
inline constexpr char kInvoicingParameters[] = "Faktúry/Číselníky/Parametre";

// Import
inline constexpr char kImportAids[] = "Import/Import optických pomôcok (dávky 268, 335)";
inline constexpr char kImportAidsCsv[] = "Import/Import optických pomôcok zo súboru CSV";
inline constexpr char kImportDiagnoses[] = "Import/Import diagnóz";
inline constexpr char kImportDiagnosesCsv[] = "Import/Import diagnóz zo súboru CSV";
inline constexpr char kImportDos[] = "Import/Z programu Vidora pre DOS";

// Pomoc
inline constexpr char kManual[] = "Pomoc/Príručka";

// Every command above: the whole program wires each one.
inline constexpr const char* kAll[] = {
    kReindex, kArchiveDriveA, kArchiveDriveB, kArchiveDirectory, kRestoreDriveA, kRestoreDriveB,
    kRestoreDirectory, kNewVersion, kChanges, kDiskDriveA, kDiskDriveB, kFont, kListColours,
    kFieldColours, kPageMargins, kPassword, kOwner, kSettings, kShopSetup, kAbout, kBackUpNow,
    kBackups, kQuit,
    kInsurerInvoices, kExportDriveA, kExportDriveB, kExportDirectory, kProvider, kInvoices,
    kInvoicingParameters, kImportAids, kImportAidsCsv, kImportDiagnoses, kImportDiagnosesCsv,
    kImportDos, kManual};

} // namespace vidoraw::command
