// The PLU edit form's saving: the question before a changed PLU is left, the row stored under its
// (possibly new) number with its zone values, queued to the scales and logged field by field.
#include "LabelTextFixture.h"
#include "PluEditFixture.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluPriceZoneTb.h"
#include "settings/PluRange.h"
#include "support/OtherProgram.h"
#include "support/RecordingDocument.h"

namespace varnel::test {
namespace {

// Each test runs once for each database file extension given as its parameter; SetUp opens that
// database and adds PLU 7 priced at 100, the stored value the tests edit and compare against.
class PluEditSaveTest : public PluEditFixture, public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        Open(GetParam());
        // m_row keeps PLU 7's row, so a test can change the stored PLU directly, behind the form's
        // back.
        m_row = &AddPlu(7);
        m_row->Set(PluCol::UnitPrice, 100);
    }

    // Commits the text into the form's control for that field number and fails the test, printing
    // the text, when the form does not accept it; an ASSERT in a helper returns only from the
    // helper, so the calling test keeps running after such a failure.
    void Type(std::uint16_t fieldNo, std::string_view text)
    {
        ASSERT_TRUE(Form().CommitEdit(Control(fieldNo), text).accepted) << text;
    }
    // Collects, in recorded order, the text of every frame event of one kind, so an assertion can
    // compare only the lines of that kind.
    std::vector<std::string> EventsOfKind(std::uint16_t kind) const
    {
        std::vector<std::string> lines;
        for (const auto& [eventKind, text] : m_frame.m_events)
            if (eventKind == kind) lines.push_back(text);
        return lines;
    }
    // Finds the price-zone table by its table number; the table must be registered under that
    // number as a CPluPriceZoneTb, because the cast's result is dereferenced as it is.
    CPluPriceZoneTb& Zones() const
    {
        return *dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo));
    }

    // Built from m_frame, which the base fixture constructs first; it records each send queued
    // through the frame, and tests count those entries to see whether a save was queued.
    RecordingDocument m_sends{m_frame};
    CPluDefRec* m_row = nullptr;
};

TEST_P(PluEditSaveTest, SavingStoresTheRowLogsEachChangeAndQueuesTheSend)
{
    bool detailsLogged = false;
    // The setting is read through a lambda over detailsLogged, so setting the flag after ShowPlu
    // shows that the save reads it when saving, not when the window opens.
    m_settings.logsPluChanges = [&detailsLogged] { return detailsLogged; };
    m_row->SetDesc("\x1b" "C0AB", CharRule{});
    ASSERT_TRUE(Form().ShowPlu(7));
    detailsLogged = true;  // switched on while the window is open
    Type(1005, "1.20");
    // The description is changed through the editor rather than a control, so the save must also
    // pick up the editor's text.
    ASSERT_EQ(Form().Editor().SetText("\x1b" "C0AC"), 1);
    ASSERT_TRUE(Form().OnSave());

    EXPECT_EQ(Stored(7)->Get(PluCol::UnitPrice), 120);
    EXPECT_EQ(Stored(7)->GetDesc(), "\x1b" "C0AC");
    // The list shows, and name searches find, the new description's first line.
    EXPECT_EQ(Stored(7)->Get(PluCol::Name), "AC");
    // Exactly one store call is made, for PLU 7.
    EXPECT_EQ(m_services.m_saves, (std::vector<std::pair<std::uint32_t, bool>>{{7, false}}));
    EXPECT_EQ(m_services.m_otherViewUpdates, 1);
    // Each changed field gets its own line with its old and new value: the price as stored (100 ->
    // 120) and then the description's text.
    EXPECT_EQ(EventsOfKind(6), (std::vector<std::string>{"  Unit Price: 100 -> 120", "  Desc:  \"AB\" -> \"AC\""}));
    ASSERT_EQ(EventsOfKind(1).size(), 1u);
    // rfind at position 0 only matches when the single update line starts with the operation text.
    EXPECT_EQ(EventsOfKind(1)[0].rfind(" Op: <User edit>", 0), 0u);
    ASSERT_EQ(m_sends.m_sends.size(), 1u);
    EXPECT_EQ(m_frame.m_pluUpdateLog, std::vector<std::uint32_t>{7});
    // A successful save clears the document's changed flag, which is why SaveModified below asks
    // nothing.
    EXPECT_FALSE(m_document.pluChanged);
    EXPECT_TRUE(m_prompt.m_ids.empty());

    // Nothing changed since: leaving asks nothing.
    EXPECT_TRUE(Form().SaveModified());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_P(PluEditSaveTest, LeavingAChangedPluAsksFirst)
{
    const struct {
        const char* name;
        MessageAnswer answer;
        bool leaves;
        std::int32_t stored;
    } cases[] = {
        {"Yes saves", MessageAnswer::Yes, true, 150},
        {"No drops", MessageAnswer::No, true, 100},
        {"Cancel stays", MessageAnswer::Cancel, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores the stored price and the changed flag, so no case depends on what the
        // case before it left behind.
        m_row->Set(PluCol::UnitPrice, 100);
        m_document.pluChanged = false;
        // Each case starts on a new form, so the previous case's edits and answer do not carry
        // over.
        ASSERT_TRUE(NewForm().ShowPlu(7));
        Form().Build(FormUnits{6, 13});
        ASSERT_TRUE(Form().ShowPlu(7));
        Type(1005, "1.50");
        m_prompt.m_ids.clear();
        m_prompt.QueueAnswer(c.answer);
        // Yes and No both let the window go (true) and Cancel keeps it (false); only Yes stores
        // the typed 1.50 as 150, and the document stays changed just when the window stays.
        EXPECT_EQ(Form().SaveModified(), c.leaves);
        // Exactly one question is asked in each case, whatever the answer.
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61238});
        EXPECT_EQ(Stored(7)->Get(PluCol::UnitPrice), c.stored);
        EXPECT_EQ(m_document.pluChanged, !c.leaves);
    }
}

