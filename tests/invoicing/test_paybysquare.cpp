#include "invoicing/paybysquare.h"
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace vidoraw;

// The payment code on its own: the banks' fields, the packing against a published code, the
// amounts, the QR matrix.
class TestPayBySquare : public QObject {
    Q_OBJECT
private slots:
    void publishedCode();
    void unpackedByAnIndependentDecoder();
    void amounts_data();
    void amounts();
    void qrMatrix();
};

namespace {

// A code published with an independent decoder library, and the order it carries.
const char kPublished[] =
    "0006Q0000UAT63HVES6GL5A5A0O9NSPEEHUHIEP70EG9LM6LU6EBNQ8KG6RB2N2LUIHMVTV51KQ77DGFC25KM2S9V46E"
    "QSN5GSD9J1N4BKT1L9ASVOOT1LPOMAO66IS2BHJDCNA4D9LFKG9MTFLISBD36O5CQQNJIBB2TJILQVVN684000";

PaymentOrder PublishedOrder() {
    PaymentOrder o;
    o.amountCents = 10000;
    o.currency = "EUR";
    o.iban = "CZ5530300000001325090010";
    o.bic = "AIRACZPP";
    o.variableSymbol = "789";
    o.constantSymbol = "123";
    o.specificSymbol = "456";
    o.dueDate = QDate(2020, 3, 16);
    o.note = "comment";
    o.beneficiaryName = "Dominik Chrástecký";
    return o;
}

QJsonObject Unpacked(const QString& code) {
    QProcess p;
    p.start("python3", {PAYBYSQUARE_SCRIPT, code});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList Fields(const QJsonObject& o) {
    QStringList out;
    for (const QJsonValue& v : o.value("fields").toArray())
        out << v.toString();
    return out;
}

} // namespace

// The same bytes as the published code: fields, checksum, LZMA1 settings, header, length and
// base32hex all agree.
void TestPayBySquare::publishedCode() {
    QCOMPARE(PayBySquareFields(PublishedOrder()),
             QString("\t1\t1\t100\tEUR\t20200316\t789\t123\t456\t\tcomment\t1\t"
                     "CZ5530300000001325090010\tAIRACZPP\t0\t0\tDominik Chrástecký\t\t"));
    QCOMPARE(PayBySquareText(PublishedOrder()), QString(kPublished));
}

// What a banking app unpacks: the decoder reads the published code, and reads ours back to
// the same fields; a tab typed in a name does not shift the fields after it.
void TestPayBySquare::unpackedByAnIndependentDecoder() {
    const QJsonObject published = Unpacked(kPublished);
    QCOMPARE(published.value("header").toString(), QString("0000"));
    QCOMPARE(Fields(published).join('\t'), PayBySquareFields(PublishedOrder()));

    PaymentOrder o;
    o.amountCents = 2525;
    o.currency = "EUR";
    o.iban = "SK6702000000001234567890";
    o.variableSymbol = "2010007";
    o.beneficiaryName = "Optika\tVidora";
    const QStringList fields = Fields(Unpacked(PayBySquareText(o)));
    QCOMPARE(fields.size(), 19);
    QCOMPARE(fields.value(3), QString("25.25"));
    QCOMPARE(fields.value(5), QString()); // no due date
    QCOMPARE(fields.value(12), o.iban);
    QCOMPARE(fields.value(16), QString("Optika Vidora"));
}

void TestPayBySquare::amounts_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << qint64(10000) << "100";
    QTest::newRow("tenths") << qint64(2530) << "25.3";
    QTest::newRow("hundredths") << qint64(4555) << "45.55";
    QTest::newRow("a cent") << qint64(1) << "0.01";
    QTest::newRow("five cents") << qint64(5) << "0.05";
}

void TestPayBySquare::amounts() {
    QFETCH(qint64, cents);
    QTEST(PayBySquareAmount(cents), "text");
}

// The matrix libqrencode makes: square, with its three finder patterns in the corners.
void TestPayBySquare::qrMatrix() {
    const QrMatrix m = QrCodeOf(kPublished);
    QVERIFY(m.size >= 21);
    QCOMPARE(m.dark.size(), qsizetype(m.size) * m.size);
    const std::pair<int, int> corners[] = {{0, 0}, {m.size - 7, 0}, {0, m.size - 7}};
    for (const auto& [x, y] : corners) {
        QVERIFY(m.at(x, y) && m.at(x + 6, y + 6) && m.at(x + 3, y + 3));
        QVERIFY(!m.at(x + 1, y + 1));
    }
    QCOMPARE(QrCodeOf(QString()).size, 0);
}

VIDORAW_TEST(TestPayBySquare)
#include "test_paybysquare.moc"
