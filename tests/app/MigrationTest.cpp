// Databases of older versions, written at their old layouts, converted after the question: the
// converted rows byte by byte at their offsets, the version stamped, and the old file left as it was
// when the user says no or any file call of the conversion fails.
#include "DocumentFixture.h"
#include "app/AppMessages.h"
#include "keyboards/KeyboardTb.h"
#include "platform/TextFormat.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/ScaleDataRegistration.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace varnel::test {
namespace {

// The key codes the keyboard tables are registered with: none, and as long as the registry holds them.
const SharedValue<CKeyTypeDef>& NoKeyCodes()
{
    static const SharedValue<CKeyTypeDef> codes;
    return codes;
}

constexpr MessageId kQuestion = CVrn3Doc::kMsgPreviousVersion;

std::string Zeros(std::size_t size) { return std::string(size, '\0'); }

class Migration : public DocumentTest {
protected:
    Migration()
    {
        host.m_department = std::make_unique<CMasterScale>();
        host.m_department->m_name = "Deli";
    }

    // The file at `name`, of `version`, made the department's database so the conversion is saved
    // in place.
    std::string WritePld(const std::string& name, std::uint16_t version, const std::vector<FixtureRow>& rows)
    {
        const std::string path = dir.File(name);
        WriteWholeFile(path, PldImage(version, rows));
        host.m_department->m_database = path;
        return path;
    }
    // A version-100 ".pld" of the rows opened, converted and closed: the oldest version is always saved as
    // a new database, "New.pld", whose path this is.
    std::string ConvertVersion100(const std::vector<FixtureRow>& rows)
    {
        const std::string old = WritePld("Old.pld", 100, rows);
        const std::string path = dir.File("New.pld");
        prompt.QueueSaveName(path);
        EXPECT_TRUE(doc->OpenDatabase(old));
        doc->CloseDatabase();
        return path;
    }
    std::string WriteMdbFile(const std::string& name, std::uint16_t version, const std::vector<FixtureRow>& rows)
    {
        const std::string path = dir.File(name);
        WriteMdb(path, version, rows);
        host.m_department->m_database = path;
        return path;
    }
};

std::vector<FixtureRow> PriceZoneRows()
{
    return {{15, 0x01000007, DataBlock(132, {{0, Le16(1) + Le16(10) + Le32(250)}})},
            {15, 0x02000003, DataBlock(132, {{0, Le16(2) + Le16(10) + Le32(199)}})}};
}

TEST_F(Migration, Version326MovesSixBytesAfterTheQuestionAndIsSavedInPlace)
{
    const std::string path = WritePld("Shop.pld", 326, {{2, 5, DataBlock(300, {{46, "ABCDEF"}})}});
    ASSERT_TRUE(doc->OpenDatabase(path));
    EXPECT_EQ(Shown(), std::vector<MessageId>{kQuestion});
    doc->CloseDatabase();
    EXPECT_EQ(StoredVersion(path), 327);
    EXPECT_EQ(Slice(StoredData(path, 2, 5), 249, 6), "ABCDEF");
}

TEST_F(Migration, WithoutADepartmentDatabaseTheUserChoosesWhereTheConversionGoes)
{
    const std::string path = WritePld("Shop.pld", 326, {{2, 5, DataBlock(300, {{46, "ABCDEF"}})}});
    host.m_department.reset();
    const std::string before = ReadWholeFile(path);
    EXPECT_FALSE(doc->OpenDatabase(path));  // the save dialog cancelled
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_FALSE(doc->IsDatabaseOpen());

    prompt.QueueSaveName(dir.File("Shop327.pld"));
    ASSERT_TRUE(doc->OpenDatabase(path));
    EXPECT_EQ(doc->GetTitle(), "Shop327.pld");
    EXPECT_EQ(host.m_lastPath, dir.File("Shop327.pld"));
    doc->CloseDatabase();
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(StoredVersion(dir.File("Shop327.pld")), 327);
}

TEST_F(Migration, ARefusedConversionLeavesTheFileAsItWasAndNothingOpen)
{
    const std::string pld = WritePld("Shop.pld", 300, PriceZoneRows());
    const std::string mdb = WriteMdbFile("Shop.mdb", 300, PriceZoneRows());
    for (const std::string& path : {pld, mdb}) {
        host.m_department->m_database = path;
        const std::string before = ReadWholeFile(path);
        prompt.QueueAnswer(MessageAnswer::No);
        EXPECT_FALSE(doc->OpenDatabase(path)) << path;
        EXPECT_FALSE(doc->IsDatabaseOpen());
        EXPECT_EQ(frame.m_document, nullptr);
        EXPECT_EQ(ReadWholeFile(path), before) << path;
    }
}

// Without PLUs (whose rows that version laid out in an unknown way) the rest of the database converts.
TEST_F(Migration, Version200ConvertsNutritionExtraMessagesAndStores)
{
    std::string nutrition(138, '\0');
    for (std::uint16_t i = 0; i < 20; ++i) {
        nutrition.replace(36 + 2 * i, 2, Le16(static_cast<std::uint16_t>(i == 0 ? 65535 : i)));
        nutrition.replace(76 + 2 * i, 2, Le16(static_cast<std::uint16_t>(100 + i)));
        nutrition[116 + i] = static_cast<char>(i + 1);
    }
    nutrition.replace(136, 2, Le16(999));
    const std::string storeText(60, 'T');
    const std::string path = WritePld(
        "Old.pld", 200,
        {{4, 1, DataBlock(60, {{34, Le16(0x1234)}, {36, "keep"}})},
         {7, 1, DataBlock(200, {{62, "ab"}, {64, storeText}, {124, Le16(0x4242)}, {126, "cd"}, {130, "junk"}})},
         {9, 5, nutrition}});
    ASSERT_TRUE(doc->OpenDatabase(path));
    doc->CloseDatabase();
    ASSERT_EQ(StoredVersion(path), 327);

    const std::string newNutrition = StoredData(path, 9, 5);
    ASSERT_EQ(newNutrition.size(), 218u);
    EXPECT_EQ(Slice(newNutrition, 36, 6), std::string("65535\0", 6));
    EXPECT_EQ(Slice(newNutrition, 42, 6), std::string("1\0\0\0\0\0", 6));
    EXPECT_EQ(Slice(newNutrition, 36 + 6 * 19, 6), std::string("19\0\0\0\0", 6));
    EXPECT_EQ(Slice(newNutrition, 156, 2), Le16(100));
    EXPECT_EQ(Slice(newNutrition, 194, 2), Le16(119));
    EXPECT_EQ(Slice(newNutrition, 196, 20), nutrition.substr(116, 20));
    EXPECT_EQ(Slice(newNutrition, 216, 2), Le16(999));

    const std::string message = StoredData(path, 4, 1);
    EXPECT_EQ(Slice(message, 34, 6), std::string("\0\0keep", 6));

    const std::string store = StoredData(path, 7, 1);
    ASSERT_EQ(store.size(), 260u);
    EXPECT_EQ(Slice(store, 128, 2), "ab");
    EXPECT_EQ(Slice(store, 130, 60), storeText);
    EXPECT_EQ(Slice(store, 190, 2), Le16(0x4242));
    EXPECT_EQ(Slice(store, 192, 66), Zeros(66));
    EXPECT_EQ(Slice(store, 258, 2), "cd");
}

// The PLU rows of versions 100 to 325 keep fields in places that are not known: a ".pld" of such a
// version holding PLUs is refused, naming its version, in the window and unattended alike, before any
// question, and the file is left byte for byte; the event log says the same.
TEST_F(Migration, PlusOfAVersionWhoseLayoutIsNotKnownAreRefusedAndTheFileLeftAsItIs)
{
    const std::uint16_t versions[] = {100, 200, 202, 203, 204, 205, 206, 244, 300,
                                      301, 310, 320, 321, 322, 323, 324, 325};
    for (const std::uint16_t version : versions) {
        SCOPED_TRACE(version);
        const std::string path = WritePld("Old" + std::to_string(version) + ".pld", version,
                                          {{2, 5, DataBlock(300, {{34, "Apples"}})}, {9, 5, DataBlock(138, {})}});
        const std::string before = ReadWholeFile(path);
        for (const bool unattended : {false, true}) {
            prompt.m_ids.clear();
            prompt.m_texts.clear();
            frame.m_events.clear();
            EXPECT_FALSE(unattended ? doc->OpenDatabaseFile(path) : doc->OpenDatabase(path));
            EXPECT_EQ(Shown(), std::vector<MessageId>{CVrn3Doc::kMsgUnconvertibleVersion});
            ASSERT_EQ(prompt.m_texts.size(), 1u);
            const std::string& text = prompt.m_texts[0];
            EXPECT_NE(text.find("\"" + path + "\" is a database of version " + std::to_string(version) + ","),
                      std::string::npos)
                << text;
            EXPECT_EQ(doc->GetOpenFailureText(), text);
            ASSERT_EQ(frame.m_events.size(), 1u);
            EXPECT_EQ(frame.m_events[0].second, text);
            EXPECT_FALSE(doc->IsDatabaseOpen());
            EXPECT_EQ(ReadWholeFile(path), before);
        }
    }
}

// An old campaign record of two lines, 12 bytes apart as the oldest records hold them: PLU, price, sales
// mode (and two bytes over).
std::string OldCampaign(const std::string& name)
{
    const std::string lines = Le32(123) + Le32(499) + Le16(1) + Le16(0) + Le32(124) + Le32(599) + Le16(2);
    const std::string when = "\x09\x08\x00\x0A" + Le16(2024) + "\x10\x14\x1E\x0A" + Le16(2024);
    return DataBlock(1264, {{0, name}, {40, when}, {64, lines}});
}

TEST_F(Migration, Version100TurnsItsOldCampaignRecordsIntoCampaignsOnceSaved)
{
    RegisterScaleDataTablesForTests();
    const std::string path = ConvertVersion100({{5, 3, OldCampaign("Spring")}});
    ASSERT_EQ(StoredVersion(path), 327);

    EXPECT_EQ(StoredData(path, 5, 3), "");
    const std::string campaign = StoredData(path, 10, 3);
    ASSERT_EQ(campaign.size(), 66u);
    EXPECT_EQ(Slice(campaign, 0, 7), std::string("Spring\0", 7));
    const std::string second = StoredData(path, 11, (3u << 24) + 1);
    ASSERT_EQ(second.size(), 20u);
    EXPECT_EQ(Slice(second, 0, 4), Le32(3));
    EXPECT_EQ(Slice(second, 4, 4), Le32(124));
    EXPECT_EQ(Slice(second, 8, 4), Le32(599));
    EXPECT_EQ(Slice(second, 12, 2), Le16(2));
}

// An old campaign whose lines the campaign tables cannot hold (a number above 255 leaves its lines no
// keys) is kept as its old record, not half made, and named to the user; the others convert.
TEST_F(Migration, Version100KeepsTheOldCampaignsItCannotConvertAndNamesThem)
{
    RegisterScaleDataTablesForTests();
    const std::string path = ConvertVersion100({{5, 3, OldCampaign("Spring")}, {5, 300, OldCampaign("Summer")}});
    ASSERT_EQ(StoredVersion(path), 327);

    EXPECT_EQ(StoredData(path, 5, 3), "");
    EXPECT_EQ(StoredData(path, 10, 3).size(), 66u);
    EXPECT_EQ(Slice(StoredData(path, 5, 300), 0, 7), std::string("Summer\0", 7));
    EXPECT_EQ(StoredData(path, 10, 300), "");
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), CVrn3Doc::kMsgOldCampaignsKept);
    EXPECT_EQ(prompt.m_texts.back(), FormatMessage(CVrn3Doc::kMsgOldCampaignsKept, "300"));
}

