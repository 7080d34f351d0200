#pragma once
// A table as data: its fields, its indexes and the rows a new table starts with. Every module
// states its table this way, so reindexing, upgrades and archives reach it without a window.
#include "core/engine/fielddef.h"

#include <QStringList>

#include <functional>

namespace vidoraw {

class Table;

struct TableSchema {
    FieldDefs fields;
    IndexDefs indexes;
    // "value|value|rest": every field but the last takes the text up to the next "|".
    QStringList initialRows;
    // Fields holding money: kept at whole cents, whatever is typed, imported or set in bulk.
    QStringList amountFields;
    // Fills the fields a record derives from its others (a key of name and post code) in the
    // record being saved; the form's save, the spreadsheet import and the bulk set all run it.
    std::function<void(Table&)> derive;
};

} // namespace vidoraw
