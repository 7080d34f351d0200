#pragma once
// How a module's table is listed: sort orders, printed columns and headings, list title.
#include <QHash>
#include <QStringList>

#include <functional>

namespace vidoraw {

struct ListDefinition {
    QStringList orderFields;  // one entry per offered order ("KOD", "MESTO;PRIEZ")
    QStringList orderTitles;  // its caption ("Kód")
    QStringList printFields;  // columns of the printed list
    QStringList printTitles;
    QStringList printHeading; // lines above the printed list
    QStringList searchLabels; // order titles followed by ":"
    QString listTitle;        // caption of the list window
    // The grid's columns and their titles; empty: every field of the table under its name.
    QStringList columnFields;
    QStringList columnTitles;
    // Titles of listed fields that are neither printed nor edited on the form (calculated
    // fields, sums the program keeps), by field name in capitals.
    QHash<QString, QString> fieldTitles;
    // Rows whose flagField holds "A" are painted flagged; a table without the field has no
    // flagged rows, so every list of a table with the mark paints it.
    QString flagField = QStringLiteral("INDIK");
    // Cells of markField whose text fails markCell are painted as wrong (checked when the list
    // is shown: the module decides whether marking is on).
    QString markField;
    std::function<bool(const QString&)> markCell;

    void clear() { *this = ListDefinition{}; }
    // A list printed as it is ordered: the printed columns are the orders, the heading the title.
    void defineSimple(const QStringList& fields, const QStringList& titles, const QString& title) {
        clear();
        orderFields = printFields = fields;
        orderTitles = printTitles = titles;
        listTitle = title;
        printHeading = {title};
        finish();
    }
    // Derives the search labels from the order titles, unless the module gave its own.
    void finish() {
        if (!searchLabels.isEmpty())
            return;
        for (const QString& t : orderTitles)
            searchLabels << t + ':';
    }
};

} // namespace vidoraw
