// The batch list: batch files read into sections, with and without departments, and applied to the
// department databases, against real database files in a temporary site.
#include "app/BatchFileCommand.h"

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "db/plu/PluDefTb.h"
#include "db/store/BatchJournalFormat.h"
#include "support/OtherProgram.h"

#include <filesystem>
#include <fstream>

namespace varnel::test {
namespace {

using FileBytes = std::vector<std::uint8_t>;

// Each test starts with shop.pld, which holds no PLUs, open as the document's database, and with
// deli.pld made empty too, so that PlusIn shows only what a batch load stored. m_plus holds the
// encoded records of PLUs 1 to 4, taken from source.pld before it is closed.
class BatchFileListTest : public FrameSiteTest {
protected:
    BatchFileListTest()
    {
        // The records of PLUs 1 to 4 as a batch file carries them.
        MakePluDatabase(File("source.pld"), {1, 2, 3, 4}, clock);
        EXPECT_TRUE(document->OpenDatabase(File("source.pld")));
        for (const std::uint32_t plu : {1u, 2u, 3u, 4u}) {
            const CDBRecord* row = document->GetPluTable()->FindRecord(plu);
            m_plus[plu] = EncodeRecordChunk(kBatchAdded, *row);
        }
        // Read while source.pld is open, so every batch file that Journal writes carries the
        // version of the databases made here. The test below expects a file headed by version 1 to
        // fail.
        m_version = document->GetDatabase().GetFileVersion();
        document->CloseDatabase();
        MakePluDatabase(File("shop.pld"), {}, clock);
        MakePluDatabase(File("deli.pld"), {}, clock);
        EXPECT_TRUE(document->OpenDatabase(File("shop.pld")));
    }

