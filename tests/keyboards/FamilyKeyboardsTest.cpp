// The family keyboards and the VM key setup in their archive forms, old forms included.
#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/VmKeySetup.h"

#include "db/site/GeneralSetup.h"
#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Serializes the object into a new archive, using the same Serialize that loading uses. If the
// save fails, it records a test failure and returns empty bytes, so the calling test still runs to
// its own checks.
template <class T>
Bytes Stored(T& object)
{
    auto bytes = SaveArchive([&](CArchive& ar) { object.Serialize(ar); });
    EXPECT_TRUE(bytes);
    return bytes ? *bytes : Bytes{};
}

// True only when LoadArchive reports success. The object is filled in place by its own Serialize,
// reading this time.
template <class T>
bool Load(const Bytes& bytes, T& object)
{
    return static_cast<bool>(LoadArchive(bytes, [&](CArchive& ar) { object.Serialize(ar); }));
}

// The result is a fresh default-constructed T that only Load fills. It is returned even after a
// failed load, and that failure is already recorded by the EXPECT.
template <class T>
T RoundTrip(T& object)
{
    T loaded;
    EXPECT_TRUE(Load(Stored(object), loaded));
    return loaded;
}

// Bytes written field by field, for the old forms.
Bytes Written(const std::function<void(CArchive&)>& write)
{
    // Unlike Stored, a failed save is not flagged here. The tests that use these bytes assert on
    // the load instead.
    auto bytes = SaveArchive(write);
    return bytes ? *bytes : Bytes{};
}

// Each of the four keyboard kinds gets one entry set away from its defaults. The whole key
// container is then compared after the round trip.
TEST(FamilyKeyboards, EachKeyboardComesBackAsItWasStored)
{
    CIndexKeyboard index;
    // Range, trim count and text are all changed on one key, so all three fields must come back
    // from the archive.
    index.m_keys[35].m_ranges[4] = {100, 199};
    index.m_keys[35].m_trimChars = 3;
    index.m_keys[35].m_text = "Apples";
    EXPECT_EQ(RoundTrip(index).m_keys, index.m_keys);

    CMemoKeyboard memo(MarketUsa);
    memo.m_keys[279] = 42;
    EXPECT_EQ(RoundTrip(memo).m_keys, memo.m_keys);

    CTarnKeyboard tarn;
    tarn.m_pages[11].m_keys[104] = 7;
    tarn.m_pages[11].m_firstName = "Deli";
    tarn.m_pages[11].m_secondName = "Cheese";
    const CTarnKeyboard tarnBack = RoundTrip(tarn);
    EXPECT_EQ(tarnBack.m_pages[11].m_keys, tarn.m_pages[11].m_keys);
    EXPECT_EQ(tarnBack.m_pages[11].m_secondName, "Cheese");

    CVmKeyboard vm;
    CVmKey key;
    key.m_keyNo = 250;
    // The text holds a control byte ahead of the letters, so the test shows that bytes of that
    // kind survive storage.
    key.m_text = "\x1B" "EHA";
    key.m_useDefault = 1;
    vm.SetKey(key);
    // The default key is kept apart from the key list, so it is checked separately after loading.
    vm.m_defaultKey.m_background = 4;
    const CVmKeyboard vmBack = RoundTrip(vm);
    EXPECT_EQ(vmBack.GetKeys(), vm.GetKeys());
    EXPECT_EQ(vmBack.m_defaultKey.m_background, 4);
}

TEST(FamilyKeyboards, ANewMemoKeyboardHasTheKeysOfItsMarket)
{
    // The constructor's market sets the key count: 280 keys for MarketUsa and 56 for MarketTaiwan.
    EXPECT_EQ(CMemoKeyboard(MarketUsa).m_keys.size(), 280u);
    EXPECT_EQ(CMemoKeyboard(MarketTaiwan).m_keys.size(), 56u);
}

TEST(FamilyKeyboards, AVersion100MemoKeyboardHoldsExactly56Keys)
{
    // The version 100 form is the version word followed by 56 pairs of 32-bit words. The second
    // word of pair i is i + 1, so key 55 reading 56 shows that the value comes from each pair's
    // second word.
    const Bytes old = Written([](CArchive& ar) {
        ar << std::uint32_t{100};
        for (std::uint32_t i = 0; i < 56; ++i) ar << std::uint32_t{100} << i + 1;
    });
    // The keyboard starts as a USA keyboard with 280 keys, so the load itself must bring the count
    // down to 56.
    CMemoKeyboard memo(MarketUsa);
    ASSERT_TRUE(Load(old, memo));
    ASSERT_EQ(memo.m_keys.size(), 56u);
    EXPECT_EQ(memo.m_keys[55], 56u);
}

