#include "framework/menuletters.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>

namespace vidoraw {

namespace {

class MenuLetters : public QObject {
public:
    explicit MenuLetters(QMenu* menu) : QObject(menu), menu_(menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != menu_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier);
        if (mods != Qt::NoModifier || key->text().size() != 1 || !key->text()[0].isLetterOrNumber())
            return false;
        const QChar letter = key->text()[0].toUpper();
        bool any = false;
        QList<QAction*> reachable;
        for (QAction* a : menu_->actions()) {
            if (a->isSeparator() || !a->isVisible() || MenuLetter(a->text()) != letter)
                continue;
            any = true;
            if (a->isEnabled())
                reachable << a;
        }
        if (!any)
            return false; // not this menu's letter: Qt passes it on
        if (reachable.size() == 1) {
            choose(reachable.first());
        } else if (!reachable.isEmpty()) {
            const int at = int(reachable.indexOf(menu_->activeAction()));
            menu_->setActiveAction(reachable[(at + 1) % reachable.size()]);
        }
        return true;
    }

private:
    void choose(QAction* a) {
        menu_->setActiveAction(a); // a submenu opens here
        if (QMenu* sub = a->menu()) {
            for (QAction* first : sub->actions())
                if (!first->isSeparator() && first->isVisible() && first->isEnabled()) {
                    sub->setActiveAction(first);
                    break;
                }
            return;
        }
        // Enter on the highlighted item: the menus close the way they always do, then it runs.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu_, &enter);
    }

    QMenu* menu_;
};

} // namespace

QChar MenuLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

namespace {

// The caption with its letter marked at position at of the caption as it stands.
QString WithLetterAt(const QString& caption, qsizetype at) {
    QString out = caption;
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        if (out[i] != u'&')
            continue;
        if (out[i + 1] == u'&') {
            ++i;
            continue;
        }
        out.remove(i, 1);
        if (at > i)
            --at;
        break;
    }
    out.insert(at, u'&');
    return out;
}

void MakeLettersUnique(QMenu* menu) {
    const QList<QAction*> items = menu->actions();
    QSet<QChar> taken;
    for (QAction* a : items)
        if (!a->isSeparator())
            if (const QChar l = MenuLetter(a->text()); !l.isNull())
                taken.insert(l);
    QSet<QChar> seen;
    for (QAction* a : items) {
        const QChar letter = a->isSeparator() ? QChar() : MenuLetter(a->text());
        if (letter.isNull())
            continue;
        if (!seen.contains(letter)) {
            seen.insert(letter);
            continue;
        }
        // A later item sharing the letter takes a free one of its own caption: plain letters
        // and digits first (every keyboard has them), then the rest; never the key hint after
        // a tab.
        const QString text = a->text();
        const qsizetype end = text.contains(u'\t') ? text.indexOf(u'\t') : text.size();
        qsizetype chosen = -1;
        for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
            for (qsizetype i = 0; i < end; ++i) {
                const QChar c = text[i];
                if (c == u'&' || (i > 0 && text[i - 1] == u'&') || !c.isLetterOrNumber())
                    continue;
                if ((pass == 0) != (c.unicode() < 128) || taken.contains(c.toUpper()))
                    continue;
                chosen = i;
                break;
            }
        }
        if (chosen < 0)
            continue; // no free letter: the items share it and take turns
        a->setText(WithLetterAt(text, chosen));
        taken.insert(text[chosen].toUpper());
        seen.insert(text[chosen].toUpper());
    }
}

} // namespace

void RouteMenuLetters(QMenu* menu) {
    if (!menu || menu->property("vidorawLetters").toBool())
        return;
    MakeLettersUnique(menu);
    menu->setProperty("vidorawLetters", true);
    menu->installEventFilter(new MenuLetters(menu));
    for (QAction* a : menu->actions())
        if (a->menu())
            RouteMenuLetters(a->menu());
}

} // namespace vidoraw