    // Only the department's name is used by these tests: sections are matched to the site's
    // departments by name, in any case, and the path given here is not one of the site's files.
    static FileBytes Department(const std::string& name) { return *EncodeDepartmentChunk(name, "/elsewhere/x.pld"); }
    // A 14-byte little-endian header, with the kind at byte 0, the table at 2, the length at 6 and
    // the key at 10, followed by `length` zero bytes of data. Bytes 4-5 and 8-9 stay zero. A
    // kBatchDeleted chunk carries no data even with a length, so Record(kBatchDeleted, 2, 9, 40)
    // is 14 bytes, while Record(kBatchAdded, 4, 7, 3) is 17.
    static FileBytes Record(std::uint16_t kind, std::uint16_t tableNo, std::uint32_t key, std::uint16_t length = 0)
    {
        FileBytes chunk(14 + (kind == kBatchDeleted ? 0 : length), 0);
        StoreLe16(&chunk[0], kind);
        StoreLe16(&chunk[2], tableNo);
        StoreLe16(&chunk[6], length);
        StoreLe32(&chunk[10], key);
        return chunk;
    }
    // The version header, then each chunk in turn, less `cutBytes` from the end to leave a file
    // that stops inside a chunk. The numbered names b0.bch, b1.bch and so on keep one test's files
    // apart.
    std::string Journal(const std::vector<FileBytes>& chunks, std::size_t cutBytes = 0)
    {
        FileBytes bytes = EncodeBatchVersion(m_version);
        for (const FileBytes& chunk : chunks) bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        bytes.resize(bytes.size() - cutBytes);
        std::string path = File("b" + std::to_string(m_journals++) + ".bch");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Shop (id 1, shop.pld) is the current department, so a section with an empty department name
    // goes to it.
    void MakeDepartmentsCurrent()
    {
        AddDepartment(1, "Shop", File("shop.pld"));
        AddDepartment(2, "Deli", File("deli.pld"));
        frame.Departments().SetCurrent(1);
    }
    // Reopens the document on `path`, so after a call the document holds that file and not
    // shop.pld.
    std::vector<std::uint32_t> PlusIn(const std::string& path)
    {
        EXPECT_TRUE(document->OpenDatabaseFile(path));
        std::vector<std::uint32_t> keys;
        // The loop takes cursor - 1 as the key of the record just returned, so PeekNextRecord
        // leaves the cursor one past it.
        for (KeyCursor cursor = 0; document->GetPluTable()->PeekNextRecord(cursor) != nullptr;)
            keys.push_back(static_cast<std::uint32_t>(cursor - 1));
        return keys;
    }

    std::map<std::uint32_t, FileBytes> m_plus;
    std::uint16_t m_version = 0;
    int m_journals = 0;
    // Built after the base class's members, so `document` and `frame` exist when the list takes
    // them.
    CBatchFileList list{{*document, frame.Departments(), frame, fs}};
};

TEST_F(BatchFileListTest, WithoutADepartmentTheFileIsOneSectionAndItsRecordsAreListedButCampaignLinesAndKeyData)
{
    // Five records follow the department chunk. The table 11 and table 13 records are counted in
    // recordCount but left out of the record list. The deleted record keeps its 40-byte length and
    // carries no data.
    const std::string path = Journal({Department("Deli"), m_plus[1], Record(kBatchAdded, 11, 0x01000001, 4),
                                      Record(kBatchAdded, 13, 0x00010002, 2), Record(kBatchDeleted, 2, 9, 40),
                                      Record(kBatchAdded, 4, 7, 3)});
    ASSERT_TRUE(list.LoadBatchFile(path, true));
    ASSERT_EQ(list.Sections().size(), 1u);
    const CBatchFileInfo& section = list.Sections()[0];
    EXPECT_EQ(section.partFile, path);
    EXPECT_EQ(section.department, nullptr);
    EXPECT_EQ(section.recordCount, 5u);
    // Each tuple is kind, table and key. PLU 1's added record is {1, 2, 1} and the deletion is {3,
    // 2, 9}.
    std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> listed;
    for (const CBatchRecordEntry& entry : section.records) listed.emplace_back(entry.kind, entry.tableNo, entry.key);
    EXPECT_EQ(listed, (std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>>{
                          {1, 2, 1}, {3, 2, 9}, {1, 4, 7}}));
    // With no departments set up, the Deli chunk matches nothing, yet the load still makes one
    // section with no department and names nothing as missing.
    EXPECT_TRUE(list.MissingDepartments().empty());
    EXPECT_TRUE(list.HasDataToLoad());

    // Without collecting, only the counts.
    ASSERT_TRUE(list.LoadBatchFile(path, false));
    EXPECT_TRUE(list.Sections()[0].records.empty());
    EXPECT_EQ(list.Sections()[0].recordCount, 5u);
}

TEST_F(BatchFileListTest, AFileThatDoesNotReadWholeFailsAndLeavesNoSections)
{
    const FileBytes cutInData = m_plus[2];
    struct Case {
        const char* what;
        std::vector<FileBytes> chunks;
        std::size_t cut;
    };
    // Each file ends inside a chunk or holds an unknown kind. A 14-byte header cut by 3 leaves 11
    // bytes. A 500-byte length cut by 400 leaves 100 data bytes after the header.
    const Case cases[] = {
        {"cut in a record's data", {m_plus[1], cutInData}, 5},
        {"cut in a header", {m_plus[1], Record(kBatchAdded, 2, 3, 0)}, 3},
        {"a length past the end", {Record(kBatchAdded, 4, 1, 500)}, 400},
        {"an unknown kind", {Record(9, 2, 1)}, 0},
        {"cut in a department chunk", {Department("Deli")}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(list.LoadBatchFile(Journal(c.chunks, c.cut), true)) << c.what;
        // A failed load leaves no section behind.
        EXPECT_TRUE(list.Sections().empty()) << c.what;
    }
    FileBytes badVersion = EncodeBatchVersion(1);
    const std::string path = File("old.bch");
    // Only two bytes of the encoded version 1 are written.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(badVersion.data()), 2);
    EXPECT_FALSE(list.LoadBatchFile(path, true));
    EXPECT_FALSE(list.LoadBatchFile(File("missing.bch"), true));
    // No failed load stored anything in the open database.
    EXPECT_TRUE(PlusIn(File("shop.pld")).empty());
}

TEST_F(BatchFileListTest, WithADepartmentEachSectionGetsAPartFileAndRecordsBeforeAnyDepartmentFailTheLoad)
{
    MakeDepartmentsCurrent();
    // With departments set up, a record that comes before any department chunk fails the whole
    // load.
    EXPECT_FALSE(list.LoadBatchFile(Journal({m_plus[1]}), true));

    // "deli" finds Deli despite the case. Bakery is no department, so it has no department and is
    // reported missing. The empty name takes the current department, Shop.
    const std::string path = Journal({Department("deli"), m_plus[1], m_plus[2], Department("Bakery"), m_plus[3],
                                      Department(""), m_plus[4]});
    ASSERT_TRUE(list.LoadBatchFile(path, true));
    ASSERT_EQ(list.Sections().size(), 3u);
    EXPECT_EQ(list.Sections()[0].department, frame.Departments().FindById(2));  // by name, any case
    EXPECT_EQ(list.Sections()[1].department, nullptr);
    EXPECT_EQ(list.Sections()[2].departmentName, "Shop");  // no name: the current department's
    EXPECT_EQ(list.MissingDepartments(), std::vector<std::string>{"Bakery"});
    const std::string partDirectory = std::filesystem::path(list.Sections()[0].partFile).parent_path().string();
    // Each section's chunks are written to a part file of its own in one directory.
    EXPECT_EQ(std::filesystem::path(list.Sections()[1].partFile).filename(), "VrnBatchTemp1.tmp");
    // A part file is the batch version followed by its section's record chunks, without the
    // department chunk.
    FileBytes expected = EncodeBatchVersion(m_version);
    for (const std::uint32_t plu : {1u, 2u}) expected.insert(expected.end(), m_plus[plu].begin(), m_plus[plu].end());
    const std::string part = ReadWholeFile(list.Sections()[0].partFile);
    EXPECT_EQ(FileBytes(part.begin(), part.end()), expected);
    // The part directory grants no permissions to others.
    EXPECT_EQ(std::filesystem::status(partDirectory).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    // Freeing the list empties the sections and removes the part directory with its files.
    list.FreeBatchList();
    EXPECT_TRUE(list.Sections().empty());
    EXPECT_FALSE(std::filesystem::exists(partDirectory));
}

TEST_F(BatchFileListTest, EachDepartmentsSectionGoesToItsOwnDatabaseAndAMissingOneNowhere)
{
    MakeDepartmentsCurrent();
    const std::string path =
        Journal({Department("Deli"), m_plus[1], m_plus[2], Department("Bakery"), m_plus[3], Department("Shop"), m_plus[4]});
    ASSERT_TRUE(list.LoadBatchFile(path, false));
    // 0 means every section was applied. PLU 3, under the missing Bakery, goes to no database. The
    // current department is 1 again afterwards.
    EXPECT_EQ(list.ApplyAll(path, false, false), 0u);
    EXPECT_TRUE(list.Sections().empty());
    EXPECT_EQ(frame.Departments().GetCurrentId(), 1);
    EXPECT_EQ(PlusIn(File("deli.pld")), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(PlusIn(File("shop.pld")), (std::vector<std::uint32_t>{4}));
    const std::string events = EventLogText();
    EXPECT_NE(events.find("Start batch file load"), std::string::npos);
    EXPECT_NE(events.find("Loaded batch file. - " + path), std::string::npos);
}

TEST_F(BatchFileListTest, ADepartmentWithoutItsDatabaseFileGetsANewOne)
{
    AddDepartment(1, "Shop", File("shop.pld"));
    // fish.pld is never made, so applying Fish's section has to create it.
    AddDepartment(3, "Fish", File("fish.pld"));
    frame.Departments().SetCurrent(1);
    const std::string path = Journal({Department("Fish"), m_plus[3]});
    ASSERT_TRUE(list.LoadBatchFile(path, false));
    EXPECT_EQ(list.ApplyAll(path, false, false), 0u);
    EXPECT_EQ(PlusIn(File("fish.pld")), std::vector<std::uint32_t>{3});
}

TEST_F(BatchFileListTest, ApplyingStopsAtTheSectionWhoseDatabaseDoesNotOpenKeepingTheEarlierOnes)
{
    AddDepartment(1, "Shop", File("shop.pld"));
    AddDepartment(2, "Deli", File("deli.pld"));
    // A path under directories that do not exist, so Cheese's database cannot open.
    AddDepartment(4, "Cheese", dir.Path() + "/no/such/dir/cheese.pld");
    frame.Departments().SetCurrent(1);
    const std::string path =
        Journal({Department("Deli"), m_plus[1], Department("Cheese"), m_plus[2], Department("Shop"), m_plus[3]});
    ASSERT_TRUE(list.LoadBatchFile(path, false));
    // Applying stops at Cheese with 61340. Deli, applied before it, keeps PLU 1, and Shop, which
    // comes after Cheese, gets nothing.
    EXPECT_EQ(list.ApplyAll(path, false, false), 61340u);
    EXPECT_NE(EventLogText().find("Error loading batch file.\nCannot open file or file version incompatible. - " + path),
              std::string::npos);
    EXPECT_EQ(PlusIn(File("deli.pld")), std::vector<std::uint32_t>{1});
    EXPECT_TRUE(PlusIn(File("shop.pld")).empty());
}

TEST_F(BatchFileListTest, OnlyTheIncludedRecordsAndSectionsAreApplied)
{
    const std::string path = Journal({m_plus[1], m_plus[2], m_plus[3]});
    ASSERT_TRUE(list.LoadBatchFile(path, true));
    // Leaving out the second record of the one section drops PLU 2, and PLUs 1 and 3 are stored.
    list.Sections()[0].records[1].include = 0;
    EXPECT_EQ(list.ApplyAll(path, false, false), 0u);
    EXPECT_EQ(PlusIn(File("shop.pld")), (std::vector<std::uint32_t>{1, 3}));

    MakeDepartmentsCurrent();
    const std::string departments = Journal({Department("Deli"), m_plus[4], Department("Shop"), m_plus[2]});
    ASSERT_TRUE(list.LoadBatchFile(departments, true));
    // HasDataToLoad stays true while any included section holds records, and turns false once both
    // are left out.
    list.Sections()[0].include = 0;
    EXPECT_TRUE(list.HasDataToLoad());
    list.Sections()[1].include = 0;
    EXPECT_FALSE(list.HasDataToLoad());
    list.Sections()[1].include = 1;
    EXPECT_EQ(list.ApplyAll(departments, false, false), 0u);
    // Deli's section was left out, so only PLU 2 is added to Shop, next to the PLUs 1 and 3
    // already stored.
    EXPECT_TRUE(PlusIn(File("deli.pld")).empty());
    EXPECT_EQ(PlusIn(File("shop.pld")), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(BatchFileListTest, NothingToLoadWhenOnlyMissingDepartmentsHoldRecords)
{
    MakeDepartmentsCurrent();
    // Bakery, which is missing, holds PLU 1, and Deli holds nothing, so no section would store a
    // record.
    ASSERT_TRUE(list.LoadBatchFile(Journal({Department("Bakery"), m_plus[1], Department("Deli")}), false));
    EXPECT_FALSE(list.HasDataToLoad());
}

// The command's windows as the test sets them.
class ScriptedBatchWindows final : public IBatchFileWindows {
public:
    // An empty `choice` stands for a cancelled dialog. The call also records whether viewing was
    // offered.
    std::optional<BatchLoadChoice> ChooseBatchFile(const BatchLoadChoice&, bool viewDisabled) override
    {
        viewOffered = !viewDisabled;
        return choice;
    }
    // Leaves out the first record each time it is shown, then accepts or declines as `accept`
    // says.
    bool EditRecordContents(std::vector<CBatchRecordEntry>& records) override
    {
        ++recordWindows;
        if (!records.empty()) records.front().include = 0;
        return accept;
    }
    bool EditDepartmentContents(std::vector<CBatchFileInfo>& /*sections*/) override
    {
        ++departmentWindows;
        return accept;
    }

    std::optional<BatchLoadChoice> choice;
    bool accept = true;
    bool viewOffered = false;
    int recordWindows = 0;
    int departmentWindows = 0;
};

TEST_F(BatchFileListTest, TheCommandLoadsWhatTheUserKeptAndSaysHowItWent)
{
    ScriptedBatchWindows windows;
    // A cancelled choice returns 0 and shows no message.
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 0u);  // cancelled
    EXPECT_TRUE(windows.viewOffered);

    windows.choice = BatchLoadChoice{File("missing.bch"), false, true};
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 61340u);

    // This choice has the record window shown. Declining it returns 0 and stores nothing.
    windows.choice = BatchLoadChoice{Journal({m_plus[1], m_plus[2]}), true, false};
    windows.accept = false;
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 0u);
    EXPECT_EQ(windows.recordWindows, 1);
    EXPECT_TRUE(PlusIn(File("shop.pld")).empty());

    windows.accept = true;
    // Accepted, with PLU 1 left out by the window, so only PLU 2 is stored and 61342 is shown.
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 61342u);
    EXPECT_EQ(PlusIn(File("shop.pld")), std::vector<std::uint32_t>{2});  // the first was left out
    // Only the failed load (61340) and the finished one (61342) showed a message. The cancel and
    // the declined window showed none.
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61340, 61342}));
}

// A price change of the batch file that the database refuses to store, its file having been changed by
// another program since it opened: the load says it failed (61340) after the database's own notice, not
// that it loaded.
TEST_F(BatchFileListTest, APriceChangeTheDatabaseCannotStoreFailsTheLoad)
{
    ScriptedBatchWindows windows;
    windows.choice = BatchLoadChoice{Journal({m_plus[1]}), false, false};
    // PLU 1 is first stored in shop.pld, so the later price change has a record to update.
    ASSERT_EQ(OnLoadBatchFile(list, windows, *document), 61342u);
    // Data bytes 4 to 7 hold the price 250, and the first four stay zero.
    FileBytes price = Record(kBatchUpdated, 14, 1, 8);  // PLU 1's own unit price := 250
    StoreLe32(&price[18], 250);
    // shop.pld's contents are replaced by deli.pld's while shop.pld is open, so the database finds
    // its file changed when it stores.
    OverwriteInPlace(File("shop.pld"), ReadWholeFile(File("deli.pld")));
    prompt.m_ids.clear();

    windows.choice = BatchLoadChoice{Journal({price}), false, false};
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 61340u);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{CObjDatabase::kMsgChangedByAnotherProgram, 61340}));
}

