/*
 * Tests how the fruit list's browse window takes its column layout from stored view records, and
 * how the view editor is driven and checked. The records set each column's position, hidden state,
 * title, width and alignment. Captions come from printed titles, form labels or list field titles.
 * Each test builds a FrameworkFixture and loads the fruit list. It then queues callbacks on f.ui
 * that receive the dialogs shown while TfBrowse::Browse runs, and asserts after Browse returns.
 * The view editor is opened by commandSetView inside the browse callback, so its callback is
 * queued from within the browse's one, and queued answers are taken by the questions in the order
 * they come.
 */
#include "framework/formrows.h"
#include "framework/tablemodel.h"
#include "frameworkfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <QTableWidget>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// Stores view records of the fruit list directly: field, title, width, shown, alignment.
void StoreView(FrameworkFixture& f, const QList<QStringList>& rows) {
    // The registry must hold a TfPohladd under kPohlad for this cast; its table holds the view
    // records of every list.
    auto* views = static_cast<TfPohladd*>(f.app.registry.module(module::kPohlad));
    QVERIFY(views->OpenTable());
    Table& t = views->table();
    // Codes continue from the last stored KOD so each appended record gets a fresh key: with a
    // last code of 5, three rows get 6, 7 and 8.
    int code = int(LastValue(t, "KOD", "KOD"));
    // Each row needs five entries, mapped in order to POLE, POPIS, SIR, ZOBRAZ and ZAROVNAJ, under
    // the same UZIV and TAB keys that ViewRecord looks up.
    for (const QStringList& r : rows) {
        QVERIFY(t.append());
        t.field("KOD").setValue(double(++code));
        t.field("UZIV").setAsString("OBECNY");
        t.field("TAB").setAsString("OKRES");
        t.field("POLE").setAsString(r[0]);
        t.field("POPIS").setAsString(r[1]);
        t.field("SIR").setAsString(r[2]);
        t.field("ZOBRAZ").setAsString(r[3]);
        t.field("ZAROVNAJ").setAsString(r[4]);
        // A failing QVERIFY returns only from this helper, so the calling test goes on but is
        // already marked failed.
        QVERIFY(t.post());
    }
}

// POPIS, SIR, ZOBRAZ and ZAROVNAJ of the fruit list's view record for a field.
QStringList ViewRecord(FrameworkFixture& f, const QString& field) {
    auto* views = static_cast<TfPohladd*>(f.app.registry.module(module::kPohlad));
    QStringList values;
    // Not found answers an empty list, which is what the callers compare with.
    (void)LookupFieldsIn(views->table(), "UZIV;TAB;POLE", {"OBECNY", "OKRES", field},
                         {"POPIS", "SIR", "ZOBRAZ", "ZAROVNAJ"}, values);
    return values;
}

