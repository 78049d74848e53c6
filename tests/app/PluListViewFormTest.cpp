// The PLU list window's model over ".pld" and ".mdb" databases: which commands the user may run, and
// the new, delete, range delete, copy, cut, paste, price dialog and active switch sequences with what
// they leave in the tables, the event log, the POS update file and the scales' queue, also when the
// store refuses their writes.
#include "app/PluClipboardRecord.h"
#include "app/PluListViewForm.h"

#include "PluListFixture.h"
#include "RecordingPluListHost.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/PosUpdateFile.h"
#include "db/site/FieldValueRange.h"
#include "db/store/StoreFailure.h"
#include "pluedit/PluEditMessages.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/NutritionTb.h"
#include "support/OtherProgram.h"
#include "support/RecordingDocument.h"
#include "support/RecordingPrompt.h"
#include "support/ScaleDataRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace varnel::test {
namespace {

using namespace PluCommand;

// Table number that ExtraPrices() opens. AddExtraPrice writes a blank record into it under the PLU
// number, and the delete and cut tests check that the PLU's record there goes with the PLU.
constexpr std::uint16_t kExtraPriceTable = 87;

// Each test runs once per database format string ("pld" or "mdb", from the instantiation at the
// end). The store, the frame, Plus(), Plu(), Add() and the failing file system used here come from
// the bases, because this class declares none of them.
class PluListViewTest : public ::testing::TestWithParam<const char*>,
                        public ScaleDataRegistration,
                        public PluListDatabase {
protected:
    // The zone names, the zone field list and the host-support switch are set before the database
    // is opened. Every PLU field definition numbered 1005 then gets a maximum of 999999. The form
    // is built last, over the three rows just added.
    void SetUp() override
    {
        m_frame.m_priceZones.SetZone(2, "North");
        m_frame.m_priceZones.SetZone(5, "South");
        m_frame.m_priceZoneFields = {1005};
        m_frame.m_setup.m_hostSupportedShown = 1;
        OpenDatabase(GetParam());
        for (auto& [key, definition] : m_frame.m_fieldDefs[0])
            if (definition->m_fieldNo == 1005) definition->m_max = 999999;
        // Three PLUs: 10, 20 and 30. The paste tests read a unit price of 700 for 20 and 900 for
        // 30, so the last value of each entry is the unit price.
        Add({{10, "Sirloin", "", 1, 1, 500}, {20, "Brie", "", 2, 1, 700}, {30, "Lamb", "", 1, 2, 900}});
        MakeForm();
    }

    // The old form is destroyed first, so it is gone before the panel it was given is replaced.
    // Tests that change settings call this again, because settings are only passed at
    // construction.
    void MakeForm(PluListViewSettings settings = {})
    {
        m_form.reset();
        m_panel = MakePanel();
        m_form = std::make_unique<PluListViewForm>(m_db, *m_panel, m_frame, m_host, settings);
    }

    void Select(std::uint32_t plu) { m_panel->SelectPlu(plu); }
    bool Has(std::uint32_t plu) const { return Plus().FindRecord(plu) != nullptr; }
    // Zones() and Nutrition() look a table up by its number and cast it to its own type, so the
    // tests can call that type's own methods.
    CPluPriceZoneTb& Zones() const { return *dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo)); }
    CNutritionTb& Nutrition() const { return *dynamic_cast<CNutritionTb*>(m_db.GetTable(CNutritionTb::kTableNo)); }
    CObjDBTable& ExtraPrices() const { return *m_db.GetTable(kExtraPriceTable); }

    // Returns whatever LoadAllEntries put into a fresh list and ignores its result. A PLU with no
    // zone rows therefore reads as an empty list, which the delete tests rely on.
    PriceZoneEntries ZoneEntries(std::uint32_t plu) const
    {
        PriceZoneEntries entries;
        (void)Zones().LoadAllEntries(plu, entries);
        return entries;
    }
    // The ASSERT_TRUE here stops only this helper on failure; the test that called it carries on.
    void AddZonePrices(std::uint32_t plu, const PriceZoneEntries& entries)
    {
        ASSERT_TRUE(Zones().WritePlu(plu, entries, nullptr));
    }
    void AddExtraPrice(std::uint32_t plu)
    {
        const auto size = static_cast<std::uint16_t>(kRuxPriceRecordSize);
        ASSERT_TRUE(ExtraPrices().AddRecord(plu, size, ExtraPrices().CreateRecord(size)));
    }
    // Fills 16 bytes from offset 8 with `fill`, so a test can tell records apart by byte 8. The
    // paste test expects 0x5A there under PLU 77. `key` is a PLU number when nutrition is per PLU,
    // or a shared nutrition id when it is not.
    void AddNutrition(std::uint32_t key, std::uint8_t fill)
    {
        std::unique_ptr<CDBRecord> row = Nutrition().CreateRecord(CNutritionRowBase::kSize);
        std::memset(row->GetData() + 8, fill, 16);
        ASSERT_TRUE(Nutrition().AddRecord(key, CNutritionRowBase::kSize, std::move(row)));
    }
    // Stores the NutritionID column. Without per-PLU nutrition, the shared records are keyed by
    // this id (7 and 8 in the shared tests).
    void SetNutritionId(std::uint32_t plu, std::int32_t id)
    {
        Plu(plu).Set(PluCol::NutritionID, id);
        ASSERT_TRUE(Plus().UpdatePlu(Plu(plu), Plu(plu).CalcDataSize()));
    }
    // Writes control flags of 0x6 and stores the row. The tests show that the form then refuses
    // changes to this PLU with kMsgHostControlled.
    void MakeHostControlled(std::uint32_t plu)
    {
        Plu(plu).Set(PluCol::CtrlFlag, 0x6);
        ASSERT_TRUE(Plus().UpdatePlu(Plu(plu), Plu(plu).CalcDataSize()));
    }
    // Creates a new user whose table permissions are all 0 except indexes 2, 14 and 9, which get
    // the given rights. The user is appended and made current as the last entry in the list.
    void LogInWithPluRights(std::uint8_t plu, std::uint8_t priceChange, std::uint8_t nutrition)
    {
        auto user = std::make_unique<CUserSetup>();
        user->m_name = "clerk";
        user->m_tablePermission.fill(0);
        user->m_tablePermission[2] = plu;
        user->m_tablePermission[14] = priceChange;
        user->m_tablePermission[9] = nutrition;
        m_frame.m_access.m_users.Add(std::move(user));
        m_frame.m_access.m_users.SetCurrentUser(m_frame.m_access.m_users.GetCount() - 1);
    }
    // Substring search over the text of each logged event (the second member of each event pair).
    bool LogHas(std::string_view text) const
    {
        return std::ranges::any_of(m_frame.m_events,
                                   [&](const auto& event) { return event.second.find(text) != std::string::npos; });
    }
    // Whether a send of the table's records (`first` to `last`, the PLU table's by default) was queued.
    bool Queued(std::uint32_t first, std::uint32_t last, std::uint16_t table = CPluDefTb::kTableNo) const
    {
        // Range bounds must match exactly. A queued range 15 to 30 therefore does not count as a
        // send of 20 to 20.
        return std::ranges::any_of(m_document.m_sends, [&](const RecordingDocument::Send& send) {
            return std::ranges::any_of(send.requests, [&](const CSendDataLog& job) {
                return job.m_tableId == table && job.m_rangeStart == first && job.m_rangeEnd == last;
            });
        });
    }

    // From now on the store refuses every write: another program put a copy of the ".pld" file in its
    // place, or gave the ".mdb" file rules that refuse every change.
    void RefuseWrites()
    {
        // With a ".pld" database, the file is replaced by a copy of its own bytes; the store stays
        // open.
        if (std::string_view(GetParam()) == "pld") {
            ReplaceByRename(Path(), ReadWholeFile(Path()));
            return;
        }
        // With an ".mdb" database, the store is closed first so the refusing rules can be put on
        // the file. The table objects are then created again before reopening, so table pointers
        // held from before must be looked up again.
        ASSERT_TRUE(m_db.Close());
        RefuseEveryChange(Path());
        m_db.CreateAllTables();
        ASSERT_TRUE(m_db.Open(Path()));
    }
    // Turns POS update output on and points it at a file in the test directory; PosUpdates() reads
    // it back.
    void WritePosUpdates()
    {
        m_frame.m_setup.m_posUpdateFileOutput = 1;
        m_frame.m_posUpdateFile = m_dir.File("posupdate.txt");
    }
    std::string PosUpdates() const
    {
        // A missing file reads as "", so "nothing written" and "empty file" compare the same.
        return std::filesystem::exists(m_frame.m_posUpdateFile) ? ReadWholeFile(m_frame.m_posUpdateFile) : "";
    }
    std::string PosLine(const CPluDefRec& row, char kind) const
    {
        // The expected POS line for `row`. Deletes use kind 'D'. It must be formed before the
        // change, while the row still exists.
        return CPosUpdateFile::FormatLine(row, kind, Plus().GetRoles().Text().chars);
    }
    bool LoggedDeleted(std::uint32_t plu) const
    {
        // Matches the event-log text of a delete, built from the PLU table caption and the number.
        return LogHas(" : Deleted " + Plus().GetTableCaption() + " No. " + std::to_string(plu));
    }
    // Resets everything the checks look at, so each case sees only what its own command did.
    // Removing a POS file that does not exist is not an error.
    void ClearWhatWasTold()
    {
        m_prompt.m_ids.clear();
        m_prompt.m_texts.clear();
        m_frame.m_events.clear();
        m_document.m_sends.clear();
        std::filesystem::remove(m_frame.m_posUpdateFile);
    }

    // The base classes are constructed before members, so m_frame already exists when this
    // recorder is built on it.
    RecordingDocument m_document{m_frame};
    RecordingPrompt m_prompt;
    // Records what the form asks of its host and supplies the answers the tests set: range, paste,
    // inEditor, pick and clipboard.
    RecordingPluListHost m_host;
    // m_panel is declared before m_form, so members are destroyed in reverse order and the form
    // goes first.
    std::unique_ptr<PluListPanelForm> m_panel;
    std::unique_ptr<PluListViewForm> m_form;
};

