#include "maintenancefixture.h"
#include "testmain.h"

using namespace vidoraw;
using namespace vidoraw::test;

// A restore killed at any step leaves the data as they were or as restored, never a mixture,
// and a later restore still completes.
class TestKilledRestore : public QObject {
    Q_OBJECT
private slots:
    void killedAtStep_data();
    void killedAtStep();
};

void TestKilledRestore::killedAtStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("restored"); // the data expected afterwards are the archive's
    QTest::newRow("fetching volumes") << "fetch VIDORAW.A01" << false;
    QTest::newRow("checking tables") << "check POUKAZ.DB" << false;
    QTest::newRow("keeping the data aside") << "aside" << false;
    QTest::newRow("replacing tables") << "replace POUKAZ.DB" << false;
    QTest::newRow("replacing the last table") << "replace koment.db" << false;
    QTest::newRow("after the replacement") << "restored" << true;
}

void TestKilledRestore::killedAtStep() {
    QFETCH(QString, step);
    QFETCH(bool, restored);
    ShopFixture shop(200);
    const DataText original = shop.data();
    QVERIFY(shop.archiveAgain(ThirdOf(shop.archiveSize())));
    shop.changeData();
    const DataText changed = shop.data();
    shop.close();

    QString seen;
    QVERIFY2(KillWorkerAt({"restore", shop.dataDir.path(), shop.configDir.path(),
                           shop.archiveDir.path()},
                          step, &seen),
             qPrintable(seen));

    QVERIFY(shop.open());
    QString why;
    QVERIFY2(SameData(shop.data(), restored ? original : changed, &why), qPrintable(why));

    // The remains of the killed run are no obstacle.
    QVERIFY(shop.restore());
    QCOMPARE(shop.ui.takeNoticeTexts(), QStringList{"Obnova prebehla úspešne!"});
    QVERIFY2(SameData(shop.data(), original, &why), qPrintable(why));
}

VIDORAW_TEST(TestKilledRestore)
#include "test_killedrestore.moc"
