/*
 * Tests the import of spreadsheet rows into the fixtures' fruit and people tables. The rows come
 * from .csv files, tab-separated UTF-16 text, .xlsx and .xls, and pass through the TfImpexcm
 * window; single cells are also read through Workbook directly. initTestCase runs spreadsheets.py
 * once to write the workbooks into a temporary folder, and tests that need them skip when that
 * failed. The helpers in the anonymous namespace turn a table into "a|b|c" strings for comparison.
 * They also build the binary answer of the .xls helper (a mark, then records of a kind byte, a
 * four-byte length and a payload) that XlsReply checks. Each refused import is checked for one
 * notice and a table unchanged from before.
 */
#include "filterfixture.h"
#include "importrun.h"
#include "testmain.h"

#include "core/base/codepage.h"
#include "framework/importwindow.h"
#include "framework/xlsreader.h"
#include "framework/xlsreply.h"
#include "framework/xlsxreader.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstring>

using namespace vidoraw;
using namespace vidoraw::test;

namespace {

// The fields of every record of a table in code order, joined by "|".
QStringList Records(Database* db, const QString& table, const QStringList& fields) {
    Table t(db, table);
    // A table that cannot be opened yields one entry rather than none, so a comparison with the
    // expected records fails and prints "not open" in its diff.
    if (!t.open())
        return {"not open"};
    QStringList out;
    // Walks the table from its first record until eof. For kFruitFields each record becomes a
    // string such as "1|Jablko|1,5", so whole tables compare as string lists and a diff shows the
    // record that differs.
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString& f : fields)
            values << t.field(f).asString();
        out << values.join('|');
    }
    return out;
}

// Field names of the two fixture tables in the order Records prints them; windowFromTheList also
// expects the fruit grid to list its fields in this order.
const QStringList kFruitFields{"KOD", "NAZOV", "CENA"};
const QStringList kPeopleFields{"KOD", "PRIEZ", "OBEC", "DATNAR", "POCET", "CENA"};

// WriteFile returns the written path, and an empty path means the write failed, which the rewrite
// check in tenRowsWithEmptyOnesNumbered tests for.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    return WriteTestFile(dir, name, bytes);
}

// Import returns what ImportRows returns: the count of records written, 0 for the refused runs of
// refusedRunWritesNothing, and -1 in unreadableXlsRefused.
int Import(TfImpexcm& w, const QString& path, const QString& sheet, const QString& first,
           const QString& last) {
    return ImportRows(w, path, sheet, first, last);
}

// Finds the grid row whose name cell holds the field, or -1, so tests do not depend on the order
// of the grid's rows.
int GridRowOf(TfImpexcm& w, const QString& field) {
    for (int r = 0; r < w.sgImport->rowCount(); ++r)
        if (w.cellText(r, TfImpexcm::cMeno) == field)
            return r;
    return -1;
}

// Notices expected after a run: kDone takes the count, and kNothing ends the error messages of
// runs that wrote no record.
const QString kDone = "Import ukončený, importovali sme: %1 záznamov!";
const QString kNothing = "\nNeimportovali sme žiadny záznam!";

// The people of the workbooks that other programs wrote, as the table holds them afterwards
// (the table has four records already; the empty row is a record too).
const QStringList kImportedPeople{"5|Šťastný|Žilina|15.3.1955|2|2,5", "6|Ďurčo|12345|1.1.2000|0|3",
                                  "7|||||", "8|Ľudová Ňa|2,75|29.2.2024|7|0,1",
                                  "9|Äčô|Trenčín|||"};

// A record of the .xls helper's answer.
QByteArray Record(char kind, const QByteArray& payload) {
    // A record is the kind byte, then the payload length as four bytes lowest first, then the
    // payload; kEnd, for example, is 'E' followed by four zero bytes, five bytes in all.
    QByteArray r(1, kind);
    const quint32 n = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        r += char((n >> (8 * i)) & 0xFF);
    return r + payload;
}

// Four bytes, lowest first, whatever the host's byte order, since each byte is taken by shifting:
// 0x01020304 gives 04 03 02 01.
QByteArray U32(quint32 v) {
    QByteArray r;
    for (int i = 0; i < 4; ++i)
        r += char((v >> (8 * i)) & 0xFF);
    return r;
}

// A cell's payload is a seven-byte head (row in four bytes and column in two, both lowest first,
// then the kind character) and then the value. CellRecord(2, 1, 'n', NumberBytes(2.5)) thus has 4
// + 2 + 1 + 8 = 15 payload bytes.
QByteArray CellRecord(quint32 row, quint16 column, char kind, const QByteArray& value) {
    return Record('C', U32(row) + char(column & 0xFF) + char(column >> 8) + kind + value);
}

// The double's bit pattern as eight bytes, low 32 bits first; memcpy copies the bits without
// reading the double through an integer type.
QByteArray NumberBytes(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(quint32(bits)) + U32(quint32(bits >> 32));
}

// An eleven-byte payload: the code byte, then ten zero bytes. The row "failure record of the wrong
// size" sends a one-byte payload to see that size checked.
QByteArray FailureRecord(char code) {
    return Record('F', code + U32(0) + U32(0) + QByteArray(2, 0));
}

// Every answer starts with this mark and is closed by kEnd.
const QByteArray kMark("VXLSRD01");
const QByteArray kEnd = Record('E', {});

// Another helper or other limits for the .xls workbooks while it lives.
struct XlsSetupForTest {
    // Restoring in the destructor means that a QCOMPARE that fails and returns from the test still
    // puts the usual setup back for the tests that follow.
    explicit XlsSetupForTest(const XlsReaderSetup& setup) { SetXlsReaderSetupForTests(setup); }
    ~XlsSetupForTest() { SetXlsReaderSetupForTests({}); }
};

} // namespace

// Each slot with a _data partner runs once per row the partner adds. QTest calls initTestCase
// before all of them, so books_ is set or booksMissing_ says why not.
class TestSpreadsheetImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void columnLetters_data();
    void columnLetters();
    void tenRowsWithEmptyOnesNumbered();
    void numberingAndConstants_data();
    void numberingAndConstants();
    void refusedRunWritesNothing_data();
    void refusedRunWritesNothing();
    void sameRowsFromEveryFormat_data();
    void sameRowsFromEveryFormat();
    void cellKinds_data();
    void cellKinds();
    void dateFormats_data();
    void dateFormats();
    void refusedWorkbooks_data();
    void refusedWorkbooks();
    void sheetClaimingHugeSize();
    void xlsHelperAnswerChecked_data();
    void xlsHelperAnswerChecked();
    void xlsHelperAnswerLimited();
    void unreadableXlsRefused_data();
    void unreadableXlsRefused();
    void windowFromTheList();

private:
    // The workbooks of spreadsheets.py; empty when Python or its packages are missing.
    QString book(const QString& name) const {
        // With books_ empty the path is empty too, which is why each test that reads one of these
        // workbooks checks books_ and skips first.
        return books_.isEmpty() ? QString() : QDir(books_).filePath(name);
    }
    // The workbooks live in this folder and are removed with it. books_ holds its path only after
    // the script succeeded.
    QTemporaryDir booksDir_;
    QString books_;
    // The last line of the script's error output, or a note that python3 did not run; it is shown
    // in every skip.
    QString booksMissing_;
};

