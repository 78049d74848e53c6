// A sale: a named set of temporary PLU prices with its start, its end and how its timers fire it.
//
// Archive forms (all little-endian):
//   CSalePrice    u16 version 100, u32 PLU, u16 reserved, u16 zone, u32 new price, u32 old price,
//                 u8 flag, u8 flag
//   CSaleWizSale  u16 version (101 written; 100 and 101 read), name, u16 reserved, u16 state,
//                 u16 create tasks, date-time start, date-time end, 16 bytes identifier;
//                 from 101: u32 schedule type, date-time last started, date-time last ended, seven
//                 pairs of u16 (start day, end day; Sunday first);
//                 then the prices as an object array
#pragma once

#include "platform/Archive.h"
#include "platform/ArchiveCollections.h"
#include "platform/OleDate.h"
#include "platform/Serializable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

// Copies of the objects a list owns.
template <class T>
std::vector<std::unique_ptr<T>> CopyAll(const std::vector<std::unique_ptr<T>>& objects)
{
    std::vector<std::unique_ptr<T>> copies;
    copies.reserve(objects.size());
    for (const auto& object : objects) copies.push_back(std::make_unique<T>(*object));
    return copies;
}

// The object array of a sale file; an empty entry read fails the archive, as nothing owns a null.
template <class T>
void SerializeOwned(CArchive& ar, std::vector<std::unique_ptr<T>>& objects)
{
    SerializeObjectList(ar, objects);
    if (ar.IsLoading() && std::ranges::any_of(objects, [](const auto& object) { return object == nullptr; }))
        ar.Fail(Errc::Corrupt, "a sale file's list holds an empty entry");
}

class CSalePrice : public CObject {
    VARNEL_DECLARE_SERIAL(CSalePrice)
public:
    static constexpr std::uint16_t kVersion = 100;

    CSalePrice() = default;
    CSalePrice(std::uint32_t pluNumber, std::uint16_t zone, std::uint32_t newPrice, std::uint32_t oldPrice)
        : m_pluNumber(pluNumber), m_priceZone(zone), m_newPrice(newPrice), m_oldPrice(oldPrice)
    {
    }
    CSalePrice(const CSalePrice&) = default;
    CSalePrice& operator=(const CSalePrice&) = default;
    bool operator==(const CSalePrice& other) const;

    void Serialize(CArchive& ar) override;

    std::uint32_t m_pluNumber = 0;
    std::uint16_t m_reserved = 0;
    std::uint16_t m_priceZone = 0;  // 0: the PLU's own price
    std::uint32_t m_newPrice = 0;
    std::uint32_t m_oldPrice = 0;
    std::uint8_t m_flag1 = 0;
    std::uint8_t m_flag2 = 0;
};

enum class SaleState : std::uint16_t { Waiting, Started, StartedWithError, Finished, FinishedWithError };
enum class ScheduleType : std::uint32_t { OneTime, Daily, Weekly, Custom };

// "Waiting" .. "Finished (Error)" by state; an unknown state names none (0).
std::uint32_t SaleStateMessage(std::uint16_t state);

using SaleId = std::array<std::uint8_t, 16>;
using WeekdayFlags = std::array<std::uint16_t, 7>;  // Sunday first

class CSaleWizSale : public CObject {
    VARNEL_DECLARE_SERIAL(CSaleWizSale)
public:
    static constexpr std::uint16_t kVersion = 101;
    static constexpr std::uint16_t kOldVersion = 100;

    CSaleWizSale() = default;
    CSaleWizSale(const CSaleWizSale& other);
    CSaleWizSale& operator=(const CSaleWizSale& other);
    CSaleWizSale(CSaleWizSale&&) = default;
    CSaleWizSale& operator=(CSaleWizSale&&) = default;
    ~CSaleWizSale() override = default;

    void Serialize(CArchive& ar) override;

    // The sale's price of the PLU in the zone; null for none.
    CSalePrice* FindPrice(std::uint32_t pluNumber, std::uint16_t zone);
    bool HoldsPlu(std::uint32_t pluNumber) const;
    // Over: finished, with or without an error.
    bool HasEnded() const { return m_state >= static_cast<std::uint16_t>(SaleState::Finished); }

    SaleId m_id{};
    std::string m_name;
    COleDateTime m_start{0.0, DateTimeStatus::Null};
    COleDateTime m_end{0.0, DateTimeStatus::Null};
    COleDateTime m_lastStarted{0.0, DateTimeStatus::Null};
    COleDateTime m_lastEnded{0.0, DateTimeStatus::Null};
    std::uint16_t m_priceZone = 0;  // not stored
    std::vector<std::unique_ptr<CSalePrice>> m_prices;
    std::uint16_t m_reserved = 0;
    std::uint16_t m_state = 0;
    std::uint16_t m_createTasks = 0;
    std::uint32_t m_scheduleType = 0;
    WeekdayFlags m_startDays{};
    WeekdayFlags m_endDays{};
};

// A fresh identifier for a new sale (random, as a GUID is).
SaleId NewSaleId();

// A sale's date-time as its files and lists show it ("%m/%d/%Y %H:%M:%S"); empty when it names no date.
std::string SaleDateText(const COleDateTime& date);

}  // namespace varnel
