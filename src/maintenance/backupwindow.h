#pragma once
// "Zálohy a obnova": the backup folder (best on another disk than the data), the generations
// in it with their date, size and state, a backup now and the restore of the chosen one.
#include "framework/tfmojform.h"
#include "maintenance/backup.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vidoraw {

class TfZalohy : public TfMojForm {
    Q_OBJECT
public:
    // afterRestore: what follows a restore (the data version check, the reindexing).
    TfZalohy(AppContext& app, std::function<void()> afterRestore, QWidget* parent = nullptr);

    // The list read again from the folder in the box.
    void refresh();
    void backUpNow();
    void restoreChosen();

    QLineEdit* eAdresar = nullptr;
    QPushButton* bbVyber = nullptr;
    QTreeWidget* twZalohy = nullptr;
    QPushButton* bbZalohovat = nullptr;
    QPushButton* bbObnovit = nullptr;

protected:
    bool closeWithOk() override;

private:
    QString folder();
    // The folder in the box stored as the setting; false (said) when it cannot be.
    bool storeFolder();

    std::function<void()> afterRestore_;
};

} // namespace vidoraw