TEST(FamilyKeyboards, TarnFormsWithMoreKeysOrPagesKeepTheirFirstAndStillReadOn)
{
    const Bytes page = Written([](CArchive& ar) {
        // One page: version 100, a key count of 107, then 107 values and two names. The count is
        // read, so the names are found right after the last value.
        ar << std::uint32_t{100} << std::uint32_t{107};
        for (std::uint32_t i = 0; i < 107; ++i) ar << i;
        ar << std::string_view("First") << std::string_view("Second");
    });
    CTarnKey key;
    ASSERT_TRUE(Load(page, key));
    EXPECT_EQ(key.m_keys[104], 104u);
    EXPECT_EQ(key.m_secondName, "Second");

    // The keyboard header is version 100 and a page count of 13, followed by 13 copies of the page
    // written above.
    Bytes keyboard = Written([](CArchive& ar) { ar << std::uint32_t{100} << std::uint32_t{13}; });
    for (int i = 0; i < 13; ++i) keyboard.insert(keyboard.end(), page.begin(), page.end());
    keyboard.push_back(0x5A);  // what follows the keyboard still reads where it stands
    CTarnKeyboard tarn;
    std::uint8_t after = 0;
    // The byte read after Serialize is only 0x5A if all 13 stored pages were consumed, including
    // pages beyond those the keyboard keeps.
    ASSERT_TRUE(LoadArchive(keyboard, [&](CArchive& ar) {
        tarn.Serialize(ar);
        ar >> after;
    }));
    EXPECT_EQ(tarn.m_pages[11].m_firstName, "First");
    EXPECT_EQ(after, 0x5A);
}

TEST(FamilyKeyboards, AVersion100VmKeyHasNoDefaultFlagAndKeysLoadInNumberOrder)
{
    const Bytes old = Written([](CArchive& ar) {
        // A version 100 key is six 16-bit fields followed by a 32-bit data word and the text. Key
        // number 9 comes first and image id 5 comes last.
        ar << std::uint32_t{100};
        for (const std::uint16_t field : {std::uint16_t{9}, std::uint16_t{1}, std::uint16_t{2}, std::uint16_t{3},
                                          std::uint16_t{4}, std::uint16_t{5}})
            ar << field;
        ar << std::uint32_t{6} << std::string_view("x");
    });
    CVmKey key;
    key.m_useDefault = 1;
    ASSERT_TRUE(Load(old, key));
    EXPECT_EQ(key.m_keyNo, 9);
    EXPECT_EQ(key.m_imageId, 5);
    EXPECT_EQ(key.m_data, 6u);
    EXPECT_EQ(key.m_text, "x");

    // Stored out of order, the keyboard keeps them sorted by number.
    CVmKeyboard unsorted;
    CVmKey high;
    high.m_keyNo = 80;
    CVmKey low;
    low.m_keyNo = 3;
    std::vector<std::unique_ptr<CVmKey>> keys;
    keys.push_back(std::make_unique<CVmKey>(high));
    keys.push_back(std::make_unique<CVmKey>(low));
    const Bytes stored = Written([&](CArchive& ar) {
        // A version 101 keyboard is the key list, written here with high before low, followed by
        // one more key record.
        ar << std::uint32_t{101};
        SerializeObjectList(ar, keys);
        CVmKey().Serialize(ar);
    });
    ASSERT_TRUE(Load(stored, unsorted));
    ASSERT_EQ(unsorted.GetKeys().size(), 2u);
    // Key 3 sits at index 0 even though it was stored second, so loading sorts the keys by number.
    EXPECT_EQ(unsorted.GetKeys()[0].m_keyNo, 3);
}

TEST(FamilyKeyboards, SettingAKeyReplacesTheKeyOfItsNumber)
{
    CVmKeyboard keyboard;
    for (const std::uint16_t number : {std::uint16_t{5}, std::uint16_t{1}, std::uint16_t{5}, std::uint16_t{3}}) {
        CVmKey key;
        key.m_keyNo = number;
        // Data is number * 10 plus the current key count, which gives 50, 11, 52, 32. Because the
        // second key 5 replaces the first, the count stays at 2 when key 3 arrives.
        key.m_data = number * 10u + static_cast<std::uint32_t>(keyboard.GetKeys().size());
        keyboard.SetKey(key);
    }
    ASSERT_EQ(keyboard.GetKeys().size(), 3u);
    EXPECT_EQ(keyboard.GetKeys()[2].m_data, 52u);  // the second key 5 replaced the first
    // RemoveKey works by key number, and Find returns null for a number that is not there.
    keyboard.RemoveKey(3);
    EXPECT_EQ(keyboard.Find(3), nullptr);
}

TEST(FamilyKeyboards, AListKeepsItsKeyboardsByScale)
{
    FamilyKeyboards lists;
    auto memo = std::make_unique<CMemoKeyboard>(MarketTaiwan);
    memo->m_keys[0] = 5;
    // The list keeps the keyboard under scale 12. After the reload it still has 56 keys, so the
    // stored key count comes back, not one chosen by the default constructor.
    lists.memo.SetKeyboard(12, std::move(memo));
    CMemoKeyboardList back;
    ASSERT_TRUE(Load(Stored(lists.memo), back));
    ASSERT_NE(back.Find(12), nullptr);
    EXPECT_EQ(back.Find(12)->m_keys.size(), 56u);
    EXPECT_EQ(back.Find(12)->m_keys[0], 5u);
}

