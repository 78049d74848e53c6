/*
 * Holds the typed PLU number and label count of a batch entry as text, showing the typed PLU's
 * weight and unit price formatted by the site's field definitions. Select runs a picker that
 * replaces the PLU text; OK parses both texts and keeps them as numbers, or refuses and names the
 * field to focus. The kept PLU and quantity change only on an accepted OK.
 */
#include "scaledata/LabelBatchPluForm.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/SiteRules.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "settings/OptionsConversions.h"

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

constexpr std::uint16_t kUnitPriceField = 1005;
constexpr std::uint16_t kWeightField = 1007;

}  // namespace

std::optional<std::uint32_t> ReadTypedCount(std::string_view text)
{
    // A text that is not a whole number, or is negative, gives none: "12" gives 12, "-1" none.
    const std::optional<int> number = ReadWholeNumber(text);
    if (!number || *number < 0) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

LabelBatchPluForm::LabelBatchPluForm(const CPluDefTb* plus, const ISiteRules& site, std::uint32_t plu,
                                     std::uint32_t quantity, PluPicker picker)
    : m_plus(plus), m_site(site), m_picker(std::move(picker)), m_pluText(std::to_string(plu)),
      m_quantityText(std::to_string(quantity)), m_plu(plu), m_quantity(quantity)
{
}

std::optional<std::uint32_t> LabelBatchPluForm::TypedPlu() const { return ReadTypedCount(m_pluText); }

const CPluDefRec* LabelBatchPluForm::TypedRow() const
{
    const std::optional<std::uint32_t> plu = TypedPlu();
    // Null when the text is not a number, there is no PLU table, or no PLU row has that number.
    return plu && m_plus ? dynamic_cast<const CPluDefRec*>(m_plus->FindRecord(*plu)) : nullptr;
}

std::string LabelBatchPluForm::FormatField(std::uint16_t fieldNo, const CPluDefRec& row, std::int32_t value) const
{
    // The definition the site's scales use (the second PLU map's with only family-9 scales in
    // multi-store operation), and a price's decimals by the PLU's sales mode.
    const std::vector<const CLabProp*> definitions = GetPluFieldDefs(FieldDefSet(m_site));
    const auto definition = std::ranges::find(definitions, fieldNo, &CLabProp::m_fieldNo);
    // A field missing from the definitions is shown with no decimals.
    const std::uint16_t decimals =
        definition == definitions.end()
            ? 0
            : GetPluFieldDecimals(**definition, row, PriceDecimalRulesOf(m_site.GetGeneralSetup()));
    return FormatFixedPoint(decimals, '.', value);
}

std::string LabelBatchPluForm::GetWeightText() const
{
    const CPluDefRec* row = TypedRow();
    return row ? FormatField(kWeightField, *row, row->Get(PluCol::Weight)) : std::string{};
}

std::string LabelBatchPluForm::GetPriceText() const
{
    const CPluDefRec* row = TypedRow();
    return row ? FormatField(kUnitPriceField, *row, row->Get(PluCol::UnitPrice)) : std::string{};
}

void LabelBatchPluForm::OnSelect()
{
    if (!m_picker) return;
    // The picker starts from the typed PLU, or 0 when the text is not a number; a pick changes
    // only the text, not the kept PLU.
    if (const std::optional<std::uint32_t> chosen = m_picker(TypedPlu().value_or(0))) m_pluText = std::to_string(*chosen);
}

bool LabelBatchPluForm::OnOK()
{
    const std::optional<std::uint32_t> plu = TypedPlu();
    const std::optional<std::uint32_t> quantity = ReadTypedCount(m_quantityText);
    // A bad PLU text takes the focus before a bad quantity; the kept values stay unchanged.
    if (!plu || !quantity) {
        ShowMessage(kMsgNotNumeric);
        m_refusedFocus = plu ? Focus::Quantity : Focus::Plu;
        return false;
    }
    m_plu = *plu;
    m_quantity = *quantity;
    return true;
}

}  // namespace varnel
