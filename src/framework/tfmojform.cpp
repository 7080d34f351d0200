/*
 * Base dialog for entry forms: it builds the OK/Späť strip, moves the focus between fields with
 * Enter, arrows and Tab, checks each field as it is left, and colours fields as current, incorrect
 * or normal. Keyboard moves go through leaveField before the focus moves, while mouse moves arrive
 * afterwards in onFocusChanged. The checking_ flag, shared by both paths, stops a check from
 * starting while another check or a move made by the form itself is under way. failed_ holds the
 * field whose check failed, unchecked_ the field left by a mouse click on OK or Späť, and painted_
 * the last colour given to each control, so that stale colours can be reset.
 */
#include "framework/tfmojform.h"

#include "core/interaction.h"
#include "framework/cp1250input.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace vidoraw {

TfMojForm::TfMojForm(AppContext& app, QWidget* parent)
    : QDialog(parent ? parent : app.mainWindow), app_(app) {
    // Focus changes of the whole application arrive here; onFocusChanged ignores those that do not
    // end inside this form.
    connect(qApp, &QApplication::focusChanged, this, &TfMojForm::onFocusChanged);
}

TfMojForm::~TfMojForm() = default;

QWidget* TfMojForm::makeButtonStrip() {
    // Each call builds a new strip and points bbOk and bbSpat at its buttons, so a form calls it
    // once, through finishLayout.
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 8);
    bbOk = new QPushButton(QStringLiteral("&OK"), strip);
    bbSpat = new QPushButton(QStringLiteral("&Späť"), strip);
    for (QPushButton* b : {bbOk, bbSpat}) {
        // Enter moves between fields, also on the buttons; the buttons act on a click,
        // Space, their Alt key or Ctrl+End / Escape.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }
    row->addStretch(1);
    row->addWidget(bbOk);
    row->addWidget(bbSpat);
    connect(bbOk, &QPushButton::clicked, this, &TfMojForm::pressOk);
    connect(bbSpat, &QPushButton::clicked, this, &TfMojForm::pressBack);
    return strip;
}

FormRows& TfMojForm::rows() {
    // The row layout is created on first use and owned by the form.
    if (!rows_)
        rows_ = std::make_unique<FormRows>(this);
    return *rows_;
}

void TfMojForm::finishLayout() { rows().finish(makeButtonStrip()); }

QString TfMojForm::trimmedText(QLineEdit* edit) {
    const QString t = edit->text().trimmed();
    // The text is written back only when trimming changed it, so an untouched edit emits no
    // textChanged.
    if (t != edit->text())
        edit->setText(t);
    return t;
}

void TfMojForm::complain(const QString& text) {
    ShowNotice(QStringLiteral("Chyba"), text, NoticeKind::Error, this);
}

int TfMojForm::showModal() { return RunDialog(*this); }

void TfMojForm::centreOver(QWidget* owner) {
    if (!owner)
        return;
    // The size is settled first so the centring uses the final frame. Example: an owner 800 wide
    // at x 100 and a form 400 wide give x 300, which is then pulled inside the screen's available
    // area and never below 0.
    adjustSize();
    const QRect o = owner->frameGeometry();
    const QSize me = frameGeometry().size();
    int left = std::max(0, o.left() + (o.width() - me.width()) / 2);
    int top = std::max(0, o.top() + (o.height() - me.height()) / 2);
    const QRect screen = owner->screen()->availableGeometry();
    if (top + me.height() > screen.bottom())
        top = screen.bottom() - me.height();
    if (left + me.width() > screen.right())
        left = screen.right() - me.width();
    move(std::max(0, left), std::max(0, top));
}

void TfMojForm::pressOk() {
    // A disabled OK also ignores Ctrl+End and Enter, not only clicks.
    if (bbOk && !bbOk->isEnabled())
        return;
    // The field being left has its say first (also when the mouse went to OK).
    QWidget* f = focusWidget();
    // A focused field is checked itself; with the focus on a button after a mouse click, the field
    // that click left (unchecked_) is checked instead.
    if (QWidget* field = isField(f) ? f : unchecked_.data(); field && !checkBeforeOk(field))
        return;
    // closeWithOk decides whether the form closes; false keeps it open as it is.
    if (closeWithOk())
        done(QDialog::Accepted);
}

void TfMojForm::pressBack() {
    if (closeWithBack())
        done(QDialog::Rejected);
}

// Escape handling and the window's close button both end in closeWithBack this way.
void TfMojForm::reject() { pressBack(); }