// Lists field names by on-screen position: logicalIndex maps visual place v to its model column,
// so a column moved to the front comes first. Hidden columns are still listed.
QStringList VisualOrder(QTableView& grid, TableModel& model) {
    QStringList out;
    for (int v = 0; v < model.columnCount(); ++v)
        out << model.fieldAt(grid.horizontalHeader()->logicalIndex(v));
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestViews : public QObject {
    Q_OBJECT
private slots:
    void applyMovesHidesAndTitles();
    void titlesWithoutAView();
    void columnCaptions_data();
    void columnCaptions();
    void captionsInARowOfBoxes();
    void longTextsShowTheirBeginning();
    void savedWhenAColumnWasResized();
    void hiddenColumnKeepsItsWidth();
    void editorFromTheKeyboard();
    void editorLooks();
    void cellTexts_data();
    void cellTexts();
    void editorChecks_data();
    void editorChecks();
};

void TestViews::applyMovesHidesAndTitles() {
    FrameworkFixture f;
    f.fruit();
    // The second record names a field the list does not have: the third still goes to 2.
    StoreView(f, {{"NAZOV", "Ovocie", "150", "A", "2"},
                  {"CHYBA", "Nič", "10", "A", "0"},
                  {"KOD", "Číslo", "40", "N", "0"}});
    QStringList order;
    bool kodHidden = false;
    QString title;
    int width = 0;
    // Values are copied out of the callback because a failing QCOMPARE inside it returns only from
    // the lambda. The checks after Browse decide the result.
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        order = VisualOrder(*b.grid, *b.model);
        kodHidden = b.grid->isColumnHidden(b.model->columnOf("KOD"));
        title = b.model->headerData(b.model->columnOf("NAZOV"), Qt::Horizontal, Qt::DisplayRole).toString();
        width = b.grid->columnWidth(b.model->columnOf("NAZOV"));
        // The mask drops vertical flags, so a stored alignment of "2" must give exactly horizontal
        // centring.
        QCOMPARE(b.model->alignment(b.model->columnOf("NAZOV")) & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        // Closing the browse window lets Browse return to the checks below.
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    // NAZOV and KOD take places 0 and 2 from their record order, and CENA, which has no record,
    // fills place 1. KOD stays listed because VisualOrder counts hidden columns.
    QCOMPARE(order, QStringList({"NAZOV", "CENA", "KOD"}));
    QVERIFY(kodHidden);
    QCOMPARE(title, QString("Ovocie"));
    QCOMPARE(width, 150);
}

// Without a view of the user's the columns carry the list's titles, not the field names.
void TestViews::titlesWithoutAView() {
    FrameworkFixture f;
    f.fruit();
    auto* m = static_cast<TfOvocied*>(f.app.registry.module(kFruit));
    // Titles are given in the list's column order KOD, NAZOV, CENA, with no printFields set.
    m->list.printTitles = {"Číslo", "Ovocie", "Cena za kus"};
    QStringList titles;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        for (int c = 0; c < b.model->columnCount(); ++c)
            titles << b.model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The title fits its column.
        const int c = b.model->columnOf("CENA");
        // The column must be at least as wide as the longest title measured in the grid's own
        // font.
        QVERIFY(b.grid->columnWidth(c) >= b.grid->fontMetrics().horizontalAdvance("Cena za kus"));
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(titles, (QStringList{"Číslo", "Ovocie", "Cena za kus"}));
}

void TestViews::columnCaptions_data() {
    QTest::addColumn<QStringList>("printFields");
    QTest::addColumn<QStringList>("printTitles");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    const QStringList fields{"KOD", "NAZOV", "CENA"};
    // The field is asked for in lower case, so the printed title is found regardless of case.
    QTest::newRow("printed title") << fields << QStringList{"Č.", "Ovocie", "Cena/kus"} << "nazov"
                                   << "Ovocie";
    QTest::newRow("form label without its colon") << QStringList() << QStringList() << "CENA"
                                                  << "Cena";
    QTest::newRow("code row") << QStringList() << QStringList() << "KOD" << "Kód";
    // An empty printed title does not count: the caption falls back to the form label, colon
    // stripped.
    QTest::newRow("empty printed title: the label")
        << fields << QStringList{"", "", ""} << "NAZOV" << "Názov";
    // A field neither printed nor on the form answers an empty caption.
    QTest::newRow("unknown field") << fields << QStringList{"Č.", "Ovocie", "Cena/kus"} << "INE"
                                   << "";
}
void TestViews::columnCaptions() {
    QFETCH(QStringList, printFields);
    QFETCH(QStringList, printTitles);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    FrameworkFixture f;
    f.fruit();
    auto* m = static_cast<TfOvocied*>(f.app.registry.module(kFruit));
    m->list.printFields = printFields;
    m->list.printTitles = printTitles;
    // Only the caption logic is exercised here; no browse window is opened.
    QCOMPARE(m->columnCaption(field), caption);
}

// Boxes sharing a form row: the first takes the row's label, one after a label that label, one
// after another box none (unless named), so the field name stays rather than a wrong title.
void TestViews::captionsInARowOfBoxes() {
    FrameworkFixture f;
    f.fruit();
    auto* m = static_cast<TfOvocied*>(f.app.registry.module(kFruit));
    auto* first = new QLineEdit(m);
    auto* second = new QLineEdit(m);
    auto* third = new QLineEdit(m);
    auto* named = new QLineEdit(m);
    named->setAccessibleName("Pohlavie");
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    // The spacing and the label lie between first and second, so second takes the nearest label
    // before it rather than the row's label.
    row->addSpacing(12);
    row->addWidget(new QLabel("Cudzí poistenec:", m));
    row->addWidget(second);
    row->addWidget(third);
    row->addWidget(named);
    // The form is expected to hold a QFormLayout. The row label's trailing colon is dropped in
    // first's caption.
    m->findChild<QFormLayout*>()->addRow("Rodné číslo:", row);
    m->bind(first, "PRVE");
    m->bind(second, "DRUHE");
    m->bind(third, "TRETIE");
    m->bind(named, "STVRTE");
    QCOMPARE(m->columnCaption("PRVE"), QString("Rodné číslo"));
    QCOMPARE(m->columnCaption("DRUHE"), QString("Cudzí poistenec"));
    // Third follows another box directly, so it has no caption.
    QCOMPARE(m->columnCaption("TRETIE"), QString());
    // An accessible name wins over the row position.
    QCOMPARE(m->columnCaption("STVRTE"), QString("Pohlavie"));
    // A field the form does not edit, titled by its list.
    m->list.fieldTitles.insert("CIASTKA", "Čiastka");
    // The lookup in fieldTitles ignores the case of the asked field.
    QCOMPARE(m->columnCaption("ciastka"), QString("Čiastka"));
}

// A box shows the beginning of a text longer than itself ("Dôvera…", not "…ôvera a.s."):
// a form's field as loaded, and a box the program fills.
void TestViews::longTextsShowTheirBeginning() {
    FrameworkFixture f;
    f.fruit();
    auto* m = static_cast<TfOvocied*>(f.app.registry.module(kFruit));
    QVERIFY(m->OpenTable());
    // The record with KOD 2 is the one whose name is "Hruška".
    QVERIFY(FindByKey(m->table(), "KOD", 2));
    m->LoadFields();
    QCOMPARE(m->eNazov->text(), QString("Hruška"));
    QCOMPARE(m->eNazov->cursorPosition(), 0);

    QWidget owner;
    FormRows rows(&owner);
    // Both boxes get the same label and text. One is filled before being made display-only and the
    // other after, so the cursor must end at 0 in either order.
    QLineEdit* filledFirst = rows.addRow("Poisťovňa:", 0, 8);
    filledFirst->setText("Dôvera zdravotná poisťovňa, a. s.");
    FormRows::makeDisplayOnly(filledFirst);
    QLineEdit* filledLater = rows.addRow("Poisťovňa:", 0, 8);
    FormRows::makeDisplayOnly(filledLater);
    filledLater->setText("Dôvera zdravotná poisťovňa, a. s.");
    QCOMPARE(filledFirst->cursorPosition(), 0);
    QCOMPARE(filledLater->cursorPosition(), 0);
}

void TestViews::savedWhenAColumnWasResized() {
    FrameworkFixture f;
    f.fruit();
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        // This first browse only resizes CENA and closes. The second browse reads the width back,
        // proving closing stored it.
        b.grid->setColumnWidth(b.model->columnOf("CENA"), 77);
        b.commandBack();
    });
    int width = 0;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        width = b.grid->columnWidth(b.model->columnOf("CENA"));
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    QCOMPARE(width, 77);
    auto* views = static_cast<TfPohladd*>(f.app.registry.module(module::kPohlad));
    // Three records for OKRES, one per column of the list, so the second closing updated records
    // instead of adding duplicates.
    QCOMPARE(CountEqual(views->table(), "TAB", "OKRES"), 3);
}

