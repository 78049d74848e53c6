// "Key Template Settings" without windows, over a real PLU database with its message tables: the
// functions offered and locked, descriptions, "Select...", the checks OK makes, the join and texts.
#include "keyboards/edit/KeyTemplateSettingsForm.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "scaledata/ExMsgTb.h"
#include "support/RecordingPrompt.h"
#include "support/ScaleDataRegistration.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

using Form = KeyTemplateSettingsForm;
// Table numbers in m_database for extra messages, coupons and comments, which AddMessage fills.
constexpr std::uint16_t kExtraMessages = 4;
constexpr std::uint16_t kCoupons = 8;
constexpr std::uint16_t kComments = 70;

class KeyTemplateSettingsFormTest : public ::testing::Test, protected ScaleDataRegistration {
protected:
    KeyTemplateSettingsFormTest()
    {
        m_database.CreateAllTables();
        // Each listed function is available under its own code on every type, so the offered lists
        // follow this set.
        for (const std::uint16_t meaning : {1, 2, 4, 5, 7, 8, 19, 22, 24, 29, 38, 45})
            for (auto& table : m_keyTypes.m_tables) table[meaning] = static_cast<std::uint8_t>(meaning);
        // 22 is removed from type 6 alone, which lets the tests lock a key whose upper function
        // the type refuses.
        m_keyTypes.m_tables[CKeyTypeDef::Type6][22] = 0;  // not on type 6
        // Units lb, kg and each have data 0, 1 and 2, so a unit key's data picks an entry here.
        CLabProp& unit = m_frame.AddFieldDef(FieldDefMap::Plu, 1028);
        unit.AddValue(std::make_unique<CPropValue>("lb", 0));
        unit.AddValue(std::make_unique<CPropValue>("kg", 1));
        unit.AddValue(std::make_unique<CPropValue>("each", 2));
        CLabProp& tare = m_frame.AddFieldDef(FieldDefMap::Plu, 1010);
        tare.m_max = 9999;
        // PLU 12 is the only PLU with a name, so any other number is described by its number.
        AddPlu(12, "Ribeye");
        AddMessage(kExtraMessages, 3, "Grass fed");
        AddMessage(kCoupons, 4, "Two for one");
        AddMessage(kComments, 4, "Keep chilled");
    }

    void AddPlu(std::uint32_t number, const char* name)
    {
        // GetOrAddRecord returns the base record type, and the cast gives nullptr, failing the
        // test, if it is not a PLU record.
        auto* plu = dynamic_cast<CPluDefRec*>(m_database.GetPluTable()->GetOrAddRecord(number, 264));
        ASSERT_NE(plu, nullptr);
        plu->Set(PluCol::Name, name);
    }
    void AddMessage(std::uint16_t tableNo, std::uint32_t number, const char* name)
    {
        auto& table = dynamic_cast<CExMsgTb&>(*m_database.GetTable(tableNo));
        // The record is created at its largest size and then stored with the size CalcDataSize
        // gives once name and text are set. The text is the name behind a three-byte escape.
        auto row = table.CreateRecord(CExMsgRec::kMaxSize);
        auto& message = dynamic_cast<CExMsgRec&>(*row);
        message.SetName(name);
        message.SetText(std::string("\x1B" "C0") + name);
        const std::uint16_t size = message.CalcDataSize();
        ASSERT_TRUE(table.AddRecord(number, size, std::move(row)));
    }

