// Numbers a script gives that the store cannot take (a backward range, a price beyond its field, a
// price zone the site does not define) and values the other maker's send file has no room for: the
// call fails and says so, and nothing is stored, sent or written in their name.
#include "AutomationFixture.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/records/OrlanSendFile.h"
#include "settings/PriceZone.h"
#include "support/RecordingProgramRunner.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

namespace varnel::test {
namespace {

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::int32_t UnitPrice(CVrn3Doc& document, std::uint32_t plu)
{
    return dynamic_cast<const CPluDefRec&>(*document.GetPluTable()->FindRecord(plu)).Get(PluCol::UnitPrice);
}

// A PLU whose price has more digits than the send file's record holds is left out of the file, which
// the script is told though the others were written and passed on; a backward range writes nothing and
// keeps the last file, which its script may not have passed on yet.
TEST_F(AutomationTest, TheOtherMakersSendFileTellsOfThePlusItLeftOut)
{
    RecordingProgramRunner runner;
    services.m_writeSendFile = true;
    std::filesystem::create_directory(frame.GetScaleDataDirectory());
    const std::string path = frame.GetScaleDataDirectory() + "/PLUSEND.GEN";
    ASSERT_TRUE(automation.DatabaseOpen(MakeDatabase("Shop.pld", {2, 3, 9})));
    ASSERT_TRUE(doc.GetPluTable()->ChangePrice(9, 1234567, 0, false, false));

    EXPECT_FALSE(automation.SendToScales(1000, 1, 100));
    ExpectFailure(kMsgOrlanPlusLeftOut, GetMessageText(kMsgOrlanPlusLeftOut));
    const std::string sendFile = ReadWholeFile(path);
    EXPECT_EQ(CountOf(sendFile, "NAA"), 2u);
    EXPECT_EQ(sendFile.find("000009"), std::string::npos);
    EXPECT_EQ(runner.m_started.size(), 1u);

    EXPECT_FALSE(automation.SendToScales(1000, 3, 2));
    ExpectFailure(31510, "Invalid parameter specified");
    EXPECT_EQ(ReadWholeFile(path), sendFile);
    EXPECT_EQ(runner.m_started.size(), 1u);

    EXPECT_TRUE(automation.SendToScales(1000, 2, 3));
    ExpectSuccessLeftNoError();
}

// A range whose first number is above its last names no record, for every kind of send: it is refused
// as a negative number is, not sent as a failure a script would retry for ever.
TEST_F(AutomationCommsTest, ABackwardRangeIsRefusedBeforeAnythingIsSent)
{
    const std::size_t before = scale.Sim().Packets(1).size();
    for (const std::int16_t dataType : {2, 14, 1000}) {
        EXPECT_FALSE(automation.SendToScales(dataType, 9, 2)) << dataType;
        ExpectFailure(31510, "Invalid parameter specified");
    }
    EXPECT_TRUE(services.m_calls.empty());
    EXPECT_TRUE(WaitUntilIdle(frame.Links()));
    EXPECT_EQ(PacketsSince(before), std::vector<Bytes>{});
}

// A price outside the price field's range (the one the price dialogs refuse with 61237) and a price
// zone the site does not define are refused before anything is stored, logged or sent; a zone the
// site defines takes the price.
TEST_F(AutomationCommsTest, APriceOrAZoneTheSiteCannotTakeIsRefusedAndNothingChanges)
{
    auto definition = std::make_unique<CLabProp>();
    definition->m_key = 99;
    definition->m_fieldNo = 1005;
    definition->m_width = 6;
    definition->m_decimals = 2;
    definition->m_max = 999999;
    frame.FieldDefs(FieldDefMap::Plu)[99] = std::move(definition);
    ASSERT_TRUE(frame.PriceZones().SetZone(1, "North"));
    frame.PriceZoneFields() = {1005};
    const std::size_t before = scale.Sim().Packets(1).size();

    const std::tuple<std::int32_t, std::int32_t, std::string> cases[] = {
        {1000000, 0, "The specified value is outside the allowed range. (Min = 0, Max = 999999)"},
        {1000000, 1, "The specified value is outside the allowed range. (Min = 0, Max = 999999)"},
        {500, 7, "Invalid parameter specified"},
    };
    for (const auto& [price, zone, text] : cases) {
        EXPECT_FALSE(automation.ChangePrice(3, price, zone)) << price << " " << zone;
        ExpectFailure(31510, text);
    }
    EXPECT_EQ(UnitPrice(doc, 3), 300);
    PriceZoneEntries entries;
    ASSERT_TRUE(doc.GetPriceZoneTable()->LoadAllEntries(3, entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(WaitUntilIdle(frame.Links()));
    EXPECT_EQ(PacketsSince(before), std::vector<Bytes>{});

    EXPECT_TRUE(automation.ChangePrice(3, 999999, 1));
    ASSERT_TRUE(doc.GetPriceZoneTable()->LoadAllEntries(3, entries));
    EXPECT_FALSE(entries.empty());
}

// An export reads the PLUs as the zone it names shows them, with the zone's number beside them or not:
// a zone the site does not define would give the PLUs' own prices as that zone's.
TEST_F(AutomationTest, AnExportOfAZoneTheSiteDoesNotDefineIsRefused)
{
    ASSERT_TRUE(automation.DatabaseOpen(MakeDatabase("Shop.pld", {1})));
    ASSERT_TRUE(frame.PriceZones().SetZone(1, "North"));
    const std::string out = dir.File("out.csv");
    for (const std::int16_t withZone : {1, 0}) {
        EXPECT_FALSE(automation.ExportTextFileEx(out, 0, 2, 1, 0, withZone, 7, 0, 0, 0)) << withZone;
        ExpectFailure(31510, "Invalid parameter specified");
    }
    EXPECT_TRUE(services.m_calls.empty());
    EXPECT_FALSE(std::filesystem::exists(out));

    for (const std::int16_t withZone : {1, 0})
        EXPECT_TRUE(automation.ExportTextFileEx(out, 0, 2, 1, 0, withZone, 1, 0, 0, 0));
    EXPECT_EQ(services.m_calls.size(), 2u);
}

}  // namespace
}  // namespace varnel::test