TEST_F(BatchFileListTest, TheCommandNamesTheDepartmentsItCannotLoadAndStopsWhenNothingIsLeft)
{
    MakeDepartmentsCurrent();
    ScriptedBatchWindows windows;
    windows.choice = BatchLoadChoice{Journal({Department("Bakery"), m_plus[1], Department("Fish"), m_plus[2]}), true,
                                     true};
    // Every section belongs to a missing department, so the load stops with 61379. First, 61380
    // names each missing department on a line of its own, and no department window is shown.
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 61379u);
    ASSERT_EQ(prompt.m_texts.size(), 2u);
    EXPECT_EQ(prompt.m_ids[0], 61380u);
    EXPECT_NE(prompt.m_texts[0].find("will not be loaded.\n     Bakery\n     Fish\n"), std::string::npos);
    EXPECT_EQ(windows.departmentWindows, 0);

    windows.choice = BatchLoadChoice{Journal({Department("Deli"), m_plus[3]}), true, true};
    // With Deli found, the department window is shown once and PLU 3 goes into deli.pld.
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 61342u);
    EXPECT_EQ(windows.departmentWindows, 1);
    EXPECT_EQ(PlusIn(File("deli.pld")), std::vector<std::uint32_t>{3});
}

}  // namespace
}  // namespace varnel::test
