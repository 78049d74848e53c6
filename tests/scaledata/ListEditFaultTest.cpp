// The scale-data list editors' Add, Edit and Delete on a ".pld" and on an ".mdb" database whose file
// fails at one call, or at one call and every call after it, for each call the command makes: memory
// holds the change whole or not at all, the file as the next open finds it holds what memory holds, the
// scales and the event log hear of the change only when it was kept, and a refusal is shown (61246).
#include "CampaignRows.h"
#include "StoreFaultFixture.h"

#include "scaledata/EditCampaignsForm.h"
#include "scaledata/EditLabelBatchesForm.h"
#include "scaledata/EditScrollMsgsForm.h"
#include "scaledata/EditStoreNamesForm.h"
#include "scaledata/ExMsgListForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace varnel::test {
namespace {

constexpr std::uint16_t kExtraMessages = 4;

struct ListCommand {
    const char* name;
    // Runs the command as the list's window does, on the rows FillLists stored.
    StoreFaultFixture::Command run;
    bool scalesHear = true;  // label batches are the PC's own
};

void PrintTo(const ListCommand& command, std::ostream* os) { *os << command.name; }

template <class Table>
Table& TableOf(CPluDatabase& database, std::uint16_t tableNo)
{
    return dynamic_cast<Table&>(*database.GetTable(tableNo));
}

// Add when there is no `row`; else Edit on list row `row`, or Delete there when nothing is typed.
template <class List>
void Press(List& list, int row, std::string_view typed)
{
    if (row < 0) {
        if constexpr (requires { list.OnAdd(); }) list.OnAdd();
        return;
    }
    list.SetSelection(row);
    if (typed.empty()) list.OnDelete();
    else list.OnEdit();
}

void RunStoreNames(CPluDatabase& database, int row, std::string_view name = {})
{
    EditStoreNamesForm list(TableOf<CStoreNameTb>(database, CStoreNameTb::kTableNo),
                            FirstRunOnly<EditStoreNameForm>([name = std::string(name)](EditStoreNameForm& editor) {
                                editor.SetNameText(name);
                                return editor.OnOK();
                            }));
    Press(list, row, name);
}

// The list shows every message number: a spare one's Edit adds it.
void RunScrollMessages(CPluDatabase& database, int row, std::string_view text = {})
{
    EditScrollMsgsForm list(TableOf<CScrollMsgTb>(database, CScrollMsgTb::kTableNo),
                            FirstRunOnly<EditScrollMsgForm>([text = std::string(text)](EditScrollMsgForm& editor) {
                                editor.SetEditText(EditScrollMsgForm::kScrolling, text);
                                editor.OnOK();
                                return true;
                            }));
    Press(list, row, text);
}

void RunLabelBatches(CPluDatabase& database, int row, std::string_view name = {})
{
    const auto save = [name = std::string(name), runs = 0](EditLabelBatchForm& dialog) mutable {
        if (runs++ > 0) return BatchEditEnd::Cancel;
        dialog.SetName(name);
        return dialog.OnEnd(BatchEditEnd::Save) ? dialog.GetEnd() : BatchEditEnd::Cancel;
    };
    EditLabelBatchesForm list(TableOf<CLabelBatchTb>(database, CLabelBatchTb::kTableNo), save, {}, {}, {});
    Press(list, row, name);
}

// The list of campaigns on list row `row` (campaign row + 1): its Delete, or its Edit, whose dialog
// renames the campaign, changes its first line's price and adds PLU 9 (a spare campaign's adds it).
void RunCampaigns(CPluDatabase& database, int row, bool remove = false)
{
    FakeSelectionList surface;
    EditCampaignsForm list(TableOf<CCampaignTb>(database, CCampaignTb::kTableNo), database.GetPluTable(),
                           FirstRunOnly<EditCampaignForm>([](EditCampaignForm& dialog) {
                               const auto typing = [](std::string plu, std::string price) {
                                   return [plu, price, runs = 0](EditCampPriceForm& entry) mutable {
                                       if (runs++ > 0) return false;
                                       entry.SetPluText(plu);
                                       entry.SetPriceText(price);
                                       return entry.OnOK();
                                   };
                               };
                               dialog.SetName("Autumn");
                               if (!dialog.GetLines().empty()) {
                                   dialog.SetSelected(0);
                                   if (!dialog.OnEdit(typing("7", "1.50"))) return false;
                               }
                               return dialog.OnAdd(typing("9", "2.25"));
                           }),
                           [] { return DateTimeParts{2024, 1, 1, 8, 0, 0}; });
    list.OnInitDialog(surface);
    surface.Select(row);
    if (remove) list.OnDelete();
    else list.OnEdit();
}

void RunExtraMessages(CPluDatabase& database, int row, std::string_view name)
{
    FakeSelectionList surface;
    ExMsgListForm list(database, TableOf<CExMsgTb>(database, kExtraMessages), {true, false, false},
                       FirstRunOnly<EditExMsgForm>([name = std::string(name)](EditExMsgForm& dialog) {
                           dialog.SetName(name);
                           dialog.SetText(Esc('C', '0') + name, 60);
                           return dialog.OnOK();
                       }));
    list.OnInitDialog(surface);
    if (row >= 0) surface.Select(row);
    if (name.empty()) list.OnDelete();
    else if (row < 0) list.OnAdd();
    else list.OnEdit();
}

const ListCommand kListCommands[] = {
    {"store name add", [](CPluDatabase& database) { RunStoreNames(database, -1, "Quay"); }},
    {"store name edit", [](CPluDatabase& database) { RunStoreNames(database, 0, "Harbour"); }},
    {"store name delete", [](CPluDatabase& database) { RunStoreNames(database, 0); }},
    {"scrolling message add", [](CPluDatabase& database) { RunScrollMessages(database, 1, "FRESH BREAD"); }},
    {"scrolling message edit", [](CPluDatabase& database) { RunScrollMessages(database, 0, "HALF PRICE"); }},
    {"scrolling message delete", [](CPluDatabase& database) { RunScrollMessages(database, 0); }},
    {"campaign add", [](CPluDatabase& database) { RunCampaigns(database, 1); }},
    {"campaign edit", [](CPluDatabase& database) { RunCampaigns(database, 0); }},
    {"campaign delete", [](CPluDatabase& database) { RunCampaigns(database, 0, true); }},
    {"extra message add", [](CPluDatabase& database) { RunExtraMessages(database, -1, "Halal"); }},
    {"extra message edit", [](CPluDatabase& database) { RunExtraMessages(database, 0, "Kosher"); }},
    {"extra message delete", [](CPluDatabase& database) { RunExtraMessages(database, 0, {}); }},
    {"label batch add", [](CPluDatabase& database) { RunLabelBatches(database, -1, "Bakery"); }, false},
    {"label batch edit", [](CPluDatabase& database) { RunLabelBatches(database, 0, "Deli"); }, false},
    {"label batch delete", [](CPluDatabase& database) { RunLabelBatches(database, 0); }, false},
};

// Each list's row 1, stored: store 1, scrolling message 1, campaign 1 with PLUs 7 and 8, extra
// message 1, label batch 1; and PLUs 7 to 9.
void FillLists(CPluDatabase& database)
{
    CPluDefTb& plus = *database.GetPluTable();
    for (const std::uint32_t plu : {7u, 8u, 9u}) AddCampaignPlu(plus, plu, "PLU");
    AddCampaign(TableOf<CCampaignTb>(database, CCampaignTb::kTableNo), 1, "Summer", {{7, 0, 100, 0}, {8, 0, 200, 0}});
    dynamic_cast<CStoreNameRec&>(*database.GetTable(CStoreNameTb::kTableNo)->GetOrAddRecord(1, CStoreNameRec::kSize))
        .SetName("One", 0, 0);
    dynamic_cast<CScrollMsgRec&>(*database.GetTable(CScrollMsgTb::kTableNo)->GetOrAddRecord(1, CScrollMsgRec::kSize))
        .SetText("OPEN");
    auto& message =
        dynamic_cast<CExMsgRec&>(*database.GetTable(kExtraMessages)->GetOrAddRecord(1, CExMsgRec::kMaxSize));
    message.SetName("Fresh");
    message.SetText(Esc('C', '0') + "Fresh");
    dynamic_cast<CLabelBatchRec&>(*database.GetTable(CLabelBatchTb::kTableNo)->GetOrAddRecord(1, CLabelBatchRec::kSize))
        .SetName("Weekend");
    StoreWhatMemoryHolds(database);
}

class ListEditFaultTest : public StoreFaultFixture,
                          public ::testing::WithParamInterface<std::tuple<StoreKind, ListCommand>> {
protected:
    ListEditFaultTest()
    {
        m_frame.m_setup.m_defaultScaleFamily = 1;
        m_frame.m_setup.m_maxStoreNo = 3;
        m_frame.m_setup.m_maxCampaignNo = 4;
        DefineCampaignPrices(m_frame);
        m_tables = {CPluDefTb::kTableNo,   CScrollMsgTb::kTableNo,    kExtraMessages,         CStoreNameTb::kTableNo,
                    CCampaignTb::kTableNo, CCampaignTb::kLineTableNo, CLabelBatchTb::kTableNo};
    }
};

TEST_P(ListEditFaultTest, EveryFailedFileCallKeepsTheChangeWholeOrNoneAndTellsOnlyWhatWasKept)
{
    const auto& [kind, command] = GetParam();
    ExpectWholeOrNone(kind, FillLists, command.run, command.scalesHear);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListEditFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryStoreKind), ::testing::ValuesIn(kListCommands)),
                         StoreAndCommandName<ListCommand>);

}  // namespace
}  // namespace varnel::test
