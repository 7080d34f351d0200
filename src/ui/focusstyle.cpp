/*
 * A proxy style that changes only how a focused, enabled push-button panel is drawn. The base
 * style draws the panel with its button colour set to colour_, then the inside is filled with that
 * colour and framed in the window text colour. InstallFocusStyle wraps the current application
 * style once and afterwards only updates the colour.
 */
#include "ui/focusstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace vidoraw {

FocusStyle::FocusStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // Everything else, including focused but disabled buttons, goes to the base style unchanged.
    const bool focusedButton = element == PE_PanelButtonCommand &&
                               (option->state & State_HasFocus) && (option->state & State_Enabled);
    if (!focusedButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QStyleOption filled(*option);
    filled.palette.setColor(QPalette::Button, colour_);
    QProxyStyle::drawPrimitive(element, &filled, painter, widget);
    // The current colour plain inside, and a frame in the text colour within the button's edge.
    painter->save();
    // Antialiasing is turned off so the fill and frame land on whole pixels. Example: on a 100×30
    // button the fill covers 94×24 from (3,3), and the 2-pixel frame is drawn around the 96×26
    // rectangle from (2,2).
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRectF(option->rect).adjusted(3, 3, -3, -3), colour_);
    QPen pen(option->palette.color(QPalette::WindowText), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option->rect).adjusted(2, 2, -2, -2));
    painter->restore();
}

void InstallFocusStyle(const QColor& currentFieldColour) {
    // If the style is already a FocusStyle, only its colour changes, so repeated calls never stack
    // wrappers.
    if (auto* mine = dynamic_cast<FocusStyle*>(QApplication::style())) {
        mine->setFocusColour(currentFieldColour);
        return;
    }
    auto* style = new FocusStyle(QApplication::style()->name());
    style->setFocusColour(currentFieldColour);
    QApplication::setStyle(style);
}

} // namespace vidoraw
