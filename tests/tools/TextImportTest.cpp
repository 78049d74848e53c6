// Text imports of delimited files into the real document's database, ".pld" and ".mdb" alike: the
// header and the fall-back to the table's field list, the operations and what each queues for the
// scales, the numbers of decimal fields, the lines that end a run and what stays of it, the file
// chosen at run time, descriptions line by line and the event log.
#include "tools/TextImport.h"

#include "TextImportFixture.h"
#include "app/MainFrame.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "settings/AppEventLog.h"
#include "support/FaultWalk.h"
#include "support/OptionsSettings.h"
#include "support/RecordingDocument.h"
#include "support/ScaleDataRegistration.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ToolAutomationServices.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::kBadFormat;
using test::kCompleted;
using test::kNoChanges;
using test::kRefused;
using test::StoreKind;
using test::StoreKindsOf;
using test::TextImportTest;
using test::WriteWholeFile;

INSTANTIATE_TEST_SUITE_P(Databases, TextImportTest, ::testing::Values("pld", "mdb"));

// The scale fonts of a site whose one font, '1', is 10 dots wide.
CScaleFontList FontOneTenDotsWide()
{
    CScaleFont font;
    font.m_code = '1';
    font.m_charWidth = 10;
    return CScaleFontList{std::vector<CScaleFont>{font}};
}

TEST_P(TextImportTest, UpdatesSendOnlyWhatChangedAndAdditionsSendEveryRecordAgain)
{
    const std::string file = "Plu_No,UnitPrice,PosCode\n7,2.50,\"20007\"\n8,1,\"20008\"\n9,0.99,\"20009\"\n";
    ASSERT_EQ(Import(file), 0);
    EXPECT_EQ(Price(7), "250");
    EXPECT_EQ(Price(8), "100");
    EXPECT_EQ(Field(2, 9, "PosCode"), "20009");
    EXPECT_EQ(Field(2, 9, "Plu_No1"), "9");
    using ImportSends = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(LastSend(), (ImportSends{{SendRecords, 7}, {SendRecords, 8}, {SendRecords, 9}}));
    EXPECT_TRUE(HasEvent(EventContinuation, " 3 records imported / 3 records sent to scales"));
    EXPECT_TRUE(HasEvent(EventImport, "Text file import from file: " + dir.File("in.txt")));
    EXPECT_EQ(Shown(), std::vector<MessageId>{kCompleted});

    // The same file again changes nothing: nothing is sent, and the user is told so.
    ASSERT_EQ(Import(file), 0);
    EXPECT_EQ(sends.m_sends.size(), 1U);
    EXPECT_EQ(Shown().back(), kNoChanges);
    EXPECT_TRUE(HasEvent(EventContinuation, " 3 records imported / 0 records sent to scales"));

    // One changed price sends that PLU alone.
    ASSERT_EQ(Import("Plu_No,UnitPrice\n7,2.50\n8,1.10\n"), 0);
    EXPECT_EQ(LastSend(), (ImportSends{{SendRecords, 8}}));

    // Additions write every record anew and send each again.
    ASSERT_EQ(Import(file, CTextImport::Additions), 0);
    EXPECT_EQ(LastSend(), (ImportSends{{SendRecords, 7}, {SendRecords, 8}, {SendRecords, 9}}));
    EXPECT_EQ(Price(8), "100");
}

TEST_P(TextImportTest, AnAdditionStartsTheRecordAgainWhileAnUpdateKeepsWhatTheLineLeavesOut)
{
    ASSERT_EQ(Import("Plu_No,UnitPrice,PosCode\n7,2.50,\"20007\"\n"), 0);
    ASSERT_EQ(Import("Plu_No,UnitPrice\n7,3.00\n"), 0);
    EXPECT_EQ(Field(2, 7, "PosCode"), "20007");
    ASSERT_EQ(Import("Plu_No,UnitPrice\n7,3.00\n", CTextImport::Additions), 0);
    CPluDefRec fresh;
    doc->GetPluTable()->InitNewPlu(7, fresh);
    EXPECT_EQ(Field(2, 7, "PosCode"), fresh.Get(PluCol::PosCode));
    EXPECT_EQ(Price(7), "300");
}

