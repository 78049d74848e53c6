// The fault loop of the scale-data editors, as SQLite tests its I/O errors: a command run on a ".pld"
// and on an ".mdb" database with each of its file calls failing in turn, once and from then on.
#pragma once

#include "MessageListFixture.h"
#include "TestDatabase.h"

#include "db/store/StoreFailure.h"
#include "support/FaultWalk.h"
#include "support/FaultyDatabaseFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace varnel::test {

// A dialog's first run makes the user's change and presses OK; the run that follows a refusal cancels.
template <class Dialog>
std::function<bool(Dialog&)> FirstRunOnly(std::function<bool(Dialog&)> enter)
{
    return [enter = std::move(enter), runs = 0](Dialog& dialog) mutable { return runs++ == 0 && enter(dialog); };
}

// Stores every row that memory holds as it holds it: the rows a test filled in place.
inline void StoreWhatMemoryHolds(CObjDatabase& database)
{
    for (std::uint16_t tableNo = 1; tableNo < database.GetTableSlots(); ++tableNo) {
        CObjDBTable* table = database.GetTable(tableNo);
        if (table == nullptr) continue;
        for (const auto& entry : table->GetIndex()) {
            const std::uint16_t size = entry.record->GetDataSize();
            ASSERT_TRUE(table->UpdateRecord(entry.record.get(), size != 0 ? size : entry.record->GetLength()));
        }
    }
}

// The rows `first` and `second` hold differently, as "table:key" each; empty when they hold the same.
inline std::string DifferingRows(const Snapshot& first, const Snapshot& second)
{
    std::string rows;
    const auto note = [&rows](std::uint16_t tableNo, std::uint32_t key) {
        rows += std::to_string(tableNo) + ":" + std::to_string(key) + " ";
    };
    const auto rowsOf = [](const Snapshot& snapshot, std::uint16_t tableNo) {
        const auto table = snapshot.find(tableNo);
        return table != snapshot.end() ? table->second : std::map<std::uint32_t, std::string>{};
    };
    std::set<std::uint16_t> tables;
    for (const Snapshot* snapshot : {&first, &second})
        for (const auto& entry : *snapshot) tables.insert(entry.first);
    for (const std::uint16_t tableNo : tables) {
        const auto a = rowsOf(first, tableNo);
        const auto b = rowsOf(second, tableNo);
        for (const auto& [key, data] : a)
            if (!b.contains(key) || b.at(key) != data) note(tableNo, key);
        for (const auto& [key, data] : b)
            if (!a.contains(key)) note(tableNo, key);
    }
    return rows;
}

// The file as the next open finds it: once the database closed, the change whole or none of it (`after`
// or `before`); else what memory holds (`held`).
inline void ExpectFileFoundAsLeft(FaultyDatabaseFile& file, bool closed, const Snapshot& held, const Snapshot& before,
                                  const Snapshot& after)
{
    const std::unique_ptr<CPluDatabase> reopened = file.Reopened();
    ASSERT_NE(reopened, nullptr) << "the file does not open again";
    const Snapshot found = TakeSnapshot(*reopened);
    if (closed)
        EXPECT_TRUE(found == before || found == after) << "the file holds half the change";
    else
        EXPECT_EQ(DifferingRows(found, held), "") << "the file as the next open finds it differs from memory";
}

class StoreFaultFixture : public MessageListFixture {
public:
    using Command = std::function<void(CPluDatabase&)>;

protected:
    // Runs `command` on a fresh copy of a database of `kind` (of the tables m_tables names) that `fill`
    // filled, first with no fault, then with each of its file calls failing, once and from then on (the
    // walk of FaultWalk.h).
    // After each run memory holds the change whole or none of it, the file as the next open finds it
    // holds what memory holds, the scales and the event log (when they `hear` of the table) hear of the
    // change only when it was kept, and a change not kept is shown once (61246 with the store's words).
    void ExpectWholeOrNone(StoreKind kind, const Command& fill, const Command& command, bool hear = true)
    {
        FaultyDatabaseFile seed(kind, m_tables);
        fill(seed.Database());
        const Snapshot before = TakeSnapshot(seed.Database());
        ASSERT_TRUE(seed.Database().Close());
        Snapshot after;
        {
            FaultyDatabaseFile file(kind, m_tables, seed.Path());
            after = Run(file, command, 0, false);
            ASSERT_NE(after, before) << "the command changed nothing";
        }
        WalkEveryFailingCall(
            [&](std::uint64_t call, bool persistent) {
                FaultyDatabaseFile file(kind, m_tables, seed.Path());
                const Snapshot held = Run(file, command, call, persistent);
                const bool fired = file.Fired();
                // A database that could not read its file back after a refusal is closed: the file is
                // then whole, as it was or with the change.
                const bool closed = !file.Database().IsOpen();

                const bool stored = !closed && held == after;
                EXPECT_TRUE(stored || closed || held == before)
                    << "memory holds half the change: " << DifferingRows(held, before) << "differ from before";
                {
                    SCOPED_TRACE(stored ? "memory holds the change whole" : "memory holds none of the change");
                    ExpectFileFoundAsLeft(file, closed, held, before, after);
                }
                EXPECT_EQ(!m_document.m_sends.empty(), hear && stored) << "the scales";
                EXPECT_EQ(!m_frame.m_events.empty(), hear && stored) << "the event log";
                EXPECT_EQ(std::ranges::count(m_prompt.m_ids, kMsgDatabaseError), stored ? 0 : 1) << "the user";
                if (!fired) EXPECT_TRUE(stored);
                return fired;
            },
            2000);
    }

    // The tables the commands use: a smaller file opens faster, once for every call of the loop.
    std::vector<std::uint16_t> m_tables;

private:
    // Runs the command with the file's faults armed; gives what memory holds after it.
    Snapshot Run(FaultyDatabaseFile& file, const Command& command, std::uint64_t call, bool persistent)
    {
        m_document.m_sends.clear();
        m_frame.m_events.clear();
        m_prompt.m_ids.clear();
        file.FailAt(call, persistent);
        command(file.Database());
        return TakeSnapshot(file.Database());
    }
};

}  // namespace varnel::test
