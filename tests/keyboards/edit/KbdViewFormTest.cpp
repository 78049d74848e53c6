// The keyboard layout editor without windows: loading a keyboard in the grid of its scale, moving
// the focus, joins, drops, editing and deleting keys, copy and paste, templates, the text export, the
// zoom and saving.
#include "keyboards/edit/KbdViewForm.h"

#include "keyboards/KeyTypeDef.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTemplate.h"
#include "platform/FileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/KeyboardTemplateWriter.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace varnel::test {
namespace {

using Nav = KbdNavigation;

// Fixture that stands in for everything around the editor: the stored keyboards, key type
// definitions, default layouts per type and scale families per keyboard number. It also holds the
// answer to the type question and hooks that record what was asked, queued and deleted. A switch
// decides whether the site save works, and a recording prompt and a palette complete it.
class KbdViewFormTest : public ::testing::Test {
protected:
    KbdViewSite Site()
    {
        // The lambdas capture this and read the members each time they run, so changing
        // m_families, m_answer or m_siteSaves affects even a form built earlier. The layout lookup
        // returns a reference into m_layouts, whose operator[] creates an empty layout for a type
        // not yet there.
        return KbdViewSite{m_keyboards,
                           m_keyTypes,
                           [this](std::uint16_t sysType) -> CKeyboard& { return m_layouts[sysType]; },
                           [this](std::uint16_t number) -> std::optional<std::uint16_t> {
                               // A number with no family entry gives nullopt.
                               const auto found = m_families.find(number);
                               if (found == m_families.end()) return std::nullopt;
                               return found->second;
                           },
                           m_generalType,
                           0,
                           [this](std::uint16_t proposed) {
                               // Every proposed type is recorded; returning an unset m_answer is
                               // how a test cancels the question.
                               m_asked.push_back(proposed);
                               return m_answer;
                           },
                           [this](std::uint16_t number) {
                               // Queuing for the scales always succeeds here, and tests check only
                               // which numbers arrived.
                               m_queued.push_back(number);
                               return true;
                           },
                           [this] { return m_siteSaves; },
                           [this](std::uint16_t number) {
                               m_deleted.push_back(number);
                               return true;
                           },
                           FieldDefSet(m_frame),
                           &m_palette};
    }
    // A loaded keyboard of the given type (stored under number 1, no scale of its own).
    KbdViewForm Loaded(std::uint16_t sysType)
    {
        // Number 1 is overwritten on each call, so each form starts from an empty keyboard of the
        // given type. EXPECT is used because gtest's ASSERT cannot be used in a function that
        // returns a value.
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = sysType;
        m_keyboards.SetKeyboard(1, std::move(keyboard));
        KbdViewForm form(Site(), {std::nullopt, 1});
        EXPECT_TRUE(form.Load());
        return form;
    }
    // Every key gets the text Beef, which lets tests see the face travel with drops, copies and
    // pastes. Link 0 means no join; in the tests below, 1 joins to the right and 2 joins
    // downwards.
    static CKbdKey KeyOf(std::uint8_t type, std::uint32_t data, std::uint16_t link = 0)
    {
        CKbdKey key;
        key.m_type = type;
        key.m_data = data;
        key.m_linkKey = link;
        key.m_keyText = "Beef";
        return key;
    }
    // TakeEditedKey acts on the focused key, so the focus is set first.
    static void Edit(KbdViewForm& form, std::size_t position, const CKbdKey& upper, const CKbdKey& lower)
    {
        form.SetFocus(position);
        form.TakeEditedKey(upper, lower);
    }

