// One run of a text import definition over the delimited formats: the open file, its columns, the
// table, the run's transaction, the records it imported and the send list it hands the scales at the
// end. CTextImport::Import makes one for each run; nothing of it outlives the run.
//
//   open (table, file, event 20545) -> header line (or the table's field list, the file read again
//   from its start) -> each line: check, operation, key, key check, price zone, record fetched,
//   columns applied, stored, logged, queued -> end: commit, send, messages, events, import logs
#pragma once

#include "db/plu/PriceZoneEntry.h"
#include "db/site/FieldDefSet.h"
#include "db/site/TextRules.h"
#include "keyboards/Keyboard.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "tools/ImportDescText.h"
#include "tools/ImportSendList.h"
#include "tools/PosCodeIndex.h"
#include "tools/RetailerRecord.h"
#include "tools/TextImport.h"
#include "tools/TextImportColumns.h"
#include "tools/TextImportLineReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CDBComTb;
class CDBRecord;
class CObjDBTable;
class CPluDefRec;
class CPluDefTb;
class CPluPriceZoneTb;
class CVrn3Doc;
class IMainFrame;

// The columns of a preset key file.
enum class PresetColumn { ScaleId, ScaleName, KeyNo, Type, Data, Other };
// The columns of a preset key file from its first line: a line that begins with "ScaleId" or
// "ScaleName" is a header (`consumed`), whose names give the columns, and which must name at least
// four of them (none when it does not); any other line is data in the order ScaleId, KeyNo, Type,
// Data.
std::optional<std::vector<PresetColumn>> ReadPresetKeyHeader(std::string_view line, char separator,
                                                             const CharRule& chars, bool& consumed);

// The bytes a row is stored with: its data's size, or its whole room for a row that keeps none.
std::uint16_t StoredSizeOf(const CDBRecord& row);

class TextImportEngine {
public:
    static constexpr MessageId kPresetKeysNotKept = 91230;

    TextImportEngine(const CTextImport& definition, CVrn3Doc& document, const TextImportContext& context, bool mizu);

    // The whole run: 0 or the message of what ended it.
    MessageId Run(bool showErrors);
    // The failure as the user is told it where it carries more than its number (31489's line).
    const std::string& GetFailureText() const { return m_errorText; }
    // Whether the run refused records (numbers not allowed, no free number in a department's range),
    // which it reports with 61290 only where errors are shown: the rest of the file is imported.
    bool HasRefusedRecords() const { return m_refused; }

private:
    // The file's records read into the table in one transaction (committed after a failure too, so
    // what was stored stays); 0 or the message of what ended the run.
    MessageId ImportIntoTable();
    // The columns from the header line, or the field list with the file read again from its start;
    // 0 or the message of what ended the run.
    MessageId ReadColumns();
    MessageId ImportLines();
    MessageId ImportLine(std::string_view line);
    // The end of the run after `result` (0 or an error): the send and what is shown and logged.
    MessageId Finish(MessageId result, bool showErrors);
    MessageId LineReadFailure(ImportLineRead read);

    // One record of a line: its key, zone and operation read; the fields after them still to apply.
    struct LineRecord {
        std::uint32_t key = 0;
        std::uint16_t zone = 0;
        std::uint16_t operation = 0;
        bool byPosCode = false;  // a PLU found by its POS code, which an addition keeps
        std::vector<std::string_view> tokens;       // by column
        std::vector<std::string_view> descTokens;   // after the columns

        // Starts over for the next line; the lists keep their room.
        void Start(std::uint16_t lineOperation, std::uint16_t lineZone);
    };
    // The record's key from the `number` the key column gives: for a PLU file numbering its PLUs, the
    // PLU the line is numbered as; with POS codes for keys, the PLU of the code; for a campaign PLU
    // file, the campaign's line of the PLU. Below 0, or 0 for PLUs, when there is none (the line is
    // refused); none when a column it needs does not read.
    std::optional<long long> RecordKey(LineRecord& record, long long number);
    std::uint32_t AssignPluNumber(LineRecord& record);
    std::optional<long long> CampaignLineKey(const LineRecord& record) const;
    // The line's text of the field column of that name; none when the file has no such column.
    std::optional<std::string_view> ColumnText(const LineRecord& record, std::string_view name) const;
    MessageId DeleteRecord(const LineRecord& record);
    MessageId WriteRecord(const LineRecord& record);
    // A line of a price-change run: the PLU's unit and markdown prices in the record's zone.
    MessageId ChangePrices(const LineRecord& record);
    // A price column's value: a decimal field's number in its smallest units ("5.99" is 599).
    std::optional<std::int32_t> ReadPrice(const DBFieldDef& field, std::string_view text) const;
    // The line's field and description columns applied to the row (a zone's values, in an update of
    // a PLU in a price zone, to `entries`), with the change lines where they are kept. BadColumn: a
    // column does not read for its field; Refused: a description names a font the scales lack.
    enum class Applied { Ok, BadColumn, Refused };
    Applied ApplyColumns(const LineRecord& record, CDBRecord& row, bool zoneUpdate, bool& changed,
                         PriceZoneEntries& entries, std::vector<std::string>* changeLines);
    bool ApplyField(const LineRecord& record, const DBFieldDef& field, std::string_view text, CDBRecord& row,
                    bool zoneUpdate, bool& changed, PriceZoneEntries& entries, std::vector<std::string>* changeLines);
    // The line's texts by column: cut at the separators, or at the fixed columns' places.
    void CutLine(std::string_view line, LineRecord& record) const;
    std::optional<std::string> BuildDescription(const LineRecord& record, const CDBRecord& row) const;
    std::unique_ptr<CDBRecord> NewRow(std::uint32_t key) const;