// A PLU only looked at is left without a question, whatever its stored label width (one the editor
// does not take is shown within its range) and with or without a description.
TEST_P(PluEditSaveTest, APluOnlyLookedAtIsLeftWithoutAQuestion)
{
    for (const std::uint16_t width : {std::uint16_t{0}, std::uint16_t{60}, std::uint16_t{999}}) {
        for (const char* description : {"", "BEEF"}) {
            // Each of the six width and description pairs is written to the stored row and then
            // opened on a new form, so no state passes from one pair to the next.
            SCOPED_TRACE(std::to_string(width) + " \"" + description + "\"");
            m_row->Set(PluCol::LabelWidth, width);
            m_row->SetDesc(description, CharRule{});
            ASSERT_TRUE(NewForm().ShowPlu(7));
            EXPECT_TRUE(Form().SaveModified());
            EXPECT_TRUE(m_prompt.m_ids.empty());
            EXPECT_FALSE(m_document.pluChanged);
        }
    }
}

TEST_P(PluEditSaveTest, ADescriptionChangeAloneAsksBeforeTheWindowCloses)
{
    ASSERT_TRUE(Form().ShowPlu(7));
    ASSERT_EQ(Form().Editor().SetText("\x1b" "C0LAMB"), 1);
    // The character reaches the editor as a keystroke rather than through SetText, so the question
    // must come from a description edit alone.
    Form().Editor().OnSinkChar('S', 1, 0);  // typed, as a user does
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(Form().SaveModified());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61238});
    EXPECT_NE(Stored(7)->GetDesc(), "BEEF");
}

