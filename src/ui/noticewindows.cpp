/*
 * Places and sizes notice windows, and provides two modal dialogs: a notice with an icon, text and
 * OK, and a yes/no confirmation with help. PlaceWindow computes a position from plain rectangles,
 * and PlaceDialog feeds it the owner's and screen's geometry. Both dialogs share the label
 * helpers, which size the text from its longest line and the screen width. The confirmation
 * returns 1 for Áno, 0 for Nie and -1 for Esc or closing, both from exec and in odpoved.
 */
#include "ui/noticewindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vidoraw {

// With no owner the window is centred on the screen. "Below" puts it under the owner widget, or
// above it if it would pass the screen's bottom, and otherwise it is centred on the owner's
// window. Example: screen height 1040, owner at y 1000 with height 20, window height 100: 1020 +
// 100 overflows, so y becomes 900.
QPoint PlaceWindow(QSize window, QRect ownerGlobal, QRect ownerWindowGlobal, QRect screen,
                   bool hasOwner, bool below) {
    int x, y;
    if (!hasOwner) {
        x = screen.x() + (screen.width() - window.width()) / 2;
        y = screen.y() + (screen.height() - window.height()) / 2;
    } else if (below) {
        x = ownerGlobal.x() + (ownerGlobal.width() - window.width()) / 2;
        y = ownerGlobal.y() + ownerGlobal.height();
        if (y + window.height() > screen.y() + screen.height())
            y = ownerGlobal.y() - window.height();
    } else {
        x = ownerWindowGlobal.x() + (ownerWindowGlobal.width() - window.width()) / 2;
        y = ownerWindowGlobal.y() + (ownerWindowGlobal.height() - window.height()) / 2;
    }
    // Right and bottom edges first so that a window larger than the screen keeps its
    // caption and left edge on the screen.
    x = std::max(screen.x(), std::min(x, screen.x() + screen.width() - window.width()));
    // Example: a 2000-pixel-wide window on a 1920-wide screen at x 0 gets min(x, -80), then max(0,
    // …), so x is 0.
    y = std::max(screen.y(), std::min(y, screen.y() + screen.height() - window.height()));
    return QPoint(x, y);
}

// The width needed is the title's width in a bold, 10 % larger font plus a fixed 140 pixels. It is
// capped at 90 % of the available screen width (no cap without a screen), and an existing larger
// minimum is kept.
void FitWindowToTitle(QWidget& window) {
    QFont font = window.font();
    font.setBold(true); // caption bars commonly draw bold, and a little larger
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.1);
    const int need = QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 140;
    const QScreen* screen = window.screen();
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : need;
    window.setMinimumWidth(std::max(window.minimumWidth(), std::min(need, most)));
}

QWidget* DialogParent(Placement where) {
    return where.owner ? where.owner->window() : nullptr;
}

void PlaceDialog(QWidget* window, Placement where) {
    // Without an owner the primary screen is used; without any screen the window is not moved.
    QScreen* screen = where.owner ? where.owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The size is settled before its frame geometry is read for placement.
    window->adjustSize();
    QRect ownerGlobal, ownerWindowGlobal;
    if (where.owner) {
        ownerGlobal = QRect(where.owner->mapToGlobal(QPoint(0, 0)), where.owner->size());
        ownerWindowGlobal = where.owner->window()->frameGeometry();
    }
    window->move(PlaceWindow(window->frameGeometry().size(), ownerGlobal, ownerWindowGlobal,
                             screen->availableGeometry(), where.owner != nullptr, where.below));
}

QString NoticeDisplayText(const QString& text) {
    QString shown = text;
    // One or more spaces before a run of !, ? or : that ends a line become one no-break space, so
    // the mark never wraps onto its own line. Example: "Nesprávny dátum !" keeps "dátum" and "!"
    // together.
    static const QRegularExpression spaceBeforeMark(QStringLiteral(" +(?=[!?:]+ *($|\n))"));
    shown.replace(spaceBeforeMark, QString(QChar(0x00A0)));
    return shown;
}

