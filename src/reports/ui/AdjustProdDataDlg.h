// "Adjust Production Data" (dialog 254) on screen over its model (reports/AdjustProdDataForm.h): the
// PLU ("&Select..." 1231 opens the PLU picker; its number 1473, bar code 1470 and name 1486), the day
// (1484), the drawn list of the day's rows with the totals line (1485), the adjustment's quantity
// (1476), weight (1477) and price (1076), "Apply" (1483) and "Close".
#pragma once

#include "platform/CodePage.h"
#include "pluedit/SelectPluForm.h"

#include <QDialog>

#include <array>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;

namespace varnel {

class AdjustProdDataForm;

class CAdjustProdDataDlg final : public QDialog {
public:
    CAdjustProdDataDlg(AdjustProdDataForm& form, PluPicker picker, CodePage codePage, QWidget* parent = nullptr);

private:
    void Select();
    void DayChanged();
    void Apply();
    void Show();

    AdjustProdDataForm& m_form;
    PluPicker m_picker;
    CodePage m_codePage;
    QDateEdit* m_day;
    QLabel* m_plu;
    QLabel* m_barCode;
    QLabel* m_name;
    QListWidget* m_list;
    std::array<QLineEdit*, 3> m_edits{};
};

}  // namespace varnel
