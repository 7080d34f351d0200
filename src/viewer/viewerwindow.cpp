/*
 * The report viewer's main window. It holds a menu, a quick-control bar of drawn buttons with a
 * zoom list and a page indicator, a PageView below them, and a status line with a greeting and the
 * page size. Commands from the menu, the bar and the keys act on state, which the view shares.
 * After a load they call documentChanged and after a page move pageChanged; these refresh the
 * navigation, the indicator and the painted page. Settings are read in the constructor and written
 * in the destructor when writeSettings is set. While printTo runs, the printing flag blocks
 * opening a report, printing again and closing the window.
 */
#include "viewer/viewerwindow.h"

#include "core/base/numbertext.h"
#include "help/manual.h"
#include "reports/format/reportadjust.h"
#include "reports/format/reportpainter.h"
#include "viewer/pageview.h"
#include "viewer/printspool.h"
#include "viewer/viewerdialogs.h"
#include "viewer/viewernotice.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vidoraw {

namespace {

const QString kOznam = QStringLiteral("Oznam");
const QString kJobName = QStringLiteral("TLAČ ZOSTAVY");

// Indexes of the nine quick-bar buttons in bar order; they also choose each button's picture, and
// bEnd is drawn wider in layoutQuickBar.
enum Button { bFirst, bPrevious, bNext, bLast, bChosen, bPrint, bSearch, bContinue, bEnd };

// Pictures of the quick-control buttons, drawn rather than shipped.
QPixmap ButtonPicture(int which, QSize size) {
    // Drawn on a 32 by 30 grid that scale maps onto the requested size, so the large and small
    // pictures have the same shapes.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    p.scale(w / 32.0, h / 30.0);
    const QColor ink(0, 70, 140);
    p.setPen(QPen(ink, 2));
    p.setBrush(ink);
    // A triangle 10 units wide and 18 units tall, starting at x and pointing right or left.
    auto triangle = [&](double x, bool right) {
        QPolygonF t;
        if (right)
            t << QPointF(x, 6) << QPointF(x + 10, 15) << QPointF(x, 24);
        else
            t << QPointF(x + 10, 6) << QPointF(x, 15) << QPointF(x + 10, 24);
        p.drawPolygon(t);
    };
    switch (which) {
    case bFirst:
        p.drawRect(QRectF(6, 6, 3, 18));
        triangle(11, false);
        triangle(19, false);
        break;
    case bPrevious: triangle(11, false); break;
    case bNext: triangle(11, true); break;
    case bLast:
        triangle(3, true);
        triangle(11, true);
        p.drawRect(QRectF(23, 6, 3, 18));
        break;
    case bChosen: {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 18, 24));
        QFont f;
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(7, 3, 18, 24), Qt::AlignCenter, QStringLiteral("#"));
        break;
    }
    case bPrint:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 8));
        break;
    case bSearch:
    case bContinue:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 3));
        p.drawEllipse(QRectF(5, 4, 14, 14));
        p.drawLine(QPointF(17, 16), QPointF(26, 26));
        if (which == bContinue) {
            p.setPen(QPen(QColor(0, 140, 0), 2));
            p.setBrush(QColor(0, 140, 0));
            QPolygonF t;
            t << QPointF(22, 2) << QPointF(30, 7) << QPointF(22, 12);
            p.drawPolygon(t);
        }
        break;
    case bEnd:
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(8, 3, 16, 24));
        p.setBrush(Qt::yellow);
        p.drawEllipse(QRectF(19, 14, 3, 3));
        break;
    }
    return pm;
}

// Both sizes are added so that the button picks the one that matches its icon size, large or
// small.
QIcon ButtonIcon(int which) {
    QIcon icon;
    icon.addPixmap(ButtonPicture(which, QSize(32, 30)));
    icon.addPixmap(ButtonPicture(which, QSize(16, 15)));
    return icon;
}

} // namespace