TEST(VmKeySetup, KeepsItsColoursAndBothMapsOfKeyTypes)
{
    CVmKeySetup setup;
    setup.m_colours[15] = 0x123456;
    setup.m_colourNames[15] = "Teal";
    // The second argument is the scale code and the map key is the type, as the lookups below
    // show: type 2 gives 20, and code 10 gives type 1.
    setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 10, 1);
    setup.m_keyTypes[2] = std::make_unique<CVmKeyType>("Tare", 20, 2);
    setup.m_scaleCodes[30] = std::make_unique<CVmKeyType>("Clear", 30, 0);
    const CVmKeySetup back = RoundTrip(setup);
    EXPECT_EQ(back.m_colours[15], 0x123456u);
    EXPECT_EQ(back.m_colourNames[15], "Teal");
    ASSERT_EQ(back.m_keyTypes.size(), 2u);
    EXPECT_EQ(*back.m_keyTypes.at(2), CVmKeyType("Tare", 20, 2));
    EXPECT_EQ(*back.m_scaleCodes.at(30), CVmKeyType("Clear", 30, 0));

    // Both lookups give 0 when nothing matches, as type 3 and code 99 show.
    EXPECT_EQ(back.ScaleCodeOfType(2), 20);
    EXPECT_EQ(back.ScaleCodeOfType(3), 0);
    EXPECT_EQ(back.TypeOfScaleCode(10), 1);
    EXPECT_EQ(back.TypeOfScaleCode(99), 0);

    // A copy owns its own key types.
    CVmKeySetup copy(setup);
    // The change goes through the copy's own unique_ptr. The original stays "PLU", so copying the
    // setup duplicates the key types behind the pointers.
    copy.m_keyTypes.at(1)->m_name = "Changed";
    EXPECT_EQ(setup.m_keyTypes.at(1)->m_name, "PLU");
}

TEST(VmKeySetup, AVersion100SetupHolds15Colours)
{
    const Bytes old = Written([](CArchive& ar) {
        // Version 100 stores 15 colour and name pairs, then an empty count for each of the two
        // maps.
        ar << std::uint32_t{100};
        for (std::uint32_t i = 0; i < 15; ++i) ar << i << std::string_view("c");
        ar.WriteCount(0);
        ar.WriteCount(0);
    });
    CVmKeySetup setup;
    ASSERT_TRUE(Load(old, setup));
    EXPECT_EQ(setup.m_colours[14], 14u);
    // The sixteenth colour, which is absent from that form, gets white and the name "Color 16".
    EXPECT_EQ(setup.m_colours[15], 0xFFFFFFu);
    EXPECT_EQ(setup.m_colourNames[15], "Color 16");
}

TEST(VmKeySetup, TellsWhichMeaningsTakeData)
{
    // Meanings 0 to 87 are checked, and only these nine take data.
    for (std::uint16_t meaning = 0; meaning < 88; ++meaning) {
        const bool data = meaning == 1 || meaning == 2 || meaning == 3 || meaning == 4 || meaning == 8 ||
                          meaning == 11 || meaning == 52 || meaning == 69 || meaning == 70;
        EXPECT_EQ(TypeTakesData(meaning), data) << meaning;
    }
}

TEST(VmKeys, BlankKeysAndCoveredSlots)
{
    CVmKey key;
    EXPECT_TRUE(IsVmKeyBlank(key));
    key.m_text = "abc";
    key.m_size = 4;
    // Text "abc" with size 4 still counts as blank. Each single change below, made to a default
    // key, makes the key not blank.
    EXPECT_TRUE(IsVmKeyBlank(key));
    for (auto change : std::vector<std::function<void(CVmKey&)>>{
             [](CVmKey& k) { k.m_text = "abcd"; }, [](CVmKey& k) { k.m_size = 2; },
             [](CVmKey& k) { k.m_background = 1; }, [](CVmKey& k) { k.m_textColour = 1; },
             [](CVmKey& k) { k.m_type = 1; }}) {
        CVmKey changed;
        change(changed);
        EXPECT_FALSE(IsVmKeyBlank(changed));
    }
    CVmKey untyped;
    untyped.m_type = CVmKey::kNoType;
    untyped.m_background = 3;
    // With m_type at kNoType, a background colour alone does not stop the key counting as blank.
    EXPECT_TRUE(IsVmKeyBlank(untyped));

    VmPageSizes sizes{};
    sizes[0] = 1;   // double: covers 1, 8 and 9
    sizes[14] = 2;  // double width: covers 15
    sizes[7] = 1;   // last column: covers 15, never 8 (the next row's first slot)
    // Every slot not listed is uncovered, including slots 0, 7 and 14 that have sizes of their
    // own.
    for (std::size_t slot = 0; slot < sizes.size(); ++slot) {
        const bool covered = slot == 1 || slot == 8 || slot == 9 || slot == 15;
        EXPECT_EQ(IsSlotCovered(sizes, slot), covered) << slot;
    }
}

}  // namespace
}  // namespace varnel
