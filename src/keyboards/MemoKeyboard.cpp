/*
 * Writes a memo keyboard's PLU numbers to an archive as a list of CMemoKey objects and loads them
 * back, in either archive form.
 */
#include "keyboards/MemoKeyboard.h"

#include "db/site/GeneralSetup.h"
#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"

#include <memory>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CMemoKey, 1)
VARNEL_IMPLEMENT_SERIAL(CMemoKeyboard, 1)

void CMemoKey::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    Exchange(ar, version, m_value);
}

std::size_t CMemoKeyboard::KeysOnMarket(std::uint16_t market) { return market == MarketTaiwan ? kTaiwanKeys : kKeys; }

void CMemoKeyboard::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    Exchange(ar, version);
    std::vector<std::unique_ptr<CMemoKey>> keys;
    if (ar.IsStoring()) {
        for (const std::uint32_t value : m_keys) keys.push_back(std::make_unique<CMemoKey>(value));
        SerializeObjectList(ar, keys);
        return;
    }
    // A version-100 keyboard has no list. Exactly 56 bare CMemoKey forms follow, whatever the
    // market.
    if (version <= 100) {
        m_keys.assign(kTaiwanKeys, 0);
        for (std::uint32_t& value : m_keys) {
            CMemoKey key;
            key.Serialize(ar);
            value = key.m_value;
        }
        return;
    }
    SerializeObjectList(ar, keys);
    m_keys.clear();
    // From version 101 the key count comes from the list, not the market, and a null object loads
    // as key value 0.
    for (const auto& key : keys) m_keys.push_back(key ? key->m_value : 0);
}

}  // namespace varnel