TEST_P(PluListViewTest, CommandsFollowTheUsersRightsAndTheCurrentPlu)
{
    // pluRights is a bit set, so 7 gives view, update and delete together.
    struct Case {
        const char* name;
        std::uint8_t pluRights;  // 1 view, 2 update, 4 delete
        std::uint8_t priceRights;
        std::uint8_t nutritionRights;
        bool selected;
        std::set<std::uint32_t> enabled;
    };
    // kDeleteNutrition, kIngredients and kDeleteIngredients are enabled in every case that has a
    // current PLU, even with no rights at all. They drop out only when nothing is listed.
    const std::set<std::uint32_t> all = {kNewPlu,   kNewPluButton,    kEditPlu, kEditButton, kDeleteRange,
                                         kDeleteButton, kDeletePlu,   kPriceChanges, kMarkdownChanges,
                                         kCopy,     kCut,             kPaste,   kNutrition,  kDeleteNutrition,
                                         kIngredients, kDeleteIngredients, kMarkActive};
    // For example, "delete and price change" (PLU rights 4, price rights 2) enables the three
    // delete commands and both price commands, and nothing that edits, copies or pastes.
    const std::vector<Case> cases = {
        {"every right", 7, 3, 1, true, all},
        {"view only", 1, 0, 0, true, {kEditPlu, kEditButton, kDeleteNutrition, kIngredients, kDeleteIngredients}},
        {"update without view", 2, 0, 0, true,
         {kCopy, kCut, kPaste, kMarkActive, kDeleteNutrition, kIngredients, kDeleteIngredients}},
        {"delete and price change", 4, 2, 0, true,
         {kDeleteRange, kDeleteButton, kDeletePlu, kPriceChanges, kMarkdownChanges, kDeleteNutrition, kIngredients,
          kDeleteIngredients}},
        // The commands on the current PLU need one.
        {"every right, nothing listed", 7, 3, 1, false,
         {kNewPlu, kNewPluButton, kDeleteRange, kPriceChanges, kMarkdownChanges}},
    };
    std::set<std::uint32_t> commands = all;
    // A command number that no case lists, so no case may ever enable it.
    commands.insert(57600);
    for (const Case& c : cases) {
        // The user list is replaced on each case, so only this case's user is logged in and
        // current.
        m_frame.m_access.m_users = CUserSetupList();
        LogInWithPluRights(c.pluRights, c.priceRights, c.nutritionRights);
        if (c.selected)
            Select(10);
        else
            m_panel->SetSearchText("NOTHING LIKE THIS");
        std::set<std::uint32_t> enabled;
        for (const std::uint32_t command : commands)
            if (m_form->IsEnabled(command)) enabled.insert(command);
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
}

TEST_P(PluListViewTest, DeletingTheCurrentPluAsksThenRemovesItsRowsEverywhere)
{
    AddZonePrices(20, {{2, 1005, 650}});
    AddExtraPrice(20);
    AddNutrition(20, 0x11);
    Select(20);

    // Answering No must leave PLU 20 in place, with only the delete question shown.
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(m_form->RunCommand(kDeletePlu) && !Has(20));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{PluListViewForm::kMsgDeletePlu});
    EXPECT_TRUE(Has(20));

    WritePosUpdates();
    // Formed before the delete, since row 20 is gone afterwards. The POS file must then hold
    // exactly this one line.
    const std::string posLine = PosLine(Plu(20), 'D');
    EXPECT_TRUE(m_form->DeleteSelectedPlu());
    EXPECT_FALSE(Has(20));
    EXPECT_EQ(PosUpdates(), posLine);
    // The zone, extra price and per-PLU nutrition rows keyed by 20 all go with the PLU, while 10
    // and 30 stay.
    EXPECT_TRUE(ZoneEntries(20).empty());
    EXPECT_EQ(ExtraPrices().FindRecord(20), nullptr);
    EXPECT_EQ(Nutrition().FindRecord(20), nullptr);
    EXPECT_TRUE(Has(10) && Has(30));
    EXPECT_TRUE(LogHas(" Op: <User edit> : Deleted"));
    EXPECT_TRUE(Queued(20, 20));
    EXPECT_GT(m_host.viewUpdates, 0);
    // After the delete, the selection has moved off the removed PLU.
    EXPECT_NE(m_panel->GetSelectedPluNumber(), std::optional<std::uint32_t>(20));
}

