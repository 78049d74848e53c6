// The checked reader of a database import: a source row's values put into an import row through the
// table's catalogue, each checked against its field, with what did not fit counted for the event log.
//
//   NULL                          the field stays 0 (or empty) and is named in the row's NULL fields,
//                                 for the caller, who knows which values the row stores, to judge
//   text longer than its field    cut to the field, between whole characters; counted
//   a number outside its field    the row is refused (a cut number would be another price or PLU)
//   a value of another kind       the row is refused (text in a number column, a fraction)
#pragma once

#include "db/site/TextRules.h"
#include "db/store/DBRecord.h"
#include "platform/SqlValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CObjDBTable;

// What the reading of one table met.
struct SourceReadReport {
    std::vector<std::string> missingColumns;  // catalogue columns the source's table lacks
    std::size_t rows = 0;                     // every row read, refused ones too
    std::size_t cutTexts = 0;
    std::size_t refusedRows = 0;
    std::string firstRefusal;  // which value of which row, for the log
};

// The fields of one row that the source left NULL.
class NullFields {
public:
    void Clear() { m_fields.clear(); }
    void Add(const DBFieldDef& field) { m_fields.push_back(&field); }
    std::size_t Count() const { return m_fields.size(); }
    // The NULL field at that place in the row; null when the source gave its value.
    const DBFieldDef* At(std::uint16_t offset) const;

private:
    std::vector<const DBFieldDef*> m_fields;
};

// Where a value of a row lies, for the log: row 3, column "UnitPrice".
std::string RowColumnText(std::size_t row, const DBFieldDef& field);

class SourceRowReader {
public:
    // `table`'s catalogue entries carry the ordinals of the source's columns (-1: no such column).
    SourceRowReader(const CObjDBTable& table, const CharRule& chars);

    // Fills `record` (a new row of the table) from `values` and `nulls` with the fields left NULL;
    // false when the row is refused.
    bool Read(const std::vector<SqlValue>& values, CDBRecord& record, NullFields& nulls, SourceReadReport& report) const;

private:
    enum class Outcome { Taken, Null, Cut, Refused };
    Outcome ReadValue(const DBFieldDef& field, const SqlValue& value, CDBRecord& record) const;

    std::vector<const DBFieldDef*> m_read;  // the fields the source has, the key first
    CharRule m_chars;
};

}  // namespace varnel
