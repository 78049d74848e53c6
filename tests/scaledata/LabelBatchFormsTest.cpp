// "Edit Batch Label Sets", "Edit Batch Label Set" and "Label Batch PLU" without windows: numbering,
// the overwrite question, fixed-price PLUs only, reordering and quantities in place, deletion that
// sends nothing, and printing through the document's printer.
#include "MessageListFixture.h"

#include "db/store/StoreFailure.h"
#include "scaledata/EditLabelBatchesForm.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {
namespace {

// The helpers write through GetOrAddRecord, so a second call with the same number changes the
// record already there.
class LabelBatchFormsTest : public MessageListFixture {
protected:
    CLabelBatchTb& Batches() { return TableOf<CLabelBatchTb>(CLabelBatchTb::kTableNo); }
    void AddBatch(std::uint32_t number, std::string_view name, const std::vector<BatchLine>& lines = {})
    {
        auto* batch = dynamic_cast<CLabelBatchRec*>(Batches().GetOrAddRecord(number, CLabelBatchRec::kSize));
        ASSERT_NE(batch, nullptr);
        batch->SetName(name);
        batch->SetLines(lines);
    }
    // The tests below treat salesMode 1 as fixed price and 0 as weighed. The price is stored as a
    // whole number and shown with the field definition's decimals.
    void AddPlu(std::uint32_t number, std::string_view name, std::uint8_t salesMode, std::int32_t price = 250)
    {
        auto* plu = dynamic_cast<CPluDefRec*>(m_database.GetPluTable()->GetOrAddRecord(number, 264));
        ASSERT_NE(plu, nullptr);
        plu->Set(PluCol::Name, name);
        plu->Set(PluCol::SalesMode, salesMode);
        plu->Set(PluCol::UnitPrice, price);
    }
    // Builds "Edit Batch Label Set" for batch 1 named Set. picker stands in for Select PLU, and
    // lineDialog runs for each Label Batch PLU.
    EditLabelBatchForm BatchForm(std::vector<BatchLine> lines, LabelBatchPluForm::PluPicker picker,
                                 EditLabelBatchForm::LineDialog lineDialog)
    {
        return EditLabelBatchForm(m_database.GetPluTable(), Batches().GetRoles(), 1, "Set", std::move(lines),
                                  std::move(picker), std::move(lineDialog));
    }
};

TEST_F(LabelBatchFormsTest, AddNumbersTheBatchAfterTheLastAndSavesItWithoutSending)
{
    // With batches 2 and 5, the new number is one after the highest, 6, not the first gap.
    AddBatch(2, "Weekend");
    AddBatch(5, "Deli");
    std::vector<std::string> opened;
    EditLabelBatchesForm form(
        Batches(),
        [&opened](EditLabelBatchForm& dialog) {
            opened.push_back(dialog.GetNumberText() + " " + dialog.GetName());
            dialog.SetName("Bakery");
            // OnEnd returns false when the dialog's checks refuse the end, and the script then
            // reports Cancel.
            return dialog.OnEnd(BatchEditEnd::Save) ? dialog.GetEnd() : BatchEditEnd::Cancel;
        },
        {}, {}, {});
    EXPECT_EQ(form.GetNames(), (std::vector<std::string>{"Weekend", "Deli"}));
    form.OnAdd();
    EXPECT_EQ(opened, std::vector<std::string>{"6 Batch Label Print Set 6"});
    ASSERT_NE(Batches().FindBatch(6), nullptr);
    EXPECT_EQ(Batches().FindBatch(6)->GetName(), "Bakery");
    // A batch with no lines is stored in 32 bytes.
    EXPECT_EQ(Batches().FindBatch(6)->GetLength(), 32);
    EXPECT_EQ(form.GetNames(), (std::vector<std::string>{"Weekend", "Deli", "Bakery"}));
    EXPECT_EQ(form.GetSelection(), 2);
    // Saving only stores the batch: nothing is sent and nothing is logged.
    EXPECT_TRUE(m_document.m_sends.empty());
    EXPECT_TRUE(TakeEvents().empty());

    // An empty table starts at 1; a cancelled dialog adds nothing.
    ASSERT_TRUE(Batches().DeleteKey(2));
    ASSERT_TRUE(Batches().DeleteKey(5));
    ASSERT_TRUE(Batches().DeleteKey(6));
    // Cancel ends before anything is stored, so the table stays empty.
    EditLabelBatchesForm empty(Batches(), [&opened](EditLabelBatchForm& dialog) {
        opened.push_back(dialog.GetNumberText());
        return BatchEditEnd::Cancel;
    }, {}, {}, {});
    empty.OnAdd();
    EXPECT_EQ(opened.back(), "1");
    EXPECT_EQ(Batches().GetRecordCount(), 0u);
}

TEST_F(LabelBatchFormsTest, ANumberAnotherBatchHoldsIsAskedAboutAndCancelReturnsToTheDialog)
{
    // With no selection set, Edit opens batch 1, and the script renumbers it to 2, which batch 2
    // already holds.
    AddBatch(1, "One", {{10, 1}});
    AddBatch(2, "Two", {{20, 2}});
    int runs = 0;
    EditLabelBatchesForm form(
        Batches(),
        [&runs](EditLabelBatchForm& dialog) {
            ++runs;
            dialog.SetNumberText("2");
            return dialog.OnEnd(BatchEditEnd::Save) ? dialog.GetEnd() : BatchEditEnd::Cancel;
        },
        {}, {}, {});
    // Cancel to the overwrite question returns to the dialog, so the script runs again. With no
    // answer queued, the second question is accepted.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    form.OnEdit();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61454, 61454}));
    // Batch 2 now carries batch 1's lines and name, and batch 1 is still there, so the save copied
    // rather than moved the batch.
    EXPECT_EQ(Batches().FindBatch(2)->GetLines(), (std::vector<BatchLine>{{10, 1}}));
    EXPECT_EQ(Batches().FindBatch(2)->GetName(), "One");
    EXPECT_NE(Batches().FindBatch(1), nullptr);

    // Its own number is no question.
    m_prompt.m_ids.clear();
    EditLabelBatchesForm again(Batches(), [](EditLabelBatchForm& dialog) {
        return dialog.OnEnd(BatchEditEnd::Save) ? dialog.GetEnd() : BatchEditEnd::Cancel;
    }, {}, {}, {});
    // Saving batch 1 under its own number asks no question.
    again.OnEdit();
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(LabelBatchFormsTest, SendAndPrintGoToThePrinterAndDeleteSendsNothing)
{
    AddBatch(3, "Three", {{10, 1}});
    std::vector<std::string> printed;
    EditLabelBatchesForm form(
        Batches(),
        [](EditLabelBatchForm& dialog) { return dialog.OnEnd(BatchEditEnd::Send) ? dialog.GetEnd() : BatchEditEnd::Cancel; },
        [&printed](const SendRequests& jobs) {
            for (const CSendDataLog& job : jobs)
                printed.push_back(std::to_string(job.m_kind) + " " + std::to_string(job.m_tableId) + " " +
                                  std::to_string(job.m_rangeStart) + "-" + std::to_string(job.m_rangeEnd));
        },
        {}, {});
    form.OnEdit();
    form.OnPrint();
    // Each line reads kind 0, table 34 and range 3-3: one comes from Send and one from OnPrint.
    EXPECT_EQ(printed, (std::vector<std::string>{"0 34 3-3", "0 34 3-3"}));
    EXPECT_TRUE(m_document.m_sends.empty());  // nothing queued besides

    printed.clear();
    // Delete asks nothing and sends nothing. OnPrint on the now empty list prints nothing.
    form.OnDelete();
    EXPECT_EQ(Batches().FindBatch(3), nullptr);
    EXPECT_TRUE(form.GetNames().empty());
    form.OnPrint();
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(m_document.m_sends.empty());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

// The store refuses the batch: 61246 with the store's own words, and the dialog opens again on what
// was typed; once the disk is back its Save stores it. A delete the store refuses keeps the batch and
// says so.
TEST_F(LabelBatchFormsTest, ABatchTheStoreRefusesIsShownAndTheDialogOpensAgainOnIt)
{
    RefusingDatabaseFile file;
    auto& batches = file.TableOf<CLabelBatchTb>(CLabelBatchTb::kTableNo);
    std::vector<std::string> opened;
    EditLabelBatchesForm form(
        batches,
        [&](EditLabelBatchForm& dialog) {
            opened.push_back(dialog.GetName());
            // The first run names the batch Bakery and then refuses writes, so its Save fails. The
            // second run opens on Bakery, allows writes and saves.
            if (opened.size() == 1) {
                dialog.SetName("Bakery");
                file.RefuseWrites();
            } else {
                file.AllowWrites();
            }
            return dialog.OnEnd(BatchEditEnd::Save) ? dialog.GetEnd() : BatchEditEnd::Cancel;
        },
        {}, {}, {});
    form.OnAdd();
    EXPECT_EQ(opened, (std::vector<std::string>{"Batch Label Print Set 1", "Bakery"}));
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
    EXPECT_TRUE(m_prompt.m_texts[0].starts_with("Database error!\n"));
    ASSERT_NE(batches.FindBatch(1), nullptr);
    EXPECT_EQ(batches.FindBatch(1)->GetName(), "Bakery");
    // The list holds a single batch, so the refused save added no row of its own.
    EXPECT_EQ(form.GetNames(), std::vector<std::string>{"Bakery"});

    m_prompt.m_ids.clear();
    // Writes are refused again before Delete. The batch and its list row stay, and the error is
    // shown once.
    file.RefuseWrites();
    form.SetSelection(0);
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
    EXPECT_NE(batches.FindBatch(1), nullptr);
    EXPECT_EQ(form.GetNames(), std::vector<std::string>{"Bakery"});
}

// A user whose settings do not allow updates of the batches is told so (61328) and stores nothing,
// with nothing printed for "Send To Scale".
TEST_F(LabelBatchFormsTest, AUserWithoutTheUpdateRightStoresNoBatch)
{
    AddBatch(1, "One");
    LogInRestrictedUser(false);
    int runs = 0;
    bool printed = false;
    EditLabelBatchesForm form(
        Batches(),
        [&runs](EditLabelBatchForm& dialog) {
            ++runs;
            dialog.SetName("Changed");
            return dialog.OnEnd(BatchEditEnd::Send) ? dialog.GetEnd() : BatchEditEnd::Cancel;
        },
        [&printed](const SendRequests&) { printed = true; }, {}, {});
    form.SetSelection(0);
    form.OnEdit();
    form.OnAdd();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61328, 61328}));
    EXPECT_EQ(Batches().FindBatch(1)->GetName(), "One");
    EXPECT_EQ(Batches().FindBatch(2), nullptr);
    EXPECT_FALSE(printed);
}

