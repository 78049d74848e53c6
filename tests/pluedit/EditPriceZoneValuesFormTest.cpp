// The popup of a field's values in every price zone: its rows, their values (a zone without its own
// value shows the PLU's), commits, scrolling and where it is placed.
#include "PluEditFixture.h"
#include "db/plu/PluPriceZoneTb.h"
#include "pluedit/EditPriceZoneValuesForm.h"

namespace varnel::test {
namespace {

// Each test starts on PLU 7 shown in the form, with zones 1 to 8 named, fields 1005 and 1003 as
// the zone fields, and one stored zone value: zone 3 of field 1005 at 300.
class EditPriceZoneValuesFormTest : public PluEditFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        // Eight named zones plus the default row 0 make the nine rows the first test counts.
        for (std::uint16_t zone = 1; zone <= 8; ++zone) m_frame.m_priceZones.SetZone(zone, "Zone" + std::to_string(zone));
        // Only fields in this list pass CanEditZoneValues: 1005 does, while 1016 does not.
        m_frame.m_priceZoneFields = {1005, 1003};
        m_frame.m_setup.m_priceZoneMode = 2;
        m_settings.headOffice = true;
        Open(".pld");
        CPluDefRec& row = AddPlu(7);
        // The PLU's own value of 100 shows as "1.00" in every zone row that has no value of its
        // own.
        row.Set(PluCol::UnitPrice, 100);
        auto* zones = dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo));
        // Only zone 3 of field 1005 gets its own value, so row 3 reads "3.00" while the other rows
        // fall back to the PLU's 100.
        ASSERT_TRUE(zones->WritePlu(7, {{3, 1005, 300}}, &row));
        ASSERT_TRUE(Form().ShowPlu(7));
    }

    EditPriceZoneValuesForm& Popup(std::uint16_t fieldNo = 1005)
    {
        // Each call replaces m_popup, so Texts always reads the latest popup, built on the form
        // and the definition of the control for fieldNo.
        m_popup = std::make_unique<EditPriceZoneValuesForm>(Form(), *Control(fieldNo).definition);
        return *m_popup;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        // Only the shown rows are read, so rows scrolled out of view are not in the list.
        for (std::size_t row = 0; row < m_popup->GetShownRowCount(); ++row) texts.push_back(m_popup->GetRowText(row));
        return texts;
    }

    std::unique_ptr<EditPriceZoneValuesForm> m_popup;
};

TEST_F(EditPriceZoneValuesFormTest, EightZonesGiveNineRowsOfWhichEightShow)
{
    EditPriceZoneValuesForm& popup = Popup();
    EXPECT_TRUE(Form().CanEditZoneValues(1005));
    EXPECT_FALSE(Form().CanEditZoneValues(1016));
    // Nine rows with eight shown leave one further position: the last position is 9 - 8 = 1.
    EXPECT_EQ(popup.GetShownRowCount(), 8u);
    EXPECT_EQ(popup.GetLastPosition(), 1u);  // a ninth row reached by scrolling
    EXPECT_TRUE(popup.HasScrollBar());
    EXPECT_EQ(popup.GetRowLabel(0), "00  Default");
    EXPECT_EQ(popup.GetRowLabel(3), "03  Zone3");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1.00", "1.00", "1.00", "3.00", "1.00", "1.00", "1.00", "1.00"}));
    EXPECT_FALSE(popup.IsCombo());
    EXPECT_EQ(popup.GetTextLimit(), 7u);

    // One line down reaches position 1, the last; a second LineDown has nowhere to go and returns
    // false.
    ASSERT_TRUE(popup.OnScroll(EditPriceZoneValuesForm::Scroll::LineDown));
    EXPECT_EQ(popup.GetRowLabel(7), "08  Zone8");
    EXPECT_FALSE(popup.OnScroll(EditPriceZoneValuesForm::Scroll::LineDown));
}