void TestSpreadsheetImport::initTestCase() {
    // Tries a fixed path first, then python3 found on the search path. The first run that exits
    // with code 0 wins, and the other is not tried.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(python, {SPREADSHEET_SCRIPT, booksDir_.path()});
        // A process that cannot start ends here too, since waitForFinished then returns false. A
        // run over 60 seconds or one that crashes likewise moves on to the next interpreter.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
            booksMissing_ = "python3 did not run";
            continue;
        }
        if (p.exitCode() == 0) {
            books_ = booksDir_.path();
            return;
        }
        // A nonzero exit keeps only the last line of standard error, so the skip message stays one
        // line. If both attempts fail, books_ stays empty.
        booksMissing_ = QString::fromUtf8(p.readAllStandardError()).trimmed().section('\n', -1);
    }
}

// position is a 0-based field index, letter the character the grid proposes for it, column the
// 1-based number that letter stands for, and name the spreadsheet's title of that column.
void TestSpreadsheetImport::columnLetters_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name"); // what the spreadsheet calls that column
    QTest::newRow("first field") << 0 << "A" << 1 << "A";
    QTest::newRow("26th field") << 25 << "Z" << 26 << "Z";
    // Proposed letters go on in character codes past Z: position 26 gives 'A' + 26, the '[' that
    // follows Z. ColumnOfLetter maps it back to 27, which the spreadsheet titles AA.
    QTest::newRow("the character after Z") << 26 << "[" << 27 << "AA";
    QTest::newRow("position 27") << 27 << "\\" << 28 << "AB";
    QTest::newRow("small letters come later") << 32 << "a" << 33 << "AG";
    QTest::newRow("position 51") << 51 << "t" << 52 << "AZ";
    // Titles count in base 26 without a zero digit: 53 is 2 × 26 + 1, so B then A, giving BA,
    // while 52 is 1 × 26 + 26, giving AZ.
    QTest::newRow("position 52") << 52 << "u" << 53 << "BA";
}

void TestSpreadsheetImport::columnLetters() {
    QFETCH(int, position);
    QFETCH(QString, letter);
    QFETCH(int, column);
    QFETCH(QString, name);
    // The three mappings are checked as a chain: the proposed letter of a position, that letter's
    // column, and the column's title.
    QCOMPARE(ProposedColumnLetter(position), letter);
    QCOMPARE(ColumnOfLetter(letter), column);
    QCOMPARE(SpreadsheetColumnName(column), name);
    // No column: nothing, two letters, a character before A.
    for (const QString& none : {QString(), QStringLiteral("AB"), QStringLiteral("@")})
        QCOMPARE(ColumnOfLetter(none), 0);
    // 702 is 26 × 26 + 26, the last two-letter title; 703 is 676 + 26 + 1 and needs three letters.
    QCOMPARE(SpreadsheetColumnName(702), QStringLiteral("ZZ"));
    QCOMPARE(SpreadsheetColumnName(703), QStringLiteral("AAA"));
}

// Rows 2 to 11 make ten records, the empty rows and the rows past the file's end too; in an
// empty table the codes are 1 to 10.
void TestSpreadsheetImport::tenRowsWithEmptyOnesNumbered() {
    FrameworkFixture f;
    const QString table = f.fruit().table().tableName();
    QString error;
    QVERIFY2(f.db->emptyTable(table, &error), qPrintable(error));
    // Refreshed after emptying so that the table object no longer holds the records it read
    // before.
    f.fruit().table().refresh();
    QTemporaryDir dir;
    // Header plus eight lines gives rows 2 to 9. The ";;" row and the blank line each become an
    // empty record, and rows 10 and 11, past the end, give two more. The "x" codes are replaced by
    // the numbering, and "0.5" with a point reads as 0,5.
    const QString csv = WriteFile(dir, "ovocie.csv",
                                  QString("Kód;Názov;Cena\r\n"
                                          "x;Jablko;1,5\r\n"
                                          "x;Hruška;2\r\n"
                                          ";;\r\n"
                                          "x;Čerešňa;4,75\r\n"
                                          "x;Slivka;0.5\r\n"
                                          "\r\n"
                                          "x;Marhuľa;3\r\n"
                                          "x;Broskyňa;1\r\n")
                                      .toUtf8());
    TfImpexcm w(f.fruit());
    w.cbAutoInc->setChecked(true);
    QCOMPARE(Import(w, csv, "List1", "2", "11"), 10);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(10)});
    QCOMPARE(w.lPocet->text(), QStringLiteral("Počet importovaných záznamov: 10"));
    QCOMPARE(Records(f.db.get(), table, kFruitFields),
             (QStringList{"1|Jablko|1,5", "2|Hruška|2", "3||", "4|Čerešňa|4,75", "5|Slivka|0,5",
                          "6||", "7|Marhuľa|3", "8|Broskyňa|1", "9||", "10||"}));
    // The last row before the first imports nothing.
    QCOMPARE(Import(w, csv, "List1", "5", "4"), 0);
    // Rows 5 to 4 are no error: the ordinary notice comes with a count of 0, and the table still
    // holds its ten records.
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(0)});
    QCOMPARE(Records(f.db.get(), table, {"KOD"}).size(), 10);
    // A workbook saved again after it was opened is read anew.
    QVERIFY(!WriteFile(dir, "ovocie.csv", QString("Kód;Názov;Cena\nx;Figa;7\n").toUtf8()).isEmpty());
    // Only the row boxes change; runImport keeps the file and sheet of the last run, and code 11
    // continues after the ten records written above.
    w.eRiadokOd->setText("2");
    w.eRiadokDo->setText("2");
    QCOMPARE(w.runImport(), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(1)});
    QCOMPARE(Records(f.db.get(), table, kFruitFields).last(), QStringLiteral("11|Figa|7"));
}

// Each row sets the grid for the three fruit fields: whether codes are numbered, whether KOD,
// NAZOV and CENA are imported, which letter NAZOV reads from, and the constants of NAZOV and CENA.
void TestSpreadsheetImport::numberingAndConstants_data() {
    QTest::addColumn<bool>("autoNumber");
    QTest::addColumn<bool>("importCode");
    QTest::addColumn<QString>("nameLetter");
    QTest::addColumn<bool>("importName");
    QTest::addColumn<QString>("nameConstant");
    QTest::addColumn<bool>("importPrice");
    QTest::addColumn<QString>("priceConstant");
    QTest::addColumn<QStringList>("added"); // records after the three there are
    QTest::newRow("numbered after the last code")
        << true << true << "B" << true << "" << true << ""
        << QStringList{"4|Slivka|0,5", "5|Marhuľa|1"};
    // Without numbering, the codes 7 and 8 come from column A of the sheet.
    QTest::newRow("codes from the sheet") << false << true << "B" << true << "" << true << ""
                                          << QStringList{"7|Slivka|0,5", "8|Marhuľa|1"};
    QTest::newRow("constant instead of the column")
        << true << true << "B" << false << "Ovocie" << true << ""
        << QStringList{"4|Ovocie|0,5", "5|Ovocie|1"};
    // NAZOV and CENA are imported, so their constants Ovocie and 9 are ignored and the sheet's
    // values are written.
    QTest::newRow("a constant of an imported field is not used")
        << true << true << "B" << true << "Ovocie" << true << "9"
        << QStringList{"4|Slivka|0,5", "5|Marhuľa|1"};
    // KOD is not imported yet still numbered, so numbering needs no code column. CENA takes the
    // constant 2,25 for both rows.
    QTest::newRow("constant number") << true << false << "B" << true << "" << false << "2,25"
                                     << QStringList{"4|Slivka|2,25", "5|Marhuľa|2,25"};
    QTest::newRow("neither imported nor constant: blank")
        << true << true << "B" << true << "" << false << ""
        << QStringList{"4|Slivka|", "5|Marhuľa|"};
    // Column D of the sheet is Farba, so the colour lands in NAZOV.
    QTest::newRow("another column") << true << true << "D" << true << "" << true << ""
                                    << QStringList{"4|Žltá|0,5", "5|Oranžová|1"};
}

