/*
 * Menu actions for a list's filter: build a new filter, pick a saved one, or show the current one.
 * NewFilter and PickSavedFilter both first record the browser on the form and set up the filter
 * builder module for the form's list key and table. They then pass the chosen expression and
 * description to the form's applyFilterText. When they get that far, they refresh the browser's
 * buttons.
 */
#include "framework/filtermenu.h"

#include "core/interaction.h"
#include "framework/filterd.h"
#include "framework/filterdialogs.h"
#include "framework/filtertext.h"
#include "framework/tfbrowse.h"

namespace vidoraw {

namespace {

// The builder set up for the list of form; nullptr when the program has none.
TfFilterd* BuilderFor(TfDbForm& form) {
    // A missing builder module, or a table that fails to open on either side, gives nullptr, and
    // the callers then do nothing.
    auto* builder = dynamic_cast<TfFilterd*>(form.app().registry.module(module::kFilter));
    if (!builder || !builder->OpenTable() || !form.OpenTable())
        return nullptr;
    // Only the part of the table name before the first dot is passed, so "poukaz.dbf" gives
    // "poukaz". A name without a dot is passed whole.
    builder->setUp(form.listKey(), form.table().tableName().section(QLatin1Char('.'), 0, 0),
                   QString(), QString(), TfFilterd::SaveMode::Add);
    return builder;
}

} // namespace

void NewFilter(TfDbForm& form, TfBrowse* browser) {
    form.ownerBrowser = browser;
    TfFilterd* builder = BuilderFor(form);
    if (!builder)
        return;
    // Only an accepted builder changes the form's filter; a rejected one still refreshes the
    // buttons below.
    if (builder->showBuilder(browser) == QDialog::Accepted)
        form.applyFilterText(builder->expression, builder->description);
    if (browser)
        browser->UpdateButtons();
}

void PickSavedFilter(TfDbForm& form, TfBrowse* browser) {
    form.ownerBrowser = browser;
    AppContext& app = form.app();
    // Sets up the builder the same way NewFilter does, and stops when the filter module or the
    // tables are unavailable.
    if (!BuilderFor(form))
        return;
    auto* saved = dynamic_cast<TfDbForm*>(app.registry.module(module::kNastav));
    if (!saved || !saved->OpenTable())
        return;
    const QString key = form.listKey();
    Table& filters = saved->table();
    // The saved-filter table is unfiltered before its filter text changes. It is then filtered to
    // the rows whose TABULKA equals the list key, which FilterValue quotes as text. A rejected
    // filter text ends the action.
    filters.setFiltered(false);
    if (!filters.setFilterText(QStringLiteral("TABULKA = ") +
                               FilterValue(FilterValueKind::Text, key)))
        return;
    filters.setFiltered(true);
    // The cursor starts on the first matching row.
    filters.first();
    TfBrowse picker(app, browser ? static_cast<QWidget*>(browser) : app.mainWindow);
    picker.extraHeading = QStringLiteral("Filtre pre tabuľku : ") + key;
    // A true result means a row was picked. The expression and description are then read from the
    // current row of the saved-filter table.
    if (picker.Browse(module::kNastav, TfBrowse::DefaultButtons(), true)) {
        QString expression = filters.field(QStringLiteral("FILTER")).asString();
        const QString description = filters.field(QStringLiteral("POPIS")).asString();
        const QString obec = QStringLiteral("$OBEC");
        const QString okres = QStringLiteral("$OKRES");
        // Only one placeholder is asked for: $OBEC when present, else $OKRES. A cancelled prompt
        // hands an empty text to ReplacePlaceholder.
        if (expression.contains(obec))
            expression = ReplacePlaceholder(
                expression, obec,
                AskText(app, browser, QStringLiteral("Obec"), QStringLiteral("Obec:")));
        else if (expression.contains(okres))
            expression = ReplacePlaceholder(
                expression, okres,
                AskText(app, browser, QStringLiteral("Okres"), QStringLiteral("Okres:")));
        form.applyFilterText(expression, description);
    }
    if (browser)
        browser->UpdateButtons();
}

// Builds one line such as Reťazec: "X" Popis: "Y" OnFilterRecord: "Nie", with each value in double
// quotes. filterByCode shows as =Ano or Nie.
QString FilterStateText(TfDbForm& form) {
    const QChar q = QLatin1Char('"');
    return QStringLiteral("Reťazec: ") + q + form.userFilterText() + q +
           QStringLiteral(" Popis: ") + q + form.filterDescription + q +
           QStringLiteral(" OnFilterRecord: ") + q +
           (form.filterByCode ? QStringLiteral("=Ano") : QStringLiteral("Nie")) + q;
}

void ShowFilterText(TfDbForm& form, TfBrowse* browser) {
    ShowNotice(QStringLiteral("Oznam"), FilterStateText(form), NoticeKind::Information, browser);
}

} // namespace vidoraw