TEST_F(LabelBatchFormsTest, OnlyFixedPricePlusOnFileJoinTheBatch)
{
    AddPlu(123, "Bread", 1);
    AddPlu(456, "Cheese", 0);
    std::vector<std::uint32_t> picks;
    std::optional<std::uint32_t> pick = 123;
    std::function<void(LabelBatchPluForm&)> enter;
    auto dialog = BatchForm(
        {},
        [&](std::uint32_t initial) {
            picks.push_back(initial);
            return pick;
        },
        [&](LabelBatchPluForm& line) {
            if (enter) enter(line);
            return line.OnOK();
        });
    dialog.OnAdd();
    ASSERT_EQ(dialog.GetLines(), (std::vector<BatchLine>{{123, 1}}));
    // The row texts are the PLU number, the name, the quantity and the unsigned price.
    EXPECT_EQ(dialog.GetRowTexts(0), (std::vector<std::string>{"123", "Bread", "1", "250"}));
    EXPECT_EQ(picks, std::vector<std::uint32_t>{0});

    pick = 456;
    // 456 is a weighed PLU, so the line is refused. Only two prompts appear, so a false from the
    // line dialog ends the add without reopening it.
    dialog.OnAdd();
    // 789, typed over the picked 123, is not on file and is refused with the same prompt.
    enter = [](LabelBatchPluForm& line) { line.SetPluText("789"); };
    pick = 123;
    dialog.OnAdd();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31463, 31463}));
    EXPECT_EQ(dialog.GetLines().size(), 1u);
    pick = std::nullopt;  // Select PLU cancelled
    dialog.OnAdd();
    EXPECT_EQ(dialog.GetLines().size(), 1u);

    // Edit changes the selected line through the same check.
    enter = [](LabelBatchPluForm& line) { line.SetQuantityText("12"); };
    // Edit runs the line dialog on the selected line, and the new quantity replaces 1.
    dialog.OnEdit();
    EXPECT_EQ(dialog.GetLines(), (std::vector<BatchLine>{{123, 12}}));

    // A line of a PLU no longer on file says so.
    auto stale = BatchForm({{999, 1}}, {}, {});
    // The stale line is kept, and its row shows a placeholder instead of a name.
    EXPECT_EQ(stale.GetRowTexts(0).at(1), "<PLU not on file>");
}

