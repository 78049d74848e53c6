// The host file set ("PLU.vrn", "Nutrition.vrn", "Ingredient.vrn", "Message.vrn"), the records
// automation adds, the log view after the set and the font and ingredient conversion, into the real
// document's database (".pld" and ".mdb").
#include "TextImportFixture.h"
#include "db/site/GeneralSetup.h"
#include "settings/AppEventLog.h"
#include "settings/SettingsMessages.h"
#include "support/RecordingTextViewer.h"
#include "tools/FontIngredientConversion.h"
#include "tools/HostImportLog.h"
#include "tools/HostSetColumns.h"
#include "tools/TextImpFS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace varnel {
namespace {

using Entries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// These are the first member of each entry LastSend lists: 0 marks records sent, 1 marks deletes.
constexpr std::uint32_t kSendRecords = 0;
constexpr std::uint32_t kSendDeletes = 1;
constexpr MessageId kUnknownOperation = 31542;
constexpr MessageId kFileOpenError = 61216;

class HostFileSetTest : public test::TextImportTest {
protected:
    void SetUp() override
    {
        test::TextImportTest::SetUp();
        // Both limits are raised to 9999 so the message numbers these tests use stay within them.
        frame.m_setup.m_maxExMessageNo = 9999;
        frame.m_setup.m_maxCouponNo = 9999;
        // Every import in this fixture sends to the recording `sends`, which LastSend and the
        // m_sends checks read.
        importer.SendTo(&sends);
    }
    // Writes the four files (an absent one is not written) and imports the set.
    MessageId ImportSet(std::map<std::string, std::string> files)
    {
        // Each run first removes all four files. Any file the caller did not give then gets a
        // header-only text, so it exists but adds no record. emplace leaves a text the caller gave
        // in place.
        for (const char* name : {"PLU.vrn", "Nutrition.vrn", "Ingredient.vrn", "Message.vrn"}) {
            std::filesystem::remove(dir.File(name));
            files.emplace(name, "Cmd,Plu_No,Message_No,Nutrition_No\n");
        }
        for (const auto& [name, text] : files)
            if (text != "<absent>") test::WriteWholeFile(dir.File(name), text);
        return importer.ImportHostFiles(*doc, false);
    }
    MessageId Add(int type, const std::string& titles, const std::string& data)
    {
        return importer.AddRecords(*doc, type, titles, data, false);
    }
    std::string Desc(std::uint16_t table, std::uint32_t key) const { return Field(table, key, "Desc"); }
    bool Has(std::uint16_t table, std::uint32_t key) const { return Desc(table, key) != "<none>"; }

