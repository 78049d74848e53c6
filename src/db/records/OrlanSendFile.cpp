/*
 * Builds the text of PLUSEND.GEN and hands it to the site's script. For each PLU, the NAA header
 * is filled into a fixed 91-byte array, then TextLines appends NAB lines for the description, the
 * ingredients, the extra messages and the nutrition panel. A remembered PLU that no longer exists
 * gets a DAA record instead. All records gather in one string; a PLU refused partway is cut back
 * off it and logged. PublishSendFile then writes the file and starts the script.
 */
#include "db/records/OrlanSendFile.h"

#include "db/plu/PluFieldNumbers.h"
#include "db/text/DescText.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/text/RecordFields.h"
#include "platform/AtomicReplace.h"
#include "platform/ProgramRunner.h"
#include "platform/UserPrompt.h"

#include <array>

namespace varnel {
namespace {

constexpr std::string_view kFileName = "PLUSEND.GEN";
constexpr std::string_view kScriptName = "OrlanSend.bat";
constexpr std::size_t kDefaultPosCodeWidth = 5;
// The NAA record holds 10 characters of POS code; a narrower display width is made up with '0's
// after the code.
constexpr std::size_t kPosCodeRoom = 10;
constexpr std::size_t kRecordStartSize = 26;
constexpr std::size_t kNabTextMax = 84;
constexpr int kMostNabLines = 99;  // as two digits number them
constexpr std::size_t kNutritionTextMax = 1000;
// A DAA record is padded with '0' up to offset 63, so with CR LF it is 65 bytes long.
constexpr std::size_t kDeleteRecordZerosTo = 63;
constexpr std::uint32_t kDepartmentModulo = 1000;

// The first 26 bytes of every record: kind, department twice, PLU number and label format.
void WriteRecordStart(RecordFields& f, std::string_view kind, std::uint32_t department, std::uint32_t pluNumber,
                      std::uint16_t labelFormat)
{
    f.Text(kind);
    // Taken modulo 1000 so the department always fits three digits: 1234 is written as 234.
    f.Decimal("Dept", department % kDepartmentModulo, 3);
    f.Decimal("Dept", department % kDepartmentModulo, 3);
    f.Text("000");
    f.Decimal("PLU number", pluNumber, 6);
    if (labelFormat == 0)
        f.Text("0001");
    else
        f.Decimal("LabelFormatNo2", labelFormat, 4);
    f.Text("0000");
}

void WriteRowStart(RecordFields& f, std::string_view kind, const CPluDefRec& row)
{
    WriteRecordStart(f, kind, row.GetDept(), row.GetKey(), row.Get(PluCol::LabelFormatNo2));
}

// The display width of the POS code's field definition, at most the 10 characters the record has.
std::size_t PosCodeWidth(const FieldDefSet& fields)
{
    const CLabProp* definition = FindFieldDef(plufield::kPosCode, fields.Map(FieldDefMap::Plu));
    // A missing definition or a width of 0 gives 5, and a width of 12 is cut to 10.
    const std::size_t width = definition && definition->m_width > 0 ? definition->m_width : kDefaultPosCodeWidth;
    return std::min(width, kPosCodeRoom);
}

char DateKind(std::uint8_t dateFlag)
{
    switch (dateFlag) {
    case 2: return '1';
    case 3: return '4';
    case 4: return '5';
    default: return '0';
    }
}

void WriteHeader(const FieldDefSet& fields, const CPluDefRec& row, RecordFields& f)
{
    WriteRowStart(f, "NAA", row);
    f.Decimal("UnitPrice", row.Get(PluCol::UnitPrice), 6);
    // Both branches write eight bytes, so the fields after them keep their offsets whether or not
    // a markdown price is sent.
    if (row.Get(PluCol::MarkFlag) == 1) {
        f.Decimal("MarkPrice", row.Get(PluCol::MarkPrice), 6);
        f.Text("13");
    } else {
        f.Text("00000013");
    }
    f.Decimal("PackQuant", row.Get(PluCol::PackQuant), 5);
    f.Decimal("Unit", row.Get(PluCol::Unit), 2);
    f.Decimal("Tare", row.Get(PluCol::Tare), 3);
    f.Decimal("SalesMode", row.Get(PluCol::SalesMode), 4);
    f.Text("0000000");
    f.Decimal("ShelfLife", row.Get(PluCol::ShelfLife), 3);
    f.Text("04");
    f.Decimal("Posflag", row.Get(PluCol::Posflag), 2);
    const std::size_t width = PosCodeWidth(fields);
    f.RightAligned("PosCode", row.Get(PluCol::PosCode), width);
    // With a width of 5, the code fills five characters right-aligned and five '0's follow, so
    // PosCode always takes 10 bytes.
    for (std::size_t i = width; i < kPosCodeRoom; ++i) f.Text("0");
    const char dateKind = DateKind(row.Get(PluCol::DateFlag));
    f.Text(std::string_view(&dateKind, 1));
    f.Text("0000000000\r\n");
}

void LogRefused(IEventLog& eventLog, std::uint32_t pluNumber, std::string_view field)
{
    LogRefusedRecord(eventLog, kFileName, pluNumber, field);
}

std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The NAB records of one PLU, their line numbers running on over the text groups.
class TextLines {
public:
    TextLines(const CPluDefRec& row, std::string& out, const CharRule& chars) : m_out(out), m_chars(chars)
    {
        // Every NAB record of the PLU starts alike.
        RecordFields f(m_start);
        WriteRowStart(f, "NAB", row);
        // A start that does not fit, such as a seven-digit PLU number, sets the refused field at
        // once, and AddGroup then writes no line.
        if (!f.Ok()) m_refusedField = f.Refused() ? f.RefusedField() : "NAB line";
    }