TEST_F(LabelBatchFormsTest, LinesMoveByDragAndTakeQuantitiesTypedInPlace)
{
    auto dialog = BatchForm({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {}, {});
    dialog.OnDrop(0, 45, 20);  // released over the third row
    EXPECT_EQ(dialog.GetLines(), (std::vector<BatchLine>{{2, 2}, {3, 3}, {1, 1}, {4, 4}}));
    EXPECT_EQ(dialog.GetSelection(), 2);
    // Moving the last row to the last place changes nothing. The next drop moves row 1, {3,3}, to
    // the top.
    dialog.OnDrop(3, 500, 20);  // below the last row: the last row
    dialog.OnDrop(1, -30, 20);  // above the first: the first
    EXPECT_EQ(dialog.GetLines(), (std::vector<BatchLine>{{3, 3}, {2, 2}, {1, 1}, {4, 4}}));

    // Only "12" is accepted; "x5" and "12345" leave their lines unchanged.
    dialog.SetQuantityText(0, "12");
    dialog.SetQuantityText(1, "x5");
    dialog.SetQuantityText(2, "12345");
    EXPECT_EQ(dialog.GetLines(), (std::vector<BatchLine>{{3, 12}, {2, 2}, {1, 1}, {4, 4}}));

    dialog.SetSelection(1);
    // Deleting row 1 of 4 leaves 3 lines and keeps the selection at index 1.
    dialog.OnDelete();
    EXPECT_EQ(dialog.GetLines().size(), 3u);
    EXPECT_EQ(dialog.GetSelection(), 1);
    // Batch number 0 is refused when saving.
    dialog.SetNumberText("0");
    EXPECT_FALSE(dialog.OnEnd(BatchEditEnd::Save));

    // A batch already holding 99 lines cannot take another, so CanAdd is false.
    std::vector<BatchLine> full(99, BatchLine{1, 1});
    EXPECT_FALSE(BatchForm(full, {}, {}).CanAdd());
}

TEST_F(LabelBatchFormsTest, LabelBatchPluTakesNumbersOnlyAndShowsThePlusWeightAndPrice)
{
    AddPlu(123, "Bread", 1, 399);
    LabelBatchPluForm line(m_database.GetPluTable(), Batches().GetRoles().rules, 7, 1, [](std::uint32_t initial) {
        EXPECT_EQ(initial, 12u);
        return std::optional<std::uint32_t>(123);
    });
    // No price is shown before a PLU on file is chosen.
    EXPECT_EQ(line.GetPriceText(), "");
    // The typed 12 is passed to the picker as the starting number. Its choice, 123, replaces the
    // typed number and fills in the price.
    line.SetPluText("12");
    line.OnSelect();
    EXPECT_EQ(line.GetPluText(), "123");
    EXPECT_EQ(line.GetPriceText(), "399");
    // A non-numeric quantity is refused and focus goes to the quantity field. Later, the spaces
    // around " 3 " are accepted.
    line.SetQuantityText("two");
    EXPECT_FALSE(line.OnOK());
    EXPECT_EQ(line.GetRefusedFocus(), LabelBatchPluForm::Focus::Quantity);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61236});
    line.SetQuantityText(" 3 ");
    EXPECT_TRUE(line.OnOK());
    EXPECT_EQ(line.GetPlu(), 123u);
    EXPECT_EQ(line.GetQuantity(), 3u);
}

