/*
 * Tests the filter builder TfFilterd and the saved filters, working on the FilterFixture's people
 * list. The helpers fill the builder's grid rows through its grid commands and the TfKonst and
 * TfKoddom value dialogs. The tests then compare the part written on each row, the whole
 * expression in eFilter, the records the people table keeps once filtered, and what is stored
 * among the saved filters. As in the browse tests, every dialog is answered by a script queued on
 * f.ui before the call that opens it, and answers to questions are queued in the order they are
 * asked.
 */
#include "filterfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// Column 1 of the builder grid holds field names, column 0 their descriptions and column 2 the
// part written. Returns -1 when no row carries the field.
int RowOf(TfFilterd& b, const QString& field) {
    for (int r = 0; r < b.sgFilter->rowCount(); ++r)
        if (b.sgFilter->item(r, 1)->text() == field)
            return r;
    return -1;
}

// Returns "?" for a field without a row, so a missing field shows up in a comparison instead of
// causing a null item access.
QString PartOf(TfFilterd& b, const QString& field) {
    const int r = RowOf(b, field);
    return r < 0 ? QString("?") : b.sgFilter->item(r, 2)->text();
}

// In the builder: the operator on the row of field, with value typed into "Konštanta"
// (ok false: "Späť" there).
void Condition(FilterFixture& f, TfFilterd& b, const QString& field, const QString& op,
               const QString& value, bool ok = true) {
    // The command acts on the current row, so the row is chosen first. The value dialog's script
    // is queued before the trigger that opens that dialog.
    b.sgFilter->setCurrentCell(RowOf(b, field), 0);
    f.ui.queueDialog([value, ok](QDialog& d) {
        auto& k = As<TfKonst>(d);
        QCOMPARE(k.windowTitle(), QString("Konštanta"));
        k.eKonst->setText(value);
        ok ? k.pressOk() : k.pressBack();
    });
    // The action is looked up by its text among the grid commands; if none is found, the check
    // fails and shows the operator's name.
    QAction* a = Command(b.gridCommands, op);
    QVERIFY2(a, qPrintable(op));
    a->trigger();
}

void Interval(FilterFixture& f, TfFilterd& b, const QString& field, const QString& from,
              const QString& to) {
    b.sgFilter->setCurrentCell(RowOf(b, field), 0);
    f.ui.queueDialog([from, to](QDialog& d) {
        auto& k = As<TfKoddom>(d);
        k.eOd->setText(from);
        k.eDo->setText(to);
        k.pressOk();
    });
    // Same order of steps as Condition: choose the row, queue the script that fills both ends of
    // the interval, then trigger the interval command.
    Command(b.gridCommands, "V intervale od - do")->trigger();
}

// "&Nový filter" on the people's list with the builder run by script; save answers the
// question whether to keep the filter.
void NewPeopleFilter(FilterFixture& f, std::function<void(TfFilterd&)> script, int save = 0) {
    f.ui.queueDialog([&f, script, save](QDialog& d) {
        auto& b = As<TfFilterd>(d);
        QCOMPARE(b.windowTitle(), QString("Filter"));
        script(b);
        // A script that has already closed the builder, with pressBack or its own pressOk, skips
        // this step. Otherwise the save question is answered with save before OK; 1 keeps the
        // filter among the saved ones, as savedPickedAndReapplied checks.
        if (b.isVisible()) {
            f.ui.queueAnswer(save);
            b.pressOk();
        }
    });
    // Opens the builder modally on the people module; the queued script runs inside this call.
    NewFilter(f.people(), nullptr);
}

} // namespace

class TestFilters : public QObject {
    Q_OBJECT
private slots:
    void builderOffersTheListsFields();
    void conditions_data();
    void conditions();
    void rowsAndConnectives();
    void cancelledValueAndDelete();
    void readBack_data();
    void readBack();
    void tooLongIsNeitherSavedNorCut();
    void savedPickedAndReapplied();
    void savedFilterEditedAndCopied();
    void placeholders_data();
    void placeholders();
    void filterState_data();
    void filterState();
    void fieldTypes_data();
    void fieldTypes();
    void browserCaptionAndButton();
    void conditionsFromTheKeyboard();
};