QRect ViewerWindowGeometry(const ViewerSettings& s, QRect available, QSize minimum) {
    // A saved size no larger than the minimum in either direction counts as no saved size.
    // Example: an available area of 1920 by 1040 then gives a window of 1728 by 936, centred on
    // it.
    if (s.width <= minimum.width() && s.height <= minimum.height()) {
        // A report page needs room: most of the screen, leaving the desktop's edges visible.
        const QSize size(std::max(minimum.width(), available.width() * 9 / 10),
                         std::max(minimum.height(), available.height() * 9 / 10));
        QRect r(QPoint(0, 0), size);
        r.moveCenter(available.center());
        return r;
    }
    // Otherwise the saved size is held between the minimum and the available area; when the screen
    // is smaller than the minimum, the minimum wins.
    const QSize size(std::clamp(s.width, minimum.width(), std::max(minimum.width(), available.width())),
                     std::clamp(s.height, minimum.height(), std::max(minimum.height(), available.height())));
    // The saved place, moved back so that the whole window is on the screen.
    const int x = std::max(available.left(), std::min(s.left, available.right() + 1 - size.width()));
    const int y = std::max(available.top(), std::min(s.top, available.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

ViewerWindow::ViewerWindow(QWidget* parent) : QMainWindow(parent) {
    // The brackets stay empty until a report is opened.
    setWindowTitle(QStringLiteral("Prezerač zostavy [%1]").arg(QString()));
    setMinimumSize(550, 300);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a size of 1024 by 768 is passed to the settings reader.
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    settings = ReadViewerSettings(ViewerSettingsPath(), screenSize);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    quickBar = new QWidget(central);
    quickBar->setAutoFillBackground(true);
    layout->addWidget(quickBar);
    // The view is given state, so it draws from the same session that the window's commands
    // change.
    view = new PageView(state, central);
    layout->addWidget(view, 1);
    setCentralWidget(central);

    auto* status = new QStatusBar(this);
    status->setFixedHeight(20);
    status->setSizeGripEnabled(false);
    QPalette pal = status->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    status->setPalette(pal);
    status->setAutoFillBackground(true);
    QFont statusFont(ReportFontFamily(QStringLiteral("Tahoma")));
    statusFont.setPixelSize(12);
    status->setFont(statusFont);
    greeting = new QLabel(QStringLiteral("Prezerač zostavy - vitajte!"), status);
    sizeLabel = new QLabel(status);
    status->addWidget(greeting, 1);
    status->addPermanentWidget(sizeLabel);
    setStatusBar(status);

    // The order matters: buildQuickBar finds its actions by the names buildMenu gave them, and the
    // lines below need both to be built.
    buildMenu();
    buildQuickBar();

    action(QStringLiteral("mRychly"))->setChecked(settings.showSpeed);
    action(QStringLiteral("mStatus"))->setChecked(settings.showStatus);
    action(QStringLiteral("mIkony"))->setChecked(settings.largeIcons);
    quickBar->setVisible(settings.showSpeed);
    statusBar()->setVisible(settings.showStatus);
    layoutQuickBar();
    // Continue stays disabled until something has been found; updateNavigation keeps it in step
    // from then on.
    action(QStringLiteral("mPokracuj"))->setEnabled(false);
    setZoomIndex(settings.zoomIndex);
    // Fills in the size label, the fitted zooms and the indicator for the session as it stands.
    documentChanged();
    view->setFocus();
}

ViewerWindow::~ViewerWindow() {
    // The record written is currentSettings: the stored settings with the live zoom and window
    // geometry.
    if (writeSettings)
        WriteViewerSettings(ViewerSettingsPath(), currentSettings());
}

ViewerSettings ViewerWindow::currentSettings() const {
    ViewerSettings s = settings;
    s.zoomIndex = zoomIdx;
    // The place and size are recorded only when the window is not maximised, so a maximised window
    // keeps its last normal geometry for the next start.
    s.maximised = isMaximized();
    if (!isMaximized()) {
        s.left = pos().x();
        s.top = pos().y();
        s.width = width();
        s.height = height();
    }
    return s;
}

void ViewerWindow::showFromSettings() {
    // A maximised window ignores the saved place; otherwise ViewerWindowGeometry keeps the window
    // on the primary screen's available area.
    if (settings.maximised) {
        showMaximized();
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect place = ViewerWindowGeometry(settings, available, minimumSize());
    move(place.topLeft());
    resize(place.size());
    show();
}

// Looks an action up by the object name buildMenu gave it; an unknown name gives nullptr.
QAction* ViewerWindow::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

// ---------------------------------------------------------------------------------------------
// Building

void ViewerWindow::buildMenu() {
    // Each action gets its object name, its status-line text, an optional shortcut and a slot. The
    // slot may be a member pointer or a lambda, so the checkable actions receive their checked
    // state.
    auto add = [this](QMenu* menu, const char* name, const QString& text, const QString& tip,
                      const QKeySequence& key, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(tip);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* report = menuBar()->addMenu(QStringLiteral("&Zostava"));
    add(report, "mOtvor", QStringLiteral("&Otvor"), QStringLiteral("Otvorí súbor so zostavou"),
        QKeySequence(Qt::Key_F3), &ViewerWindow::commandOpen);
    add(report, "mTlac", QStringLiteral("Tlač zostavu"),
        QStringLiteral("Vytlačí zostavu alebo jej časť na tlačiarni"), QKeySequence(Qt::CTRL | Qt::Key_T),
        &ViewerWindow::commandPrint);
    add(report, "mPdf", QStringLiteral("Ulož ako P&DF"), QStringLiteral("Uloží zostavu do súboru PDF"),
        QKeySequence(), &ViewerWindow::commandSavePdf);
    report->addSeparator();
    // Koniec closes through close(), so closeEvent can refuse it while printing.
    add(report, "mKoniec", QStringLiteral("&Koniec"), QStringLiteral("Ukončenie prezerania zostavy"),
        QKeySequence(Qt::ALT | Qt::Key_X), &QWidget::close);

    QMenu* search = menuBar()->addMenu(QStringLiteral("&Hľadaj"));
    add(search, "mHladaj", QStringLiteral("&Hľadaj reťazec"), QStringLiteral("Vyhľadá reťazec v zostave"),
        QKeySequence(Qt::CTRL | Qt::Key_H), &ViewerWindow::commandSearch);
    add(search, "mPokracuj", QStringLiteral("&Pokračuj v hľadaní"), QStringLiteral("Vyhľadá ďalší reťazec"),
        QKeySequence(Qt::CTRL | Qt::Key_L), &ViewerWindow::commandContinueSearch);

    QMenu* setup = menuBar()->addMenu(QStringLiteral("&Nastavenie"));
    QAction* speed = add(setup, "mRychly", QStringLiteral("&Rýchly ovládač"),
                         QStringLiteral("Zobrazí panel rýchleho ovládania"), QKeySequence(),
                         [this](bool on) { setQuickBarShown(on); });
    speed->setCheckable(true);
    QAction* status = add(setup, "mStatus", QStringLiteral("&Stavový riadok"),
                          QStringLiteral("Zobrazí stavový riadok"), QKeySequence(),
                          [this](bool on) { setStatusLineShown(on); });
    status->setCheckable(true);
    QAction* icons = add(setup, "mIkony", QStringLiteral("&Veľké ikony"),
                         QStringLiteral("Zobrazenie veľkých ikon v paneli rýchleho ovládania"),
                         QKeySequence(), [this](bool on) { setLargeIcons(on); });
    icons->setCheckable(true);
    setup->addSeparator();
    add(setup, "mFont", QStringLiteral("&Font"), QStringLiteral("Nastavenie fontu všetkýc výpisov"),
        QKeySequence(), &ViewerWindow::commandFont);
    add(setup, "mFarba", QStringLiteral("Far&ba"), QStringLiteral("Nastavá farbu čiar"), QKeySequence(),
        &ViewerWindow::commandLineColour);
    add(setup, "mVypln", QStringLiteral("Farba výpl&ne"), QStringLiteral("Nastaví farbu výplne"),
        QKeySequence(), &ViewerWindow::commandFillColour);
    add(setup, "mPosun", QStringLiteral("&Posun zostavy"),
        QStringLiteral("Posun zostavy na strane v smere x a y"), QKeySequence(), &ViewerWindow::commandShift);
    add(setup, "mZvacsenie", QStringLiteral("&Zväčšenie alebo zmenšenie"),
        QStringLiteral("Zväčšenie alebo zmenšenie zostavy"), QKeySequence(), &ViewerWindow::commandScale);
    setup->addSeparator();
    add(setup, "mStrana", QStringLiteral("Nas&tavenie strany ..."),
        QStringLiteral("Nastavenie strany tlačiarne"), QKeySequence(), &ViewerWindow::commandPageSetup);

    QMenu* zoom = menuBar()->addMenu(QStringLiteral("Zo&brazenie"));
    zoomGroup = new QActionGroup(this);
    zoomGroup->setExclusive(true);
    // Each zoom entry is a checkable action in an exclusive group, named mZoom followed by its
    // index; zoomActions keeps them by index for setZoomIndex.
    for (int i = 0; i < kZoomCount; ++i) {
        QAction* a = zoom->addAction(ZoomMenuText(i));
        a->setObjectName(QStringLiteral("mZoom%1").arg(i));
        a->setCheckable(true);
        a->setStatusTip(i == kZoomPageWidth    ? QStringLiteral("Šírka stránky")
                        : i == kZoomPageHeight ? QStringLiteral("Výška stránky")
                                               : QStringLiteral("Zobrazenie %1 %").arg(ZoomPercent(i, 0, 0)));
        zoomGroup->addAction(a);
        zoomActions[i] = a;
        connect(a, &QAction::triggered, this, [this, i] { setZoomIndex(i); });
    }

    QMenu* page = menuBar()->addMenu(QStringLiteral("&Strana"));
    add(page, "mPrva", QStringLiteral("&Prvá"), QStringLiteral("Zobrazí prvú stranu zostavy"), QKeySequence(),
        &ViewerWindow::firstPage);
    add(page, "mPredosla", QStringLiteral("P&redošlá"), QStringLiteral("Zobrazí predchádzajúcu stranu zostavy"),
        QKeySequence(), &ViewerWindow::previousPage);
    add(page, "mDalsia", QStringLiteral("Ď&alšia"), QStringLiteral("Zobrazí nasledujúcu stranu zostavy"),
        QKeySequence(), &ViewerWindow::nextPage);
    add(page, "mPosledna", QStringLiteral("P&osledná"), QStringLiteral("Zobrazí poslednú stranu zostavy"),
        QKeySequence(), &ViewerWindow::lastPage);
    add(page, "mKonkretna", QStringLiteral("&Konkrétna "),
        QStringLiteral("Umožní vybrať konkrétnu stranu zostavy"), QKeySequence(),
        &ViewerWindow::commandPageNumber);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Pomoc"));
    add(help, "mPomoc", QStringLiteral("&Pomoc"), QStringLiteral("Zobrazí súbor s nápovednými informáciami"),
        QKeySequence(Qt::CTRL | Qt::Key_P), &ViewerWindow::commandHelp);
    add(help, "mOPrograme", QStringLiteral("&O programe"),
        QStringLiteral("Zobrazí informáciu o programe a autorovi"), QKeySequence(Qt::CTRL | Qt::Key_O),
        &ViewerWindow::commandAbout);
}

void ViewerWindow::buildQuickBar() {
    // The names follow the order of Button, so each button's index is also its picture's index.
    static const char* const names[9] = {"mPrva",  "mPredosla", "mDalsia",   "mPosledna", "mKonkretna",
                                         "mTlac",  "mHladaj",   "mPokracuj", "mKoniec"};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(quickBar);
        b->setObjectName(QStringLiteral("sb%1").arg(i));
        QAction* a = action(QString::fromLatin1(names[i]));
        b->setDefaultAction(a);
        // The icon is set on the action, so the menu entry shows the same picture as the button.
        a->setIcon(ButtonIcon(i));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(false);
        // The buttons take no focus, which leaves the keyboard with the page view.
        b->setFocusPolicy(Qt::NoFocus);
        buttons[i] = b;
    }
    zoomList = new QComboBox(quickBar);
    zoomList->setObjectName(QStringLiteral("cbZoom"));
    zoomList->setFocusPolicy(Qt::NoFocus);
    // The list is 80 pixels wide: a small face keeps "100%-šírka" whole.
    QFont listFont(ReportFontFamily(QStringLiteral("Tahoma")));
    // The small face lets "100%-šírka" fit in the list's 80 pixels.
    listFont.setPixelSize(11);
    zoomList->setFont(listFont);
    // The open list is wider than its 80-pixel box, so the fitted entries are shown whole.
    zoomList->view()->setMinimumWidth(110);
    // 100 holds the place in the fitted entries until updateZoomEntries writes the real values.
    for (int i = 0; i < kZoomCount; ++i)
        zoomList->addItem(ZoomListText(i, 100));
    // activated fires only when the user picks an entry, not when setZoomIndex sets the current
    // index, so the two cannot call each other in a loop.
    connect(zoomList, &QComboBox::activated, this, [this](int i) { setZoomIndex(i); });
    indicator = new QLabel(quickBar);
    indicator->setObjectName(QStringLiteral("lStrana"));
}

void ViewerWindow::layoutQuickBar() {
    const bool large = settings.largeIcons;
    // A fixed pixel layout: the buttons step by 42 or 27 pixels from x = 2 and are centred
    // vertically, so with small icons button 3 sits at x = 83.
    const int barHeight = large ? 44 : 29;
    quickBar->setFixedHeight(barHeight);
    const int step = large ? 42 : 27;
    const QSize icon = large ? QSize(32, 30) : QSize(16, 15);
    const int bw = large ? 40 : 25, bh = large ? 38 : 23;
    for (int i = 0; i < 9; ++i) {
        buttons[i]->setIconSize(icon);
        // The end button is wider than the others, 58 or 28 pixels.
        const int w = i == bEnd ? (large ? 58 : 28) : bw;
        buttons[i]->setGeometry(2 + i * step, (barHeight - bh) / 2, w, bh);
    }
    // The zoom list and the indicator stand at fixed x positions past the nine buttons: 260 and
    // 350 with small icons, 410 and 500 with large ones.
    const int listX = large ? 410 : 260;
    zoomList->setGeometry(listX, (barHeight - 24) / 2, 80, 24);
    indicator->setGeometry(large ? 500 : 350, 0, 120, barHeight);
}

// ---------------------------------------------------------------------------------------------
// Document

bool ViewerWindow::openReport(const QString& fileName, bool tell) {
    // Refused while printing, so the pages being drawn stay as they are.
    if (printing)
        return false;
    const bool ok = state.open(fileName);
    // With tell false a failure stays silent. The title and the views are refreshed either way, so
    // a failed load still shows its file name.
    if (!ok && tell)
        ViewerNotice(kOznam, QStringLiteral("Zostavu sa nepodarilo načítať."), this);
    setWindowTitle(QStringLiteral("Prezerač zostavy [%1]").arg(fileName));
    documentChanged();
    return ok;
}

void ViewerWindow::documentChanged() {
    // A new document lets every page warn once more about being cut short.
    toldCut.clear();
    sizeLabel->setText(sizeText());
    updateZoomEntries();
    view->setZoom(zoomPercent());
    pageChanged();
}

void ViewerWindow::pageChanged() {
    updateNavigation();
    repaintPage();
    // The reader keeps only so much of one page: a page cut short must not pass for whole.
    const ReportPagePtr page = state.currentPage();
    // The warning comes once for each page index of a document; toldCut records the pages already
    // reported.
    if (page && page->cut && !toldCut.contains(state.currentIndex())) {
        toldCut.insert(state.currentIndex());
        ViewerNotice(kOznam,
                     QStringLiteral("Strana %1 je príliš veľká, ukazuje sa len jej začiatok.")
                         .arg(state.currentIndex() + 1),
                     this);
    }
}

void ViewerWindow::repaintPage() { view->viewport()->update(); }

QString ViewerWindow::pageIndicator() const {
    const int n = state.pageCount();
    // An empty report shows "0 z 0"; otherwise the page number is one-based, as in "3 z 10".
    return QStringLiteral("%1 z %2").arg(n == 0 ? 0 : state.currentIndex() + 1).arg(n);
}

QString ViewerWindow::sizeText() const {
    const QSizeF s = state.pageSizeMm();
    // The printable size in millimetres, with two decimals and a point as the separator.
    return QStringLiteral("X: ") + FormatFixed(s.width(), 2, u'.') + QStringLiteral(" Y: ") +
           FormatFixed(s.height(), 2, u'.');
}

void ViewerWindow::updateNavigation() {
    const int n = state.pageCount(), i = state.currentIndex();
    // With one page or none every move is disabled; first and previous need a page before the
    // current one, next and last a page after it.
    const bool several = n > 1;
    action(QStringLiteral("mPrva"))->setEnabled(several && i > 0);
    action(QStringLiteral("mPredosla"))->setEnabled(several && i > 0);
    action(QStringLiteral("mDalsia"))->setEnabled(several && i < n - 1);
    action(QStringLiteral("mPosledna"))->setEnabled(several && i < n - 1);
    action(QStringLiteral("mKonkretna"))->setEnabled(several);
    action(QStringLiteral("mPokracuj"))->setEnabled(state.hasFound());
    indicator->setText(pageIndicator());
}

void ViewerWindow::firstPage() {
    if (state.pageCount() == 0)
        return;
    state.setCurrentIndex(0);
    pageChanged();
}

void ViewerWindow::previousPage() {
    if (state.currentIndex() > 0) {
        // The min with pageCount brings an index lying beyond the report back to the last page.
        state.setCurrentIndex(std::min(state.currentIndex(), state.pageCount()) - 1);
        pageChanged();
    }
}

void ViewerWindow::nextPage() {
    if (state.currentIndex() < state.pageCount() - 1) {
        state.setCurrentIndex(state.currentIndex() + 1);
        pageChanged();
    }
}

void ViewerWindow::lastPage() {
    if (state.pageCount() == 0)
        return;
    state.setCurrentIndex(state.pageCount() - 1);
    pageChanged();
}

bool ViewerWindow::goToPageNumber(int number) {
    // The number is one-based; a number out of range brings a notice and the current page stays.
    if (number < 1 || number > state.pageCount()) {
        ViewerNotice(kOznam, QStringLiteral("Nesprávne číslo stránky!"), this);
        return false;
    }
    state.setCurrentIndex(number - 1);
    pageChanged();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Zoom

int ViewerWindow::zoomPercent() const { return ZoomPercent(zoomIdx, widthZoom, heightZoom); }

QString ViewerWindow::zoomListText() const { return zoomList->currentText(); }

void ViewerWindow::updateZoomEntries() {
    const QSizeF page = state.pageSizeMm();
    // Both fitted zooms are worked out from the viewport and the current page size and raised to
    // at least 1; the two list entries then show the new values.
    widthZoom = std::max(1, PageWidthZoom(view->viewport()->width(), view->dpiX(), page.width()));
    heightZoom = std::max(1, PageHeightZoom(view->viewport()->height(), view->dpiY(), page.height()));
    zoomList->setItemText(kZoomPageWidth, ZoomListText(kZoomPageWidth, widthZoom));
    zoomList->setItemText(kZoomPageHeight, ZoomListText(kZoomPageHeight, heightZoom));
}

void ViewerWindow::setZoomIndex(int index) {
    // An index out of range, such as one from the settings file, becomes kDefaultZoomIndex.
    if (index < 0 || index >= kZoomCount)
        index = kDefaultZoomIndex;
    zoomIdx = index;
    // The menu entry and the list entry are set together so that both show the same zoom;
    // setCurrentIndex does not emit activated.
    zoomActions[index]->setChecked(true);
    zoomList->setCurrentIndex(index);
    updateZoomEntries();
    view->setZoom(zoomPercent());
}

void ViewerWindow::resizeEvent(QResizeEvent* e) {
    // The fitted zooms depend on the viewport's size, so a resize works them out again and
    // reapplies the zoom; a fixed zoom keeps its value.
    QMainWindow::resizeEvent(e);
    updateZoomEntries();
    view->setZoom(zoomPercent());
}

void ViewerWindow::showEvent(QShowEvent* e) {
    // The viewport has its final size only once the window is shown, so the fitted zooms are
    // worked out again here.
    QMainWindow::showEvent(e);
    updateZoomEntries();
    view->setZoom(zoomPercent());
}

// ---------------------------------------------------------------------------------------------
// Search

void ViewerWindow::showFound() {
    // Moves to the found page, scrolls the view until markRect is visible, then repaints.
    const FoundPlace f = state.found();
    if (!f.valid())
        return;
    state.setCurrentIndex(f.page);
    pageChanged();
    view->bringIntoView(view->markRect());
    repaintPage();
}

bool ViewerWindow::findText(const QString& text, bool caseSensitive) {
    if (text.isEmpty()) {
        ViewerNotice(kOznam, QStringLiteral("Hľadaný reťazec nesmie byť prázdny!"), this);
        return false;
    }
    // The text and the case choice are kept even when nothing is found, so Continue and the next
    // search dialog start from them.
    settings.searchText = text;
    settings.caseSensitive = caseSensitive;
    const FoundPlace f = state.search(text, caseSensitive);
    if (!f.valid()) {
        // The page is repainted before the notice appears.
        repaintPage();
        ViewerNotice(kOznam, QStringLiteral("Ďalší výskyt hľadaného reťazca sa nenašiel!"), this);
        return false;
    }
    showFound();
    return true;
}

bool ViewerWindow::findNext() {
    // There is nothing to continue before a first search.
    if (settings.searchText.isEmpty())
        return false;
    // searchAgain resumes after the last place found, using the text and case from the last
    // search.
    const FoundPlace f = state.searchAgain(settings.searchText, settings.caseSensitive);
    if (!f.valid()) {
        repaintPage();
        ViewerNotice(kOznam, QStringLiteral("Ďalší výskyt hľadaného reťazca sa nenašiel!"), this);
        return false;
    }
    showFound();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Adjustments

void ViewerWindow::applyShift(double dx, double dy) {
    // The values are remembered so the dialog opens with them next time; the change goes through
    // the report's apply on its objects, and the page is then repainted.
    lastDx = dx;
    lastDy = dy;
    state.report().apply([dx, dy](ReportObject& o) { MoveObject(o, dx, dy); });
    repaintPage();
}

bool ViewerWindow::applyScale(double sx, double sy) {
    // A factor under 0.1 in either direction is refused with a notice, and nothing is remembered
    // or changed.
    if (sx < 0.1) {
        ViewerNotice(kOznam, QStringLiteral("Príliš malý koeficient zmenšenia v smere x!"), this);
        return false;
    }
    if (sy < 0.1) {
        ViewerNotice(kOznam, QStringLiteral("Príliš malý koeficient zmenšenia v smere y!"), this);
        return false;
    }
    lastSx = sx;
    lastSy = sy;
    state.report().apply([sx, sy](ReportObject& o) { ScaleObject(o, sx, sy); });
    repaintPage();
    return true;
}

void ViewerWindow::applyFont(const QString& face) {
    lastFace = face;
    state.report().apply([face](ReportObject& o) { SetObjectFont(o, face); });
    repaintPage();
}

void ViewerWindow::applyLineColour(const QColor& colour) {
    lastLine = colour;
    // The colour is converted once and copied into the lambda.
    const ReportColour c = ReportColourOf(colour);
    state.report().apply([c](ReportObject& o) { SetObjectLineColour(o, c); });
    repaintPage();
}

void ViewerWindow::applyFillColour(const QColor& colour) {
    lastFill = colour;
    const ReportColour c = ReportColourOf(colour);
    state.report().apply([c](ReportObject& o) { SetObjectFillColour(o, c); });
    repaintPage();
}

// ---------------------------------------------------------------------------------------------
// Printing

bool ViewerWindow::printTo(PrintJob& job, const PrintChoice& choice, bool showProgress) {
    if (printing)
        return false;
    // The choice is stored before anything can fail, so the next print dialog offers it even when
    // nothing gets printed.
    rememberPrintChoice(choice);
    const QVector<int> pages = PrintPageList(state.pageCount(), state.currentIndex(), choice.range,
                                             choice.from, choice.to, choice.copies);
    // An empty list, such as an interval outside the report or zero copies, prints nothing and
    // returns false.
    if (pages.isEmpty())
        return false;
    QPagedPaintDevice& device = job.device();
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setDocName(kJobName);
    const ReportPagePtr first = state.report().page(0);
    // The device takes the first page's orientation and paper before painting starts: code 1 means
    // landscape and A3.
    device.setPageOrientation(first->orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageSize(QPageSize(first->paper == 1 ? QPageSize::A3 : QPageSize::A4));

    // The document must stay as it is while its pages are drawn: nothing may open another
    // report, print again or close the window until the job has ended.
    printing = true;
    // Without showProgress this stays empty, and the before callback then always lets the next
    // page through.
    std::unique_ptr<PrintProgressDialog> window;
    if (showProgress) {
        // A window of its own: a disabled main window disables its child windows too.
        window = std::make_unique<PrintProgressDialog>();
        // Application modal, so no other window takes input while the job runs.
        window->setWindowModality(Qt::ApplicationModal);
        window->adjustSize();
        // Centred over the main window's frame.
        window->move(frameGeometry().center() - window->rect().center());
        // The main window is disabled, so its menus and keys do nothing while printing.
        setEnabled(false);
        window->show();
        progress = window.get();
    }
    // Called before each page. It shows the one-based number of the page about to go out (1 before
    // the first), processes events so the window repaints and its cancel can be pressed, and
    // returns false once cancelled.
    auto before = [&](int sent) {
        if (!window)
            return true;
        window->setSent(sent + 1);
        QApplication::processEvents();
        return !window->cancelled();
    };
    const bool ok = PrintReportPages(job, state.report(), pages, before);
    // The clean-up runs whatever PrintReportPages returned; progress is cleared before the window
    // it points to is destroyed.
    progress = nullptr;
    window.reset();
    setEnabled(true);
    printing = false;
    return ok;
}

bool ViewerWindow::savePdf(const QString& fileName) {
    QString error;
    // On failure the error text from SaveReportPdf is shown as it is.
    if (!SaveReportPdf(state.report(), fileName, &error)) {
        ViewerNotice(kOznam, error, this);
        return false;
    }
    return true;
}

// "Od" and "Do" are kept only from an interval; the range and the copies always.
void ViewerWindow::rememberPrintChoice(const PrintChoice& choice) {
    // Example: printing the current page after an interval of 2 to 5 keeps 2 and 5 for the next
    // dialog.
    lastPrint.range = choice.range;
    if (choice.range == PrintRange::Interval) {
        lastPrint.from = choice.from;
        lastPrint.to = choice.to;
    }
    lastPrint.copies = choice.copies;
}

void ViewerWindow::commandPrint() {
    if (printing || state.pageCount() == 0)
        return;
    // The report's own printer when this system has it, otherwise the default one.
    QPrinter printer(QPrinter::HighResolution);
    // The name is set only for a printer this system has; otherwise QPrinter keeps its default.
    if (PrinterExists(state.printerName()))
        printer.setPrinterName(state.printerName());
    // A printer counts only when QPrinter prints natively and has a name; PDF output or no printer
    // at all both give false.
    const bool hasPrinter =
        printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    PrintDialog dialog(hasPrinter ? printer.printerName() : QString(), hasPrinter ? &printer : nullptr,
                       lastPrint, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PrintChoice choice = dialog.choice();
    if (!hasPrinter) {
        // No printer to make a device for: nothing happens, but the choice is kept.
        rememberPrintChoice(choice);
        return;
    }
    // Copies are made here, collated, so every printer gives the same result.
    printer.setCopyCount(1);
    const QString printerName = printer.printerName();
    SpooledPrintJob job(printer);
    // printTo runs only when the spool job has started; finish is called either way and is told
    // whether drawing succeeded.
    const bool drawn = job.ok() && printTo(job, choice, true);
    // A notice appears only when drawing succeeded but the handover to the printer failed; a
    // cancelled or failed drawing stays silent.
    if (!job.finish(drawn, kJobName) && drawn)
        ViewerNotice(kOznam,
                     QStringLiteral("Zostavu sa nepodarilo odovzdať tlačiarni %1.").arg(printerName),
                     this);
}

// ---------------------------------------------------------------------------------------------
// Commands with dialogs

void ViewerWindow::commandOpen() {
    if (printing)
        return;
    // The dialog starts in the current directory and allows only an existing file to be picked.
    QFileDialog dialog(this, QStringLiteral("Otvor"), QDir::currentPath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Súbory so zostavou (*.ZST *.zst)"),
                           QStringLiteral("Definičné súbory zostavy (*.DSZ *.dsz)")});
    dialog.setDefaultSuffix(QStringLiteral("ZST"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openReport(dialog.selectedFiles().first());
}

void ViewerWindow::commandSavePdf() {
    if (state.pageCount() == 0)
        return;
    QString suggested = state.fileName();
    // Suggests the report's base name with .pdf in the current directory, so "X.ZST" gives
    // "X.pdf".
    suggested = QFileInfo(suggested).completeBaseName() + QStringLiteral(".pdf");
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Ulož ako PDF"),
                                                      QDir::current().filePath(suggested),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!name.isEmpty())
        savePdf(name);
}

void ViewerWindow::commandSearch() {
    SearchDialog dialog(settings.searchText, settings.caseSensitive, this);
    if (dialog.exec() == QDialog::Accepted)
        findText(dialog.text(), dialog.caseSensitive());
}

void ViewerWindow::commandContinueSearch() { findNext(); }

void ViewerWindow::commandPageNumber() {
    // With one page there is no other page to go to.
    if (state.pageCount() <= 1)
        return;
    PageNumberDialog dialog(state.pageCount(), state.currentIndex() + 1, this);
    if (dialog.exec() == QDialog::Accepted)
        goToPageNumber(dialog.chosen());
}

void ViewerWindow::commandShift() {
    TwoNumbersDialog dialog(TwoNumbersDialog::Shift, lastDx, lastDy, this);
    if (dialog.exec() == QDialog::Accepted)
        applyShift(dialog.x(), dialog.y());
}

void ViewerWindow::commandScale() {
    TwoNumbersDialog dialog(TwoNumbersDialog::Scale, lastSx, lastSy, this);
    if (dialog.exec() == QDialog::Accepted)
        applyScale(dialog.x(), dialog.y());
}

void ViewerWindow::commandFont() {
    FontChoiceDialog dialog(lastFace, this);
    // An empty face is ignored even when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted && !dialog.face().isEmpty())
        applyFont(dialog.face());
}

void ViewerWindow::commandLineColour() {
    const QColor c = QColorDialog::getColor(lastLine, this);
    // An invalid colour means the dialog was cancelled.
    if (c.isValid())
        applyLineColour(c);
}

void ViewerWindow::commandFillColour() {
    const QColor c = QColorDialog::getColor(lastFill, this);
    if (c.isValid())
        applyFillColour(c);
}

void ViewerWindow::commandHelp() {
    // Opens the viewer's section of the manual; if that fails, the notice says where the manual
    // belongs.
    if (!OpenManualPage(QStringLiteral("zostavy.html#zorode")))
        ViewerNotice(QStringLiteral("Chyba"),
                     QStringLiteral("Príručka nie je nainštalovaná alebo sa nedá otvoriť v "
                                    "prehliadači (patrí do /usr/share/doc/vidoraw/manual)."),
                     this, true);
}

void ViewerWindow::commandPageSetup() {
    // The print set-up dialog; its result is not used.
    QPrinter printer;
    // A fresh default QPrinter on each call, so no choice carries over between calls.
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void ViewerWindow::commandAbout() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Verifikácia"),
                    QStringLiteral("PREZERAČ ZOSTAVY\nverzia 1.0"), QMessageBox::Ok, this);
    box.exec();
}

// ---------------------------------------------------------------------------------------------
// Settings switches and keys

void ViewerWindow::setStatusLineShown(bool on) {
    settings.showStatus = on;
    // The menu check is set as well, so it stays in step when this is called from elsewhere; the
    // setting is saved with the others.
    action(QStringLiteral("mStatus"))->setChecked(on);
    statusBar()->setVisible(on);
}

void ViewerWindow::setQuickBarShown(bool on) {
    settings.showSpeed = on;
    action(QStringLiteral("mRychly"))->setChecked(on);
    quickBar->setVisible(on);
}

void ViewerWindow::setLargeIcons(bool on) {
    settings.largeIcons = on;
    action(QStringLiteral("mIkony"))->setChecked(on);
    // Lays out the bar again, because the icon size, the button positions and the bar's height all
    // change.
    layoutQuickBar();
}

void ViewerWindow::closeEvent(QCloseEvent* e) {
    // Closing is refused while printing, so the window and its report outlive the job.
    if (printing) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void ViewerWindow::keyPressEvent(QKeyEvent* e) {
    // Esc closes the window the same way Koniec does, so it too is refused while printing.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Only F1 pressed without modifiers opens help; with any modifier the key goes on to
    // QMainWindow.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        commandHelp();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

} // namespace vidoraw