    CTextImpFS importer;
};

// Each parameterised test runs once on a ".pld" and once on a ".mdb" database.
INSTANTIATE_TEST_SUITE_P(Databases, HostFileSetTest, ::testing::Values("pld", "mdb"));

TEST(HostSetColumnsTest, NamesArePlacedByCodeAndNutrientsFollowTheirPattern)
{
    EXPECT_EQ(kHostSetColumnNames[HostPluNo], "Plu_No");
    EXPECT_EQ(kHostSetColumnNames[HostAdditionalName2], "AdditionalName_2");
    EXPECT_EQ(kHostSetColumnNames[47], "Sugars100Units");
    EXPECT_EQ(kHostSetColumnNames[64], "Energy");
    EXPECT_EQ(kHostSetColumnNames[75], "Additional100_2Units");
    struct Case {
        std::uint16_t code;
        std::size_t nutrient;
        NutrientKind kind;
    };
    // The cases fit four codes per nutrient from 16, in the order Value, Per100, Unit, Unit100.
    // For example, code 47 is 16 + 4·7 + 3: nutrient 7, Unit100. Code 74 is 16 + 4·14 + 2:
    // nutrient 14, Unit.
    for (const Case& c : {Case{16, 0, NutrientKind::Value}, Case{29, 3, NutrientKind::Per100},
                          Case{47, 7, NutrientKind::Unit100}, Case{64, 12, NutrientKind::Value},
                          Case{74, 14, NutrientKind::Unit}}) {
        const std::optional<NutrientColumn> column = NutrientOfCode(c.code);
        ASSERT_TRUE(column) << c.code;
        EXPECT_EQ(column->nutrient, c.nutrient) << c.code;
        EXPECT_EQ(column->kind, c.kind) << c.code;
    }
    EXPECT_FALSE(NutrientOfCode(HostAdditionalName2));

    const std::vector<std::string_view> header{"Cmd", "Desc2", "Energy100Units", "Desc1"};
    const auto columns = ReadHostSetHeader(header);
    ASSERT_TRUE(columns);
    EXPECT_EQ((*columns)[1].descLine, 2u);
    EXPECT_EQ((*columns)[2].code, 67);
    for (const std::vector<std::string_view>& bad : {std::vector<std::string_view>{"Cmd", ""},
                                                    std::vector<std::string_view>{"Plu_no"},
                                                    std::vector<std::string_view>{"Desc0"},
                                                    std::vector<std::string_view>{"Descx"}})
        EXPECT_FALSE(ReadHostSetHeader(bad)) << bad.back();
}

TEST_P(HostFileSetTest, TheFourFilesAreReadInOrderAndWhatChangedIsSent)
{
    // PLU 30 is stored beforehand so the file's Cmd 2 line has a row to delete.
    AddPlu(30);
    // The PLU file opens with a "; " comment line and uses commas, while the nutrition file uses
    // tabs. One run therefore reads both separators and skips the comment.
    const MessageId result = ImportSet({
        {"PLU.vrn", "; head office export\n"
                    "Cmd,Seq_No,Plu_No,HostPrice,ActiveFlag,HostFlag,HostCtrlFlag,DescLarge,DescSmall1,DescSmall2,"
                    "Message_No,Nutrition_No\n"
                    "0,1,10,4.99,0,1,0,Beef steak,,scotch fillet,10,10\n"
                    "1,2,11,,1,0,7,,,,,\n"
                    "2,3,30,,,,,,,,,\n"},
        {"Nutrition.vrn", "Cmd\tNutrition_No\tServeSize\tEnergy\tEnergyUnits\tSodium100\n"
                          "0\t10\t100g\t1200\t1\t45\n"},
        {"Ingredient.vrn", "Cmd,Message_No,Desc1,Desc2\n0,10,Beef 100%,no additives\n"},
        {"Message.vrn", "Cmd,Message_No,Desc1\n0,10,Keep refrigerated\n"},
    });
    ASSERT_EQ(result, 0) << importer.GetHostFailureText();

    // HostPrice 4.99 is stored as 499. Message_No lands in Message7 and Nutrition_No in
    // NutritionID. CtrlFlag 3 is what a line with ActiveFlag 0, HostFlag 1 and HostCtrlFlag 0
    // gives.
    const std::map<std::string, std::string> expected{{"UnitPrice", "499"}, {"CtrlFlag", "3"}, {"Message7", "10"},
                                                      {"NutritionID", "10"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(Field(2, 10, name), value) << name;
    // DescLarge and DescSmall2 both go into the description, in that order.
    const std::string desc = Desc(2, 10);
    EXPECT_LT(desc.find("Beef steak"), desc.find("scotch fillet"));
    EXPECT_EQ(Field(2, 10, "Name"), "Beef steak");  // the list shows the name
    EXPECT_EQ(Field(2, 11, "CtrlFlag"), "4");  // ActiveFlag 1 clears bit 0, HostCtrlFlag sets bit 2
    // The Cmd 2 line deletes PLU 30.
    EXPECT_FALSE(Has(2, 30));
    EXPECT_EQ(Field(9, 10, "ServeSize"), "100g");
    // The nutrition update logs each changed field with its old and new value; here the old
    // ServeSize was empty.
    EXPECT_TRUE(HasEvent(6, "  ServeSize:  -> 100g"));
    // An ingredient record made by the import is named "PLU #" followed by its number.
    EXPECT_EQ(Field(8, 10, "Name"), "PLU #10");
    const std::string ingredients = Desc(8, 10);
    EXPECT_LT(ingredients.find("Beef 100%"), ingredients.find("no additives"));
    EXPECT_NE(Desc(4, 10).find("Keep refrigerated"), std::string::npos);
    // Record sends follow the file order: PLUs 10 and 11, then nutrition, ingredient and message
    // record 10. The delete of PLU 30 comes after all of them, although its line is in the first
    // file.
    EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 10}, {kSendRecords, 11}, {kSendRecords, 10}, {kSendRecords, 10},
                                   {kSendRecords, 10}, {kSendDeletes, 30}}));
}

