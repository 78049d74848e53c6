// The keyboard commands over a real frame and links, with the keyboard windows recorded: what opens
// for which site (the preset list, an HBKU keyboard by number, a scale's keyboard), the pickers'
// choices, the off-line question, and the messages when nothing can be opened.
#include "app/AppMessages.h"
#include "app/KeyboardCommands.h"

#include "RecordingKeyboardWindows.h"
#include "MemoryLink.h"
#include "app/MainFrame.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/SiteScales.h"
#include "keyboards/Keyboard.h"
#include "keyboards/KeyboardList.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Fixture over a real CMainFrame in a temporary directory; its three UI callbacks are lambdas that
// record what the command offered and answer from m_pick and m_choice.
class KeyboardCommandsTest : public ::testing::Test {
protected:
    KeyboardCommandsTest()
    {
        m_frame.GeneralSetup().m_onlineComms = 0;  // no off-line question unless a test asks for it
        // The scale picker stores the offered list and returns m_pick unchanged, so an unset
        // m_pick reads as a cancel.
        m_ui.pickScale = [this](const std::vector<CScaleChoice>& offered) {
            m_offered = offered;
            return m_pick;
        };
        // This picker returns the offered choice itself; .at() throws if m_pick is past the end of
        // the list, so a test's pick must lie within what is offered.
        m_ui.pickKeyboardScale = [this](const std::vector<CScaleChoice>& offered) -> std::optional<CScaleChoice> {
            m_offered = offered;
            if (!m_pick) return std::nullopt;
            return offered.at(*m_pick);
        };
        // Each call is counted in m_choices so a test can tell whether the keyboard-or-presets
        // question was asked at all.
        m_ui.chooseKeyboardOrPresets = [this] {
            ++m_choices;
            return m_choice;
        };
    }

    // Adds an enabled MemoryLink named after its id, with one enabled scale for each (scale
    // number, family) pair.
    void AddLink(std::uint16_t linkId, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& scales)
    {
        auto link = std::make_unique<test::MemoryLink>();
        link->m_linkId = linkId;
        link->m_name = "Link " + std::to_string(linkId);
        link->m_enabled = true;
        for (const auto& [scaleNo, family] : scales) {
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = scaleNo;
            scale->m_scaleType = family;
            scale->m_enabled = true;
            link->m_scales.push_back(std::move(scale));
        }
        m_frame.Links().Add(std::move(link));
        // The setup flags are recalculated only here, so a family changed later on a scale leaves
        // the flags at the old family; the family test relies on that.
        m_frame.RecalcSetupFlags();
    }
    void Run() { EditKeyboardPresets(m_frame, m_windows, m_ui); }
    // Reduces choices to (link, scale) pairs so an offered list can be compared by value.
    static std::vector<std::pair<std::uint16_t, std::uint16_t>> Ids(const std::vector<CScaleChoice>& choices)
    {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> ids;
        for (const CScaleChoice& choice : choices) ids.emplace_back(choice.linkId, choice.scaleId);
        return ids;
    }

    test::TempDir m_dir;
    test::RecordingPrompt m_prompt;
    CMainFrame m_frame{m_dir.Path() + "/"};
    test::RecordingKeyboardWindows m_windows;
    KeyboardCommandUi m_ui;
    std::vector<CScaleChoice> m_offered;
    // Starts at 0, so the first offered scale is taken unless a test changes it; reset() stands
    // for a cancelled picker.
    std::optional<std::size_t> m_pick = 0;
    // Unset means the keyboard-or-presets question is cancelled.
    std::optional<bool> m_choice;
    int m_choices = 0;
};