void TestSpreadsheetImport::numberingAndConstants() {
    QFETCH(bool, autoNumber);
    QFETCH(bool, importCode);
    QFETCH(QString, nameLetter);
    QFETCH(bool, importName);
    QFETCH(QString, nameConstant);
    QFETCH(bool, importPrice);
    QFETCH(QString, priceConstant);
    QFETCH(QStringList, added);
    FrameworkFixture f;
    QTemporaryDir dir;
    const QString csv = WriteFile(dir, "ovocie.csv",
                                  QString("Kód;Názov;Cena;Farba\n7;Slivka;0,5;Žltá\n"
                                          "8;Marhuľa;1;Oranžová\n")
                                      .toUtf8());
    TfImpexcm w(f.fruit());
    w.cbAutoInc->setChecked(autoNumber);
    // toggleImported flips a row's A/N flag, and every field starts as imported, so it is called
    // only when a case wants the flag off.
    const int code = GridRowOf(w, "KOD"), name = GridRowOf(w, "NAZOV"), price = GridRowOf(w, "CENA");
    if (!importCode)
        w.toggleImported(code);
    w.setCellText(name, TfImpexcm::cStlpec, nameLetter);
    if (!importName)
        w.toggleImported(name);
    // The constant is set in every case, the empty one too, so the rows with an imported field
    // show that such a field ignores it.
    w.setCellText(name, TfImpexcm::cKonstanta, nameConstant);
    if (!importPrice)
        w.toggleImported(price);
    w.setCellText(price, TfImpexcm::cKonstanta, priceConstant);
    QCOMPARE(Import(w, csv, "List1", "2", "3"), 2);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(2)});
    const QString table = f.fruit().table().tableName();
    // The fixture's fruit table holds codes 1 to 3 before the run, so numbering continues at 4.
    QCOMPARE(Records(f.db.get(), table, kFruitFields),
             QStringList({"1|Jablko|1,5", "2|Hruška|2", "3|Čerešňa|4,75"}) + added);
}

// Each row is a run that must end with one error notice and no record. firstRow goes into the
// first-row box, and the last row is always 3.
void TestSpreadsheetImport::refusedRunWritesNothing_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<bool>("autoNumber");
    QTest::addColumn<bool>("importPrice");
    QTest::addColumn<QString>("priceConstant");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("message"); // the start of the message
    // Row 3's price "lacná" is no number, so the run fails at row 3 after row 2 was accepted.
    const QString fruit = "Kód;Názov;Cena\n9;Slivka;0,5\n10;Marhuľa;lacná\n";
    QTest::newRow("text in a number field")
        << fruit << true << true << "" << "2"
        << "Riadok 3, stĺpec C (pole CENA): 'lacná' nie je platné číslo." + kNothing;
    // Ж has no place in code page 1250, so the text cannot be stored, and the message names that
    // character.
    QTest::newRow("letter that code page 1250 lacks")
        << "Kód;Názov;Cena\n9;Жaba;0,5\n" << true << true << "" << "2"
        << "Riadok 2, stĺpec B (pole NAZOV): text obsahuje znaky, ktoré kódová stránka 1250 "
           "nemá: Ж" + kNothing;
    // The text carries a character of code 0, which the message reports as a control character.
    QTest::newRow("NUL inside a text")
        << "Kód;Názov;Cena\n9;Sli" + QString(QChar(0)) + "vka;0,5\n" << true << true << "" << "2"
        << "Riadok 2, stĺpec B (pole NAZOV): text obsahuje riadiaci znak s kódom 0, ktorý sa do "
           "poľa nedá uložiť." + kNothing;
    // CENA is not imported, so its constant is used and checked; the message names the constant
    // and no row.
    QTest::newRow("constant that is no number")
        << fruit << true << false << "lacné" << "2"
        << "Konštanta poľa CENA: 'lacné' nie je platné číslo." + kNothing;
    // Row 2 was written already when row 3 is refused: it goes too.
    QTest::newRow("code there already") << "Kód;Názov;Cena\n9;Slivka;0,5\n1;Marhuľa;1\n"
                                        << false << true << "" << "2" << "Riadok 3: ";
    // Without numbering, an empty code is refused, here at row 3 after row 2's record.
    QTest::newRow("empty row without a code") << "Kód;Názov;Cena\n9;Slivka;0,5\n;;\n" << false
                                              << true << "" << "2" << "Riadok 3: ";
    // Rows are accepted only from 1 to 1048576, the last row a worksheet has.
    QTest::newRow("row 0") << fruit << true << true << "" << "0"
                           << "Riadky zošita sú od 1 do 1048576!" + kNothing;
    // A first-row box that holds no integer fails with this text; its leading space is part of
    // what is matched.
    QTest::newRow("row that is no number") << fruit << true << true << "" << "dva"
                                           << " Nesprávne celé číslo! ";
}

void TestSpreadsheetImport::refusedRunWritesNothing() {
    QFETCH(QString, csv);
    QFETCH(bool, autoNumber);
    QFETCH(bool, importPrice);
    QFETCH(QString, priceConstant);
    QFETCH(QString, firstRow);
    QFETCH(QString, message);
    FrameworkFixture f;
    QTemporaryDir dir;
    const QString table = f.fruit().table().tableName();
    // Snapshot of the table, compared after the failed run.
    const QStringList before = Records(f.db.get(), table, kFruitFields);
    TfImpexcm w(f.fruit());
    w.cbAutoInc->setChecked(autoNumber);
    const int price = GridRowOf(w, "CENA");
    if (!importPrice)
        w.toggleImported(price);
    w.setCellText(price, TfImpexcm::cKonstanta, priceConstant);
    // The last row is always 3, so in the "row 0" case the range is 0 to 3.
    QCOMPARE(Import(w, WriteFile(dir, "ovocie.csv", csv.toUtf8()), "List1", firstRow, "3"), 0);
    const QList<RecordedNotice> notices = f.ui.takeNotices();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].kind, NoticeKind::Error);
    // startsWith, because the messages of the "code there already" rows go on past the part given.
    QVERIFY2(notices[0].text.startsWith(message), qPrintable(notices[0].text));
    QCOMPARE(Records(f.db.get(), table, kFruitFields), before);
    // Refreshed so that the count comes from the stored table and not from what the table object
    // read before the run.
    f.fruit().table().refresh();
    QCOMPARE(f.fruit().table().recordCount(), 3);
    // Nothing marked for import: the message and nothing read.
    for (int r = 0; r < w.sgImport->rowCount(); ++r)
        if (w.imported(r))
            w.toggleImported(r);
    // The check for marked fields comes even though the file and rows are the same ones that
    // failed above.
    QCOMPARE(w.runImport(), 0);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{"Nie je označené ani jedno pole pre import!"});
}