    RecordingPrompt m_prompt;
    TestMainFrame m_frame;
    // Value-initialised, so every colour is zero until a test sets one.
    KeyPalette m_palette{};
    CKeyboardList m_keyboards;
    SharedValue<CKeyTypeDef> m_keyTypes;
    std::map<std::uint16_t, CKeyboard> m_layouts;
    std::map<std::uint16_t, std::uint16_t> m_families;
    std::uint16_t m_generalType = 0;
    std::optional<std::uint16_t> m_answer;
    std::vector<std::uint16_t> m_asked;
    std::vector<std::uint16_t> m_queued;
    std::vector<std::uint16_t> m_deleted;
    // Saves succeed unless a test turns this off.
    bool m_siteSaves = true;
};

TEST_F(KbdViewFormTest, AKeyboardTakesTheGridThatServesItsScale)
{
    struct Case {
        std::uint16_t family;
        std::uint16_t stored;
        std::uint16_t shown;
    };
    // Families 4 and 5 are served by type 0, 10 by type 8; a type-12 scale keeps the keyboard's.
    for (const Case c : {Case{4, 6, 0}, Case{5, 6, 0}, Case{10, 6, 8}, Case{12, 6, 6}, Case{2, 0, 2}}) {
        // Family 2 shows type 2 even though 0 is stored, so there the family decides; only family
        // 12 keeps what the keyboard holds.
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = c.stored;
        // Each round replaces keyboard 7 and its family, so the cases do not leak into one
        // another.
        m_keyboards.SetKeyboard(7, std::move(keyboard));
        m_families[7] = c.family;
        KbdViewForm form(Site(), {std::nullopt, 7});
        ASSERT_TRUE(form.Load());
        EXPECT_EQ(form.GetKeyboard().m_sysType, c.shown) << "family " << c.family;
        EXPECT_EQ(form.GetGeometry().SysType(), c.shown);
        // Key numbers run from 1 on every grid, so index 239 holds key 240.
        EXPECT_EQ(form.GetKeyboard().m_keys[239].m_keyNo, 240);
    }
}

TEST_F(KbdViewFormTest, ANewKeyboardComesFromItsTypesLayoutOrIsCancelled)
{
    // Family 4 is served by type 0, so the new keyboard 9 is a copy of type 0's default layout,
    // taken without any question.
    m_layouts[0].m_keys[5].m_keyText = "Default 0";
    m_families[9] = 4;
    KbdViewForm family4(Site(), {std::nullopt, 9});
    ASSERT_TRUE(family4.Load());
    EXPECT_EQ(family4.GetKeyboard().m_sysType, 0);
    EXPECT_EQ(family4.GetKeyboard().m_keys[5].m_keyText, "Default 0");
    EXPECT_TRUE(m_asked.empty());
    EXPECT_FALSE(family4.IsStored());

    m_families[9] = 12;  // a type-12 scale asks, and Cancel closes the window
    KbdViewForm cancelled(Site(), {std::nullopt, 9});
    // m_answer is still unset, so the question is cancelled and Load fails; both attempts propose
    // 12.
    EXPECT_FALSE(cancelled.Load());
    m_answer = 6;
    KbdViewForm answered(Site(), {std::nullopt, 9});
    ASSERT_TRUE(answered.Load());
    EXPECT_EQ(answered.GetKeyboard().m_sysType, 6);
    EXPECT_EQ(m_asked, (std::vector<std::uint16_t>{12, 12}));
}

TEST_F(KbdViewFormTest, NavigationInEveryType)
{
    // BackTab from a freshly loaded form's focus lands on position 65 whatever the type.
    for (const std::uint16_t sysType : {0, 2, 6, 8, 12}) {
        KbdViewForm form = Loaded(sysType);
        const std::size_t columns = form.GetGeometry().Columns();
        form.Navigate(Nav::BackTab);
        EXPECT_EQ(form.GetFocus(), 65u) << sysType;
        // Type 0 has 15 columns, so focus 18 goes Home to 15, End to 29 and Up to 14, and a second
        // Up stays at 14.
        form.SetFocus(columns + 3);
        form.Navigate(Nav::Home);
        EXPECT_EQ(form.GetFocus(), columns);
        form.Navigate(Nav::End);
        EXPECT_EQ(form.GetFocus(), 2 * columns - 1);
        form.Navigate(Nav::Up);
        EXPECT_EQ(form.GetFocus(), columns - 1);
        form.Navigate(Nav::Up);  // the first row stays
        EXPECT_EQ(form.GetFocus(), columns - 1);
        // Left from position 0 stays put instead of wrapping.
        form.SetFocus(0);
        form.Navigate(Nav::Left);
        EXPECT_EQ(form.GetFocus(), 0u);
    }
    KbdViewForm type6 = Loaded(6);
    // Position 12 ends type 6's first row, which makes the extra key 65 its right neighbour. Tab
    // from 64 reaches 65, and a second Tab wraps to 0.
    type6.SetFocus(12);
    type6.Navigate(Nav::Right);  // the end of the first row leads to the extra key
    EXPECT_EQ(type6.GetFocus(), 65u);
    type6.Navigate(Nav::BackTab);
    EXPECT_EQ(type6.GetFocus(), 64u);
    type6.Navigate(Nav::Tab);
    type6.Navigate(Nav::Tab);
    EXPECT_EQ(type6.GetFocus(), 0u);
    type6.SetFocus(65);
    type6.Navigate(Nav::Left);
    EXPECT_EQ(type6.GetFocus(), 12u);
}

TEST_F(KbdViewFormTest, JoinsThatCannotBeMadeFallBackAndJoinedKeysStepOverTheirOtherHalf)
{
    KbdViewForm form = Loaded(0);  // 8 x 15
    // In the 8 x 15 grid, position 14 is the last column and 105 starts the last row, so neither
    // join has a key to cover and both are dropped.
    Edit(form, 14, KeyOf(1, 5, 1), KeyOf(0, 0));    // last column, to the right
    Edit(form, 105, KeyOf(1, 6, 2), KeyOf(0, 0));   // last row, downwards
    EXPECT_EQ(form.KeyAt(14, 0).m_linkKey, 0);
    EXPECT_EQ(form.KeyAt(105, 0).m_linkKey, 0);

    // Joining 16 to the right covers 17, and the lower level's function 2 reaches the covered key
    // too.
    Edit(form, 16, KeyOf(1, 12, 1), KeyOf(2, 3));
    EXPECT_EQ(form.KeyAt(16, 0).m_linkKey, 1);
    // The covered key does what its owner does on both levels, and is found through it.
    EXPECT_EQ(form.KeyAt(17, 0).m_type, 1);
    EXPECT_EQ(form.KeyAt(17, 0).m_data, 12u);
    EXPECT_EQ(form.KeyAt(17, 1).m_type, 2);
    EXPECT_EQ(form.FindJoinOwner(17), 16u);
    EXPECT_FALSE(form.CanJoin(15, 1));  // its right neighbour is joined already
    // Focusing a covered key moves the focus to its owner, and Tab from the owner skips the other
    // half.
    form.SetFocus(17);
    EXPECT_EQ(form.GetFocus(), 16u);
    form.Navigate(Nav::Tab);
    EXPECT_EQ(form.GetFocus(), 18u);
    // The owner's rectangle stretches to the covered key's right edge.
    EXPECT_EQ(form.KeyRect(16).right, form.GetGeometry().KeyRect(17, 0).right);

    // A downward join from 30 covers 45, so Down from 30 skips to 60 in the next row.
    Edit(form, 30, KeyOf(1, 1, 2), KeyOf(0, 0));
    form.SetFocus(30);
    form.Navigate(Nav::Down);
    EXPECT_EQ(form.GetFocus(), 60u);
    EXPECT_TRUE(form.IsModified());
}

TEST_F(KbdViewFormTest, ACopyDropLeavesTheSourceAndAMoveResetsIt)
{
    for (const bool copy : {true, false}) {
        KbdViewForm form = Loaded(0);
        Edit(form, 3, KeyOf(1, 44), KeyOf(2, 9));
        // Drop takes the focused key, here 3 as Edit left it, onto position 20 and moves the focus
        // there.
        ASSERT_TRUE(form.Drop(20, copy));
        EXPECT_EQ(form.GetFocus(), 20u);
        EXPECT_EQ(form.KeyAt(20, 0).m_type, 1);
        EXPECT_EQ(form.KeyAt(20, 0).m_data, 44u);
        EXPECT_EQ(form.KeyAt(20, 1).m_type, 2);
        EXPECT_EQ(form.KeyAt(20, 0).m_keyText, "Beef");
        EXPECT_EQ(form.KeyAt(20, 0).m_keyNo, 21);  // the target keeps its place
        // A move leaves the source on both levels as an empty key that uses the default; a copy
        // leaves it untouched.
        for (const std::size_t level : {0u, 1u}) {
            const CKbdKey& source = form.KeyAt(3, level);
            EXPECT_EQ(source.m_type == 0, !copy) << copy;
            EXPECT_EQ(source.m_useDefault == 1, !copy) << copy;
        }
        EXPECT_FALSE(form.Drop(20, copy));  // onto itself
    }
}

TEST_F(KbdViewFormTest, DeleteKeyMakesADefaultKeyAndEditingStoresTheFace)
{
    KbdViewForm form = Loaded(0);
    // The focused key of a freshly loaded keyboard still uses the default.
    EXPECT_FALSE(form.GetKeyToEdit()->upper.m_useDefault == 0);
    Edit(form, 7, KeyOf(1, 44), KeyOf(2, 9));
    EXPECT_EQ(form.KeyAt(7, 0).m_useDefault, 0);
    EXPECT_EQ(form.FaceOf(7, 0).m_keyText, "Beef");
    const auto edited = form.GetKeyToEdit();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->upper.m_data, 44u);
    // The preview is two units narrower than the key's rectangle.
    EXPECT_EQ(edited->previewWidth, form.KeyRect(7).Width() - 2);
    // Deleting the focused key 7 empties both levels and returns them to the default.
    form.DeleteKey();
    EXPECT_EQ(form.KeyAt(7, 0).m_type, 0);
    EXPECT_EQ(form.KeyAt(7, 1).m_useDefault, 1);
    form.SetFocus(KbdViewForm::kNoKey);
    EXPECT_FALSE(form.GetKeyToEdit());
}

