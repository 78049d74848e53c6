/*
 * Tests the preset key setup form, which takes a CVmKeySetup holding key types by meaning and
 * scale codes by code and shows each as lines sorted by scale code. Edits, stores and deletes
 * address an entry by its position in those lines. Each store returns where the entry lands after
 * sorting, and GetSetup rebuilds the maps from the lists.
 */
#include "keyboards/VmPresetKeySetupForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

using Lines = std::vector<std::string>;

// Meanings 1 and 8 share scale code 20, and the scale codes go in out of order, so the lines have
// to sort them.
CVmKeySetup SetupWithTypes()
{
    CVmKeySetup setup;
    setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 20, 1);
    setup.m_keyTypes[2] = std::make_unique<CVmKeyType>("Tare", 5, 2);
    setup.m_keyTypes[8] = std::make_unique<CVmKeyType>("Operator", 20, 8);
    setup.m_scaleCodes[7] = std::make_unique<CVmKeyType>("Clear", 7, 0);
    setup.m_scaleCodes[3] = std::make_unique<CVmKeyType>("Print", 3, 0);
    return setup;
}

TEST(VmPresetKeySetupForm, ListsShowTypesByScaleCodeEqualCodesInMeaningOrder)
{
    const VmPresetKeySetupForm form(SetupWithTypes());
    EXPECT_EQ(form.GetKeyTypeLines(), (Lines{"005  Tare", "020  PLU", "020  Operator"}));
    EXPECT_EQ(form.GetScaleCodeLines(), (Lines{"003  Print", "007  Clear"}));
}

TEST(VmPresetKeySetupForm, ATypeEditedIntoAnotherMeaningMovesThereReplacingWhatWasStored)
{
    VmPresetKeySetupForm form(SetupWithTypes());
    VmKeyTypeForm edited = form.EditKeyType(1);  // PLU
    EXPECT_EQ(edited.GetMeaning(), 1);
    EXPECT_EQ(edited.GetScaleCode(), 20);
    edited.SetMeaning(2);
    edited.SetName("Weight");
    // Position 1 is PLU; storing it under meaning 2 removes key 1 and overwrites Tare at key 2,
    // which leaves two types.
    EXPECT_EQ(form.StoreKeyType(1, edited), 0u);  // equal codes: meaning 2 before 8
    EXPECT_EQ(form.GetKeyTypeLines(), (Lines{"020  Weight", "020  Operator"}));
    const CVmKeySetup stored = form.GetSetup();
    EXPECT_EQ(stored.m_keyTypes.count(1), 0u);
    EXPECT_EQ(*stored.m_keyTypes.at(2), CVmKeyType("Weight", 20, 2));

    // The same meaning is updated in place; a new type is added under its own.
    edited = form.EditKeyType(0);
    ASSERT_TRUE(edited.SetScaleCode(1));
    EXPECT_EQ(form.StoreKeyType(0, edited), 0u);
    // Void is listed under code 30, after codes 1 and 20, so its position is 2.
    EXPECT_EQ(form.StoreKeyType(std::nullopt, VmKeyTypeForm("Void", 13, 30)), 2u);
    EXPECT_EQ(form.GetKeyTypeLines(), (Lines{"001  Weight", "020  Operator", "030  Void"}));
    // Position 1 is now Operator, so meaning 8 leaves the stored setup.
    form.DeleteKeyType(1);
    EXPECT_EQ(form.GetSetup().m_keyTypes.count(8), 0u);
}

TEST(VmPresetKeySetupForm, SecondListEntriesTakeTheirPlaceAndOkKeysThemByCode)
{
    VmPresetKeySetupForm form(SetupWithTypes());
    // Print at 3 and Clear at 7 come before it, which gives position 2.
    EXPECT_EQ(form.StoreScaleCode(std::nullopt, CPropValue("Total", 7)), 2u);  // after the other 7
    // Position 0 is Print at 3; with code 9 it moves to the end.
    EXPECT_EQ(form.StoreScaleCode(0, CPropValue("Print2", 9)), 2u);
    EXPECT_EQ(form.GetScaleCodeLines(), (Lines{"007  Clear", "007  Total", "009  Print2"}));
    EXPECT_EQ(form.EditScaleCode(2), CPropValue("Print2", 9));
    form.DeleteScaleCode(0);
    // Once Clear is deleted, each code is held only once, and the stored map keys Total and Print2
    // by their codes 7 and 9.
    const CVmKeySetup stored = form.GetSetup();
    ASSERT_EQ(stored.m_scaleCodes.size(), 2u);
    EXPECT_EQ(stored.m_scaleCodes.at(7)->m_name, "Total");
    EXPECT_EQ(stored.m_scaleCodes.at(9)->m_name, "Print2");
}

TEST(VmPresetKeySetupForm, NamesAreCutAndCodesKeptInRange)
{
    VmPresetKeySetupForm form{CVmKeySetup()};
    // Colour names are cut to 20 characters, while the colour value is kept as given.
    form.SetColourName(15, std::string(25, 'n'));
    form.SetColour(15, 0x0000FF);
    EXPECT_EQ(form.GetSetup().m_colourNames[15], std::string(20, 'n'));
    EXPECT_EQ(form.GetSetup().m_colours[15], 0x0000FFu);

    // A blank type form cannot be accepted. Names are cut to 30 characters and scale codes above
    // 255 are refused. A meaning of 88 keeps the form unacceptable, while 87 is accepted.
    VmKeyTypeForm type;
    EXPECT_FALSE(type.CanAccept());
    type.SetName(std::string(31, 'x'));
    EXPECT_EQ(type.GetName().size(), 30u);
    EXPECT_FALSE(type.SetScaleCode(256));
    EXPECT_TRUE(type.SetScaleCode(255));
    type.SetMeaning(88);
    EXPECT_FALSE(type.CanAccept());
    type.SetMeaning(87);
    EXPECT_TRUE(type.CanAccept());
}

}  // namespace
}  // namespace varnel