TEST_P(PluEditSaveTest, ARenumberedPluIsSavedUnderItsNewNumberAndKeepsTheOld)
{
    m_frame.m_setup.m_pluActiveInactive = 1;  // the save queues the row it stored
    ASSERT_TRUE(Form().ShowPlu(7));
    ASSERT_TRUE(Form().CommitPluNumber("123"));
    m_prompt.QueueAnswer(MessageAnswer::Yes);  // the POS code and item follow the number
    ASSERT_TRUE(Form().OnSave());
    // Only question 61292 is asked; answering Yes sets the POS code to "0000000123", zero-padded
    // to ten characters, and field 1016 to 123.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61292});
    ASSERT_NE(Stored(123), nullptr);
    // Renumbering adds a row under 123 and leaves row 7 in place.
    ASSERT_NE(Stored(7), nullptr);
    EXPECT_EQ(Stored(123)->Get(PluCol::PosCode), "0000000123");
    EXPECT_EQ(GetPluFieldValue(*Stored(123), 1016), 123);
    // The document's last shown PLU follows the new number.
    EXPECT_EQ(m_document.lastShown, 123u);
    // The send and the PLU update log name the new number.
    ASSERT_EQ(m_sends.m_sends.size(), 1u);
    ASSERT_FALSE(m_sends.m_sends[0].requests.empty());
    EXPECT_EQ(m_sends.m_sends[0].requests[0].m_rangeStart, 123u);
    EXPECT_EQ(m_frame.m_pluUpdateLog, std::vector<std::uint32_t>{123});

    // Onto a PLU that exists: asked first, and No writes nothing.
    ASSERT_TRUE(Form().CommitPluNumber("7"));
    Type(1005, "9.99");
    m_prompt.m_ids.clear();
    m_prompt.QueueAnswer(MessageAnswer::No);
    // With No to the overwrite question, OnSave fails: PLU 7 keeps its price of 100, and the edits
    // stay pending.
    EXPECT_FALSE(Form().OnSave());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61239});
    EXPECT_EQ(Stored(7)->Get(PluCol::UnitPrice), 100);
    EXPECT_TRUE(m_document.pluChanged);
}

TEST_P(PluEditSaveTest, CodesThatAlreadyMatchTheNewNumberAreNotAskedAbout)
{
    ASSERT_TRUE(Form().ShowPlu(7));
    ASSERT_TRUE(Form().CommitPluNumber("123"));
    // Typing 123 into field 1016 makes that code match the new number before the save, so nothing
    // is asked.
    Type(1016, "123");
    ASSERT_TRUE(Form().OnSave());
    EXPECT_TRUE(m_prompt.m_ids.empty());
    m_frame.m_setup.m_posCheckNewPlu = 1;  // the question switched off
    // Renumbering to 124 leaves the codes at 123, yet nothing is asked because the setting is off.
    ASSERT_TRUE(Form().CommitPluNumber("124"));
    ASSERT_TRUE(Form().OnSave());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_P(PluEditSaveTest, ANewRowTakesNoStaleZoneRowsOfItsNumber)
{
    m_frame.m_priceZones.SetZone(2, "North");
    m_frame.m_priceZoneFields = {1005};
    m_frame.m_setup.m_priceZoneMode = 2;
    m_settings.headOffice = true;
    m_settings.logsPluChanges = [] { return true; };
    // With these settings the save writes the typed price as a zone value for zone 2, the
    // document's last zone.
    m_document.lastZone = 2;
    // Zone rows of PLU 7 and rows left behind by a PLU 50 deleted earlier.
    ASSERT_TRUE(Zones().WritePlu(7, {{2, 1005, 700}}, m_row));
    // Written without a PLU row, so zone rows exist for 50 while PLU 50 itself does not.
    ASSERT_TRUE(Zones().WritePlu(50, {{2, 1005, 5000}}, nullptr));

    ASSERT_TRUE(Form().ShowPlu(50));
    // ShowPlu succeeds on a number that has no row and gives the form a new PLU to fill.
    ASSERT_EQ(Stored(50), nullptr);
    Type(1005, "2.50");
    ASSERT_TRUE(Form().OnSave());
    PriceZoneEntries entries;
    ASSERT_TRUE(Zones().LoadAllEntries(50, entries));
    // Only the new 250 is kept for PLU 50 and the stale 5000 is gone; PLU 7's zone row is
    // untouched.
    EXPECT_EQ(entries, (PriceZoneEntries{{2, 1005, 250}}));
    ASSERT_TRUE(Zones().LoadAllEntries(7, entries));
    EXPECT_EQ(entries, (PriceZoneEntries{{2, 1005, 700}}));
    EXPECT_EQ(EventsOfKind(0).size(), 1u);  // added
    // The zone's change is listed after the PLU's own value.
    ASSERT_FALSE(EventsOfKind(6).empty());
    // The zone's old value reads 0, not the stale 5000, so the log for the new row ignores the
    // rows left behind.
    EXPECT_EQ(EventsOfKind(6)[0], "  Unit Price: 0 -> 0  Price zone changes:  Zone = 2:  0 -> 250");
}

TEST_P(PluEditSaveTest, TheDescriptionLengthIsWarnedAboutAndTheSaveGoesOn)
{
    m_textSettings = MakeSettings({{'1', 10, 197}});  // two lines 6 dots apart: 400 dots
    m_row->SetDesc("\x1b" "C1AB\x1b" "C1CD", CharRule{});
    m_row->Set(PluCol::DescLen, std::uint16_t{50});
    ASSERT_TRUE(Form().ShowPlu(7));
    ASSERT_EQ(Form().Editor().GetPrintLength(), 400u);
    Type(1005, "1.01");
    ASSERT_TRUE(Form().OnSave());
    // The warning is shown once; its Max. length of 50.00mm comes from the row's DescLen of 50.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61409});
    EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{
                                    "Warning: Description text is too long!\n  Length = 60.00mm\n  Max. length =  50.00mm"});
    // The warning does not stop the save: the typed 1.01 is stored as 101.
    EXPECT_EQ(Stored(7)->Get(PluCol::UnitPrice), 101);
}

