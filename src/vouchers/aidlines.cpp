/*
 * Four rows of aid entry cells (code, name, count, insurer amount, patient amount) sit above a
 * totals row, with helpers that read and write the amounts. Each line keeps a baseline code and
 * count in codes_ and counts_, which are set by focus entering those cells, by rememberTexts and
 * by each recompute. checkCode and checkCount compare against these baselines, so the insurer
 * amount is repriced only when the code or count really changed. checkField validates whichever
 * cell is being left by routing to checkCode, checkCount or checkAmount, and it hands any message
 * to the caller's complain callback. Edits to either amount column refresh both totals.
 */
#include "vouchers/aidlines.h"

#include "core/base/numbertext.h"
#include "core/modulenumbers.h"
#include "core/values.h"
#include "framework/formrows.h"
#include "framework/tfbrowse.h"
#include "framework/tfdbform.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vidoraw {

// Zero shows as an empty cell, so untouched lines and zero totals stay blank.
QString AidAmountText(double value) { return value == 0 ? QString() : FloatAsText(value); }

// Text that does not parse, an empty cell included, counts as 0. This lets updateTotals add up
// lines that are only partly filled.
double AidAmount(const QString& text) {
    double value = 0;
    return DecimalFromText(NormalizeDecimal(text.trimmed()), value) ? value : 0;
}

// Only non-empty plain digit strings up to 32767 pass. For example, "3", "0" and " 12 " (after
// trimming) pass, while "-1", "2.5" and "40000" fail.
bool IsAidCount(const QString& text) {
    qint64 value = 0;
    const QString t = text.trimmed();
    return !t.isEmpty() && IsDigitsOnly(t) && IntegerFromText(t, value) && value <= 32767;
}

// Headings sit in row 0 over columns 1 to 5, the four lines fill rows 1 to 4 and the totals fill
// row 5. Column 0 holds "1." to "4." only when numbered is set.
AidLinesBox::AidLinesBox(AppContext& app, bool numbered, QWidget* parent)
    : QWidget(parent), app_(app) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    const char* heads[5] = {"Kód:", "Názov pomôcky:", "Počet:", "Poisťovňa:", "Pacient:"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), this), 0, c + 1);
    auto edit = [this](int maxLength, int chars) {
        auto* e = new QLineEdit(this);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        // The width fits chars + 1 average characters plus 14 pixels, so each cell is sized for
        // its expected content rather than its maximum length.
        e->setFixedWidth(e->fontMetrics().averageCharWidth() * (chars + 1) + 14);
        return e;
    };
    for (int i = 0; i < 4; ++i) {
        AidLine& l = lines[i];
        if (numbered)
            grid->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), this), i + 1, 0);
        l.code = edit(5, 7);
        l.name = edit(0, 34);
        // The name is only filled from the code lookup in showName and checkCode, never typed.
        FormRows::makeDisplayOnly(l.name);
        l.count = edit(5, 5);
        l.insurer = edit(20, 12);
        l.patient = edit(20, 12);
        for (QLineEdit* e : {l.count, l.insurer, l.patient})
            e->setAlignment(Qt::AlignRight);
        // The grid's cells have no labels of their own: their names title the list's columns.
        const QString n = QString::number(i + 1);
        l.code->setAccessibleName(QStringLiteral("Pomôcka ") + n);
        l.count->setAccessibleName(QStringLiteral("Počet ") + n);
        l.insurer->setAccessibleName(QStringLiteral("Poisťovňa ") + n);
        l.patient->setAccessibleName(QStringLiteral("Pacient ") + n);
        const QList<QLineEdit*> cells{l.code, l.name, l.count, l.insurer, l.patient};
        for (int c = 0; c < cells.size(); ++c)
            grid->addWidget(cells[c], i + 1, c + 1);
        // Entering the code or count: its text before any change.
        for (QLineEdit* e : {l.code, l.count})
            e->installEventFilter(this);
        // Amounts typed by hand update the totals at once. recompute's setText on the insurer cell
        // reaches updateTotals through the same signal.
        for (QLineEdit* e : {l.insurer, l.patient})
            connect(e, &QLineEdit::textChanged, this, &AidLinesBox::updateTotals);
    }
    insurerSum = edit(0, 12);
    patientSum = edit(0, 12);
    for (QLineEdit* e : {insurerSum, patientSum}) {
        FormRows::makeDisplayOnly(e);
        e->setAlignment(Qt::AlignRight);
    }
    grid->addWidget(new QLabel(QStringLiteral("Spolu:"), this), 5, 3, Qt::AlignRight);
    grid->addWidget(insurerSum, 5, 4);
    grid->addWidget(patientSum, 5, 5);
    // Column 6 takes any extra width, so the fields keep their fixed sizes and stay packed to the
    // left.
    grid->setColumnStretch(6, 1);
}