// The store refuses every write (another program replaced the ".pld" file, or the ".mdb" file's rules
// refuse every change): each command that changes a PLU says so with the store's own words and leaves
// the PLU and what goes with it as they were; neither the scales, the POS update file nor the event log
// hear of a change.
TEST_P(PluListViewTest, AWriteTheStoreRefusesIsShownAndNothingHearsOfIt)
{
    WritePosUpdates();
    // PLU 20 gets a zone value, a nutrition record and an ingredients row, and is copied before
    // writes are refused, so every command in the cases below has something to change and Paste
    // has a block to paste.
    AddZonePrices(20, {{2, 1005, 650}});
    AddNutrition(20, 0x11);
    CObjDBTable* ingredients = m_db.GetTable(PluListViewForm::kIngredientsTable);
    ASSERT_TRUE(ingredients->AddRecord(20, CExMsgRec::kMaxSize, ingredients->CreateRecord(CExMsgRec::kMaxSize)));
    Select(20);
    ASSERT_TRUE(m_form->CopySelectedPlu());
    RefuseWrites();
    MakeForm();
    ingredients = m_db.GetTable(PluListViewForm::kIngredientsTable);  // an ".mdb" database was opened again
    // A byte snapshot of all three rows, so that any change a refused command might make shows up.
    const auto rows = [this] {
        std::vector<std::vector<std::uint8_t>> bytes;
        for (const std::uint32_t plu : {10u, 20u, 30u}) bytes.emplace_back(Plu(plu).Bytes().begin(), Plu(plu).Bytes().end());
        return bytes;
    };
    const std::vector<std::vector<std::uint8_t>> before = rows();

    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    // Queues Yes, so the confirmation question is not what stops the command; the refused write
    // must be.
    const auto answeringYes = [this](bool (PluListViewForm::*command)()) {
        return [this, command] {
            m_prompt.QueueAnswer(MessageAnswer::Yes);
            return (m_form.get()->*command)();
        };
    };
    // Target 30 exists and 77 does not, so both overwriting and creating are tried.
    const auto pastingOver = [this](std::uint32_t target) {
        return [this, target] {
            m_host.paste = PasteChoice{PasteTarget::TypedPlu, target};
            return m_form->PastePlu();
        };
    };
    // The first member set to true means every PLU; the bounds are then ignored, as in the {true,
    // 0, 0} case.
    const auto deletingRange = [this](PluDeleteRange range) {
        return [this, range] {
            m_host.range = range;
            return m_form->DeletePluRange();
        };
    };
    const Case cases[] = {
        {"Delete PLU", answeringYes(&PluListViewForm::DeleteSelectedPlu)},
        {"Delete PLUs 10 to 30", deletingRange({false, 10, 30})},
        {"Delete all PLUs", deletingRange({true, 0, 0})},
        {"Cut", [this] { return m_form->CutSelectedPlu(); }},
        {"Paste over PLU 30", pastingOver(30)},
        {"Paste as new PLU 77", pastingOver(77)},
        {"Make Inactive", [this] { return m_form->SwitchSelectedActive(); }},
        {"Delete Nutrition", answeringYes(&PluListViewForm::DeleteSelectedNutrition)},
        {"Delete Ingredients", [this] { return m_form->DeleteSelectedIngredients(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(20);
        ClearWhatWasTold();
        EXPECT_FALSE(c.run());
        ASSERT_FALSE(m_prompt.m_ids.empty());
        // The database error is checked as the last message shown, since some commands ask a
        // question first.
        EXPECT_EQ(m_prompt.m_ids.back(), kMsgDatabaseError);
        EXPECT_FALSE(m_db.GetLastErrorText().empty());
        // The message is "Database error!" followed by the store's own last error text.
        EXPECT_EQ(m_prompt.m_texts.back(), "Database error!\n" + m_db.GetLastErrorText());
        ASSERT_TRUE(Has(10) && Has(20) && Has(30));
        EXPECT_FALSE(Has(77));
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(ZoneEntries(20).size(), 1u);
        EXPECT_NE(Nutrition().FindRecord(20), nullptr);
        EXPECT_NE(ingredients->FindRecord(20), nullptr);
        EXPECT_TRUE(m_frame.m_events.empty());
        EXPECT_TRUE(m_document.m_sends.empty());
        EXPECT_EQ(PosUpdates(), "");
        // The panel still lists all three PLUs after the refusal.
        EXPECT_EQ(m_panel->GetRowCount(), 3u);
    }
}

// A range delete is one operation in either format: one that the disk stops part way keeps none of
// it, and the scales, the POS update file and the event log hear of exactly the PLUs it took (none);
// the scales hear of the whole range only when all of it went. (An ".mdb" file is not written through
// the failing file system.)
TEST_P(PluListViewTest, ARangeDeleteTheDiskStopsPartWayIsToldOfExactlyWhatItTook)
{
    WritePosUpdates();
    const std::vector<TestPlu> plus = {{10, "Sirloin", "", 1, 1, 500}, {20, "Brie", "", 2, 1, 700},
                                       {30, "Lamb", "", 1, 2, 900}};
    bool stoppedPartWay = false;
    // Each round makes the file system fail at one call later than the round before, until the
    // delete gets through. The 500 cap ends the loop if it never does. For example, in round 1 the
    // first call fails, so all three PLUs must still be there with no log entry, no send and an
    // empty POS file.
    for (std::uint64_t failing = 1;; ++failing) {
        ASSERT_LT(failing, 500u) << "the delete never got through";
        SCOPED_TRACE("call " + std::to_string(failing));
        // Puts back any PLU a round removed, so every round starts from the same three rows.
        for (const TestPlu& plu : plus)
            if (!Has(plu.number)) Add(plu);
        std::map<std::uint32_t, std::string> lines;
        for (const TestPlu& plu : plus) lines[plu.number] = PosLine(Plu(plu.number), 'D');
        m_panel->Refresh();
        ClearWhatWasTold();
        m_host.range = PluDeleteRange{false, 10, 30};
        // The failure is set just for the delete; FailAt(0) is set before the checks read the
        // tables.
        m_fs.FailAt(failing);
        const bool done = m_form->DeletePluRange();
        m_fs.FailAt(0);

        std::string posLines;  // highest first, as the range is deleted
        for (auto plu = plus.rbegin(); plu != plus.rend(); ++plu) {
            const bool gone = !Has(plu->number);
            // Set if any round reports failure yet removed a PLU. The final check requires this
            // never to happen, so a failed round must take nothing.
            stoppedPartWay = stoppedPartWay || (gone && !done);
            EXPECT_EQ(LoggedDeleted(plu->number), gone) << plu->number;
            // A single-PLU send is expected only for a PLU gone in a failed round. A round that
            // succeeds sends the whole range 10 to 30 instead, checked just below.
            EXPECT_EQ(Queued(plu->number, plu->number), gone && !done) << plu->number;
            if (gone) posLines += lines[plu->number];
        }
        EXPECT_EQ(PosUpdates(), posLines);
        EXPECT_EQ(Queued(10, 30), done);
        if (done) {
            EXPECT_TRUE(m_prompt.m_ids.empty());
            EXPECT_EQ(Plus().GetRecordCount(), 0u);
            break;
        }
        // Each failed round shows exactly one message, the database error.
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
    }
    EXPECT_FALSE(stoppedPartWay);
}

TEST_P(PluListViewTest, APluInTheEditorOrUnderHostControlIsNeitherDeletedCutSwitchedNorStrippedOfNutrition)
{
    // A nutrition id is set so that kDeleteNutrition has something to change on PLU 10.
    SetNutritionId(10, 7);
    const std::vector<std::uint32_t> commands = {kDeletePlu, kCut, kMarkActive, kDeleteNutrition};
    // In the first pass PLU 10 is open in the editor. In the second it is host-controlled, and
    // inEditor has been reset, so only host control stops the commands.
    for (const bool hostControlled : {false, true}) {
        if (hostControlled)
            MakeHostControlled(10);
        else
            m_host.inEditor = 10;
        // The snapshot is taken after MakeHostControlled, so the flag change itself is not counted
        // as a change.
        const std::vector<std::uint8_t> before(Plu(10).Bytes().begin(), Plu(10).Bytes().end());
        for (const std::uint32_t command : commands) {
            m_prompt.m_ids.clear();
            Select(10);
            // RunCommand still returns true: the command was handled by showing the refusal.
            EXPECT_TRUE(m_form->RunCommand(command));
            EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{hostControlled ? kMsgHostControlled : kMsgPluBeingEdited})
                << command;
            ASSERT_TRUE(Has(10)) << command;
            EXPECT_TRUE(std::ranges::equal(Plu(10).Bytes(), before)) << command;
        }
        m_host.inEditor.reset();
    }
    // No clipboard was set, so the refused Cut did not copy either.
    EXPECT_FALSE(m_host.clipboard);
    EXPECT_TRUE(m_document.m_sends.empty());
}

TEST_P(PluListViewTest, ARangeDeleteRemovesThePlusOfTheRangeWithTheirZoneAndExtraPriceRows)
{
    for (const std::uint32_t plu : {10u, 20u, 30u}) {
        // Each PLU gets zone 2 with its own number as value and zone 5 with 1, so both zones' rows
        // must go for deleted PLUs.
        AddZonePrices(plu, {{2, 1005, static_cast<std::int32_t>(plu)}, {5, 1005, 1}});
        AddExtraPrice(plu);
    }
    m_host.range = PluDeleteRange{false, 15, 30};

    // PLU 20 is inside 15 to 30 and open in the editor, so the whole range is refused. PLU 30
    // stays too.
    m_host.inEditor = 20;
    EXPECT_FALSE(m_form->DeletePluRange());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgPluBeingEdited});
    EXPECT_TRUE(Has(20) && Has(30));

    m_host.inEditor = 10;  // outside the range
    EXPECT_TRUE(m_form->DeletePluRange());
    EXPECT_FALSE(Has(20) || Has(30));
    EXPECT_TRUE(Has(10));
    EXPECT_TRUE(ZoneEntries(20).empty() && ZoneEntries(30).empty());
    EXPECT_EQ(ZoneEntries(10).size(), 2u);
    // The one extra price record left is PLU 10's.
    EXPECT_EQ(ExtraPrices().GetRecordCount(), 1u);
    // The scales are asked to delete the range, not only the PLUs the database held.
    EXPECT_TRUE(Queued(15, 30));
    EXPECT_FALSE(Queued(20, 20) || Queued(30, 30));
    // Only PLU 10 is still listed.
    EXPECT_EQ(m_panel->GetRowCount(), 1u);

    m_host.range = PluDeleteRange{true, 0, 0};
    m_prompt.m_ids.clear();
    // With every PLU in range, the editor on PLU 10 now blocks the delete.
    EXPECT_FALSE(m_form->DeletePluRange());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgPluBeingEdited});
    m_host.inEditor.reset();
    EXPECT_TRUE(m_form->DeletePluRange());
    EXPECT_EQ(Plus().GetRecordCount(), 0u);
    EXPECT_EQ(Zones().GetRecordCount(), 0u);
}

