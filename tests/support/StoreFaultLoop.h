// The fault loop over a command that changes the store: the command runs once with its file's k-th
// call failing, for every k up to the calls it makes, once and from then on. Each run must leave memory
// and the file (as the next open finds it) holding the change whole or not at all and alike, the scales,
// the event log and the POS update file hearing of it only when it was kept, and a refusal shown (61246).
// A database that could not read its file back after a refused change is closed, and says so. A walk
// in which no armed call failed fails (FaultWalk.h).
#pragma once

#include "db/plu/PluDatabase.h"
#include "db/store/ObjDatabase.h"
#include "db/store/StoreFailure.h"
#include "platform/Messages.h"
#include "support/FaultWalk.h"
#include "support/RecordingPrompt.h"
#include "support/ReopenedCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace varnel::test {

// Rows by table and key, as bytes.
using StoredRows = std::map<std::uint16_t, std::map<std::uint32_t, std::vector<std::uint8_t>>>;

// Every row of the tables; of the tables in `keysOnly` the keys alone (bytes no ".mdb" column keeps).
inline StoredRows RowsOf(CObjDatabase& database, std::span<const std::uint16_t> tables,
                         std::span<const std::uint16_t> keysOnly = {})
{
    StoredRows rows;
    for (const std::uint16_t tableNo : tables) {
        const CObjDBTable* table = database.GetTable(tableNo);
        if (table == nullptr) continue;
        const bool bytes = std::ranges::find(keysOnly, tableNo) == keysOnly.end();
        for (const auto& entry : table->GetIndex()) {
            std::vector<std::uint8_t>& row = rows[tableNo][entry.key];
            if (bytes) row.assign(entry.record->GetData(), entry.record->GetData() + entry.record->GetDataSize());
        }
    }
    return rows;
}

// What one run of a command left.
struct FaultRun {
    bool done = false;
    bool fired = false;
    bool closed = false;  // the database could not tell what its file holds, and was closed
    StoredRows held;      // in memory
    StoredRows inFile;    // as the next open finds the file
    bool sent = false;
    bool logged = false;
    std::string posUpdates;
    std::vector<MessageId> told;
    std::string lastText;
};

// Fills in what a run left of `tables` in memory and in the file as the next open finds it (of the
// tables in `keysOnly` the keys alone), whether the database was closed, and what the user was told.
inline void ReadRunBack(CPluDatabase& database, std::span<const std::uint16_t> tables, const RecordingPrompt& prompt,
                        FaultRun& outcome, std::span<const std::uint16_t> keysOnly = {})
{
    outcome.closed = !database.IsOpen();
    outcome.held = RowsOf(database, tables, keysOnly);
    CPluDatabase reopened;
    for (const std::uint16_t tableNo : tables) EXPECT_TRUE(reopened.EnsureTable(tableNo));
    EXPECT_TRUE(reopened.Open(CopyAsLeft(database.GetPath()))) << reopened.GetLastErrorText();
    outcome.inFile = RowsOf(reopened, tables, keysOnly);
    outcome.told = prompt.m_ids;
    if (!prompt.m_texts.empty()) outcome.lastText = prompt.m_texts.back();
}

// Runs `run` (the failing call, 0 for none, and whether every call after it fails) with no fault, then
// with each call failing; `before` is what the tables hold before the command. A refusal is told last
// with `refusal` (an automation member answers its own code).
inline void ExpectEveryFaultToldAsKept(const StoredRows& before,
                                       const std::function<FaultRun(std::uint64_t call, bool persistent)>& run,
                                       MessageId refusal = kMsgDatabaseError)
{
    const FaultRun clean = run(0, false);
    ASSERT_TRUE(clean.done);
    ASSERT_TRUE(clean.sent);
    ASSERT_EQ(clean.held, clean.inFile);
    WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
        const FaultRun faulted = run(call, persistent);
        if (faulted.closed) {
            EXPECT_FALSE(faulted.done);
            EXPECT_NE(faulted.lastText.find("could not be read again and was closed"), std::string::npos);
            EXPECT_TRUE(faulted.inFile == before || faulted.inFile == clean.held);
        } else {
            EXPECT_EQ(faulted.held, faulted.done ? clean.held : before);
            EXPECT_EQ(faulted.inFile, faulted.held) << "the file as the next open finds it";
        }
        EXPECT_EQ(faulted.sent, faulted.done);
        EXPECT_EQ(faulted.logged, faulted.done && clean.logged);
        EXPECT_EQ(faulted.posUpdates, faulted.done ? clean.posUpdates : "");
        if (faulted.done) {
            EXPECT_EQ(faulted.told, clean.told);
        } else {
            EXPECT_FALSE(faulted.told.empty());
            if (!faulted.told.empty()) EXPECT_EQ(faulted.told.back(), refusal);
        }
        if (!faulted.fired) EXPECT_TRUE(faulted.done);
        return faulted.fired;
    });
}

}  // namespace varnel::test
