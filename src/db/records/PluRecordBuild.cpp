// The build of a PLU's scale record: the PLU in the scale's price zone, the rules that hold a PLU back
// or change it for a family, the choice of layout by family and the record header; and the key record
// that names a PLU for deletion.
#include "db/records/PluRecord.h"

#include "db/plu/DeptGroupItemCode.h"
#include "db/records/AddedDay.h"
#include "db/text/DoubleByteText.h"
#include "db/plu/PluDefTb.h"
#include "db/records/PluRecordLayouts.h"
#include "db/records/ScaleRecordOut.h"
#include "db/text/RecordHeader.h"

namespace varnel {
namespace {

// Record codes handed to FinishScaleRecord: 30 for the packed-BCD body of families 6 and 8, 1001
// for the comma-separated body of families 9 to 12, and 10, 0 and 1 for the key records of the
// text, BCD and comma-separated families.
constexpr std::uint16_t kCodeBcdRecord = 30;
constexpr std::uint16_t kCodeCsvRecord = 1001;
constexpr std::uint16_t kCodeTextKey = 10;
constexpr std::uint16_t kCodeBcdKey = 0;
constexpr std::uint16_t kCodeCsvKey = 1;
// The row copied into the scratch row, for a change that only this build may see.
CPluDefRec& ScratchCopy(CPluDefTb& table, const BuildLock& lock, const CPluDefRec& row)
{
    // The scratch row is the table's one per lock, so a change made here shows in no stored row;
    // when the row handed in already is the scratch row, it is not copied onto itself.
    CPluDefRec& scratch = table.GetScratchRow(lock);
    if (&scratch != &row) scratch.CopyDataFrom(row);
    return scratch;
}

// The row a scale is sent, and whether it carries the day the scale adds.
struct RowToSend {
    const CPluDefRec& row;
    // True only on the family-2 path, where ShelfLife already holds the day the scale adds; the
    // record context takes this so the day is not added a second time.
    bool carriesAddedDay;
};

// The row a family-2 or family-3 scale is sent: converted, or without markdown, in the scratch row. The
// day goes in before the family-2 conversion: a shelf life that the conversion clears or sets (by the
// date flag) reaches the scale as the conversion made it.
RowToSend RowForFamily(CPluDefTb& table, const BuildLock& lock, const CLinkScaleSettings& scale,
                       const CGeneralSetup& setup, std::uint16_t family, const CPluDefRec& row)
{
    if (NeedsFamily2Conversion(setup, family)) {
        CPluDefRec& scratch = ScratchCopy(table, lock, row);
        // The shelf life with the added day comes back as a 64-bit value and is narrowed to the
        // column's 16 bits.
        const std::int64_t withDay = WithAddedDay(scale, family, PluCol::ShelfLife, scratch.Get(PluCol::ShelfLife));
        scratch.Set(PluCol::ShelfLife, static_cast<std::uint16_t>(withDay));
        ConvertForFamily2(scratch);
        return {scratch, true};
    }
    // Family 3 with coupon support and the no-markdown option: MarkFlag and MarkPrice go out as 0,
    // while the stored row keeps its markdown.
    if (family == 3 && setup.m_couponSupport != 0 && setup.m_noMarkdownFamily3 != 0) {
        CPluDefRec& scratch = ScratchCopy(table, lock, row);
        scratch.Set(PluCol::MarkFlag, 0);
        scratch.Set(PluCol::MarkPrice, 0);
        return {scratch, false};
    }
    // No change is needed, so the row goes out as given, with no copy.
    return {row, false};
}

const CPluDefRec* FindRow(const CPluDefTb& table, std::uint32_t pluNumber) { return AsPluRow(table.FindRecord(pluNumber)); }

}  // namespace

bool IsHeldBack(const CGeneralSetup& setup, const CPluDefRec& row)
{
    // Both must hold: the active/inactive option is on and the row carries the inactive control
    // flag.
    return setup.m_pluActiveInactive != 0 && row.TestCtrlFlag(kPluInactiveFlag);
}

void WriteDeptGroupItemCode(const PluRecordContext& context, RecordFields& fields, bool packed)
{
    const std::optional<std::string> code = MakeDeptGroupItemCode(context.row, context.roles.Fields());
    // A missing code refuses the record under this field's name and writes nothing.
    if (!code) return fields.Refuse("department-group-item code");
    // Packed, the digit count is the code's own length, so an 8-digit code takes 4 bytes;
    // unpacked, the code goes as plain text.
    if (packed)
        fields.BcdText("department-group-item code", *code, code->size());
    else
        fields.Text(*code, "department-group-item code");
}

namespace {

// The record of the stored row of PLU `pluNumber`.
bool BuildRecordOfRow(CPluDefTb& table, const BuildLock& lock, const CLinkScaleSettings& scale, std::uint32_t pluNumber,
                      const CPluDefRec* stored, ScaleRecordOut& out)
{
    // The output is cleared before any check, so every false return below leaves no field name and
    // an empty record.
    out.refusedField = {};
    ClearScaleRecordOut(out);
    const CPluDefTb::CurrentScale current(table, lock, scale);
    const SiteSettings& site = BuildSettings(out);
    // The scale's family, falling back to the site's default family.
    const std::uint16_t family = scale.GetScaleType(site.setup.m_defaultScaleFamily);
    // Family 7 has no record in a send (only over the Lumen links), and no family above 12 has
    // one.
    if (!stored || family == 7 || family > 12) return false;
    const CGeneralSetup& setup = site.setup;
    // The held-back test and every field below see the PLU in the scale's price zone, not the
    // stored row.
    const CPluDefRec& zoneRow = table.GetCurrentZonePlu(lock, *stored);
    if (IsHeldBack(setup, zoneRow)) return false;
    const RowToSend sent = RowForFamily(table, lock, scale, setup, family, zoneRow);
    const PluRecordContext context{sent.row,
                                   pluNumber,
                                   scale,
                                   family,
                                   setup,
                                   site.text.ausNzNutrition,
                                   table.GetCompanionData(),
                                   site.text,
                                   table.GetRoles(),
                                   sent.carriesAddedDay};
    RecordFields fields(out.buffer);
    // Families 0 to 5 are text records with no header; the writer returns the code of the layout
    // it chose.
    if (family <= 5) {
        const std::uint16_t code = WriteTextRecord(context, fields);
        return FinishScaleRecord(fields, code, out);
    }
    // Room for the header is kept first; PutScaleRecordHeader fills it once the body's length is
    // known.
    fields.ZeroBytes(kRecordHeaderSize);
    const bool bcd = family == 6 || family == 8;
    if (bcd)
        WriteBcdBody(context, fields, false);
    else
        WriteCsvBody(context, fields);
    const std::uint16_t code = bcd ? kCodeBcdRecord : kCodeCsvRecord;
    PutScaleRecordHeader(out, fields, code, bcd);
    return FinishScaleRecord(fields, code, out);
}

}  // namespace

bool BuildPluRecord(CPluDefTb& table, const BuildLock& lock, const CLinkScaleSettings& scale, std::uint32_t pluNumber,
                    ScaleRecordOut& out)
{
    return BuildRecordOfRow(table, lock, scale, pluNumber, FindRow(table, pluNumber), out);
}

bool BuildKeyRecord(std::uint16_t family, std::uint32_t pluNumber, ScaleRecordOut& out)
{
    out.refusedField = {};
    ClearScaleRecordOut(out);
    RecordFields fields(out.buffer);
    if (family <= 5) {
        // Families 0, 4 and 5 outside the USA market get the "1001" prefix, the rest "10"; family
        // 4 and PLU 42 give "1001000042".
        const bool withFileCode =
            family != 1 && family != 2 && family != 3 && BuildSettings(out).setup.m_market != MarketUsa;
        fields.Text(withFileCode ? "1001" : "10");
        fields.Decimal("PLU number", pluNumber, 6);
        return FinishScaleRecord(fields, kCodeTextKey, out);
    }
    // The BCD key is the PLU alone in 8 packed digits, 4 bytes with no header.
    if (family == 6 || family == 8) {
        fields.Bcd("PLU number", pluNumber, 8);
        return FinishScaleRecord(fields, kCodeBcdKey, out);
    }
    // Family 7 and anything above 12 get no key record.
    if (family < 9 || family > 12) return false;
    fields.ZeroBytes(kRecordHeaderSize);
    fields.CsvNumber(pluNumber);
    PutScaleRecordHeader(out, fields, kCodeCsvKey, false);
    return FinishScaleRecord(fields, kCodeCsvKey, out);
}

bool BuildLumenRecord(const CPluDefTb& table, const SiteSettings& site, std::uint16_t family, std::uint32_t pluNumber,
                      std::span<std::uint8_t> buffer, std::uint16_t& length)
{
    // Zeroed first, so a false return always leaves length 0.
    length = 0;
    const CPluDefRec* row = FindRow(table, pluNumber);
    if (!row || family < 6 || family > 8) return false;
    // A scale setting with only the family set: the Lumen record uses the row as stored, with no
    // zone view or family rules, and does not carry the added day.
    CLinkScaleSettings scale;
    scale.m_scaleType = family;
    const PluRecordContext context{*row,
                                   pluNumber,
                                   scale,
                                   family,
                                   site.setup,
                                   site.text.ausNzNutrition,
                                   table.GetCompanionData(),
                                   site.text,
                                   table.GetRoles(),
                                   false};
    RecordFields fields(buffer);
    if (family == 7)
        WriteFamily7Record(context, fields);
    else
        WriteBcdBody(context, fields, true);
    // The length has to fit the 16 bits the caller takes.
    if (!fields.Ok() || fields.Position() > 0xFFFF) {
        // Only a refusal is logged; an overflowed buffer fails without a log entry.
        if (fields.Refused()) LogRefusedRecord(table.GetRoles().log, "Lumen", pluNumber, fields.RefusedField());
        return false;
    }
    length = static_cast<std::uint16_t>(fields.Position());
    return true;
}

std::uint32_t CPluDefTb::GetHighestKeyFor(const CLinkScaleSettings& scale, const ScaleRecordOut& out) const
{
    const SiteSettings& site = BuildSettings(out);
    // The lower of the table's highest key and the family's highest PLU number; with 0xFFFFFFFF
    // (any) the table's limit decides.
    return std::min(GetMaxKey(), HighestPluNumber(site.setup, site.text.ausNzNutrition,
                                                  scale.GetScaleType(site.setup.m_defaultScaleFamily)));
}

bool CPluDefTb::EncodeRecord(const BuildLock& lock, const CLinkScaleSettings& scale, const CDBRecord& record,
                             ScaleRecordOut& out)
{
    // The walks hand over the stored row itself: no second search of the index.
    return BuildRecordOfRow(*this, lock, scale, record.GetKey(), AsPluRow(&record), out);
}

// The build lock is not used: a key record reads no row.
bool CPluDefTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings& scale, std::uint32_t key,
                                ScaleRecordOut& out)
{
    return BuildKeyRecord(GetRoles().FamilyOf(scale), key, out);
}

bool CPluDefTb::EncodeLumenRecord(std::uint16_t family, std::uint32_t key, std::span<std::uint8_t> buffer,
                                  std::uint16_t& length)
{
    // The settings are taken from the roles on each call.
    const SiteSettings site{GetRoles().Setup(), GetRoles().Text()};
    return BuildLumenRecord(*this, site, family, key, buffer, length);
}

const IPluCompanionData& CPluDefTb::GetCompanionData() const
{
    // With no companion data attached, this one empty static instance stands in, so callers always
    // get a reference.
    static const CNoPluCompanionData none;
    return m_companions ? *m_companions : none;
}

}  // namespace varnel