// An old keyboard page: the type, then 6 bytes a key (meaning, one unused, data). Key 1 and key 89.
std::string OldKeyboardPage()
{
    return DataBlock(1058, {{0, Le16(0)}, {2, "\x03"}, {4, Le32(250)}, {2 + 6 * 88, "\x01"}, {4 + 6 * 88, Le32(7)}});
}

TEST_F(Migration, Version100TurnsItsKeyboardPagesIntoKeyboardsOnceSaved)
{
    RegisterScaleDataTablesForTests();
    RegisterKeyboardTables(FrameRoles(), NoKeyCodes());
    const std::string old = WritePld("Old.pld", 100, {{6, 4, OldKeyboardPage()}});
    const std::string path = dir.File("New.pld");
    prompt.QueueSaveName(path);
    ASSERT_TRUE(doc->OpenDatabase(old));
    doc->CloseDatabase();

    EXPECT_EQ(StoredData(path, 6, 4), "");
    EXPECT_EQ(StoredData(path, 12, 4), Le16(0));
    EXPECT_EQ(StoredData(path, 13, 4 * 65536 + 1), Le32(4) + std::string("\x01\x03\0\0", 4) + Le32(250));
    EXPECT_EQ(StoredData(path, 13, 4 * 65536 + 89), Le32(4) + std::string("\x59\x01\0\0", 4) + Le32(7));
    // The pages become layout keyboards too; no scale 4 is set up.
    const auto keyboard = host.m_keyboards.Find(4);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->m_keys[0].m_type, 3);
    EXPECT_EQ(keyboard->m_keys[0].m_data, 250u);
    EXPECT_EQ(keyboard->m_keys[120].m_type, 1);
    EXPECT_EQ(keyboard->m_keys[120].m_data, 7u);
    EXPECT_NE(std::ranges::find(Shown(), CVrn3Doc::kMsgUnmatchedKeyboards), Shown().end());
}

