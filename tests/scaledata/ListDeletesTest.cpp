// Delete in every scale-data list: the store keeps the deletion first; only then are the scales asked
// to delete the record and the deletion logged. A deletion the store refuses leaves the record, tells
// the user why and reaches neither the scales nor the log; one the scales cannot be told of stays
// made and says so.
#include "CampaignRows.h"
#include "MessageListFixture.h"

#include "db/store/StoreFailure.h"
#include "scaledata/EditCampaignsForm.h"
#include "scaledata/EditLabelBatchesForm.h"
#include "scaledata/EditScrollMsgsForm.h"
#include "scaledata/EditStoreNamesForm.h"
#include "scaledata/ExMsgListForm.h"
#include "scaledata/PopMsgListForm.h"
#include "scaledata/RuxDeptListForm.h"
#include "scaledata/ShortMsgListForm.h"
#include "scaledata/StoreListForm.h"
#include "scaledata/TrayListForm.h"
#include "scaledata/UserEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace varnel::test {
namespace {

// The one record number every case adds and deletes; the expected request and log text are built
// from it, so on table 79 the request reads "1 79 1-1".
constexpr std::uint32_t kKey = 1;

// One list: its table, the record of kKey put in it, and the list's Delete run on that record (its
// question answered OK). `rows` counts what the record is in the database: a campaign is its row and
// its lines.
struct ListCase {
    const char* name;
    std::uint16_t tableNo;
    std::function<void(RefusingDatabaseFile&)> add;
    // Builds the list afresh over the file's table each time it runs, so the list sees only what
    // `add` stored in that file.
    std::function<void(RefusingDatabaseFile&, FakeSelectionList&)> remove;
    std::function<std::size_t(RefusingDatabaseFile&)> rows;
    bool scalesHear = true;  // label batches are the PC's own: their deletes go to neither scales nor log
};

// Gets or adds the record of kKey at the given size and casts it to `Row`. If the table hands back
// no record or one of another type, it throws logic_error, so a wrong table number fails the case
// instead of dereferencing null.
template <class Row>
Row& AddRow(RefusingDatabaseFile& file, std::uint16_t tableNo, std::uint16_t size)
{
    auto* row = dynamic_cast<Row*>(file.Database().GetTable(tableNo)->GetOrAddRecord(kKey, size));
    if (row == nullptr) throw std::logic_error("no row");
    return *row;
}

// Gives 1 while the table still finds kKey and 0 once it is gone; for single-row records this is
// the whole of `rows`.
std::size_t RowOfKey(RefusingDatabaseFile& file, std::uint16_t tableNo)
{
    return file.Database().GetTable(tableNo)->FindRecord(kKey) != nullptr ? 1 : 0;
}

// A list of the SelectionListForm kind over the table: opened, its first row selected and deleted.
template <class List, class Table>
ListCase SelectionList(const char* name, std::uint16_t tableNo, std::function<void(RefusingDatabaseFile&)> add)
{
    // scalesHear is left at its default of true: every list built here is expected to tell the
    // scales and the log.
    return {name, tableNo, std::move(add),
            [tableNo](RefusingDatabaseFile& file, FakeSelectionList& surface) {
                List list(file.TableOf<Table>(tableNo));
                // Select picks a row of what OnInitDialog put on the surface, so the list must
                // fill it first.
                list.OnInitDialog(surface);
                surface.Select(0);
                list.OnDelete();
            },
            [tableNo](RefusingDatabaseFile& file) { return RowOfKey(file, tableNo); }};
}

// A list with a selection of its own: its first entry selected and deleted.
template <class List, class Table>
ListCase EntryList(const char* name, std::uint16_t tableNo, std::function<void(RefusingDatabaseFile&)> add,
                   bool scalesHear = true)
{
    return {name,
            tableNo,
            std::move(add),
            [tableNo](RefusingDatabaseFile& file, FakeSelectionList&) {
                // These lists keep their own selection and never touch the surface, so the surface
                // argument goes unused.
                List list(file.TableOf<Table>(tableNo));
                list.SetSelection(0);
                list.OnDelete();
            },
            [tableNo](RefusingDatabaseFile& file) { return RowOfKey(file, tableNo); },
            scalesHear};
}

// The cases are built anew on each call; the test calls this once and loops over the result.
std::vector<ListCase> ListCases()
{
    // An Esc('C', '0') sequence followed by "One". It is shared as the text of the origin-message
    // and group-name records.
    const std::string line = Esc('C', '0') + "One";
    std::vector<ListCase> cases{
        SelectionList<PopMsgListForm, CPopMsgTb>("origin messages", 79,
                                                 [line](RefusingDatabaseFile& file) {
                                                     auto& row = AddRow<CPopMsgRec>(file, 79, CPopMsgRec::kSize);
                                                     row.SetText(line);
                                                     row.SetLabelWidth(60);
                                                 }),
        SelectionList<ShortMsgListForm, CShortMsgTb>(
            "storage texts", 80,
            [](RefusingDatabaseFile& file) { AddRow<CShortMsgRec>(file, 80, CShortMsgRec::kSize).SetName("One"); }),
        SelectionList<RuxDeptListForm, CRuxDeptTb>(
            "group names", 83,
            [line](RefusingDatabaseFile& file) { AddRow<CRuxDeptRec>(file, 83, CRuxDeptRec::kSize).SetName(line); }),
        SelectionList<TrayListForm, CTrayTb>(
            "trays", CTrayTb::kTableNo,
            [](RefusingDatabaseFile& file) {
                AddRow<CTrayRec>(file, CTrayTb::kTableNo, CTrayRec::kSize).SetEditorDefaults();
            }),
        SelectionList<StoreListForm, CStoreSetupTb>("store settings", CStoreSetupTb::kTableNo,
                                                    [](RefusingDatabaseFile& file) {
                                                        AddRow<CStoreSetupRec>(file, CStoreSetupTb::kTableNo,
                                                                               CStoreSetupRec::kSize);
                                                    }),
        {"extra messages", 4,
         [line](RefusingDatabaseFile& file) {
             // Extra messages are sized kMaxSize, not kSize, like the messages
             // MessageListFixture::AddMessage creates.
             auto& row = AddRow<CExMsgRec>(file, 4, CExMsgRec::kMaxSize);
             row.SetName("One");
             row.SetText(line);
         },
         [](RefusingDatabaseFile& file, FakeSelectionList& surface) {
             // Unlike the other lists, this one also takes the whole database, and a three-flag
             // option passed as {true, false, false}.
             ExMsgListForm list(file.Database(), file.TableOf<CExMsgTb>(4), {true, false, false});
             list.OnInitDialog(surface);
             surface.Select(0);
             list.OnDelete();
         },
         [](RefusingDatabaseFile& file) { return RowOfKey(file, 4); }},
        {"campaigns", CCampaignTb::kTableNo,
         [](RefusingDatabaseFile& file) {
             // A campaign with two lines, so `rows` starts at 1 + 2 = 3 and must reach 0 after a
             // kept delete.
             AddCampaign(file.TableOf<CCampaignTb>(CCampaignTb::kTableNo), kKey, "Summer",
                         {{7, 0, 100, 0}, {8, 0, 200, 0}});
         },
         [](RefusingDatabaseFile& file, FakeSelectionList& surface) {
             EditCampaignsForm list(file.TableOf<CCampaignTb>(CCampaignTb::kTableNo), nullptr, {}, {});
             list.OnInitDialog(surface);
             surface.Select(0);
             list.OnDelete();
         },
         [](RefusingDatabaseFile& file) {
             auto& campaigns = file.TableOf<CCampaignTb>(CCampaignTb::kTableNo);
             // A delete that left only the lines behind would still count above 0 and fail.
             return RowOfKey(file, CCampaignTb::kTableNo) + campaigns.GetCampaignLines(kKey).size();
         }},
        EntryList<EditStoreNamesForm, CStoreNameTb>(
            "store names", CStoreNameTb::kTableNo,
            [](RefusingDatabaseFile& file) {
                AddRow<CStoreNameRec>(file, CStoreNameTb::kTableNo, CStoreNameRec::kSize).SetName("One", 0, 0);
            }),
        EntryList<EditScrollMsgsForm, CScrollMsgTb>(
            "scrolling messages", CScrollMsgTb::kTableNo,
            [](RefusingDatabaseFile& file) {
                AddRow<CScrollMsgRec>(file, CScrollMsgTb::kTableNo, CScrollMsgRec::kSize).SetText("One");
            }),
        EntryList<EditLabelBatchesForm, CLabelBatchTb>(
            "label batches", CLabelBatchTb::kTableNo,
            [](RefusingDatabaseFile& file) {
                AddRow<CLabelBatchRec>(file, CLabelBatchTb::kTableNo, CLabelBatchRec::kSize).SetName("One");
            },
            false),
    };
    return cases;
}

// Supplies m_document, m_prompt, TakeRequests and TakeEvents, which the checks below read.
class ListDeletesTest : public MessageListFixture {};

TEST_F(ListDeletesTest, EveryListDeletesInTheStoreFirstAndTellsTheScalesAndTheLogOnlyWhatItKept)
{
    // There is no mode where the store refuses and the scales are unreachable: a refused delete
    // must never reach the scales, so reachability cannot matter there.
    enum class Store { Keeps, Refuses };
    struct Mode {
        const char* name;
        Store store;
        bool scalesReachable;
    };
    const Mode modes[] = {
        {"deleted", Store::Keeps, true},
        {"refused by the store", Store::Refuses, true},
        {"deleted, scales unreachable", Store::Keeps, false},
    };
    // Ten lists times three modes gives thirty runs, each on a new file.
    for (const ListCase& list : ListCases()) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(list.name) + ", " + mode.name);
            // A fresh file per run, so a refusal set in one mode never leaks into the next.
            RefusingDatabaseFile file;
            list.add(file);
            const std::size_t rows = list.rows(file);
            // Guards the case's `add`: if it stored nothing, an unchanged count could not tell a
            // refusal from a missing record.
            ASSERT_GT(rows, 0u);
            // Drops whatever adding the record queued, logged or prompted, so the checks below see
            // only the delete.
            TakeRequests();
            TakeEvents();
            m_prompt.m_ids.clear();
            m_prompt.m_texts.clear();
            // Whether the document's send to the scales succeeds; false models unreachable scales.
            m_document.m_sendDataResult = mode.scalesReachable;
            // Writes are refused only after `add`, so the record is already stored and only the
            // delete fails.
            if (mode.store == Store::Refuses) file.RefuseWrites();