TEST_F(KeyboardCommandsTest, ScalesWithoutKeyboardPresetsGetThePresetListAndNoQuestion)
{
    m_frame.GeneralSetup().m_onlineComms = 1;
    AddLink(1, {{1, 9}, {2, 11}});
    Run();
    // Scales of families 9 and 11 get only the preset list, even though off-line comms is switched
    // on.
    EXPECT_EQ(m_windows.m_calls, std::vector<std::string>{"presets"});
    EXPECT_TRUE(m_windows.m_opened.empty());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(KeyboardCommandsTest, AScaleKeyboardOpensForTheOneSuitableScaleOrThePickedOne)
{
    AddLink(2, {{7, 0}, {3, 9}});
    Run();  // the family-9 scale is not offered: one scale left, taken without asking
    EXPECT_TRUE(m_offered.empty());
    EXPECT_EQ(m_windows.m_opened, (std::vector<KeyboardWindowTarget>{{std::nullopt, 0, 2, 7}}));

    AddLink(1, {{4, 6}, {5, 11}});
    m_pick = 1;
    Run();
    // Link 1's scale is offered first although link 1 was added second; its family-11 scale and
    // link 2's family-9 scale are left out.
    EXPECT_EQ(Ids(m_offered), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{1, 4}, {2, 7}}));
    EXPECT_EQ(m_windows.m_opened.back(), (KeyboardWindowTarget{std::nullopt, 0, 2, 7}));

    // A cancelled pick opens nothing further and shows no message.
    m_pick.reset();
    Run();
    EXPECT_EQ(m_windows.m_opened.size(), 2u);
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(KeyboardCommandsTest, HbkuSitesPickAmongTheScalesThatOwnAKeyboard)
{
    m_frame.GeneralSetup().m_defaultScaleFamily = 1;
    AddLink(1, {{5, 1}});
    AddLink(2, {{3, 1}, {4, 1}});
    m_frame.Keyboards().SetKeyboard(103, std::make_unique<CKeyboard>());
    m_frame.Keyboards().SetKeyboard(5, std::make_unique<CKeyboard>());
    m_frame.Keyboards().SetKeyboard(920, std::make_unique<CKeyboard>());  // link 10 does not exist
    m_pick = 1;
    Run();
    // Link 2's scale 4 has no keyboard, so it is not offered. The numbers fit (link − 1) × 100 +
    // scale: keyboard 5 belongs to link 1 scale 5, keyboard 103 to link 2 scale 3, and 231 to link
    // 3 scale 31.
    EXPECT_EQ(Ids(m_offered), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{1, 5}, {2, 3}}));
    EXPECT_EQ(m_windows.m_opened, (std::vector<KeyboardWindowTarget>{{std::nullopt, 103}}));
    EXPECT_EQ(HbkuKeyboardNumber(3, 31), 231u);
}

TEST_F(KeyboardCommandsTest, NothingOpensWithoutAnAnswerAWindowOrASuitableScale)
{
    m_frame.GeneralSetup().m_onlineComms = 1;
    AddLink(1, {{1, 0}});
    m_prompt.QueueAnswer(MessageAnswer::Cancel);  // editing while off-line refused
    Run();
    EXPECT_TRUE(m_windows.m_opened.empty());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31460});

    // With the links marked started and a window already open, the command only raises that
    // window.
    m_frame.GetRun().linksStarted = true;
    m_windows.m_open = true;
    Run();
    EXPECT_EQ(m_windows.m_calls, std::vector<std::string>{"to top"});

    m_windows.m_open = false;
    // The window now fails to open, which yields the no-database message.
    m_windows.m_opens = false;
    Run();
    EXPECT_EQ(m_prompt.m_ids.back(), kMsgNoWindowWithoutDatabase);

    OpenDefaultKeyboard(m_windows, 8);
    // The attempt to open keyboard 8 is recorded even though the window cannot open.
    EXPECT_EQ(m_windows.m_opened.back(), KeyboardWindowTarget{8});
    EXPECT_EQ(m_prompt.m_ids.back(), kMsgNoWindowWithoutDatabase);
}

// The frame's flags still say family 2 while the scales have turned to preset-key families: the one
// scale of the site is taken whatever its family; of several, none suits and the user is told.
TEST_F(KeyboardCommandsTest, TheOneScaleIsTakenWhateverItsFamilyAndOfSeveralNoneMaySuit)
{
    AddLink(3, {{1, 2}});
    // The family changes after AddLink, so the frame's flags are not recalculated.
    m_frame.Links().FindLink(3)->m_scales.front()->m_scaleType = 9;
    Run();
    EXPECT_EQ(m_windows.m_opened, (std::vector<KeyboardWindowTarget>{{std::nullopt, 0, 3, 1}}));
    EXPECT_TRUE(m_offered.empty());

    AddLink(4, {{2, 2}});
    m_frame.Links().FindLink(4)->m_scales.front()->m_scaleType = 11;
    Run();
    // No second window opens: the two scales of families 9 and 11 both fail to suit.
    EXPECT_EQ(m_windows.m_opened.size(), 1u);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgNoScaleSupports});
}

TEST_F(KeyboardCommandsTest, EditKeyboardOffersTheChoiceOnlyWhenBothAreInUse)
{
    AddLink(1, {{1, 0}});
    EditKeyboard(m_frame, m_windows, m_ui);  // no family-9 scale: straight to the keyboard
    EXPECT_EQ(m_choices, 0);
    EXPECT_EQ(m_windows.m_opened.size(), 1u);

    // A family-9 scale now sits beside the family-0 one, so every later call asks the question.
    AddLink(2, {{2, 9}});
    EditKeyboard(m_frame, m_windows, m_ui);  // cancelled
    m_choice = false;
    EditKeyboard(m_frame, m_windows, m_ui);
    EXPECT_EQ(m_windows.m_calls, std::vector<std::string>{"presets"});
    m_choice = true;
    EditKeyboard(m_frame, m_windows, m_ui);
    EXPECT_EQ(m_choices, 3);
    EXPECT_EQ(m_windows.m_opened.size(), 2u);
}

}  // namespace
}  // namespace varnel
