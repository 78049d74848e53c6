// "Edit Campaigns".
#include "scaledata/EditCampaignsForm.h"

#include "pluedit/EditUntilStored.h"
#include "scaledata/CampaignTb.h"
#include "scaledata/MessageTextEditForm.h"
#include "scaledata/ScaleDataMessages.h"

namespace varnel {
namespace {

// Row 0 holds campaign 1; rows and campaign numbers never diverge.
std::uint32_t CampaignOfRow(int index) { return static_cast<std::uint32_t>(index) + 1; }

}  // namespace

EditCampaignsForm::EditCampaignsForm(CCampaignTb& campaigns, const CPluDefTb* plus, EditDialog editDialog, Now now)
    : ScaleDataListForm(campaigns), m_campaigns(campaigns), m_plus(plus), m_editDialog(std::move(editDialog)),
      m_now(std::move(now))
{
    AddColumn(kMsgColumnNumber, 15);
    AddColumn(kMsgColumnName, 84);
}

// Add is hidden because the list has a row for every number from 1 to "Max. campaign No."; Delete
// needs the user's delete right.
void EditCampaignsForm::InitList(int& selIndex)
{
    Surface().SetTitle("Edit Campaigns");
    selIndex = 0;
    Surface().ShowButton(ListButton::Add, false);
    AllowButton(ListButton::Delete, m_campaigns.CheckUserRights(CDBComTb::kRightDelete, false));
}

std::string EditCampaignsForm::GetCampaignText(std::uint32_t number) const
{
    const CCampaignRec* row = m_campaigns.FindCampaign(number);
    // A number with no stored row shows the spare text.
    if (!row) return std::string(GetMessageText(kMsgSpare));
    const std::string_view name = row->GetName();
    std::string shown = CutToWholeChars(name, kNameShown, m_campaigns.GetRoles().Text().chars);
    // A name cut to kNameShown whole characters gets "..." so the list shows it is longer.
    if (shown.size() < name.size()) shown += "...";
    return shown;
}

bool EditCampaignsForm::GetRowText(int index, std::vector<std::string>& texts)
{
    // A negative index or one past "Max. campaign No." ends the list.
    if (index < 0 || CampaignOfRow(index) > m_campaigns.GetRoles().Setup().m_maxCampaignNo) return false;
    texts.push_back(std::to_string(CampaignOfRow(index)));
    texts.push_back(GetCampaignText(CampaignOfRow(index)));
    return true;
}

bool EditCampaignsForm::EditCampaign(std::uint32_t number)
{
    // Numbers above 255, and a missing dialog, open nothing.
    if (!EditCampaignForm::CanEdit(number) || !m_editDialog) return false;
    EditCampaignForm dialog(m_campaigns, m_plus, number, m_now ? m_now() : DateTimeParts{});
    // The dialog and Store share the one form, so Store writes what the dialog left in it.
    return EditUntilStored(m_campaigns, [&] { return m_editDialog(dialog); }, [&] { return dialog.Store(); });
}

bool EditCampaignsForm::EditItem(int& index, bool& inserted)
{
    inserted = false;
    // An edit never inserts a row, since every campaign already has one.
    return index >= 0 && EditCampaign(CampaignOfRow(index));
}

bool EditCampaignsForm::DeleteItem(int index)
{
    const std::uint32_t number = CampaignOfRow(index);
    // The campaign must be stored and the deletion confirmed before anything is deleted.
    if (index < 0 || !m_campaigns.FindCampaign(number) || !ConfirmDelete(kMsgDeleteCampaign)) return false;
    // The campaign goes with its lines, or stays whole.
    (void)DeleteUserEdit(m_campaigns, number, [&] { return m_campaigns.DeleteCampaignPlus(number); });
    return false;
}

}  // namespace varnel