bool TfMojForm::isFocusableKind(const QWidget* w) {
    // Only one button of a radio group is a stop: the chosen one, or the first when none is
    // chosen. An unchecked button without a group is never a stop.
    if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        if (r->isChecked())
            return true;
        // A group with nothing chosen yet (a new record) is entered at its first button.
        const QList<QAbstractButton*> peers = r->group() ? r->group()->buttons()
                                                         : QList<QAbstractButton*>{};
        return !peers.isEmpty() && peers.first() == r &&
               std::none_of(peers.begin(), peers.end(),
                            [](const QAbstractButton* b) { return b->isChecked(); });
    }
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

QList<QWidget*> TfMojForm::focusableFields() const {
    QList<QWidget*> out;
    // The walk follows the Tab chain from the dialog until it comes back round, so the fields keep
    // Tab order; the contains test drops repeats.
    QWidget* w = const_cast<TfMojForm*>(this)->nextInFocusChain();
    while (w && w != this) {
        if (isAncestorOf(w) && isFocusableKind(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !out.contains(w))
            out << w;
        w = w->nextInFocusChain();
    }
    return out;
}

void TfMojForm::focusField(QWidget* control) {
    if (!control)
        return;
    control->setFocus(Qt::TabFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->selectAll();
}

void TfMojForm::focusNextField() {
    if (!leaveField(focusWidget()))
        return;
    const QList<QWidget*> fields = focusableFields();
    if (fields.isEmpty())
        return;
    // With the focus on no field, indexOf gives -1, so at + 1 is 0 and the first field is chosen;
    // the last field wraps to the first.
    const int at = int(fields.indexOf(focusWidget()));
    const bool was = checking_;
    // The field was just checked by leaveField, so the focus signal this move raises must not
    // check it again.
    checking_ = true; // checked above
    focusField(fields[(at + 1) % fields.size()]);
    checking_ = was;
    sweepColours();
}

void TfMojForm::focusPreviousField() {
    if (!leaveField(focusWidget()))
        return;
    const QList<QWidget*> fields = focusableFields();
    if (fields.isEmpty())
        return;
    const int at = int(fields.indexOf(focusWidget()));
    const bool was = checking_;
    checking_ = true;
    // From the first field, or from no field (-1), the move wraps to the last.
    focusField(fields[at <= 0 ? fields.size() - 1 : at - 1]);
    checking_ = was;
    sweepColours();
}

bool TfMojForm::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab leave a field like Enter does.
    if (!leaveField(focusWidget()))
        return true;
    const bool was = checking_;
    checking_ = true;
    const bool moved = QDialog::focusNextPrevChild(next);
    checking_ = was;
    sweepColours();
    return moved;
}

bool TfMojForm::isField(const QWidget* w) const {
    return w && w != bbOk && w != bbSpat && isAncestorOf(w);
}

bool TfMojForm::leaveField(QWidget* field) {
    // Nothing is checked while a check is running, nor for the OK and Späť buttons or widgets
    // outside the form.
    if (checking_ || !isField(field))
        return true;
    checking_ = true;
    const bool passed = checkOnLeave(field);
    checking_ = false;
    // Once checked here, the field left for OK is not checked again by pressOk.
    if (unchecked_ == field)
        unchecked_ = nullptr;
    if (!passed) {
        failField(field);
        return false;
    }
    if (failed_ == field) {
        // A field that now passes after failing loses its incorrect colour.
        failed_ = nullptr;
        paintField(field, focusWidget() == field ? Colour::Current : Colour::Normal);
    }
    return true;
}

void TfMojForm::sweepColours() {
    QWidget* focused = focusWidget();
    // An inactive window (under a closing list or message) moves its focus without a signal.
    if (focused && isAncestorOf(focused) && colourOf(focused) == Colour::Normal)
        paintField(focused, focused == failed_ ? Colour::Incorrect : Colour::Current);
    // Any other child still recorded in a colour other than normal is reset, except the focused
    // and the failed field.
    for (QWidget* w : findChildren<QWidget*>()) {
        const auto painted = painted_.constFind(w);
        if (painted == painted_.constEnd() || w == focused || w == failed_)
            continue;
        if (*painted != Colour::Normal)
            paintField(w, Colour::Normal);
    }
}

bool TfMojForm::confirmsOnEnter() const {
    if (enterConfirms)
        return true;
    // Without enterConfirms, Enter confirms only a form whose one input is a single line edit (a
    // search box, say); push buttons are not counted.
    int boxes = 0;
    int others = 0;
    for (QWidget* w : focusableFields()) {
        if (qobject_cast<QPushButton*>(w))
            continue;
        (qobject_cast<QLineEdit*>(w) ? boxes : others) += 1;
    }
    return boxes == 1 && others == 0;
}

void TfMojForm::paintField(QWidget* control, Colour colour) {
    if (!control)
        return;
    const QColor c = colour == Colour::Current     ? app_.colours.current
                     : colour == Colour::Incorrect ? app_.colours.incorrect
                                                   : app_.colours.normal;
    QPalette p = control->palette();
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        // Check boxes show the form's own background when normal.
        control->setAutoFillBackground(colour != Colour::Normal);
        p.setColor(QPalette::Window, colour == Colour::Normal ? palette().color(QPalette::Window)
                                                              : c);
    } else if (qobject_cast<QAbstractButton*>(control)) {
        // Push buttons are neither painted nor recorded in painted_.
        return; // the style frames a focused button
    } else {
        p.setColor(QPalette::Base, c);
    }
    control->setPalette(p);
    painted_.insert(control, colour);
}

