// "Set Sale Price" on screen.
#include "tools/ui/SetSalePriceDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/NumberEdits.h"
#include "pluedit/ui/FieldEdits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace varnel {
namespace {

QLabel* Caption(QWidget* parent, const QString& text, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

CSetSalePriceDlg::CSetSalePriceDlg(SetSalePriceForm& form, CodePage codePage, QWidget* parent)
    : CChangePricesView(form, codePage, parent), m_form(form), m_price(new QLineEdit(this)),
      m_oldPrice(Caption(this, {}, "1439")), m_zone(new QComboBox(this)),
      m_zoneCaption(Caption(this, "Price Zone", "1114"))
{
    setObjectName("setSalePriceDialog");
    setWindowTitle("Set Sale Price");
    // The price edit's object name is the number of SetSalePriceForm::kSalePrice.
    m_price->setObjectName(QString::number(SetSalePriceForm::kSalePrice));
    // Typing is capped at the form's price text limit.
    LimitTyping(*m_price, form.GetPriceTextLimit());
    m_price->setAlignment(Qt::AlignRight);
    m_price->setFixedWidth(m_price->fontMetrics().averageCharWidth() * 12);
    m_zone->setObjectName("1113");
    m_zone->setMinimumContentsLength(20);
    m_zone->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* rows = new QGridLayout;
    rows->addWidget(Caption(this, "Sale Price", "salePriceLabel"), 0, 0);
    rows->addWidget(m_price, 0, 1);
    rows->addWidget(Caption(this, "Old Price", "oldPriceLabel"), 1, 0);
    rows->addWidget(m_oldPrice, 1, 1);
    rows->addWidget(m_zoneCaption, 2, 0);
    rows->addWidget(m_zone, 2, 1, 1, 2);
    rows->setColumnStretch(3, 1);
    Build(rows);
    // The zone combo and its caption appear only when the form shows zones.
    m_zone->setVisible(form.ShowsZones());
    m_zoneCaption->setVisible(form.ShowsZones());
    // `activated` fires only on user picks. The form gets the chosen index, then the dialog
    // redraws from the form.
    connect(m_zone, &QComboBox::activated, this, [this] {
        m_form.OnZoneChange(ChosenIndex(*m_zone));
        ShowForm();
    });
}

bool CSetSalePriceDlg::HandOver()
{
    // Converts the displayed text from the dialog's code page before storing it. It always returns
    // true, so this step never blocks.
    m_form.SetPriceText(FromDisplayText(m_price->text(), Page()));
    return true;
}

void CSetSalePriceDlg::Refresh()
{
    // Form texts go through the code page for display, the reverse of HandOver.
    m_price->setText(ToDisplayText(m_form.GetPriceText(), Page()));
    m_oldPrice->setText(ToDisplayText(m_form.GetOldPriceText(), Page()));
    ShowChoices(*m_zone, m_form.GetZoneChoices(), Page());
    // The price cannot be typed while the form's current PLU is 0.
    m_price->setEnabled(m_form.GetCurrentPlu() != 0);
}

}  // namespace varnel