// The price as the PLU edit window shows it: with the decimals of the definition the site's scales use
// (the second PLU map's with only family-9 scales in multi-store operation), one more for a weighed
// PLU's price where the site asks for that.
TEST_F(LabelBatchFormsTest, LabelBatchPluShowsThePriceWithThePlusDecimals)
{
    AddPlu(5, "Bread", 1, 349);
    AddPlu(6, "Ham", 0, 349);
    // The second PLU map's price field gets two decimals, and the scale mix is set so that this
    // map's definition applies.
    m_frame.AddFieldDef(FieldDefMap::Plu2, 1005).m_decimals = 2;
    m_frame.m_ruxScaleMix = 2;
    struct Case {
        bool extraDecimal;
        std::uint32_t plu;
        const char* shown;
    };
    // 349 with two decimals shows as 3.49. The extra decimal changes only the weighed PLU 6, which
    // shows 0.349.
    for (const Case& c : {Case{false, 5, "3.49"}, Case{false, 6, "3.49"}, Case{true, 5, "3.49"}, Case{true, 6, "0.349"}}) {
        // This site setting turns on the extra decimal for weighed prices.
        m_frame.m_setup.m_unitFixedPriceDecimal = c.extraDecimal ? 1 : 0;
        const LabelBatchPluForm line(m_database.GetPluTable(), Batches().GetRoles().rules, c.plu, 1, {});
        EXPECT_EQ(line.GetPriceText(), c.shown) << "PLU " << c.plu << (c.extraDecimal ? " with" : " without")
                                                << " the extra decimal";
    }
}

}  // namespace
}  // namespace varnel::test
