// The one step of a user's change to a scale-data table, for every list and editor: the row stored,
// its send queued to the scales and the change written to the event log as a user edit; and its
// counterpart for a deletion. The store comes first: the scales and the log hear only of what it kept.
#pragma once

#include "db/plu/DBComTb.h"
#include "db/store/StoreTransaction.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace varnel {

constexpr MessageId kMsgDeletedNotQueued = 91140;  // deleted, but the scales could not be asked to delete it

// Logs the key as added or updated with " Op: <User edit>".
void LogUserEdit(CDBComTb& table, std::uint32_t key, bool created);
// Queues the send of the key and logs it (LogUserEdit).
void QueueAndLogUserEdit(CDBComTb& table, std::uint32_t key, bool created);

// Stores the row of `key` as `fill` makes it (returning the size to store) as one operation on the
// store: an existing row is changed in place and put back as it was when the store fails; a new one
// (made with room for `newSize` bytes) enters the table only once it is filled. `created` tells which
// it was; false when nothing was stored.
template <class Row>
bool StoreRowChange(CObjDBTable& table, std::uint32_t key, std::size_t newSize,
                    const std::function<std::uint16_t(Row&)>& fill, bool& created)
{
    created = false;
    CObjDatabase* database = table.GetDatabase();
    if (database == nullptr) return false;
    if (auto* present = dynamic_cast<Row*>(table.GetRecord(key))) {
        const Row saved = *present;
        if (!StoreAsOneOperation(*database, [&] { return table.UpdateRecord(present, fill(*present)); })) {
            // A rollback that cannot read the row back reads the whole database again, or closes it:
            // what is put back is the row the table holds now, if any.
            if (auto* held = dynamic_cast<Row*>(table.GetRecord(key))) *held = saved;
            return false;
        }
        return true;
    }
    std::unique_ptr<CDBRecord> made = table.CreateRecord(newSize);
    auto* row = dynamic_cast<Row*>(made.get());
    if (!row) return false;
    const std::uint16_t size = fill(*row);
    if (!StoreAsOneOperation(*database, [&] { return table.AddRecord(key, size, std::move(made)); })) return false;
    created = true;
    return true;
}

// StoreRowChange, then the change queued to the scales and logged.
template <class Row>
bool StoreUserEdit(CDBComTb& table, std::uint32_t key, std::size_t newSize,
                   const std::function<std::uint16_t(Row&)>& fill, bool& created)
{
    if (!StoreRowChange<Row>(table, key, newSize, fill, created)) return false;
    QueueAndLogUserEdit(table, key, created);
    return true;
}

// Deletes the key's row, with what `alongside` deletes with it (true when all of that was deleted), as
// one operation on the store; then asks the scales to delete the key and logs the deletion. A deletion
// the store refuses leaves everything as it was, is shown (61246 with the store's words for why) and
// reaches neither the scales nor the log. One the scales cannot be asked for stays made and is told
// (91140). True when the store kept the deletion.
bool DeleteUserEdit(CDBComTb& table, std::uint32_t key, const std::function<bool()>& alongside = {});

}  // namespace varnel