void TestViews::hiddenColumnKeepsItsWidth() {
    FrameworkFixture f;
    f.fruit();
    // KOD is stored hidden ("N") with width 40, and NAZOV shown with width 150.
    StoreView(f, {{"KOD", "Kód", "40", "N", "0"}, {"NAZOV", "Názov", "150", "A", "0"}});
    f.ui.queueDialog([](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        b.grid->setColumnWidth(b.model->columnOf("NAZOV"), 120); // saved on closing
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    // The hidden KOD record comes back unchanged after closing, so saving does not overwrite its
    // width or shown flag with the grid's state for a hidden column.
    QCOMPARE(ViewRecord(f, "KOD"), QStringList({"Kód", "40", "N", "0"}));
    QCOMPARE(ViewRecord(f, "NAZOV").value(1), QString("120"));
}

void TestViews::editorFromTheKeyboard() {
    FrameworkFixture f;
    f.fruit();
    // Keys go to the application's focus widget when there is one, otherwise to the dialog's own
    // focus widget, as a user's typing would.
    auto press = [](QDialog& d, Qt::Key key, const QString& text = QString()) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget() ? QApplication::focusWidget()
                                                                      : d.focusWidget(),
                            key, text, Qt::NoModifier);
    };
    QStringList cells, shown;
    // Answers are taken in order by the two Escape questions below.
    f.ui.queueAnswer(0); // Escape in the box: stay
    f.ui.queueAnswer(1); // Escape again: leave without keeping
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        f.ui.queueDialog([&](QDialog& e) {
            auto& editor = As<TfPohladd>(e);
            QTableWidget* g = editor.sgPohlad;
            // The editor must be the active window, or the application has no focus widget to
            // receive the keys.
            e.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&e));
            QCOMPARE(QApplication::focusWidget(), g);
            // Row 0 is the KOD field's row, as the record checked after Browse shows.
            QCOMPARE(g->currentColumn(), 1); // "Hlavička" of the first row
            // A typed letter opens the box with it; Enter keeps the text, on to "Šírka".
            press(e, Qt::Key_O, "O");
            QVERIFY(editor.eBunka->isVisible());
            QCOMPARE(editor.eBunka->text(), QString("O"));
            press(e, Qt::Key_V, "v");
            press(e, Qt::Key_Return);
            QVERIFY(!editor.eBunka->isVisible());
            QCOMPARE(g->item(0, 1)->text(), QString("Ov"));
            QCOMPARE(g->currentColumn(), 2);
            // Enter opens it with the cell's text; Escape asks, and only yes leaves.
            const QString width = g->item(0, 2)->text();
            press(e, Qt::Key_Return);
            QCOMPARE(editor.eBunka->text(), width);
            press(e, Qt::Key_5, "5");
            press(e, Qt::Key_Escape);
            QVERIFY(editor.eBunka->isVisible());
            press(e, Qt::Key_Escape);
            QVERIFY(!editor.eBunka->isVisible());
            // Leaving without keeping restores the width text, and the cursor still moves on to
            // the next column.
            QCOMPARE(g->item(0, 2)->text(), width);
            QCOMPARE(g->currentColumn(), 3);
            // "Ukáž": space and Enter toggle; a letter does nothing.
            press(e, Qt::Key_Space, " ");
            cells << g->item(0, 3)->text();
            press(e, Qt::Key_A, "a");
            cells << g->item(0, 3)->text();
            press(e, Qt::Key_Return);
            cells << g->item(0, 3)->text();
            // Toggling with Enter does not move to the next row.
            QCOMPARE(g->currentRow(), 0);
            // "Zarovnaj": Enter opens the drop-down on the cell's value (the code column
            // stands right), a choice is kept.
            press(e, Qt::Key_Right);
            press(e, Qt::Key_Return);
            QVERIFY(editor.cbZarovnaj->isVisible());
            // "Vpravo" is the text for value 1. The Down key then picks the next entry, "Na
            // stred", stored as "2".
            QCOMPARE(editor.cbZarovnaj->currentText(), QString("Vpravo"));
            press(e, Qt::Key_Down);
            press(e, Qt::Key_Return);
            QVERIFY(!editor.cbZarovnaj->isVisible());
            QCOMPARE(QApplication::focusWidget(), g);
            cells << g->item(0, 4)->text();
            shown << ViewCellText(4, g->item(0, 4)->text());
            // The edits appear in the stored KOD record after Browse, so they are kept by the time
            // the editor is gone.
            QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        });
        b.commandSetView();
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    // Space, letter and Enter gave "N", "N", "A", and the drop-down choice stored "2".
    QCOMPARE(cells, QStringList({"N", "N", "A", "2"}));
    QCOMPARE(shown, QStringList({"Na stred"}));
    // One question for each Escape: the first was answered 0 and stayed, the second 1 and left.
    QCOMPARE(f.ui.questions, QStringList({"Mám ukončiť editáciu bez uchovania?",
                                          "Mám ukončiť editáciu bez uchovania?"}));
    const QStringList kod = ViewRecord(f, "KOD");
    QCOMPARE(kod.value(0), QString("Ov"));
    QCOMPARE(kod.value(2), QString("A"));
    QCOMPARE(kod.value(3), QString("2"));
    QVERIFY(f.ui.verifyNoSurprises());
}