    // Each line of an escape-coded text (one without an opening line code is taken as one line's
    // text): at most 84 bytes of its printable text, codes dropped.
    void AddGroup(std::string_view text, std::string_view kind)
    {
        // Only the text up to the first zero byte counts; an empty text adds no lines and uses no
        // line number.
        text = text.substr(0, text.find('\0'));
        if (text.empty()) return;
        std::string opened;
        // The prefix is written as the two literals "\x1B" and "C1", because a single "\x1BC1"
        // would take C and 1 as further hex digits of the escape.
        if (text.size() < 2 || text[0] != '\x1B' || text[1] != 'C') {
            opened = std::string("\x1B" "C1").append(text);
            text = opened;
        }
        std::size_t position = 0;
        while (m_refusedField.empty()) {
            // GetDescLine fills m_line from `position`, cut to 84 bytes. A line of font 0 ends the
            // group unwritten, and a next position of 0 ends the group after that line is written.
            const std::size_t next = GetDescLine(text, position, kNabTextMax, m_line, m_chars);
            if (m_line.font == 0) break;
            AddLine(m_line.text, kind);
            if (next == 0) break;
            position = next;
        }
    }

    std::string_view RefusedField() const { return m_refusedField; }

private:
    // The PLU's start, the line number in two digits, the kind and the text (which GetDescLine cut
    // to the record's 84 bytes), straight onto the file's text.
    void AddLine(std::string_view text, std::string_view kind)
    {
        // Numbering runs on across every group of the PLU, so the hundredth line refuses the whole
        // PLU.
        if (++m_lineNumber > kMostNabLines) {
            m_refusedField = "NAB line number";
            return;
        }
        const std::array<char, 2> number{static_cast<char>('0' + m_lineNumber / 10),
                                         static_cast<char>('0' + m_lineNumber % 10)};
        m_out.append(AsText(m_start)).append(number.data(), number.size()).append(kind).append(text).append("\r\n");
    }

