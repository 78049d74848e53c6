// "Set Sale Price" (template 244) on screen over SetSalePriceForm: the PLU line (103, 104), the sale
// price (1076), the old price (1439), the price zone (combo 1113, caption 1114, shown while the unit
// price takes values by zone), "<< &Prev." (1070), "&Next >>" (1069), "&Select" (3), OK and Cancel.
#pragma once

#include "pluedit/ui/ChangePriceDlgs.h"
#include "tools/SetSalePriceForm.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace varnel {

class CSetSalePriceDlg final : public CChangePricesView {
    Q_OBJECT
public:
    CSetSalePriceDlg(SetSalePriceForm& form, CodePage codePage, QWidget* parent = nullptr);

protected:
    bool HandOver() override;
    void Refresh() override;

private:
    SetSalePriceForm& m_form;
    QLineEdit* m_price;
    QLabel* m_oldPrice;
    QComboBox* m_zone;
    QLabel* m_zoneCaption;
};

}  // namespace varnel
