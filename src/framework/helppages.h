#pragma once
// F1 and "Pomoc": the manual's page of the window the user is in.
#include <QStringList>

class QApplication;
class QObject;
class QWidget;

namespace vidoraw {

// The page (and anchor) of the manual that describes a module's list and form.
QString HelpPageOfModule(int moduleNumber);
// The page of a window: a list or record form by its module, other windows by their class,
// a window without a page of its own by the window it was opened from; else the contents.
QString HelpPageOf(const QWidget* window);
// Opens the page of the window; tells the user when the manual cannot be opened.
bool ShowHelp(QWidget* window);
// F1 in any window of the program opens its page. The filter belongs to the application;
// deleting it ends F1.
QObject* InstallHelpKey(QApplication& app);
// Every page and anchor the windows lead to (the manual must hold each of them).
QStringList AllHelpPages();

} // namespace vidoraw