void TestFilters::builderOffersTheListsFields() {
    FilterFixture f;
    QStringList described, fields;
    QString key;
    NewPeopleFilter(f, [&](TfFilterd& b) {
        key = b.cbTabulka->currentText();
        // The list key box is disabled, so the builder offers only the fields of the list it was
        // opened from.
        QVERIFY(!b.cbTabulka->isEnabled());
        for (int r = 0; r < b.sgFilter->rowCount(); ++r) {
            described << b.sgFilter->item(r, 0)->text();
            fields << b.sgFilter->item(r, 1)->text();
        }
        QCOMPARE(b.cbRiadok->currentText(), QString("a"));
        QCOMPARE(b.cbRiadky->currentText(), QString("a"));
        // Back closes the builder before NewPeopleFilter can press OK, so no save question is
        // answered.
        b.pressBack();
    });
    QCOMPARE(key, kPeopleKey);
    QCOMPARE(described, (QStringList{"Priezvisko", "Obec", "Dátum narodenia", "Počet", "Cena"}));
    QCOMPARE(fields, (QStringList{"PRIEZ", "OBEC", "DATNAR", "POCET", "CENA"}));
    // Back leaves the list as it was.
    QVERIFY(!f.people().table().isFiltered());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::conditions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op"); // "od-do": the interval
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QList<int>>("codes");
    // Text values are quoted, and an inner quote is doubled, so O'Neil becomes 'O''Neil'. Numbers
    // stay bare and keep their comma. Dates are trimmed and their slashes or dashes become dots,
    // and a date left empty becomes 01.01.1900.
    QTest::newRow("text =") << "PRIEZ" << "=" << "Novák" << "" << "(PRIEZ = 'Novák')"
                            << QList<int>{1};
    QTest::newRow("text <>") << "PRIEZ" << "<>" << "Novák" << "" << "(PRIEZ <> 'Novák')"
                             << QList<int>{2, 3, 4};
    QTest::newRow("text with a quote") << "PRIEZ" << "=" << "O'Neil" << ""
                                       << "(PRIEZ = 'O''Neil')" << QList<int>{4};
    QTest::newRow("text >") << "OBEC" << ">" << "Nitra" << "" << "(OBEC > 'Nitra')"
                            << QList<int>{2, 4};
    QTest::newRow("date >= with slashes") << "DATNAR" << ">=" << " 1/1/1960 " << ""
                                          << "(DATNAR >= '1.1.1960')" << QList<int>{2, 3};
    QTest::newRow("date < nothing typed") << "DATNAR" << "<" << "" << ""
                                          << "(DATNAR < '01.01.1900')" << QList<int>{};
    QTest::newRow("whole number <=") << "POCET" << "<=" << "0" << "" << "(POCET <= 0)"
                                     << QList<int>{2, 4};
    QTest::newRow("decimal with comma >") << "CENA" << ">" << "1,5" << "" << "(CENA > 1,5)"
                                          << QList<int>{2, 3};
    QTest::newRow("decimal <") << "CENA" << "<" << "2" << "" << "(CENA < 2)"
                               << QList<int>{1, 4};
    // An interval writes two conditions joined by a spaced " and " inside a single part, with both
    // ends taken as typed and normalised like single values.
    QTest::newRow("text interval") << "PRIEZ" << "od-do" << "K" << "Nováka"
                                   << "(PRIEZ >= 'K') and (PRIEZ <= 'Nováka')"
                                   << QList<int>{1, 3};
    QTest::newRow("date interval") << "DATNAR" << "od-do" << "1.1.1950" << "31-12-1960"
                                   << "(DATNAR >= '1.1.1950') and (DATNAR <= '31.12.1960')"
                                   << QList<int>{1, 3};
    QTest::newRow("number interval") << "POCET" << "od-do" << "1" << "2"
                                     << "(POCET >= 1) and (POCET <= 2)" << QList<int>{1};
}