void TestViews::editorLooks() {
    FrameworkFixture f;
    f.fruit();
    // Two clearly different colours, so the row probes below tell the stripes apart.
    f.app.listColours.background1 = QColor(20, 200, 20);
    f.app.listColours.background2 = QColor(200, 20, 200);
    QPoint browserCentre, editorCentre;
    QColor first, second;
    QImage shownA, shownLowerA, shownN;
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        f.ui.queueDialog([&](QDialog& e) {
            auto& editor = As<TfPohladd>(e);
            QTableWidget* g = editor.sgPohlad;
            browserCentre = b.frameGeometry().center();
            editorCentre = e.frameGeometry().center();
            const QImage grid = g->viewport()->grab().toImage();
            auto probe = [&](int row) {
                // Column 0 is probed, away from the current cell, so no selection colour hides the
                // stripe. The pixel lies just inside the cell's top right corner.
                const QRect r = g->visualRect(g->model()->index(row, 0)); // "Pole", not current
                return grid.pixelColor(r.right() - 3, r.top() + 2);
            };
            first = probe(0);
            second = probe(1);
            auto picture = [&](const QString& value) {
                // The same cell is redrawn with each value and grabbed, so only the value changes
                // between pictures.
                g->item(2, 3)->setText(value);
                return g->viewport()->grab(g->visualRect(g->model()->index(2, 3))).toImage();
            };
            shownA = picture("A");
            shownLowerA = picture("a");
            shownN = picture("N");
            editor.pressBack();
        });
        // Queued before the editor opens and taken by the question its closing asks; 1 leaves, as
        // in the keyboard test.
        f.ui.queueAnswer(1);
        b.commandSetView();
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    // Within the window frame, which is not known before the first showing.
    QVERIFY2(qAbs(editorCentre.x() - browserCentre.x()) <= 3 &&
                 qAbs(editorCentre.y() - browserCentre.y()) <= 3,
             qPrintable(QString("%1,%2 / %3,%4").arg(editorCentre.x()).arg(editorCentre.y())
                            .arg(browserCentre.x()).arg(browserCentre.y())));
    // Counting the header as row 0, the first row is odd: pair 2.
    QCOMPARE(first, f.app.listColours.background2);
    QCOMPARE(second, f.app.listColours.background1);
    QVERIFY(shownA != shownN);
    // Both cases of "A" must draw the same, while "N" draws differently.
    QCOMPARE(shownLowerA, shownA); // one picture for "A", whatever its case
}

