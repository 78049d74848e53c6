/*
 * Checks how stored setup values become the options form's values and how they are written back:
 * index conversions, the setup password, the report font size, number ranges, the multi-store zone
 * mode and the price zone field list. LoadOptions gathers the general setup, the event log
 * settings, the backup folder, the zone fields and the key types into one OptionsValues. Tests
 * edit that value and pass it to StoredGeneralSetup or StoredKeyTypes to see what would be written
 * back. RecordingPrompt answers the form's dialogs: a queued save name answers the next file
 * chooser, std::nullopt acts as a cancel, and every message id and text raised is kept for the
 * checks.
 */
#include "settings/EditPluedPropsForm.h"
#include "platform/NumberEntry.h"
#include "settings/OptionsConversions.h"

#include "support/RecordingPrompt.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Stored values 7 and 6 both show as index 6, which stores back as 6, so 7 does not survive a
// round trip. From 8 upward the index is one lower than the stored value.
TEST(OptionsConversions, ShowAndStoreEachConvertedSetting)
{
    // family -> index -> family
    const std::tuple<std::uint16_t, int, std::uint16_t> families[] = {
        {0, 0, 0}, {6, 6, 6}, {7, 6, 6}, {8, 7, 8}, {9, 8, 9}, {12, 11, 12}};
    for (const auto& [stored, index, back] : families) {
        EXPECT_EQ(SystemTypeToIndex(stored), index) << stored;
        EXPECT_EQ(IndexToSystemType(index), back) << stored;
    }
    // These stored values are sparse, but each maps to its index exactly in both directions: 10
    // shows as 6, and 6 stores as 10.
    const std::pair<std::uint8_t, int> mappings[] = {{0, 0}, {5, 1}, {10, 6}, {13, 9}};
    for (const auto& [stored, index] : mappings) {
        EXPECT_EQ(RuxMappingToIndex(stored), index);
        EXPECT_EQ(IndexToRuxMapping(index), stored);
    }
    EXPECT_EQ(StartDayToIndex(1), 0);
    EXPECT_EQ(StartDayToIndex(7), 6);
    EXPECT_EQ(IndexToStartDay(6), 7);
    // At most eight characters are shown. Eleven characters stored in show as the first eight, and
    // a nine-byte array with no terminator still shows eight. The stored form holds a zero at byte
    // 8.
    EXPECT_EQ(SetupPasswordText(StoredSetupPassword("abcdefghijk")), "abcdefgh");
    EXPECT_EQ(SetupPasswordText({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}), "abcdefgh");
    EXPECT_EQ(StoredSetupPassword("abcdefghijk")[8], 0);
}

// Leading spaces and a minus sign are read, and trailing letters are ignored. Text with no leading
// digits gives no value.
TEST(OptionsConversions, ReportFontSizeReadsAsALeadingWholeNumber)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"10", 10}, {" 12", 12}, {"9pt", 9}, {"-3", -3}, {"abc", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ReadWholeNumber(text), value) << text;
}

TEST(OptionsConversions, NumberFieldsOutsideTheirRangeAreRefusedWithTheRangeMessage)
{
    // Messages raised by ReadNumberInRange are recorded here.
    test::RecordingPrompt prompt;
    // Both bounds are inclusive, so 9999 passes without a message.
    EXPECT_EQ(ReadNumberInRange("9999", 1, 9999), 9999u);
    EXPECT_TRUE(prompt.m_texts.empty());
    // Each refusal raises the range text once, whether the text is out of range, not wholly
    // digits, empty or negative: five texts in all.
    for (const char* text : {"0", "10000", "12a", "", "-1"}) EXPECT_EQ(ReadNumberInRange(text, 1, 9999), std::nullopt);
    ASSERT_EQ(prompt.m_texts.size(), 5u);
    EXPECT_EQ(prompt.m_texts[0], "Please enter an integer between 1 and 9999.");
}

TEST(OptionsConversions, MendedRanges)
{
    // Looks a field up by its object name. A missing name fails the test but returns a default
    // field, so the remaining checks still run.
    const auto field = [](std::span<const NumberField> fields, std::string_view name) {
        for (const NumberField& f : fields)
            if (name == f.objectName) return f;
        ADD_FAILURE() << name;
        return NumberField{};
    };
    // The comms log size is kept in 16 bits; a PLU number has 1 to 8 digits.
    EXPECT_EQ(field(LoggingNumbers(), "maxCommsLogSize").max, 65535u);
    EXPECT_EQ(field(GeneralNumbers(), "maxPluNo").min, 1u);
    EXPECT_EQ(field(GeneralNumbers(), "maxPluNo").max, 99999999u);
}