    // The key of both levels' functions and data, on a keyboard of `sysType`.
    Form& Open(std::uint16_t upperType, std::uint32_t upperData, std::uint16_t lowerType = 0,
               std::uint32_t lowerData = 0, std::uint16_t sysType = 8, bool isDefault = false)
    {
        // Both levels get the given function and data, and the deciding type and the key's own
        // type are the same sysType.
        Form::Key key;
        key.upper.m_type = static_cast<std::uint8_t>(upperType);
        key.upper.m_data = upperData;
        key.lower.m_type = static_cast<std::uint8_t>(lowerType);
        key.lower.m_data = lowerData;
        key.isDefault = isDefault;
        key.decidingSysType = sysType;
        key.ownSysType = sysType;
        key.previewWidth = 1000;
        key.previewHeight = 800;
        // emplace destroys the previous sources and form and builds new ones in the same storage,
        // so a Form& from an earlier Open now refers to the new form. Each test therefore finishes
        // with a form before opening the next.
        m_sources.emplace(KeyTemplateSources{m_frame.m_setup, m_database.GetPluTable(), &m_database, FieldDefSet(m_frame)});
        m_form.emplace(key, m_keyTypes, *m_sources, m_pickers);
        return *m_form;
    }
    std::vector<std::string> FunctionNames(const Form& form)
    {
        std::vector<std::string> names;
        // Turns the offered function codes into their display names, in the form's order.
        for (const std::uint16_t function : form.GetFunctions()) names.emplace_back(form.GetFunctionName(function));
        return names;
    }

    TestMainFrame m_frame;
    RecordingPrompt m_prompt;
    CPluDatabase m_database;
    CKeyTypeDef m_keyTypes;
    KeyDataPickers m_pickers;
    std::optional<KeyTemplateSources> m_sources;
    std::optional<Form> m_form;
};

TEST_F(KeyTemplateSettingsFormTest, OffersTheDecidingTypesFunctionsAndLocksThemForARefusedUpperOrTheDefaultKey)
{
    Form& form = Open(1, 12, 99, 0, 6);
    // On type 6 the list is None plus the eleven set-up functions left once 22 is removed.
    EXPECT_EQ(FunctionNames(form), (std::vector<std::string>{"None", "PLU", "Tare", "% Discount", "Extra Message",
                                                             "Coupon", "Operator ID", "Extra Msg. #2", "Logo #1",
                                                             "Unit", "Bar Code Print", "Cassette No."}));
    EXPECT_TRUE(form.UsesFunctions());
    EXPECT_EQ(form.GetFunctionEntry(Form::Upper), 1U);
    EXPECT_EQ(form.GetFunctionEntry(Form::Lower), 0U);  // not offered: the first entry, which OK takes
    EXPECT_EQ(form.GetDataText(Form::Upper), "12");

    // 22 is not offered on type 6, so the whole key is locked.
    Form& refused = Open(22, 7, 0, 0, 6);
    EXPECT_FALSE(refused.UsesFunctions());
    EXPECT_TRUE(refused.GetFunctions().empty());
    for (const Form::Level level : {Form::Upper, Form::Lower}) {
        EXPECT_FALSE(refused.IsDataEnabled(level));
        EXPECT_FALSE(refused.IsSelectEnabled(level));
        EXPECT_FALSE(refused.IsCopyEnabled(level));
    }
    EXPECT_TRUE(refused.OnOK());
    EXPECT_EQ(refused.GetKey(Form::Upper).m_type, 22);  // kept as it was

    Form::Key key;
    key.upper.m_linkKey = 1;
    key.isDefault = true;
    // A default key with a join and no PLU table or database offers no functions, drops the join
    // and refuses a new one.
    m_sources.emplace(KeyTemplateSources{m_frame.m_setup, nullptr, nullptr, FieldDefSet(m_frame)});
    Form defaultKey(key, m_keyTypes, *m_sources, m_pickers);
    EXPECT_FALSE(defaultKey.UsesFunctions());
    EXPECT_FALSE(defaultKey.IsDoubleKeyEnabled());
    EXPECT_EQ(defaultKey.GetKey(Form::Upper).m_linkKey, 0);
    defaultKey.SetDoubleKey(true);
    EXPECT_EQ(defaultKey.GetKey(Form::Upper).m_linkKey, 0);
}