// The first three files come from spreadsheets.py; the .csv and .txt files are written by the test
// from the same lines, so every row must give kImportedPeople. The sheet names in capitals and
// small letters must still be found.
void TestSpreadsheetImport::sameRowsFromEveryFormat_data() {
    QTest::addColumn<QString>("file"); // a workbook of spreadsheets.py, or one written here
    QTest::addColumn<QString>("sheet");
    QTest::newRow("xlsx by openpyxl") << "openpyxl.xlsx" << "Údaje";
    QTest::newRow("xlsx with ISO dates, sheet named in capitals") << "openpyxl-iso.xlsx" << "ÚDAJE";
    QTest::newRow("xls by xlwt, sheet in small letters") << "xlwt.xls" << "údaje";
    QTest::newRow("csv in UTF-8") << "utf8.csv" << "List1";
    QTest::newRow("csv in code page 1250") << "cp1250.csv" << "List1";
    QTest::newRow("csv with commas and quotes, UTF-8 mark") << "quoted.csv" << "List1";
    QTest::newRow("tab separated UTF-16") << "utf16.txt" << "List1";
}

void TestSpreadsheetImport::sameRowsFromEveryFormat() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QTemporaryDir dir;
    // The lines mix date forms (15.03.1955, 1.1.2000, 2024-02-29) and decimal marks (2,5 and 0.1).
    // The last row has three fields only, and Obec holds a number and a decimal text, which stay
    // text.
    const QString lines = "Kód;Priezvisko;Obec;Narodený;Počet;Cena\r\n"
                          "10;Šťastný;Žilina;15.03.1955;2;2,5\r\n"
                          "11;Ďurčo;12345;1.1.2000;0;3\r\n"
                          ";;;;;\r\n"
                          "13;Ľudová Ňa;2,75;2024-02-29;7;0.1\r\n"
                          "14;Äčô;Trenčín\r\n";
    QString path;
    if (file == "utf8.csv") {
        path = WriteFile(dir, file, lines.toUtf8());
    } else if (file == "cp1250.csv") {
        path = WriteFile(dir, file, ToCp1250(lines));
    } else if (file == "quoted.csv") {
        QString commas = lines;
        // Traced for the first person: "2,5" becomes "2.5", the semicolons become commas, and
        // "2.5" is put back as the quoted "2,5", so a comma inside quotes separates nothing. "0.1"
        // stays unquoted.
        commas.replace(',', '.').replace(';', ',').replace("2.5", "\"2,5\"");
        commas.replace("Ďurčo", "\"Ďurčo\"").replace("2.75", "\"2,75\"");
        // The three bytes put first are the UTF-8 mark named in the row's title.
        path = WriteFile(dir, file, "\xEF\xBB\xBF" + commas.toUtf8());
    } else if (file == "utf16.txt") {
        QString tabs = lines;
        tabs.replace(';', '\t');
        // Two mark bytes come first; the text's code units follow at two bytes each, copied
        // straight from the QString's storage.
        QByteArray bytes("\xFF\xFE");
        bytes.append(reinterpret_cast<const char*>(tabs.utf16()), tabs.size() * 2);
        path = WriteFile(dir, file, bytes);
    } else {
        // Only the workbooks of spreadsheets.py need books_; the files written above run even
        // without Python.
        if (books_.isEmpty())
            QSKIP(qPrintable("no workbooks from Python: " + booksMissing_));
        path = book(file);
    }
    FilterFixture f;
    TfImpexcm w(f.people());
    w.cbAutoInc->setChecked(true);
    // Rows 2 to 6 are five records, row 4 the empty one. With four records already in the table,
    // the codes run from 5 to 9.
    QCOMPARE(Import(w, path, sheet, "2", "6"), 5);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(5)});
    const QStringList all = Records(f.db.get(), f.people().table().tableName(), kPeopleFields);
    // mid(4) skips the fixture's four records. Whatever the file's form, 15.03.1955 shows as
    // 15.3.1955 and 0.1 as 0,1.
    QCOMPARE(all.mid(4), kImportedPeople);
}

void TestSpreadsheetImport::cellKinds_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("cell"); // column letter and row
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("error");
    const QString inl = "inline.xlsx";
    // The sheet asked as "list1" in small letters is found all the same.
    QTest::newRow("inline string in parts") << inl << "list1" << "A2" << QVariant("Kováč") << false;
    QTest::newRow("formula text") << inl << "List1" << "B2" << QVariant("Nitra") << false;
    QTest::newRow("own date format, 1904 system")
        << inl << "List1" << "C2" << QVariant(QDate(2004, 1, 1)) << false;
    QTest::newRow("logical value") << inl << "List1" << "D2" << QVariant(true) << false;
    QTest::newRow("a quoted d is no date") << inl << "List1" << "E2" << QVariant(12.0) << false;
    QTest::newRow("date and time")
        << inl << "List1" << "F2" << QVariant(QDateTime(QDate(1904, 1, 1), QTime(18, 0))) << false;
    QTest::newRow("shared string in parts, reading aid left out")
        << inl << "List1" << "A3" << QVariant("Nové Zámky") << false;
    QTest::newRow("shared string, cell without reference")
        << inl << "List1" << "B3" << QVariant("Nitra") << false;
    QTest::newRow("elapsed time") << inl << "List1" << "C3" << QVariant(QTime(12, 0)) << false;
    // The only row with error true: D3 holds #N/A as a text flagged as an error, which
    // refusedWorkbooks shows is refused on import.
    QTest::newRow("error value") << inl << "List1" << "D3" << QVariant("#N/A") << true;
    QTest::newRow("escaped character") << inl << "List1" << "E3" << QVariant("a\rb") << false;
    QTest::newRow("ISO date") << inl << "List1" << "F3" << QVariant(QDate(2024, 2, 29)) << false;
    QTest::newRow("openpyxl: whole number")
        << "openpyxl.xlsx" << "Údaje" << "A2" << QVariant(10.0) << false;
    QTest::newRow("openpyxl: text with Slovak letters")
        << "openpyxl.xlsx" << "Údaje" << "B5" << QVariant("Ľudová Ňa") << false;
    QTest::newRow("openpyxl: date") << "openpyxl.xlsx" << "Údaje" << "D2"
                                    << QVariant(QDate(1955, 3, 15)) << false;
    QTest::newRow("openpyxl: text after an empty cell") << "openpyxl.xlsx" << "Údaje" << "C6"
                                          << QVariant("Trenčín") << false;
    // A cell the sheet lacks gives an invalid QVariant, not an empty text.
    QTest::newRow("openpyxl: missing cell") << "openpyxl.xlsx" << "Údaje" << "D6" << QVariant()
                                            << false;
    QTest::newRow("xlwt: date") << "xlwt.xls" << "Údaje" << "D3" << QVariant(QDate(2000, 1, 1))
                                << false;
    QTest::newRow("xlwt: text") << "xlwt.xls" << "Údaje" << "B2" << QVariant("Šťastný") << false;
    QTest::newRow("xlwt: number") << "xlwt.xls" << "Údaje" << "F5" << QVariant(0.1) << false;
}

void TestSpreadsheetImport::cellKinds() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, cell);
    QFETCH(QVariant, value);
    QFETCH(bool, error);
    if (books_.isEmpty())
        QSKIP(qPrintable("no workbooks from Python: " + booksMissing_));
    QString why;
    // The workbook is read straight through Workbook, without the window or a table, so each value
    // and error flag are checked as the reader gives them.
    std::unique_ptr<Workbook> wb = Workbook::open(book(file), &why);
    QVERIFY2(wb, qPrintable(why));
    // cell is one letter and a row: "C6" gives column 3 and row 6. Only single letters are used,
    // since ColumnOfLetter takes one character.
    const int column = ColumnOfLetter(cell.left(1));
    const int row = cell.mid(1).toInt();
    // The request asks for rows 2 to 6 and the tested column alone, a range every row of the data
    // falls within.
    SheetRequest request{sheet, 2, 6, {column}};
    SheetCells cells;
    QVERIFY2(wb->readCells(request, cells, &why), qPrintable(why));
    const SheetCell got = cells.at(row, column);
    QCOMPARE(got.value, value);
    QCOMPARE(got.error, error);
}