// Each operator and field type: the part written, and the records the applied filter keeps.
void TestFilters::conditions() {
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(QString, part);
    QFETCH(QList<int>, codes);
    FilterFixture f;
    QString written, expression;
    NewPeopleFilter(f, [&](TfFilterd& b) {
        if (op == "od-do")
            Interval(f, b, field, value, value2);
        else
            Condition(f, b, field, op, value);
        written = PartOf(b, field);
        expression = b.eFilter->text();
        // The name typed here is expected as the list's filterDescription once NewPeopleFilter
        // answers the save question with 0 and presses OK.
        b.eNazov->setText("Skúška");
    });
    QCOMPARE(written, part);
    // eFilter wraps the single row's part in one more pair of parentheses.
    QCOMPARE(expression, "(" + part + ")");
    TfLudiad& m = f.people();
    QVERIFY(m.table().isFiltered());
    QCOMPARE(m.table().filterText(), expression);
    QCOMPARE(m.filterDescription, QString("Skúška"));
    QCOMPARE(Codes(m.table()), codes);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::rowsAndConnectives() {
    FilterFixture f;
    QString expression;
    NewPeopleFilter(f, [&](TfFilterd& b) {
        Condition(f, b, "PRIEZ", "=", "Novák");
        QCOMPARE(PartOf(b, "PRIEZ"), QString("(PRIEZ = 'Novák')"));
        // The row connective applies to the next condition added on the same row. The second PRIEZ
        // condition is appended to the first as ")or(" with no spaces, and eFilter wraps the whole
        // row in parentheses.
        b.cbRiadok->setCurrentText("alebo");
        Condition(f, b, "PRIEZ", "=", "Nováková");
        QCOMPARE(PartOf(b, "PRIEZ"), QString("(PRIEZ = 'Novák')or(PRIEZ = 'Nováková')"));
        QCOMPARE(b.eFilter->text(), QString("((PRIEZ = 'Novák')or(PRIEZ = 'Nováková'))"));
        // A second row is joined with "and" because the rows connective is still "a". Its interval
        // keeps the spaced " and " inside its own part.
        Interval(f, b, "DATNAR", "1.1.1950", "31.12.1960");
        expression = b.eFilter->text();
    });
    QCOMPARE(expression, QString("((PRIEZ = 'Novák')or(PRIEZ = 'Nováková'))and((DATNAR >= "
                                 "'1.1.1950') and (DATNAR <= '31.12.1960'))"));
    QCOMPARE(Codes(f.people().table()), QList<int>{1});

    // "alebo" between the rows joins them by "or", also when chosen after the rows were made.
    NewPeopleFilter(f, [&](TfFilterd& b) {
        Condition(f, b, "OBEC", "=", "Žilina");
        Condition(f, b, "POCET", ">", "4");
        // Changing the rows connective after both rows exist rewrites the expression with "or"
        // between them.
        b.cbRiadky->setCurrentText("alebo");
        expression = b.eFilter->text();
    });
    QCOMPARE(expression, QString("((OBEC = 'Žilina'))or((POCET > 4))"));
    QCOMPARE(Codes(f.people().table()), (QList<int>{3, 4}));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::cancelledValueAndDelete() {
    FilterFixture f;
    QStringList seen;
    NewPeopleFilter(f, [&](TfFilterd& b) {
        Condition(f, b, "OBEC", "=", "Nitra");
        // Back in the value dialog leaves both the OBEC row and the expression as they were.
        Condition(f, b, "OBEC", "<>", "Trnava", false);
        seen << PartOf(b, "OBEC") << b.eFilter->text();
        Condition(f, b, "CENA", ">", "1");
        // Condition left the CENA row current, so this delete clears only that row, and the
        // expression falls back to the OBEC row alone.
        Command(b.gridCommands, "&Zmaž")->trigger(); // on the row of CENA
        seen << PartOf(b, "CENA") << b.eFilter->text();
        // A delete on a row that is already empty leaves the expression unchanged.
        Command(b.gridCommands, "&Zmaž")->trigger(); // already empty
        seen << b.eFilter->text();
    });
    QCOMPARE(seen, (QStringList{"(OBEC = 'Nitra')", "((OBEC = 'Nitra'))", "",
                                "((OBEC = 'Nitra'))", "((OBEC = 'Nitra'))"}));
    QCOMPARE(Codes(f.people().table()), (QList<int>{1, 3}));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::readBack_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("parts"); // PRIEZ, OBEC, CENA
    QTest::addColumn<QString>("rowsConnective");
    QTest::addColumn<QStringList>("notices");
    const QString why = "Nepredpokladaná cesta pri rozložení filtra! ";
    // A malformed expression gives one notice naming the fault, plus whatever parts could be read.
    // Without the closing parenthesis, only PRIEZ is read. The unknown field XYZ is skipped while
    // CENA is still read. An "=" without spaces yields no parts. Text not in the ((...)) form
    // yields neither parts nor a notice.
    QTest::newRow("two rows") << "((PRIEZ = '1'))and((OBEC = '2'))"
                              << QStringList{"(PRIEZ = '1')", "(OBEC = '2')", ""} << "a"
                              << QStringList{};
    QTest::newRow("rows joined by or")
        << "((PRIEZ = 'a')or(PRIEZ = 'b'))or((CENA >= 1) and (CENA <= 2))"
        << QStringList{"(PRIEZ = 'a')or(PRIEZ = 'b')", "", "(CENA >= 1) and (CENA <= 2)"}
        << "alebo" << QStringList{};
    QTest::newRow("no end") << "((PRIEZ = '1'))and((OBEC = '2')"
                            << QStringList{"(PRIEZ = '1')", "", ""} << "a"
                            << QStringList{why + "Nenašiel som koniec časti!"};
    QTest::newRow("unknown field") << "((XYZ = '1'))and((CENA > 1))"
                                   << QStringList{"", "", "(CENA > 1)"} << "a"
                                   << QStringList{why + "Nenašiel som meno poľa!"};
    QTest::newRow("no separator") << "((PRIEZ='1'))" << QStringList{"", "", ""} << "a"
                                  << QStringList{why + "Nenašiel som oddeľovač"};
    QTest::newRow("typed by hand") << "PRIEZ = 'Novák'" << QStringList{"", "", ""} << "a"
                                   << QStringList{};
}

// An expression read back into the rows; building again gives the same text.
void TestFilters::readBack() {
    QFETCH(QString, expression);
    QFETCH(QStringList, parts);
    QFETCH(QString, rowsConnective);
    QFETCH(QStringList, notices);
    FilterFixture f;
    // Stores the expression as saved filter 1 for the people list; editing that record is what
    // opens the builder below.
    f.storeFilter(1, kPeopleKey, "Uložený", expression);
    QStringList read;
    QString connective, rebuilt;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfFilterd>(d);
        read << PartOf(b, "PRIEZ") << PartOf(b, "OBEC") << PartOf(b, "CENA");
        connective = b.cbRiadky->currentText();
        QCOMPARE(b.eFilter->text(), expression);
        QCOMPARE(b.eNazov->text(), QString("Uložený"));
        // Forms eFilter again from the rows just read, which makes the round trip checked at the
        // end.
        b.rebuildExpression();
        rebuilt = b.eFilter->text();
        b.pressBack();
    });
    TfNastavd& saved = f.saved();
    QVERIFY(FindByKey(saved.table(), "KOD", 1));
    // The script ends with pressBack, so editing is expected to answer 0.
    QCOMPARE(saved.EditRecord(), 0);
    QCOMPARE(read, parts);
    QCOMPARE(connective, rowsConnective);
    QCOMPARE(f.ui.takeNoticeTexts(), notices);
    // Rebuilding is compared only when no notice came and the text is in the ((...)) form.
    if (notices.isEmpty() && expression.startsWith("(("))
        QCOMPARE(rebuilt, expression);
}