TEST_F(KbdViewFormTest, ZoomOutsideItsRangeIsRefusedAndKeepsTheOldOne)
{
    KbdViewForm form = Loaded(0);
    // Both values lie just outside the accepted 25 to 200; each refusal shows 61451 and keeps the
    // starting 60.
    for (const long zoom : {24L, 201L}) {
        EXPECT_FALSE(form.SetZoom(zoom));
        EXPECT_EQ(form.GetZoom(), 60);
    }
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61451, 61451}));
    EXPECT_TRUE(form.SetZoom(25));
    EXPECT_TRUE(form.SetZoom(200));
    EXPECT_EQ(form.GetZoom(), 200);
}

TEST_F(KbdViewFormTest, TheCustomZoomIsReadAsTheNumberItsTextStartsWith)
{
    KbdViewForm form = Loaded(0);
    // 75% and a leading space still read as numbers. The letters, empty, overflowing and negative
    // texts are each refused, keep the last good 120 and show 61451 once, four times in all.
    const std::vector<std::pair<const char*, int>> cases{
        {"75%", 75}, {" 120", 120}, {"abc", 120}, {"", 120}, {"99999999999999999999", 120}, {"-30", 120}};
    for (const auto& [text, zoom] : cases) {
        (void)form.SetZoomText(text);
        EXPECT_EQ(form.GetZoom(), zoom) << text;
    }
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>(4, 61451)));
}

