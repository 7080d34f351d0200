/*
 * Tests the glasses-without-voucher module TfObpd. When adding, the form takes over distances from
 * the client's latest prescription. Its checks on OK are tested in order. The TfOkubpm dialog
 * lists one client's glasses by date, with add, edit and delete, and stands centred over the
 * widget that opens it. LatestPrescription must return glasses once they are the newest record.
 * Answers and dialog handlers are queued on f.ui before the modal call that uses them.
 */
#include "shopfixture.h"
#include "testmain.h"

#include "shop/latestprescription.h"
#include "shop/obpd.h"
#include "shop/okubpm.h"
#include "vouchers/eyedatagrid.h"

#include <QPushButton>
#include <QTableWidget>

using namespace vidoraw;
using namespace vidoraw::test;

// Glasses without voucher: the form with its checks in order, the distances taken over from the
// latest prescription while adding, the client's glasses dialog, and the glasses as the latest
// prescription.
class TestGlasses : public QObject {
    Q_OBJECT
private slots:
    void distancesTakenOver_data();
    void distancesTakenOver();
    void checksInOrder_data();
    void checksInOrder();
    void clientGlassesDialog();
    void clientGlassesDialogOverItsList();
    void emptyClientDialog();
    void latestPrescriptionIsGlasses();
};

namespace {

// The glasses module is itself the form, so handlers ignore their QDialog argument and work on
// this same object.
TfObpd& Glasses(ShopFixture& f) { return dynamic_cast<TfObpd&>(f.module(module::kObp)); }

// A voucher of client 1 on 1.2.2024 with the given distances.
void VoucherOfClient1(ShopFixture& f, const QString& dialky, const QString& blizko) {
    QVERIFY(f.addRow(module::kPoukazv, {{"KOD", "1"}, {"KODKLIENT", "1"}, {"DATUM", "1.2.2024"},
                                        {"DIALKY", dialky}, {"BLIZKO", blizko}}));
}

} // namespace

void TestGlasses::distancesTakenOver_data() {
    // The values of how: "add" types the client into AddRecord, "client" opens
    // AddGlassesForClient(1) with the client fixed, and "edit" reopens a stored record.
    QTest::addColumn<QString>("how"); // add, client, edit
    QTest::addColumn<QStringList>("voucher"); // DIALKY, BLIZKO of the latest voucher; empty: none
    QTest::addColumn<QString>("dialky");
    QTest::addColumn<QString>("blizko");
    // A near distance of 0 is not taken over and shows empty, while 64 is.
    QTest::newRow("64 and 0") << "client" << QStringList{"64", "0"} << "64" << "";
    QTest::newRow("typed client") << "add" << QStringList{"64", "62"} << "64" << "62";
    QTest::newRow("no history") << "client" << QStringList{} << "" << "";
    // Editing shows the stored 0s, because distances are taken over only for a new record.
    QTest::newRow("editing keeps 0") << "edit" << QStringList{"64", "62"} << "0" << "0";
}

void TestGlasses::distancesTakenOver() {
    QFETCH(QString, how);
    QFETCH(QStringList, voucher);
    QFETCH(QString, dialky);
    QFETCH(QString, blizko);
    ShopFixture f;
    f.seedClients();
    if (!voucher.isEmpty())
        VoucherOfClient1(f, voucher[0], voucher[1]);
    TfObpd& form = Glasses(f);
    f.ui.queueDialog([&](QDialog&) {
        if (how == "add") {
            QCOMPARE(form.focusWidget(), form.eKodklient);
            form.eKodklient->setText("1");
            form.eKodklient->setFocus();
            form.eDatum->setFocus(); // leaving the client runs its check
        } else if (how == "client") {
            // With the client fixed, its field is read-only, focus starts on the date, and the
            // client is shown by surname, first name and birth number.
            QVERIFY(form.eKodklient->isReadOnly());
            QCOMPARE(form.focusWidget(), form.eDatum);
            QCOMPARE(form.eKlient->text(), QString("Novák Ján 800101/1007"));
        }
        QCOMPARE(form.eyes->eDialky->text(), dialky);
        QCOMPARE(form.eyes->eBlizko->text(), blizko);
        form.pressBack();
    });
    if (how == "edit") {
        QVERIFY(f.addRow(module::kObp, {{"KOD", "1"}, {"KODKLIENT", "1"}, {"DATUM", "1.3.2024"},
                                        {"DIALKY", "0"}, {"BLIZKO", "0"}}));
        QVERIFY(FindByKey(form.table(), "KOD", 1));
        f.ui.queueAnswer(1);
        form.EditRecord();
    } else if (how == "add") {
        f.ui.queueAnswer(1); // leave without saving
        form.AddRecord();
    } else {
        f.ui.queueAnswer(1);
        // AddGlassesForClient returns false when the form is left without saving.
        QVERIFY(!form.AddGlassesForClient(1));
    }
    f.ui.takeNotices();
}