TEST_F(KeyTemplateSettingsFormTest, DescribesEachFunctionFromItsData)
{
    struct Case {
        std::uint16_t function;
        std::uint32_t data;
        std::uint16_t sysType;
        std::uint16_t market;
        const char* description;
    };
    // A numbered record with a name shows that name, an unnamed number shows a No. text, and data
    // 0 shows nothing. In the remaining cases the function's own name is shown.
    const Case cases[] = {
        {0, 5, 8, MarketUsa, ""},
        {1, 12, 8, MarketUsa, "Ribeye"},
        {1, 13, 8, MarketUsa, "PLU No. 13"},
        {1, 0, 8, MarketUsa, ""},
        {5, 3, 8, MarketUsa, "Grass fed"},
        {5, 9, 8, MarketUsa, "Message No. 9"},
        {5, 3, 6, MarketUsa, "Extra Message"},
        {5, 3, 8, MarketThailand, "Extra Message"},
        {5, 0, 8, MarketUsa, ""},
        {7, 4, 8, MarketUsa, "Two for one"},
        {7, 4, 8, MarketAustralia, "Keep chilled"},  // the comments take the coupons' place there
        {19, 3, 6, MarketUsa, "Message No. 3"},
        {22, 7, 8, MarketUsa, "Store Name 7"},
        {2, 50, 8, MarketUsa, "Tare"},
    };
    for (const Case& c : cases) {
        // The market is set before Open, so the new form's sources see it.
        m_frame.m_setup.m_market = c.market;
        EXPECT_EQ(Open(c.function, c.data, 0, 0, c.sysType).GetDescription(Form::Upper), c.description)
            << c.function << " " << c.data;
    }
    Form& form = Open(1, 12);
    // Changing the data text updates the description at once, and PLU 13 has no record.
    form.SetDataText(Form::Upper, "13");
    EXPECT_EQ(form.GetDescription(Form::Upper), "PLU No. 13");
    form.ChooseFunction(Form::Upper, 0);  // "None" too takes its code
    EXPECT_EQ(form.GetDescription(Form::Upper), "");
    EXPECT_FALSE(form.IsDataEnabled(Form::Upper));
}

TEST_F(KeyTemplateSettingsFormTest, SelectWorksWhereTheTypeAndMarketAllowAndAsksTheRightList)
{
    struct Case {
        std::uint16_t function;
        std::uint16_t sysType;
        std::uint16_t market;
        bool enabled;
    };
    // Select is enabled for PLUs and for function 8 on type 2 here. Extra messages allow it on
    // type 8 except in Thailand, where only type 12 allows it. Function 22 allows it on types 8
    // and 12 only, and Tare has no list.
    const Case cases[] = {
        {1, 6, MarketUsa, true},        {8, 2, MarketUsa, true},       {5, 6, MarketUsa, false},
        {5, 8, MarketUsa, true},        {5, 8, MarketThailand, false}, {5, 12, MarketThailand, true},
        {22, 8, MarketUsa, true},       {22, 12, MarketUsa, true},     {22, 2, MarketUsa, false},
        {2, 8, MarketUsa, false},
    };
    for (const Case& c : cases) {
        m_frame.m_setup.m_market = c.market;
        EXPECT_EQ(Open(c.function, 1, 0, 0, c.sysType).IsSelectEnabled(Form::Upper), c.enabled)
            << c.function << " on " << c.sysType << " in " << c.market;
    }

    std::vector<std::string> asked;
    // Each picker records its arguments: the PLU picker returns 12, the message picker cancels and
    // the store picker returns 3.
    m_pickers.plu = [&](std::uint32_t current) -> std::optional<std::uint32_t> {
        asked.push_back("plu " + std::to_string(current));
        return 12;
    };
    m_pickers.message = [&](std::uint32_t type, std::uint32_t current) -> std::optional<std::uint32_t> {
        asked.push_back("message " + std::to_string(type) + " " + std::to_string(current));
        return std::nullopt;
    };
    m_pickers.store = [&](std::uint32_t current) -> std::optional<std::uint32_t> {
        asked.push_back("store " + std::to_string(current));
        return 3;
    };
    m_frame.m_setup.m_market = MarketAustralia;
    // The upper level is PLU 40, and the lower is coupon function 7 with data 5.
    Form& plu = Open(1, 40, 7, 5);
    plu.Select(Form::Upper);
    EXPECT_EQ(plu.GetDataText(Form::Upper), "12");
    EXPECT_EQ(plu.GetDescription(Form::Upper), "Ribeye");
    plu.Select(Form::Lower);
    EXPECT_EQ(plu.GetDataText(Form::Lower), "5");  // cancelled
    m_frame.m_setup.m_market = MarketUsa;
    Form& coupon = Open(7, 2, 22, 9);
    coupon.Select(Form::Upper);
    coupon.Select(Form::Lower);
    EXPECT_EQ(coupon.GetDataText(Form::Lower), "3");
    // The coupon function asks message list 11 in Australia and list 1 in the USA, and the store
    // picker gets the lower key's 9.
    EXPECT_EQ(asked, (std::vector<std::string>{"plu 40", "message 11 5", "message 1 2", "store 9"}));
}

