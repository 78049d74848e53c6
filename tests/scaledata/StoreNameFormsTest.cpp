// "Edit Store Name and Address" and its two store editors without windows: the rows of every store
// number, the editor each market gets, OK's checks, the full-width conversion, what is stored, queued
// and logged, and deletions.
#include "MessageListFixture.h"

#include "db/store/StoreFailure.h"
#include "scaledata/EditStoreNamesForm.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {
namespace {

class StoreNameFormsTest : public MessageListFixture {
protected:
    CStoreNameTb& Stores() { return TableOf<CStoreNameTb>(CStoreNameTb::kTableNo); }
    // Gets or creates the row keyed by `number` at the store record size, then writes name and
    // address with font and style 0. The ASSERT returns only from this helper, so a failed add
    // leaves the calling test running without the row.
    void AddStore(std::uint32_t number, std::string_view name, std::string_view address = "Street")
    {
        auto* row = dynamic_cast<CStoreNameRec*>(Stores().GetOrAddRecord(number, CStoreNameRec::kSize));
        ASSERT_NE(row, nullptr);
        row->SetName(name, 0, 0);
        row->SetAddress(address, 0, 0);
    }
    // The list whose editor runs `edit` and gives its answer.
    EditStoreNamesForm List(std::function<bool(EditStoreNameForm&)> edit)
    {
        // Each call builds a new list over the same table, so its rows show the table as it is
        // now. An empty `edit` suits tests that only read rows or delete.
        return EditStoreNamesForm(Stores(), std::move(edit));
    }
};

// Rows run from store 1 to the setup's highest store number, and numbers without a row read
// "Spare". The number is zero-padded to one digit more than the highest has: 3 gives two digits,
// 100 gives four, 10000 gives six.
TEST_F(StoreNameFormsTest, EveryStoreNumberHasARowNumberedByTheHighest)
{
    m_frame.m_setup.m_maxStoreNo = 3;
    AddStore(2, "Harbour");
    // With a highest of 3, store 2 is listed as "02 Harbour" and stores 1 and 3 are spare.
    EXPECT_EQ(List({}).GetRows(), (std::vector<std::string>{"01 Spare", "02 Harbour", "03 Spare"}));
    m_frame.m_setup.m_maxStoreNo = 100;
    EXPECT_EQ(List({}).GetRows().at(1), "0002 Harbour");
    EXPECT_EQ(List({}).GetRows().size(), 100u);
    m_frame.m_setup.m_maxStoreNo = 10000;
    // Index 9999 is the last row, store 10000, padded to six digits.
    EXPECT_EQ(List({}).GetRows().at(9999), "010000 Spare");
}

// Add opens the editor on the lowest number without a row. Store 1 is taken, so the editor shows
// "2", and it is the simple editor in the default market.
TEST_F(StoreNameFormsTest, AddTakesTheFirstSpareNumberAndStoresQueuesAndLogsTheStore)
{
    AddStore(1, "First");
    auto form = List([](EditStoreNameForm& editor) {
        EXPECT_FALSE(editor.IsExtended());
        EXPECT_EQ(editor.GetNumberText(), "2");
        editor.SetNameText("Quay");
        editor.SetAddressText("1 Pier Road");
        editor.SetFont(EditStoreNameForm::kLargeFont);
        return editor.OnOK();
    });
    form.OnAdd();
    const CStoreNameRec* row = Stores().FindStore(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetName().text, "Quay");
    // Choosing the large font stores font 1 in the name.
    EXPECT_EQ(row->GetName().font, 1);
    EXPECT_EQ(row->GetAddress().text, "1 Pier Road");
    EXPECT_EQ(form.GetRows().at(1), "02 Quay");
    // After the save the selection follows the new store to its row.
    EXPECT_EQ(form.GetSelection(), 1);
    // One save queues exactly one request and logs exactly one event naming the store's number.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 7 2-2"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Store (TR-5300/LumenXT) No. 2"});
}

// The store command's path when the site has one store: its editor on store 1 straight away.
TEST_F(StoreNameFormsTest, WithOneStoreTheFirstOkCreatesStoreOneAndQueuesItLikeAnyStoreSave)
{
    // With a highest of 1, Edit goes straight to store 1 although no row exists. OK creates the
    // row at its full 260-byte data size and it is logged as an add.
    m_frame.m_setup.m_maxStoreNo = 1;
    auto form = List([](EditStoreNameForm& editor) {
        editor.SetNameText("Only");
        return editor.OnOK();
    });
    form.OnEdit();
    const CStoreNameRec* row = Stores().FindStore(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetDataSize(), 260u);
    EXPECT_EQ(row->GetName().text, "Only");
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 7 1-1"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Store (TR-5300/LumenXT) No. 1"});
}

