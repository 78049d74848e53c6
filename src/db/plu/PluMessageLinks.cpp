#include "db/plu/PluMessageLinks.h"

#include "db/site/GeneralSetup.h"
#include "db/plu/PluDefRec.h"

#include <string_view>

namespace varnel {
namespace {

// Found when the program is built: a record writer reads a slot for every PLU it sends.
constexpr const ColumnDef* Column(std::string_view name) { return &FindColumn(kPluColumns, name); }

constexpr std::uint8_t kFirstRedirection = 5;
constexpr const ColumnDef* kRedirectedColumns[] = {
    Column("FreeMsg1"),    Column("FreeMsg2"), Column("FreeMsg3"),    Column("FreeMsg4"),       Column("FreeMsg5"),
    Column("Ingredients"), Column("Comment"),  Column("StorageTemp"), Column("StorageInstruct")};
constexpr const ColumnDef* kIngredients = Column("Ingredients");

bool IsSlot(int slot) { return slot >= 1 && slot <= 4; }

// A row always holds its fixed part, and so the slots' own columns.
LongColumn OwnColumn(int slot) { return kMessageSlotColumns[static_cast<std::size_t>(slot - 1)]; }

std::uint8_t SettingOf(const CGeneralSetup& setup, int slot)
{
    return setup.m_messageFileMapping[static_cast<std::size_t>(slot - 1)];
}

// The column a redirection names; null for a setting that names none.
const ColumnDef* Redirected(std::uint8_t setting)
{
    if (setting < kFirstRedirection || setting - kFirstRedirection >= static_cast<int>(std::size(kRedirectedColumns)))
        return nullptr;
    return kRedirectedColumns[setting - kFirstRedirection];
}

}  // namespace

std::uint32_t GetMessageLink(const CGeneralSetup& setup, const CPluDefRec& row, int slot)
{
    if (!IsSlot(slot)) return 0;
    const ColumnDef* redirected = Redirected(SettingOf(setup, slot));
    if (!redirected) return static_cast<std::uint32_t>(row.Get(OwnColumn(slot)));
    std::int32_t value = 0;
    (void)ReadNumber(row.Bytes(), *redirected, value);
    return static_cast<std::uint32_t>(value);
}

void SetMessageLink(const CGeneralSetup& setup, CPluDefRec& row, int slot, std::uint32_t value)
{
    if (!IsSlot(slot)) return;
    const std::uint8_t setting = SettingOf(setup, slot);
    if (setting == 0) {
        row.Set(OwnColumn(slot), static_cast<std::int32_t>(value));
        return;
    }
    const ColumnDef* redirected = Redirected(setting);
    if (!redirected || (value > 0xFFFF && redirected != kIngredients)) return;
    (void)WriteNumber(row.Bytes(), *redirected, static_cast<std::int32_t>(value));
}

}  // namespace varnel
