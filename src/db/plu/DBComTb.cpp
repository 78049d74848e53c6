/*
 * Implements what every scale-data table shares: walks over a key range that encode records or key
 * records under the table's build lock, send and delete requests queued through the roles'
 * document, dispatch of a received record by the scale's family, and the caption, rights check,
 * event-log lines and description lines. Each walk holds the build lock for one call, shared when
 * the output brings its own scratch and alone otherwise. Rows the encoder refuses, and rows above
 * the family's highest key, go to the output's listener or else to the table's event log. The
 * default encoders and decoders give false, or 0, for tables that have no such records.
 */
#include "db/plu/DBComTb.h"

#include "db/plu/DbMessages.h"
#include "db/plu/Document.h"
#include "db/plu/KeptChangeLog.h"
#include "db/records/ScaleRecordOut.h"
#include "db/store/ObjDatabase.h"
#include "db/text/DisplayText.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {
void CDBComTb::PrefetchNextRecord(KeyCursor cursor) const
{
    // The cursor is a copy, so peeking here leaves the walk's cursor untouched.
    if (const CDBRecord* next = PeekNextRecord(cursor)) {
        const std::uint8_t* const bytes = next->GetData();
        if (bytes == nullptr) return;
        // With 320 bytes, this issues five prefetches, at offsets 0, 64, 128, 192 and 256.
        for (std::size_t line = 0; line < kPrefetchedBytes; line += 64) __builtin_prefetch(bytes + line);
    }
}

CDBComTb::CDBComTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, const TableRoles& roles)
    : CObjDBTable(tableNo, database, std::move(name)), m_roles(roles)
{
}

// Both limits are inclusive.
bool CDBComTb::IsKeyAllowed(std::uint32_t key) const { return key >= GetMinKey() && key <= GetMaxKey(); }

bool CDBComTb::EncodeRecord(const BuildLock&, const CLinkScaleSettings&, const CDBRecord&, ScaleRecordOut&)
{
    return false;
}

bool CDBComTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings&, std::uint32_t, ScaleRecordOut&)
{
    return false;
}

std::uint32_t CDBComTb::GetHighestKeyFor(const CLinkScaleSettings&, const ScaleRecordOut&) const { return GetMaxKey(); }

bool CDBComTb::EncodeNextInRange(const CLinkScaleSettings& scale, KeyCursor& cursor, std::uint32_t high,
                                 ScaleRecordOut& out, KeyCursor& key)
{
    // The lock is held for the whole step, including the reports.
    const auto lock = LockRecordBuild(out.scratch);
    // For example, with high 100 and cursor 101, key becomes 101 and the walk is over.
    if (cursor > high || cursor > GetMaxKey()) {
        key = KeyCursor{high} + 1;
        return false;
    }
    // This is computed once per step, because it depends only on the scale and the output's
    // settings.
    const std::uint32_t highest = GetHighestKeyFor(scale, out);
    while (const CDBRecord* record = PeekNextRecord(cursor)) {
        key = record->GetKey();
        // The record beyond the range is not consumed. Key tells the caller how far the walk got.
        if (key > high) return false;
        // The cursor is moved past high, so the next step ends at once. Every row from this key to
        // high is therefore reported in a single line rather than one at a time.
        if (key > highest) {
            ReportBeyondFamily(scale, static_cast<std::uint32_t>(key), high, highest, out);
            cursor = KeyCursor{high} + 1;
            key = cursor;
            return false;
        }
        PrefetchNextRecord(cursor);
        // On true, the cursor already lies past this record, so the next step resumes with the
        // record after it.
        if (EncodeRecord(lock, scale, *record, out)) return true;
        ReportRefusal(scale, record->GetKey(), out);
    }
    // The table holds no record at or after the cursor.
    return false;
}

void CDBComTb::ReportBeyondFamily(const CLinkScaleSettings& scale, std::uint32_t from, std::uint32_t high,
                                  std::uint32_t highest, ScaleRecordOut& out) const
{
    bool found = false;
    const std::size_t first = GetIndex().FindPosition(from, found);
    // When high itself is held, the +1 counts its record too. For example, if from's position is 4
    // and high is found at 6, the count is 3.
    const std::size_t last = GetIndex().FindPosition(high, found) + (found ? 1 : 0);
    const auto count = static_cast<std::uint32_t>(last - first);
    // A listener on the output takes the report in place of the event log.
    if (out.refusals)
        out.refusals->RecordsBeyondFamily(count, highest);
    else
        LogRecordsBeyondFamily(m_roles.log, scale.m_name, count, highest);
}