void TestFilters::tooLongIsNeitherSavedNorCut() {
    FilterFixture f;
    // ((PRIEZ = '...')) with 241 letters: 255 characters.
    const QString value(241, QChar(u'x'));
    QStringList notices;
    NewPeopleFilter(f, [&](TfFilterd& b) {
        Condition(f, b, "PRIEZ", "=", value);
        // A notice is already expected while building, so it is collected here before OK is
        // pressed.
        QCOMPARE(b.eFilter->text().size(), 255);
        notices << f.ui.takeNoticeTexts();
        // Saving it is refused, the builder stays open; back gives up.
        f.ui.queueAnswer(1);
        b.pressOk();
        QVERIFY(b.isVisible());
        notices << f.ui.takeNoticeTexts();
        b.pressBack();
    });
    QCOMPARE(notices, (QStringList{"Filter je pridlhý", "Filter je pridlhý"}));
    // Neither stored among the saved filters nor applied to the list.
    QVERIFY(IsTableEmpty(f.saved().table()));
    QVERIFY(!f.people().table().isFiltered());
    // One character less is kept as it is.
    NewPeopleFilter(
        f, [&](TfFilterd& b) { Condition(f, b, "PRIEZ", "=", value.left(240)); }, 1);
    QCOMPARE(f.saved().table().field("FILTER").asString(), "((PRIEZ = '" + value.left(240) + "'))");
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::savedPickedAndReapplied() {
    FilterFixture f;
    // A saved filter of another list takes code 1. The one saved next therefore takes code 2, and
    // this one must be left out of the people list's pick list.
    f.storeFilter(1, "INY", "Iný zoznam", "(NAZOV = 'x')");
    NewPeopleFilter(
        f,
        [&](TfFilterd& b) {
            Condition(f, b, "OBEC", "=", "Nitra");
            b.eNazov->setText("Z Nitry");
        },
        1);
    QCOMPARE(f.ui.questions, QStringList{"Mám uložiť filter pre možnosť ďalšieho použitia?"});
    Table& saved = f.saved().table();
    QVERIFY(FindByKey(saved, "KOD", 2));
    QCOMPARE(saved.field("TABULKA").asString(), kPeopleKey);
    QCOMPARE(saved.field("POPIS").asString(), QString("Z Nitry"));
    QCOMPARE(saved.field("FILTER").asString(), QString("((OBEC = 'Nitra'))"));

    TfLudiad& m = f.people();
    QObject owner;
    // Called with no browser. Zruš filter is expected to turn the filter off, clear the
    // description and bring back all four codes.
    Command(m.filterCommands(nullptr, &owner), "&Zruš filter")->trigger();
    QVERIFY(!m.table().isFiltered());
    QCOMPARE(m.filterDescription, QString());
    QCOMPARE(Codes(m.table()), (QList<int>{1, 2, 3, 4}));

    // Picked from the saved filters of this list only.
    QStringList listed;
    QString heading;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        heading = b.extraHeading;
        for (int r = 0; r < b.model->rowCount(); ++r)
            listed << b.model->data(b.model->index(r, 2), Qt::DisplayRole).toString();
        b.commandPick();
    });
    Command(m.filterCommands(nullptr, &owner), "&Výber z existujúcich")->trigger();
    QCOMPARE(heading, "Filtre pre tabuľku : " + kPeopleKey);
    QCOMPARE(listed, QStringList{"Z Nitry"});
    QCOMPARE(m.table().filterText(), QString("((OBEC = 'Nitra'))"));
    QCOMPARE(m.filterDescription, QString("Z Nitry"));
    QCOMPARE(Codes(m.table()), (QList<int>{1, 3}));

    // Back in the pick list changes nothing.
    f.ui.queueDialog([](QDialog& d) { As<TfBrowse>(d).commandBack(); });
    Command(m.filterCommands(nullptr, &owner), "&Výber z existujúcich")->trigger();
    QCOMPARE(Codes(m.table()), (QList<int>{1, 3}));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::savedFilterEditedAndCopied() {
    FilterFixture f;
    f.storeFilter(1, kPeopleKey, "Nitra", "((OBEC = 'Nitra'))");
    TfNastavd& saved = f.saved();
    Table& t = saved.table();
    // The filter menu set the table of field types; the saved list opens from there.
    f.people();
    dynamic_cast<TfFilterd*>(f.app.registry.module(module::kFilter))->typeTable = kPeopleKey;

    QVERIFY(FindByKey(t, "KOD", 1));
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfFilterd>(d);
        // The builder opens on the saved expression, so the POCET row is added beside OBEC and
        // joined by the default "a".
        Condition(f, b, "POCET", ">", "1");
        b.eNazov->setText("Nitra, viac kusov");
        f.ui.queueAnswer(1);
        b.pressOk();
    });
    // EditRecord answers 1 and the count stays at 1: the record was rewritten in place, not added.
    QCOMPARE(saved.EditRecord(), 1);
    QCOMPARE(t.recordCount(), 1);
    QVERIFY(FindByKey(t, "KOD", 1));
    QCOMPARE(t.field("FILTER").asString(), QString("((OBEC = 'Nitra'))and((POCET > 1))"));
    QCOMPARE(t.field("POPIS").asString(), QString("Nitra, viac kusov"));

    // A copy through the builder is a new saved filter.
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfFilterd>(d);
        b.eNazov->setText("Kópia");
        f.ui.queueAnswer(1);
        b.pressOk();
    });
    // The copy also runs through the builder; it takes the next free code 2 and carries the edited
    // expression.
    QCOMPARE(saved.CopyRecord(), 1);
    QCOMPARE(t.recordCount(), 2);
    QVERIFY(FindByKey(t, "KOD", 2));
    QCOMPARE(t.field("FILTER").asString(), QString("((OBEC = 'Nitra'))and((POCET > 1))"));

    // A copy through the form: list key and expression typed by hand, then read-only again.
    QObject owner;
    bool editable = false;
    // The form copy proposes code 3 and leaves the list key and the expression writable while it
    // is open; afterwards those fields of the form are read-only again.
    f.ui.queueDialog([&](QDialog& d) {
        auto& form = As<TfNastavd>(d);
        editable = !form.eTabulka->isReadOnly() && !form.eFilter->isReadOnly();
        QCOMPARE(form.eKod->text(), QString("3"));
        // An expression with a placeholder, typed by hand, is expected to be stored exactly as
        // typed.
        form.eFilter->setText("(OBEC = $OBEC)");
        form.ePopis->setText("Podľa obce");
        form.pressOk();
    });
    Command(saved.otherCommands(nullptr, &owner), "Kópia cez formulár")->trigger();
    QVERIFY(editable);
    QVERIFY(saved.eTabulka->isReadOnly() && saved.eFilter->isReadOnly());
    QVERIFY(FindByKey(t, "KOD", 3));
    QCOMPARE(t.field("FILTER").asString(), QString("(OBEC = $OBEC)"));
    QCOMPARE(t.field("TABULKA").asString(), kPeopleKey);

    // Adding directly is refused: AddRecord answers 0 and shows a notice.
    QCOMPARE(saved.AddRecord(), 0);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Pridávanie záznamov tu nie je možné."});
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::placeholders_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("answer"); // "<späť>": "Späť" in the prompt
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QList<int>>("codes");
    // A $ name in the saved text opens a TfRetazec prompt whose caption follows the name (Obec,
    // Okres). The answer is trimmed, quoted with inner quotes doubled, and put in place of every
    // occurrence. Back puts in an empty string, which matches no record.
    QTest::newRow("municipality") << "(OBEC = $OBEC)" << "Nitra" << "Obec" << "(OBEC = 'Nitra')"
                                  << QList<int>{1, 3};
    QTest::newRow("every occurrence")
        << "(OBEC = $OBEC) or (PRIEZ = $OBEC)" << "Nováková" << "Obec"
        << "(OBEC = 'Nováková') or (PRIEZ = 'Nováková')" << QList<int>{2};
    QTest::newRow("district") << "(OBEC = $OKRES)" << " Trnava " << "Okres"
                              << "(OBEC = 'Trnava')" << QList<int>{2};
    QTest::newRow("quote in the answer") << "(PRIEZ = $OBEC)" << "O'Neil" << "Obec"
                                         << "(PRIEZ = 'O''Neil')" << QList<int>{4};
    QTest::newRow("back") << "(OBEC = $OKRES)" << "<späť>" << "Okres" << "(OBEC = '')"
                          << QList<int>{};
    // Without a $ name no prompt opens, and the caption stays empty.
    QTest::newRow("none") << "(CENA > 2)" << "" << "" << "(CENA > 2)" << QList<int>{3};
}

