/*
 * A dialog that picks the backup folder, lists the generations in it, backs up now and restores
 * the chosen generation. Editing the folder box or picking a folder with the dialog only lists
 * that folder again. The folder becomes the stored setting only through storeFolder, which runs
 * before a backup and when the dialog is closed with OK. A restore is confirmed first and then
 * handed to RestoreBackup together with the afterRestore callback.
 */
#include "maintenance/backupwindow.h"

#include "core/interaction.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vidoraw {

namespace {

// Below 1 MiB it rounds up to whole kilobytes: 1 byte gives 1 kB, 1025 bytes give 2 kB and 0 gives
// 0 kB. From 1 048 576 bytes on, it gives megabytes with one decimal.
QString SizeText(qint64 bytes) {
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 kB").arg((bytes + 1023) / 1024);
}

} // namespace

TfZalohy::TfZalohy(AppContext& app, std::function<void()> afterRestore, QWidget* parent)
    : TfMojForm(app, parent), afterRestore_(std::move(afterRestore)) {
    setWindowTitle(QStringLiteral("Zálohy a obnova"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Priečinok záloh :"), this);
    eAdresar = new QLineEdit(QDir::toNativeSeparators(BackupFolder()), this);
    eAdresar->setMinimumWidth(360);
    label->setBuddy(eAdresar);
    bbVyber = new QPushButton(QStringLiteral("..."), this);
    bbVyber->setAutoDefault(false);
    // The button is wide enough for four dots plus a margin.
    bbVyber->setFixedWidth(bbVyber->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    row->addWidget(label);
    row->addWidget(eAdresar, 1);
    row->addWidget(bbVyber);
    layout->addLayout(row);
    auto* hint = new QLabel(QStringLiteral("Nastavte priečinok na inom disku, než sú údaje "
                                           "(druhý disk, USB disk), aby porucha jedného disku "
                                           "nezničila údaje aj zálohy. Záloha sa robí sama pri "
                                           "ukončení programu na poslednom počítači, raz za deň."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    twZalohy = new QTreeWidget(this);
    twZalohy->setRootIsDecorated(false);
    twZalohy->setHeaderLabels({QStringLiteral("Dátum"), QStringLiteral("Veľkosť"),
                               QStringLiteral("Stav")});
    twZalohy->setMinimumHeight(200);
    twZalohy->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(twZalohy, 1);
    auto* actions = new QHBoxLayout;
    bbZalohovat = new QPushButton(QStringLiteral("&Zálohovať teraz"), this);
    bbObnovit = new QPushButton(QStringLiteral("O&bnoviť vybranú ..."), this);
    for (QPushButton* b : {bbZalohovat, bbObnovit}) {
        b->setAutoDefault(false);
        actions->addWidget(b);
    }
    actions->addStretch(1);
    layout->addLayout(actions);
    layout->addWidget(makeButtonStrip());
    connect(bbVyber, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, windowTitle());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // Starts at the typed folder when it exists, else at the home folder.
        dialog.setDirectory(QDir(folder()).exists() ? folder() : QDir::homePath());
        if (RunDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            eAdresar->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
            refresh();
        }
    });
    // Only lists the typed folder; nothing is stored until storeFolder runs.
    connect(eAdresar, &QLineEdit::editingFinished, this, [this] { refresh(); });
    connect(bbZalohovat, &QPushButton::clicked, this, [this] { backUpNow(); });
    connect(bbObnovit, &QPushButton::clicked, this, [this] { restoreChosen(); });
    refresh();
}

// The box's text, trimmed and with forward slashes; both the listing and the stored setting use
// this form.
QString TfZalohy::folder() { return QDir::fromNativeSeparators(trimmedText(eAdresar)); }

void TfZalohy::refresh() {
    twZalohy->clear();
    // Generations come newest first, so the top item that gets selected is the newest one. The
    // folder path kept under UserRole is what restoreChosen hands on.
    for (const BackupGeneration& g : ListGenerations(folder())) {
        auto* item = new QTreeWidgetItem(twZalohy);
        item->setText(0, g.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        item->setText(1, SizeText(g.size));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, g.verified ? QStringLiteral("overená")
                                    : QStringLiteral("poškodená: ") + g.problem);
        item->setData(0, Qt::UserRole, g.path);
    }
    if (twZalohy->topLevelItemCount() > 0)
        twZalohy->setCurrentItem(twZalohy->topLevelItem(0));
    bbObnovit->setEnabled(twZalohy->topLevelItemCount() > 0);
}

bool TfZalohy::storeFolder() {
    // An empty box is refused here, although an empty setting would otherwise mean the default
    // folder. mkpath creates the folder when it is missing.
    if (folder().isEmpty() || !QDir().mkpath(folder())) {
        complain(QStringLiteral("Priečinok %1 sa nedá vytvoriť.").arg(eAdresar->text()));
        focusField(eAdresar);
        return false;
    }
    if (!SetBackupFolder(folder())) {
        complain(QStringLiteral("Nastavenie sa nedá zapísať."));
        return false;
    }
    return true;
}

void TfZalohy::backUpNow() {
    // Stored first because BackUpData with default options takes its folder from the setting, not
    // from the box.
    if (!storeFolder())
        return;
    // The result is not checked here: BackUpData shows its own notices, and the list is read again
    // either way.
    BackUpData(app(), this);
    refresh();
}

void TfZalohy::restoreChosen() {
    QTreeWidgetItem* item = twZalohy->currentItem();
    if (!item)
        return;
    // Any answer other than 1 cancels the restore.
    if (AskConfirm(QStringLiteral("Mám naozaj nahradiť údaje zálohou z %1? Doterajšie údaje sa "
                                  "odložia do adresára ZALOHA pri údajoch.")
                       .arg(item->text(0)),
                   this) != 1)
        return;
    ArchiveOptions options;
    options.afterRestore = afterRestore_;
    RestoreBackup(app(), item->data(0, Qt::UserRole).toString(), this, options);
    refresh();
}

// Returns storeFolder's result, so a folder that cannot be created or stored is reported at
// closing.
bool TfZalohy::closeWithOk() { return storeFolder(); }

} // namespace vidoraw