TEST_F(KeyTemplateSettingsFormTest, OkChecksEachFunctionsDataAndKeepsTheDialogOnARefusal)
{
    struct Case {
        std::uint16_t function;
        const char* data;
        std::uint16_t sysType;
        std::uint16_t market;
        MessageId refusal;  // 0: taken
    };
    const Case cases[] = {
        {4, "100", 8, MarketNewZealand, 61248}, {4, "99", 8, MarketNewZealand, 0},
        {4, "999", 6, MarketUsa, 0},           {4, "1000", 6, MarketUsa, 61248},
        {4, "100", 2, MarketUsa, 61248},       {38, "6", 8, MarketUsa, 61377},
        {38, "5", 8, MarketUsa, 0},            {45, "15", 8, MarketUsa, 0},
        {45, "16", 8, MarketUsa, 61377},       {8, "100", 8, MarketUsa, 61377},
        {22, "9999", 8, MarketUsa, 0},         {22, "10000", 8, MarketUsa, 61377},
        {24, "999", 8, MarketUsa, 0},          {24, "999", 12, MarketUsa, 61377},
        {2, "9999", 8, MarketUsa, 0},          {2, "10000", 8, MarketUsa, 61377},
        {5, "3", 8, MarketUsa, 0},             {5, "100", 8, MarketUsa, 61377},
        {1, "999999", 8, MarketUsa, 61252},    {1, "1000000", 8, MarketUsa, 61377},
        {1, "x1", 8, MarketUsa, 61236},        {2, "-1", 8, MarketUsa, 61377},
        {2, " 12abc", 8, MarketUsa, 0},
        {1, "000000012", 8, MarketUsa, 0},  // pasted past the eight digits: PLU 12 whole, not PLU 1
    };
    for (const Case& c : cases) {
        m_frame.m_setup.m_market = c.market;
        Form& form = Open(c.function, 0, 0, 0, c.sysType);
        form.SetDataText(Form::Upper, c.data);
        m_prompt.m_ids.clear();
        // Queuing No means a question, such as the one for a PLU that does not exist, refuses
        // rather than accepts.
        m_prompt.QueueAnswer(MessageAnswer::No);
        const bool taken = form.OnOK();
        EXPECT_EQ(taken, c.refusal == 0) << c.function << " " << c.data;
        EXPECT_EQ(m_prompt.m_ids, c.refusal == 0 ? std::vector<MessageId>{} : std::vector<MessageId>{c.refusal})
            << c.function << " " << c.data;
        // A refusal names the upper level and leaves the stored data at 0.
        if (!taken) {
            EXPECT_EQ(form.GetRefusedLevel(), Form::Upper);
            EXPECT_EQ(form.GetKey(Form::Upper).m_data, 0U);
        }
    }
}