TEST_P(HostFileSetTest, AHeaderOrLineThatDoesNotReadEndsTheRunAndWhatCameBeforeIsStillSent)
{
    struct Case {
        std::string name, text;
        MessageId result;
    };
    // A Cmd of 3 is refused in Message.vrn and a Cmd of 9 in PLU.vrn. A letter in HostFlag and an
    // empty key column are bad formats.
    const Case cases[] = {
        {"PLU.vrn", "10,Plu_No\n", test::kBadFormat},                        // a header beginning with a digit
        {"PLU.vrn", "Cmd,Plu_No,Price\n1,5\n", test::kBadFormat},            // a name of no column
        {"PLU.vrn", "; nothing but a comment\n", test::kBadFormat},          // no header
        {"Message.vrn", "Cmd,Message_No,Desc1\n3,4,Old\n", kUnknownOperation},  // no price change of a message
        {"PLU.vrn", "Cmd,Plu_No\n9,5\n", kUnknownOperation},
        {"PLU.vrn", "Cmd,Plu_No,HostFlag\n1,5,x\n", test::kBadFormat},
        {"Ingredient.vrn", "Cmd,Message_No,Desc1\n1,,text\n", test::kBadFormat},  // no key
        {"Message.vrn", "<absent>", kFileOpenError},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> files{{c.name, c.text}};
        // When the failing file is not PLU.vrn, a good PLU file goes with it, so the checks below
        // can see that the earlier file's work survives.
        if (c.name != "PLU.vrn") files.emplace("PLU.vrn", "Cmd,Plu_No,DescLarge\n0,77,Lamb\n");
        EXPECT_EQ(ImportSet(files), c.result) << c.name << ": " << c.text;
        if (c.name != "PLU.vrn") {
            // The files before the failing one were stored and still went to the scales.
            EXPECT_TRUE(Has(2, 77)) << c.text;
            EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 77}})) << c.text;
        }
    }
}

TEST_P(HostFileSetTest, RefusedNumbersAreSkippedAndReportedAtTheEnd)
{
    // With the PLU limit at 100, PLU 500 is skipped while PLU 50 on the next line is still stored.
    // Ingredient record 600 is refused as well, and the run answers kRefused at its end.
    frame.m_setup.m_maxPluNo = 100;
    EXPECT_EQ(ImportSet({{"PLU.vrn", "Cmd,Plu_No,DescLarge\n0,500,Far\n0,50,Near\n"},
                         {"Ingredient.vrn", "Cmd,Message_No,Desc1\n0,600,Far\n"}}),
              test::kRefused);
    EXPECT_TRUE(Has(2, 50));
    EXPECT_FALSE(Has(2, 500));
    EXPECT_FALSE(Has(8, 600));
}

TEST_P(HostFileSetTest, AnUpdateKeepsTheStoredTextUnlessItsLinesChangeIt)
{
    ASSERT_EQ(ImportSet({{"Message.vrn", "Cmd,Message_No,Desc1\n0,7,Halal\n"}}), 0);
    // Clearing the sends lets the next run's check see only what that run sent.
    sends.m_sends.clear();
    // Both Cmd 1 lines leave message 7 as it was: one repeats its text, the other has an empty
    // Desc1. With nothing changed, nothing is sent.
    ASSERT_EQ(ImportSet({{"Message.vrn", "Cmd,Message_No,Desc1\n1,7,Halal\n1,7,\n"}}), 0);
    EXPECT_TRUE(sends.m_sends.empty());
    ASSERT_EQ(ImportSet({{"Message.vrn", "Cmd,Message_No,Desc1\n1,7,Kosher\n"}}), 0);
    // A changed Desc1 replaces the stored text rather than adding to it.
    EXPECT_EQ(Desc(4, 7).find("Halal"), std::string::npos);
    // A Cmd 2 line needs only the key column, and the delete is the only send.
    ASSERT_EQ(ImportSet({{"Message.vrn", "Cmd,Message_No\n2,7\n"}}), 0);
    EXPECT_FALSE(Has(4, 7));
    EXPECT_EQ(LastSend(), (Entries{{kSendDeletes, 7}}));
}

