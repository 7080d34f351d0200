#pragma once
// Module 57: e-invoices kept whole (EFAKTURA.DB), issued ones ("V") and received ones ("P").
// The XML is stored as it was written or received, with its SHA-256, and never changed; only
// the paid mark of a received one is the shop's own. The module's list is that of the received
// ones ("Prijaté e-faktúry"): the issued ones are reached from their invoices.
#include "framework/tfdbform.h"

namespace vidoraw {

inline constexpr const char* kEInvoiceIssued = "V";
inline constexpr const char* kEInvoiceReceived = "P";

class TfEfakturad : public TfDbForm {
    Q_OBJECT
public:
    static constexpr int kNumber = module::kEfaktura;
    static TableSchema Schema();
    explicit TfEfakturad(AppContext& app);
    void DefineList() override;
    // The received document as a readable report (Enter, "Ukáž", "Zobraz e-faktúru").
    int ShowRecord() override;
    QList<QAction*> otherCommands(TfBrowse* browser, QObject* parent) override;
    bool deletionAllowed() const override { return false; }
    // The paid mark of the current document turned over; false with the save message.
    bool togglePaid();

    QLineEdit *eDruh = nullptr, *eTyp = nullptr, *eCislo = nullptr, *ePartner = nullptr,
              *eIco = nullptr, *eDatVys = nullptr, *eDatSpl = nullptr, *eSuma = nullptr,
              *eMena = nullptr, *eUhradena = nullptr, *eSubor = nullptr, *eSha = nullptr;

protected:
    bool checkField(QWidget* control) override;
    void focusFirstField() override;
};

} // namespace vidoraw