TEST_F(KeyTemplateSettingsFormTest, OkStoresTheFunctionsAndDataOfBothLevels)
{
    // A PLU key with data 0 is no PLU key.
    Form& none = Open(1, 12);
    // Data 0 on a PLU key stores the key as function 0.
    none.SetDataText(Form::Upper, "0");
    ASSERT_TRUE(none.OnOK());
    EXPECT_EQ(none.GetKey(Form::Upper).m_type, 0);

    // A missing PLU is taken once the user says so; the unit comes from its list, and the lower
    // PLU is read from its edit and checked.
    Form& form = Open(29, 1, 1, 12);
    // Function 29 shows a unit list instead of a data edit, with kg selected for data 1.
    ASSERT_TRUE(form.ShowsUnits(Form::Upper));
    EXPECT_FALSE(form.IsDataEnabled(Form::Upper));
    EXPECT_EQ(form.GetUnitEntry(Form::Upper), 1U);
    // Entry 2, each, becomes data 2 on OK.
    form.ChooseUnit(Form::Upper, 2);
    form.SetDataText(Form::Lower, "77");
    // PLU 77 does not exist, so OK asks with 61252, and No refuses the lower level.
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61252});
    EXPECT_EQ(form.GetRefusedLevel(), Form::Lower);
    EXPECT_EQ(form.GetKey(Form::Upper).m_data, 1U);  // nothing is stored while a level is refused
    // Yes takes the missing PLU, and both levels are stored together.
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(form.GetKey(Form::Upper).m_type, 29);
    EXPECT_EQ(form.GetKey(Form::Upper).m_data, 2U);
    EXPECT_EQ(form.GetKey(Form::Lower).m_type, 1);
    EXPECT_EQ(form.GetKey(Form::Lower).m_data, 77U);

    // A function that takes no data on the type keeps none.
    Form& logout = Open(38, 4, 0, 0, 6);
    // Function 38 on type 6 takes no data, so the 4 it opened with is cleared.
    ASSERT_TRUE(logout.OnOK());
    EXPECT_EQ(logout.GetKey(Form::Upper).m_data, 0U);
}

TEST_F(KeyTemplateSettingsFormTest, TextsCopiesSplitAndJoin)
{
    Form& form = Open(1, 12, 22, 7);
    // Key texts are cut to 38 characters, and CopyDescription puts the level's description into
    // its text.
    form.SetKeyText(Form::Upper, std::string(45, 'x'));
    EXPECT_EQ(form.GetKey(Form::Upper).m_keyText.size(), 38U);
    form.CopyDescription(Form::Upper);
    EXPECT_EQ(form.GetKey(Form::Upper).m_keyText, "Ribeye");

    // The lower level's copy button, its face and the split drawing stay off until the key is
    // split.
    EXPECT_FALSE(form.IsCopyEnabled(Form::Lower));
    EXPECT_FALSE(form.IsLowerFaceEnabled());
    EXPECT_FALSE(form.IsDrawSplitEnabled());
    form.SetSplit(true);
    EXPECT_TRUE(form.IsCopyEnabled(Form::Lower));
    EXPECT_TRUE(form.IsDrawSplitEnabled());
    form.CopyDescription(Form::Lower);
    EXPECT_EQ(form.GetKey(Form::Lower).m_keyText, "Store Name 7");

    // The join direction waits for the double key. A direction chosen before it has no effect, and
    // the key then joins to the right as 1.
    EXPECT_FALSE(form.IsJoinDirectionEnabled());
    form.SetJoinDirection(2);
    EXPECT_EQ(form.GetKey(Form::Upper).m_linkKey, 0);
    form.SetDoubleKey(true);
    EXPECT_EQ(form.GetKey(Form::Upper).m_linkKey, 1);
    // Choosing below (2) while joined and then unjoining keeps the choice for the next join.
    form.SetJoinDirection(2);
    form.SetDoubleKey(false);
    EXPECT_EQ(form.GetKey(Form::Upper).m_linkKey, 0);
    form.SetDoubleKey(true);
    EXPECT_EQ(form.GetKey(Form::Upper).m_linkKey, 2);  // "Below" stays chosen

    // The font's size 280 is stored as 14, the weight is kept as given, and italic and strike-out
    // are stored as 1. The face name is cut to 31 characters, and the colour passed alongside is
    // stored.
    form.SetFont(Form::Lower, KeyFont{280, 700, true, false, true, 0, std::string(40, 'F')}, 0x123456);
    const CKbdKey& lower = form.GetKey(Form::Lower);
    EXPECT_EQ(lower.m_fontSize, 14);
    EXPECT_EQ(lower.m_fontWeight, 700);
    EXPECT_EQ(lower.m_isItalic, 1);
    EXPECT_EQ(lower.m_isStrikeOut, 1);
    EXPECT_EQ(lower.m_faceName.size(), 31U);
    EXPECT_EQ(lower.m_charColor, 0x123456U);
}

}  // namespace
}  // namespace varnel::test