void CDBComTb::ReportRefusal(const CLinkScaleSettings& scale, std::uint32_t key, ScaleRecordOut& out) const
{
    varnel::ReportRefusal(m_roles.log, scale, key, out);
}

void LogRefusedRecord(IEventLog& eventLog, std::string_view scaleName, std::uint32_t key, std::string_view field)
{
    // The views are copied into strings because FormatMessage is handed C strings, and a
    // string_view need not end in a terminator.
    const std::string name(scaleName);
    const std::string fieldName(field);
    eventLog.WriteEvent(EventGeneral,
                        FormatMessage(kMsgRecordRefused, name.c_str(), static_cast<unsigned>(key), fieldName.c_str()));
}

void LogRecordsBeyondFamily(IEventLog& eventLog, std::string_view scaleName, std::uint32_t count,
                            std::uint32_t highest)
{
    const std::string name(scaleName);
    eventLog.WriteEvent(EventGeneral, FormatMessage(kMsgRecordsBeyondFamily, name.c_str(),
                                                     static_cast<unsigned>(count), static_cast<unsigned>(highest)));
}

bool CDBComTb::EncodeKeyInRange(const CLinkScaleSettings& scale, KeyCursor& cursor, std::uint32_t high,
                                ScaleRecordOut& out, KeyCursor& key, bool existingOnly)
{
    const auto lock = LockRecordBuild(out.scratch);
    for (;;) {
        if (cursor > high || cursor > GetMaxKey()) {
            key = KeyCursor{high} + 1;
            return false;
        }
        // With existingOnly, only keys the table holds are visited. Otherwise every key of the
        // range is tried in turn, whether held or not.
        if (existingOnly) {
            const CDBRecord* record = PeekNextRecord(cursor);
            // No key is held at or after the cursor, so the walk is done.
            if (!record) return false;
            key = record->GetKey();
            if (key > high) return false;
        } else {
            key = cursor++;
        }
        if (EncodeKeyRecord(lock, scale, static_cast<std::uint32_t>(key), out)) return true;
        // A key the family does not take at all ends the walk; one refused for a value that does not
        // fit is reported and passed over, as the record walk does.
        if (out.refusedField.empty()) return false;
        // After the report, the loop tries the next key.
        ReportRefusal(scale, static_cast<std::uint32_t>(key), out);
    }
}

bool CDBComTb::QueueKeyDelete(std::uint32_t key, bool showResult)
{
    // A delete is queued only for a key the table still holds. QueueDeletedKey below demands the
    // opposite.
    if (key == 0 || key > GetMaxKey() || !GetRecord(key)) return false;
    return QueueRequest(SendKeyDeletes, key, key, showResult);
}

bool CDBComTb::QueueDeletedKey(std::uint32_t key, bool showResult)
{
    if (key == 0 || key > GetMaxKey() || FindRecord(key)) return false;
    return QueueRequest(SendKeyDeletes, key, key, showResult);
}

bool CDBComTb::QueueKeySend(std::uint32_t key, bool showResult)
{
    if (key == 0 || key > GetMaxKey() || !GetRecord(key)) return false;
    return QueueSendRequest(key, key, showResult);
}

bool CDBComTb::QueueRangeSend(std::uint32_t from, std::uint32_t to, bool showResult)
{
    // Only from is checked. Passing to unchecked lets the range reach past the table's limit.
    if (from == 0 || from > GetMaxKey()) return false;
    return QueueSendRequest(from, to, showResult);
}

bool CDBComTb::QueueSendRequest(std::uint32_t from, std::uint32_t to, bool showResult)
{
    return QueueRequest(SendRecords, from, to, showResult);
}

bool CDBComTb::QueueRequest(std::uint32_t kind, std::uint32_t from, std::uint32_t to, bool showResult)
{
    // Without a document, nothing is queued.
    IDocument* document = m_roles.sends.GetDocument();
    if (!document) return false;
    // A single request covers the whole from..to range of this table.
    const SendRequests requests{CSendDataLog(kind, GetTableNo(), from, to)};
    return document->SendData(IDocument::kDataType, showResult, requests, nullptr);
}

bool CDBComTb::DecodeRecordType9(const CLinkScaleSettings&, std::span<const std::uint8_t>) { return false; }
bool CDBComTb::DecodeRecordType10to12(const CLinkScaleSettings&, std::span<const std::uint8_t>) { return false; }
bool CDBComTb::DecodeRecordType6or8(const CLinkScaleSettings&, std::span<const std::uint8_t>) { return false; }
bool CDBComTb::DecodeRecordType2(const CLinkScaleSettings&, std::span<const std::uint8_t>) { return false; }
bool CDBComTb::DecodeRecordOther(const CLinkScaleSettings&, std::span<const std::uint8_t>) { return false; }
bool CDBComTb::DecodeLumenRecord(std::uint16_t, std::span<const std::uint8_t>) { return false; }