TEST_P(PluListViewTest, SharedNutritionGoesWithTheLastPluThatUsesIt)
{
    PluListViewSettings settings;
    // Without per-PLU nutrition, records are keyed by NutritionID and shared. PLUs 10 and 20 use
    // 7, and 30 uses 8.
    settings.nutritionPerPlu = false;
    MakeForm(settings);
    AddNutrition(7, 0x22);
    AddNutrition(8, 0x33);
    SetNutritionId(10, 7);
    SetNutritionId(20, 7);
    SetNutritionId(30, 8);

    Select(10);
    EXPECT_TRUE(m_form->DeleteSelectedPlu());
    EXPECT_NE(Nutrition().FindRecord(7), nullptr);  // PLU 20 still uses it
    m_host.range = PluDeleteRange{false, 20, 30};
    // Deleting 20 and 30 removes the last users of both 7 and 8, so both records go.
    EXPECT_TRUE(m_form->DeletePluRange());
    EXPECT_EQ(Nutrition().GetRecordCount(), 0u);
}

TEST_P(PluListViewTest, NewPluOpensTheEditorOnAFreeTypedNumberElseThePicker)
{
    // PLUs 100 to 199 form the excluded range the cases below refer to.
    m_frame.m_access.m_activePluRanges.AddRange(100, 199, "closed");
    // 25 is free and outside the excluded range, so the editor opens on it directly without the
    // picker.
    m_panel->OnPluNoChange("25");
    m_form->NewPlu();
    EXPECT_EQ(m_host.edited, std::vector<std::uint32_t>{25});
    EXPECT_TRUE(m_host.pickedFrom.empty());

    struct Case {
        const char* typed;
        std::optional<long> picked;
        std::vector<MessageId> shown;
        std::vector<std::uint32_t> edited;
    };
    const std::vector<Case> cases = {
        {"20", 40, {}, {40}},                        // taken: the picker
        {"150", 41, {}, {41}},                       // excluded: the picker
        {"", 42, {}, {42}},                          // nothing typed: the picker
        {"20", 0, {kMsgValueOutOfRange}, {}},        // picked 0
        {"20", 1000000, {kMsgValueOutOfRange}, {}},  // above the maximum
        {"20", -1, {kMsgValueOutOfRange}, {}},       // not a number
        {"20", 120, {kMsgProhibitedPlu}, {}},        // in an excluded range
        {"20", std::nullopt, {}, {}},                // cancelled
    };
    for (const Case& c : cases) {
        // Assigned, not replaced: the form keeps talking to this same host object, and only its
        // recordings and answers start fresh.
        m_host = RecordingPluListHost{};
        m_host.pick = c.picked;
        m_prompt.m_ids.clear();
        m_panel->OnPluNoChange(c.typed);
        m_form->NewPlu();
        // Every case opens the picker once; only what is picked decides whether a message is shown
        // or the editor opens.
        EXPECT_EQ(m_host.pickedFrom.size(), 1u) << c.typed;
        EXPECT_EQ(m_prompt.m_ids, c.shown) << c.typed;
        EXPECT_EQ(m_host.edited, c.edited) << c.typed;
    }
    // The picker proposes the first free number from the current PLU's.
    m_host = RecordingPluListHost{};
    m_panel->OnPluNoChange("20");
    m_form->NewPlu();
    // With 20 typed, the first number after it that is not taken (10, 20 and 30 are) is 21.
    EXPECT_EQ(m_host.pickedFrom, std::vector<std::uint32_t>{21});
}

