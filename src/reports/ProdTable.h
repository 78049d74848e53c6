// The base of the production tables: a table of one row class laid out by one column table, made
// with the site it reads, keeping its retention days; and the steps the tables share: the purge of
// rows older than the retention period, the new rows appended after the last one, and the rows of an
// upload's window written over from its totals.
//
// Rows are numbered 1, 2, 3 ... in date order, and each step keeps that: the purge deletes from the
// oldest row and renumbers the rest from 1, appends take the number after the last row, and the
// window's rows are the last ones.
#pragma once

#include "db/store/ObjDBTable.h"
#include "reports/ProdFields.h"
#include "reports/ProdRows.h"
#include "reports/ProdSite.h"
#include "scaledata/ReceivedRows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace varnel {

class CProdTableBase : public CObjDBTable {
public:
    CProdTableBase(std::uint16_t tableNo, CObjDatabase* database, std::string name, const ProdSite& site)
        : CObjDBTable(tableNo, database, std::move(name)), m_site(site)
    {
    }

    void SetKeepDays(std::uint16_t days) { m_keepDays = days; }
    std::uint16_t GetKeepDays() const { return m_keepDays; }
    const ProdSite& Site() const { return m_site; }

    // Deletes every row, from the last; an upload under way forgets its totals.
    virtual bool DeleteAllRows();

    // The row with the highest record number; null in an empty table.
    CDBRecord* GetLastRecord() const;
    // One above the last row's record number; 1 in an empty table.
    std::uint32_t NextRecordNumber() const;

protected:
    // Deletes the rows dated (by `date`) before 00:00 of the day the retention days lie back from
    // today, from the oldest until the first that is not older; when any went, renumbers the rest
    // from 1. False when a change failed (an ".mdb" database then keeps the table as it was).
    bool PurgeOldRows(DateColumn date);
    // Deletes every row from the first one dated at or after `from`, then adds `count` rows
    // numbered on from the last row left, each filled by `fill` (given its place 0 .. count - 1).
    // Rows that keep their number are rewritten in place. One operation: an ".mdb" database takes
    // all of it or none.
    bool ReplaceRowsFrom(DateColumn date, double from, std::size_t count,
                         const std::function<void(std::size_t, CProdRow&)>& fill);
    // Appends a row made by `fill` with the next record number.
    bool AppendRow(const std::function<void(CProdRow&)>& fill);
    // Writes the event-log line of a record that did not read ("<what> from <scale>: dropped ...").
    void LogDropped(const CLinkScaleSettings& scale, std::string_view why) const;

    virtual std::unique_ptr<CProdRow> MakeRow() const = 0;

private:
    const ProdSite& m_site;
    std::uint16_t m_keepDays = 0;
};

template <class Row, const auto& Columns>
class CProdTable : public CProdTableBase {
public:
    using CProdTableBase::CProdTableBase;

    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override
    {
        if (size > Row::kSize) return nullptr;
        return std::make_unique<Row>();
    }
    void BindColumns() override { AddColumns(*this, Columns); }

    Row* RowOf(CDBRecord* record) const { return static_cast<Row*>(record); }

protected:
    std::unique_ptr<CProdRow> MakeRow() const override { return std::make_unique<Row>(); }
};

}  // namespace varnel