class OptionsFormTest : public ::testing::Test {
protected:
    // Each test loads from the fixture members as they stand, so any change to them must come
    // before Load.
    OptionsValues Load() { return LoadOptions({m_setup, m_log, m_backupFolder, m_zoneFields, m_keyTypes}); }

    test::RecordingPrompt m_prompt;
    CGeneralSetup m_setup;
    EventLogSettings m_log;
    std::string m_backupFolder = "/srv/backup";
    std::vector<std::uint16_t> m_zoneFields = {1005};
    CKeyTypeDef m_keyTypes;
};

TEST_F(OptionsFormTest, LoadShowsTheConvertedSettingsAndStoreGivesThemBack)
{
    m_setup.m_defaultScaleFamily = 7;
    m_setup.m_startDayOfWeek = 3;
    m_setup.m_messageFileMapping = {0, 10, 5, 13};
    m_setup.m_posCheckNewPlu = 1;
    m_setup.m_keepRewrapDays = 500;
    m_setup.m_setupPasswordInUse = 1;  // without a password it reads as off
    m_setup.m_reportFontSize = 9;
    // In the values, family 7 shows as index 6, start day 3 as index 2, and mappings {0,10,5,13}
    // as {0,6,1,9}. The POS check value 1 reads as posPrompt false, 500 rewrap days are capped at
    // 365, and font size 9 becomes the text "9".
    OptionsValues values = Load();
    EXPECT_EQ(values.systemTypeIndex, 6);
    EXPECT_EQ(values.startDayIndex, 2);
    EXPECT_EQ(values.ruxMappingIndex, (std::array<int, 4>{0, 6, 1, 9}));
    EXPECT_FALSE(values.posPrompt);
    EXPECT_EQ(values.setup.m_keepRewrapDays, 365);
    EXPECT_FALSE(values.passwordProtect);
    EXPECT_EQ(values.reportFontSize, "9");

    values.ruxMappingIndex[0] = 6;  // "Ingredients"
    values.posPrompt = true;
    values.reportFontSize = "11";
    // Storing inverts the conversions. Index 6 stores as family 6, not the 7 that was loaded, and
    // mapping index 6 stores as 10. posPrompt true stores 0, the text "11" stores 11, the start
    // day stays 3 and the password flag stays 0.
    const CGeneralSetup stored = StoredGeneralSetup(values);
    EXPECT_EQ(stored.m_defaultScaleFamily, 6);
    EXPECT_EQ(stored.m_startDayOfWeek, 3);
    EXPECT_EQ(stored.m_messageFileMapping, (std::array<std::uint8_t, 4>{10, 10, 5, 13}));
    EXPECT_EQ(stored.m_posCheckNewPlu, 0);
    EXPECT_EQ(stored.m_reportFontSize, 11);
    EXPECT_EQ(stored.m_setupPasswordInUse, 0);
}

TEST_F(OptionsFormTest, ToPluBelowFromIsStoredAsFrom)
{
    OptionsValues values = Load();
    // Row 0 has a To of 50, below its From of 100, and is stored with To 100. Row 1 is already in
    // order and keeps To 9.
    values.setup.m_labelFromPlu = {100, 5, 0, 0, 0, 0};
    values.setup.m_labelToPlu = {50, 9, 0, 0, 0, 0};
    const CGeneralSetup stored = StoredGeneralSetup(values);
    EXPECT_EQ(stored.m_labelToPlu[0], 100u);
    EXPECT_EQ(stored.m_labelToPlu[1], 9u);
    // The rows' fields reach the setup by row.
    LabelRowField(1, 3).set(values, 70);
    // Column 3 of a row addresses m_labelToPlu and column 0 addresses m_labelWidths, both at the
    // row's index.
    EXPECT_EQ(values.setup.m_labelToPlu[1], 70u);
    EXPECT_EQ(LabelRowField(5, 0).get(values), values.setup.m_labelWidths[5]);
}