CDBComTb::Received CDBComTb::ReceiveLumenRecord(std::uint16_t family, std::span<const std::uint8_t> data)
{
    CObjDatabase* database = GetDatabase();
    // The error is set with empty text, so any text found after a false decoder result must have
    // come from the store during this decode.
    if (database != nullptr) database->SetLastError(Error{Errc::Io, {}});
    if (DecodeLumenRecord(family, data)) return Received::Stored;
    // Without a database, every false result counts as Ignored.
    return database != nullptr && !database->GetLastErrorText().empty() ? Received::Refused : Received::Ignored;
}

bool CDBComTb::EncodeLumenRecord(std::uint16_t, std::uint32_t, std::span<std::uint8_t>, std::uint16_t&)
{
    return false;
}

std::size_t CDBComTb::EncodeItemRecord(const CDBRecord&, std::span<std::uint8_t>) { return 0; }

bool CDBComTb::ReceiveScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    // Families 10 to 12 share one decoder, and 6 and 8 share another. Every other family,
    // including 7, goes to DecodeRecordOther.
    switch (GetRoles().FamilyOf(scale)) {
    case 9: return DecodeRecordType9(scale, data);
    case 10:
    case 11:
    case 12: return DecodeRecordType10to12(scale, data);
    case 6:
    case 8: return DecodeRecordType6or8(scale, data);
    case 2: return DecodeRecordType2(scale, data);
    default: return DecodeRecordOther(scale, data);
    }
}

std::string CDBComTb::GetTableCaption(std::uint16_t tableNo)
{
    return std::string(GetDataTypeCaption(tableNo));
}

bool CDBComTb::CheckUserRights(std::uint16_t operation, bool showMessage) const
{
    // The operation is narrowed to a byte. The kRight masks fit within it.
    const bool allowed = m_roles.rules.HasTableAccess(GetTableNo(), static_cast<std::uint8_t>(operation));
    if (!allowed && showMessage) ShowMessage(kMsgUserNotAllowed);
    return allowed;
}

void CDBComTb::LogRecordAdded(std::uint32_t key, MessageId prefix, std::string_view extra, bool import)
{
    LogRecordChange(kMsgLogAdded, EventAdded, key, prefix, extra, import);
}

void CDBComTb::LogRecordUpdated(std::uint32_t key, MessageId prefix, std::string_view extra, bool import)
{
    LogRecordChange(kMsgLogUpdated, EventUpdated, key, prefix, extra, import);
}

void CDBComTb::LogRecordDeleted(std::uint32_t key, MessageId prefix, bool import)
{
    LogRecordChange(kMsgLogDeleted, EventDeleted, key, prefix, {}, import);
}

void CDBComTb::LogRecordChange(MessageId format, std::uint16_t kind, std::uint32_t key, MessageId prefix,
                               std::string_view extra, bool import)
{
    // The laid-out line is reused while the message and prefix match the last call. Any change
    // rebuilds it, and only then is the caption read again.
    if (!m_changeLine || m_changeLine->format != format || m_changeLine->prefix != prefix) {
        const std::string_view opening = prefix != 0 ? GetMessageText(prefix) : std::string_view{};
        m_changeLine = LoggedChange{format, prefix, RecordChangeLine(opening, GetMessageText(format), GetTableCaption())};
    }
    // An import replaces the change's own kind with EventImport.
    LogWhenKept(GetDatabase(), m_roles.log, import ? EventImport : kind, m_changeLine->line.Make(key, extra));
}

std::optional<std::string_view> CDBComTb::GetDescText(const CDBRecord&) const { return std::nullopt; }

std::size_t CDBComTb::GetDescLine(const CDBRecord& record, std::size_t position, std::size_t maxLength,
                                  DescLine& line, const CharRule& chars) const
{
    const std::optional<std::string_view> text = GetDescText(record);
    // A table without descriptions reports no lines, and the caller's line is reset to empty.
    if (!text) {
        line = DescLine{};
        return 0;
    }
    return varnel::GetDescLine(*text, position, maxLength, line, chars);
}

std::size_t CDBComTb::CountDescLines(const CDBRecord& record) const
{
    const std::optional<std::string_view> text = GetDescText(record);
    return text ? varnel::CountDescLines(*text) : 0;
}

}  // namespace varnel
