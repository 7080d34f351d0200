#pragma once
// The dialogs of the guided set-up: a step each, with its explanation on top, "Ďalej" and
// "Späť"; every value goes through the engine into the owner, system or code-list records.
#include "framework/tfmojform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vidoraw {

class RadioGroup;

// One step of the set-up: caption "Úvodné nastavenie – n/total: title".
class SetupStep : public TfMojForm {
    Q_OBJECT
public:
    SetupStep(AppContext& app, int step, const QString& title, const QString& explanation,
              QWidget* parent = nullptr);
    static constexpr int kSteps = 6;

protected:
    // Rows of the step go below the explanation; finish() lays the buttons out.
    void finish();
};

// The first question: a new shop or the demo shop.
class TfZaciatokf : public TfMojForm {
    Q_OBJECT
public:
    explicit TfZaciatokf(AppContext& app, QWidget* parent = nullptr);
    bool demoChosen() const;
    RadioGroup* rgVolba = nullptr;
};

// 1: the shop in the owner record, its bank account in the accounts.
class TfPrevadzkaf : public SetupStep {
    Q_OBJECT
public:
    explicit TfPrevadzkaf(AppContext& app, QWidget* parent = nullptr);
    QLineEdit *eNazov, *eIco, *eDic, *eIcdph, *eUlica, *eCislo, *eObec, *ePsc, *ePosta, *eIban;

protected:
    bool closeWithOk() override;
    bool checkOnLeave(QWidget* control) override;
};

// 2: the health-care provider's code and identifier in the system record.
class TfPzsf : public SetupStep {
    Q_OBJECT
public:
    explicit TfPzsf(AppContext& app, QWidget* parent = nullptr);
    QLineEdit *eKodpzs, *eIdentpzs;

protected:
    bool closeWithOk() override;
};

// 3: the currency and whether the shop pays VAT.
class TfMenaDphf : public SetupStep {
    Q_OBJECT
public:
    explicit TfMenaDphf(AppContext& app, QWidget* parent = nullptr);
    QLineEdit *eMena, *eMenaNazov;
    RadioGroup* rgPlatca = nullptr;
    QLabel* lSadzby = nullptr;

protected:
    bool closeWithOk() override;
};

// 4: the invoice number series.
class TfRadf : public SetupStep {
    Q_OBJECT
public:
    explicit TfRadf(AppContext& app, QWidget* parent = nullptr);
    QLineEdit *ePrefix, *ePocitadlo, *ePocmiest, *eUkazka;

protected:
    bool closeWithOk() override;
    bool checkOnLeave(QWidget* control) override;

private:
    void showSample();
};

// 5: the folders of batch exports and archives, and the printer.
class TfPriecinkyf : public SetupStep {
    Q_OBJECT
public:
    explicit TfPriecinkyf(AppContext& app, QWidget* parent = nullptr);
    QLineEdit *eExport, *eArchiv;
    QComboBox* cbTlaciaren = nullptr;

protected:
    bool closeWithOk() override;
};

// 6: what the first monthly billing still needs, each item opening its list.
class TfKontrolaf : public SetupStep {
    Q_OBJECT
public:
    explicit TfKontrolaf(AppContext& app, QWidget* parent = nullptr);
    // The items: caption, module, rows now.
    struct Item {
        QString caption;
        int module;
        QPushButton* button;
        QLabel* state;
    };
    QList<Item> items;
    QLabel* lPzs = nullptr;
    // Counts the rows again after a list was closed.
    void refresh();
};

} // namespace vidoraw