void TfMojForm::failField(QWidget* control) {
    if (!control)
        return;
    failed_ = control;
    const bool was = checking_;
    // The focus returns to the failed field under checking_, so the field it leaves is not checked
    // on the way.
    checking_ = true;
    focusField(control);
    checking_ = was;
    // The window may be inactive under a closing message: the focus moved without a signal.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != control && painted_.value(w, Colour::Normal) != Colour::Normal)
            paintField(w, Colour::Normal);
    paintField(control, Colour::Incorrect);
}

void TfMojForm::onPickKeys(QWidget* control, std::function<void()> pick) {
    // Insert or F7 without modifiers on this control runs pick (see eventFilter); a later call for
    // the same control replaces the earlier routine.
    pickers_.insert(control, std::move(pick));
    control->installEventFilter(this);
}

void TfMojForm::onFocusChanged(QWidget* old, QWidget* now) {
    const bool oldHere = old && isAncestorOf(old);
    const bool nowHere = now && isAncestorOf(now);
    if (!nowHere)
        return; // a message box or popup took the focus: nothing is checked or repainted
    if (oldHere && !checking_ && isField(old)) {
        // The keyboard checks before it moves; this is the mouse. A click on OK or Späť leaves
        // the check to OK, so that Späť gets out without it.
        if (now == bbOk || now == bbSpat) {
            // The check is left to pressOk, so that Späť can close without it.
            unchecked_ = old;
        } else {
            checking_ = true;
            const bool passed = checkOnLeave(old);
            checking_ = false;
            if (!passed) {
                failField(old);
                // failField has already moved the focus back and painted, so nothing more is
                // painted here.
                return;
            }
            if (failed_ == old)
                failed_ = nullptr;
        }
    }
    if (oldHere && old != failed_)
        paintField(old, Colour::Normal);
    // A check or failField may have moved the focus on; now is then stale, and that move did its
    // own painting.
    if (focusWidget() != now)
        return; // the focus went on elsewhere; that move painted
    paintField(now, now == failed_ ? Colour::Incorrect : Colour::Current);
    sweepColours();
    current_ = now;
}

void TfMojForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The Enter of the number pad comes with the keypad flag.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        // Enter moves to the next field unless the form confirms on Enter; then it goes back on
        // Späť, clicks any other focused push button, and otherwise presses OK.
        if (!confirmsOnEnter())
            focusNextField();
        else if (bbSpat && button == bbSpat)
            pressBack();
        else if (button && button != bbOk)
            button->click(); // a button of its own ("...") does what it says
        else
            pressOk();
        return;
    }
    // The arrows move between fields only where the form allows it; otherwise the control gets
    // them, e.g. to walk a list.
    if (key == Qt::Key_Down && event->modifiers() == Qt::NoModifier && downArrowMoves) {
        focusNextField();
        return;
    }
    if (key == Qt::Key_Up && event->modifiers() == Qt::NoModifier && upArrowMoves) {
        focusPreviousField();
        return;
    }
    if (key == Qt::Key_End && event->modifiers() == Qt::ControlModifier) {
        pressOk();
        return;
    }
    if (key == Qt::Key_Escape) {
        pressBack();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfMojForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const auto pick = pickers_.constFind(watched);
        if (pick != pickers_.constEnd() && k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_Insert || k->key() == Qt::Key_F7)) {
            (*pick)();
            // Answering true consumes the key, so the control never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfMojForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    AcceptOnlyCp1250In(this);
    // Each showing starts with no failed or pending field and every field painted normal.
    failed_ = nullptr;
    unchecked_ = nullptr;
    for (QWidget* w : focusableFields())
        paintField(w, Colour::Normal);
    if (QWidget* f = focusWidget())
        paintField(f, Colour::Current);
}

void TfMojForm::hideEvent(QHideEvent* event) {
    // The focused field is left normal when hidden, so no field keeps the current colour.
    if (QWidget* f = focusWidget())
        paintField(f, Colour::Normal);
    QDialog::hideEvent(event);
}

} // namespace vidoraw
