/*
 * Checks how text import and export definitions are stored, read back from older versions and
 * printed, first one definition at a time and then as lists kept in the main frame's general
 * setup. Store serializes a copy of a definition, and Load reads bytes back under a chosen setup
 * format mark. Words and the + operator build byte streams by hand, so each older layout can be
 * written out word by word. Same compares two definitions by the bytes they store. The fixture
 * registers the definition lists with its frame before any save or load, and a frame needs that
 * registration to accept a setup that holds definitions.
 */
#include "tools/TextDefinitionLists.h"

#include "app/MainFrame.h"
#include "app/SetupList.h"
#include "settings/SetupFormat.h"
#include "tools/TextImpFSAuck.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::ReadWholeFile;
using test::RecordingPrompt;
using test::TempDir;
using test::WriteWholeFile;

// Sets each of the twelve stored import settings to a fixed value, so a round trip that loses any
// of them changes the stored bytes; file type 14 prints as Price Change.
CTextImport SomeImport()
{
    CTextImport import;
    import.m_name = "Host PLUs";
    import.m_fileName = "/srv/host/plus.csv";
    import.m_format = CTextImport::TabDelimited;
    import.m_operation = CTextImport::Updates;
    import.m_selectAtRunTime = 0;
    import.m_fileType = 14;
    import.m_descFormat = 1;
    import.m_sendToScales = 0;
    import.m_includesPriceZone = 1;
    import.m_usePosCode = 1;
    import.m_autoAssignByDept = 1;
    import.m_replaceBlankLines = 1;
    return import;
}

// Fills the export's settings, including both word lists, for the round trip and the printed
// block; data type 18 is one that IsProductionExport accepts and that prints as PLU Production.
CTextExport SomeExport()
{
    CTextExport exported;
    exported.m_name = "Nightly";
    exported.m_filePath = "/srv/out/plus.txt";
    exported.m_format = CTextExport::SeAsia;
    exported.m_selectAtRunTime = 0;
    exported.m_dataType = 18;
    exported.m_outputHeaders = 0;
    exported.m_descFormat = 1;
    exported.m_includePriceZone = 1;
    exported.m_priceZone = 3;
    exported.m_eachScale = 0;
    exported.m_usePosCode = 1;
    exported.m_scaleNames = 1;
    exported.m_selectedFields = {1, 0, 1};
    exported.m_fieldSequence = {1005, 1002};
    return exported;
}

// The object's bytes behind no class tag.
template <class T>
std::vector<std::uint8_t> Store(const T& stored)
{
    // Serialize runs on a copy, so the caller's definition, which may be const, is never touched;
    // the archive carries only the object's own bytes, with no class tag.
    T object = stored;
    auto bytes = SaveArchive([&](CArchive& ar) { object.Serialize(ar); });
    EXPECT_TRUE(bytes);
    return *bytes;
}

// Reads the object's bytes as a setup file of that format mark would.
template <class T>
Result<void> Load(const std::vector<std::uint8_t>& bytes, T& object, std::uint32_t formatMark = 324)
{
    // The format mark travels in the archive's context, where Serialize can read it to pick a
    // layout; the kOldestSetupFormat cases below read fewer items than the default 324.
    SetupFileContext context;
    context.formatMark = formatMark;
    return LoadArchive(bytes, [&](CArchive& ar) {
        ar.SetContext(&context);
        object.Serialize(ar);
    });
}

