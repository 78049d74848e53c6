// "PSET" sections of Data Save files through the real reader and writer: a file's presets become the
// chosen scale's keyboard, and a rewrite writes that keyboard's keys.
#include "app/KeyboardPresets.h"

#include "DataSaveFixture.h"
#include "app/MainFrame.h"
#include "comms/filelink/FileLinkMessages.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "db/plu/PluDatabase.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTb.h"
#include "support/InstalledFrameRoles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

std::string Preset(std::uint8_t code, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3)
{
    return WithLength(std::string{static_cast<char>(code), static_cast<char>(d1), static_cast<char>(d2),
                                  static_cast<char>(d3)});
}

class KeyboardPresetFiles : public ::testing::Test {
protected:
    KeyboardPresetFiles()
    {
        m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; });
        m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningTare] = 2; });
        auto link = std::make_unique<CIdEnqSocketLink>();
        link->m_linkId = 1;
        for (const std::uint16_t id : {4, 6}) {
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = id;
            scale->m_name = "Scale " + std::to_string(id);
            link->m_scales.push_back(std::move(scale));
        }
        m_frame.Links().Add(std::move(link));
        m_frame.Presets().SetPick([this](const std::vector<CScaleChoice>& offered) -> std::optional<std::size_t> {
            m_offered = offered.size();
            return m_pick;
        });
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir.File(name);
        WriteWholeFile(path, bytes);
        return path;
    }

    RecordingPrompt m_prompt;
    TempDir m_dir;
    CMainFrame m_frame{m_dir.Path() + "/"};
    DataSaveDatabase m_database;
    CDataSaveStore m_store{m_database, &m_frame.Presets(), m_frame.GeneralSetup()};
    CDataSaveFiles m_files{m_store, LinkRoles::Of(m_frame)};
    std::optional<std::size_t> m_pick;
    std::size_t m_offered = 0;
};

TEST_F(KeyboardPresetFiles, AFilesPresetsBecomeTheChosenScalesKeyboard)
{
    std::string presets;
    for (std::uint16_t address = 0; address <= 176; ++address) {
        if (address == 0) presets += Preset(0x01, 0x00, 0x01, 0x23);
        else if (address == 5) presets += Preset(0x01, 0x00, 0x0A, 0x00);   // no BCD: left out
        else if (address == 12) presets += Preset(0x02, 0x00, 0x00, 0x45);  // row 1, column 1
        else if (address == 88) presets += Preset(0x77, 0x00, 0x00, 0x09);  // an unknown code keeps the meaning
        else if (address == 176) presets += Preset(0x01, 0x99, 0x99, 0x99);  // past the last key
        else presets += Preset(0, 0, 0, 0);
    }
    m_pick = 1;  // scale 6
    ASSERT_TRUE(m_files.LoadDataSaveFile(Write("shop.dsv", DataSaveBytes({{"PSET", presets}}))));
    EXPECT_EQ(m_offered, 2u);
    const auto keyboard = m_frame.Keyboards().Find(6);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->m_sysType, 0);
    EXPECT_EQ(keyboard->m_keys[0].m_type, kMeaningPlu);
    EXPECT_EQ(keyboard->m_keys[0].m_data, 123u);
    EXPECT_EQ(keyboard->m_keys[5].m_data, 0u);
    EXPECT_EQ(keyboard->m_keys[16].m_type, kMeaningTare);
    EXPECT_EQ(keyboard->m_keys[16].m_data, 45u);
    EXPECT_EQ(keyboard->m_keys[120].m_type, 0);
    EXPECT_EQ(keyboard->m_keys[120].m_data, 9u);
    EXPECT_EQ(keyboard->m_keys[239].m_data, 0u);

    // Cancelled: the load is told and stores nothing, not even the file's other records.
    m_frame.Keyboards() = CKeyboardList();
    m_pick.reset();
    const std::string other =
        Write("other.dsv", DataSaveBytes({{"INGR", WithLength(std::string("\x07\x00n", 3))}, {"PSET", Preset(1, 0, 0, 1)}}));
    EXPECT_FALSE(m_files.LoadDataSaveFile(other));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgNoPresetKeyboardChosen});
    EXPECT_EQ(m_frame.Keyboards().GetCount(), 0u);
    EXPECT_EQ(m_database.Nutrition().FindRecord(7), nullptr);

    // No scale to take the presets: the rest of the file goes in, and the user hears of the presets.
    m_prompt.m_ids.clear();
    ASSERT_TRUE(m_frame.Links().RemoveLink(1));
    EXPECT_TRUE(m_files.LoadDataSaveFile(other));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgNoPresetKeyboard});
    EXPECT_EQ(m_frame.Keyboards().GetCount(), 0u);
    EXPECT_NE(m_database.Nutrition().FindRecord(7), nullptr);
}