void TestFilters::placeholders() {
    QFETCH(QString, saved);
    QFETCH(QString, answer);
    QFETCH(QString, caption);
    QFETCH(QString, applied);
    QFETCH(QList<int>, codes);
    FilterFixture f;
    f.storeFilter(1, kPeopleKey, "S otázkou", saved);
    // Picks the single saved filter of the people list from the pick list.
    f.ui.queueDialog([](QDialog& d) { As<TfBrowse>(d).commandPick(); });
    QString asked;
    // Queued only when a prompt is expected. It comes second, because the prompt opens after the
    // pick.
    if (!caption.isEmpty())
        f.ui.queueDialog([&](QDialog& d) {
            auto& r = As<TfRetazec>(d);
            asked = r.windowTitle();
            if (answer == "<späť>") {
                r.pressBack();
            } else {
                r.eRetazec->setText(answer);
                r.pressOk();
            }
        });
    TfLudiad& m = f.people();
    QObject owner;
    Command(m.filterCommands(nullptr, &owner), "&Výber z existujúcich")->trigger();
    QCOMPARE(asked, caption);
    QCOMPARE(m.table().filterText(), applied);
    QCOMPARE(Codes(m.table()), codes);
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestFilters::filterState_data() {
    QTest::addColumn<QString>("how"); // "", "text", "code"
    QTest::addColumn<QString>("notice");
    // The notice shows the filter text, the description and the OnFilterRecord state. A filter by
    // code leaves the text empty and reports "=Ano".
    QTest::newRow("none") << "" << "Reťazec: \"\" Popis: \"\" OnFilterRecord: \"Nie\"";
    QTest::newRow("expression") << "text"
                                << "Reťazec: \"CENA > 2\" Popis: \"Drahé\" OnFilterRecord: \"Nie\"";
    QTest::newRow("by code") << "code" << "Reťazec: \"\" Popis: \"Párne\" OnFilterRecord: \"=Ano\"";
}

void TestFilters::filterState() {
    QFETCH(QString, how);
    QFETCH(QString, notice);
    FilterFixture f;
    TfLudiad& m = f.people();
    if (how == "text")
        QVERIFY(m.applyFilterText("CENA > 2", "Drahé"));
    else if (how == "code")
        m.applyFilterByCode([](Table& t) { return t.field("KOD").asInteger() % 2 == 0; }, "Párne");
    QObject owner;
    // Exactly one information notice titled "Oznam" is expected for each case.
    Command(m.filterCommands(nullptr, &owner), "&Filtrovací reťazec")->trigger();
    const QList<RecordedNotice> shown = f.ui.takeNotices();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QString("Oznam"));
    QCOMPARE(shown[0].kind, NoticeKind::Information);
    QCOMPARE(shown[0].text, notice);
}