TEST_P(PluListViewTest, NewPluWithEveryNumberTakenSays61240)
{
    // The maximum PLU number becomes 3 and PLUs 1 to 3 are added. The form is rebuilt over them,
    // so no number is free.
    m_frame.m_setup.m_maxPluNo = 3;
    Plus().FreeAllRecords();
    Add({{1}, {2}, {3}});
    MakeForm();
    m_panel->OnPluNoChange("2");
    m_form->NewPlu();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgNoFreePlu});
    EXPECT_TRUE(m_host.pickedFrom.empty() && m_host.edited.empty());
}

TEST_P(PluListViewTest, ACopiedPluPastesUnderATypedNumberWithItsNutritionAndZoneValues)
{
    // The escape is a separate literal, because "\x1BC" would take the C as one more hex digit.
    Plu(20).SetDesc("\x1B" "C1Brie de Meaux", CharRule{});
    ASSERT_TRUE(Plus().UpdatePlu(Plu(20), Plu(20).CalcDataSize()));
    AddZonePrices(20, {{2, 1005, 650}, {5, 1005, 720}});
    AddNutrition(20, 0x5A);
    Select(20);
    ASSERT_TRUE(m_form->CopySelectedPlu());
    ASSERT_TRUE(m_host.clipboard);
    const auto record = ReadPluClipboardRecord(*m_host.clipboard);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetPluNumber(), 20u);
    // The clipboard block carries PLU 20's 512-byte nutrition record and both of its zone entries.
    EXPECT_EQ(record->nutrition.size(), 512u);
    EXPECT_EQ(record->zones.size(), 2u);

    m_host.paste = PasteChoice{PasteTarget::TypedPlu, 77};
    EXPECT_TRUE(m_form->PastePlu());
    EXPECT_EQ(m_host.pasteAsked, (std::vector<std::pair<std::uint32_t, bool>>{{20, true}}));
    ASSERT_TRUE(Has(77));
    EXPECT_EQ(Plu(77).GetDesc(), "\x1B" "C1Brie de Meaux");
    // The copied row's name was never set: the pasted PLU is named from its description.
    EXPECT_EQ(Plu(77).Get(PluCol::Name), "Brie de Meaux");
    EXPECT_EQ(Plu(77).Get(PluCol::PluNo1), 77);
    // The price comes from the copied row, while PluNo1 becomes the target number.
    EXPECT_EQ(Plu(77).Get(PluCol::UnitPrice), 700);
    EXPECT_EQ(ZoneEntries(77), ZoneEntries(20));
    ASSERT_NE(Nutrition().FindRecord(77), nullptr);
    // The copied nutrition is stored under the new number; byte 8 shows it is PLU 20's record.
    EXPECT_EQ(Nutrition().FindRecord(77)->GetData()[8], 0x5A);
    EXPECT_TRUE(Queued(77, 77));
    EXPECT_EQ(m_panel->GetSelectedPluNumber(), std::optional<std::uint32_t>(77));

    // Over the current PLU: its row and zone values become the clipboard's.
    AddZonePrices(30, {{5, 1005, 1}});
    Select(30);
    m_host.paste = PasteChoice{PasteTarget::SelectedPlu, 0};
    EXPECT_TRUE(m_form->PastePlu());
    EXPECT_EQ(Plu(30).Get(PluCol::UnitPrice), 700);
    EXPECT_EQ(Plu(30).Get(PluCol::PluNo1), 30);
    // PLU 30 had one zone 5 entry. It now has exactly 20's two entries: they are replaced, not
    // merged.
    EXPECT_EQ(ZoneEntries(30), ZoneEntries(20));

    // An unused number from the current PLU's.
    Select(30);
    m_host.paste = PasteChoice{PasteTarget::UnusedPlu, 0};
    EXPECT_TRUE(m_form->PastePlu());
    // With 30 current and 31 not taken, the paste lands on 31.
    EXPECT_TRUE(Has(31));
}