TEST_F(OptionsFormTest, KeyBlocksAreStoredWithTheirFirstByteCleared)
{
    // Only byte 0 of a stored table is cleared; byte 87 keeps the loaded 7.
    m_keyTypes.m_tables[3].fill(7);
    const CKeyTypeDef stored = StoredKeyTypes(Load());
    EXPECT_EQ(stored.m_tables[3][0], 0);
    EXPECT_EQ(stored.m_tables[3][87], 7);
}

TEST_F(OptionsFormTest, PagesFollowTheMarketAndTheFamilies)
{
    using enum OptionsPage;
    // The first flag pair adds MultiStore, DataSave and Rux to the seven pages that both calls
    // give, and the shared pages keep the same order.
    EXPECT_EQ(OptionsPages(false, true), (std::vector<OptionsPage>{General, General2, Reports, Logging, Logging2,
                                                                   Logging3, MultiStore, DataSave, LabelWidths, Rux}));
    EXPECT_EQ(OptionsPages(true, false), (std::vector<OptionsPage>{General, General2, Reports, Logging, Logging2,
                                                                   Logging3, LabelWidths}));
}

TEST_F(OptionsFormTest, SwitchingALogOnWithoutAFileOpensItsChooser)
{
    OptionsValues values = Load();
    // Element 2 of the second logging page's files drives the scale status log switch and file in
    // values.log.
    const LogFileField& statusLog = Logging2Files()[2];
    m_prompt.QueueSaveName("/srv/logs/status.elg");
    // The file is empty, so switching the log on opens a save chooser, and the queued name becomes
    // the file.
    OnLogSwitch(values, statusLog, true);
    EXPECT_EQ(values.log.ScaleStatusLogOn, 1);
    EXPECT_EQ(values.log.ScaleStatusLogFile, "/srv/logs/status.elg");
    // With a file already there nothing is asked; a cancelled chooser keeps the file.
    OnLogSwitch(values, statusLog, true);
    // Still one chooser: switching on while a file is set asks nothing.
    EXPECT_EQ(m_prompt.m_saveDialogs, 1);
    m_prompt.QueueSaveName(std::nullopt);
    // A cancel returns false and leaves the file as it was.
    EXPECT_FALSE(SelectLogFile(values, statusLog.file));
    EXPECT_EQ(values.log.ScaleStatusLogFile, "/srv/logs/status.elg");
    // "Create Text Import Logs" tests and chooses the summary log.
    m_prompt.QueueSaveName("/srv/logs/summary.elg");
    OnLogSwitch(values, Logging3Files()[0], true);
    EXPECT_EQ(values.log.ImportSummaryLogFile, "/srv/logs/summary.elg");
    // An empty path shows as this fixed text.
    EXPECT_EQ(LogFileText("", CharRule{}), "No file selected!!");
}

TEST_F(OptionsFormTest, BackupFolderChangesOnlyWhenTheDialogEndsWithOk)
{
    OptionsValues values = Load();
    m_prompt.QueueSaveName(std::nullopt);
    // A cancelled chooser returns false and leaves the folder unchanged.
    EXPECT_FALSE(SelectBackupFolder(values, CharRule{}, "mdb", "*.mdb", "MDB database (*.mdb) |*.mdb||"));
    EXPECT_EQ(values.backupFolder, "/srv/backup");
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    // The chooser opens in the current folder, with the wildcard as its file name.
    EXPECT_EQ(m_prompt.m_fileRequests[0].initialDirectory, "/srv/backup");
    EXPECT_EQ(m_prompt.m_fileRequests[0].fileName, "*.mdb");
    m_prompt.QueueSaveName("/media/usb/backups/*.mdb");
    EXPECT_TRUE(SelectBackupFolder(values, CharRule{}, "mdb", "*.mdb", "MDB database (*.mdb) |*.mdb||"));
    // Only the folder part of an accepted name is kept; the wildcard file name is dropped.
    EXPECT_EQ(values.backupFolder, "/media/usb/backups");
}

