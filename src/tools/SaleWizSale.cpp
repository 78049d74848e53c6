/*
 * Serialises sale prices and sales in their archive forms, copies sales deeply, finds prices
 * within a sale, and makes new sale identifiers and date texts. Each Serialize writes its version
 * word first and, when loading, fails the archive on a version it does not know. A sale's prices
 * follow its own fields as an owned object array, and loading checks that array for empty entries.
 * Copy assignment builds a full copy and moves it in, so two sales never share price objects.
 */
#include "tools/SaleWizSale.h"

#include <random>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CSalePrice, 1)
VARNEL_IMPLEMENT_SERIAL(CSaleWizSale, 1)

bool CSalePrice::operator==(const CSalePrice& other) const
{
    // Every stored field takes part, including the reserved word and both flags.
    return m_pluNumber == other.m_pluNumber && m_reserved == other.m_reserved && m_priceZone == other.m_priceZone &&
           m_newPrice == other.m_newPrice && m_oldPrice == other.m_oldPrice && m_flag1 == other.m_flag1 &&
           m_flag2 == other.m_flag2;
}

void CSalePrice::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The storing order matches the loading order below field for field, so a change to one
        // must be matched in the other.
        ar << kVersion << m_pluNumber << m_reserved << m_priceZone << m_newPrice << m_oldPrice << m_flag1 << m_flag2;
        return;
    }
    std::uint16_t version = 0;
    ar >> version;
    // Only version 100 is accepted, and no field is read after a mismatch.
    if (version != kVersion) {
        ar.Fail(Errc::Corrupt, "unknown sale price version " + std::to_string(version));
        return;
    }
    ar >> m_pluNumber >> m_reserved >> m_priceZone >> m_newPrice >> m_oldPrice >> m_flag1 >> m_flag2;
}

std::uint32_t SaleStateMessage(std::uint16_t state)
{
    constexpr std::uint32_t kWaiting = 18004;
    constexpr std::uint16_t kStates = 5;
    // States 0 to 4 map to 18004 to 18008, so state 3 (Finished) gives 18007; any state of 5 or
    // more gives 0.
    return state < kStates ? kWaiting + state : 0;
}

// m_priceZone is copied even though it is not stored, so a working copy keeps the zone chosen on
// page 1.
CSaleWizSale::CSaleWizSale(const CSaleWizSale& other)
    : CObject(other), m_id(other.m_id), m_name(other.m_name), m_start(other.m_start), m_end(other.m_end),
      m_lastStarted(other.m_lastStarted), m_lastEnded(other.m_lastEnded), m_priceZone(other.m_priceZone),
      m_prices(CopyAll(other.m_prices)), m_reserved(other.m_reserved), m_state(other.m_state),
      m_createTasks(other.m_createTasks), m_scheduleType(other.m_scheduleType), m_startDays(other.m_startDays),
      m_endDays(other.m_endDays)
{
}

CSaleWizSale& CSaleWizSale::operator=(const CSaleWizSale& other)
{
    // A temporary copy is move-assigned in, and self-assignment is skipped.
    if (this != &other) *this = CSaleWizSale(other);
    return *this;
}

void CSaleWizSale::Serialize(CArchive& ar)
{
    // Because version starts at kVersion, storing always writes 101.
    std::uint16_t version = kVersion;
    if (ar.IsStoring()) {
        ar << version << m_name << m_reserved << m_state << m_createTasks << m_start << m_end;
        ar.Write(m_id);
        ar << m_scheduleType << m_lastStarted << m_lastEnded;
        for (std::size_t day = 0; day < m_startDays.size(); ++day) ar << m_startDays[day] << m_endDays[day];
    } else {
        ar >> version;
        if (version != kVersion && version != kOldVersion) {
            ar.Fail(Errc::Corrupt, "unknown sale version " + std::to_string(version));
            return;
        }
        ar >> m_name >> m_reserved >> m_state >> m_createTasks >> m_start >> m_end;
        // The identifier goes through Read and Write as its raw 16 bytes.
        ar.Read(m_id);
        // A version-100 sale leaves the schedule type, the last-run times and the weekdays as the
        // object already held them.
        if (version == kVersion) {
            ar >> m_scheduleType >> m_lastStarted >> m_lastEnded;
            for (std::size_t day = 0; day < m_startDays.size(); ++day) ar >> m_startDays[day] >> m_endDays[day];
        }
    }
    // The prices come last in both versions.
    SerializeOwned(ar, m_prices);
}

CSalePrice* CSaleWizSale::FindPrice(std::uint32_t pluNumber, std::uint16_t zone)
{
    // Both the PLU and the zone must match, so the same PLU in another zone is a different price.
    for (const auto& price : m_prices)
        if (price->m_pluNumber == pluNumber && price->m_priceZone == zone) return price.get();
    return nullptr;
}

bool CSaleWizSale::HoldsPlu(std::uint32_t pluNumber) const
{
    return std::ranges::any_of(m_prices, [pluNumber](const auto& price) { return price->m_pluNumber == pluNumber; });
}

SaleId NewSaleId()
{
    std::random_device source;
    std::uniform_int_distribution<int> byte(0, 255);
    SaleId id{};
    // Each of the 16 bytes is drawn uniformly from 0 to 255 using a fresh random_device.
    for (auto& value : id) value = static_cast<std::uint8_t>(byte(source));
    // The variant and version bits of a random identifier.
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become 10, so 0xFF becomes 0xBF.
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

std::string SaleDateText(const COleDateTime& date)
{
    // A null or invalid date gives an empty string, as does a valid one whose conversion to parts
    // fails.
    if (date.status != DateTimeStatus::Valid) return {};
    const auto parts = OleDateToParts(date.value);
    return parts ? FormatDateTime(*parts) : std::string();
}

}  // namespace varnel