TEST_F(KbdViewFormTest, CommandsAreOfferedAsTheKeyboardTheFocusAndTheClipboardAllow)
{
    using namespace KbdCommand;
    KbdViewForm form = Loaded(6);
    // The clipboard counts as holding a key unless a call says otherwise.
    const auto enabled = [&form](std::uint32_t command, bool clipboard = true) {
        return form.StateOf(command, clipboard).enabled;
    };
    EXPECT_TRUE(enabled(kDeleteKeyboard));
    EXPECT_TRUE(enabled(kCopyKeyboardFrom));
    // Clear Changes waits for a change, which DeleteKey then makes.
    EXPECT_FALSE(enabled(kClearChanges));
    EXPECT_FALSE(enabled(kImportTemplate));  // type 6 takes no templates
    EXPECT_TRUE(enabled(kPaste));
    EXPECT_FALSE(enabled(kPaste, false));
    // Only the zoom command that matches the current zoom is checked.
    EXPECT_EQ(form.StateOf(kFirstZoom, false).checked, std::optional<bool>(true));  // 60 %
    EXPECT_EQ(form.StateOf(kFirstZoom + 2, false).checked, std::optional<bool>(false));
    EXPECT_EQ(form.StateOf(kUpperKeys, false).checked, std::optional<bool>(true));
    form.DeleteKey();
    EXPECT_TRUE(enabled(kClearChanges));
    form.SetFocus(KbdViewForm::kNoKey);
    // Without a focused key every key command is disabled, while Save stays on.
    for (const std::uint32_t command : {kCut, kCopy, kPaste, kEditKey, kDeleteKey}) EXPECT_FALSE(enabled(command));
    EXPECT_TRUE(enabled(kSave));

    m_layouts[8].m_sysType = 8;
    // A location of {8, 0} opens the default layout of type 8 instead of a stored keyboard.
    KbdViewForm layout(Site(), {std::uint16_t{8}, 0});
    ASSERT_TRUE(layout.Load());
    // A default layout has no upper and lower views and cannot be deleted or copied over, but as
    // type 8 it takes templates.
    for (const std::uint32_t command : {kUpperKeys, kLowerKeys, kDeleteKeyboard, kCopyKeyboardFrom})
        EXPECT_FALSE(layout.StateOf(command, true).enabled) << command;
    EXPECT_TRUE(layout.StateOf(kImportTemplate, true).enabled);
}

TEST_F(KbdViewFormTest, ClearChangesGoesBackToTheStoredKeyboardOrANewOnesLayout)
{
    KbdViewForm stored = Loaded(0);
    Edit(stored, 4, KeyOf(1, 44), KeyOf(0, 0));
    // The edit at 4 is dropped, and the keyboard goes back to what number 1 holds.
    stored.ClearChanges();
    EXPECT_EQ(stored.KeyAt(4, 0).m_type, 0);
    EXPECT_FALSE(stored.IsModified());

    m_families[9] = 12;
    m_answer = 6;
    KbdViewForm fresh(Site(), {std::nullopt, 9});
    ASSERT_TRUE(fresh.Load());
    Edit(fresh, 4, KeyOf(1, 44), KeyOf(0, 0));
    fresh.ClearChanges();  // keeps the type it was given, without asking again
    EXPECT_EQ(fresh.GetKeyboard().m_sysType, 6);
    EXPECT_EQ(fresh.KeyAt(4, 0).m_type, 0);
    EXPECT_EQ(m_asked.size(), 1u);
}

