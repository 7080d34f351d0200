/*
 * Builds the receipt dialog for one receipt kind, fills its edits from an invoice, and passes
 * their texts on to printing or export. The constructor adds one edit per field row, in the same
 * order as the placeholders that values() and edit() index by. Position alone therefore links a
 * row, its placeholder and its filled value. prepare() stores the invoice code, loads the per-kind
 * settings, fills the edits and keeps any filled values beyond the edits in levels_. remember()
 * writes the prepared-by, approved-by and two-per-page settings back to the same per-kind section.
 */
#include "invoicing/receiptform.h"

#include "core/settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vidoraw {

namespace {
// Each call opens the settings file afresh, so prepare and remember share no open file between
// them.
IniFile ReceiptSettings() { return IniFile(QString::fromLatin1(kReceiptSettingsFile)); }
} // namespace

TfReceiptm::TfReceiptm(AppContext& app, ReceiptKind kind, QWidget* parent)
    : TfMojForm(app, parent), kind_(kind) {
    const bool income = kind == ReceiptKind::Income;
    setWindowTitle(income ? QStringLiteral("Príjmový pokladničný doklad")
                          : QStringLiteral("Výdavkový pokladničný doklad"));
    // A row's label and the width handed to addRow; the two unlabelled rows after "Firma:" carry
    // no caption of their own.
    struct Row {
        const char* label;
        int width;
    };
    // 18 rows whose order must follow ReceiptPlaceholders, since edit() maps a placeholder's index
    // straight to the edit at that index.
    const Row fields[] = {{"Firma:", 50},        {"", 50},           {"", 50},
                          {"IČ DPH:", 16},       {"IČO:", 12},       {"pokladničný doklad č.:", 12},
                          {"zo dňa:", 11},       {"Prijaté od:", 60}, {"IČ DPH:", 16},
                          {"IČO:", 12},          {"Cena bez DPH:", 14}, {"DPH(%):", 6},
                          {"DPH:", 14},          {"Cena s DPH:", 14}, {"Slovom:", 60},
                          {"Účel:", 40},         {"Vyhotovil:", 30}, {"Schválil:", 30}};
    for (int i = 0; i < int(std::size(fields)); ++i) {
        // The bold title goes in before the sixth field, the receipt number. It is added to the
        // layout only, not to edits_, so the edit indexes stay aligned with the placeholders.
        if (i == 5) {
            lTitle = new QLabel(income ? QStringLiteral("PRÍJMOVÝ") : QStringLiteral("VÝDAVKOVÝ"),
                                this);
            QFont bold = lTitle->font();
            bold.setBold(true);
            lTitle->setFont(bold);
            rows().addWide(lTitle);
        }
        edits_ << rows().addRow(QString::fromUtf8(fields[i].label), 0, fields[i].width);
    }
    auto* commands = new QHBoxLayout;
    bbTlac = new QPushButton(QStringLiteral("&Tlač"), this);
    bbExport = new QPushButton(QStringLiteral("&Export pre Word"), this);
    cbDvakrat = new QCheckBox(QStringLiteral("&Dva doklady na A4"), this);
    // Turning off auto-default keeps these buttons from becoming the dialog's default button while
    // an edit has focus.
    for (QPushButton* b : {bbTlac, bbExport}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    commands->addWidget(cbDvakrat);
    commands->addStretch(1);
    rows().addRow(QString(), commands);
    finishLayout();
    connect(bbTlac, &QPushButton::clicked, this, &TfReceiptm::commandPrint);
    connect(bbExport, &QPushButton::clicked, this, &TfReceiptm::commandExport);
}

void TfReceiptm::prepare(qint64 invoiceCode) {
    // Kept for commandExport, which passes the code on; it stays 0 until prepare runs.
    invoice_ = invoiceCode;
    const IniFile ini = ReceiptSettings();
    const QString section = ReceiptName(kind_);
    cbDvakrat->setChecked(ini.readBool(section, QStringLiteral("DVAKRAT")));
    // The saved prepared-by and approved-by names are handed to FillReceipt, so they reach the
    // matching edits through the filled values.
    const ReceiptValues v =
        FillReceipt(app(), kind_, invoiceCode, ini.readString(section, QStringLiteral("VYHOTOVIL")),
                    ini.readString(section, QStringLiteral("SCHVALIL")));
    // Filled values go into the edits by position; if fewer values come back than there are edits,
    // the later edits keep their current text.
    for (int i = 0; i < edits_.size() && i < v.size(); ++i) {
        edits_[i]->setText(v[i].second);
        edits_[i]->setCursorPosition(0);
    }
    // The rest of the values, kept for values(); this is empty when the fill returns no more
    // values than there are edits.
    levels_ = v.mid(edits_.size());
    focusField(edit(QStringLiteral("XXX_CDOKLAD")));
}

void TfReceiptm::remember() const {
    IniFile ini = ReceiptSettings();
    const QString section = ReceiptName(kind_);
    // Saves the names as edited now, so the next prepare of this kind offers them again.
    ini.writeString(section, QStringLiteral("VYHOTOVIL"), edit(QStringLiteral("XXX_VYHOTOVIL"))->text());
    ini.writeString(section, QStringLiteral("SCHVALIL"), edit(QStringLiteral("XXX_SCHVALIL"))->text());
    ini.writeBool(section, QStringLiteral("DVAKRAT"), cbDvakrat->isChecked());
}

// Walks ReceiptPlaceholders rather than the edits. Each name first takes an edit's text, then
// levels_ shifted by the edit count. For example, with 18 edits, placeholder 20 takes levels_[2],
// and a placeholder beyond levels_ gets an empty text. Only the texts of levels_ are used; the
// names always come from the placeholder list.
ReceiptValues TfReceiptm::values() const {
    ReceiptValues out;
    const QStringList& names = ReceiptPlaceholders();
    for (int i = 0; i < names.size(); ++i) {
        if (i < edits_.size())
            out.append({names[i], edits_[i]->text()});
        else // every placeholder, so that none is printed as it stands
            out.append({names[i], i - edits_.size() < levels_.size()
                                      ? levels_[i - edits_.size()].second
                                      : QString()});
    }
    return out;
}

QLineEdit* TfReceiptm::edit(const QString& placeholder) const {
    const int i = int(ReceiptPlaceholders().indexOf(placeholder));
    // An unknown placeholder gives -1 and so nullptr. A known placeholder past the edits, such as
    // a tax level's, also gives nullptr through QList::value.
    return i >= 0 ? edits_.value(i) : nullptr;
}

// Printing uses the checkbox as it stands now, which need not be the saved setting.
void TfReceiptm::commandPrint() { PrintReceipt(app(), kind_, values(), cbDvakrat->isChecked(), this); }

void TfReceiptm::commandExport() { ExportReceipt(app(), kind_, values(), invoice_, this); }

} // namespace vidoraw
