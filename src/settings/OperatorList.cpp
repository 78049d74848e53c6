/*
 * Holds the operators in a map keyed by id, so every walk, report and lookup goes in ascending id
 * order. The site setup file loads and stores the map. The link jobs work in two steps: QueueSend
 * or QueueDelete queues a job for an id range through the document, and the job then calls
 * GetNextSendRecord or GetNextDeleteRecord repeatedly, each call encoding one record and moving
 * the KeyCursor on. ReceiveRecord goes the other way, decoding a scale's record into the map.
 */
#include "settings/OperatorList.h"

#include "db/plu/Document.h"
#include "db/plu/SendDataLog.h"
#include "db/records/ScaleRecordOut.h"
#include "platform/ArchiveCollections.h"
#include "platform/TextFormat.h"
#include "settings/OperatorRecord.h"
#include "settings/SettingsMessages.h"

#include <algorithm>

namespace varnel {
namespace {

// The largest u16 id; a send cursor above it cannot match any operator.
constexpr KeyCursor kHighestId = 0xFFFF;
constexpr KeyCursor kPastEveryId = kLastKeyCursor + 1;

// Queues one request covering from..to; without a document nothing is queued and the caller gets
// false.
bool QueueJob(const ISendQueue& sends, std::uint32_t kind, std::uint16_t from, std::uint16_t to, bool showResult)
{
    IDocument* document = sends.GetDocument();
    if (!document) return false;
    const SendRequests requests{CSendDataLog(kind, 0, from, to)};
    return document->SendData(IDocument::kDataType, showResult, requests, nullptr);
}

}  // namespace

VARNEL_IMPLEMENT_SERIAL(COperatorList, 1)

COperatorList::COperatorList(const COperatorList& other) : CObject(other) { *this = other; }

COperatorList& COperatorList::operator=(const COperatorList& other)
{
    if (this == &other) return *this;
    Operators copied;
    // Each operator is copied, so the two lists share no object.
    for (const auto& [id, op] : other.m_operators) copied.emplace(id, std::make_unique<COperator>(*op));
    m_operators = std::move(copied);
    return *this;
}

void COperatorList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeMapWordToOb(ar, m_operators);
        return;
    }
    Operators loaded;
    SerializeMapWordToOb(ar, loaded);
    if (!ar.Ok()) return;  // a damaged setup leaves the list as it was
    // Entries are rekeyed through SetOperator, so the key read from the file is ignored. If keys 3
    // and 5 both hold an operator with id 3, the one under 5 comes later in map order and is the
    // one kept.
    m_operators.clear();
    for (auto& [key, op] : loaded)
        if (op) SetOperator(std::move(op));
}

const COperator* COperatorList::Find(std::uint16_t id) const
{
    const auto found = m_operators.find(id);
    return found != m_operators.end() ? found->second.get() : nullptr;
}

void COperatorList::SetOperator(std::unique_ptr<COperator> op)
{
    const std::uint16_t id = op->m_id;
    m_operators[id] = std::move(op);
}

std::string COperatorList::GetName(std::uint16_t id) const
{
    if (const COperator* op = Find(id)) return op->m_name;
    // For unknown id 7 this gives the caption followed by " 07"; ids of three or more digits print
    // in full.
    return std::string(GetMessageText(kMsgOperatorCaption)) + FormatText(" %02.2d", int{id});
}

void COperatorList::Print(std::string& out) const
{
    if (m_operators.empty()) return;
    out += "Operator Names:\r\n";
    for (const auto& [id, op] : m_operators)
        out += FormatText("  Id: %02.2d  Name: %s\r\n", int{id}, op->m_name.c_str());
    out += "\r\n\r\n";
}

bool COperatorList::GetNextSendRecord(const CLinkScaleSettings& scale, const TextRules& rules, IEventLog& log,
                                      KeyCursor& cursor, std::uint32_t highest, ScaleRecordOut& out,
                                      KeyCursor& key) const
{
    if (cursor > highest || cursor > kHighestId || !TakesOperatorRecords(scale.GetScaleType(rules.defaultScaleFamily)))
        return false;
    // A negative cursor is lifted to 0 for the search; lower_bound then finds the first id at or
    // above it.
    auto found = m_operators.lower_bound(static_cast<std::uint16_t>(std::max<KeyCursor>(cursor, 0)));
    for (; found != m_operators.end() && found->first <= highest; ++found) {
        if (EncodeOperatorRecord(scale, rules, *found->second, out)) {
            key = found->first;
            const auto next = std::next(found);
            // With ids 2, 5 and 9, once the record of 5 is sent the cursor becomes 9. After 9 the
            // cursor goes past every id, so the next call stops at the cursor check.
            cursor = next != m_operators.end() ? KeyCursor{next->first} : kPastEveryId;
            return true;
        }
        // A refused operator is reported and passed over.
        ReportRefusal(log, scale, found->first, out);
    }
    return false;
}

bool COperatorList::GetNextDeleteRecord(const CLinkScaleSettings& scale, const TextRules& rules, IEventLog& log,
                                        KeyCursor& cursor, std::uint32_t highest, ScaleRecordOut& out,
                                        KeyCursor& key) const
{
    // Unlike the send walk, this looks up no operator: each id of the range gets a clear record.
    if (cursor < 0 || cursor > highest || !TakesOperatorRecords(scale.GetScaleType(rules.defaultScaleFamily)))
        return false;
    const auto id = static_cast<std::uint32_t>(cursor);
    if (!EncodeOperatorClearRecord(scale, rules, id, out)) {
        // Only ids above 99 are refused, and every id after one of them would be: the walk ends.
        ReportRefusal(log, scale, id, out);
        return false;
    }
    key = cursor;
    // After id 0 the cursor is set past highest, so the next call returns false. Otherwise, with
    // cursor 5, the record for 5 is made and the cursor moves to 6.
    cursor = id == 0 ? KeyCursor{highest} + 1 : cursor + 1;
    return true;
}

bool COperatorList::QueueSend(const ISendQueue& sends, const CGeneralSetup& setup, std::uint16_t from,
                              std::uint16_t to, bool showResult) const
{
    // With on-line communication off nothing is sent, and the true result keeps callers from
    // treating that as a failure.
    if (setup.m_onlineComms == 0) return true;
    return QueueJob(sends, SendOperators, from, to, showResult);
}

bool COperatorList::QueueDelete(const ISendQueue& sends, std::uint16_t from, std::uint16_t to, bool showResult) const
{
    return QueueJob(sends, SendOperatorDeletes, from, to, showResult);
}

bool COperatorList::ReceiveRecord(const CLinkScaleSettings& scale, const TextRules& rules,
                                  std::span<const std::uint8_t> record)
{
    // Families that do not send operator records are accepted without any change to the list.
    if (!SendsOperatorRecords(scale.GetScaleType(rules.defaultScaleFamily))) return true;
    std::optional<COperator> op = DecodeOperatorRecord(scale, rules, record);
    if (!op) return false;
    // SetOperator keys the decoded operator by its own id, so it replaces any operator already
    // under that id.
    SetOperator(std::make_unique<COperator>(std::move(*op)));
    return true;
}

}  // namespace varnel