TEST_F(KbdViewFormTest, DeleteKeyboardClearsItOnTheScaleAndHereAfterAsking)
{
    KbdViewForm form = Loaded(0);
    // Cancel at the confirmation keeps everything, both on the scale and here.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(form.DeleteKeyboard(), KbdViewForm::DeleteResult::Kept);
    EXPECT_NE(m_keyboards.Find(1), nullptr);
    EXPECT_TRUE(m_deleted.empty());

    Edit(form, 4, KeyOf(1, 44), KeyOf(0, 0));
    // With nothing queued, the second confirmation lets the delete through. Keyboard 1 leaves the
    // list and reaches the delete hook, and the form reloads as a new keyboard without the edit.
    EXPECT_EQ(form.DeleteKeyboard(), KbdViewForm::DeleteResult::Reloaded);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61373, 61373}));
    EXPECT_EQ(m_keyboards.Find(1), nullptr);
    EXPECT_EQ(m_deleted, std::vector<std::uint16_t>{1});
    EXPECT_FALSE(form.IsStored());  // shown again as a new keyboard
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(form.KeyAt(4, 0).m_type, 0);
    EXPECT_EQ(form.StateOf(KbdCommand::kDeleteKeyboard, false).enabled, false);

    m_families[1] = 12;  // a type-12 scale's window closes
    KbdViewForm type12 = Loaded(12);
    EXPECT_EQ(type12.DeleteKeyboard(), KbdViewForm::DeleteResult::Close);
}

TEST_F(KbdViewFormTest, ADeleteTheSiteSetupCannotKeepLeavesTheKeyboardHereAndOnItsScales)
{
    KbdViewForm form = Loaded(0);
    Edit(form, 4, KeyOf(1, 44), KeyOf(0, 0));
    // With the site save failing, the delete is refused: the stored keyboard, the hook and the
    // form's edit are all left alone.
    m_siteSaves = false;
    EXPECT_EQ(form.DeleteKeyboard(), KbdViewForm::DeleteResult::Kept);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61373});  // the failed save shows its own message
    EXPECT_TRUE(m_deleted.empty());
    ASSERT_NE(m_keyboards.Find(1), nullptr);
    EXPECT_EQ(m_keyboards.Find(1)->m_keys[4].m_type, 0);  // as stored, not as edited
    EXPECT_TRUE(form.IsStored());
    EXPECT_TRUE(form.IsModified());
    EXPECT_EQ(form.KeyAt(4, 0).m_data, 44u);

    // Once the site saves, the same form deletes normally.
    m_siteSaves = true;
    EXPECT_EQ(form.DeleteKeyboard(), KbdViewForm::DeleteResult::Reloaded);
    EXPECT_EQ(m_deleted, std::vector<std::uint16_t>{1});
    EXPECT_EQ(m_keyboards.Find(1), nullptr);
}

TEST_F(KbdViewFormTest, CopyKeyboardFromTakesAnotherModelsKeysOnlyWhenTheUserAgrees)
{
    auto source = std::make_unique<CKeyboard>();
    source->m_sysType = 2;
    source->m_keys[7] = KeyOf(1, 44);
    source->m_defaultKey.m_fontSize = 30;
    m_keyboards.SetKeyboard(5, std::move(source));
    KbdViewForm form = Loaded(0);
    // Nothing is stored under 6, so nothing is copied and nothing is asked.
    EXPECT_FALSE(form.CopyKeyboardFrom(6));  // none stored
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    // Keyboard 5 is type 2 and this view is type 0, so the user is asked, and Cancel leaves the
    // form unmodified.
    EXPECT_FALSE(form.CopyKeyboardFrom(5));
    EXPECT_EQ(form.KeyAt(7, 0).m_type, 0);
    EXPECT_FALSE(form.IsModified());
    EXPECT_TRUE(form.CopyKeyboardFrom(5));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61452, 61452}));
    EXPECT_EQ(form.GetKeyboard().m_sysType, 0);  // the view keeps its grid
    EXPECT_EQ(form.KeyAt(7, 0).m_data, 44u);
    // The copied key keeps its place's number 8, and the default key's settings come along.
    EXPECT_EQ(form.KeyAt(7, 0).m_keyNo, 8);
    EXPECT_EQ(form.GetKeyboard().m_defaultKey.m_fontSize, 30);
    EXPECT_TRUE(form.IsModified());

    KbdViewForm sameModel = Loaded(2);
    // Keyboard 5 has the same type 2, so it is copied without a question.
    EXPECT_TRUE(sameModel.CopyKeyboardFrom(5));
    EXPECT_EQ(m_prompt.m_ids.size(), 2u);  // not asked
}