std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words)
{
    // Each 16-bit word goes low byte first: 1005, hex 03ED, becomes ED then 03.
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    // The left operand is taken by value, so the caller's buffer is left as it was and the result
    // is a new buffer.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two definitions are the same when they store the same bytes.
template <class T>
bool Same(const T& a, const T& b)
{
    // Comparing stored bytes needs no operator== and catches a difference in any stored field, but
    // it ignores anything Serialize does not write.
    return Store(a) == Store(b);
}

// Counted strings "N" and "F".
const std::vector<std::uint8_t> kNameAndFile = {1, 'N', 1, 'F'};

TEST(TextImportDefinition, KeepsItsTwelveSettingsAndReadsOlderVersionsWithTheirDefaults)
{
    CTextImport read;
    ASSERT_TRUE(Load(Store(SomeImport()), read));
    EXPECT_TRUE(Same(read, SomeImport()));
    // The size traces the layout: the version word and the word after it (2 + 2), the name as a
    // length byte plus 9 characters, the file name as a length byte plus 18, then nine words for
    // the remaining settings.
    EXPECT_EQ(Store(SomeImport()).size(), 2u + 2 + (1 + 9) + (1 + 18) + 9 * 2);

    // Version 100: no auto-assign, no replace-blank; version 101: no replace-blank.
    const auto seven = Words({1, 0, 0, 2, 1, 1, 1});
    // Each old version is loaded over SomeImport's values, so a 0 where SomeImport has 1 shows
    // that a field the version lacks is reset to its default rather than kept.
    for (const auto& [version, words, autoAssign] :
         {std::tuple{std::uint16_t{100}, Words({}), 0}, std::tuple{std::uint16_t{101}, Words({1}), 1}}) {
        CTextImport old = SomeImport();
        ASSERT_TRUE(Load(Words({version, 1}) + kNameAndFile + seven + words, old)) << version;
        EXPECT_EQ(old.m_autoAssignByDept, autoAssign) << version;
        EXPECT_EQ(old.m_replaceBlankLines, 0) << version;
        EXPECT_EQ(old.m_name, "N");
        EXPECT_EQ(old.m_usePosCode, 1);
        // The fourth of the seven shared words, 2, is the one that lands in the file type.
        EXPECT_EQ(old.m_fileType, 2);
    }

    // The oldest setup format: no version word and no POS-code flag; read as version 102.
    CTextImport oldest;
    // Without a version word, the record still ends with both the auto-assign and the
    // replace-blank words, which is why it reads as version 102.
    ASSERT_TRUE(Load(kNameAndFile + seven + Words({1, 1}), oldest, kOldestSetupFormat));
    EXPECT_EQ(oldest.m_replaceBlankLines, 1);
    EXPECT_EQ(oldest.m_usePosCode, 0);

    // Versions never written are refused rather than read as something else.
    for (const std::uint16_t version : {99, 103}) {
        CTextImport unknown;
        // 99 and 103 sit on either side of the written versions 100 to 102, so both ends of the
        // range are checked.
        EXPECT_FALSE(Load(Words({version, 0}) + kNameAndFile + seven + Words({0, 0}), unknown)) << version;
    }
}

TEST(HostImportDefinition, StoresTheDefinitionThenTheWord100AndSkipsItOnLoading)
{
    CTextImpFSAuck stored;
    static_cast<CTextImport&>(stored) = SomeImport();
    const std::vector<std::uint8_t> bytes = Store(stored);
    // The host import writes the base definition unchanged and then the word 100; loading with 7
    // in that place still succeeds, so the trailing word is skipped whatever it holds.
    EXPECT_EQ(bytes, Store(SomeImport()) + Words({100}));
    CTextImpFSAuck read;
    ASSERT_TRUE(Load(Store(SomeImport()) + Words({7}), read));
    EXPECT_TRUE(Same(static_cast<const CTextImport&>(read), SomeImport()));
}

TEST(TextExportDefinition, KeepsEveryFieldAndReadsEachOlderVersion)
{
    CTextExport read;
    ASSERT_TRUE(Load(Store(SomeExport()), read));
    EXPECT_TRUE(Same(read, SomeExport()));

    // Items 4 to 7 of every version: name, file, format 1, run time 0, type 2, headers (u32) 0,
    // desc format 0, zone flag 1, zone 4.
    const auto common = kNameAndFile + Words({1, 0, 2, 0, 0, 0, 1, 4});
    struct Case {
        std::uint16_t version;
        std::vector<std::uint8_t> tail;
        std::uint32_t scaleNames;
        std::vector<std::uint16_t> selected;
        std::vector<std::uint16_t> sequence;
    };
    // Each version lengthens the tail: 101 adds a 32-bit scale-names flag, 102 a counted list of
    // selected fields, and 103 a counted field sequence; for 103, the words 1, 0 are scale names
    // 1, then count 1 with field 1, then count 1 with 1005.
    const Case cases[] = {
        {100, {}, 0, {}, {}},
        {101, Words({1, 0}), 1, {}, {}},
        {102, Words({1, 0, 2, 1, 0}), 1, {1, 0}, {}},
        {103, Words({1, 0, 1, 1, 1, 1005}), 1, {1}, {1005}},
    };
    for (const Case& c : cases) {
        CTextExport old;
        // The two words after the version come back as m_eachScale 0 and m_usePosCode 1, while the
        // oldest format, which lacks them, keeps the defaults 1 and 0.
        ASSERT_TRUE(Load(Words({c.version, 0, 1}) + common + c.tail, old)) << c.version;
        EXPECT_EQ(old.m_priceZone, 4);
        EXPECT_EQ(old.m_eachScale, 0);
        EXPECT_EQ(old.m_usePosCode, 1);
        EXPECT_EQ(old.m_scaleNames, c.scaleNames) << c.version;
        EXPECT_EQ(old.m_selectedFields, c.selected) << c.version;
        EXPECT_EQ(old.m_fieldSequence, c.sequence) << c.version;
    }

    // The oldest setup format: items 1 to 3 absent, the flags keep their defaults.
    CTextExport oldest;
    // The four zero words are a zero scale-names flag and two empty counted lists, the same tail a
    // version-103 record carries.
    ASSERT_TRUE(Load(common + Words({0, 0, 0, 0}), oldest, kOldestSetupFormat));
    EXPECT_EQ(oldest.m_eachScale, 1);
    EXPECT_EQ(oldest.m_usePosCode, 0);
    EXPECT_EQ(oldest.m_priceZone, 4);

    CTextExport unknown;
    // 104 is one past the newest version, and the record is refused even though a complete tail of
    // zeros follows.
    EXPECT_FALSE(Load(Words({104, 0, 0}) + common + Words({0, 0, 0, 0, 0}), unknown));
}

TEST(TextExportDefinition, TellsProductionTypesAndDescribesItsFile)
{
    CTextExport exported;
    // Types 18, 19, 20, 39, 50, 51, 62 and 63 count as production data; the sampled others, such
    // as 14 for price changes, do not.
    for (const std::uint16_t type : {18, 19, 20, 39, 50, 51, 62, 63}) {
        exported.m_dataType = type;
        EXPECT_TRUE(exported.IsProductionExport()) << type;
    }
    for (const std::uint16_t type : {2, 14, 17, 21, 40}) {
        exported.m_dataType = type;
        EXPECT_FALSE(exported.IsProductionExport()) << type;
    }
    exported.m_filePath = "/srv/out/plus.txt";
    // GetDescription keeps only the file name, splitting on a forward slash here and on a
    // backslash for the import's Windows-style path.
    EXPECT_EQ(exported.GetDescription(), "Text Export: plus.txt");
    CTextImport import;
    import.m_fileName = R"(C:\HOST\PLU.CSV)";
    EXPECT_EQ(import.GetDescription(), "Text import: PLU.CSV");
    // An import reports op type 2 and needs the links, while an export reports 3 and does not.
    EXPECT_EQ(import.GetOpType(), 2);
    EXPECT_TRUE(import.NeedsLinks());
    EXPECT_EQ(exported.GetOpType(), 3);
    EXPECT_FALSE(exported.NeedsLinks());
}

TEST(TextDefinitionLists, PrintTheirBlocksAndNothingWhenEmpty)
{
    CTextImportList imports;
    CTextExportList exports;
    std::string out;
    // Empty lists append nothing at all, not even their headings.
    imports.Print(out);
    exports.Print(out);
    EXPECT_EQ(out, "");

    imports.Add(std::make_unique<CTextImport>(SomeImport()));
    auto fresh = std::make_unique<CTextImport>();
    // A fresh definition prints Select at run-time in place of a file name, and with the Mizu
    // format no Format line appears.
    fresh->m_format = CTextImport::Mizu;
    fresh->m_name = "Mizu";
    imports.Add(std::move(fresh));
    imports.Print(out);
    // Each definition ends with a blank line, and two more line breaks follow the last one.
    EXPECT_EQ(out, "Text File Import Definitions:\r\n"
                   "  Name                                : Host PLUs\r\n"
                   "  File name                           : /srv/host/plus.csv\r\n"
                   "  File type                           : Price Change\r\n"
                   "  Format                              : Tab-delimitted\r\n"
                   "  Operation                           : Updates\r\n"
                   "  Desc. text format                   : Line-by-line\r\n"
                   "  Send to scales?                     : No\r\n"
                   "  Include price zone?                 : Yes\r\n"
                   "  Use POS code?                       : Yes\r\n"
                   "  Auto-assign PLU No. by department?  : Yes\r\n"
                   "  Replace blank import desc. text lines with old"
                   "  line from PLU data (line-by-line updates only)?  : Yes\r\n"
                   "\r\n"
                   "  Name                                : Mizu\r\n"
                   "  File                                : Select at run-time\r\n"
                   "  File type                           : PLU\r\n"
                   "  Operation                           : Additions\r\n"
                   "  Desc. text format                   : Norvik\r\n"
                   "  Send to scales?                     : Yes\r\n"
                   "  Include price zone?                 : No\r\n"
                   "  Use POS code?                       : No\r\n"
                   "  Auto-assign PLU No. by department?  : No\r\n"
                   "  Replace blank import desc. text lines with old"
                   "  line from PLU data (line-by-line updates only)?  : No\r\n"
                   "\r\n"
                   "\r\n\r\n");

    out.clear();
    exports.Add(std::make_unique<CTextExport>(SomeExport()));
    exports.Print(out);
    EXPECT_EQ(out, "Text File Export Definitions:\r\n"
                   "  Name                                : Nightly\r\n"
                   "  File name                           : /srv/out/plus.txt\r\n"
                   "  File type                           : PLU Production\r\n"
                   "  Format                              : SE Asia\r\n"
                   "  Desc. text format                   : Line-by-line\r\n"
                   "  Output headers?                     : No\r\n"
                   "  Include price zone?                 : Yes\r\n"
                   "  Price zone?                         : 3\r\n"
                   "  Use POS code?                       : Yes\r\n"
                   "  Export prod. data for each scale?   : No\r\n"
                   "  Use scale name instead of scale ID? : Yes\r\n"
                   "\r\n\r\n");
}

class TextDefinitionsInSetup : public ::testing::Test {
protected:
    // Registering the lists lets this frame save and load them as part of the general setup; the
    // unregistered frame at the end of the next test refuses such a file.
    TextDefinitionsInSetup() { RegisterTextDefinitionLists(frame); }

    TempDir dir;
    test::FakeClock clock;
    RecordingPrompt prompt;
    CMainFrame frame{dir.Path(), RealFileSystem(), clock};
};

TEST_F(TextDefinitionsInSetup, GoThroughTheGeneralSetupAndTheSetupList)
{
    TextImportsOf(frame).Add(std::make_unique<CTextImport>(SomeImport()));
    TextExportsOf(frame).Add(std::make_unique<CTextExport>(SomeExport()));
    // A default export goes in too, so that default values must also survive the round trip.
    TextExportsOf(frame).Add(std::make_unique<CTextExport>());
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));

    CMainFrame loaded(dir.Path(), RealFileSystem(), clock);
    RegisterTextDefinitionLists(loaded);
    ASSERT_TRUE(loaded.LoadGeneralSetup(dir.File("GENSETUP.DEF")));
    ASSERT_EQ(TextImportsOf(loaded).GetCount(), 1u);
    EXPECT_TRUE(Same(TextImportsOf(loaded).GetAt(0), SomeImport()));
    ASSERT_EQ(TextExportsOf(loaded).GetCount(), 2u);
    EXPECT_TRUE(Same(TextExportsOf(loaded).GetAt(0), SomeExport()));
    EXPECT_TRUE(Same(TextExportsOf(loaded).GetAt(1), CTextExport()));
    // Once loaded, a setup is written again byte for byte.
    ASSERT_TRUE(loaded.SaveGeneralSetup(dir.File("again.set")));
    CMainFrame again(dir.Path(), RealFileSystem(), clock);
    RegisterTextDefinitionLists(again);
    ASSERT_TRUE(again.LoadGeneralSetup(dir.File("again.set")));
    ASSERT_TRUE(again.SaveGeneralSetup(dir.File("third.set")));
    EXPECT_EQ(ReadWholeFile(dir.File("third.set")), ReadWholeFile(dir.File("again.set")));

    // In the printed setup list, imports come before exports, and both come before the PLU field
    // block.
    const std::string list = BuildSetupList(loaded);
    const auto imports = list.find("Text File Import Definitions:\r\n");
    const auto exports = list.find("Text File Export Definitions:\r\n");
    ASSERT_NE(imports, std::string::npos);
    ASSERT_NE(exports, std::string::npos);
    EXPECT_LT(imports, exports);
    EXPECT_LT(exports, list.find("PLU Fields:\r\n"));

    // An unregistered frame, as the fuzz targets have, refuses a file holding definitions.
    CMainFrame unregistered(dir.Path(), RealFileSystem(), clock);
    EXPECT_FALSE(unregistered.LoadGeneralSetup(dir.File("GENSETUP.DEF")));
}