TEST_F(EditPriceZoneValuesFormTest, ANewDefaultShowsInEveryZoneWithoutItsOwnValue)
{
    EditPriceZoneValuesForm& popup = Popup();
    // Row 0 is the default, so committing 2.00 sets the PLU's own value to 200 and every zone
    // without its own value follows, while zone 3 keeps 3.00.
    EXPECT_TRUE(popup.CommitRowEdit(0, "2.00"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2.00", "2.00", "2.00", "3.00", "2.00", "2.00", "2.00", "2.00"}));
    // Row 5 now gets a value of its own, 555, and the default stays 200.
    EXPECT_TRUE(popup.CommitRowEdit(5, "5.55"));
    EXPECT_EQ(OwnValue(1005), 200);
    EXPECT_EQ(Form().GetZoneValue(*Control(1005).definition, 5, {}), 555);
    EXPECT_TRUE(m_document.pluChanged);

    // A text that does not read changes nothing and says nothing; a refused value keeps the old one.
    EXPECT_TRUE(popup.CommitRowEdit(1, "x"));
    // A value too large for the field is refused with message 61237, and the row keeps its last
    // good text.
    EXPECT_FALSE(popup.CommitRowEdit(1, "99999.99"));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61237});
    EXPECT_EQ(popup.GetRowText(1), "2.00");
    EXPECT_FALSE(popup.IsBusy());

    // OK and Cancel commit the rows once.
    int commits = 0;
    // The second CommitAll adds nothing, so the total stays at the count from the first call.
    popup.CommitAll([&](std::size_t) { ++commits; });
    popup.CommitAll([&](std::size_t) { ++commits; });
    EXPECT_EQ(commits, 8);
}

TEST_F(EditPriceZoneValuesFormTest, AFieldWithAValueListIsChosenInACombo)
{
    // Field 1003 has a list of values, so its rows are combos rather than text boxes.
    EditPriceZoneValuesForm& popup = Popup(1003);
    ASSERT_TRUE(popup.IsCombo());
    EXPECT_EQ(popup.GetRowChoices(2).selected, std::optional<std::size_t>(0));
    // Choosing entry 1 in row 2 gives zone 2 its own value, but row 1 and the PLU's own value of
    // 1003 stay at 0.
    popup.CommitRowCombo(2, 1);
    EXPECT_EQ(popup.GetRowChoices(2).selected, std::optional<std::size_t>(1));
    EXPECT_EQ(popup.GetRowChoices(1).selected, std::optional<std::size_t>(0));
    EXPECT_EQ(OwnValue(1003), 0);
}

TEST_F(EditPriceZoneValuesFormTest, ScrollingStaysWithinItsPositions)
{
    // Zones 9 to 20 make 21 rows; with 8 shown, the first row can be any of positions 0 to 13.
    for (std::uint16_t zone = 9; zone <= 20; ++zone) m_frame.m_priceZones.SetZone(zone, "More");
    EditPriceZoneValuesForm& popup = Popup();  // 21 rows: positions 0 to 13
    using S = EditPriceZoneValuesForm::Scroll;
    // Each step gives a scroll action, the thumb position that Thumb uses, and the first row
    // expected afterwards.
    const struct {
        S action;
        std::size_t thumb;
        std::size_t first;
    } steps[] = {
        {S::LineUp, 0, 0},   {S::PageDown, 0, 7}, {S::PageDown, 0, 13}, {S::LineDown, 0, 13},
        {S::PageUp, 0, 6},   {S::PageUp, 0, 0},   {S::Thumb, 9, 9},     {S::Thumb, 40, 13},
        {S::Top, 0, 0},      {S::Bottom, 0, 13},  {S::LineUp, 0, 12},
    };
    for (const auto& step : steps) {
        (void)popup.OnScroll(step.action, step.thumb);
        EXPECT_EQ(popup.GetFirstRow(), step.first) << static_cast<int>(step.action);
    }
    // After the final LineUp the first shown row is position 12, and that row is zone 12.
    EXPECT_EQ(popup.GetZone(0), 12);
}

TEST_F(EditPriceZoneValuesFormTest, ThePopupIsPlacedBesideTheControlInsideTheWorkArea)
{
    EditPriceZoneValuesForm& popup = Popup();
    const FormUnits units{4, 8};  // a dialog unit a pixel
    const int width = 5 + 70 + 10 + 120 + 5 + 10;
    // The height follows the eight shown rows.
    const int height = 8 * 15 + 10;
    // Room on every side: the popup starts 20 pixels left of the control's left edge, and its top
    // matches the control's top.
    EXPECT_EQ(popup.Place({300, 200, 400, 220}, {0, 0, 1920, 1080}, units), (FormRect{280, 200, 280 + width, 200 + height}));
    // A control near the bottom-right corner pushes the popup back, so its right and bottom edges
    // lie on the work area's edges.
    EXPECT_EQ(popup.Place({1900, 1000, 1950, 1020}, {0, 0, 1920, 1080}, units),
              (FormRect{1920 - width, 1080 - height, 1920, 1080}));
    // The work area is smaller than the popup, so it is pinned at the top-left corner at full size
    // and runs past the right and bottom edges.
    EXPECT_EQ(popup.Place({10, 5, 50, 20}, {0, 0, 100, 80}, units), (FormRect{0, 0, width, height}));
}

}  // namespace
}  // namespace varnel::test