TEST_P(TextImportTest, OperationColumnDeletesAndAddsWithOneEntryPerRecord)
{
    ASSERT_EQ(Import("Plu_No,UnitPrice\n5,1\n6,1\n"), 0);
    using ImportSends = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    // A deletion and then an addition of one PLU leave the send; an addition and then a deletion the
    // delete; a key queued twice goes once.
    ASSERT_EQ(Import("Cmd,Plu_No,UnitPrice\nD,5\na,5,2\nA,6,2\nd,6\nU,7,1\nu,7,3\n"), 0);
    EXPECT_EQ(LastSend(), (ImportSends{{SendRecords, 5}, {SendRecords, 7}, {SendKeyDeletes, 6}}));
    EXPECT_EQ(Price(5), "200");
    EXPECT_EQ(Price(6), "<none>");
    EXPECT_EQ(Price(7), "300");
}

TEST_P(TextImportTest, AFileWithoutHeaderIsReadFromItsFirstLineInTheTablesFieldOrder)
{
    // The PLU list: Plu_No, then the defined fields in catalogue order, the description last.
    ASSERT_EQ(Import("7,\"20007\",2.5,3.00,1,\"\x1B" "C1Pears\"\n"), 0);
    EXPECT_EQ(Field(2, 7, "PosCode"), "20007");
    EXPECT_EQ(Price(7), "250");
    EXPECT_EQ(Field(2, 7, "FixedPrice"), "300");
    EXPECT_EQ(Field(2, 7, "SalesMode"), "1");
    EXPECT_EQ(doc->GetPluTable()->GetDescText(*doc->GetPluTable()->FindRecord(7)), "\x1B" "C1Pears");

    // A header's names are found without case and without a trailing "_FLD".
    ASSERT_EQ(Import("plu_no_FLD\tUNITPRICE_FLD\n8\t4\n", [] {
        CTextImport tabs;
        tabs.m_format = CTextImport::TabDelimited;
        return tabs;
    }()), 0);
    EXPECT_EQ(Price(8), "400");
}

TEST_P(TextImportTest, DecimalFieldsTakeTheirDigitsAndRefuseFractionsTheyCannotHold)
{
    const struct {
        std::string value;
        std::string stored;  // "" when the line ends the import
    } cases[] = {
        {"12.5", "1250"}, {"$ 3.07", "307"}, {"1.230", "123"}, {"4", "400"}, {"1.234", ""}, {"2.5kg", ""},
    };
    std::uint32_t plu = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const MessageId result = Import("Plu_No,UnitPrice\n1,0\n" + std::to_string(++plu) + "," + c.value + "\n");
        EXPECT_EQ(result, c.stored.empty() ? kBadFormat : 0);
        EXPECT_EQ(Price(plu), c.stored.empty() ? "<none>" : c.stored);
    }
}

TEST_P(TextImportTest, ALineThatDoesNotReadEndsTheImportAndWhatWasStoredIsStillSent)
{
    CTextImport deletions;
    deletions.m_operation = CTextImport::Deletions;
    const struct {
        std::string file;
        CTextImport definition;
    } cases[] = {
        {"Cmd,Plu_No,UnitPrice\nA,1,1\nX,2,2\nA,3,3\n", {}},  // no such operation
        {"Plu_No,UnitPrice\n1,1\n2\n3,3\n", {}},              // no separator
        {"Plu_No,UnitPrice\n1,1\nx,2\n3,3\n", {}},            // no key
        {"Plu_No\n1\nP2\n3\n", deletions},                    // a deletion that is no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        sends.m_sends.clear();
        const std::size_t shown = Shown().size();
        EXPECT_EQ(Import(c.file, c.definition), kBadFormat);
        EXPECT_EQ(failureText, "Unrecognized format in file!\nImport aborted.");
        EXPECT_EQ(Field(2, 3, "UnitPrice"), "<none>");
        ASSERT_EQ(sends.m_sends.size(), 1U);
        EXPECT_EQ(LastSend(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                                  {c.definition.m_operation == CTextImport::Deletions ? SendKeyDeletes : SendRecords,
                                   1}}));
        EXPECT_EQ(Shown().size(), shown);  // the caller shows the failure; nothing says it completed
        (void)Import("Plu_No\n1\n", deletions);
    }
}

