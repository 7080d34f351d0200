#pragma once
// "Poskytovateľ": the shop's own provider code and identifier (KODPZS, IDENTPZS of the system
// record), written into the batch header.
#include "framework/tfmojform.h"

namespace vidoraw {

class TfPoskytovatelf : public TfMojForm {
    Q_OBJECT
public:
    explicit TfPoskytovatelf(AppContext& app, QWidget* parent = nullptr);

    QLineEdit* eKodpzs = nullptr;
    QLineEdit* eIdentpzs = nullptr;

protected:
    // Checks both codes and writes them under the write lock; a refusal keeps the dialog open.
    bool closeWithOk() override;
};

// Checks the code (12 characters) and the identifier (6, the code's first 6 when empty) of
// the two boxes of form and writes them into the system record; a refused one is marked and
// answered false.
bool SaveProviderCodes(TfMojForm& form, QLineEdit* code, QLineEdit* identifier);

} // namespace vidoraw