void TestGlasses::checksInOrder_data() {
    QTest::addColumn<QStringList>("typed"); // over a valid record of client 1
    QTest::addColumn<QString>("message");   // empty: refused without one (a pick list)
    QTest::addColumn<QString>("focus");
    QTest::newRow("valid with empty types") << QStringList{} << "" << "";
    // "-" marks a refusal that opens a pick list instead of a notice.
    QTest::newRow("unknown client") << QStringList{"KODKLIENT=9"} << "-" << "KODKLIENT";
    QTest::newRow("bad date") << QStringList{"DATUM=31.2.2024"} << "Nesprávny dátum !"
                              << "DATUM";
    QTest::newRow("empty date") << QStringList{"DATUM="} << "Nesprávny dátum !" << "DATUM";
    QTest::newRow("near distance empty") << QStringList{"BLIZKO="} << " Nesprávne celé číslo! "
                                         << "BLIZKO";
    QTest::newRow("frame only a lens type") << QStringList{"KODR=3"} << "-" << "KODR";
    QTest::newRow("unknown contact lens") << QStringList{"KODKS=7"} << "-" << "KODKS";
    QTest::newRow("all types") << QStringList{"KODS=2", "KODR=1", "KODKS=2", "NAZR=Titan"} << ""
                               << "";
}

void TestGlasses::checksInOrder() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ShopFixture f;
    f.seed();
    f.seedClients();
    // Code 3 is added to table 52, so the KODR row tests a code that exists there and is still
    // refused.
    QVERIFY(f.addRow(52, {{"KOD", "3"}, {"NAZOV", "Len šošovka"}}));
    TfObpd& form = Glasses(f);
    // A row names a focus field exactly when OK must be refused and the form stay open.
    const bool refused = !focus.isEmpty();
    f.ui.queueDialog([&](QDialog&) {
        Type(form, {"KODKLIENT=1", "DATUM=5.3.2024", "DIALKY=64", "BLIZKO=62"});
        Type(form, typed);
        form.pressOk();
        QCOMPARE(form.isVisible(), refused);
        if (refused) {
            QCOMPARE(form.focusWidget(), form.controlOf(focus));
            f.ui.queueAnswer(1);
            form.pressBack();
        }
    });
    if (message == "-")
        f.ui.queueDialog([](QDialog& d) { CloseList(d); });
    form.AddRecord();
    QCOMPARE(f.ui.takeNoticeTexts(),
             message.isEmpty() || message == "-" ? QStringList{} : QStringList{message});
    Table& t = form.table();
    // A refusal leaves the table empty; an accepted save stores KOD 1.
    QCOMPARE(IsTableEmpty(t), refused);
    if (refused)
        return;
    QVERIFY(FindByKey(t, "KOD", 1));
    QCOMPARE(t.field("DATUM").asDate(), QDate(2024, 3, 5));
    QCOMPARE(t.field("BLIZKO").asString(), QString("62"));
    if (QTest::currentDataTag() == QByteArray("all types")) {
        QCOMPARE(t.field("KODKS").asString(), QString("2"));
        QCOMPARE(form.eNazovKs->text(), QString("Mesačné Optika Sever"));
        QCOMPARE(t.field("NAZR").asString(), QString("Titan"));
    } else {
        // A frame type left empty is stored as null.
        QVERIFY(t.field("KODR").isNull());
    }
}

