// A link sends campaigns to its two scales (families 0 and 9) while the user edits them and the lines
// their records carry. The edits hold the campaign table's build lock, which the link's builders
// hold, so no record is built from a row in the middle of a change; the test command runs this under
// ThreadSanitizer too, which reports any change the builders are not kept from.
#include "CampaignRows.h"
#include "ScaleLinkFixture.h"

#include "scaledata/EditCampaignForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::uint32_t kItems = 20;
constexpr int kRounds = 8;
constexpr int kEditsPerRound = 5;

class CampaignEditThreadTest : public ScaleLinkFixture {
protected:
    CampaignEditThreadTest() { DefineCampaignPrices(m_frame); }

    CCampaignTb& Campaigns() { return TableOf<CCampaignTb>(CCampaignTb::kTableNo); }
    CPluDefTb& Plus() { return *m_database.GetPluTable(); }

    // Each round starts a send of campaigns 1 to 3 and makes edits while the link's worker carries it
    // out; every send must end.
    template <class Edit>
    void SendWhileEditing(Edit edit)
    {
        for (int round = 0; round < kRounds; ++round) {
            RecordingWindow window;
            StartSend({CSendDataLog(SendRecords, Campaigns().GetTableNo(), 1, 3)}, window);
            for (int n = 0; n < kEditsPerRound; ++n) edit(round * kEditsPerRound + n);
            ASSERT_TRUE(window.WaitFor(CIdEnqLink::ResultDone));
        }
    }
};

TEST_F(CampaignEditThreadTest, CampaignLinesAreEditedWhileTheLinkSendsTheCampaigns)
{
    std::vector<CampaignLine> lines;
    for (std::uint32_t plu = 1; plu <= kItems; ++plu) {
        AddCampaignPlu(Plus(), plu, "Item");
        lines.push_back({plu, 0, 100 * plu, 0});
    }
    for (std::uint32_t campaign = 1; campaign <= 3; ++campaign) AddCampaign(Campaigns(), campaign, "Spring", lines);

    const std::size_t sentBefore = PacketsOf(8).size();
    SendWhileEditing([&](int edit) {
        const auto campaign = static_cast<std::uint32_t>(edit % 3 + 1);
        EditCampaignForm form(Campaigns(), &Plus(), campaign, {2024, 3, 1, 9, 30, 0}, CampaignPriceRules::Of(m_frame));
        form.SetSelected(edit % static_cast<int>(kItems));
        const std::string plu = std::to_string(edit % kItems + 1);
        const std::string price = std::to_string(edit + 1) + ".00";
        ASSERT_TRUE(form.OnEdit([&](EditCampPriceForm& entry) {
            entry.SetPluText(plu);
            entry.SetPriceText(price);
            return entry.OnOK();
        }));
        ASSERT_TRUE(form.Store());
    });
    EXPECT_GT(PacketsOf(8).size(), sentBefore);
    constexpr int kLast = kRounds * kEditsPerRound - 1;
    const std::vector<CCampDataRec*> edited = Campaigns().GetCampaignLines(kLast % 3 + 1);
    ASSERT_EQ(edited.size(), kItems);
    EXPECT_EQ(edited[kLast % kItems]->GetPrice(), 100u * (kLast + 1));
}

}  // namespace
}  // namespace varnel::test