TEST_P(PluListViewTest, CutTakesThePluAndItsZoneValuesToTheClipboard)
{
    AddZonePrices(30, {{2, 1005, 10}});
    AddExtraPrice(30);
    Select(30);
    EXPECT_TRUE(m_form->CutSelectedPlu());
    EXPECT_FALSE(Has(30));
    EXPECT_TRUE(ZoneEntries(30).empty());
    // Cut removes the extra price row too. The paste back below restores only the row and its zone
    // values.
    EXPECT_EQ(ExtraPrices().FindRecord(30), nullptr);
    EXPECT_TRUE(Queued(30, 30));

    Select(10);
    m_host.paste = PasteChoice{PasteTarget::TypedPlu, 30};
    EXPECT_TRUE(m_form->PastePlu());
    ASSERT_TRUE(Has(30));
    EXPECT_EQ(Plu(30).Get(PluCol::UnitPrice), 900);
    EXPECT_EQ(ZoneEntries(30), (PriceZoneEntries{{2, 1005, 10}}));
}

TEST_P(PluListViewTest, PasteChecksItsTargetAndTrustsNoBlock)
{
    Select(10);
    ASSERT_TRUE(m_form->CopySelectedPlu());
    const std::vector<std::uint8_t> good = *m_host.clipboard;
    // Row 20's bytes before any change, so the check below can show that MakeHostControlled did
    // change it.
    const std::vector<std::uint8_t> before(Plu(20).Bytes().begin(), Plu(20).Bytes().end());

    // A typed target open in the editor, or host-controlled, is refused as the current PLU would be.
    m_host.paste = PasteChoice{PasteTarget::TypedPlu, 20};
    m_host.inEditor = 20;
    EXPECT_FALSE(m_form->PastePlu());
    m_host.inEditor.reset();
    MakeHostControlled(20);
    const std::vector<std::uint8_t> controlled(Plu(20).Bytes().begin(), Plu(20).Bytes().end());
    EXPECT_FALSE(m_form->PastePlu());
    // Both refusals are shown, in order: the editor first, then host control.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{kMsgPluBeingEdited, kMsgHostControlled}));
    EXPECT_TRUE(std::ranges::equal(Plu(20).Bytes(), controlled));
    EXPECT_NE(controlled, before);

    // A block of another shape pastes nothing and asks nothing.
    std::vector<std::uint8_t> bad = good;
    // One extra byte changes the block's length. The paste is refused before the host is asked
    // anything or a send is queued.
    bad.push_back(0);
    m_host.clipboard = bad;
    m_host.pasteAsked.clear();
    m_host.paste = PasteChoice{PasteTarget::TypedPlu, 55};
    EXPECT_FALSE(m_form->PastePlu());
    EXPECT_TRUE(m_host.pasteAsked.empty());
    EXPECT_FALSE(Has(55));
    EXPECT_TRUE(m_document.m_sends.empty());
}

