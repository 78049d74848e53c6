// What a database older than 326 gains on conversion beyond its own steps: the four one-byte PLU
// settings it had no room for, and layout keyboards made from its keyboard tables, which reach the
// frame only once the converted database is saved.
#include "DocumentFixture.h"
#include "app/KeyboardTables.h"
#include "comms/idenq/IdEnqComLink.h"
#include "comms/idenq/LinkScale.h"
#include "keyboards/KeyboardTb.h"
#include "support/InstalledFrameRoles.h"

namespace varnel::test {
namespace {

// The tray flag, wrapping mode, labelling mode and conveyor speed of a stored PLU row.
std::string NewSettings(const std::string& row)
{
    // Reads one byte at each of offsets 224, 230, 237 and 246 and joins them in that order, so a
    // row converted from an old version compares as the four bytes 2, 1, 1, 1 and an untouched row
    // as kWritten.
    return Slice(row, 224, 1) + Slice(row, 230, 1) + Slice(row, 237, 1) + Slice(row, 246, 1);
}

class OldLayoutDefaults : public DocumentTest {
protected:
    OldLayoutDefaults()
    {
        // Both table sets are registered before any database is opened, since Convert opens one
        // straight away; the keyboard tables are given the frame roles and m_keyCodes.
        RegisterPluTablesForTests();
        RegisterKeyboardTables(FrameRoles(), m_keyCodes);
        host.m_department = std::make_unique<CMasterScale>();
        host.m_department->m_database = "set";  // the conversion is saved in place
    }

    // Writes the rows under the given old version as an ".mdb" or, for any other name, a ".pld"
    // image, then opens the file so it is converted and closes it. It checks that the stored
    // version is then 327 and returns the path so the converted rows can be read back.
    std::string Convert(const std::string& name, std::uint16_t version, const std::vector<FixtureRow>& rows)
    {
        const std::string path = dir.File(name);
        if (name.ends_with(".mdb"))
            WriteMdb(path, version, rows);
        else
            WriteWholeFile(path, PldImage(version, rows));
        EXPECT_TRUE(doc->OpenDatabase(path)) << name;
        doc->CloseDatabase();
        EXPECT_EQ(StoredVersion(path), 327) << name;
        return path;
    }

    void AddScale(std::uint16_t scaleNo, std::uint16_t family)
    {
        // Link 1 is created on the first call and reused afterwards, so every scale of a test sits
        // on the same link; the family given becomes the scale's type.
        if (!host.GetLinks().FindLink(1)) {
            auto link = std::make_unique<CIdEnqComLink>(clock, RealFileSystem());
            link->m_linkId = 1;
            host.GetLinks().Add(std::move(link));
        }
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = scaleNo;
        scale->m_scaleType = family;
        host.GetLinks().FindLink(1)->m_scales.push_back(std::move(scale));
    }

    // A template keyboard whose every key is labelled with its type.
    void AddLayout(std::uint16_t sysType)
    {
        // Indexing creates the layout for sysType when there is none. A key still showing "T2"
        // after conversion therefore came from this template rather than from a key row.
        CKeyboard& layout = host.m_layouts[sysType];
        for (CKbdKey& key : layout.m_keys) key.m_keyText = "T" + std::to_string(sysType);
    }