void TestFilters::fieldTypes_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("size");
    // Table and field names match whatever their case. A name with an extension, such as TITUL.DB,
    // does not match. NAZOV, a field of the fruit table, is not found under TITUL.
    QTest::newRow("text, any case") << "titul" << "priez" << true << "A" << 30;
    QTest::newRow("date") << "TITUL" << "DATNAR" << true << "D" << 0;
    QTest::newRow("another module's table") << "OKRES" << "CENA" << true << "F" << 0;
    QTest::newRow("no such field") << "TITUL" << "NAZOV" << false << "" << 0;
    QTest::newRow("no such table") << "TITUL.DB" << "PRIEZ" << false << "" << 0;
}

void TestFilters::fieldTypes() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(bool, found);
    QFETCH(QString, type);
    QFETCH(int, size);
    FilterFixture f;
    // Both modules are opened before the lookup.
    f.people();
    f.fruit();
    char t = 0;
    int s = 0;
    // The type and size are compared only when the field is reported found.
    QCOMPARE(FindFieldType(f.app, table, field, t, s), found);
    if (found) {
        QCOMPARE(QString(QChar(t)), type);
        QCOMPARE(s, size);
    }
}

// The browser's caption says whether a filter is on; the filter menu works from the list.
void TestFilters::browserCaptionAndButton() {
    FilterFixture f;
    TfLudiad& m = f.people();
    // Enables the Filter button, which the fruit list in the browse tests leaves disabled.
    m.filtersAllowed = true;
    TfBrowse browser(f.app);
    QStringList captions;
    QList<int> rows;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        QVERIFY(b.button(TfBrowse::sFilter)->isEnabled());
        QObject owner;
        // Built for this browser, every command in the menu is expected to be enabled.
        const QList<QAction*> menu = m.filterCommands(&b, &owner);
        for (QAction* a : menu)
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        f.ui.queueDialog([&](QDialog& builder) {
            auto& bb = As<TfFilterd>(builder);
            Condition(f, bb, "POCET", "=", "0");
            f.ui.queueAnswer(0);
            bb.pressOk();
        });
        Command(menu, "&Nový filter")->trigger();
        // With the filter on, the caption gains " - Použitý filter" and the model shows the 2 rows
        // kept. After Zruš filter, the plain caption and all 4 rows return.
        captions << b.windowTitle();
        rows << b.model->rowCount();
        Command(menu, "&Zruš filter")->trigger();
        captions << b.windowTitle();
        rows << b.model->rowCount();
        b.commandBack();
    });
    browser.Browse(kPeople, TfBrowse::DefaultButtons(), false);
    QCOMPARE(captions, (QStringList{"Zoznam ľudí - Použitý filter", "Zoznam ľudí"}));
    QCOMPARE(rows, (QList<int>{2, 4}));
    QVERIFY(f.ui.verifyNoSurprises());
}

// The conditions of the grid's menu are reached with Shift+F10 on a row, as the line under
// the grid says.
void TestFilters::conditionsFromTheKeyboard() {
    FilterFixture f;
    QStringList offered;
    NewPeopleFilter(f, [&](TfFilterd& b) {
        QVERIFY(b.lKlavesy->isVisible());
        QVERIFY(b.lKlavesy->text().contains("Shift+F10"));
        b.sgFilter->setFocus();
        b.sgFilter->setCurrentCell(0, 0);
        // The popup opens inside keyClick, so the timer is set first to read its entries and close
        // it. If no popup is up, offered stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : m->actions())
                    if (!a->isSeparator())
                        offered << a->text();
                m->close();
            }
        });
        QTest::keyClick(b.sgFilter, Qt::Key_F10, Qt::ShiftModifier);
    });
    // The same operators and delete command that Condition, Interval and cancelledValueAndDelete
    // trigger by their text.
    QCOMPARE(offered, QStringList({"=", "<>", ">", ">=", "<", "<=", "V intervale od - do", "&Zmaž"}));
}

VIDORAW_TEST(TestFilters)
#include "test_filters.moc"
