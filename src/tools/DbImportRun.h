// One run of a database import definition: the source opened, its tables read in the order coupons,
// extra messages, PLUs, price changes into the document's database in one operation, each change
// logged and queued, then the send and the closing message. CDbImport::Import makes one per run.
//
//   messages      a new row, or one whose label width, name or description differs, is stored
//   PLUs          outside head-office mode only the current zone's rows; a new PLU takes its row as
//                 zone 0; zone 0 rows replace the PLU's fixed fields, other zones' become its values
//                 in that zone; the description follows the lines
//   price changes of PLUs that exist: type 1 the markdown price and flag, else the unit price, in
//                 the row's zone; the same price changes nothing
// Every source row counts, skipped or not. Rows whose numbers the destination does not allow are
// skipped, as are rows the checked reader refuses and rows that leave NULL a value they would store (a
// number, or the font of a line with text; a NULL text is empty and a NULL style off). The event log
// and the closing message say how many of each table's rows were skipped and why. A PLU or message
// that the source gives no name is named from its description.
#pragma once

#include "db/site/TextRules.h"
#include "tools/DbImport.h"
#include "tools/DbImportSource.h"
#include "tools/ImportSendList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CDBRecord;
class CExMsgTb;
class CPluDefTb;
class CPluPriceZoneTb;
class IMainFrame;

class DbImportRun {
public:
    DbImportRun(const CDbImport& definition, CVrn3Doc& document, const DbImportContext& context);

    MessageId Run(bool showErrors);

private:
    // Reads one table of the source into the destination with `take`, which answers false when the
    // database refused a change; then logs what the reader met and the rows skipped.
    using RowTaker = bool (DbImportRun::*)(CDBRecord& row, const NullFields& nulls);
    bool ImportTable(std::uint16_t tableNo, RowTaker take);
    bool TakeMessage(CDBRecord& row, const NullFields& nulls);
    bool TakePlu(CDBRecord& row, const NullFields& nulls);
    bool TakePriceChange(CDBRecord& row, const NullFields& nulls);
    // A row whose number the destination does not take.
    void RefuseNumber(std::uint32_t key);
    // Whether the row is taken with the NULLs it has: not when `storedNull`, a value the row would
    // store, is one of them, and the row is counted as skipped.
    bool TakesNulls(const NullFields& nulls, const DBFieldDef* storedNull);
    void LogRemarks(const std::string& table, const SourceReadReport& report);
    // Writes the line to the event log and keeps it for the closing message.
    void ReportSkippedRows(const std::string& line);
    MessageId Finish(MessageId result, bool showErrors);

    const CDbImport& m_definition;
    CVrn3Doc& m_document;
    const DbImportContext& m_context;
    IMainFrame& m_frame;
    TextRules m_text;
    CDbImportSource m_source;
    CExMsgTb* m_messages = nullptr;  // the destination of the table being read
    CPluDefTb* m_plus = nullptr;
    CPluPriceZoneTb* m_zones = nullptr;
    std::uint16_t m_currentZone = 0;
    bool m_headOffice = false;
    ImportSendList m_sends;
    std::size_t m_count = 0;
    // What the table being read skipped or took.
    std::size_t m_rowNo = 0;  // the source row being taken, from 1
    std::size_t m_refusedNumbers = 0;
    std::uint32_t m_firstRefused = 0;
    std::size_t m_nullRows = 0;
    std::string m_firstNull;
    std::size_t m_nullsTaken = 0;
    std::vector<std::string> m_skippedRows;  // the lines that say so, for the closing message
};

}  // namespace varnel