    std::array<std::uint8_t, kRecordStartSize> m_start{};
    std::string& m_out;
    CharRule m_chars;
    DescLine m_line;  // read into again for each line
    int m_lineNumber = 0;
    std::string_view m_refusedField;
};

// Writes the records into the file that takes the place of "PLUSEND.GEN" and starts the script; a
// file that went without PLUs refused (`leftOut`) is then told as such.
MessageId PublishSendFile(const OrlanSendSite& site, const std::string& records, bool leftOut, bool showMessages,
                          IFileSystem& fs)
{
    const std::string& directory = site.directory;
    // ReplaceFile writes the records through the callback; when that fails, the script is not
    // started.
    const Result<void> written = ReplaceFile(fs, directory + "/" + std::string(kFileName), [&](IFile& file) {
        return file.Write(std::as_bytes(std::span(records.data(), records.size())));
    });
    if (!written) {
        if (showMessages) ShowMessage(kMsgFileOpenError);
        return kMsgFileOpenError;
    }
    if (const Result<void> started = StartProgram(directory, std::string(kScriptName)); !started) {
        site.eventLog.WriteEvent(
            EventGeneral, std::string(GetMessageText(kMsgOrlanScriptNotStarted)) + " " + started.GetError().message);
        if (showMessages) ShowMessage(kMsgOrlanScriptNotStarted);
        return kMsgOrlanScriptNotStarted;
    }
    // PLUs left out are reported only once both the file and the script have succeeded, since
    // either failure returns first.
    if (!leftOut) return 0;
    if (showMessages) ShowMessage(kMsgOrlanPlusLeftOut);
    return kMsgOrlanPlusLeftOut;
}

}  // namespace

std::size_t WriteOrlanHeaderRecord(IEventLog& eventLog, const FieldDefSet& definitions, const CPluDefRec& row,
                                   std::span<std::uint8_t, kOrlanHeaderRecordSize> out)
{
    RecordFields fields(out);
    WriteHeader(definitions, row, fields);
    // A refused header is logged with its field and yields 0; otherwise the result is the position
    // after the last field, 91.
    if (!fields.Ok()) {
        LogRefused(eventLog, row.GetKey(), fields.RefusedField());
        return 0;
    }
    return fields.Position();
}

bool WriteOrlanPluRecords(const OrlanSendSite& site, const CPluDefTb& plus, const CPluDefRec& row, std::string& out)
{
    std::array<std::uint8_t, kOrlanHeaderRecordSize> header{};
    // The header is built in a local array first, so one that does not fit leaves `out` untouched.
    if (WriteOrlanHeaderRecord(site.eventLog, plus.GetRoles().Fields(), row, header) == 0) return false;
    // The records go straight onto `out` and are taken off again when one is refused.
    const std::size_t start = out.size();
    out += AsText(header);
    TextLines lines(row, out, site.chars);
    const std::uint32_t pluNumber = row.GetKey();
    const IPluCompanionData& companions = plus.GetCompanionData();
    // Groups are appended in this order, all sharing one line count: description, ingredients, the
    // three extra messages, then the nutrition panel.
    lines.AddGroup(row.GetDesc(), "0000");
    if (const auto ingredients = companions.GetIngredientsText(pluNumber)) lines.AddGroup(*ingredients, "2000");
    for (const LongColumn message : {PluCol::Message7, PluCol::ExMessage2, PluCol::ExMessage3}) {
        const auto number = static_cast<std::uint32_t>(row.Get(message));
        // A message number of 0 is skipped, as is a number whose text is not found.
        if (number == 0) continue;
        if (const auto text = companions.GetExMessageText(number)) lines.AddGroup(*text, "2000");
    }
    if (row.Get(PluCol::Nutrition) != 0 && companions.HasNutritionRecord(pluNumber)) {
        const std::string panel = companions.GetNutritionPanelText(0, pluNumber);
        // The panel is cut to 1000 bytes before it is split into lines of at most 84.
        lines.AddGroup(std::string_view(panel).substr(0, kNutritionTextMax), "1000");
    }
    if (!lines.RefusedField().empty()) {
        // Cutting back to `start` removes the header and every NAB line already appended for this
        // PLU.
        out.resize(start);
        LogRefused(site.eventLog, pluNumber, lines.RefusedField());
        return false;
    }
    return true;
}

bool WriteOrlanDeleteRecord(IEventLog& eventLog, std::uint32_t pluNumber, std::uint32_t department, std::string& out)
{
    std::array<std::uint8_t, kDeleteRecordZerosTo + 2> room{};
    RecordFields fields(room);
    WriteRecordStart(fields, "DAA", department, pluNumber, 0);
    while (fields.Ok() && fields.Position() < kDeleteRecordZerosTo) fields.Text("0");
    fields.Text("\r\n");
    if (!fields.Ok()) {
        LogRefused(eventLog, pluNumber, fields.RefusedField());
        return false;
    }
    out += AsText(fields.Written());
    return true;
}

MessageId OrlanSendRange(const OrlanSendSite& site, CPluDefTb& plus, std::uint32_t first, std::uint32_t last,
                         bool showMessages, IFileSystem& fs)
{
    std::string records;
    bool leftOut = false;
    KeyCursor cursor = first;
    // PeekNextRecord steps the cursor on from `first`, and records of other types are skipped.
    while (const CDBRecord* record = plus.PeekNextRecord(cursor)) {
        if (record->GetKey() > last) break;
        // The write comes before `|| leftOut` so that it still runs for every PLU after one has
        // been refused.
        if (const auto* row = dynamic_cast<const CPluDefRec*>(record))
            leftOut = !WriteOrlanPluRecords(site, plus, *row, records) || leftOut;
    }
    // A range without PLUs still writes an empty file and starts the script.
    return PublishSendFile(site, records, leftOut, showMessages, fs);
}

MessageId OrlanSendChanges(const OrlanSendSite& site, CPluDefTb& plus, bool showMessages, IFileSystem& fs)
{
    // With nothing remembered, the file is left as it is and 0 is returned.
    if (plus.GetRememberedPlus().empty()) return 0;
    std::string records;
    bool leftOut = false;
    for (const auto& [pluNumber, department] : plus.GetRememberedPlus()) {
        const auto* row = dynamic_cast<const CPluDefRec*>(plus.FindRecord(pluNumber));
        // A remembered PLU that is no longer in the table is sent as a DAA record with its
        // remembered department.
        const bool written = row != nullptr ? WriteOrlanPluRecords(site, plus, *row, records)
                                            : WriteOrlanDeleteRecord(site.eventLog, pluNumber, department, records);
        leftOut = !written || leftOut;
    }
    const MessageId result = PublishSendFile(site, records, leftOut, showMessages, fs);
    // The changes are forgotten only once the file holds them.
    if (result != kMsgFileOpenError) plus.ForgetRememberedPlus();
    return result;
}

}  // namespace varnel