TEST_P(HostFileSetTest, AddedRecordsAreStoredOnlyWhenNoLineFailed)
{
    // Tab-separated data with mixed "\r\n" and "\n" endings. The blank line between the two
    // records is skipped.
    ASSERT_EQ(Add(2, "Cmd\tPlu_No\tHostPrice", "0\t12\t1.00\r\n\r\n0\t40\t2.50\n"), 0);
    EXPECT_EQ(Price(12), "100");
    EXPECT_EQ(Price(40), "250");
    EXPECT_TRUE(importer.GetFailedNumbers().empty());
    EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 12}, {kSendRecords, 40}}));

    frame.m_setup.m_maxPluNo = 1000;
    sends.m_sends.clear();
    EXPECT_EQ(Add(2, "Plu_No,HostPrice", "12,3.00\n5000,1.00\n;comment\n,1.00\n40,abc\n"), test::kRefused);
    EXPECT_EQ(Price(12), "100");
    EXPECT_TRUE(sends.m_sends.empty());
    // None went in, so every line is listed, the good one too.
    EXPECT_EQ(importer.GetFailedNumbers(), (std::vector<std::uint32_t>{12, 5000, ~2u, ~3u, 40}));

    struct Case {
        int type;
        std::string titles, data;
        MessageId result;
    };
    // Titles that begin with ";" are kInvalidFormat, data of blank lines only is kNoData, and an
    // unknown title "Price" is a bad format. Type 3 answers 0 whatever its titles.
    for (const Case& c : {Case{2, "; Plu_No", "1\n", CTextImpFS::kInvalidFormat}, Case{2, "Plu_No", "\r\n\n", CTextImpFS::kNoData},
                          Case{2, "Plu_No,Price", "1,2\n", test::kBadFormat}, Case{3, "Anything", "1\n", 0}})
        EXPECT_EQ(Add(c.type, c.titles, c.data), c.result) << c.titles;

    // Type 9 stores a nutrition record without any Cmd column. Type 8 makes an ingredient record
    // named after its number.
    ASSERT_EQ(Add(9, "Nutrition_No,ServeSize,Protein,ProteinUnits", "12,50g,3.5,1\n"), 0);
    EXPECT_EQ(Field(9, 12, "ServeSize"), "50g");
    ASSERT_EQ(Add(8, "Cmd,Message_No,Desc1", "0,12,Oats\n"), 0);
    EXPECT_EQ(Field(8, 12, "Name"), "PLU #12");
}

TEST_P(HostFileSetTest, TheLogViewIsOfferedAfterTheSet)
{
    test::RecordingTextViewer viewer;
    CAppEventLog log;
    log.LogFile = dir.File("event.log");
    test::WriteWholeFile(log.LogFile, "before the run\r\n");
    // The view is made after "before the run" is written, and the line appended after it is all
    // that reaches HOSTIMP.TXT. The view therefore holds what the log gained since it was made.
    const HostImportLog view(&log);
    {
        std::FILE* file = std::fopen(log.LogFile.c_str(), "ab");
        ASSERT_NE(file, nullptr);
        std::fputs("during the run\r\n", file);
        std::fclose(file);
    }
    // Offer returns true even when the answer is No, and no viewer is opened.
    prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(view.Offer());
    EXPECT_TRUE(viewer.m_shown.empty());
    prompt.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(view.Offer());
    ASSERT_EQ(viewer.m_shown, std::vector<std::string>{dir.File("HOSTIMP.TXT")});
    EXPECT_EQ(test::ReadWholeFile(dir.File("HOSTIMP.TXT")), "during the run\r\n");
    // Message 31512 has been shown once for each Offer.
    EXPECT_EQ(std::ranges::count(Shown(), MessageId{31512}), 2);

    // The set asks once its run is over.
    TextImportContext withLog;
    withLog.eventLog = &log;
    prompt.QueueAnswer(MessageAnswer::No);
    // Here ImportHostFiles fails with kFileOpenError, yet it still asks once more, raising the
    // count to 3.
    EXPECT_EQ(importer.ImportHostFiles(*doc, false, withLog), kFileOpenError);
    EXPECT_EQ(std::ranges::count(Shown(), MessageId{31512}), 3);
}

