// The focused button is seen: filled with the current field colour and framed, the others
// drawn as the platform draws them.
#include "testmain.h"
#include "ui/focusstyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QWidget>

using namespace vidoraw;

namespace {

// How many pixels of the button's middle band have the colour.
int PixelsOf(QPushButton* b, const QColor& colour) {
    const QImage image = b->grab().toImage();
    int n = 0;
    for (int x = 6; x < image.width() - 6; ++x)
        if (QColor(image.pixel(x, 5)) == colour)
            ++n;
    return n;
}

} // namespace

class TestFocusStyle : public QObject {
    Q_OBJECT
private slots:
    void focusedButtonIsFramedInTheCurrentColour() {
        const QColor current(255, 255, 196);
        InstallFocusStyle(current);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* ok = new QPushButton("&OK", &window);
        auto* back = new QPushButton("&Späť", &window);
        row->addWidget(ok);
        row->addWidget(back);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ok->setFocus(Qt::TabFocusReason);
        QVERIFY(ok->hasFocus());
        QVERIFY(PixelsOf(ok, current) > 10);
        QCOMPARE(PixelsOf(back, current), 0);
        // Enter onto the other button: the frame goes with the focus.
        back->setFocus(Qt::TabFocusReason);
        QCOMPARE(PixelsOf(ok, current), 0);
        QVERIFY(PixelsOf(back, current) > 10);
        // New colours of the fields reach the buttons; the style is put on only once.
        QStyle* installed = QApplication::style();
        const QColor green(200, 255, 200);
        InstallFocusStyle(green);
        QCOMPARE(QApplication::style(), installed);
        QVERIFY(PixelsOf(back, green) > 10);
    }
};

VIDORAW_TEST(TestFocusStyle)
#include "test_focusstyle.moc"