TEST_P(PluEditSaveTest, AFailedStoreIsReportedAndTheEditsStayForALaterSave)
{
    ASSERT_TRUE(Form().ShowPlu(7));
    Type(1005, "3.00");
    // Every store fails while this flag is set.
    m_services.m_failSaves = true;
    EXPECT_FALSE(Form().OnSave());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61246});
    EXPECT_TRUE(m_document.pluChanged);
    // A refused store leaves the row at 100, queues no send and logs no update event, while the
    // document stays changed.
    EXPECT_EQ(Stored(7)->Get(PluCol::UnitPrice), 100);
    EXPECT_TRUE(m_sends.m_sends.empty());
    EXPECT_TRUE(EventsOfKind(1).empty());
    m_services.m_failSaves = false;
    // With the failure cleared, saving again stores the pending 300 without retyping it.
    ASSERT_TRUE(Form().OnSave());
    EXPECT_EQ(Stored(7)->Get(PluCol::UnitPrice), 300);
}

TEST(PluEditSaveFileTest, AFileThatCannotBeWrittenLosesNeitherTheStoredRowNorTheEdits)
{
    // A local fixture that is not parameterised: it runs over a .pld database only.
    struct Fixture : PluEditFixture {
        void Run()
        {
            Open(".pld");
            AddPlu(7).Set(PluCol::UnitPrice, 100);
            RecordingDocument sends{m_frame};
            ASSERT_TRUE(Form().ShowPlu(7));
            ASSERT_TRUE(Form().CommitEdit(Control(1005), "4.00").accepted);
            // Arms the file-system fault; Fired below confirms that the save reached it.
            m_fs.FailAt(1, true);
            EXPECT_FALSE(Form().OnSave());
            EXPECT_TRUE(m_fs.Fired());
            EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61246});
            EXPECT_TRUE(m_document.pluChanged);
            EXPECT_TRUE(sends.m_sends.empty());
            // The table still holds the old price, so the failed write left none of the edit in
            // the stored row.
            EXPECT_EQ(dynamic_cast<const CPluDefRec*>(Plus().FindRecord(7))->Get(PluCol::UnitPrice), 100);
            // FailAt(0) disarms the fault, and the same pending edit then saves.
            m_fs.FailAt(0);
            ASSERT_TRUE(Form().OnSave());
            EXPECT_EQ(dynamic_cast<const CPluDefRec*>(Plus().FindRecord(7))->Get(PluCol::UnitPrice), 400);
            EXPECT_FALSE(m_document.pluChanged);
        }
    } fixture;
    fixture.Run();
}