TEST_F(TextDefinitionsInSetup, ADamagedDefinitionRefusesTheWholeSetupAndChangesNothing)
{
    TextExportsOf(frame).Add(std::make_unique<CTextExport>(SomeExport()));
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    std::string bytes = ReadWholeFile(dir.File("GENSETUP.DEF"));
    // The name is stored as a length byte, 7, followed by its characters.
    const auto name = bytes.find("\x07Nightly");
    ASSERT_NE(name, std::string::npos);
    // The version word, 6 bytes before the name, becomes one no program wrote.
    bytes[name - 6] = 0x68;
    WriteWholeFile(dir.File("damaged.set"), bytes);

    CMainFrame loaded(dir.Path(), RealFileSystem(), clock);
    RegisterTextDefinitionLists(loaded);
    // The frame is given an import and a maximum PLU number before loading, so any partial change
    // made by the failed load would show.
    TextImportsOf(loaded).Add(std::make_unique<CTextImport>(SomeImport()));
    loaded.GeneralSetup().m_maxPluNo = 4321;
    EXPECT_FALSE(loaded.LoadGeneralSetup(dir.File("damaged.set")));
    // After the refusal, the import list, the export list and the setup values are all as they
    // were, so the load commits nothing unless every part reads.
    EXPECT_EQ(TextImportsOf(loaded).GetCount(), 1u);
    EXPECT_EQ(TextExportsOf(loaded).GetCount(), 0u);
    EXPECT_EQ(loaded.GetGeneralSetup().m_maxPluNo, 4321u);
}

}  // namespace
}  // namespace varnel
