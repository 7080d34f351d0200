#pragma once
// Reference data shipped with the program (data/reference/<TABLE>.txt, TABLE the base name of
// a module's table): facts from public registers that a new shop finds in its code lists and
// that a list can take in again later, without touching the shop's own rows.
#include "framework/appcontext.h"

#include <QList>
#include <QStringList>

namespace vidoraw {

class Table;
class TfBrowse;

// A file: "#" comment lines, "KLUC=" the fields a row is recognised by in the table,
// "POLIA=" the fields each row gives, then the rows, values separated by "|" (the last field
// takes the rest of the line).
struct ReferenceRows {
    QStringList keyFields;
    QStringList fields;
    QList<QStringList> rows;
};

QString ReferenceDataDirectory();
void SetReferenceDataDirectory(const QString& directory); // empty: the shipped folder

[[nodiscard]] bool ParseReferenceRows(const QString& text, ReferenceRows& out, QString* error);
// The shipped rows of a module's table; false when there are none or the file is unreadable
// (then *error says why).
[[nodiscard]] bool ReadReferenceRows(int moduleNumber, ReferenceRows& out,
                                     QString* error = nullptr);
bool HasReferenceData(int moduleNumber);
// Shipped rows exist for the module and its open table has every field they give.
bool ReferenceDataFits(int moduleNumber, const Table& table);

struct ReferenceLoad {
    int added = 0;
    int updated = 0;
};

// Takes the shipped rows into the module's table in one write: a row found by its key fields
// gets the shipped values, a missing one is added with the next code, the shop's own rows stay.
// With replace (a new shop) the table's own first rows give way to the shipped ones, numbered
// from 1 in the file's order.
[[nodiscard]] bool LoadReferenceRows(AppContext& app, int moduleNumber, bool replace,
                                     ReferenceLoad* result, QString* error);
// "Načítaj referenčné údaje" of a list's "Iné" menu: asks, loads, says what it did.
void RunReferenceLoad(AppContext& app, int moduleNumber, TfBrowse* browser);
// A new shop: every module that has shipped rows.
[[nodiscard]] bool LoadAllReferenceData(AppContext& app, QString* error);

} // namespace vidoraw