// A save that the user's PLU range profile refuses says so beneath 61246, not with the words the
// disk's refusal of the save before it left behind; the edits stay for a save that can be kept.
TEST(PluEditSaveFileTest, ASaveTheProfileRefusesGivesItsOwnReasonNotAnEarlierRefusals)
{
    struct Fixture : PluEditFixture {
        void Run()
        {
            Open(".pld");
            AddPlu(7).Set(PluCol::UnitPrice, 100);
            RecordingDocument sends{m_frame};
            ASSERT_TRUE(Form().ShowPlu(7));
            ASSERT_TRUE(Form().CommitEdit(Control(1005), "4.00").accepted);
            m_fs.FailAt(1, true);
            EXPECT_FALSE(Form().OnSave());
            m_fs.FailAt(0);
            // PLU 7 falls within the site range 5 to 9, which the profile refuses once
            // ResetPluRanges has taken it in.
            m_frame.m_access.m_sitePluRanges.Append(CPluRange(5, 9, ""));
            m_frame.m_access.ResetPluRanges();
            // Clearing the prompt records keeps the first save's failure apart from what the
            // second save shows.
            m_prompt.m_ids.clear();
            m_prompt.m_texts.clear();
            EXPECT_FALSE(Form().OnSave());
            EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61246});
            EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{
                                            "Database error!\nPLU No. 7 is not allowed: it is 0, above the maximum "
                                            "PLU No. or in a prohibited range of your PLU profile."});
            EXPECT_EQ(dynamic_cast<const CPluDefRec*>(Plus().FindRecord(7))->Get(PluCol::UnitPrice), 100);
            EXPECT_TRUE(sends.m_sends.empty());
            EXPECT_TRUE(m_document.pluChanged);
        }
    } fixture;
    fixture.Run();
}

// The save is one operation: when the store refuses the PLU's row, the zone values written before it
// are not kept either, and the refusal is shown with the store's own words.
TEST(PluEditSaveFileTest, ARefusedRowKeepsNoneOfItsZoneValues)
{
    struct Fixture : PluEditFixture {
        void Run()
        {
            Open(".mdb");
            m_frame.m_priceZones.SetZone(2, "North");
            m_frame.m_priceZoneFields = {1005};
            m_frame.m_setup.m_priceZoneMode = 2;
            m_settings.headOffice = true;
            m_document.lastZone = 2;
            // PLU 7 is added and given the zone value 700 before the database is reopened.
            ASSERT_TRUE(Zones().WritePlu(7, {{2, 1005, 700}}, &AddPlu(7)));
            const std::string path = m_dir.File("edit.mdb");
            const std::string plus = Plus().GetName();
            // The database is closed, changes to its PLU table are set to be refused by another
            // program, and the database is reopened; the next write of PLU 7's row is then
            // refused.
            ASSERT_TRUE(m_db.Close());
            RefuseChangesOf(path, plus);
            m_db.CreateAllTables();
            ASSERT_TRUE(m_db.Open(path));
            // Points the services at the PLU table of the reopened database.
            m_services.m_plus = m_db.GetPluTable();
            RecordingDocument sends{m_frame};

            ASSERT_TRUE(Form().ShowPlu(7));
            ASSERT_TRUE(Form().CommitEdit(Control(1005), "9.00").accepted);
            EXPECT_FALSE(Form().OnSave());
            EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61246});
            ASSERT_EQ(m_prompt.m_texts.size(), 1u);
            EXPECT_NE(m_prompt.m_texts[0].find("another program refuses the change"), std::string::npos)
                << m_prompt.m_texts[0];
            PriceZoneEntries entries;
            ASSERT_TRUE(Zones().LoadAllEntries(7, entries));
            // The zone value is still 700, so the 900 written as part of the refused save was not
            // kept.
            EXPECT_EQ(entries, (PriceZoneEntries{{2, 1005, 700}}));
            EXPECT_TRUE(sends.m_sends.empty());
            // The refused save records no event of any kind.
            EXPECT_TRUE(m_frame.m_events.empty());
            EXPECT_TRUE(m_document.pluChanged);
        }
        // The same lookup as the parameterised fixture's helper, repeated because this local
        // fixture does not derive from that fixture.
        CPluPriceZoneTb& Zones() const
        {
            return *dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo));
        }
    } fixture;
    fixture.Run();
}

TEST_P(PluEditSaveTest, HostControlledRowsAndUsersWithoutRightsSaveNothing)
{
    m_frame.m_setup.m_hostSupportedShown = 1;
    ASSERT_TRUE(Form().ShowPlu(7));
    Type(1005, "3.00");
    m_row->Set(PluCol::CtrlFlag, 6);  // made host-controlled behind the window's back
    // The row turned host-controlled after ShowPlu still blocks the save, so OnSave checks the
    // stored row when it saves.
    EXPECT_FALSE(Form().OnSave());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31502});
    EXPECT_EQ(Stored(7)->Get(PluCol::UnitPrice), 100);

    // Without the right to update PLUs, OnSave refuses even with nothing typed, and SaveModified
    // still lets the window go because nothing changed.
    m_settings.mayUpdatePlus = false;
    NewForm().Build(FormUnits{6, 13});
    ASSERT_TRUE(Form().ShowPlu(7));
    m_prompt.m_ids.clear();
    EXPECT_FALSE(Form().OnSave());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61328});
    EXPECT_TRUE(Form().SaveModified());
}