TEST_F(KeyboardPresetFiles, ARewriteWritesTheScalesKeyboardAsPresets)
{
    auto keyboard = std::make_unique<CKeyboard>();
    keyboard->m_sysType = 8;  // more used cells than a section holds
    keyboard->m_keys[0].m_type = kMeaningPlu;
    keyboard->m_keys[0].m_data = 123456;
    keyboard->m_keys[1].m_data = 1234567;  // too wide: an empty key keeps the others in place
    keyboard->m_keys[2].m_type = kMeaningTare;
    keyboard->m_keys[2].m_data = 7;
    m_frame.Keyboards().SetKeyboard(4, std::move(keyboard));
    const std::string path = Write("shop.dsv", DataSaveBytes({{"PSET", Preset(0, 0, 0, 0)}}));
    m_pick = 0;  // scale 4, whose keyboard the general setup's same-number rule keeps
    ASSERT_TRUE(m_files.LoadDataSaveFile(path));
    EXPECT_EQ(m_frame.Keyboards().GetCount(), 1u);
    EXPECT_EQ(m_frame.Keyboards().Find(4)->m_keys[0].m_data, 123456u);
    const std::string target = m_dir.File("copy.dsv");
    ASSERT_TRUE(m_files.WriteDataSaveFile(target));
    const std::string written = ReadWholeFile(target);
    ASSERT_GE(written.size(), kPresetSectionMax);
    const std::string section = written.substr(0, kPresetSectionMax);
    EXPECT_EQ(section.substr(0, 18), std::string("\x06\x00\x01\x12\x34\x56"
                                                 "\x06\x00\x00\x00\x00\x00"
                                                 "\x06\x00\x02\x00\x00\x07", 18));
    EXPECT_EQ(written.size(), kPresetSectionMax + kDataSaveEntrySize + 2) << "176 entries of 6 bytes, no more";
}

TEST_F(KeyboardPresetFiles, TheTablesChoiceOffersTheScalesWhoseKeyboardTheTableHolds)
{
    RegisterPluTablesForTests();
    RegisterKeyboardTables(FrameRoles(), m_frame.KeyTypes());
    CPluDatabase database;
    auto* keyboards = dynamic_cast<CKeyboardTb*>(database.GetOrCreateTable(CKeyboardTb::kTableNo));
    ASSERT_NE(keyboards, nullptr);
    // A keyboard's page is written with its keys' table, or not at all.
    ASSERT_NE(database.GetOrCreateTable(CKeyDataTb::kTableNo), nullptr);
    CKbdPresetPageRec page;
    page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, 6);
    ASSERT_TRUE(keyboards->WriteKeyboardPage(page));

    const KeyboardScalePick pick = [this](const std::vector<CScaleChoice>& offered) -> std::optional<std::size_t> {
        m_offered = offered.size();
        return m_pick;
    };
    // Scale 6 alone holds a keyboard: taken without asking.
    EXPECT_EQ(ChooseKeyboardScaleTb(m_frame, keyboards, true, pick), 6);
    EXPECT_EQ(m_offered, 0u);
    // Every scale without the test; the user's pick, or none when cancelled.
    m_pick = 0;
    EXPECT_EQ(ChooseKeyboardScaleTb(m_frame, keyboards, false, pick), 4);
    EXPECT_EQ(m_offered, 2u);
    m_pick.reset();
    EXPECT_EQ(ChooseKeyboardScaleTb(m_frame, keyboards, false, pick), 0);
    // Without a table no scale owns a keyboard.
    EXPECT_EQ(ChooseKeyboardScaleTb(m_frame, nullptr, true, pick), 0);
}

TEST_F(KeyboardPresetFiles, BehindMasterUnitsTheUserPicksTheUnitAndKeyboardNumber)
{
    m_frame.GeneralSetup().m_defaultScaleFamily = 3;
    m_frame.GeneralSetup().m_overwriteExisting = 1;  // the file's keys may replace a registered keyboard
    std::optional<std::uint32_t> unitPick = 203;  // unit 3, keyboard 3
    std::vector<bool> asked;  // importing, each time
    m_frame.Presets().SetUnitPick([&](bool importing) {
        asked.push_back(importing);
        return unitPick;
    });
    ASSERT_TRUE(m_files.LoadDataSaveFile(Write("unit.dsv", DataSaveBytes({{"PSET", Preset(0x01, 0x00, 0x00, 0x42)}}))));
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(m_offered, 0u) << "no scale choice behind master units";
    const auto keyboard = m_frame.Keyboards().Find(203);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->m_keys[0].m_type, kMeaningPlu);
    EXPECT_EQ(keyboard->m_keys[0].m_data, 42u);

    // A rewrite asks again; a keyboard the list does not hold goes out empty and is kept.
    unitPick = 105;
    const std::string target = m_dir.File("unit-copy.dsv");
    ASSERT_TRUE(m_files.WriteDataSaveFile(target));
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    ASSERT_NE(m_frame.Keyboards().Find(105), nullptr);
    EXPECT_EQ(ReadWholeFile(target).substr(0, 6), std::string("\x06\x00\x00\x00\x00\x00", 6));

    // Where registered keyboards are kept, the pick does not ask to replace one, and the one picked stays.
    m_frame.GeneralSetup().m_overwriteExisting = 0;
    unitPick = 203;
    ASSERT_TRUE(m_files.LoadDataSaveFile(Write("kept.dsv", DataSaveBytes({{"PSET", Preset(0x01, 0x00, 0x00, 0x77)}}))));
    EXPECT_EQ(asked, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m_frame.Keyboards().Find(203)->m_keys[0].m_data, 42u);

    // Cancelled: told, nothing imported.
    unitPick.reset();
    m_frame.Keyboards() = CKeyboardList();
    EXPECT_FALSE(m_files.LoadDataSaveFile(Write("none.dsv", DataSaveBytes({{"PSET", Preset(1, 0, 0, 1)}}))));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgNoPresetKeyboardChosen});
    EXPECT_EQ(m_frame.Keyboards().GetCount(), 0u);
}

}  // namespace
}  // namespace varnel::test
