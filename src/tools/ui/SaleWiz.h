// The sale wizard on screen over SaleWizForm: CSaleWiz ("Sale Wizard") with the pages CSaleWiz1 (the
// name 1441 and the price zone 1399, 1393), CSaleWiz2 (the prices 1003 with "Add Items" 122, Edit 1006
// and Delete 1007) and CSaleWiz3 (timers 1444, types 1072 .. 1075, dates 1372 and 1374, times 1373 and
// 1375, weekdays, the custom note 1079). Its buttons are "back", "next", "finish" and "cancel".
#pragma once

#include "platform/CodePage.h"
#include "tools/SaleWizForm.h"

#include <QWizard>
#include <QWizardPage>

#include <array>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;

namespace varnel {

class CSaleWiz1 final : public QWizardPage {
    Q_OBJECT
public:
    CSaleWiz1(SaleWiz1Form& form, CodePage codePage, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

private:
    SaleWiz1Form& m_form;
    CodePage m_codePage;
    QLineEdit* m_name;
    QLabel* m_zone;
};

class CSaleWiz2 final : public QWizardPage {
    Q_OBJECT
public:
    CSaleWiz2(SaleWiz2Form& form, SaleWiz2Form::PriceDialog priceDialog, CodePage codePage, QWidget* parent = nullptr);

    void initializePage() override;
    bool isComplete() const override;

private:
    // A step of the form, then the list again.
    void Run(void (SaleWiz2Form::*step)(const SaleWiz2Form::PriceDialog&));
    void Refill();
    void ShowPriceButtons();

    SaleWiz2Form& m_form;
    SaleWiz2Form::PriceDialog m_priceDialog;
    CodePage m_codePage;
    QTreeWidget* m_prices;
    std::vector<QPushButton*> m_priceButtons;  // Edit and Delete
    bool m_filling = false;
};

class CSaleWiz3 final : public QWizardPage {
    Q_OBJECT
public:
    CSaleWiz3(SaleWiz3Form& form, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

private:
    // The widgets' values into the form, then the form's enabling and showing.
    void HandOver();
    void ShowControls();

    SaleWiz3Form& m_form;
    QCheckBox* m_timers;
    std::array<QRadioButton*, 4> m_types{};
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    std::array<QCheckBox*, 7> m_startDays{};
    std::array<QCheckBox*, 7> m_endDays{};
    QLabel* m_customNote;
    std::array<QWidget*, 2> m_dateCaptions{};
    std::array<QWidget*, 2> m_timeCaptions{};
    std::array<QWidget*, 2> m_dayCaptions{};
    bool m_filling = false;
};

class CSaleWiz final : public QWizard {
    Q_OBJECT
public:
    CSaleWiz(SaleWizForm& form, SaleWiz2Form::PriceDialog priceDialog, CodePage codePage, QWidget* parent = nullptr);
};

}  // namespace varnel
