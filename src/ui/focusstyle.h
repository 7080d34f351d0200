#pragma once
// The program's look of the keyboard focus on buttons: a focused button is filled with the
// colour of the current field and framed, so that Enter onto OK or "Späť" shows where it went.
#include <QColor>
#include <QProxyStyle>

namespace vidoraw {

class FocusStyle : public QProxyStyle {
public:
    explicit FocusStyle(const QString& baseStyle);
    void setFocusColour(const QColor& colour) { colour_ = colour; }
    QColor focusColour() const { return colour_; }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    QColor colour_{255, 255, 196};
};

// Puts the style on the application (once), or gives the one there the colour anew.
void InstallFocusStyle(const QColor& currentFieldColour);

} // namespace vidoraw
