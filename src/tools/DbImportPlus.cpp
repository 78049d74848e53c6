// The "Plus" rows of a database import: each row's fixed block is the PLU row's fixed part (moved by
// the block's shift), taken whole for zone 0 and as the zone's values otherwise.
#include "tools/DbImportRun.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/MainFrame.h"
#include "tools/DbImportDesc.h"
#include "tools/ToolMessages.h"

#include <algorithm>

namespace varnel {

using namespace dbimport;

bool DbImportRun::TakePlu(CDBRecord& source, const NullFields& nulls)
{
    const std::span<const std::uint8_t> data(source.GetData(), source.GetDataRoom());
    std::uint16_t zone = ReadColumn(data, plus::PriceZone);
    // Another store's zone is not this store's business; a row without a zone is skipped below.
    if (!m_headOffice && zone != m_currentZone && nulls.At(plus::PriceZone.offset) == nullptr) return true;
    const std::uint32_t key = source.GetKey();
    // A number no scale record can carry is never stored.
    if (!m_plus->CheckPluAllowed(key)) {
        RefuseNumber(key);
        return true;
    }
    if (!TakesNulls(nulls, FirstStoredNull(plus::kColumns, data, plus::kLineColumns, nulls))) return true;

    // The source's fixed fields and description. The list and its name search show the name: a row
    // without one takes the description's, as the text imports and a pasted PLU do.
    CPluDefRec incoming;
    incoming.SetKey(key);
    std::ranges::copy(data.subspan(plus::kBlock, kPluFixedSize), incoming.Bytes().subspan(kPluFixedOffset).begin());
    incoming.SetDesc(BuildDescText(data, plus::kLineColumns, m_frame.GetScaleFontList(), m_text.chars, kPluDescMax),
                     m_text.chars);
    if (incoming.Get(PluCol::Name).empty()) incoming.SetNameFromDesc(m_text.chars);

    const CObjDBTable::RowChange change(*m_plus);
    auto* present = dynamic_cast<CPluDefRec*>(m_plus->GetRecord(key));
    std::unique_ptr<CPluDefRec> made;
    CPluDefRec before;
    CPluDefRec* row = present;
    bool changed = present == nullptr;
    if (present == nullptr) {
        made = std::make_unique<CPluDefRec>();
        made->SetKey(key);
        row = made.get();
        zone = 0;
    } else {
        before.CopyDataFrom(*present);
    }

    const std::int32_t second = ReadColumn(data, plus::PluNo1);
    if (row->Get(PluCol::PluNo1) != second) {
        row->Set(PluCol::PluNo1, second);
        changed = true;
    }
    PriceZoneEntries entries;
    if (zone == 0) {
        const auto block = incoming.Bytes().subspan(kPluFixedOffset, kPluFixedSize);
        const auto fixed = row->Bytes().subspan(kPluFixedOffset, kPluFixedSize);
        if (!std::ranges::equal(block, fixed)) {
            std::ranges::copy(block, fixed.begin());
            changed = true;
        }
    } else {
        // The zone's values against what the zone has now: the same values change nothing.
        bool zoneChanged = false;
        m_plus->MergePluData(zone, incoming, *row, entries, &zoneChanged);
        changed = changed || zoneChanged;
    }
    if (row->GetDesc() != incoming.GetDesc()) {
        row->SetDesc(incoming.GetDesc(), m_text.chars);
        changed = true;
    }
    if (!changed) return true;

    const std::uint16_t size = row->CalcDataSize();
    bool stored = false;
    if (made != nullptr) {
        // Zone values a deleted PLU of this number left behind do not come back with the new one.
        stored = (m_zones == nullptr || m_zones->DeletePlu(key)) && m_plus->AddPlu(key, size, std::move(made));
    } else if (m_plus->UpdatePlu(*present, size)) {
        stored = zone == 0 || m_zones == nullptr || m_zones->WritePlu(key, entries, present);
    } else {
        present->CopyDataFrom(before);
    }
    if (!stored) return false;
    if (present == nullptr) m_plus->LogRecordAdded(key, kMsgDatabaseImportOperation, {}, true);
    else m_plus->LogRecordUpdated(key, kMsgDatabaseImportOperation, {}, true);
    m_sends.Queue(ImportSendList::Kind::Send, CPluDefTb::kTableNo, key);
    return true;
}

}  // namespace varnel