// Maps any of a line's five cells to its index 0-3. A result of -1 means the control belongs to no
// line, and checkField then passes it unchecked.
int AidLinesBox::lineOf(const QObject* control) const {
    for (int i = 0; i < 4; ++i) {
        const AidLine& l = lines[i];
        if (control == l.code || control == l.name || control == l.count ||
            control == l.insurer || control == l.patient)
            return i;
    }
    return -1;
}

// Resets all baselines to the current texts, so a later check treats only what is typed after this
// call as a change.
void AidLinesBox::rememberTexts() {
    for (int i = 0; i < 4; ++i) {
        codes_[i] = lines[i].code->text().trimmed();
        counts_[i] = lines[i].count->text().trimmed();
    }
}

// The event is never consumed: the base result is returned, so the cells still get their focus.
bool AidLinesBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Coming back from another window is no entering: what was typed stays a change.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const int line = lineOf(watched);
        if (line >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == lines[line].code)
                codes_[line] = lines[line].code->text().trimmed();
            else if (watched == lines[line].count)
                counts_[line] = lines[line].count->text().trimmed();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AidLinesBox::showNames() {
    for (int i = 0; i < 4; ++i)
        showName(i);
}

// An empty code leaves the name empty without any lookup.
void AidLinesBox::showName(int line) {
    QString name;
    const QString code = lines[line].code->text().trimmed();
    if (!code.isEmpty())
        LookupField(app_, module::kOptpom, QStringLiteral("KODPOM"), {code}, QStringLiteral("NAZOV"),
                    name);
    lines[line].name->setText(name);
}

// Returns false only when LookupOrPick fails. It sets no message, so checkField reports nothing
// for it.
bool AidLinesBox::checkCode(int line) {
    AidLine& l = lines[line];
    // The padded code is written back, so the baseline comparisons below work on the same text the
    // cell holds.
    const QString code = PadAidCode(l.code->text());
    if (code != l.code->text())
        l.code->setText(code);
    // An emptied code empties the rest of the line, but a disabled patient amount keeps its value.
    // The baselines are cleared so that a code typed later counts as a change.
    if (code.isEmpty()) {
        for (QLineEdit* e : {l.name, l.count, l.insurer})
            e->clear();
        if (l.patient->isEnabled())
            l.patient->clear();
        codes_[line].clear();
        counts_[line].clear();
        return true;
    }
    // An empty insurer amount also triggers pricing, so a line whose code was kept but whose
    // amount was erased gets its price back.
    if (code != codes_[line] || l.insurer->text().trimmed().isEmpty()) {
        if (!IsAidCount(l.count->text()))
            l.count->setText(QStringLiteral("1"));
        // recompute stores the code as the baseline, so the comparison after the pick below fires
        // only when the pick replaced the code.
        recompute(line);
    }
    if (!LookupOrPick(app_, module::kOptpom, "KODPOM", "NAZOV", PickMode::LookUp, l.name, l.code)) {
        l.name->clear();
        return false;
    }
    // Another aid picked from the list: its price.
    if (l.code->text() != codes_[line]) {
        if (!IsAidCount(l.count->text()))
            l.count->setText(QStringLiteral("1"));
        recompute(line);
    }
    return true;
}