void TestSpreadsheetImport::dateFormats_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("kind"); // D date, T time, X both, "" a number
    // Built-in ids come with an empty code, so the kind follows from the id; 164 and 165 come with
    // their own code.
    QTest::newRow("built-in date") << 14 << "" << "D";
    QTest::newRow("built-in time") << 20 << "" << "T";
    QTest::newRow("built-in date and time") << 22 << "" << "X";
    QTest::newRow("built-in number") << 2 << "" << "";
    QTest::newRow("own date") << 164 << "dd.mm.yyyy" << "D";
    QTest::newRow("own date and time") << 165 << "yyyy-mm-dd h:mm:ss" << "X";
    QTest::newRow("month name only") << 164 << "mmmm" << "D";
    QTest::newRow("minutes and seconds") << 164 << "mm:ss" << "T";
    QTest::newRow("elapsed hours") << 164 << "[h]:mm" << "T";
    QTest::newRow("12-hour clock") << 164 << "h:mm AM/PM" << "T";
    // The locale tag and the backslash escapes are passed over; d, mmmm and yyyy remain, which
    // makes a date.
    QTest::newRow("locale and escapes") << 164 << "[$-41B]d\\. mmmm\\ yyyy" << "D";
    // Letters in quotes are text, so the d of "dní" does not count.
    QTest::newRow("quoted text") << 164 << "0.00\" dní\"" << "";
    QTest::newRow("colour and currency") << 164 << "[Red]#,##0 [$€-1]" << "";
    QTest::newRow("text") << 164 << "@" << "";
    // Only the first section, "0", decides, so this is a number.
    QTest::newRow("a date only in the second section") << 164 << "0;dd.mm.yyyy" << "";
}

void TestSpreadsheetImport::dateFormats() {
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(QString, kind);
    // DateKindOfFormat returns a char, 0 for a plain number, which is turned into an empty string
    // to match the data.
    const char got = DateKindOfFormat(id, code);
    QCOMPARE(got ? QString(QChar(got)) : QString(), kind);
}

void TestSpreadsheetImport::refusedWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("part"); // a part of the message
    const QString notXlsx = "nie je platný zošit .xlsx";
    QTest::newRow("cut in half") << "truncated.xlsx" << "Údaje" << "2" << notXlsx;
    QTest::newRow("random bytes") << "garbage.xlsx" << "List1" << "2" << notXlsx;
    QTest::newRow("zip header, random bytes") << "zipheader.xlsx" << "List1" << "2"
                                              << "poškodený zip";
    QTest::newRow("empty file") << "empty.xlsx" << "List1" << "2" << notXlsx;
    QTest::newRow("zip of something else") << "noworkbook.xlsx" << "List1" << "2"
                                           << "chýba časť xl/workbook.xml";
    QTest::newRow("broken XML") << "badxml.xlsx" << "List1" << "2"
                                << "chybné XML v časti xl/worksheets/sheet1.xml";
    QTest::newRow("document type with entities") << "dtd.xlsx" << "List1" << "2"
                                                 << "definíciu typu dokumentu";
    // 1048576 is the last row, so A1048577 lies past it.
    QTest::newRow("cell below the last row") << "badref.xlsx" << "List1" << "2"
                                             << "chybný odkaz na bunku A1048577";
    QTest::newRow("negative row") << "badrow.xlsx" << "List1" << "2" << "chybné číslo riadku -5";
    QTest::newRow("text that is not there") << "badsst.xlsx" << "List1" << "2"
                                            << "odkazuje na neexistujúci text";
    QTest::newRow("number that is none") << "badnumber.xlsx" << "List1" << "2"
                                         << "chybné číslo v bunke B2";
    QTest::newRow("xls cut short") << "truncated.xls" << "Údaje" << "2"
                                   << "nie je platný zošit .xls";
    QTest::newRow("xls of random bytes") << "garbage.xls" << "Údaje" << "2"
                                         << "nie je platný zošit .xls";
    QTest::newRow("text named .xls") << "text.xls" << "List1" << "2"
                                     << "nie je platný zošit .xls.";
    QTest::newRow("no such file") << "nie.xlsx" << "List1" << "2" << "neexistuje!";
    // Both workbooks hold the sheets Prvý and Údaje, and the message lists them.
    const QString noList1 = "V zošite nie je list \"List1\"! Listy zošita: Prvý, Údaje.";
    QTest::newRow("xlsx without the sheet") << "openpyxl.xlsx" << "List1" << "2" << noList1;
    QTest::newRow("xls without the sheet") << "xlwt.xls" << "List1" << "2" << noList1;
    // Column D is DATNAR by position (KOD A, PRIEZ B, OBEC C, DATNAR D). D3 of inline.xlsx holds
    // #N/A, so that run starts at row 3; D2 holds the logical value, so the next one starts at row
    // 2.
    QTest::newRow("error value in a cell")
        << "inline.xlsx" << "List1" << "3"
        << "Riadok 3, stĺpec D (pole DATNAR): bunka obsahuje chybu #N/A.";
    QTest::newRow("logical value in a date")
        << "inline.xlsx" << "List1" << "2"
        << "Riadok 2, stĺpec D (pole DATNAR): logická hodnota sa nedá zapísať";
}

// Whatever the file holds: one clear message and not a record written.
void TestSpreadsheetImport::refusedWorkbooks() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, firstRow);
    QFETCH(QString, part);
    if (books_.isEmpty())
        QSKIP(qPrintable("no workbooks from Python: " + booksMissing_));
    FilterFixture f;
    const QString table = f.people().table().tableName();
    const QStringList before = Records(f.db.get(), table, kPeopleFields);
    TfImpexcm w(f.people());
    w.cbAutoInc->setChecked(true);
    // A result of 0 or below passes. What must hold is one notice titled Chyba that contains the
    // part, and the same records as before.
    QCOMPARE(Import(w, book(file), sheet, firstRow, "3") <= 0, true);
    const QList<RecordedNotice> notices = f.ui.takeNotices();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].title, QStringLiteral("Chyba"));
    QVERIFY2(notices[0].text.contains(part), qPrintable(notices[0].text));
    QCOMPARE(Records(f.db.get(), table, kPeopleFields), before);
}

// A sheet claiming the largest size there is and filling its last cell is read only as far as
// asked.
void TestSpreadsheetImport::sheetClaimingHugeSize() {
    if (books_.isEmpty())
        QSKIP(qPrintable("no workbooks from Python: " + booksMissing_));
    FilterFixture f;
    TfImpexcm w(f.people());
    w.cbAutoInc->setChecked(true);
    // PRIEZ is pointed at column A while the other fields keep their proposed letters. Rows 2 to 2
    // give one record, code 5 after the fixture's four.
    w.setCellText(GridRowOf(w, "PRIEZ"), TfImpexcm::cStlpec, "A");
    QCOMPARE(Import(w, book("hugedim.xlsx"), "List1", "2", "2"), 1);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(1)});
    QCOMPARE(Records(f.db.get(), f.people().table().tableName(), {"KOD", "PRIEZ"}).last(),
             QStringLiteral("5|Malý"));
}