void TestViews::cellTexts_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Only column 4, the alignment, is translated: 0, 1 and 2 give their names, and any other
    // value, empty included, reads as left.
    QTest::newRow("left") << 4 << "0" << "Vľavo";
    QTest::newRow("right") << 4 << "1" << "Vpravo";
    QTest::newRow("centred") << 4 << "2" << "Na stred";
    QTest::newRow("other reads left") << 4 << "7" << "Vľavo";
    QTest::newRow("empty reads left") << 4 << "" << "Vľavo";
    // Other columns show their text unchanged, trailing space included.
    QTest::newRow("title as it is") << 1 << "Názov " << "Názov ";
}

void TestViews::cellTexts() {
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(ViewCellText(column, value), shown);
}

void TestViews::editorChecks_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    // An empty stored value marks a row whose input is refused.
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("stored");
    QTest::newRow("width not a number") << 2 << "12a" << " Nesprávne celé číslo! " << "";
    // A lower-case "a" is accepted and stored upper case.
    QTest::newRow("shown lower case a") << 3 << "a" << "" << "A";
    QTest::newRow("shown other") << 3 << "x" << "Prípustné hodnoty sú A alebo N !" << "";
    QTest::newRow("alignment other") << 4 << "3" << "Prípustné hodnoty sú 0, 1 alebo 2 !" << "";
    // 41 characters is one over the 40 allowed for a title.
    QTest::newRow("title too long") << 1 << QString(41, 'T')
                                    << "Popis poľa nesmie byť dlhší ako 40 znakov!" << "";
}

void TestViews::editorChecks() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    FrameworkFixture f;
    f.fruit();
    f.ui.queueDialog([&](QDialog& d) {
        auto& b = As<TfBrowse>(d);
        f.ui.queueDialog([&](QDialog& e) {
            auto& editor = As<TfPohladd>(e);
            // One row per column of the fruit list.
            QCOMPARE(editor.sgPohlad->rowCount(), 3);
            editor.sgPohlad->item(0, column)->setText(typed);
            editor.pressOk();
            // A refused value keeps the editor open with the bad cell made current. Escape then
            // asks a question, answered 1 by the queued answer so the editor closes without
            // keeping.
            if (!message.isEmpty()) {
                QVERIFY(editor.isVisible());
                QCOMPARE(editor.sgPohlad->currentRow(), 0);
                QCOMPARE(editor.sgPohlad->currentColumn(), column);
                QTest::keyClick(&editor, Qt::Key_Escape); // leave without keeping
            } else {
                QVERIFY(!editor.isVisible());
                // An accepted value closes the editor and leaves the cell in its stored form.
                QCOMPARE(editor.sgPohlad->item(0, column)->text(), stored);
            }
        });
        if (!message.isEmpty())
            f.ui.queueAnswer(1);
        b.commandSetView();
        b.commandBack();
    });
    TfBrowse browser(f.app);
    browser.Browse(kFruit, TfBrowse::DefaultButtons(), false);
    if (!message.isEmpty()) {
        // Only the last notice must be the expected message; earlier notices may come before it.
        const QList<RecordedNotice> shown = f.ui.takeNotices();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().text, message);
    } else {
        // An accepted value raises no notice at all.
        QCOMPARE(f.ui.takeNoticeTexts(), QStringList());
    }
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestViews)
#include "test_views.moc"