// A record counts as imported once the database keeps it: a run the database refuses whole reports
// none, sends none and stores none.
TEST_P(TextImportTest, RecordsTheDatabaseRefusesAreNotCountedAsImported)
{
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "every call failing" : "the first call failing");
        frame.m_events.clear();
        storeFaults->FailAt(1, persistent);
        EXPECT_NE(Import("Plu_No,UnitPrice\n7,2.50\n"), 0);
        const bool fired = storeFaults->Fired();
        storeFaults->FailAt(0);
        if (!fired || !doc->GetDatabase().IsOpen()) continue;
        EXPECT_EQ(Price(7), "<none>");
        EXPECT_TRUE(sends.m_sends.empty());
        EXPECT_TRUE(HasEvent(EventContinuation, " 0 records imported / 0 records sent to scales"));
    }
}

// The run with each of its file calls failing in turn, once and from then on. A PLU is kept or not on
// its own (what was stored before a failure stays, as after a line that does not read), but memory and
// the file as the next open finds it agree, only what was kept is sent, and the log counts it alone.
TEST_P(TextImportTest, EveryFailedFileCallLeavesMemoryTheFileTheSendsAndTheLogAgreeing)
{
    AddPlu(7);
    const std::string path = doc->GetPathName();
    for (const StoreKind kind : StoreKindsOf(GetParam())) {
        SCOPED_TRACE(::testing::PrintToString(kind));
        host.m_switches.multiUser = IsShared(kind);
        test::WalkEveryFailingCall(
            [&](std::uint64_t call, bool persistent) {
                // Opened again each run, as after a failure the next open settles what the file holds.
                doc->CloseDatabase();
                EXPECT_TRUE(doc->OpenDatabase(path));
                const std::pair before{Price(7), Price(8)};
                // A price no earlier run set, so that every run changes both PLUs.
                const std::string units =
                    std::to_string(call * 2 + (persistent ? 1 : 0) + (IsShared(kind) ? 1000 : 10));
                sends.m_sends.clear();
                frame.m_events.clear();
                storeFaults->FailAt(call, persistent);
                const MessageId result = Import("Plu_No,UnitPrice\n7," + units + "\n8," + units + "\n");
                const bool fired = storeFaults->Fired();
                storeFaults->FailAt(0);

                const std::string price = units + "00";
                const std::pair inFile{FieldInFile(path, 2, 7, "UnitPrice"), FieldInFile(path, 2, 8, "UnitPrice")};
                std::size_t kept = 0;
                if (doc->IsDatabaseOpen()) {
                    const std::pair held{Price(7), Price(8)};
                    EXPECT_EQ(inFile, held) << "the file as the next open finds it";
                    EXPECT_TRUE(held.first == price || held.first == before.first);
                    EXPECT_TRUE(held.second == price || held.second == before.second);
                    kept = (held.first == price ? 1 : 0) + (held.second == price ? 1 : 0);
                    EXPECT_EQ(LastSend().size(), kept) << "what was sent";
                } else {
                    // Closed, as it could not read its file back: the file holds each PLU as before or after.
                    EXPECT_TRUE(inFile.first == price || inFile.first == before.first);
                    EXPECT_TRUE(inFile.second == price || inFile.second == before.second);
                    EXPECT_TRUE(sends.m_sends.empty());
                }
                if (doc->IsDatabaseOpen()) {
                    EXPECT_TRUE(HasEvent(EventContinuation, " " + std::to_string(kept) + " records imported / " +
                                                                std::to_string(kept) + " records sent to scales"));
                } else {
                    // Whether the file kept the run is not known: the log does not count it as imported.
                    const auto counted = [this](std::string_view text) {
                        return std::ranges::any_of(frame.m_events, [text](const auto& event) {
                            return event.first == EventContinuation && event.second.find(text) != std::string::npos;
                        });
                    };
                    EXPECT_FALSE(counted("records imported"));
                    EXPECT_TRUE(counted("may or may not have kept")) << "the log's count of the run";
                }
                EXPECT_EQ(result == 0, kept == 2) << "the run's answer";
                if (!fired) EXPECT_EQ(kept, 2u);
                return fired;
            },
            300);
    }
}

