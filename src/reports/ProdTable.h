// The base of the production tables: a table of one row class laid out by one column table, made
// with the site it reads, keeping its retention days; and the steps the tables share: the purge of
// rows older than the retention period, the new rows appended after the last one, and the rows of an
// upload's window written over from its totals.
//
// Rows are numbered 1, 2, 3 ... in date order, and each step keeps that: the purge deletes from the
// oldest row and renumbers the rest from 1, appends take the number after the last row, and the
// window's rows are the last ones.
//
// A purge, an upload's end, an emptying and a dating of rows are each made whole or not at all
// (WholeChange): whatever stops the program meanwhile, the file holds the table as it was before or
// as it is after.
#pragma once

#include "db/store/ObjDBTable.h"
#include "db/store/ObjDatabase.h"
#include "db/store/WholeChange.h"
#include "reports/ProdFields.h"
#include "reports/ProdRows.h"
#include "reports/ProdSite.h"
#include "reports/ProdTotals.h"
#include "scaledata/ReceivedRows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CProdTableBase : public CObjDBTable {
public:
    CProdTableBase(std::uint16_t tableNo, CObjDatabase* database, std::string name, const ProdSite& site)
        : CObjDBTable(tableNo, database, std::move(name)), m_site(site)
    {
    }

    void SetKeepDays(std::uint16_t days) { m_keepDays = days; }
    const ProdSite& Site() const { return m_site; }

    // Deletes every row, as one change; an upload under way forgets its totals.
    virtual bool DeleteAllRows();

    // Adds a row made by `fill` in date order, as one change: under the number of the first row (in
    // record order) dated later than it, that row and every row after it moving up by one, or after
    // the last row when none is later. False, the table as it was, when it could not be stored.
    bool InsertInDateOrder(DateColumn date, const std::function<void(CProdRow&)>& fill);

    // The row with the highest record number; null in an empty table.
    CDBRecord* GetLastRecord() const;
    // One above the last row's record number; 1 in an empty table.
    std::uint32_t NextRecordNumber() const;

protected:
    // Inside a WholeChange: deletes the rows dated (by `date`) before 00:00 of the day the
    // retention days lie back from `now`'s, from the oldest until the first that is not older; when
    // any went, renumbers the rest from 1.
    bool PurgeOldRows(DateColumn date, double now);
    // The same as one change of its own, made only when there are rows to purge.
    bool PurgeAsOneChange(DateColumn date, double now);
    // Inside a WholeChange: deletes every row from the first one dated at or after `from`, then adds
    // `count` rows numbered on from the last row left, each filled by `fill` (given its place 0 ..
    // count - 1). Rows that keep their number are rewritten in place.
    bool ReplaceRowsFrom(DateColumn date, double from, std::size_t count,
                         const std::function<void(std::size_t, CProdRow&)>& fill);
    // The end of a summed upload, as one change: purges at `now`, then writes the totals, in the
    // map's order, as the rows from the first one dated at or after `from`, each filled by `fill`.
    template <class TotalsMap>
    bool WriteUploadTotals(DateColumn date, double now, double from, const TotalsMap& totals,
                           const std::function<void(const UploadTotals&, CProdRow&)>& fill)
    {
        std::vector<const UploadTotals*> rows;
        rows.reserve(totals.size());
        for (const auto& entry : totals) rows.push_back(&entry.second);
        return WriteUploadRows(date, now, from, rows, fill);
    }
    // Appends a row made by `fill` with the next record number.
    bool AppendRow(const std::function<void(CProdRow&)>& fill);
    // Writes the event-log line of a record that did not read ("<what> from <scale>: dropped ...").
    void LogDropped(const CLinkScaleSettings& scale, std::string_view why) const;

    virtual std::unique_ptr<CProdRow> MakeRow() const = 0;

private:
    bool WriteUploadRows(DateColumn date, double now, double from, const std::vector<const UploadTotals*>& rows,
                         const std::function<void(const UploadTotals&, CProdRow&)>& fill);
    // The rows a purge at `now` deletes: those before the first row dated on or after the cut-off.
    std::size_t CountOldRows(DateColumn date, double now) const;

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