TEST_P(PluListViewTest, ThePriceCommandsChooseTheirDialogBySettingsAndFieldDefinitions)
{
    struct Case {
        const char* name;
        bool headOffice;
        std::vector<std::uint16_t> zoneFields;
        std::uint32_t scaleMix;
        bool markdownFlagDefined;
        std::uint32_t command;
        // 0 means no dialog is expected to open.
        int dialog;
        std::vector<MessageId> shown;
    };
    const std::vector<Case> cases = {
        {"head office, unit price by zone", true, {1005}, 2, true, kPriceChanges, 275, {}},
        {"head office, markdown by zone", true, {1004}, 0, false, kMarkdownChanges, 274, {}},
        {"head office, unit price not by zone", true, {1004}, 0, true, kPriceChanges, 145, {}},
        {"family 9 alone", false, {1005}, 2, true, kPriceChanges, 309, {}},
        {"family 9 with 10 to 12", false, {}, 4, true, kMarkdownChanges, 310, {}},
        {"single store family 9", false, {}, 1, true, kPriceChanges, 145, {}},
        {"markdown without its flag", false, {}, 0, false, kMarkdownChanges, 0, {PluListViewForm::kMsgNoMarkdownFlag}},
        {"price without the flag", false, {}, 0, false, kPriceChanges, 145, {}},
    };
    // Field 1004 is defined once for all cases. Field 1003 is removed and, only if the case says
    // so, added again on each case.
    m_frame.AddFieldDef(FieldDefMap::Plu, 1004);
    for (const Case& c : cases) {
        m_frame.m_priceZoneFields = c.zoneFields;
        auto& fields = m_frame.m_fieldDefs[0];
        std::erase_if(fields, [](const auto& entry) { return entry.second->m_fieldNo == 1003; });
        if (c.markdownFlagDefined) m_frame.AddFieldDef(FieldDefMap::Plu, 1003);
        PluListViewSettings settings;
        settings.headOffice = c.headOffice;
        settings.scaleMix = c.scaleMix;
        // The form is rebuilt on each case, since head office and scale mix are construction
        // settings.
        MakeForm(settings);
        Select(30);
        m_host.priceDialogs.clear();
        m_prompt.m_ids.clear();
        // RunCommand returns true even when it only shows kMsgNoMarkdownFlag. Without field 1003,
        // the markdown command opens nothing, while the price command still opens dialog 145.
        EXPECT_TRUE(m_form->RunCommand(c.command)) << c.name;
        const std::vector<RecordingPluListHost::PriceDialog> expected =
            c.dialog == 0 ? std::vector<RecordingPluListHost::PriceDialog>{}
                          : std::vector<RecordingPluListHost::PriceDialog>{{c.dialog, c.command, 30}};
        EXPECT_EQ(m_host.priceDialogs, expected) << c.name;
        EXPECT_EQ(m_prompt.m_ids, c.shown) << c.name;
    }
}

TEST_P(PluListViewTest, MarkActiveSwitchesTheInactiveBitAndLogsIt)
{
    // Control flag bit 1 set makes PLU 20 inactive. Refresh lets the panel read the stored row, so
    // the command text reads Make Active.
    Plu(20).SetCtrlFlag(1, true);
    ASSERT_TRUE(Plus().UpdatePlu(Plu(20), Plu(20).CalcDataSize()));
    m_panel->Refresh();
    Select(20);
    EXPECT_EQ(m_form->GetActiveCommandText(), PluListPanelForm::kMsgMakeActive);

    EXPECT_TRUE(m_form->RunCommand(kMarkActive));
    EXPECT_FALSE(Plu(20).TestCtrlFlag(1));
    EXPECT_TRUE(LogHas("Set PLU to ACTIVE state"));
    EXPECT_EQ(m_form->GetActiveCommandText(), PluListPanelForm::kMsgMakeInactive);
    EXPECT_TRUE(Queued(20, 20));

    // A second switch sets the bit again and logs the inactive state.
    EXPECT_TRUE(m_form->SwitchSelectedActive());
    EXPECT_TRUE(Plu(20).TestCtrlFlag(1));
    EXPECT_TRUE(LogHas("Set PLU to INACTIVE state"));
}

TEST_P(PluListViewTest, InHeadOfficeModeTheSwitchChangesTheLocalZoneOnly)
{
    m_frame.m_priceZoneFields = {1005, 1053};
    PluListViewSettings settings;
    settings.headOffice = true;
    // In head office mode with local zone 2, the switch writes a zone entry instead of the row's
    // control flag bit.
    settings.localZone = 2;
    MakeForm(settings);
    Select(10);
    EXPECT_TRUE(m_form->SwitchSelectedActive());
    EXPECT_FALSE(Plu(10).TestCtrlFlag(1));
    const PriceZoneEntries entries = ZoneEntries(10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].zone, 2);
    EXPECT_EQ(entries[0].fieldNo, 1053);
    // Only the lowest bit of the zone value is checked.
    EXPECT_EQ(entries[0].value & 1, 1);
}