            FakeSelectionList surface;
            list.remove(file, surface);

            const std::string key = std::to_string(kKey);
            // Kind 1, the list's table, then the single-key range, e.g. "1 83 1-1" for group
            // names.
            const std::string request = "1 " + std::to_string(list.tableNo) + " " + key + "-" + key;
            // The caption comes from the table number, so each list's log line names its own
            // table.
            const std::string logged =
                " Op: <User edit> : Deleted " + CDBComTb::GetTableCaption(list.tableNo) + " No. " + key;
            // On a refusal the record stays whole and the last prompt is the database error.
            // Nothing is queued to the scales or logged.
            if (mode.store == Store::Refuses) {
                EXPECT_EQ(list.rows(file), rows);
                ASSERT_FALSE(m_prompt.m_ids.empty());
                EXPECT_EQ(m_prompt.m_ids.back(), kMsgDatabaseError);
                EXPECT_TRUE(m_prompt.m_texts.back().starts_with("Database error!\n")) << m_prompt.m_texts.back();
                // The prompt text must run past its heading, so the store's reason follows
                // "Database error!\n".
                EXPECT_GT(m_prompt.m_texts.back().size(), std::string_view("Database error!\n").size());
                EXPECT_TRUE(TakeRequests().empty());
                EXPECT_TRUE(TakeEvents().empty());
                continue;
            }
            EXPECT_EQ(list.rows(file), 0u);
            // Label batches are deleted from the store but told to neither the scales nor the log.
            if (!list.scalesHear) {
                EXPECT_TRUE(TakeRequests().empty());
                EXPECT_TRUE(TakeEvents().empty());
                continue;
            }
            // Exactly one request and one log line per kept delete, also when the scales are
            // unreachable; the request is still logged.
            EXPECT_EQ(TakeRequests(), std::vector<std::string>{request});
            EXPECT_EQ(TakeEvents(), std::vector<std::string>{logged});
            ASSERT_FALSE(m_prompt.m_ids.empty());
            // The last prompt is kMsgDeletedNotQueued exactly when the scales could not be
            // reached. With reachable scales, some other prompt must still have been shown.
            EXPECT_EQ(m_prompt.m_ids.back() == kMsgDeletedNotQueued, !mode.scalesReachable);
        }
    }
}

}  // namespace
}  // namespace varnel::test