// Yes to the question never shows nothing in silence: a log that was never written while logging is off
// says where to turn it on, a log that cannot be read or a viewer that fails says why.
TEST_P(HostFileSetTest, ALogThatCannotBeShownIsTold)
{
    struct Case {
        const char* name;
        bool logWritten;
        std::uint16_t loggingOn;
        std::optional<std::string> viewerFailure;
        MessageId told;
        std::string why;
    };
    const std::string logFile = dir.File("event.log");
    // In "no viewer" the log exists but the viewer fails, and its reason is told. In "no log file"
    // logging is on but nothing was written, and the text quotes the path. In "logging off" the
    // text is kMsgNoLogWhileLoggingOff; an empty `why` matches any text.
    const Case cases[] = {
        {"no viewer", true, 1, "no viewer here", HostImportLog::kCannotShow, "no viewer here"},
        {"no log file", false, 1, std::nullopt, HostImportLog::kCannotShow, "\"" + logFile + "\""},
        {"logging off", false, 0, std::nullopt, kMsgNoLogWhileLoggingOff, ""},
    };
    for (const Case& c : cases) {
        // Removing the log on each pass keeps an earlier case's file from reaching the next case.
        std::filesystem::remove(logFile);
        if (c.logWritten) test::WriteWholeFile(logFile, "before the run\r\n");
        test::RecordingTextViewer viewer;
        viewer.m_failure = c.viewerFailure;
        CAppEventLog log;
        log.LogFile = logFile;
        log.LoggingOn = c.loggingOn;
        TextImportContext withLog;
        withLog.eventLog = &log;
        prompt.QueueAnswer(MessageAnswer::Yes);
        EXPECT_EQ(importer.ImportHostFiles(*doc, false, withLog), kFileOpenError) << c.name;
        ASSERT_GE(Shown().size(), 2U) << c.name;
        // The view question is the second-to-last message shown, and the message that tells why is
        // the last.
        EXPECT_EQ(Shown()[Shown().size() - 2], HostImportLog::kViewQuestion) << c.name;
        EXPECT_EQ(Shown().back(), c.told) << c.name;
        EXPECT_NE(prompt.m_texts.back().find(c.why), std::string::npos) << c.name << ": " << prompt.m_texts.back();
    }
}

TEST(FontIngredientConversionTest, FontsGoUpAndIngredientLinesMoveOut)
{
    const CharRule chars{};
    struct Case {
        std::string desc, converted, ingredients;
    };
    // The cases show \x1b "C1" becoming "C2" and "C9" becoming "C:", while "C0", "C6" and "CD"
    // stay. From a "Contains:" line or a "C7" line after the first line, the rest moves to
    // `ingredients`. Moved lines also go up one, except "C7", which stays. A first line is never
    // moved.
    const Case cases[] = {
        {"\x1b" "C1Beef\x1b" "C6Mince", "\x1b" "C2Beef\x1b" "C6Mince", ""},
        {"\x1b" "C0Head\x1b" "C9Line\x1b" "CDkept", "\x1b" "C0Head\x1b" "C:Line\x1b" "CDkept", ""},
        {"\x1b" "C2Beef\x1b" "C3Contains: beef\x1b" "C3salt", "\x1b" "C3Beef", "\x1b" "C4Contains: beef\x1b" "C4salt"},
        {"\x1b" "C2Beef\x1b" "C3x\x1b" "C7more", "\x1b" "C3Beef\x1b" "C4x", "\x1b" "C7more"},
        {"\x1b" "C2CONTAINS nuts\x1b" "C3salt", "\x1b" "C3CONTAINS nuts\x1b" "C4salt", ""},  // not the first line
        {"\x1b" "C2Beef\x1b" "C5CONTAINS nuts", "\x1b" "C3Beef", "\x1b" "C6CONTAINS nuts"},
        {"plain", "plain", ""},
    };
    for (const Case& c : cases) {
        const ConvertedDesc converted = ConvertDescription(c.desc, chars);
        EXPECT_EQ(converted.desc, c.converted) << c.desc;
        EXPECT_EQ(converted.ingredients, c.ingredients) << c.desc;
    }
}

TEST_P(HostFileSetTest, TheConversionRewritesEveryPluAfterConfirmation)
{
    AddPlu(3);
    auto& plus = dynamic_cast<CPluDefTb&>(*doc->GetCachedTable(2));
    auto& row = dynamic_cast<CPluDefRec&>(*plus.GetRecord(3));
    row.SetDesc("\x1b" "C1Beef\x1b" "C2Contains: beef", frame.GetTextRules().chars);
    ASSERT_TRUE(plus.UpdatePlu(row, row.GetDataSize()));

    // With Cancel the description stays as it was, yet the call still answers 0.
    prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(ConvertFontsAndIngredients(*doc, &sends), 0);
    EXPECT_EQ(Desc(2, 3), "\x1b" "C1Beef\x1b" "C2Contains: beef");

    // The second call goes ahead. "C1" goes up to "C2", and the "Contains" line moves, one font
    // up, to ingredient record 3, which the PLU's Ingredients field then names.
    EXPECT_EQ(ConvertFontsAndIngredients(*doc, &sends), 0);
    EXPECT_EQ(Desc(2, 3), "\x1b" "C2Beef");
    EXPECT_EQ(Desc(8, 3), "\x1b" "C3Contains: beef");
    EXPECT_EQ(Field(8, 3, "Name"), "PLU #3");
    EXPECT_EQ(Field(2, 3, "Ingredients"), "3");
}

}  // namespace
}  // namespace varnel