void TestGlasses::clientGlassesDialog() {
    ShopFixture f;
    f.seedClients();
    // Codes are added out of date order, plus one record of client 2 that must not appear.
    for (const auto& [code, date] : {std::pair{"7", "1.3.2024"}, std::pair{"8", "1.1.2023"},
                                     std::pair{"9", "15.6.2023"}})
        QVERIFY(f.addRow(module::kObp, {{"KOD", code}, {"KODKLIENT", "1"}, {"DATUM", date},
                                        {"DIALKY", "64"}, {"BLIZKO", "62"}}));
    QVERIFY(f.addRow(module::kObp, {{"KOD", "10"}, {"KODKLIENT", "2"}, {"DATUM", "1.1.2025"}}));
    TfOkubpm dialog(f.app, 1);
    QCOMPARE(dialog.windowTitle(), QString("Okuliare bez poukazu"));
    QCOMPARE(dialog.ePriezvisk->text(), QString("Novák"));
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r < dialog.grid->rowCount(); ++r)
            out << dialog.grid->item(r, 0)->text() + ' ' + dialog.grid->item(r, 1)->text();
        return out;
    };
    // Rows are sorted by date ascending, not by code or by the order added, and the newest, code
    // 7, is selected.
    QCOMPARE(rows(), (QStringList{"8 1.1.2023", "9 15.6.2023", "7 1.3.2024"}));
    QCOMPARE(dialog.currentCode(), qint64(7));

    // Added with the client fixed; the new record's row is the newest, last and selected.
    TfObpd& form = Glasses(f);
    f.ui.queueDialog([&](QDialog&) {
        Type(form, {"DATUM=2.3.2024"});
        // The new record takes over 64 from the client's latest glasses, code 7.
        QCOMPARE(form.eyes->eDialky->text(), QString("64"));
        form.pressOk();
        QVERIFY(!form.isVisible());
    });
    dialog.commandAdd();
    // Code 11 follows the highest code in the whole table, 10, although that record belongs to
    // client 2.
    QCOMPARE(rows().constLast(), QString("11 2.3.2024"));
    QCOMPARE(dialog.currentCode(), qint64(11));

    // Edited: the same row selected again.
    dialog.grid->setCurrentCell(0, 0);
    f.ui.queueDialog([&](QDialog&) {
        QCOMPARE(form.eKodklient->text(), QString("1"));
        Type(form, {"DATUM=1.1.2022"});
        form.pressOk();
    });
    dialog.commandEdit();
    // Moving the date earlier keeps the record first and still selected.
    QCOMPARE(rows().constFirst(), QString("8 1.1.2022"));
    QCOMPARE(dialog.currentCode(), qint64(8));

    // Deleted after the question; "no" keeps it.
    f.ui.queueAnswer(0);
    dialog.commandDelete();
    QCOMPARE(rows().size(), 4);
    f.ui.queueAnswer(1);
    dialog.commandDelete();
    QCOMPARE(rows(), (QStringList{"9 15.6.2023", "7 1.3.2024", "11 2.3.2024"}));
    QVERIFY(!FindByKey(form.table(), "KOD", 8));
}

// The dialog stands centred over the client list that opened it, whatever its size.
void TestGlasses::clientGlassesDialogOverItsList() {
    ShopFixture f;
    f.seedClients();
    QWidget list;
    list.setGeometry(40, 30, 720, 540);
    TfOkubpm dialog(f.app, 1, &list);
    QPoint centre;
    f.ui.queueDialog([&](QDialog& shown) { centre = shown.frameGeometry().center(); });
    dialog.showModal();
    const QPoint off = centre - list.frameGeometry().center();
    // Two pixels of tolerance allow for rounding between the two frame geometries.
    QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2,
             qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
}

void TestGlasses::emptyClientDialog() {
    ShopFixture f;
    f.seedClients();
    TfOkubpm dialog(f.app, 2);
    // Client 2 has no glasses, so the grid keeps one blank row, currentCode is 0, and edit and
    // delete do nothing.
    QCOMPARE(dialog.grid->rowCount(), 1);
    QCOMPARE(dialog.grid->item(0, 0)->text(), QString());
    QCOMPARE(dialog.currentCode(), qint64(0));
    dialog.commandEdit();   // nothing: no form, no question
    dialog.commandDelete();
    QCOMPARE(f.ui.pendingDialogs(), 0);
    QVERIFY(f.ui.questions.isEmpty());
}

void TestGlasses::latestPrescriptionIsGlasses() {
    ShopFixture f;
    f.seed();
    f.seedClients();
    VoucherOfClient1(f, "60", "58");
    TfObpd& form = Glasses(f);
    f.ui.queueDialog([&](QDialog&) {
        Type(form, {"DATUM=1.3.2024", "DIALKY=66", "BLIZKO=63", "POD1=-1,25", "KODS=2",
                    "NAZR=Titan"});
        form.pressOk();
    });
    QVERIFY(form.AddGlassesForClient(1));
    // The voucher of 1.2.2024 is older than the glasses of 1.3.2024, so the distances, POD1 as
    // eyes[0], the lens code and the frame name all come from the glasses.
    const std::optional<Prescription> p = LatestPrescription(f.app, 1);
    QVERIFY(p);
    QCOMPARE(p->dialky, QString("66"));
    QCOMPARE(p->blizko, QString("63"));
    QCOMPARE(p->eyes.value(0), QString("-1,25"));
    QCOMPARE(p->kods, QString("2"));
    QCOMPARE(p->nazr, QString("Titan"));
}

VIDORAW_TEST(TestGlasses)
#include "test_glasses.moc"