// An old page whose keyboard the tables cannot hold (a number above 999) is kept as its old page, and named
// to the user; the others convert.
TEST_F(Migration, Version100KeepsTheKeyboardPagesItCannotConvertAndNamesThem)
{
    RegisterScaleDataTablesForTests();
    RegisterKeyboardTables(FrameRoles(), NoKeyCodes());
    const std::string page = OldKeyboardPage();
    const std::string path = ConvertVersion100({{6, 4, page}, {6, 1000, page}, {6, 1001, page}});
    ASSERT_EQ(StoredVersion(path), 327);

    EXPECT_EQ(StoredData(path, 6, 4), "");
    EXPECT_EQ(StoredData(path, 12, 4), Le16(0));
    for (const std::uint32_t kept : {1000u, 1001u}) {
        EXPECT_NE(StoredData(path, 6, kept), "") << kept;
        EXPECT_EQ(StoredData(path, 13, kept * 65536 + 1), "") << kept;
    }
    const auto named = std::ranges::find(Shown(), CVrn3Doc::kMsgOldKeyboardsKept);
    ASSERT_NE(named, Shown().end());
    EXPECT_EQ(prompt.m_texts.at(static_cast<std::size_t>(named - Shown().begin())),
              FormatMessage(CVrn3Doc::kMsgOldKeyboardsKept, "1000, 1001"));
    EXPECT_NE(host.m_keyboards.Find(4), nullptr);
}

