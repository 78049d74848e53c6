// The document's side of the PLU edit window.
#include "app/Vrn3Doc.h"

#include "platform/LocalTime.h"
#include "scaledata/CampaignTb.h"
#include "scaledata/PluPromotion.h"

namespace varnel {

void CVrn3Doc::ShowPluEditor(std::uint32_t pluNumber)
{
    // Set in both branches, so an editor that is already open shows this PLU on its next update.
    m_pluEdit.showNext = pluNumber;
    if (m_pluEditorOpen) {
        m_ui->UpdateAllViews();
        return;
    }
    // A window that fails to open leaves the flag false, so the next call tries to open it again.
    m_pluEditorOpen = m_ui->OpenPluEditorWindow();
}

void CVrn3Doc::CloseEditorWindows()
{
    if (m_pluEditorOpen) m_ui->ClosePluEditorWindows();
}

int CVrn3Doc::GetPluPromotionState(std::uint32_t pluNumber, std::uint32_t& campaign) const
{
    constexpr std::uint16_t kSaleStarted = 1;
    constexpr std::uint16_t kSaleStartedWithError = 2;
    // A sale found by m_findSale wins and fills campaign: started or started with error gives 3,
    // any other sale state 1.
    if (m_findSale)
        if (const auto sale = m_findSale(pluNumber, campaign))
            return *sale == kSaleStarted || *sale == kSaleStartedWithError ? 3 : 1;
    const auto* campaigns = dynamic_cast<const CCampaignTb*>(GetCachedTable(CCampaignTb::kTableNo));
    // 0 when there is no campaign table; otherwise the state comes from the campaign search at the
    // current local time.
    if (campaigns == nullptr) return 0;
    const PluCampaignState found = FindPluCampaign(*campaigns, pluNumber, ToLocalOleDate(m_clock.WallNow()));
    campaign = found.campaign;
    return found.state;
}

}  // namespace varnel
