#pragma once
// Each item of a menu has a letter of its own: where two captions share one, the later takes a
// free letter of its own caption (only the underline moves). The underlined letter reaches the
// enabled item that carries it, chosen at once; disabled items never catch it, and items left
// sharing a letter (no free one in the caption) are stepped through in turn.
// (Qt's own handling goes to the first item with the letter, even a disabled one, so an
// enabled item sharing its letter with a disabled one could not be reached at all.)
class QMenu;
class QString;
class QChar;

namespace vidoraw {

// Makes the letters unique and installs the handling, on the menu and on every submenu it
// holds now.
void RouteMenuLetters(QMenu* menu);
// The underlined letter of a caption ("Š&táty" → 'T'), in capitals; null when it has none.
QChar MenuLetter(const QString& caption);

} // namespace vidoraw