// On a disk that takes the first writes of the conversion and refuses the rest, the converted database
// holds the old campaign and keyboard page each made whole, its old record gone, or only the old
// record, which the user is told of (or told that the converted database was not saved); never a
// campaign short of its lines or a keyboard short of keys.
TEST_F(Migration, Version100LeavesNoHalfCampaignOrKeyboardWhereverTheDiskStopsTakingWrites)
{
    RegisterScaleDataTablesForTests();
    RegisterKeyboardTables(FrameRoles(), NoKeyCodes());
    const std::string old = dir.File("Old.pld");
    const std::string path = dir.File("New.pld");
    const std::string image = PldImage(100, {{5, 3, OldCampaign("Spring")}, {6, 4, OldKeyboardPage()}});
    struct Made {
        const char* what;
        std::uint16_t oldTable;
        std::uint32_t oldKey;
        std::vector<std::pair<std::uint16_t, std::uint32_t>> parts;  // the made rows, table and key
        MessageId told;
    };
    const Made made[] = {
        {"campaign", 5, 3, {{10, 3}, {11, 3u << 24}, {11, (3u << 24) + 1}}, CVrn3Doc::kMsgOldCampaignsKept},
        {"keyboard", 6, 4, {{12, 4}, {13, 4 * 65536 + 1}, {13, 4 * 65536 + 89}}, CVrn3Doc::kMsgOldKeyboardsKept},
    };
    const auto wasShown = [this](MessageId id) { return std::ranges::find(Shown(), id) != Shown().end(); };
    for (std::uint64_t n = 1;; ++n) {
        WriteWholeFile(old, image);
        std::filesystem::remove(path);
        host.m_department->m_database = old;
        prompt.m_ids.clear();
        prompt.QueueSaveName(path);
        FaultInjectingFileSystem fs;
        {
            CVrn3Doc faulty(host, fs, clock);
            fs.FailAt(n, true);
            if (faulty.OpenDatabase(old)) faulty.CloseDatabase();
        }
        frame.m_document = nullptr;
        EXPECT_EQ(ReadWholeFile(old), image) << "failing call " << n;
        if (std::filesystem::exists(path) && StoredVersion(path) == 327) {
            for (const Made& m : made) {
                std::size_t partsHeld = 0;
                for (const auto& [table, key] : m.parts) partsHeld += StoredData(path, table, key).empty() ? 0 : 1;
                const bool oldHeld = !StoredData(path, m.oldTable, m.oldKey).empty();
                if (partsHeld == m.parts.size()) {
                    EXPECT_FALSE(oldHeld) << m.what << ", failing call " << n;
                } else {
                    EXPECT_EQ(partsHeld, 0u) << m.what << ", failing call " << n;
                    EXPECT_TRUE(oldHeld) << m.what << ", failing call " << n;
                    EXPECT_TRUE(wasShown(m.told) || wasShown(kMsgFileNotSaved)) << m.what << ", failing call " << n;
                }
            }
        }
        if (!fs.Fired()) break;
    }
}