TEST_F(OptionsFormTest, PathsAreSplitAndCutUnderTheCharacterRuleHandedIn)
{
    // The second byte of a Big5 character may be '\', which paths of older setups also end folders at.
    const std::string path = "/srv/logs/\xA5\x5C" "x.mdb";
    const std::string longPath = "/srv/a-folder-name-long-enough-to-be-cut/\xA5\x5C" "x.elg";
    struct Case {
        const char* name;
        CharRule chars;
        std::string folder;
        std::string logText;
    };
    // Both shortened texts come to 40 bytes. The head is cut before the "..." so that the head
    // plus the part after the last separator fits. For Western that part starts at the \x5C byte,
    // and for Big5 it starts at the last '/'.
    const Case cases[] = {
        {"Western: the byte is a separator", CharRule{}, "/srv/logs/\xA5",
         "/srv/a-folder-name-long-enough-...\x5Cx.elg"},
        {"Big5: the byte ends a character", CharRule{CharRule::LeadBytes::OfCodePage, CodePage::TraditionalChinese},
         "/srv/logs", "/srv/a-folder-name-long-enoug.../\xA5\x5Cx.elg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsValues values = Load();
        m_prompt.QueueSaveName(path);
        ASSERT_TRUE(SelectBackupFolder(values, c.chars, "mdb", "*.mdb", "MDB database (*.mdb) |*.mdb||"));
        EXPECT_EQ(values.backupFolder, c.folder);
        EXPECT_EQ(LogFileText(longPath, c.chars), c.logText);
    }
}

TEST_F(OptionsFormTest, ReportPageRefusesAFontSizeThatIsNoNumber)
{
    OptionsValues values = Load();
    values.reportFontSize = "abc";
    // Text with no leading number is refused with message 61231, and "8" then passes.
    EXPECT_FALSE(CheckReportPage(values));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61231}));
    values.reportFontSize = "8";
    EXPECT_TRUE(CheckReportPage(values));
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

TEST(OptionsMultiStore, ZoneModeRadioButtonsSetAndClearTheTwoBits)
{
    OptionsValues values;
    values.setup.m_priceZoneMode = 2;
    // Entering with true reads mode 2 as HeadOffice, and entering with false reads the same bits
    // as Disabled.
    EnterMultiStore(values, true);
    EXPECT_EQ(GetZoneMode(values), ZoneMode::HeadOffice);
    EnterMultiStore(values, false);
    EXPECT_EQ(GetZoneMode(values), ZoneMode::Disabled);
    // The bits are 0, 2 and 3. The last case goes from 3 back to 0, so setting LocalStore clears
    // both bits.
    const std::pair<ZoneMode, std::uint16_t> cases[] = {
        {ZoneMode::LocalStore, 0}, {ZoneMode::HeadOffice, 2}, {ZoneMode::Disabled, 3}, {ZoneMode::LocalStore, 0}};
    for (const auto& [mode, bits] : cases) {
        SetZoneMode(values, mode);
        EXPECT_EQ(values.setup.m_priceZoneMode, bits);
        EXPECT_EQ(GetZoneMode(values), mode);
    }
}

TEST(OptionsMultiStore, RemovingARowRemovesTheFieldItShowsEvenWhenAnEarlierOneHasNoDefinition)
{
    CLabPropMap definitions;
    // Only 1005 and 1006 have definitions; 1099 and 1004 have none.
    for (const auto& [key, fieldNo, name] : {std::tuple{1, 1005, "Unit Price"}, std::tuple{2, 1006, "Fixed Price"}}) {
        auto definition = std::make_unique<CLabProp>();
        definition->m_fieldNo = static_cast<std::uint16_t>(fieldNo);
        definition->m_name = name;
        definitions[static_cast<std::uint16_t>(key)] = std::move(definition);
    }
    OptionsValues values;
    values.priceZoneFields = {1099, 1005, 1006};
    // 1005 is already listed, so this call adds nothing; 1004 is appended at the end.
    AddPriceZoneField(values, 1005);
    AddPriceZoneField(values, 1004);
    EXPECT_EQ(values.priceZoneFields, (std::vector<std::uint16_t>{1099, 1005, 1006, 1004}));
    // Rows are made only for fields that have a definition. Row 1 is therefore 1006, which sits at
    // list index 2.
    const std::vector<PriceZoneFieldRow> rows = PriceZoneFieldRows(values, definitions);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "Fixed Price");
    // Removal goes by the row's field, so 1006 is removed rather than list element 1, which is
    // 1005.
    RemovePriceZoneField(values, rows[1]);
    EXPECT_EQ(values.priceZoneFields, (std::vector<std::uint16_t>{1099, 1005, 1004}));
}

}  // namespace
}  // namespace varnel