TEST_F(KbdViewFormTest, SaveStoresQueuesAndSavesTheSiteOrStaysModified)
{
    KbdViewForm form = Loaded(0);
    Edit(form, 2, KeyOf(1, 44), KeyOf(0, 0));
    m_siteSaves = false;
    // A failed site save keeps the edit pending and queues nothing.
    EXPECT_FALSE(form.Save());
    EXPECT_TRUE(form.IsModified());
    m_siteSaves = true;
    EXPECT_TRUE(m_queued.empty());  // the scales get only what the site setup holds
    // After a working save, keyboard 1 is stored with the edit and queued once.
    EXPECT_TRUE(form.Save());
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(m_queued, (std::vector<std::uint16_t>{1}));
    ASSERT_NE(m_keyboards.Find(1), nullptr);
    EXPECT_EQ(m_keyboards.Find(1)->m_keys[2].m_data, 44u);

    m_layouts[8].m_sysType = 8;
    KbdViewForm layout(Site(), {std::uint16_t{8}, 0});
    ASSERT_TRUE(layout.Load());
    // A default layout opens as a key sheet, with the upper view unavailable.
    EXPECT_EQ(layout.GetDisplay(), KbdDisplay::Keysheet);
    EXPECT_FALSE(layout.IsDisplayEnabled(KbdDisplay::UpperKeys));
    Edit(layout, 0, KeyOf(0, 0), KeyOf(0, 0));
    ASSERT_TRUE(layout.Save());
    // Saving a layout writes it back into m_layouts.
    EXPECT_EQ(m_layouts[8].m_keys[0].m_keyText, "Beef");
    EXPECT_EQ(m_queued.size(), 1u);  // a default layout goes to no scale
}

TEST_F(KbdViewFormTest, ASaveTheSiteSetupCannotKeepLeavesWhatWasStoredAsItWas)
{
    KbdViewForm form = Loaded(0);
    Edit(form, 2, KeyOf(1, 44), KeyOf(0, 0));
    m_layouts[8].m_sysType = 8;
    m_layouts[8].m_keys[0].m_keyText = "Lamb";
    KbdViewForm layout(Site(), {std::uint16_t{8}, 0});
    ASSERT_TRUE(layout.Load());
    Edit(layout, 0, KeyOf(0, 0), KeyOf(0, 0));
    KbdViewForm fresh(Site(), {std::nullopt, 5});  // not stored yet
    ASSERT_TRUE(fresh.Load());
    Edit(fresh, 3, KeyOf(1, 45), KeyOf(0, 0));

    m_siteSaves = false;
    // The keyboard, the layout and the not yet stored keyboard 5 each refuse to save and stay
    // modified.
    for (KbdViewForm* refused : {&form, &layout, &fresh}) {
        EXPECT_FALSE(refused->Save());
        EXPECT_TRUE(refused->IsModified());
    }
    // Every store is left as before: keyboard 1 without the edit, the layout with Lamb, and no
    // keyboard 5.
    EXPECT_EQ(m_keyboards.Find(1)->m_keys[2].m_data, 0u);
    EXPECT_EQ(m_layouts[8].m_keys[0].m_keyText, "Lamb");
    EXPECT_EQ(m_keyboards.Find(5), nullptr);
    EXPECT_FALSE(fresh.IsStored());
    EXPECT_TRUE(m_queued.empty());
    EXPECT_EQ(form.KeyAt(2, 0).m_data, 44u);  // the window keeps the edit for a save that works
}

TEST_F(KbdViewFormTest, APastedKeyTakesEverythingButItsPlaceAndJoinsOnlyWhereItCan)
{
    KbdViewForm form = Loaded(0);  // 8 x 15
    Edit(form, 3, KeyOf(1, 44, 1), KeyOf(2, 9));
    form.SetFocus(3);
    // CopyKey turns the focused key's two levels into a block whose first element is the place's
    // key number.
    const auto block = form.CopyKey();
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[0], 4);  // the copied place's number goes with it

    form.SetFocus(20);
    ASSERT_TRUE(form.PasteKey(*block));
    // The pasted key keeps position 20's numbers, 21 on the upper level and 141 on the lower, 120
    // apart in this grid.
    EXPECT_EQ(form.KeyAt(20, 0).m_keyNo, 21);
    EXPECT_EQ(form.KeyAt(20, 1).m_keyNo, 141);
    EXPECT_EQ(form.KeyAt(20, 0).m_keyText, "Beef");
    EXPECT_EQ(form.KeyAt(20, 1).m_type, 2);
    EXPECT_EQ(form.KeyAt(21, 0).m_data, 44u);  // joined to its right, as the copied key was
    EXPECT_TRUE(form.IsCovered(21));

    // Position 29 ends the second row, so the copied join to the right cannot be made on either
    // level.
    form.SetFocus(29);  // the last column: the join cannot be made
    ASSERT_TRUE(form.PasteKey(*block));
    EXPECT_EQ(form.KeyAt(29, 0).m_linkKey, 0);
    EXPECT_EQ(form.KeyAt(29, 1).m_linkKey, 0);
}

