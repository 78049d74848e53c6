#include "app/KeyboardTables.h"

#include "db/store/ObjDatabase.h"
#include "keyboards/KeyGrid.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTb.h"

namespace varnel {
namespace {

// Under the families whose scales sit behind master units, keyboard n belongs to unit n / 100 + 1;
// under the others to the scale numbered n, whose family's grid it takes (families 4 and 5 take
// type 0's records, family 10 type 8's: the family itself as a type would never be sent).
bool MatchScale(std::uint16_t number, const KeyboardTableSources& sources, CKeyboard& keyboard)
{
    if (!sources.scaleFamily) return false;
    if (sources.defaultFamily == 1 || sources.defaultFamily == 3)
        return sources.scaleFamily(static_cast<std::uint16_t>(number / 100 + 1)).has_value();
    const std::optional<std::uint16_t> family = sources.scaleFamily(number);
    if (family) keyboard.m_sysType = SysTypeForFamily(*family);
    return family.has_value();
}

void PlaceKeys(const CKeyDataTb& keyData, std::uint16_t number, CKeyboard& keyboard)
{
    for (const PageKey& key : keyData.ReadKeyboardPage(number)) {
        const std::size_t cellNo = KeyboardCellOf(key.position, keyboard.m_sysType);
        if (cellNo >= kKeyCells) continue;  // no key of a page
        CKbdKey& cell = keyboard.m_keys[cellNo];
        cell.m_keyNo = static_cast<std::uint8_t>(cellNo + 1);
        cell.m_type = key.meaning;
        cell.m_data = key.data;
    }
}

}  // namespace

std::size_t KeyboardCellOf(std::uint8_t position, std::uint16_t sysType)
{
    return PageKeyCell(position, sysType);
}

ConvertedKeyboards ConvertKeyboardTables(CObjDatabase& database, const KeyboardTableSources& sources)
{
    ConvertedKeyboards converted;
    const auto* keyboards = dynamic_cast<const CKeyboardTb*>(database.GetTable(CKeyboardTb::kTableNo));
    if (!keyboards) return converted;
    const CKeyDataTb* keyData = keyboards->GetKeyDataTable();
    for (const CDBKeyIndex::Entry& entry : keyboards->GetIndex()) {
        const auto* row = dynamic_cast<const CKeyboardRec*>(entry.record.get());
        if (!row || entry.key > 0xFFFF) continue;
        const auto number = static_cast<std::uint16_t>(entry.key);
        const CKeyboardList::Ptr existing = sources.existing ? sources.existing->Find(number) : nullptr;
        auto keyboard = existing ? std::make_unique<CKeyboard>(*existing) : std::make_unique<CKeyboard>();
        keyboard->m_sysType = row->GetSysType();
        if (!MatchScale(number, sources, *keyboard)) converted.unmatched = true;
        if (const CKeyboard* layout = sources.layoutOf ? sources.layoutOf(keyboard->m_sysType) : nullptr)
            keyboard->LoadDefaultLayout(keyboard->m_sysType, *layout);
        if (keyData) PlaceKeys(*keyData, number, *keyboard);
        converted.keyboards[number] = std::move(keyboard);
    }
    return converted;
}

}  // namespace varnel