// Typing the number of an existing store asks before overwriting. The queued No makes the first OK
// refuse with focus on the number; the queued Yes lets the second OK write store 3's values over
// store 4.
TEST_F(StoreNameFormsTest, ChangingTheNumberToAnExistingStoreAsksBeforeOverwritingIt)
{
    AddStore(3, "Three");
    AddStore(4, "Four");
    std::vector<bool> answers;
    auto form = List([&answers](EditStoreNameForm& editor) {
        editor.SetNumberText("4");
        answers.push_back(editor.OnOK());
        EXPECT_EQ(editor.GetRefusedFocus(), EditStoreNameForm::Focus::Number);
        answers.push_back(editor.OnOK());
        return answers.back();
    });
    // Index 2 is store 3, so the editor starts with store 3's values.
    form.SetSelection(2);
    m_prompt.QueueAnswer(MessageAnswer::No);
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    form.OnEdit();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61285, 61285}));
    EXPECT_EQ(Stores().FindStore(4)->GetName().text, "Three");
    // Store 3 keeps its row: saving under another number writes that number's row and leaves the
    // source in place.
    EXPECT_EQ(Stores().FindStore(3)->GetName().text, "Three");
    // The selection moves to index 3, the row of store 4.
    EXPECT_EQ(form.GetSelection(), 3);
}

TEST_F(StoreNameFormsTest, TheSimpleEditorRefusesANameTooLongForTheLargeFontInMarket0)
{
    // Built directly on store 1 as the simple, non-extended editor, outside any list.
    EditStoreNameForm editor(Stores(), 1, false);
    editor.SetNameText(std::string(40, 'N'));
    editor.SetFont(EditStoreNameForm::kLargeFont);
    EXPECT_FALSE(editor.OnOK());
    EXPECT_EQ(editor.GetRefusedFocus(), EditStoreNameForm::Focus::Name);
    // In the default market 40 characters are refused in the large font, whose maximum is 33;
    // exactly 33 passes.
    EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{"The store name is too long for the selected font (Max. = 33 characters)"});
    editor.SetNameText(std::string(33, 'N'));
    EXPECT_TRUE(editor.OnOK());
    // In New Zealand the same 40 characters in the large font pass. A store number of 100 is
    // refused there with focus on the number.
    m_frame.m_setup.m_market = MarketNewZealand;
    editor.SetNameText(std::string(40, 'N'));
    EXPECT_TRUE(editor.OnOK());
    editor.SetNumberText("100");
    EXPECT_FALSE(editor.OnOK());
    EXPECT_EQ(editor.GetRefusedFocus(), EditStoreNameForm::Focus::Number);
}

TEST_F(StoreNameFormsTest, TheExtendedEditorChecksEachTextForItsFontAndBothTogether)
{
    m_frame.m_setup.m_market = MarketThailand;
    ASSERT_TRUE(List({}).UsesExtendedEditor());
    // Each case gives both text lengths, both fonts and the message id expected, with 0 meaning OK
    // passes. Names of 43 with addresses of 37 pass and 44 is refused at font 0, while 21 passes
    // and 22 is refused at font 1. Names of 43 with addresses of 38 are refused under a different
    // id, so the pair has a joint limit besides each text's own.
    struct Case {
        std::size_t name, address;
        std::uint8_t nameFont, addressFont;
        MessageId refused;
    } const cases[] = {
        {43, 37, 0, 0, 0},       {44, 10, 0, 0, 61352},  {10, 44, 0, 3, 61352}, {21, 21, 1, 1, 0},
        {22, 10, 1, 0, 61352},   {43, 38, 0, 0, 31522},
    };
    for (const Case& c : cases) {
        m_prompt.m_ids.clear();
        // A fresh editor for each case, so no text, font or refusal carries over.
        EditStoreNameForm editor(Stores(), 1, true);
        editor.SetNameText(std::string(c.name, 'N'));
        editor.SetAddressText(std::string(c.address, 'A'));
        editor.SetNameFont(c.nameFont);
        editor.SetAddressFont(c.addressFont);
        EXPECT_EQ(editor.OnOK(), c.refused == 0) << c.name << " " << c.address;
        EXPECT_EQ(m_prompt.m_ids, c.refused ? std::vector<MessageId>{c.refused} : std::vector<MessageId>{});
    }

    auto form = List([](EditStoreNameForm& editor) {
        EXPECT_TRUE(editor.IsExtended());
        editor.SetNameText("Bold");
        // Styles are set and cleared one at a time: bold set and then cleared leaves only italic
        // in the stored style.
        editor.SetNameStyle(StoreBold, true);
        editor.SetNameStyle(StoreItalic, true);
        editor.SetNameStyle(StoreBold, false);
        editor.SetAddressFont(2);
        editor.SetAddressStyle(StoreReverse, true);
        return editor.OnOK();
    });
    form.OnEdit();
    const CStoreNameRec* row = Stores().FindStore(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetName().style, StoreItalic);
    EXPECT_EQ(row->GetAddress().font, 2);
    EXPECT_EQ(row->GetAddress().style, StoreReverse);
}

