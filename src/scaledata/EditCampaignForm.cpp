// "Edit Campaign": opening a campaign and editing its lines.
#include "scaledata/EditCampaignForm.h"

#include "platform/EntryCommands.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "scaledata/CampaignTb.h"
#include "scaledata/MessageTextEditForm.h"
#include "scaledata/ScaleDataMessages.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint16_t kCampaignOnlyFamily = 11;

}  // namespace

// Takes the price rules from the campaign table's roles and hands over to the full constructor.
EditCampaignForm::EditCampaignForm(CCampaignTb& campaigns, const CPluDefTb* plus, std::uint32_t number,
                                   const DateTimeParts& now)
    : EditCampaignForm(campaigns, plus, number, now, CampaignPriceRules::Of(campaigns.GetRoles().rules))
{
}

// Start and end begin at `now`, so a new campaign and stored dates that are absent both show the
// current time.
EditCampaignForm::EditCampaignForm(CCampaignTb& campaigns, const CPluDefTb* plus, std::uint32_t number,
                                   const DateTimeParts& now, const CampaignPriceRules& rules)
    : m_campaigns(campaigns), m_plus(plus), m_rules(rules), m_number(number),
      m_dayOfWeekTemplate(campaigns.GetRoles().Setup().m_campaignDayOfWeek != 0), m_start(now), m_end(now),
      m_lineLimit(LineLimitOf(campaigns.GetRoles()))
{
    const CCampaignRec* row = campaigns.FindCampaign(number);
    if (!row) {
        // A campaign that is not stored gets a name built from its number, no day of week and no
        // lines.
        SetName(FormatMessage(kMsgCampaignNumber, static_cast<long>(number)));
        return;
    }
    SetName(row->GetName());
    m_start = row->GetStart().value_or(now);
    m_end = row->GetEnd().value_or(now);
    m_dayOfWeek = row->GetDayOfWeek();
    for (const CCampDataRec* line : campaigns.GetCampaignLines(number)) {
        // Reading stops at 200 lines even where the limit is 100, so a stored campaign can open
        // with more lines than m_lineLimit; CanAdd then stays false.
        if (m_lines.size() == kFamily11LineLimit) break;
        m_lines.push_back({line->GetPluNo(), line->GetSalesMode(), line->GetPrice(), line->GetOldPrice()});
    }
    // The first line is selected when there is one, so Edit and Delete start enabled.
    if (!m_lines.empty()) m_selected = 0;
}

std::size_t EditCampaignForm::LineLimitOf(const TableRoles& roles)
{
    const std::vector<const CLinkScaleSettings*> scales = roles.sends.GetLinkScales();
    // all_of is true on an empty range, so no linked scales gives the 100-line limit, not 200.
    const bool allFamily11 = !scales.empty() && std::ranges::all_of(scales, [&roles](const CLinkScaleSettings* scale) {
        return roles.FamilyOf(*scale) == kCampaignOnlyFamily;
    });
    return allFamily11 ? kFamily11LineLimit : kLineLimit;
}

void EditCampaignForm::SetName(std::string_view name) { m_name = CutToWholeChars(name, kNameChars, m_campaigns.GetRoles().Text().chars); }

std::vector<std::string> EditCampaignForm::GetDayOfWeekItems()
{
    // The list positions follow this order, Everyday first.
    return {"Everyday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
}

std::vector<std::string> EditCampaignForm::GetLineTexts(std::size_t index) const
{
    if (index >= m_lines.size()) return {};
    const CampaignLine& line = m_lines[index];
    // The column order must match the list: PLU, price, old price where the rules have it, then
    // the mode name.
    std::vector<std::string> texts{std::to_string(line.plu), m_rules.FormatPrice(line.salesMode, line.price)};
    if (m_rules.HasOldPrice()) texts.push_back(m_rules.FormatPrice(line.salesMode, line.oldPrice));
    texts.push_back(m_rules.SalesModeName(line.salesMode));
    return texts;
}

std::size_t EditCampaignForm::GetPluDigits() const
{
    // The width is the digit count of the largest PLU number, e.g. 999999 gives 6.
    return std::to_string(m_campaigns.GetRoles().Setup().m_maxPluNo).size();
}

bool EditCampaignForm::HoldsPlu(std::uint32_t plu, int except) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (static_cast<int>(i) != except && m_lines[i].plu == plu) return true;
    return false;
}

bool EditCampaignForm::RunPriceDialog(const PriceDialog& priceDialog, EditCampPriceForm& form, int editing) const
{
    // A null dialog or Cancel ends with false. A duplicate PLU shows 61361 and reopens the same
    // form with what was typed.
    while (priceDialog && priceDialog(form)) {
        if (!HoldsPlu(form.GetLine().plu, editing)) return true;
        ShowMessage(kMsgDuplicatePlu);
    }
    return false;
}

bool EditCampaignForm::OnAdd(const PriceDialog& priceDialog)
{
    if (!CanAdd()) return false;
    // A new line starts at PLU 1, mode 0 and both prices 0.
    EditCampPriceForm form(m_rules, m_plus, CampaignLine{1, 0, 0, 0});
    if (!RunPriceDialog(priceDialog, form, -1)) return false;
    m_lines.push_back(form.GetLine());
    m_selected = static_cast<int>(m_lines.size() - 1);
    return true;
}

bool EditCampaignForm::AreLineCommandsEnabled() const
{
    return IsEntryCommandEnabled(m_selected >= 0 && static_cast<std::size_t>(m_selected) < m_lines.size());
}

bool EditCampaignForm::OnEdit(const PriceDialog& priceDialog)
{
    if (!AreLineCommandsEnabled()) return false;
    CampaignLine line = m_lines[static_cast<std::size_t>(m_selected)];
    // With the mode list off the dialog gets mode 0; its OnOK takes a registered PLU's own mode.
    if (!m_rules.IsSalesModeEnabled()) line.salesMode = 0;
    EditCampPriceForm form(m_rules, m_plus, line);
    if (!RunPriceDialog(priceDialog, form, m_selected)) return false;
    m_lines[static_cast<std::size_t>(m_selected)] = form.GetLine();
    return true;
}

bool EditCampaignForm::OnDelete()
{
    if (!AreLineCommandsEnabled()) return false;
    m_lines.erase(m_lines.begin() + m_selected);
    // The selection keeps its index, or moves to the new last line: deleting index 2 of 3 selects
    // 1, and deleting the only line gives -1.
    if (static_cast<std::size_t>(m_selected) >= m_lines.size()) m_selected = static_cast<int>(m_lines.size()) - 1;
    return true;
}

}  // namespace varnel
