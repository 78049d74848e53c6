// Rows loaded from a ".pld" file that use the file's bytes in place, as read into memory at the open:
// each reads what the file held for it when it was loaded, whatever is written to the file later by
// this program or another, and nothing a row writes in place reaches the file unless it is stored.
#include "PldBytes.h"

#include "db/store/ObjDatabase.h"
#include "db/store/RowData.h"
#include "support/OtherProgram.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace varnel::test {
namespace {

class InPlaceRow final : public CDBRecord, public ArenaRow {
public:
    explicit InPlaceRow(std::size_t size) : m_data(size) {}
    InPlaceRow(std::span<const std::uint8_t> bytes, std::size_t size, RowArena& arena) : m_data(bytes, size, arena) {}

    std::uint8_t* GetData() override { return m_data.data(); }
    std::size_t GetDataRoom() const override { return m_data.size(); }
    bool ReserveData(std::size_t bytes) override
    {
        if (bytes > m_data.size()) m_data.resize(bytes);
        return true;
    }
    std::size_t GetDataLimit() const override { return 4096; }
    std::uint16_t GetDataSize() const override { return GetLength(); }

    std::string Text() const { return {m_data.begin(), m_data.end()}; }
    void Fill(char c) { std::fill(m_data.begin(), m_data.end(), static_cast<std::uint8_t>(c)); }

private:
    RowData m_data;
};

// Table 1 keeps rows of just their data; table 2 rows of at least 16 bytes, zeros after shorter data.
class InPlaceTable final : public CObjDBTable {
public:
    InPlaceTable(std::uint16_t tableNo, CObjDatabase* database)
        : CObjDBTable(tableNo, database, "T" + std::to_string(tableNo)), m_room(tableNo == 2 ? 16 : 0)
    {
    }
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override
    {
        return std::make_unique<InPlaceRow>(std::max(size, m_room));
    }
    std::unique_ptr<CDBRecord> CreateLoadedRecord(std::span<const std::uint8_t> data, RowArena& arena) override
    {
        return std::unique_ptr<CDBRecord>(new (arena) InPlaceRow(data, std::max(data.size(), m_room), arena));
    }

private:
    std::size_t m_room;
};

class InPlaceDatabase final : public CObjDatabase {
public:
    InPlaceDatabase() : CObjDatabase(2, RealFileSystem()) {}
    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override
    {
        return tableNo == 0 ? nullptr : std::make_unique<InPlaceTable>(tableNo, this);
    }
};

constexpr std::uint32_t kSecondRecordOffset = 2 + 12 + 100;
constexpr MessageId kMsgChangedByAnotherProgram = CObjDatabase::kMsgChangedByAnotherProgram;

// Cuts the file to `length` bytes from another process, as a program that ignores the lock would.
bool CutInAnotherProcess(const std::string& path, off_t length)
{
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        _exit(fd >= 0 && ::ftruncate(fd, length) == 0 ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PldImageTest : public ::testing::Test {
protected:
    // Rows side by side in one page: 100 bytes each of 'a', 'b', 'c' (table 1, keys 1 to 3), five of
    // 'd' (table 2, key 1), then 100 of 'e' (table 1, key 4).
    void SetUp() override
    {
        m_bytes = PldBytes(327)
                      .Record(1, 100, 100, 1, std::string(100, 'a'))
                      .Record(1, 100, 100, 2, std::string(100, 'b'))
                      .Record(1, 100, 100, 3, std::string(100, 'c'))
                      .Record(2, 5, 5, 1, "ddddd")
                      .Record(1, 100, 100, 4, std::string(100, 'e'))
                      .Bytes();
        WriteWholeFile(Path(), m_bytes);
        ASSERT_TRUE(m_db.Open(Path()));
    }

    std::string Path() const { return m_dir.File("image.pld"); }
    InPlaceRow& Row(std::uint16_t table, std::uint32_t key)
    {
        return static_cast<InPlaceRow&>(*m_db.GetTable(table)->FindRecord(key));
    }

    TempDir m_dir;
    std::string m_bytes;
    InPlaceDatabase m_db;
};

TEST_F(PldImageTest, ARowLargerThanItsDataHasZerosAfterItNotTheBytesThatFollowInTheFile)
{
    EXPECT_EQ(Row(2, 1).Text(), "ddddd" + std::string(11, '\0'));
    Row(2, 1).Fill('X');
    EXPECT_EQ(Row(1, 4).Text(), std::string(100, 'e'));
}

TEST_F(PldImageTest, WhatARowWritesInPlaceReachesTheFileOnlyWhenStored)
{
    Row(1, 2).Fill('B');
    EXPECT_EQ(ReadWholeFile(Path()), m_bytes);
    ASSERT_TRUE(m_db.GetTable(1)->UpdateRecord(&Row(1, 2), 100));
    EXPECT_EQ(ReadWholeFile(Path()).substr(kSecondRecordOffset + 12, 100), std::string(100, 'B'));
    EXPECT_EQ(Row(1, 1).Text(), std::string(100, 'a'));
    EXPECT_EQ(Row(1, 3).Text(), std::string(100, 'c'));
    m_db.Close();

    InPlaceDatabase reopened;
    ASSERT_TRUE(reopened.Open(Path()));
    EXPECT_EQ(static_cast<InPlaceRow&>(*reopened.GetTable(1)->FindRecord(2)).Text(), std::string(100, 'B'));
    EXPECT_EQ(static_cast<InPlaceRow&>(*reopened.GetTable(1)->FindRecord(3)).Text(), std::string(100, 'c'));
}

// The room of a row still held is freed and taken by a new record, whose bytes the database writes
// where the row's were.
TEST_F(PldImageTest, ARowKeepsItsBytesWhenTheFileIsWrittenUnderThem)
{
    CObjDBTable& table = *m_db.GetTable(1);
    const std::unique_ptr<CDBRecord> held = table.GetIndex().RemoveKey(2);
    ASSERT_TRUE(m_db.FreeRecordSlot(*held));
    auto added = table.CreateRecord(100);
    static_cast<InPlaceRow&>(*added).Fill('z');
    ASSERT_TRUE(table.AddRecord(9, 100, std::move(added)));
    ASSERT_EQ(ReadWholeFile(Path()).substr(kSecondRecordOffset + 12, 100), std::string(100, 'z'));
    EXPECT_EQ(static_cast<const InPlaceRow&>(*held).Text(), std::string(100, 'b'));
}

// Once the database lets go of the file, another program may write it or cut it shorter; rows still
// held keep what they read.
TEST_F(PldImageTest, RowsThatOutliveTheOpenFileKeepTheirBytes)
{
    const struct {
        const char* name;
        std::function<bool(InPlaceDatabase&, const std::string&)> letGo;
    } cases[] = {
        {"closed", [](InPlaceDatabase& db, const std::string&) { return db.Close(); }},
        {"saved elsewhere", [](InPlaceDatabase& db, const std::string& dir) { return db.SaveAs(dir + "/other.pld"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_db.IsOpen()) {
            WriteWholeFile(Path(), m_bytes);
            ASSERT_TRUE(m_db.Open(Path()));
        }
        const std::unique_ptr<CDBRecord> held = m_db.GetTable(1)->GetIndex().RemoveKey(3);
        ASSERT_TRUE(c.letGo(m_db, m_dir.Path()));
        WriteWholeFile(Path(), "cut");
        EXPECT_EQ(static_cast<const InPlaceRow&>(*held).Text(), std::string(100, 'c'));
        m_db.Close();
    }
}

// What another program does to the open file, and what the file's name leads to afterwards (none when
// it was removed).
struct OtherProgramCase {
    const char* what;
    std::function<std::optional<std::string>(const std::string& path, const std::string& bytes)> act;
};

// Another database of the same length: the same file with its first row's bytes changed.
std::string SameLengthOther(std::string bytes)
{
    bytes.replace(2 + 12, 3, "XYZ");
    return bytes;
}

const OtherProgramCase kOtherPrograms[] = {
    {"cut shorter",
     [](const std::string& path, const std::string& bytes) -> std::optional<std::string> {
         const std::size_t cut = 2 + 12 + 50;
         EXPECT_TRUE(CutInAnotherProcess(path, static_cast<off_t>(cut)));
         return bytes.substr(0, cut);
     }},
    {"renamed over",
     [](const std::string& path, const std::string&) -> std::optional<std::string> {
         const std::string other = PldBytes(327).Record(1, 3, 3, 9, "new").Bytes();
         ReplaceByRename(path, other);
         return other;
     }},
    {"its folder put aside and another put in its place",
     [](const std::string& path, const std::string&) -> std::optional<std::string> {
         const std::filesystem::path folder = std::filesystem::path(path).parent_path();
         std::filesystem::rename(folder, folder.string() + ".old");
         std::filesystem::create_directory(folder);
         const std::string other = PldBytes(327).Record(1, 3, 3, 9, "new").Bytes();
         WriteWholeFile(path, other);
         return other;
     }},
    {"removed",
     [](const std::string& path, const std::string&) -> std::optional<std::string> {
         std::filesystem::remove(path);
         return std::nullopt;
     }},
    {"overwritten in place",
     [](const std::string& path, const std::string& bytes) -> std::optional<std::string> {
         OverwriteInPlace(path, SameLengthOther(bytes));
         return SameLengthOther(bytes);
     }},
    {"overwritten in place keeping its modification time",
     [](const std::string& path, const std::string& bytes) -> std::optional<std::string> {
         OverwriteInPlace(path, SameLengthOther(bytes), KeptTime::Modified);
         return SameLengthOther(bytes);
     }},
};

std::optional<std::string> ReadIfThere(const std::string& path)
{
    if (!std::filesystem::exists(path)) return std::nullopt;
    return ReadWholeFile(path);
}

// Another program cuts the open file, writes over it in place or puts another file in its place, with
// a large file (laid out for huge pages) or a small one: Varnel goes on with every row as it was
// loaded, refuses to write into the file, telling the user and its warning handler once, compacts
// nothing over it, and saves all it has, its own change that the file refused too, when the user saves
// it elsewhere.
TEST_F(PldImageTest, AProgramChangingOrReplacingTheOpenFileTakesNothingVarnelHoldsAndGetsNothingWritten)
{
    for (const OtherProgramCase& other : kOtherPrograms) {
        for (const std::uint16_t room : {std::uint16_t{100}, std::uint16_t{60000}}) {
            SCOPED_TRACE(std::string(other.what) + ", rooms of " + std::to_string(room));
            PldBytes file(327);
            for (std::uint32_t key = 1; key <= 60; ++key)
                file.Record(1, room, room, key, std::string(room, static_cast<char>('0' + key % 40)));
            const std::string path = m_dir.File("shop/changed.pld");
            std::filesystem::remove_all(m_dir.File("shop.old"));
            std::filesystem::create_directories(m_dir.File("shop"));
            WriteWholeFile(path, file.Bytes());
            InPlaceDatabase db;
            std::vector<std::string> warnings;
            db.SetWarningHandler([&](const std::string& text) { warnings.push_back(text); });
            ASSERT_TRUE(db.Open(path));
            RecordingPrompt prompt;
            // Its own writes are not taken for another program's.
            auto& changed = static_cast<InPlaceRow&>(*db.GetTable(1)->FindRecord(60));
            changed.Fill('Y');
            ASSERT_TRUE(db.GetTable(1)->UpdateRecord(&changed, room));
            const std::string written = ReadWholeFile(path);

            const std::optional<std::string> left = other.act(path, written);
            for (std::uint32_t key = 1; key < 60; ++key)
                ASSERT_EQ(static_cast<InPlaceRow&>(*db.GetTable(1)->FindRecord(key)).Text(),
                          std::string(room, static_cast<char>('0' + key % 40)));
            EXPECT_TRUE(prompt.m_ids.empty());

            changed.Fill('Z');
            EXPECT_FALSE(db.GetTable(1)->UpdateRecord(&changed, room));
            EXPECT_FALSE(db.GetTable(1)->UpdateRecord(&changed, room));
            EXPECT_FALSE(db.Compact());
            ASSERT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgChangedByAnotherProgram});
            EXPECT_NE(prompt.m_texts[0].find(path), std::string::npos);
            EXPECT_EQ(warnings, prompt.m_texts);
            EXPECT_EQ(ReadIfThere(path), left);

            const std::string saved = m_dir.File("saved.pld");
            ASSERT_TRUE(db.SaveAs(saved));
            db.Close();
            EXPECT_EQ(ReadIfThere(path), left);
            InPlaceDatabase reopened;
            ASSERT_TRUE(reopened.Open(saved));
            ASSERT_EQ(reopened.GetTable(1)->GetRecordCount(), 60u);
            EXPECT_EQ(static_cast<InPlaceRow&>(*reopened.GetTable(1)->FindRecord(1)).Text(), std::string(room, '1'));
            EXPECT_EQ(static_cast<InPlaceRow&>(*reopened.GetTable(1)->FindRecord(60)).Text(), std::string(room, 'Z'));
        }
    }
}

// A second name for the open file (a backup by hard links), new permissions or owner, or an access
// time set change its status and none of its bytes: Varnel goes on writing and compacting it. Another
// program's write that then sets the modification time back is still refused.
TEST_F(PldImageTest, ChangesOfTheFileStatusAloneRefuseNoWrite)
{
    const std::pair<const char*, StatusChange> changes[] = {{"a second name", StatusChange::SecondName},
                                                            {"permissions", StatusChange::Permissions},
                                                            {"owner", StatusChange::Owner},
                                                            {"access time", StatusChange::AccessTime}};
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const std::string path = m_dir.File(std::string(what) + ".pld");
        WriteWholeFile(path, m_bytes);
        InPlaceDatabase db;
        ASSERT_TRUE(db.Open(path));
        RecordingPrompt prompt;
        auto& row = static_cast<InPlaceRow&>(*db.GetTable(1)->FindRecord(2));

        ChangeStatus(path, change);
        row.Fill('B');
        ASSERT_TRUE(db.GetTable(1)->UpdateRecord(&row, 100));
        EXPECT_EQ(ReadWholeFile(path).substr(kSecondRecordOffset + 12, 100), std::string(100, 'B'));
        EXPECT_TRUE(db.Compact());
        EXPECT_FALSE(db.IsPldChangedOutside());
        EXPECT_TRUE(prompt.m_ids.empty());

        const std::string other = SameLengthOther(ReadWholeFile(path));
        OverwriteInPlace(path, other, KeptTime::Modified);
        row.Fill('C');
        EXPECT_FALSE(db.GetTable(1)->UpdateRecord(&row, 100));
        EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgChangedByAnotherProgram});
        EXPECT_EQ(ReadWholeFile(path), other);
    }
}