TEST_P(TextImportTest, ALineTooLongEndsTheImportNamingItsLine)
{
    const std::string file = "Plu_No,UnitPrice\n1,1\n2," + std::string(4100, '1') + "\n3,3\n";
    EXPECT_EQ(Import(file), 31489);
    EXPECT_EQ(failureText, "Text file line is too long (Line 3)");
    EXPECT_EQ(Price(1), "100");
    EXPECT_EQ(Price(3), "<none>");
}

TEST_P(TextImportTest, RefusedNumbersAreSkippedAndReportedAtTheEnd)
{
    ASSERT_EQ(Import("Plu_No,UnitPrice\n7,1\n123456,1\n0,1\n8,1\n"), 0);
    EXPECT_EQ(Price(7), "100");
    EXPECT_EQ(Price(8), "100");
    EXPECT_EQ(Shown(), (std::vector<MessageId>{kCompleted, kRefused}));
    EXPECT_TRUE(HasEvent(EventContinuation, " 2 records imported / 2 records sent to scales"));
}

TEST_P(TextImportTest, TheFileChosenAtRunTime)
{
    WriteWholeFile(dir.File("chosen.txt"), "Plu_No,UnitPrice\n7,1\n");
    CTextImport definition;
    prompt.QueueSaveName(dir.File("chosen.txt"));
    EXPECT_EQ(definition.Import(*doc, true, context), 0);
    EXPECT_EQ(Price(7), "100");
    ASSERT_EQ(prompt.m_fileRequests.size(), 1U);
    EXPECT_EQ(prompt.m_fileRequests[0].kind, FileRequest::Kind::Open);
    EXPECT_EQ(prompt.m_fileRequests[0].filter, CTextImport::kFileFilter);

    // The user cancels: nothing happens and nothing is said. Unattended nobody chooses: that fails.
    const std::size_t shown = Shown().size();
    EXPECT_EQ(definition.Import(*doc, true, context), 0);
    EXPECT_EQ(Shown().size(), shown);
    EXPECT_EQ(definition.Import(*doc, false, context), 61216);
    EXPECT_EQ(prompt.m_fileRequests.size(), 2U);

    definition.m_selectAtRunTime = 0;
    definition.m_fileName = dir.File("missing.txt");
    EXPECT_EQ(definition.Import(*doc, false, context), 61216);
    definition.m_fileType = 2;
    doc->CloseDatabase();
    EXPECT_EQ(definition.Import(*doc, false, context), 61246);
}

TEST_P(TextImportTest, MessagesTakeTheirDescriptionsLineByLine)
{
    frame.m_scaleFonts = FontOneTenDotsWide();
    CTextImport messages;
    messages.m_fileType = 4;
    ASSERT_EQ(Import("Message_No,Name,Font1,Desc1,Font2,Desc2\n12,\"Apples\",1,\"Red\",,\"Green\"\n", messages), 0);
    EXPECT_EQ(Field(4, 12, "Name"), "Apples");
    EXPECT_EQ(Field(4, 12, "Desc"), "\x1B" "C1Red\x1B" "C1Green");
    // Each line with a style column after its font: '1' to '4' toggle the style around the line.
    ASSERT_EQ(Import("Message_No,Font1,FontType1,Desc1\n14,1,2,\"Red\",1,x,\"Green\"\n", messages), 0);
    EXPECT_EQ(Field(4, 14, "Desc"), "\x1B" "C1\x1B" "D2Red\x1B" "D2\x1B" "C1Green");
    EXPECT_TRUE(std::ranges::any_of(frame.m_events, [](const auto& event) {
        return event.first == EventImport && event.second.starts_with(" Op: <Text file import>") &&
               event.second.ends_with(" No. 14");
    }));
    EXPECT_TRUE(HasEvent(EventImport, "Text file import completed : Imported from file: " + dir.File("in.txt") +
                                          " to database " + doc->GetPathName()));
    // A font the scales lack refuses the record.
    ASSERT_EQ(Import("Message_No,Font1,Desc1\n13,7,\"Plums\"\n", messages), 0);
    EXPECT_EQ(Field(4, 13, "Desc"), "<none>");
    EXPECT_EQ(Shown().back(), kRefused);
}