    SharedValue<CKeyTypeDef> m_keyCodes;
};

// What every row in these tests holds at the four offsets before conversion; a version 326 row
// must still hold it afterwards.
const std::string kWritten("\x07\x07\x07\x07", 4);

TEST_F(OldLayoutDefaults, RowsOlderThan326GetTheFourNewSettingsWhereTheyConvert)
{
    const struct {
        const char* name;
        std::uint16_t version;
        std::string expected;
    } cases[] = {
        {"Relay300.mdb", 300, std::string("\x02\x01\x01\x01", 4)},
        {"Prices.mdb", 322, std::string("\x02\x01\x01\x01", 4)},
        {"Zones.mdb", 204, std::string("\x02\x01\x01\x01", 4)},
        {"Relay310.mdb", 310, std::string("\x02\x01\x01\x01", 4)},
        {"Six.pld", 326, kWritten},
    };
    for (const auto& c : cases) {
        const std::string path = Convert(
            c.name, c.version, {{2, 5, DataBlock(300, {{224, "\x07"}, {230, "\x07"}, {237, "\x07"}, {246, "\x07"}})}});
        EXPECT_EQ(NewSettings(StoredData(path, 2, 5)), c.expected) << c.name;
    }
}

TEST_F(OldLayoutDefaults, AKeyOfAPageLandsInItsLayoutCell)
{
    const struct {
        std::uint8_t position;
        std::uint16_t sysType;
        std::size_t cell;
    } cases[] = {
        {1, 6, 0},     {11, 6, 10},  {12, 6, 15},   {12, 2, 11},   {88, 6, 115},
        {88, 2, 87},   {89, 6, 120}, {100, 2, 131}, {100, 6, 135}, {176, 6, 235},
    };
    // For type 2, keys up to 88 sit one below their number (12 at 11, 88 at 87) but key 100 sits
    // at 131. For type 6, keys 1 to 11 do the same, then key 12 jumps to 15 and key 176 reaches
    // 235.
    for (const auto& c : cases)
        EXPECT_EQ(KeyboardCellOf(c.position, c.sysType), c.cell)
            << "key " << int{c.position} << " type " << c.sysType;
}

std::string KeyRow(std::uint8_t position, std::uint8_t code, std::uint32_t value)
{
    // A 12-byte key row with the key's position and code as the bytes at offsets 4 and 5 and its
    // value as a little-endian 32-bit number at offset 8; the code becomes the key's m_type and
    // the value its m_data.
    return DataBlock(12, {{4, std::string{static_cast<char>(position), static_cast<char>(code)}}, {8, Le32(value)}});
}

TEST_F(OldLayoutDefaults, KeyboardTablesBecomeLayoutKeyboardsOfTheirScalesFamilies)
{
    AddScale(11, 2);
    AddLayout(2);
    AddLayout(8);
    // Table 12 rows hold each keyboard's stored type as a 16-bit value at offset 0. Here table 13
    // rows are numbered keyboard times 65536 plus key position, so 11 * 65536 + 100 is key 100 of
    // keyboard 11.
    const std::string path = Convert("Keys.pld", 300,
                                     {{12, 11, DataBlock(4, {{0, Le16(6)}})},
                                      {12, 12, DataBlock(4, {{0, Le16(8)}})},
                                      {13, 11 * 65536 + 1, KeyRow(1, 40, 1234)},
                                      {13, 11 * 65536 + 100, KeyRow(100, 41, 99)},
                                      {13, 12 * 65536 + 12, KeyRow(12, 42, 7)}});
    (void)path;
    // Keyboard 12 has no scale 12: it keeps its own type and the user is told.
    EXPECT_EQ(Shown(), (std::vector<MessageId>{CVrn3Doc::kMsgPreviousVersion, CVrn3Doc::kMsgUnmatchedKeyboards}));

    const auto eleven = host.m_keyboards.Find(11);
    ASSERT_NE(eleven, nullptr);
    EXPECT_EQ(eleven->m_sysType, 2);  // scale 11's family
    EXPECT_EQ(eleven->m_keys[0].m_type, 40);
    EXPECT_EQ(eleven->m_keys[0].m_data, 1234u);
    // Key 100 of a type 2 keyboard lands in cell 131, as KeyboardCellOf gives, and its m_keyNo is
    // that cell plus one.
    EXPECT_EQ(eleven->m_keys[131].m_type, 41);
    EXPECT_EQ(eleven->m_keys[131].m_keyNo, 132);
    EXPECT_EQ(eleven->m_keys[5].m_keyText, "T2");  // the rest is the family's default layout
    EXPECT_EQ(eleven->m_keys[5].m_type, 0);

    const auto twelve = host.m_keyboards.Find(12);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->m_sysType, 8);
    // Keyboard 12 keeps its stored type 8, so its key 12 lands in cell 15, and the type 8 template
    // supplies the other keys.
    EXPECT_EQ(twelve->m_keys[15].m_type, 42);
    EXPECT_EQ(twelve->m_keys[15].m_data, 7u);
    EXPECT_EQ(twelve->m_keys[0].m_keyText, "T8");
}

TEST_F(OldLayoutDefaults, AKeyboardTakesTheTypeWhoseGridServesItsScalesFamily)
{
    // The stored types equal the scales' families, yet each keyboard is given the type that serves
    // the family rather than its stored value.
    AddScale(14, 4);
    AddScale(15, 10);
    (void)Convert("Families.pld", 300,
                  {{12, 14, DataBlock(4, {{0, Le16(4)}})},
                   {12, 15, DataBlock(4, {{0, Le16(10)}})},
                   {13, 15 * 65536 + 12, KeyRow(12, 42, 7)}});
    ASSERT_NE(host.m_keyboards.Find(14), nullptr);
    EXPECT_EQ(host.m_keyboards.Find(14)->m_sysType, 0);  // family 4 scales take type 0's keys
    ASSERT_NE(host.m_keyboards.Find(15), nullptr);
    EXPECT_EQ(host.m_keyboards.Find(15)->m_sysType, 8);  // family 10 scales take type 8's
    EXPECT_EQ(host.m_keyboards.Find(15)->m_keys[15].m_type, 42);
}

TEST_F(OldLayoutDefaults, BehindMasterUnitsAKeyboardBelongsToItsUnitsScale)
{
    // Family 1 is made the default both in the frame's setup and in the host's switches, the same
    // family scale 2 is given.
    frame.m_setup.m_defaultScaleFamily = 1;
    host.m_switches.defaultFamily = 1;
    AddScale(2, 1);
    (void)Convert("Units.pld", 300,
                  {{12, 101, DataBlock(4, {{0, Le16(4)}})}, {12, 305, DataBlock(4, {{0, Le16(4)}})}});
    // Keyboard 101 is unit 2's; no scale 4 serves keyboard 305.
    EXPECT_EQ(Shown(), (std::vector<MessageId>{CVrn3Doc::kMsgPreviousVersion, CVrn3Doc::kMsgUnmatchedKeyboards}));
    ASSERT_NE(host.m_keyboards.Find(101), nullptr);
    EXPECT_EQ(host.m_keyboards.Find(101)->m_sysType, 4);
    // An unmatched keyboard is still added, while the user is told as above.
    EXPECT_NE(host.m_keyboards.Find(305), nullptr);
}

TEST_F(OldLayoutDefaults, KeyboardsReachTheFrameOnlyWhenTheConvertedDatabaseIsSaved)
{
    AddScale(11, 2);
    // Without a department database the conversion cannot be saved in place, so opening asks for a
    // save name. None is queued, so the open fails and no keyboard reaches the host.
    host.m_department.reset();
    const std::string path = dir.File("Unsaved.pld");
    WriteWholeFile(path, PldImage(300, {{12, 11, DataBlock(4, {{0, Le16(6)}})}}));
    EXPECT_FALSE(doc->OpenDatabase(path));  // the save dialog cancelled
    EXPECT_EQ(host.m_keyboards.GetCount(), 0u);

    // Once a name is queued the converted copy is saved there, and the keyboard from table 12 row
    // 11 appears.
    prompt.QueueSaveName(dir.File("Saved.pld"));
    ASSERT_TRUE(doc->OpenDatabase(path));
    EXPECT_NE(host.m_keyboards.Find(11), nullptr);
}

}  // namespace
}  // namespace varnel::test
