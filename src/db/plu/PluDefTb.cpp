/*
 * Implements PLU row creation, the checks that keep refused PLU numbers out of the table, and the
 * table's helpers. Adds and updates first ask the site rules whether the number is allowed, then
 * hold the build lock while the row is stored. A refusal sets the invalid-record flag and the
 * database's last error. Record builders reach their scratch through GetScratch, and CurrentScale
 * sets a scale's price zone in that scratch for one build only.
 */
#include "db/plu/PluDefTb.h"

#include "db/store/ObjDatabase.h"
#include "platform/TextFormat.h"

#include <cassert>
#include <set>

namespace varnel {
namespace {

constexpr MessageId kMsgPluNotAllowed = 91141;

}  // namespace

CPluDefTb::CPluDefTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, const TableRoles& roles)
    : CDBComTb(tableNo, database, std::move(name), roles)
{
}

std::unique_ptr<CDBRecord> CPluDefTb::CreateRecord(std::size_t size)
{
    // Same limit as ReserveData, so no row is made larger than a PLU can hold.
    if (size > kPluDataRoom) return nullptr;
    return std::make_unique<CPluDefRec>(size);
}

std::unique_ptr<CDBRecord> CPluDefTb::CreateLoadedRecord(std::span<const std::uint8_t> data, RowArena& arena)
{
    if (data.size() > kPluDataRoom) return nullptr;
    // The row is placed in the load's arena, and its data bytes go to arena memory too.
    return std::unique_ptr<CDBRecord>(new (arena) CPluDefRec(data, arena));
}

void CPluDefTb::BindColumns()
{
    // Each column of kPluColumns is registered with its name, type, size, offset and field number.
    for (const ColumnDef& column : kPluColumns)
        AddField(std::string(column.name), column.daoType, column.size, column.offset, column.fieldNo);
}

std::uint32_t CPluDefTb::GetMaxKey() const { return GetRoles().Setup().m_maxPluNo; }

std::optional<std::string_view> CPluDefTb::GetDescText(const CDBRecord& record) const
{
    const auto* row = dynamic_cast<const CPluDefRec*>(&record);
    return row ? std::optional(row->GetDesc()) : std::nullopt;
}

CPluDefRec* CPluDefTb::FindPlu(std::uint32_t pluNumber) { return dynamic_cast<CPluDefRec*>(GetRecord(pluNumber)); }

bool CPluDefTb::AddPlu(std::uint32_t pluNumber, std::uint16_t size, std::unique_ptr<CPluDefRec> row)
{
    if (!row) return false;
    if (!GetRoles().rules.IsPluNumberAllowed(pluNumber)) return RefuseDisallowedPlu(pluNumber);
    // The number is written into the PluNo1 column so that the row's data agrees with its key.
    row->Set(PluCol::PluNo1, static_cast<std::int32_t>(pluNumber));
    const BuildLock lock = LockRecordBuild();
    return AddRecord(pluNumber, size, std::move(row));
}

bool CPluDefTb::UpdatePlu(CPluDefRec& row, std::uint16_t size, const CPluDefRec* before)
{
    if (!GetRoles().rules.IsPluRecordAllowed(row)) return RefuseDisallowedPlu(row.GetKey());
    const BuildLock lock = LockRecordBuild();
    return UpdateRecord(&row, size, before);
}

bool CPluDefTb::RefuseDisallowedPlu(std::uint32_t pluNumber) const
{
    GetRoles().log.SetInvalidRecordFlag(1);
    // The refusal's own reason, so that the caller's message does not show an earlier failure's.
    if (CObjDatabase* database = GetDatabase())
        database->SetLastError(MakeError(Errc::Refused, FormatMessage(kMsgPluNotAllowed, pluNumber)));
    return false;
}

bool CPluDefTb::FindFreePluNo(std::uint32_t& pluNumber, std::uint32_t low, std::uint32_t high) const
{
    // Each round moves past an excluded range or wraps to `low` once; a key seen again means the
    // search has gone round.
    std::set<std::uint32_t> seen;
    std::uint32_t candidate = pluNumber;
    // In each round the number jumps to the next allowed one, FindFreeKey moves it to a free key
    // in [low, high], and the result is accepted only when the rules allow that key unchanged;
    // otherwise the search goes on from it.
    for (;;) {
        std::uint32_t key = GetRoles().rules.NextAllowedPluNumber(candidate);
        if (key == 0 || !FindFreeKey(key, low, high)) return false;  // 0: excluded up to the last number
        if (GetRoles().rules.NextAllowedPluNumber(key) == key) {
            pluNumber = key;
            return true;
        }
        // A key seen twice means the rounds are cycling without reaching an allowed free key.
        if (!seen.insert(key).second) return false;
        candidate = key;
    }
}

void CPluDefTb::RememberPluValue(std::uint32_t pluNumber, std::uint32_t department)
{
    // Nothing is remembered unless the general setup's m_orlanComms is set.
    if (GetRoles().Setup().m_orlanComms == 0) return;
    // Linear search keeps one entry per PLU, holding the latest department.
    for (auto& [number, remembered] : m_remembered)
        if (number == pluNumber) {
            remembered = department;
            return;
        }
    m_remembered.emplace_back(pluNumber, department);
}

void CPluDefTb::LogSendFailedRange(const std::function<void(const CPluDefRec&)>& writeLine, KeyCursor& first,
                                   std::uint32_t last)
{
    while (const CDBRecord* record = GetNextRecord(first)) {
        if (record->GetKey() > last) return;
        // Records of another type within the range are skipped without a line.
        if (const auto* row = dynamic_cast<const CPluDefRec*>(record)) writeLine(*row);
    }
}

BuildScratch& CPluDefTb::GetScratch(const BuildLock& lock)
{
    // When the lock's holder brought no scratch of its own, it builds in the table's single
    // scratch.
    assert(HoldsBuildLock(lock));
    return lock.Scratch() != nullptr ? *lock.Scratch() : m_scratch;
}

CPluDefTb::CurrentScale::CurrentScale(CPluDefTb& table, const BuildLock& lock, const CLinkScaleSettings& scale)
    : m_scratch(table.GetScratch(lock))
{
    // Only this scratch is changed, so the zone reaches only the builds that use the same scratch.
    m_scratch.priceZone = scale.m_priceZone;
}

// Resetting the zone to 0 keeps it from carrying over into the next build from the same scratch.
CPluDefTb::CurrentScale::~CurrentScale() { m_scratch.priceZone = 0; }

}  // namespace varnel