// A PLU's description line is laid out at the "Default Description Text Width" the Options store: at
// 100 dots a 60 mm label holds ten characters of a font 10 dots wide; the eleventh breaks the line
// after its last blank, and the word before it goes on the next line.
TEST_P(TextImportTest, DescriptionLinesBreakAtTheOptionsTextWidth)
{
    frame.m_scaleFonts = FontOneTenDotsWide();
    frame.m_setup = test::SetInOptions(frame.m_setup, "label60mmWidth", 100);
    ASSERT_EQ(Import("Plu_No,UnitPrice,Font1,Desc1\n7,1,1,\"BEEF MINCE LEAN\"\n", CTextImport::Additions), 0);
    EXPECT_EQ(doc->GetPluTable()->GetDescText(*doc->GetPluTable()->FindRecord(7)),
              "\x1B" "C1BEEF \x1B" "C1MINCE LEAN");
}

TEST_P(TextImportTest, UpdatesOfPlusLogTheirChangesWhenTheEventLogAsks)
{
    CAppEventLog eventLog(clock, RealFileSystem());
    eventLog.LogPluDetails = 1;
    context.eventLog = &eventLog;
    ASSERT_EQ(Import("Plu_No,UnitPrice,Desc,PosCode,Name\n7,1,\"\x1B" "C1Pears\",\"123\",\"Pears\"\n"), 0);
    EXPECT_TRUE(HasEvent(EventContinuation, "Description = \"Pears\", POS code (bar code) = 123, Price = 100"));
    frame.m_events.clear();
    ASSERT_EQ(Import("Plu_No,UnitPrice,Desc\n7,2,\"\x1B" "C2Plums\"\n"), 0);
    EXPECT_TRUE(HasEvent(EventContinuation, "  UnitPrice: 100 -> 200"));
    EXPECT_TRUE(HasEvent(EventContinuation, "  Desc: ~C1Pears -> ~C2Plums"));
}

// The list, its name search and the reports show a PLU's name, which a file of the export's own
// columns does not carry.
TEST_P(TextImportTest, APluTakesItsNameFromANewDescriptionUnlessTheLineGivesTheName)
{
    const std::string apples = "\"\x1B" "C2Granny Smith\x1B" "C2Apples\"";
    ASSERT_EQ(Import("Plu_No,UnitPrice,Desc\n7,2.99," + apples + "\n"), 0);
    EXPECT_EQ(Field(2, 7, "Name"), "Granny Smith");
    // An addition starts the PLU again, and names it again from the same description.
    ASSERT_EQ(Import("Plu_No,UnitPrice,Desc\n7,3.49," + apples + "\n", CTextImport::Additions), 0);
    EXPECT_EQ(Field(2, 7, "Name"), "Granny Smith");

    // A name in the line stays, before the description as after it; a line without a description
    // leaves the name alone.
    ASSERT_EQ(Import("Plu_No,Name,Desc\n8,\"Pears\",\"\x1B" "C1Conference\"\n"), 0);
    EXPECT_EQ(Field(2, 8, "Name"), "Pears");
    ASSERT_EQ(Import("Plu_No,UnitPrice\n8,1\n"), 0);
    EXPECT_EQ(Field(2, 8, "Name"), "Pears");
}

