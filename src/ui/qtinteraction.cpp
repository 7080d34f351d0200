/*
 * Qt versions of the program's interaction calls. Each call builds a window parented to the
 * owner's window, places it with PlaceDialog, runs it modally with exec and then returns what the
 * window recorded.
 */
#include "ui/qtinteraction.h"

#include <QDialog>

#include "ui/noticewindows.h"
#include "ui/outputdevicedialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace vidoraw {

void QtInteraction::showNotice(const QString& title, const QString& text, NoticeKind kind,
                               Placement where) {
    TfHlaska window(title, text, kind, DialogParent(where));
    PlaceDialog(&window, where);
    window.exec();
}

// Returns 1, 0 or -1 as TfPotvrd::answer gives them, so closing the window without answering
// yields -1.
int QtInteraction::askConfirm(const QString& question, Placement where) {
    TfPotvrd window(question, DialogParent(where));
    PlaceDialog(&window, where);
    window.exec();
    return window.answer();
}

int QtInteraction::chooseOutputDevice(QWidget* owner) {
    const Placement where{owner, false};
    TfVolbazar window(DialogParent(where));
    PlaceDialog(&window, where);
    window.exec();
    return window.answer();
}

bool QtInteraction::printDialog(QPrinter& printer, QWidget* owner) {
    // The owner only chooses the parent window here; PlaceDialog is not called, so the platform
    // decides where the dialog appears.
    QPrintDialog dialog(&printer, DialogParent(Placement{owner, false}));
    return dialog.exec() == QDialog::Accepted;
}

// The caption is fitted first, because exec shows the window at whatever size it has at that
// moment.
int QtInteraction::runDialog(QDialog& dialog) {
    FitWindowToTitle(dialog);
    return dialog.exec();
}

} // namespace vidoraw