    // Preset key files (TextImportPresetKeys.cpp): the keys set in the scales' layout keyboards of the
    // keyboard list, and a keyboard send job for each scale touched. Keyboards that the site setup
    // cannot keep are put back, and none is sent (91230).
    MessageId ImportPresetKeys();
    MessageId ReadPresetKeys();
    // The copy of the scale's layout keyboard that the file's keys go into, made for a scale on the
    // links whose family has keyboards; null for none. With Additions a keyboard found is cleared, the
    // first time in the run.
    CKeyboard* GetScaleKeyboard(std::uint16_t scaleNo);
    void QueueKeyboardSend(std::uint16_t scaleNo);

    // The retailer format (TextImportRetailer.cpp): its records, and the texts and PLUs they leave
    // to be written once the whole file is read.
    MessageId ImportRetailerFile();
    void TakeRetailerText(const std::vector<RetailerItem>& items);
    void TakeRetailerPlu(const std::vector<RetailerItem>& items);
    MessageId DeleteRetailerPlu(const RetailerItem& item);
    MessageId WriteRetailerTexts();
    MessageId WriteRetailerPlus();
    // Text pieces laid out line by line in the default line fonts.
    std::string LayOutPieces(const std::vector<std::string>& pieces, std::uint16_t labelWidth) const;
    bool StoreRow(std::uint32_t key, CDBRecord& row, std::unique_ptr<CDBRecord> made, bool resetZones,
                  const PriceZoneEntries* entries);
    void LogStored(std::uint32_t key, const CDBRecord& row, bool added, const std::vector<std::string>& changeLines);

    const CTextImport& m_definition;
    CVrn3Doc& m_document;
    const TextImportContext& m_context;
    IMainFrame& m_frame;
    bool m_mizu;
    bool m_priceChanges;  // a price-change file: the PLU table's prices alone
    bool m_fixed;         // the fixed-column format
    bool m_retailer;      // the retailer format: tagged records
    bool m_keyboards;     // a preset key file: keys of the keyboard list
    char m_separator;
    CObjDBTable* m_table = nullptr;
    CDBComTb* m_scaleTable = nullptr;  // the table when its records go to scales
    CPluDefTb* m_plus = nullptr;       // the table when it is the PLU table
    CPluPriceZoneTb* m_zones = nullptr;
    const DBFieldDef* m_descField = nullptr;
    const DBFieldDef* m_labelWidthField = nullptr;
    TextRules m_text;
    FieldDefSet m_fieldDefs;
    std::uint16_t m_currentZone = 0;
    std::uint16_t m_localZone = 0;
    bool m_headOffice = false;
    bool m_logPluChanges = false;

    std::string m_path;
    std::unique_ptr<IFile> m_file;
    TextImportLineReader m_reader;
    ImportColumns m_columns;
    std::string m_line;
    LineRecord m_lineRecord;  // of the line being imported
    ImportSendList m_sends;
    std::optional<PosCodeIndex> m_posCodes;  // PLU files and price changes
    std::map<std::uint16_t, CKeyboard> m_presetKeyboards;                  // preset keys: by scale, as read
    std::map<std::uint32_t, std::string> m_pendingTexts;                   // the retailer format's,
    std::map<std::uint32_t, std::unique_ptr<CPluDefRec>> m_pendingPlus;  // by number
    std::size_t m_imported = 0;
    // The records stored before the database refused the run and, unable to read its file back,
    // closed: the file may hold them or not.
    std::optional<std::size_t> m_unsettled;
    bool m_refused = false;
    bool m_numberedOutsideRange = false;
    std::string m_errorText;  // the message of a failure that carries more than its number
};

}  // namespace varnel