TEST_P(TextImportTest, InHeadOfficeModeAnUpdateInAZoneChangesTheZonesValuesAlone)
{
    frame.m_setup.m_priceZoneMode = 2;
    frame.m_priceZones.SetZone(3, "Coast");
    frame.m_priceZoneFields = {1005};
    ASSERT_EQ(Import("Plu_No,UnitPrice,PosCode\n7,1,\"20007\"\n"), 0);
    CAppEventLog eventLog(clock, RealFileSystem());
    eventLog.LogPluDetails = 1;
    context.eventLog = &eventLog;
    ASSERT_EQ(Import("Plu_No,PriceZone,UnitPrice,PosCode\n7,3,2.50,\"30007\"\n"), 0);
    EXPECT_EQ(Price(7), "100");
    EXPECT_EQ(Field(2, 7, "PosCode"), "30007");  // not a zone field: the PLU's own
    PriceZoneEntries entries;
    ASSERT_TRUE(doc->GetPriceZoneTable()->LoadZoneEntries(7, 3, entries));
    EXPECT_EQ(entries, (PriceZoneEntries{{3, 1005, 250}}));
    EXPECT_TRUE(HasEvent(EventContinuation, "  UnitPrice: 100 -> 250 (Zone = 3)"));
    // The same again changes nothing.
    const std::size_t sent = sends.m_sends.size();
    ASSERT_EQ(Import("Plu_No,PriceZone,UnitPrice,PosCode\n7,3,2.50,\"30007\"\n"), 0);
    EXPECT_EQ(sends.m_sends.size(), sent);
}

TEST_P(TextImportTest, AnotherStoresPriceZoneIsSkipped)
{
    ASSERT_EQ(Import("Plu_No,PriceZone,UnitPrice\n7,0,1\n8,3,1\n"), 0);
    EXPECT_EQ(Price(7), "100");
    EXPECT_EQ(Price(8), "<none>");
    EXPECT_EQ(Import("Plu_No,PriceZone,UnitPrice\n9,,1\n"), kBadFormat);
}

TEST_P(TextImportTest, AutomationRunsCopiesOfDefinitionsAndDefinitionsMadeForOneRun)
{
    CMainFrame lists(dir.Path(), RealFileSystem(), clock);
    RegisterTextDefinitionLists(lists);
    auto nightly = std::make_unique<CTextImport>();
    nightly->m_name = "Nightly";
    nightly->m_format = CTextImport::TabDelimited;
    nightly->m_sendToScales = 0;
    TextImportsOf(lists).Add(std::move(nightly));
    ToolAutomationServices services(lists);

    EXPECT_TRUE(services.HasImportDefinition("Nightly"));
    EXPECT_FALSE(services.HasImportDefinition("nightly"));
    WriteWholeFile(dir.File("a.txt"), "Plu_No\tUnitPrice\n7\t1.5\n");
    EXPECT_EQ(services.RunImportDefinition(*doc, "Nightly", dir.File("a.txt"), false), 0u);
    EXPECT_EQ(Price(7), "150");
    EXPECT_EQ(TextImportsOf(lists).GetAt(0).m_selectAtRunTime, 1) << "the definition itself is left as it was";
    EXPECT_EQ(services.RunImportDefinition(*doc, "Other", dir.File("a.txt"), false), 31510u);

    TextImportRun run;
    run.file = dir.File("b.txt");
    run.operation = CTextImport::Deletions;
    WriteWholeFile(run.file, "7\n");
    EXPECT_EQ(services.RunImport(*doc, run, false), 0u);
    EXPECT_EQ(Price(7), "<none>");
    WriteWholeFile(run.file, "7\n" + std::string(4097, '8') + "\n");
    EXPECT_EQ(services.RunImport(*doc, run, false), 31489u);
    EXPECT_EQ(services.GetImportFailureText(), "Text file line is too long (Line 2)");
    // FreshOwl PLU files go to their own importer, which is not there.
    run.format = CTextImport::FreshOwl;
    EXPECT_EQ(services.RunImport(*doc, run, false), 61339u);
    EXPECT_EQ(services.GetImportFailureText(),
              "The selected format is not supported for the type of data selected.\nUse a different format.");
    EXPECT_TRUE(sends.m_sends.empty());
}

}  // namespace
}  // namespace varnel
