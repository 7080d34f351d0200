/*
 * Lets the user set the provider's PZS code and identifier, which are kept in the system record.
 * The constructor fills both edits from the system fields. OK saves them through
 * SaveProviderCodes, which takes any form and its two edits.
 */
#include "vouchers/poskytovatelf.h"

#include "core/interaction.h"
#include "framework/systemrecord.h"

#include <QLineEdit>

namespace vidoraw {

TfPoskytovatelf::TfPoskytovatelf(AppContext& app, QWidget* parent) : TfMojForm(app, parent) {
    setWindowTitle(QStringLiteral("Poskytovateľ"));
    eKodpzs = rows().addRow(QStringLiteral("Kód PZS:"), 12, 14);
    eIdentpzs = rows().addRow(QStringLiteral("Identifikátor PZS:"), 6, 8);
    finishLayout();
    eKodpzs->setText(SystemField(app, QStringLiteral("KODPZS")));
    eIdentpzs->setText(SystemField(app, QStringLiteral("IDENTPZS")));
}

bool TfPoskytovatelf::closeWithOk() { return SaveProviderCodes(*this, eKodpzs, eIdentpzs); }

// The code must be exactly 12 characters after trimming. An empty identifier is filled with the
// code's first six characters: "123456789012" gives "123456". The identifier must then be exactly
// 6 characters. On a failed check the offending field is failed and false is returned. Otherwise
// the result of writing both system fields is returned.
bool SaveProviderCodes(TfMojForm& form, QLineEdit* eCode, QLineEdit* eIdent) {
    const QString code = TfMojForm::trimmedText(eCode);
    if (code.size() != 12) {
        ShowNotice(QStringLiteral("Oznam"), QStringLiteral("Kód PZS musí byť dlhý 12 znakov!"),
                   NoticeKind::Information, &form);
        form.failField(eCode);
        return false;
    }
    if (TfMojForm::trimmedText(eIdent).isEmpty())
        eIdent->setText(code.left(6));
    const QString ident = TfMojForm::trimmedText(eIdent);
    if (ident.size() != 6) {
        ShowNotice(QStringLiteral("Oznam"),
                   QStringLiteral("Identifikátor PZS musí byť dlhý 6 znakov!"),
                   NoticeKind::Information, &form);
        form.failField(eIdent);
        return false;
    }
    return WriteSystemFields(form.app(),
                             {{QStringLiteral("KODPZS"), code}, {QStringLiteral("IDENTPZS"), ident}},
                             &form);
}

} // namespace vidoraw