void TestSpreadsheetImport::xlsHelperAnswerChecked_data() {
    QTest::addColumn<bool>("cells");      // the answer to a request of cells; else of names
    QTest::addColumn<QByteArray>("bytes"); // what the helper wrote
    QTest::addColumn<QString>("broken");   // a part of why the answer is refused; empty: taken
    QTest::addColumn<QString>("got");      // the names, or the cells as "row,column=value"
    // names is the mark and two N records. cells sends four cells in the order (2,1), (3,2),
    // (3,1), (4,2), the last one an empty text.
    const QByteArray names = kMark + Record('N', "Prvý") + Record('N', "Údaje");
    const QByteArray cells = kMark + CellRecord(2, 1, 'n', NumberBytes(2.5)) +
                             CellRecord(3, 2, 't', "Ďurčo") + CellRecord(3, 1, 'd', "2000-01-01") +
                             CellRecord(4, 2, 't', "");
    QTest::newRow("names") << false << names + kEnd << "" << "Prvý|Údaje";
    // Cells are listed by row then column, so 3,1 comes before 3,2 though sent after it. 2.5
    // prints as 2.5, the date in ISO form, and the empty text at 4,2 leaves no cell.
    QTest::newRow("cells; an empty text is no cell")
        << true << cells + kEnd << "" << "2,1=2.5|3,1=2000-01-01|3,2=Ďurčo";
    // A failure record after a name is taken. The check below then prints only "failure 4" in
    // place of the names.
    QTest::newRow("refused by freexl after a name")
        << false << names + FailureRecord(4) + kEnd
        << "" << "failure 4";
    // From here every row is refused, and broken holds a part of the reason.
    QTest::newRow("nothing") << false << QByteArray() << "žiadne údaje" << "";
    QTest::newRow("another program's output") << false << QByteArray("Segmentation fault\n")
                                              << "chýba značka začiatku" << "";
    QTest::newRow("mark only") << false << kMark << "chýba koniec" << "";
    QTest::newRow("cut inside a record") << false << names.left(names.size() - 2)
                                         << "chýba koniec" << "";
    QTest::newRow("no end") << true << cells << "chýba koniec" << "";
    // The length bytes FF FF FF FF, read lowest first, give 4294967295, and the message names that
    // length.
    QTest::newRow("length of 4 GB") << false << kMark + "N\xFF\xFF\xFF\xFF" + "Prvý"
                                    << "záznam N s dĺžkou 4294967295" << "";
    // 3 × 65535 + 1 = 196606 bytes of text. xlsHelperAnswerLimited sends 196605 and has them
    // taken, so that is the most a cell holds.
    QTest::newRow("text longer than any cell holds")
        << true << kMark + CellRecord(2, 1, 't', QByteArray(3 * 65535 + 1, 'a'))
        << "záznam C s dĺžkou" << "";
    QTest::newRow("end with contents") << false << names + Record('E', "x") << "záznam E" << "";
    // 'Q' is character 81, the number the message gives.
    QTest::newRow("unknown record") << false << names + Record('Q', "") + kEnd
                                    << "neznámy záznam 81" << "";
    QTest::newRow("bytes after the end") << false << names + kEnd + "x" << "údaje za koncom" << "";
    QTest::newRow("names without a name") << false << kMark + kEnd << "žiadny list" << "";
    QTest::newRow("name that is no UTF-8") << false << kMark + Record('N', "\xC3\x28") + kEnd
                                           << "meno listu nie je v UTF-8" << "";
    QTest::newRow("cell among names") << false << names + CellRecord(2, 1, 't', "a") + kEnd
                                      << "bunka medzi menami listov" << "";
    QTest::newRow("name among cells") << true << cells + Record('N', "Prvý") + kEnd
                                      << "meno listu medzi bunkami" << "";
    // The request covers rows 2 to 4 and columns 1 and 2, so row 7 and column 3 fall outside it.
    QTest::newRow("row not asked for") << true << kMark + CellRecord(7, 1, 't', "a") + kEnd
                                       << "bunka 7, 1 mimo žiadaných" << "";
    QTest::newRow("column not asked for") << true << kMark + CellRecord(2, 3, 't', "a") + kEnd
                                          << "bunka 2, 3 mimo žiadaných" << "";
    // The largest row a four-byte field can hold is outside the request as well.
    QTest::newRow("row past any sheet")
        << true << kMark + CellRecord(0xFFFFFFFF, 1, 't', "a") + kEnd << "mimo žiadaných" << "";
    // Three bytes against the seven-byte head of row, column and kind.
    QTest::newRow("cell shorter than its head")
        << true << kMark + Record('C', QByteArray("\x02\0\0", 3)) + kEnd << "bunka s dĺžkou 3"
        << "";
    // A number takes eight bytes, as NumberBytes writes them.
    QTest::newRow("number of four bytes") << true << kMark + CellRecord(2, 1, 'n', "abcd") + kEnd
                                          << "číslo s dĺžkou 4" << "";
    QTest::newRow("unknown kind of cell") << true << kMark + CellRecord(2, 1, 'z', "a") + kEnd
                                          << "neznámy druh bunky" << "";
    QTest::newRow("text that is no UTF-8") << true << kMark + CellRecord(2, 1, 't', "\xFF") + kEnd
                                           << "text bunky nie je v UTF-8" << "";
    QTest::newRow("failure of a sheet in an answer of names")
        << false << kMark + FailureRecord(6) + kEnd
        << "neznáma chyba 6" << "";
    QTest::newRow("failure record of the wrong size")
        << true << kMark + Record('F', "\x07") + kEnd << "chybový záznam s dĺžkou 1" << "";
    // After a failure record only the end may follow.
    QTest::newRow("a cell after the failure")
        << true
        << kMark + FailureRecord(6) +
               CellRecord(2, 1, 't', "a") + kEnd
        << "záznam za chybou" << "";
}

// The same whether the answer arrives at once or byte by byte.
void TestSpreadsheetImport::xlsHelperAnswerChecked() {
    QFETCH(bool, cells);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, broken);
    QFETCH(QString, got);
    // The request that every answer of cells is checked against: sheet Údaje, rows 2 to 4, columns
    // 1 and 2. An answer of names gets a null request.
    const SheetRequest request{"Údaje", 2, 4, {1, 2}};
    // Each answer runs twice in a fresh XlsReply, first whole and then one byte per feed, so a
    // record split at any byte must give the same outcome.
    for (const bool bytewise : {false, true}) {
        XlsReply reply(cells ? &request : nullptr);
        bool fed = true;
        if (bytewise) {
            // Feeding stops at the first refused byte, and finish is called only when every feed
            // was taken.
            for (qsizetype i = 0; i < bytes.size() && fed; ++i)
                fed = reply.feed(bytes.mid(i, 1));
        } else {
            fed = reply.feed(bytes);
        }
        const bool ok = fed && reply.finish();
        QCOMPARE(ok, broken.isEmpty());
        if (!ok) {
            QVERIFY2(reply.why().contains(broken), qPrintable(reply.why()));
            continue;
        }
        // Sheet names come first; a failure code replaces them, so the "refused by freexl after a
        // name" row shows only the code.
        QStringList values = reply.sheetNames();
        if (reply.failure() != xlsread::kNone)
            values = {QStringLiteral("failure %1").arg(int(reply.failure()))};
        // The loop reaches one row past the request on each side and one column past it (rows 1 to
        // 5, columns 1 to 3), so a stray cell that was stored anyway shows in the string.
        for (int row = 1; row <= 5; ++row)
            for (int column = 1; column <= 3; ++column) {
                const QVariant v = reply.cells().at(row, column).value;
                if (v.isValid())
                    values << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(
                                  v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                 : v.toString());
            }
        QCOMPARE(values.join('|'), got);
    }
}