TEST_F(Migration, PriceZoneRowsAreRenumberedInBothKindsOfDatabase)
{
    for (const bool mdb : {false, true}) {
        const std::string path =
            mdb ? WriteMdbFile("Zones.mdb", 300, PriceZoneRows()) : WritePld("Zones.pld", 300, PriceZoneRows());
        ASSERT_TRUE(doc->OpenDatabase(path)) << path;
        doc->CloseDatabase();
        ASSERT_EQ(StoredVersion(path), 327) << path;
        const std::string first = StoredData(path, 15, 1);
        const std::string second = StoredData(path, 15, 2);
        EXPECT_EQ(Slice(first, 128, 4), Le32(7)) << path;
        EXPECT_EQ(Slice(first, 0, 8), Le16(1) + Le16(10) + Le32(250)) << path;
        EXPECT_EQ(Slice(second, 128, 4), Le32(3)) << path;
        EXPECT_TRUE(StoredData(path, 15, 0x01000007).empty()) << path;
    }
}

TEST_F(Migration, AnMdbOfVersion203LinksEachPluToItsNutritionRecord)
{
    // The nutrition table keeps no ".mdb" rows yet, so no PLU finds its record.
    const std::string path = WriteMdbFile("Old.mdb", 203, {{2, 5, DataBlock(300, {{120, Le32(77)}})}});
    ASSERT_TRUE(doc->OpenDatabase(path));
    doc->CloseDatabase();
    EXPECT_EQ(StoredVersion(path), 327);
    EXPECT_EQ(Slice(StoredData(path, 2, 5), 120, 4), Le32(0));
}

TEST_F(Migration, EveryFailingFileCallLeavesEitherTheOldFileOrTheWholeConversion)
{
    for (const bool mdb : {false, true}) {
        const std::string name = mdb ? "Faults.mdb" : "Faults.pld";
        const std::string path = dir.File(name);
        for (std::uint64_t n = 1;; ++n) {
            if (mdb)
                WriteMdb(path, 300, PriceZoneRows());
            else
                WriteWholeFile(path, PldImage(300, PriceZoneRows()));
            host.m_department->m_database = path;
            const std::string before = ReadWholeFile(path);
            FaultInjectingFileSystem fs;
            {
                CVrn3Doc faulty(host, fs, clock);
                fs.FailAt(n);
                if (faulty.OpenDatabase(path)) faulty.CloseDatabase();
            }
            frame.m_document = nullptr;
            const bool unchanged = ReadWholeFile(path) == before;
            const bool converted = StoredVersion(path) == 327 && Slice(StoredData(path, 15, 2), 128, 4) == Le32(3);
            EXPECT_TRUE(unchanged || converted) << name << " failing call " << n;
            if (!fs.Fired()) break;
        }
    }
}

}  // namespace
}  // namespace varnel::test