TEST_F(KbdViewFormTest, PasteLeavesTheKeyForABlockThatDoesNotReadOrWithoutAFocusedKey)
{
    KbdViewForm form = Loaded(0);
    form.SetFocus(5);
    // A block one byte short of kKeyPairBlockSize is refused, and the key stays as it was.
    const std::vector<std::uint8_t> shortBlock(kKeyPairBlockSize - 1, 1);
    EXPECT_FALSE(form.PasteKey(shortBlock));
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(form.KeyAt(5, 0).m_type, 0);

    form.SetFocus(KbdViewForm::kNoKey);
    EXPECT_FALSE(form.CopyKey());
    // Without a focus, CopyKey gives nothing and even a full-size block is refused.
    const KeyPairBlock block{};
    EXPECT_FALSE(form.PasteKey(block));
    EXPECT_FALSE(form.IsModified());
}

TEST_F(KbdViewFormTest, AKeyThatAnotherJoinCoversIsNeverTakenOverByASecondJoin)
{
    KbdViewForm form = Loaded(0);  // 8 x 15
    // 17 is 2 + 15, the key below 2 in this grid.
    Edit(form, 2, KeyOf(1, 5, 2), KeyOf(0, 0));   // covers 17 from above
    Edit(form, 16, KeyOf(1, 6, 1), KeyOf(0, 0));  // would cover 17 from the left
    EXPECT_EQ(form.KeyAt(16, 0).m_linkKey, 0);
    EXPECT_EQ(form.KeyAt(17, 0).m_data, 5u);  // still does what the key it belongs to does
    Edit(form, 2, KeyOf(1, 7, 2), KeyOf(0, 0));  // the owner itself edited again keeps its join
    EXPECT_EQ(form.KeyAt(2, 0).m_linkKey, 2);
    EXPECT_EQ(form.KeyAt(17, 0).m_data, 7u);
}

TEST_F(KbdViewFormTest, ATemplateGivesTheKeysItsFacesAndKeepsTheirFunctions)
{
    KbdViewForm form = Loaded(0);
    Edit(form, 4, KeyOf(1, 44), KeyOf(2, 9));
    CKeyboard read;
    read.m_sysType = 0;
    // Filling every key's text shows which keys the template reaches.
    for (CKbdKey& key : read.m_keys) key.m_keyText = "Template";
    read.m_keys[4].m_type = 9;  // a template's meanings are not taken
    read.m_keys[14].m_linkKey = 1;  // nor a join the sheet cannot make
    read.m_defaultKey.m_fontSize = 18;
    ASSERT_TRUE(form.TakeTemplate(read));
    // The template has the same type 0, so no question is asked.
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_EQ(form.KeyAt(4, 0).m_keyText, "Template");
    // The function and data of both levels stay as edited, and so does the key's number 5.
    EXPECT_EQ(form.KeyAt(4, 0).m_type, 1);
    EXPECT_EQ(form.KeyAt(4, 0).m_data, 44u);
    EXPECT_EQ(form.KeyAt(4, 1).m_type, 2);
    EXPECT_EQ(form.KeyAt(4, 0).m_keyNo, 5);
    EXPECT_EQ(form.KeyAt(14, 0).m_linkKey, 0);
    // The default key's settings come from the template.
    EXPECT_EQ(form.GetKeyboard().m_defaultKey.m_fontSize, 18);
    EXPECT_TRUE(form.IsModified());

    read.m_sysType = 8;  // another model's: only when the user agrees
    read.m_keys[4].m_keyText = "Other";
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    // Cancel leaves the faces as the first template set them; the second try is accepted and the
    // view keeps type 0.
    EXPECT_FALSE(form.TakeTemplate(read));
    EXPECT_EQ(form.KeyAt(4, 0).m_keyText, "Template");
    EXPECT_TRUE(form.TakeTemplate(read));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61452, 61452}));
    EXPECT_EQ(form.GetKeyboard().m_sysType, 0);
}