TEST_P(PluListViewTest, NutritionOpensTheDialogTheSwitchesChoose)
{
    struct Case {
        const char* name;
        bool canEdit;
        bool canEditCustom;
        bool ausNz;
        bool perPlu;
        std::optional<NutritionDialog> dialog;
    };
    const std::vector<Case> cases = {
        {"Australian/New Zealand panel", true, true, true, true, NutritionDialog::Panel},
        {"facts per PLU", true, true, false, true, NutritionDialog::Facts},
        {"shared records", true, false, false, false, NutritionDialog::SharedFacts},
        {"custom only", false, true, true, false, NutritionDialog::Custom},
        {"none editable", false, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        PluListViewSettings settings;
        settings.canEditNutrition = c.canEdit;
        settings.canEditCustomNutrition = c.canEditCustom;
        settings.ausNzNutrition = c.ausNz;
        settings.nutritionPerPlu = c.perPlu;
        MakeForm(settings);
        Select(20);
        m_host.nutritionDialogs.clear();
        EXPECT_TRUE(m_form->RunCommand(kNutrition)) << c.name;
        const std::vector<RecordingPluListHost::NutritionOpened> expected =
            c.dialog ? std::vector<RecordingPluListHost::NutritionOpened>{{*c.dialog, 20, false}}
                     : std::vector<RecordingPluListHost::NutritionOpened>{};
        EXPECT_EQ(m_host.nutritionDialogs, expected) << c.name;
    }
    // A case with nothing editable opens nothing and shows no message either.
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_P(PluListViewTest, SharedNutritionWaitsForTheEditorAndAHostControlledPanelIsShownButNotStored)
{
    PluListViewSettings settings;
    settings.canEditNutrition = true;
    settings.nutritionPerPlu = false;
    MakeForm(settings);
    m_host.inEditor = 10;
    Select(10);
    // With shared records, the PLU open in the editor is refused.
    EXPECT_FALSE(m_form->EditSelectedNutrition());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgPluBeingEdited});
    // Another PLU's shared record still opens while PLU 10 stays in the editor.
    Select(20);  // another PLU's shared record may be edited meanwhile
    EXPECT_TRUE(m_form->EditSelectedNutrition());

    settings.ausNzNutrition = true;
    MakeForm(settings);
    MakeHostControlled(30);
    Select(30);
    m_prompt.m_ids.clear();
    // A host-controlled PLU shows kMsgHostControlled yet still opens its panel and returns true.
    // The third member of the recorded dialog is true only for this PLU.
    EXPECT_TRUE(m_form->EditSelectedNutrition());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgHostControlled});
    EXPECT_EQ(m_host.nutritionDialogs, (std::vector<RecordingPluListHost::NutritionOpened>{
                                           {NutritionDialog::SharedFacts, 20, false}, {NutritionDialog::Panel, 30, true}}));
}

TEST_P(PluListViewTest, IngredientsOpenOnTheRowsLabelWidthAndDeleteRemovesTableEightsRow)
{
    CObjDBTable& ingredients = *m_db.GetTable(PluListViewForm::kIngredientsTable);
    for (const std::uint32_t plu : {10u, 20u, 30u}) {
        std::unique_ptr<CDBRecord> row = ingredients.CreateRecord(CExMsgRec::kMaxSize);
        auto& message = dynamic_cast<CExMsgRec&>(*row);
        message.SetName("PLU #" + std::to_string(plu));
        // The escape is a separate literal, so "\x1BC" is not read as one hex escape.
        message.SetText("\x1B" "C0Flour, water");
        const std::uint16_t size = message.CalcDataSize();
        ASSERT_TRUE(ingredients.AddRecord(plu, size, std::move(row)));
    }
    Plu(20).Set(PluCol::LabelWidth, 58);
    ASSERT_TRUE(Plus().UpdatePlu(Plu(20), Plu(20).CalcDataSize()));
    Select(20);
    EXPECT_TRUE(m_form->RunCommand(kIngredients));
    // The ingredients dialog opens with PLU 20 and the label width stored in its row.
    EXPECT_EQ(m_host.ingredients, (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{20, 58}}));

    EXPECT_TRUE(m_form->RunCommand(kDeleteIngredients));
    EXPECT_EQ(ingredients.FindRecord(20), nullptr);
    // The delete is sent as table kIngredientsTable, range 20 to 20.
    EXPECT_TRUE(Queued(20, 20, PluListViewForm::kIngredientsTable));
    EXPECT_TRUE(LogHas(" Op: <User edit> : Deleted"));

    // An inactive PLU's ingredients are not on the scales: nothing to delete there.
    Plu(10).SetCtrlFlag(1, true);
    ASSERT_TRUE(Plus().UpdatePlu(Plu(10), Plu(10).CalcDataSize()));
    Select(10);
    EXPECT_TRUE(m_form->DeleteSelectedIngredients());
    EXPECT_EQ(ingredients.FindRecord(10), nullptr);
    EXPECT_FALSE(Queued(10, 10, PluListViewForm::kIngredientsTable));

    MakeHostControlled(30);
    Select(30);
    // A host-controlled PLU keeps its ingredients row and shows kMsgHostControlled.
    EXPECT_FALSE(m_form->DeleteSelectedIngredients());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgHostControlled});
    EXPECT_NE(ingredients.FindRecord(30), nullptr);
}

// Runs every test above once with a ".pld" database and once with an ".mdb" database.
INSTANTIATE_TEST_SUITE_P(Databases, PluListViewTest, ::testing::Values("pld", "mdb"));

}  // namespace
}  // namespace varnel::test