// A helper that goes on sending cells, each of them sound and asked for, is cut off at the limit
// of an answer: vidoraw's memory is not its to fill.
void TestSpreadsheetImport::xlsHelperAnswerLimited() {
    // One row and one column, so every repeated cell is asked for, and each carries the longest
    // text a cell holds; only the total size can stop the answer.
    const SheetRequest request{"Údaje", 2, 2, {1}};
    XlsReply reply(&request);
    QVERIFY(reply.feed(kMark));
    // Each record is 5 bytes of record head, 7 of cell head and 196605 of text, 196617 bytes in
    // all.
    const QByteArray cell = CellRecord(2, 1, 't', QByteArray(3 * 65535, 'a'));
    qint64 fed = kMark.size();
    // Feeds until feed refuses. Every total that was taken must stay within kMaxXlsAnswerBytes.
    while (reply.feed(cell)) {
        fed += cell.size();
        QVERIFY(fed <= kMaxXlsAnswerBytes);
    }
    QVERIFY2(reply.why().contains("odpoveď má viac ako 256 MB"), qPrintable(reply.why()));
    // The refused record would have passed the limit, so the cut comes at the limit and not
    // earlier.
    QVERIFY(fed + cell.size() > kMaxXlsAnswerBytes);
}

void TestSpreadsheetImport::unreadableXlsRefused_data() {
    QTest::addColumn<QString>("file"); // in the crashing-xls folder, of spreadsheets.py or big.xls
    QTest::addColumn<QStringList>("helper"); // a stand-in command for the helper; empty: the helper
    QTest::addColumn<int>("wall");
    QTest::addColumn<int>("cpu");
    QTest::addColumn<int>("memory");
    QTest::addColumn<QString>("part"); // a part of the message
    // The usual setup's limits, used unchanged in every row that does not test a limit.
    const XlsReaderSetup usual;
    const int wall = usual.wallSeconds, cpu = usual.cpuSeconds, memory = usual.memoryMB;
    const QString crash = "sa nedá prečítať: čítanie spadlo (signál 11). Zošit je asi poškodený";
    // Workbooks of xlwt with the length of one record made longer (a footer, a top margin, the
    // page breaks), each of which kills a plain process that opens it with freexl 1.0.6.
    for (const QString& name : QDir(CRASHING_XLS_DIR).entryList({"*.xls"}, QDir::Files))
        QTest::newRow(qPrintable("crashes freexl: " + name))
            << QString(CRASHING_XLS_DIR "/" + name) << QStringList() << wall << cpu << memory
            << crash;
    // With a memory limit of 128 MB in place of the usual one, the reading of hugedim.xls ends
    // with the message for an invalid .xls.
    QTest::newRow("sheet claiming 65536 × 256 cells, over the memory limit")
        << "hugedim.xls" << QStringList() << wall << cpu << 128 << "nie je platný zošit .xls";
    // The rows below run /bin/sh with a script as the reading program for big.xls, each script
    // ending in one way a read can end.
    const QString sh = "/bin/sh";
    // sleep outlasts the wall limit of one second.
    QTest::newRow("past the time limit") << "big.xls" << QStringList{sh, "-c", "exec sleep 30"} << 1
                                         << cpu << memory << "čítanie trvalo dlhšie ako 1 s";
    // A busy loop uses up one second of processor time while the wall limit of 60 s is far off.
    QTest::newRow("past the processor time limit")
        << "big.xls" << QStringList{sh, "-c", "while :; do :; done"} << 60 << 1 << memory
        << "čítanie prekročilo 1 s času procesora";
    // Exit code 3 is reported as running out of memory; exit code 7 is reported as the program's
    // exit code.
    QTest::newRow("out of memory") << "big.xls" << QStringList{sh, "-c", "exit 3"} << wall << cpu
                                   << memory << "čítanie potrebovalo viac ako 1024 MB pamäte";
    QTest::newRow("ends with an error, its input unread")
        << "big.xls" << QStringList{sh, "-c", "exit 7"} << wall << cpu << memory
        << "program /bin/sh skončil s kódom 7";
    // The output "Ahoj" lacks the start mark, so the answer is refused as wrong data.
    QTest::newRow("answers something else")
        << "big.xls" << QStringList{sh, "-c", "echo Ahoj"} << wall << cpu << memory
        << "program /bin/sh vrátil chybné údaje (chýba značka začiatku)";
    // A program that does not exist cannot be started, and the message names it.
    QTest::newRow("no helper") << "big.xls" << QStringList{"/nonexistent/vidoraw-xlsread"} << wall
                               << cpu << memory
                               << "program /nonexistent/vidoraw-xlsread sa nedá spustiť";
}

// A workbook whose reading crashes, hangs or exhausts the helper is refused with a message and
// nothing is imported; the program goes on and reads the next workbook.
void TestSpreadsheetImport::unreadableXlsRefused() {
    QFETCH(QString, file);
    QFETCH(QStringList, helper);
    QFETCH(int, wall);
    QFETCH(int, cpu);
    QFETCH(int, memory);
    QFETCH(QString, part);
    // The whole test skips without the Python workbooks, since every row ends by importing
    // xlwt.xls.
    if (books_.isEmpty())
        QSKIP(qPrintable("no workbooks from Python: " + booksMissing_));
    QTemporaryDir dir;
    // Larger than a pipe holds: a helper that reads none of it must not stop vidoraw either.
    const QString big = WriteFile(dir, "big.xls",
                                  QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") +
                                      QByteArray(1 << 20, '\0'));
    // big.xls is an eight-byte head and 1 MiB (1048576 bytes) of zeros. The crashing workbooks
    // come with absolute paths, and any other name is a workbook of spreadsheets.py.
    const QString path = file == "big.xls" ? big : QFileInfo(file).isAbsolute() ? file : book(file);
    FilterFixture f;
    const QString table = f.people().table().tableName();
    const QStringList before = Records(f.db.get(), table, kPeopleFields);
    TfImpexcm w(f.people());
    w.cbAutoInc->setChecked(true);
    {
        // An empty helper list gives an empty program and no arguments.
        XlsReaderSetup setup{helper.value(0), helper.mid(1), wall, cpu, memory};
        // The block ends the setup's life before the second import, so xlwt.xls is read with the
        // usual setup.
        XlsSetupForTest using_(setup);
        // -1 here, not the 0 of a refused run, for a workbook whose reading did not finish.
        QCOMPARE(Import(w, path, "Údaje", "2", "6"), -1);
    }
    const QList<RecordedNotice> notices = f.ui.takeNotices();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].kind, NoticeKind::Error);
    // The message starts with "Súbor " and the file's path.
    QVERIFY2(notices[0].text.startsWith("Súbor " + path), qPrintable(notices[0].text));
    QVERIFY2(notices[0].text.contains(part), qPrintable(notices[0].text));
    QCOMPARE(Records(f.db.get(), table, kPeopleFields), before);
    // After the failed read, the same window imports xlwt.xls rows 2 to 6 and gets the five
    // people, codes 5 to 9, as in sameRowsFromEveryFormat.
    QCOMPARE(Import(w, book("xlwt.xls"), "Údaje", "2", "6"), 5);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(5)});
    QCOMPARE(Records(f.db.get(), table, kPeopleFields).mid(4), kImportedPeople);
}