TEST_F(KbdViewFormTest, ATemplateFileIsReadOrPassedOverWithoutAWord)
{
    TempDir dir;
    CKeyboard styled;
    styled.m_sysType = 0;
    styled.m_keys[7].m_keyText = "From file";
    // WriteTemplate gives the bytes a template file holds, and the copy changes only its first
    // byte.
    const std::vector<std::uint8_t> good = WriteTemplate(styled);
    test::WriteWholeFile(dir.File("good.kpt"), std::string(good.begin(), good.end()));
    std::vector<std::uint8_t> old = good;
    old[0] = 100;  // version 100
    test::WriteWholeFile(dir.File("old.kpt"), std::string(old.begin(), old.end()));

    KbdViewForm form = Loaded(0);
    // The three queued answers make three imports fail: a file with the wrong version, a missing
    // file and a cancelled file dialog. None of them shows a message or changes the keyboard.
    m_prompt.QueueSaveName(dir.File("old.kpt"));
    m_prompt.QueueSaveName(dir.File("missing.kpt"));
    m_prompt.QueueSaveName(std::nullopt);
    for (int refused = 0; refused < 3; ++refused) EXPECT_FALSE(form.ImportTemplate(RealFileSystem()));
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_FALSE(form.IsModified());

    m_prompt.QueueSaveName(dir.File("good.kpt"));
    ASSERT_TRUE(form.ImportTemplate(RealFileSystem()));
    EXPECT_EQ(form.KeyAt(7, 0).m_keyText, "From file");
    ASSERT_FALSE(m_prompt.m_fileRequests.empty());
    const FileRequest& asked = m_prompt.m_fileRequests.back();
    // The open dialog offers .kpt files by default.
    EXPECT_EQ(asked.kind, FileRequest::Kind::Open);
    EXPECT_EQ(asked.defaultExtension, "kpt");
    EXPECT_EQ(asked.filter, "Keyboard Templates (*.kpt) |*.kpt|All Files (*.*)|*.*||");
}

TEST_F(KbdViewFormTest, TheTextExportIsWrittenWholeOrRefusedWith61216)
{
    TempDir dir;
    KbdViewForm form = Loaded(0);
    Edit(form, 0, KeyOf(1, 12), KeyOf(0, 0));
    // Palette entry 3 is 0x00FF00, which the export writes in decimal as 65280.
    m_palette[3] = 0x00FF00;
    m_prompt.QueueSaveName(dir.File("keys.txt"));
    ASSERT_TRUE(form.ExportText(RealFileSystem()));
    const std::string text = test::ReadWholeFile(dir.File("keys.txt"));
    EXPECT_EQ(text, KeyboardTextExport(form.GetKeyboard(), m_palette));
    // The file matches KeyboardTextExport exactly, and the edited key's line follows a CR LF.
    EXPECT_NE(text.find("\r\n1,0,1,12,0,0,0,65280,"), std::string::npos);

    m_prompt.QueueSaveName(dir.File("no such folder/keys.txt"));
    // The folder does not exist, so writing fails and 61216 is shown.
    EXPECT_FALSE(form.ExportText(RealFileSystem()));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61216});
    // No name is queued this time, which the form treats as cancelled.
    EXPECT_FALSE(form.ExportText(RealFileSystem()));  // cancelled: nothing shown
    EXPECT_EQ(m_prompt.m_ids.size(), 1u);
}

TEST_F(KbdViewFormTest, TheUnitFunctionShowsItsDataAsTheUnitsListNamesIt)
{
    // PLU field definition 1028 lists kg as 1, and functions 29 and 3 are made available under
    // their own codes.
    CLabProp& units = m_frame.AddFieldDef(FieldDefMap::Plu, 1028);
    units.AddValue(std::make_unique<CPropValue>("kg", 1));
    m_keyTypes.Change([](CKeyTypeDef& types) {
        types.m_tables[CKeyTypeDef::OtherTypes][29] = 29;
        types.m_tables[CKeyTypeDef::OtherTypes][3] = 3;
    });
    KbdViewForm form = Loaded(0);
    Edit(form, 0, KeyOf(29, 1), KeyOf(29, 7));
    Edit(form, 1, KeyOf(3, 1250), KeyOf(0, 0));
    EXPECT_EQ(form.GetFunctionFace(0, 0, 2).name, "Unit");
    EXPECT_EQ(form.GetFunctionFace(0, 0, 2).data, "kg");
    // Function 29's data is shown by its name in that list, or as the bare number when the list
    // lacks it. Function 3's data 1250 shows with two decimals as 12.50.
    EXPECT_EQ(form.GetFunctionFace(0, 1, 2).data, "7");  // not in the list
    EXPECT_EQ(form.GetFunctionFace(1, 0, 2).data, "12.50");
}

}  // namespace
}  // namespace varnel::test