// A file of many megabytes, read a piece at a time, with more rows than the arena's first blocks
// hold: every row gets its own bytes wherever its record lies against the pieces, the largest room
// too, and keeps them once the database is gone; the same file cut inside its last record is damaged.
TEST(PldImageLoad, ALargeFileLoadsEveryRowWholeAndACutOneIsDamaged)
{
    PldBytes file(327);
    std::map<std::uint16_t, std::map<std::uint32_t, std::string>> expected;
    std::size_t freeBlocks = 0;
    for (std::uint32_t key = 1; key <= 30000; ++key) {
        const auto length = static_cast<std::uint16_t>(key % 500);
        const auto table = static_cast<std::uint16_t>(1 + key % 2);
        const std::string data(length, static_cast<char>('a' + key % 26));
        file.Record(table, static_cast<std::uint16_t>(length + key % 7), length, key, data);
        // Table 2 keeps rows of at least 16 bytes: its shorter ones are copies, the others in place.
        expected[table][key] = table == 2 ? data + std::string(16 - std::min<std::size_t>(length, 16), '\0') : data;
        if (key % 97 == 0) {
            file.FreeBlock(static_cast<std::uint16_t>(key % 300));
            ++freeBlocks;
        }
        if (key == 15000) file.Record(1, 65535, 1000, 40000, std::string(1000, 'L'));
    }
    expected[1][40000] = std::string(1000, 'L');
    constexpr std::uint16_t kLastRoom = 5;
    file.Record(1, kLastRoom, 0, 30001);
    expected[1][30001] = {};
    TempDir dir;
    const std::string path = dir.File("large.pld");
    WriteWholeFile(path, file.Bytes());

    auto db = std::make_unique<InPlaceDatabase>();
    ASSERT_TRUE(db->Open(path));
    EXPECT_EQ(db->GetTable(0)->GetRecordCount(), freeBlocks);
    std::map<std::uint16_t, std::map<std::uint32_t, std::string>> loaded;
    for (const std::uint16_t table : {std::uint16_t{1}, std::uint16_t{2}})
        for (const auto& entry : db->GetTable(table)->GetIndex())
            loaded[table][entry.key] = static_cast<const InPlaceRow&>(*entry.record).Text();
    EXPECT_EQ(loaded, expected);
    const std::unique_ptr<CDBRecord> held = db->GetTable(1)->GetIndex().RemoveKey(29998);
    db.reset();
    ASSERT_TRUE(held);
    EXPECT_EQ(static_cast<const InPlaceRow&>(*held).Text(), expected[1][29998]);

    WriteWholeFile(path, file.Bytes().substr(0, file.Bytes().size() - 1));
    InPlaceDatabase cut;
    EXPECT_FALSE(cut.Open(path));
    ASSERT_TRUE(cut.GetPldDamage());
    EXPECT_EQ(cut.GetPldDamage()->wholeLength, file.Bytes().size() - 12 - kLastRoom);
}

}  // namespace
}  // namespace varnel::test
