/*
 * Stores, compares, resets and writes the extra price records of one price master table, whose
 * records travel as the price part inside the PLU records. Every write, store or compare rebuilds
 * the site from the setup, the field definitions and the scale, so a change to any of them takes
 * effect at the next call. Storing reads the received part over the PLU's default record from
 * InitRecord and merges it into the stored row with MergeRecord. Comparing reads the part over a
 * copy of the stored row. The register code, POS code and pack type are handled as three text
 * columns, and every other defined field as a numeric value found through the definitions map.
 */
#include "scaledata/RuxPriceTb.h"

#include "db/plu/DbMessages.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/RuxPriceRecord.h"
#include "platform/TextFormat.h"
#include "scaledata/ReceivedRows.h"

#include <algorithm>
#include <array>
#include <string>

namespace varnel {
namespace {

// The compare messages, each formatted with the PLU number and the price master number: the first
// for a part received for a PLU this table lacks (result 1), the second for an empty part against
// a record in use (result 2), the third heading a line of differences (result 3).
constexpr MessageId kMsgNotInDatabase = 20587;
constexpr MessageId kMsgNotOnScale = 20588;
constexpr MessageId kMsgDoesNotMatch = 20568;
// The definition numbers of the three text fields, used to look up their widths and defaults and
// to pick the text column a definition compares.
constexpr std::uint16_t kPosCodeField = 1218;
constexpr std::uint16_t kRegCodeField = 1219;
constexpr std::uint16_t kPackTypeField = 1220;

constexpr auto kPosCode = AsText(FindColumn(kRuxPriceColumns, "PosCode"));
constexpr auto kRegCode = AsText(FindColumn(kRuxPriceColumns, "RegCode"));
constexpr auto kPackType = AsText(FindColumn(kRuxPriceColumns, "PackType"));
// MergeRecord copies these three texts together, so the order only sets the order of the copies.
constexpr std::array kTexts{kRegCode, kPosCode, kPackType};

// 0 when the site has no definition for the field, which makes ZeroPadded leave its text unpadded.
std::uint16_t WidthOf(const CLabPropMap& definitions, std::uint16_t fieldNo)
{
    const CLabProp* definition = FindFieldDef(fieldNo, definitions);
    return definition ? definition->m_width : 0;
}
// 0 when the site has no definition for the field.
std::int32_t DefaultOf(const CLabPropMap& definitions, std::uint16_t fieldNo)
{
    const CLabProp* definition = FindFieldDef(fieldNo, definitions);
    return definition ? definition->m_default : 0;
}

// Pads on the left only, and never cuts: 42 at width 6 gives "000042", while 1234567 at width 4
// stays "1234567".
std::string ZeroPadded(std::uint32_t value, std::size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// The POS code as the scale holds it: without the zeros and blanks it opens with.
std::string_view WithoutLeadingZeros(std::string_view code) { return code.substr(std::min(code.find_first_not_of("0 "), code.size())); }

// Null entries of the map are skipped, and the map's own key order sets the order of the compare
// line's pieces.
template <class Each>
void ForEachDefinition(const CLabPropMap& definitions, Each each)
{
    for (const auto& [key, definition] : definitions)
        if (definition) each(*definition);
}

// Any type other than FieldText counts as numeric, so its value goes through
// Get/SetRuxPriceFieldValue instead of a text column.
bool IsNumeric(const CLabProp& definition)
{
    const std::uint16_t type = GetRuxPriceFieldType(definition);
    return type != FieldText;
}

}  // namespace

RuxPriceSite RuxPriceSiteOf(const CGeneralSetup& setup, const CLabPropMap& definitions, const CLinkScaleSettings& scale)
{
    return {scale.GetScaleType(setup.m_defaultScaleFamily),
            setup.m_market,
            scale.m_tareFormat,
            setup.m_noTrayNumber != 0,
            WidthOf(definitions, kPosCodeField),
            setup.m_defaultScaleFamily};
}

CRuxPriceTb::CRuxPriceTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, const ScaleDataRoles& roles)
    : CCompanionTb(tableNo, database, std::move(name), CPluDefTb::kTableNo), m_roles(roles)
{
}

const CLabPropMap& CRuxPriceTb::Definitions() const { return m_roles.rules.GetFieldDefMap(FieldDefMap::RuxPrice); }

// Numbers the tables from 1: the table kFirstRuxPriceTable gives 1, the next one gives 2.
int CRuxPriceTb::GetPriceMasterNo() const { return GetTableNo() - kFirstRuxPriceTable + 1; }

CRuxPriceRec* CRuxPriceTb::FindPrice(std::uint32_t pluNumber) const
{
    return dynamic_cast<CRuxPriceRec*>(FindRecord(pluNumber));
}

// Keys above kHighestKey are refused even when the rules allow the PLU number.
bool CRuxPriceTb::IsKeyAllowed(std::uint32_t key) const
{
    return m_roles.rules.IsPluNumberAllowed(key) && key <= kHighestKey;
}

// Any size up to the record size gets a full-size record; a larger one gets nullptr.
std::unique_ptr<CDBRecord> CRuxPriceTb::CreateRecord(std::size_t size)
{
    if (size > kRuxPriceRecordSize) return nullptr;
    return std::make_unique<CRuxPriceRec>();
}

void CRuxPriceTb::BindColumns() { AddColumns(*this, kRuxPriceColumns); }

void CRuxPriceTb::InitRecord(const CLabPropMap& definitions, std::span<std::uint8_t> record, std::uint32_t pluNumber)
{
    // Zeroed first, so bytes no definition covers stay 0, and the price number stays 0 (not in
    // use) unless a definition sets it. Example: a register code default of 5 at width 3 gives
    // "005", and PLU 123 at a POS width of 6 gives "000123".
    std::ranges::fill(record, std::uint8_t{0});
    WriteColumn(record, kRegCode,
                ZeroPadded(static_cast<std::uint32_t>(DefaultOf(definitions, kRegCodeField)), WidthOf(definitions, kRegCodeField)));
    WriteColumn(record, kPackType, std::to_string(DefaultOf(definitions, kPackTypeField)));
    WriteColumn(record, kPosCode, ZeroPadded(pluNumber, WidthOf(definitions, kPosCodeField)));
    ForEachDefinition(definitions, [&](const CLabProp& definition) {
        if (IsNumeric(definition)) (void)SetRuxPriceFieldValue(record, definition, definition.m_default);
    });
}

void CRuxPriceTb::MergeRecord(const CLabPropMap& definitions, std::span<const std::uint8_t> source,
                              std::span<std::uint8_t> target, bool* changed)
{
    // Computed before anything is written, so the result reflects the target as it was before the
    // merge.
    const bool textsDiffer = std::ranges::any_of(kTexts, [&](TextColumn c) { return ReadColumn(source, c) != ReadColumn(target, c); });
    // Without `changed` the texts are always copied; with it they are copied only when one of them
    // differs.
    if (!changed || textsDiffer)
        for (const TextColumn c : kTexts) WriteColumn(target, c, std::string(ReadColumn(source, c)));
    bool valuesChanged = false;
    // Only numeric fields that have a definition are merged; the target keeps its own bytes for
    // every other field.
    ForEachDefinition(definitions, [&](const CLabProp& definition) {
        if (!IsNumeric(definition)) return;
        const std::int32_t value = GetRuxPriceFieldValue(source, definition);
        if (value == GetRuxPriceFieldValue(target, definition)) return;
        (void)SetRuxPriceFieldValue(target, definition, value);
        valuesChanged = true;
    });
    if (changed) *changed = textsDiffer || valuesChanged;
}

bool CRuxPriceTb::WriteCsvFields(const CLinkScaleSettings& scale, std::uint32_t pluNumber, RecordFields& out) const
{
    const CRuxPriceRec* row = FindPrice(pluNumber);
    // A record kept with price number 0 is treated as if the table held no record for the PLU.
    if (!row || !row->IsInUse()) return false;
    WriteRuxPriceFields(RuxPriceSiteOf(m_roles.Setup(), Definitions(), scale), row->Bytes(), out);
    return true;
}

bool CRuxPriceTb::StoreReceivedRecord(const CLinkScaleSettings& scale, std::uint32_t pluNumber, std::span<char> text,
                                      std::size_t& position)
{
    // The check also moves the position past the 34 commas. An existing record is deleted even
    // when it is not in use, and a PLU without one gives true with nothing written.
    if (IsEmptyRuxPricePart(text, position)) {
        if (FindRecord(pluNumber)) return DeleteKey(pluNumber);
        return true;
    }
    RuxPriceRecordBytes received{};
    // Starting from the defaults, not the stored row, makes fields the part lacks take their
    // defaults.
    InitRecord(Definitions(), received, pluNumber);
    ReadRuxPriceFields(RuxPriceSiteOf(m_roles.Setup(), Definitions(), scale), text, position, received);
    // Checked after reading, so the position has moved past the part even when the key is refused.
    if (!IsKeyAllowed(pluNumber)) return false;
    return StoreReceivedRow(*this, pluNumber, [&](CDBRecord& record) -> std::uint16_t {
        auto& row = dynamic_cast<CRuxPriceRec&>(record);
        MergeRecord(Definitions(), received, row.Bytes(), nullptr);
        // Marks the row in use whatever the merge left in the price number.
        row.Set(CRuxPriceRec::kPriceNo, kInUse);
        return static_cast<std::uint16_t>(kRuxPriceRecordSize);
    });
}

int CRuxPriceTb::CompareReceivedRecord(const CLinkScaleSettings& scale, std::span<char> text, std::size_t& position,
                                       IPluCompareResults& results, std::uint32_t pluNumber)
{
    const CRuxPriceRec* row = FindPrice(pluNumber);
    const auto plu = static_cast<unsigned long>(pluNumber);
    if (IsEmptyRuxPricePart(text, position)) {
        // An empty part matches a missing record and a record that is not in use alike.
        if (!row || !row->IsInUse()) return 0;
        results.WriteLine(FormatMessage(kMsgNotOnScale, plu, GetPriceMasterNo()));
        return 2;
    }
    // The part is still read into a scratch record so that the position moves past it.
    if (!row) {
        RuxPriceRecordBytes skipped{};
        ReadRuxPriceFields(RuxPriceSiteOf(m_roles.Setup(), Definitions(), scale), text, position, skipped);
        results.WriteLine(FormatMessage(kMsgNotInDatabase, plu, GetPriceMasterNo()));
        return 1;
    }
    // Starting from a copy of the stored row makes fields the part lacks compare equal.
    RuxPriceRecordBytes onScale{};
    std::ranges::copy(row->Bytes(), onScale.begin());
    ReadRuxPriceFields(RuxPriceSiteOf(m_roles.Setup(), Definitions(), scale), text, position, onScale);
    std::string line;
    // Each difference is appended to one line as ,"text" after the message heading it.
    const auto differs = [&](const std::string& piece) { line.append(",\"").append(piece).append("\""); };
    ForEachDefinition(Definitions(), [&](const CLabProp& definition) {
        if (IsNumeric(definition)) {
            const std::int32_t scaleValue = GetRuxPriceFieldValue(onScale, definition);
            const std::int32_t databaseValue = GetRuxPriceFieldValue(row->Bytes(), definition);
            if (scaleValue != databaseValue)
                differs(FormatMessage(kMsgFieldDiffers, definition.m_name.c_str(), scaleValue, databaseValue));
            return;
        }
        // Any text definition other than the POS code or the register code is compared as the pack
        // type.
        const TextColumn column = definition.m_fieldNo == kPosCodeField ? kPosCode
                                  : definition.m_fieldNo == kRegCodeField ? kRegCode
                                                                          : kPackType;
        std::string_view scaleText = ReadColumn(std::span<const std::uint8_t>(onScale), column);
        std::string_view databaseText = ReadColumn(row->Bytes(), column);
        // The part carries the POS code without its leading zeros and blanks, so both sides are
        // stripped before comparing: "000123" and "123" compare equal.
        if (definition.m_fieldNo == kPosCodeField) {
            scaleText = WithoutLeadingZeros(scaleText);
            databaseText = WithoutLeadingZeros(databaseText);
        }
        if (scaleText != databaseText)
            differs(FormatText("%s : Scale = %s DB = %s", definition.m_name.c_str(), std::string(scaleText).c_str(),
                               std::string(databaseText).c_str()));
    });
    // Only fields that have a definition are compared, so bytes outside them never count as a
    // difference.
    if (line.empty()) return 0;
    results.AddDifferent(pluNumber);
    results.WriteLine(FormatMessage(kMsgDoesNotMatch, plu, GetPriceMasterNo()) + line);
    return 3;
}

void CRuxPriceTb::ResetRecord(std::uint32_t pluNumber)
{
    const RowChange change(*this);
    CRuxPriceRec* row = FindPrice(pluNumber);
    if (!row) return;
    // Copied before InitRecord overwrites the bytes, so a refused update can put the row back.
    const CRuxPriceRec stored = *row;
    InitRecord(Definitions(), row->Bytes(), pluNumber);
    // Refused, the record stays in memory as the store holds it: the next send takes what is stored.
    if (!UpdateRecord(row, static_cast<std::uint16_t>(kRuxPriceRecordSize))) *row = stored;
}

}  // namespace varnel