TEST_F(StoreNameFormsTest, InChinaAndTaiwanTextsAreConvertedToFullWidthBeforeSaving)
{
    m_frame.m_setup.m_market = MarketChina;
    // The single-byte name is stored converted while the address bytes are stored as typed, and
    // the save shows prompt 31488 once.
    auto form = List([](EditStoreNameForm& editor) {
        editor.SetNameText("A");
        editor.SetAddressText("\xB0\xA1");
        return editor.OnOK();
    });
    form.OnEdit();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31488});
    EXPECT_EQ(Stores().FindStore(1)->GetName().text, "\xA3\xC1");
    EXPECT_EQ(Stores().FindStore(1)->GetAddress().text, "\xB0\xA1");
}

TEST_F(StoreNameFormsTest, DeleteAsksThenFreesTheRowQueuesAndLogs)
{
    AddStore(2, "Two");
    AddStore(3, "Three");
    auto form = List({});
    form.SetSelection(2);
    // The first delete is answered Cancel and keeps store 3. The second runs with no answer queued
    // and frees the row.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    form.OnDelete();
    EXPECT_NE(Stores().FindStore(3), nullptr);
    // Discards anything queued so far so that only the delete's request is checked below.
    TakeRequests();
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61243, 61243}));
    EXPECT_EQ(Stores().FindStore(3), nullptr);
    EXPECT_EQ(form.GetRows().at(2), "03 Spare");
    // The freed row stays in the list as spare, and the selection steps back to index 1.
    EXPECT_EQ(form.GetSelection(), 1);
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"1 7 3-3"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Deleted Store (TR-5300/LumenXT) No. 3"});

    // A spare row asks nothing; without the update right an edit stores nothing.
    m_prompt.m_ids.clear();
    // Index 0 is a spare row, so Delete shows no prompt.
    form.SetSelection(0);
    form.OnDelete();
    EXPECT_TRUE(m_prompt.m_ids.empty());
    // As a restricted user, OK shows 61328 and store 1 gets no row.
    LogInRestrictedUser(false);
    auto viewer = List([](EditStoreNameForm& editor) { return editor.OnOK(); });
    viewer.OnEdit();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61328});
    EXPECT_EQ(Stores().FindStore(1), nullptr);
}

// The store refuses the new store: 61246 with the store's own words, and the editor shows again on
// what was typed, with nothing queued or logged. OK once the disk is back stores it; Cancel stores none.
TEST_F(StoreNameFormsTest, AStoreTheStoreRefusesIsShownAndTheEditorShowsAgainOnWhatWasTyped)
{
    // Runs once with OK pressed again and once with Cancel. In both runs the first showing types
    // "Quay" and refuses writes before OK, so the save fails and the editor shows again.
    for (const bool okAgain : {true, false}) {
        SCOPED_TRACE(okAgain ? "OK again" : "cancelled");
        // A new refusing file for each pass, so rows and refusals do not carry between passes.
        RefusingDatabaseFile file;
        auto& stores = file.TableOf<CStoreNameTb>(CStoreNameTb::kTableNo);
        std::vector<std::string> shown;
        EditStoreNamesForm form(stores, [&](EditStoreNameForm& editor) {
            shown.push_back(editor.GetNameText());
            if (shown.size() == 1) {
                editor.SetNameText("Quay");
                file.RefuseWrites();
                return editor.OnOK();
            }
            file.AllowWrites();
            return okAgain && editor.OnOK();
        });
        m_prompt.m_ids.clear();
        m_prompt.m_texts.clear();
        form.OnAdd();
        // The editor showed twice: blank for the new store, then on the name typed before the
        // refusal.
        EXPECT_EQ(shown, (std::vector<std::string>{"", "Quay"}));
        ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
        EXPECT_TRUE(m_prompt.m_texts[0].starts_with("Database error!\n"));
        // The error text is more than its fixed heading: the store's own words follow it.
        EXPECT_GT(m_prompt.m_texts[0].size(), std::string_view("Database error!\n").size());
        const CStoreNameRec* row = stores.FindStore(1);
        if (okAgain) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetName().text, "Quay");
            EXPECT_EQ(form.GetRows().at(0), "01 Quay");
            EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 7 1-1"});
            EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Store (TR-5300/LumenXT) No. 1"});
        } else {
            EXPECT_EQ(row, nullptr);
            // After a refusal and then Cancel, nothing is queued or logged.
            EXPECT_TRUE(TakeRequests().empty());
            EXPECT_TRUE(TakeEvents().empty());
        }
    }
}

}  // namespace
}  // namespace varnel::test