// The list's command opens the window with its settings; the grid's keys; the settings are
// kept when it closes and the list shows the new records.
void TestSpreadsheetImport::windowFromTheList() {
    FrameworkFixture f;
    QTemporaryDir dir;
    const QString csv =
        WriteFile(dir, "ovocie.csv", QString("Kód;Názov;Cena\n9;Slivka;0,5\n").toUtf8());
    QObject parent;
    QAction* command = nullptr;
    // The import command is found by its text among the list's other commands.
    for (QAction* a : f.fruit().otherCommands(nullptr, &parent))
        if (a->text() == "&Import z Excelu")
            command = a;
    QVERIFY(command);
    QVERIFY(command->isEnabled());
    bool ran = false;
    f.ui.queueAnswer(1); // leaving the constant's box without keeping it
    // A failed QCOMPARE inside the callback returns only from the callback, so ran stays false and
    // QVERIFY(ran) below reports it.
    f.ui.queueDialog([&](QDialog& d) {
        auto& w = As<TfImpexcm>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("Import údajov z Excelu"));
        QCOMPARE(w.eMenoSub->text(), QDir::homePath() + "/UDAJE.xlsx");
        QCOMPARE(w.eMenoList->text(), QStringLiteral("List1"));
        QCOMPARE(w.eRiadokOd->text(), QStringLiteral("2"));
        QCOMPARE(w.eRiadokDo->text(), QStringLiteral("2"));
        QVERIFY(w.cbAutoInc->isChecked());
        // Import and the end button stay disabled until startExcel has opened the workbook.
        QVERIFY(!w.bImport->isEnabled());
        QVERIFY(!w.bUkoncExcel->isEnabled());
        QCOMPARE(w.sgImport->rowCount(), 3);
        // Each row's letter is the one ProposedColumnLetter gives for its position, and every
        // field starts marked A.
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(w.cellText(r, TfImpexcm::cMeno), kFruitFields[r]);
            QCOMPARE(w.cellText(r, TfImpexcm::cStlpec), ProposedColumnLetter(r));
            QCOMPARE(w.cellText(r, TfImpexcm::cImportuj), QStringLiteral("A"));
            QCOMPARE(w.cellText(r, TfImpexcm::cKonstanta), QString());
        }
        QTableWidget* grid = w.sgImport;
        // Tab leaves the grid for the buttons instead of walking its cells.
        grid->setFocus();
        grid->setCurrentCell(0, TfImpexcm::cMeno);
        QTest::keyClick(grid, Qt::Key_Tab);
        // The current cell stays where it was while focus moves to bSpustExcel.
        QCOMPARE(grid->currentColumn(), int(TfImpexcm::cMeno));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.bSpustExcel));
        // "Importuj": space and Enter toggle.
        grid->setFocus();
        grid->setCurrentCell(1, TfImpexcm::cImportuj);
        QTest::keyClick(grid, Qt::Key_Space);
        // Space turns A into N, and Return turns it back into A.
        QCOMPARE(w.cellText(1, TfImpexcm::cImportuj), QStringLiteral("N"));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.cellText(1, TfImpexcm::cImportuj), QStringLiteral("A"));
        // "Stĺpec v Exceli": Enter opens the letters preset to the cell's one.
        grid->setCurrentCell(1, TfImpexcm::cStlpec);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(w.cbStlpec->isVisible());
        QCOMPARE(w.cbStlpec->currentText(), QStringLiteral("B"));
        // Index 3 is D, the list running from A.
        w.cbStlpec->setCurrentIndex(3);
        QTest::keyClick(w.cbStlpec, Qt::Key_Return);
        QVERIFY(!w.cbStlpec->isVisible());
        QCOMPARE(w.cellText(1, TfImpexcm::cStlpec), QStringLiteral("D"));
        // "Konštanta": a typed character opens the box with it; Enter keeps the text.
        grid->setCurrentCell(2, TfImpexcm::cKonstanta);
        // The typed 5 becomes the box's first character, and ",5" typed after it gives 5,5.
        QTest::keyClick(grid, Qt::Key_5);
        QVERIFY(w.eBunka->isVisible());
        QCOMPARE(w.eBunka->text(), QStringLiteral("5"));
        QTest::keyClicks(w.eBunka, ",5");
        QTest::keyClick(w.eBunka, Qt::Key_Return);
        QCOMPARE(w.cellText(2, TfImpexcm::cKonstanta), QStringLiteral("5,5"));
        // Enter opens it with the cell's text; Escape asks and, on yes, keeps the old text.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.eBunka->text(), QStringLiteral("5,5"));
        QTest::keyClicks(w.eBunka, "9");
        // Escape asks the question that the queued answer 1 replies to, and the typed 9 is
        // dropped.
        QTest::keyClick(w.eBunka, Qt::Key_Escape);
        QVERIFY(!w.eBunka->isVisible());
        QCOMPARE(w.cellText(2, TfImpexcm::cKonstanta), QStringLiteral("5,5"));
        // Column B is set back for NAZOV. CENA keeps the constant 5,5, but as an imported field it
        // ignores it, so the record shows the sheet's 0,5.
        w.setCellText(1, TfImpexcm::cStlpec, "B");

        // "..." starts at the file in the box, offers the three kinds of file and puts the
        // chosen one into the box.
        w.eMenoSub->setText(csv);
        // The nested callback handles the file dialog that chooseFile opens. It clears the box
        // first, so finding csv there afterwards shows that the dialog's choice was written back.
        f.ui.queueDialog([&](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            QCOMPARE(files.nameFilters().first(),
                     QStringLiteral("Excelovské súbroy (*.xlsx *.xls *.csv)"));
            // The dialog opens in the folder of the file named in the box.
            QCOMPARE(QFileInfo(files.directory().path()), QFileInfo(dir.path()));
            w.eMenoSub->clear();
            static_cast<QDialog&>(files).accept(); // the file dialog's own check of the choice
        });
        w.chooseFile();
        QCOMPARE(QFileInfo(w.eMenoSub->text()), QFileInfo(csv));
        // Without numbering, the code 9 is taken from the sheet.
        w.cbAutoInc->setChecked(false);
        // startExcel opens the workbook named in the box and enables Import and the end button;
        // endExcel disables them again.
        QVERIFY(w.startExcel());
        QVERIFY(w.bImport->isEnabled());
        QVERIFY(w.bUkoncExcel->isEnabled());
        QCOMPARE(w.runImport(), 1);
        w.endExcel();
        QVERIFY(!w.bImport->isEnabled());
        // pressBack closes the window, after which the settings are checked in the INI file.
        w.pressBack();
        ran = true;
    });
    // Triggering the command opens the window and runs the queued callback; ran must be true once
    // trigger returns.
    command->trigger();
    QVERIFY(ran);
    QCOMPARE(f.ui.takeNoticeTexts(), QStringList{kDone.arg(1)});
    // The only question asked is the one Escape raised in the constant's box.
    QCOMPARE(f.ui.questions, QStringList{"Mám ukončiť editáciu bez uchovania?"});
    QCOMPARE(Records(f.db.get(), f.fruit().table().tableName(), kFruitFields).last(),
             QStringLiteral("9|Slivka|0,5"));
    // The settings read back: the chosen file, N for the unchecked numbering, and the last row 2.
    const IniFile ini("VIDORAW.INI");
    QCOMPARE(ini.readString("IMPEXC", "MENOSUB"), csv);
    QCOMPARE(ini.readString("IMPEXC", "AUTOINC"), QStringLiteral("N"));
    QCOMPARE(ini.readString("IMPEXC", "RIADOKDO"), QStringLiteral("2"));
    QVERIFY(f.ui.verifyNoSurprises());
}

VIDORAW_TEST(TestSpreadsheetImport)
#include "test_spreadsheetimport.moc"