TEST_P(PluEditSaveTest, ActiveStateChangesAreQueuedAndLogged)
{
    m_frame.m_setup.m_pluActiveInactive = 1;
    ASSERT_TRUE(Form().ShowPlu(7));
    // Committing the active state alone marks the document changed.
    Form().CommitActiveState(false);
    EXPECT_TRUE(m_document.pluChanged);
    ASSERT_TRUE(Form().OnSave());
    // After the PLU is made inactive, bit 0 of the stored CtrlFlag is 1.
    EXPECT_EQ(Stored(7)->Get(PluCol::CtrlFlag) & 1, 1);
    const std::vector<std::string> updates = EventsOfKind(1);
    // Two update events are logged, and the second starts with the inactive-state line.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].rfind("Set PLU to INACTIVE state", 0), 0u);
    EXPECT_FALSE(m_sends.m_sends.empty());
}

TEST_P(PluEditSaveTest, NewPluOffersAFreeNumberAndShowsTheOneEntered)
{
    AddPlu(8);
    // PLU 8 is taken and the maximum is 9; the services return 9 as the number picked.
    m_frame.m_setup.m_maxPluNo = 9;
    ASSERT_TRUE(Form().ShowPlu(7));
    m_services.m_selectedPlu = 9;
    ASSERT_TRUE(Form().OnNewPlu());
    EXPECT_EQ(m_services.m_offered, std::vector<std::uint32_t>{9});
    EXPECT_EQ(Form().GetPluNumberText(), "9");
    EXPECT_EQ(Stored(9), nullptr);  // shown, not stored yet
    // After a new PLU is shown, the focus goes to the editor.
    EXPECT_EQ(Form().TakeFocusRequest(), std::optional<int>(PluEditForm::kEditor));

    // 9 not saved: a refused question keeps it; once stored, no number is left.
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    m_services.m_selectedPlu = 10;
    // Yes to the first question stores the pending PLU 9, which is why it exists afterwards even
    // though OnNewPlu returns false.
    EXPECT_FALSE(Form().OnNewPlu());
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61238, 61240}));
    ASSERT_NE(Stored(9), nullptr);
}

TEST_P(PluEditSaveTest, NewPluRefusesANumberOutOfRangeOrProhibited)
{
    ASSERT_TRUE(Form().ShowPlu(7));
    m_frame.m_setup.m_maxPluNo = 100;
    m_frame.m_access.m_sitePluRanges.Append(CPluRange(20, 29, ""));
    // Numbers above 100 and those from 20 to 29 are refused.
    m_frame.m_access.ResetPluRanges();
    // The number typed, 0 and an unreadable one (-1) included.
    for (const long typed : {101L, 0L, -1L, 25L}) {
        m_prompt.m_ids.clear();
        m_services.m_selectedPlu = typed;
        EXPECT_FALSE(Form().OnNewPlu()) << typed;
        // 25 lies in the prohibited range and gets 61286; 101, 0 and -1 each get 61237.
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{typed == 25 ? MessageId{61286} : MessageId{61237}}) << typed;
        // Each refusal leaves PLU 7 shown.
        EXPECT_EQ(Form().GetPluNumberText(), "7");
    }
    m_prompt.m_ids.clear();
    // When no number is picked (nullopt), OnNewPlu cancels quietly: no question is asked and the
    // shown PLU stays.
    m_services.m_selectedPlu = std::nullopt;
    EXPECT_FALSE(Form().OnNewPlu());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

// Each test runs once over a .pld database and once over a .mdb database.
INSTANTIATE_TEST_SUITE_P(Databases, PluEditSaveTest, ::testing::Values(".pld", ".mdb"));

}  // namespace
}  // namespace varnel::test