// Fails only on a count that IsAidCount rejects, and in that case it fills error.
bool AidLinesBox::checkCount(int line, QString* error) {
    AidLine& l = lines[line];
    QString count = l.count->text().trimmed();
    if (count != l.count->text())
        l.count->setText(count);
    // A count on a line without a code is dropped together with its baseline.
    if (l.code->text().trimmed().isEmpty()) {
        l.count->clear();
        counts_[line].clear();
        return true;
    }
    // An empty count is read as one piece and written as "1".
    if (count.isEmpty()) {
        count = QStringLiteral("1");
        l.count->setText(count);
    }
    if (!IsAidCount(count)) {
        *error = QStringLiteral("Hodnota počet nepredstavuje celé číslo!");
        return false;
    }
    if (count != counts_[line])
        recompute(line);
    return true;
}

void AidLinesBox::recompute(int line) {
    AidLine& l = lines[line];
    const QString code = l.code->text().trimmed();
    QString price;
    double value = 0;
    if (LookupField(app_, module::kOptpom, QStringLiteral("KODPOM"), {code}, QStringLiteral("CENA"),
                    price))
        value = AidAmount(price);
    qint64 count = 0;
    (void)IntegerFromText(l.count->text(), count);
    const double amount = value * double(count);
    l.insurer->setText(zeroOnFirstLine && line == 0 ? FloatAsText(amount) : AidAmountText(amount));
    // The baselines follow the priced values, so leaving the same cells again does not reprice
    // them.
    codes_[line] = code;
    counts_[line] = l.count->text().trimmed();
}

// amount is the line's insurer or patient cell. Neither of them is repriced here; only its text is
// checked.
bool AidLinesBox::checkAmount(int line, QLineEdit* amount, QString* error) {
    if (!amount->isEnabled())
        return true; // kept as loaded
    // The normalized text is written back, so the cell holds exactly what was checked.
    const QString text = NormalizeDecimal(amount->text().trimmed());
    if (text != amount->text())
        amount->setText(text);
    if (lines[line].code->text().trimmed().isEmpty()) {
        amount->clear();
        return true;
    }
    // Only the patient amount may stay empty. An empty insurer amount goes through IsDecimalQuiet
    // like any other text.
    if (text.isEmpty() && amount == lines[line].patient)
        return true;
    if (!IsDecimalQuiet(text)) {
        *error = QStringLiteral("Nesprávne desatinné číslo!");
        return false;
    }
    return true;
}

// The name cell and controls outside the lines pass without any check.
bool AidLinesBox::checkField(QWidget* control,
                             const std::function<void(const QString&)>& complain) {
    const int line = lineOf(control);
    if (line < 0)
        return true;
    const AidLine& l = lines[line];
    QString error;
    bool passed = true;
    if (control == l.code)
        passed = checkCode(line);
    else if (control == l.count)
        passed = checkCount(line, &error);
    else if (control == l.insurer || control == l.patient)
        passed = checkAmount(line, static_cast<QLineEdit*>(control), &error);
    // Only checkCount and checkAmount fill error, so complain is called just for them.
    if (!error.isEmpty())
        complain(error);
    return passed;
}

// All four lines are summed again on each call, so cleared lines drop out of the totals.
void AidLinesBox::updateTotals() {
    double insurer = 0;
    double patient = 0;
    for (const AidLine& l : lines) {
        insurer += AidAmount(l.insurer->text());
        patient += AidAmount(l.patient->text());
    }
    insurerSum->setText(AidAmountText(insurer));
    patientSum->setText(AidAmountText(patient));
}

} // namespace vidoraw