int NoticeTextWidth(const QString& text, const QFontMetrics& metrics, int screenWidth) {
    // The upper bound is two-thirds of the screen width, but never less than kNoticeMinWidth.
    // Example: a screen 1920 wide gives 1280, so a 300-pixel longest line with 7-pixel average
    // characters asks for 307.
    const int widest = std::max(kNoticeMinWidth, screenWidth * 2 / 3);
    int longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // A few pixels spare: the label's own rounding must not push the last word over.
    return std::clamp(longest + metrics.averageCharWidth(), kNoticeMinWidth, widest);
}

namespace {
QLabel* IconLabel(QWidget* parent, QStyle::StandardPixmap which) {
    auto* label = new QLabel(parent);
    QStyle* style = parent->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
    label->setPixmap(style->standardIcon(which, nullptr, parent).pixmap(size, size));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

QLabel* TextLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(NoticeDisplayText(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a width of 1024 is assumed. The plain-text format shows any markup
    // in the message literally.
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    label->setFixedWidth(NoticeTextWidth(label->text(), label->fontMetrics(), screenWidth));
    return label;
}
} // namespace

// ---------------------------------------------------------------------------------------------

QStyle::StandardPixmap TfHlaska::IconFor(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case NoticeKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case NoticeKind::Question:
        return QStyle::SP_MessageBoxQuestion;
    case NoticeKind::Information:
        return QStyle::SP_MessageBoxInformation;
    }
    // Reached only for a value outside the listed kinds.
    return QStyle::SP_MessageBoxInformation;
}

TfHlaska::TfHlaska(const QString& title, const QString& text, NoticeKind kind, QWidget* parent)
    : QDialog(parent), noticeKind(kind) {
    setObjectName(QStringLiteral("fHlaska"));
    setWindowTitle(title);
    setModal(true);

    lIkona = IconLabel(this, IconFor(kind));
    lText = TextLabel(this, text);
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setDefault(true);
    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(lIkona);
    row->addWidget(lText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // The fixed-size constraint makes the dialog take exactly its layout's size, which follows the
    // fixed-width text label.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    bOk->setFocus();
}

// ---------------------------------------------------------------------------------------------

TfPotvrd::TfPotvrd(const QString& question, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fPotvrd"));
    setWindowTitle(QStringLiteral("P O T V R D E N I E"));
    setModal(true);

    lIkona = IconLabel(this, QStyle::SP_MessageBoxQuestion);
    lOtazka = TextLabel(this, question);
    bAno = new QPushButton(QStringLiteral("Áno"), this);
    bNie = new QPushButton(QStringLiteral("Nie"), this);
    bPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    connect(bAno, &QPushButton::clicked, this, [this] { finish(1); });
    connect(bNie, &QPushButton::clicked, this, [this] { finish(0); });
    connect(bPomoc, &QPushButton::clicked, this, &TfPotvrd::showHelp);

    auto* row = new QHBoxLayout;
    row->addWidget(lIkona);
    row->addWidget(lOtazka, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bAno);
    buttons->addWidget(bNie);
    buttons->addWidget(bPomoc);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // "Nie" is the safe answer to a slip of Enter.
    bNie->setDefault(true);
    bNie->setFocus();
}

// The answer is kept in odpoved and also becomes exec's result.
void TfPotvrd::finish(int value) {
    odpoved = value;
    done(value);
}

// Esc and the close button both end up here, so each gives -1 rather than the "Nie" value 0.
void TfPotvrd::reject() {
    finish(-1);
}

void TfPotvrd::keyPressEvent(QKeyEvent* event) {
    // Shift and keypad are ignored so that both lower- and upper-case A and N answer. Any other
    // modifier, such as Ctrl+A, passes to the base dialog.
    const Qt::KeyboardModifiers other =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (other == Qt::NoModifier) {
        if (event->key() == Qt::Key_A) {
            finish(1);
            return;
        }
        if (event->key() == Qt::Key_N) {
            finish(0);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void TfPotvrd::showHelp() {
    ShowNotice(QStringLiteral("Pomoc"),
               QStringLiteral("Áno (kláves A) – súhlas, Nie (kláves N) – nesúhlas, "
                              "Esc – zrušenie."),
               NoticeKind::Information, bPomoc, true);
}

} // namespace vidoraw
