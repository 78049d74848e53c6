/*
 * Moves the nutrition table's rows between the database and the scales, the file link and Data
 * Save files, choosing each wire form from the scale's family, the market and whether the database
 * uses the panel layout. Outgoing records are written into the caller's buffer through
 * RecordFields. Incoming records are parsed per form by the Decode methods. These check that the
 * key lies in 1 to 999999, take the record-build lock and pass the row to StoreStandard or
 * StorePanel. Those two refuse to overwrite a row of the other layout, so an existing row keeps
 * its layout.
 */
#include "scaledata/NutritionTb.h"

#include "db/plu/Document.h"
#include "db/plu/PluFieldAccess.h"
#include "db/records/RecordLayout.h"
#include "db/records/ScaleRecordOut.h"
#include "db/store/ObjDatabase.h"
#include "db/text/Bcd.h"
#include "db/text/CsvFields.h"
#include "db/text/NationalChars.h"
#include "db/text/RecordHeader.h"
#include "db/text/ScaleFontCodes.h"
#include "scaledata/CsvFamilies.h"
#include "scaledata/MessageEncoding.h"
#include "scaledata/NutritionPanel.h"
#include "scaledata/NutritionRecords.h"
#include "scaledata/ReceivedRows.h"

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

constexpr std::uint16_t kNutritionTextCode = 60;
constexpr std::uint16_t kNutritionBinaryCode = 46;
constexpr std::uint16_t kNutritionCsvCode = 1026;
constexpr std::uint16_t kPanelCode = 1044;
constexpr std::uint16_t kPanelCodeFamilies10And12 = 1005;
constexpr std::uint16_t kNutritionKeyCode = 24;
constexpr std::uint16_t kNutritionBinaryKeyCode = 15;
constexpr std::uint16_t kNutritionCsvKeyCode = 26;
// Length of a Data Save record. EncodeItemRecord zero-fills this many bytes before writing, and
// DecodeItemRecord rejects any shorter input.
constexpr std::size_t kDataSaveSize = 89;
// Four bytes holding an 8-digit BCD key, as unpacked in DecodeRecordType6or8; the body starts
// right after them.
constexpr std::size_t kBinaryKeySize = 4;
// Three bytes holding a 6-digit BCD key, as unpacked in DecodeLumenRecord.
constexpr std::size_t kFileKeySize = 3;
constexpr std::uint8_t kPanelFont = 7;

// Key 0 and keys above 999999 fail this test; the decoders then return true without storing
// anything.
bool InKeys(std::uint32_t key) { return key >= 1 && key <= CNutritionTb::kHighestKey; }

// When both are off, the Queue overrides return true at once and queue nothing.
bool NutritionInUse(const ISiteRules& site) { return site.UsesStandardNutrition() || site.UsesCustomNutrition(); }

// The custom fields 1402 to 1413 that have a definition in the nutrition field map.
std::vector<CustomNutritionField> CustomFields(const FieldDefSet& definitions)
{
    // Ids are scanned from 1402 to 1413 in ascending order, and ids without a definition are
    // skipped, so the list can be empty; each entry carries the width from its definition.
    std::vector<CustomNutritionField> fields;
    for (std::uint16_t id = StandardNutrition::kFirstPercentField; id <= StandardNutrition::kLastPercentField; ++id)
        if (const CLabProp* definition = FindFieldDef(id, definitions.Map(FieldDefMap::Nutrition)))
            fields.push_back({id, definition->m_width});
    return fields;
}

// The family whose records a scale takes: family 5 outside market 5 takes family 0's.
std::uint16_t RecordFamily(const TableRoles& roles, const CLinkScaleSettings& scale)
{
    const std::uint16_t family = roles.FamilyOf(scale);
    // For example, family 5 in any market but Hong Kong becomes 0, so EncodeRecord sends it the
    // standard text record instead of the custom one. EncodeKeyRecord calls FamilyOf directly and
    // does not apply this remapping.
    return family == 5 && roles.Setup().m_market != MarketHongKong ? 0 : family;
}

char PanelFontCode(const TextRules& text)
{
    // Receives the second output of the font conversion, which is not used here.
    bool effect2 = false;
    return FontToScaleFontCode(text, kPanelFont, effect2);
}

}  // namespace

bool CNutritionTb::IsPanelLayout() const { return IsAusNzNutrition(GetRoles().Setup()); }

CNutritionRowBase* CNutritionTb::FindNutrition(std::uint32_t key) const
{
    // Null both when no row has the key and when the row found is not a nutrition row.
    return dynamic_cast<CNutritionRowBase*>(FindRecord(key));
}

std::unique_ptr<CDBRecord> CNutritionTb::CreateRecord(std::size_t size)
{
    // Any size up to 512 gets a full row in the current layout; larger sizes get no row.
    if (size > CNutritionRowBase::kSize) return nullptr;
    if (IsPanelLayout()) return std::make_unique<CNutrPanelRec>();
    return std::make_unique<CNutritionRec>();
}

void CNutritionTb::BindColumns() { AddNutritionColumns(*this, IsPanelLayout()); }

std::uint32_t CNutritionTb::GetFreeNumber(std::uint32_t wanted) const
{
    // A wanted number that is free is returned unchanged; 0 or a taken number falls through to the
    // scan.
    if (wanted != 0 && !FindRecord(wanted)) return wanted;
    std::uint32_t n = 1;
    KeyCursor cursor = 0;
    // The rows are walked in ascending key order, and the first gap is returned. Keys 1, 2, 4 give
    // 3; keys 2, 3 give 1; keys 1, 2, 3 give 4; an empty table gives 1.
    while (const CDBRecord* row = PeekNextRecord(cursor)) {
        if (row->GetKey() != n) return n;
        ++n;
    }
    return n;
}

bool CNutritionTb::QueueDeletedKeys(const std::vector<std::uint32_t>& keys)
{
    IDocument* document = GetRoles().sends.GetDocument();
    // Without a document this returns false, even for an empty key list.
    if (!document) return false;
    if (keys.empty()) return true;
    SendRequests requests;
    // One delete request per key, with the key as both ends of its range.
    for (const std::uint32_t key : keys) requests.emplace_back(SendKeyDeletes, GetTableNo(), key, key);
    return document->SendDataNow(IDocument::kDataType, true, requests, nullptr) == 0;
}

bool CNutritionTb::QueueDeleteAll(bool showResult)
{
    IDocument* document = GetRoles().sends.GetDocument();
    if (!document) return false;
    // A single request whose range is 0 to 0 stands for every nutrition record.
    const SendRequests requests{CSendDataLog(SendKeyDeletes, GetTableNo(), 0, 0)};
    return document->SendDataNow(IDocument::kDataType, showResult, requests, nullptr) == 0;
}

bool CNutritionTb::QueueKeyDelete(std::uint32_t key, bool showResult)
{
    return !NutritionInUse(GetRoles().rules) || CDBComTb::QueueKeyDelete(key, showResult);
}

bool CNutritionTb::QueueDeletedKey(std::uint32_t key, bool showResult)
{
    return !NutritionInUse(GetRoles().rules) || CDBComTb::QueueDeletedKey(key, showResult);
}

bool CNutritionTb::QueueKeySend(std::uint32_t key, bool showResult)
{
    return !NutritionInUse(GetRoles().rules) || CDBComTb::QueueKeySend(key, showResult);
}

bool CNutritionTb::QueueRangeSend(std::uint32_t from, std::uint32_t to, bool showResult)
{
    return !NutritionInUse(GetRoles().rules) || CDBComTb::QueueRangeSend(from, to, showResult);
}

std::string CNutritionTb::GetPanelText(std::uint16_t family, std::uint32_t key) const
{
    constexpr std::size_t kPanelRoom = 4096;
    const auto* row = dynamic_cast<const CNutrPanelRec*>(FindRecord(key));
    if (!row) return {};
    const std::string panel = BuildNutritionPanel(family, key, row->GetValues(), kPanelRoom, PanelFontCode(GetRoles().Text()));
    // The panel is built with 4096 bytes of room and then its family prefix is dropped. The min
    // keeps substr in range when the built text is shorter than the prefix.
    return panel.substr(std::min(panel.size(), NutritionPanelPrefixLength(family, key)));
}

bool CNutritionTb::IsHeldBack(std::uint32_t key) const
{
    // Only applies when the active/inactive function is switched on in the setup.
    return GetRoles().Setup().m_pluActiveInactive != 0 && IsInactivePlu(*this, key);
}

bool CNutritionTb::EncodeRecord(const BuildLock&, const CLinkScaleSettings& scale, const CDBRecord& record,
                                ScaleRecordOut& out)
{
    // The output is reset first, so a false return leaves no record from an earlier call.
    out.refusedField = {};
    ClearScaleRecordOut(out);
    const auto* row = dynamic_cast<const CNutritionRowBase*>(&record);
    const std::uint32_t key = record.GetKey();
    if (!row || IsHeldBack(key)) return false;
    const std::uint16_t market = GetRoles().Setup().m_market;
    const std::uint16_t family = RecordFamily(GetRoles(), scale);
    const auto* panel = dynamic_cast<const CNutrPanelRec*>(row);
    const auto* standard = dynamic_cast<const CNutritionRec*>(row);

    if (panel) {
        // The panel goes to the families that print it; families 6 and 8 take only the standard and
        // custom bodies, which a panel row does not have.
        const bool printsPanel = family <= 2 || family == 4 || IsCsvFamily(family);
        // Panel rows are sent only to families 0, 1, 2 and 4 and to the CSV families; any other
        // family gets nothing.
        if (!printsPanel) return false;
        const bool csv = IsCsvFamily(family);
        // Non-CSV families take the text code with no header. CSV families 10 and 12 take their
        // own panel code, and the other CSV families take the general panel code, both with the
        // long header.
        const std::uint16_t code = !csv                           ? kNutritionTextCode
                                   : family == 10 || family == 12 ? kPanelCodeFamilies10And12
                                                                  : kPanelCode;
        return BuildScaleRecord(out, csv ? HeaderKind::Long : HeaderKind::None, code, [&](RecordFields& f) {
            // The panel is limited to the room left in the buffer after the header.
            const std::string text = BuildNutritionPanel(family, key, panel->GetValues(), f.Rest().size(), PanelFontCode(GetRoles().Text()));
            f.Text(text);
        });
    }
    if (!standard) return false;
    // The switch uses RecordFamily, so case 5 is reached only in the Hong Kong market.
    switch (family) {
    case 0:
    case 2:
    case 4:
        return BuildScaleRecord(out, HeaderKind::None, kNutritionTextCode, [&](RecordFields& f) {
            const std::size_t start = f.Position();
            WriteNutritionRecord({NutritionForm::Text, market}, key, *standard, f);
            // National characters are converted only when writing succeeded, and only in the body
            // bytes written after start. DecodeRecordOther converts them back before parsing.
            if (f.Ok()) TranslateNationalBytes(f.WrittenSince(start), market, true);
        });
    case 5:
        return BuildScaleRecord(out, HeaderKind::None, kNutritionTextCode, [&](RecordFields& f) {
            const std::size_t start = f.Position();
            WriteCustomNutrition(CustomNutritionForm::Text, key, standard->GetValues(),
                                 CustomFields(GetRoles().Fields()), f);
            if (f.Ok()) TranslateNationalBytes(f.WrittenSince(start), market, true);
        });
    case 6:
    case 8:
        return BuildScaleRecord(out, HeaderKind::Short, kNutritionBinaryCode, [&](RecordFields& f) {
            // In Hong Kong, binary families receive the custom body; in every other market they
            // receive the standard binary record.
            if (market == MarketHongKong)
                WriteCustomNutrition(CustomNutritionForm::Binary, key, standard->GetValues(),
                                     CustomFields(GetRoles().Fields()), f);
            else
                WriteNutritionRecord({NutritionForm::Binary, market}, key, *standard, f);
        });
    case 9:
    case 10:
    case 11:
    case 12:
        return BuildScaleRecord(out, HeaderKind::Long, kNutritionCsvCode, [&](RecordFields& f) {
            // Outside the USA the CSV families receive the custom body, and the code is the same
            // for every family from 9 to 12.
            if (market != MarketUsa)
                return WriteCustomNutrition(CustomNutritionForm::Csv, key, standard->GetValues(),
                                            CustomFields(GetRoles().Fields()), f);
            // Families 10 and 12 take quoted CSV; DecodeCsv makes the same choice when reading.
            const bool quoted = family == 10 || family == 12;
            WriteNutritionRecord({quoted ? NutritionForm::QuotedCsv : NutritionForm::Csv, market}, key, *standard, f);
        });
    default: return false;  // families 1 (without the panel), 3 and 7 take none
    }
}

bool CNutritionTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings& scale, std::uint32_t key,
                                   ScaleRecordOut& out)
{
    out.refusedField = {};
    ClearScaleRecordOut(out);
    // This is the scale's own family, without RecordFamily's remapping of 5 to 0.
    const std::uint16_t family = GetRoles().FamilyOf(scale);
    const bool ausNz = IsAusNzNutrition(GetRoles().Setup());
    RecordFields fields(out.buffer);
    switch (family) {
    case 1:
        // Family 1 gets a key record only under the Australia/New Zealand test. It then uses the
        // plain "24" prefix, while families 0, 4 and 5 use "2402" under that test.
        if (!ausNz) return false;
        [[fallthrough]];
    case 0:
    case 4:
    case 5:
        fields.Text(ausNz && family != 1 ? "2402" : "24");
        // The key is written as 6 decimal digits.
        fields.Decimal("Nutrition_No", key, 6);
        return FinishScaleRecord(fields, kNutritionKeyCode, out);
    case 6:
    case 8:
        // The key is written as 8 BCD digits.
        fields.Bcd("Nutrition_No", key, 8);
        return FinishScaleRecord(fields, kNutritionBinaryKeyCode, out);
    case 9:
    case 10:
    case 11:
    case 12: {
        std::uint16_t code = kNutritionCsvKeyCode;
        // Under the Australia/New Zealand test, family 10 takes 5 and families 9, 11 and 12 take
        // 44; otherwise every CSV family takes the standard key code.
        if (ausNz) code = family == 10 ? 5 : 44;
        return EncodeCsvKeyRecord(key, code, out);
    }
    default: return false;  // families 2, 3 and 7 have none: an empty record would reach the scale
    }
}

bool CNutritionTb::StoreStandard(std::uint32_t key, const std::function<void(CNutritionRec&)>& fill, bool keepExisting)
{
    // An existing panel row is never overwritten with standard values.
    if (const CDBRecord* present = FindRecord(key); present && !dynamic_cast<const CNutritionRec*>(present)) return false;
    // Under the panel layout, standard values can update an existing standard row but cannot
    // create a new one, since CreateRecord would make a panel row.
    if (IsPanelLayout() && !FindRecord(key)) return false;
    return StoreReceivedRow(
        *this, key,
        [&](CDBRecord& record) -> std::uint16_t {
            // fill receives the stored row, or a new default row when the key is new. The full
            // 512-byte size is returned as the stored length.
            fill(dynamic_cast<CNutritionRec&>(record));
            return CNutritionRowBase::kSize;
        },
        keepExisting);
}

bool CNutritionTb::StorePanel(std::uint32_t key, const PanelNutrition& panel)
{
    // StorePanel applies the same layout checks with the layouts reversed: an existing standard
    // row is refused, and outside the panel layout no new panel row is created.
    if (const CDBRecord* present = FindRecord(key); present && !dynamic_cast<const CNutrPanelRec*>(present)) return false;
    if (!IsPanelLayout() && !FindRecord(key)) return false;
    return StoreReceivedRow(*this, key, [&](CDBRecord& record) -> std::uint16_t {
        // The panel is copied so the caller's values stay unchanged, and plu is set to the key so
        // the row's PLU field matches the key it is stored under.
        PanelNutrition values = panel;
        values.plu = key;
        dynamic_cast<CNutrPanelRec&>(record).SetValues(values);
        return CNutritionRowBase::kSize;
    });
}

bool CNutritionTb::DecodePanelRecord(std::uint16_t family, std::span<const std::uint8_t> data)
{
    // The key is read from the family's prefix. An unreadable key fails, while an out-of-range key
    // is skipped with success.
    const std::optional<std::uint32_t> key = ReadNutritionPanelKey(family, data);
    if (!key) return false;
    if (!InKeys(*key)) return true;
    const auto lock = LockRecordBuild();
    // The lines start after the prefix, whose length depends on both the family and the key.
    return StorePanel(*key, ReadNutritionPanelLines(data.subspan(NutritionPanelPrefixLength(family, *key))));
}

bool CNutritionTb::DecodeBinary(std::uint32_t key, std::span<const std::uint8_t> body,
                                std::span<const std::uint8_t> record, bool file)
{
    if (!InKeys(key)) return true;
    const auto lock = LockRecordBuild();
    // Under the panel layout, the body after the key is read as panel lines.
    if (IsPanelLayout()) return StorePanel(key, ReadNutritionPanelLines(body));
    if (GetRoles().Setup().m_market == MarketHongKong) {
        return StoreStandard(key, [&](CNutritionRec& row) {
            // The stored row is read first so that fields the custom body does not carry keep
            // their stored values.
            StandardNutrition values = row.GetValues();
            (void)ReadCustomNutrition(CustomNutritionForm::Binary, body, CustomFields(GetRoles().Fields()), values);
            values.plu = key;
            row.SetValues(values);
        });
    }
    const NutritionRecordSite site{file ? NutritionForm::File : NutritionForm::Binary, GetRoles().Setup().m_market};
    return StoreStandard(key, [&](CNutritionRec& row) {
        (void)ReadNutritionRecord(site, record, row);
        StandardNutrition values = row.GetValues();
        values.plu = key;
        row.SetValues(values);
    });
}

bool CNutritionTb::DecodeRecordType6or8(const CLinkScaleSettings&, std::span<const std::uint8_t> data)
{
    std::uint32_t key = 0;
    // Fewer than four bytes, or bytes that do not unpack as 8 BCD digits, fail the record.
    if (data.size() < kBinaryKeySize || !UnpackBcdLong(key, data.first(kBinaryKeySize), 8)) return false;
    return DecodeBinary(key, data.subspan(kBinaryKeySize), data, false);
}

bool CNutritionTb::DecodeLumenRecord(std::uint16_t family, std::span<const std::uint8_t> data)
{
    // Only families 6, 7 and 8 are accepted here.
    if (family < 6 || family > 8) return false;
    // A panel goes to the file link as it goes to a scale: with the family's prefix.
    if (IsPanelLayout()) return DecodePanelRecord(family, data);
    std::uint32_t key = 0;
    if (data.size() < kFileKeySize || !UnpackBcdLong(key, data.first(kFileKeySize), 6)) return false;
    return DecodeBinary(key, data.subspan(kFileKeySize), data, true);
}

bool CNutritionTb::EncodeLumenRecord(std::uint16_t family, std::uint32_t key, std::span<std::uint8_t> buffer,
                                     std::uint16_t& length)
{
    length = 0;
    const CNutritionRowBase* row = FindNutrition(key);
    if (!row) return false;
    RecordFields fields(buffer);
    if (const auto* panel = dynamic_cast<const CNutrPanelRec*>(row)) {
        fields.Text(BuildNutritionPanel(family, key, panel->GetValues(), buffer.size(), PanelFontCode(GetRoles().Text())));
    } else {
        WriteNutritionRecord({NutritionForm::File, GetRoles().Setup().m_market}, key,
                             dynamic_cast<const CNutritionRec&>(*row), fields);
    }
    // Fails, leaving length at 0, when writing overran the buffer or the length does not fit in 16
    // bits.
    if (!fields.Ok() || fields.Position() > 0xFFFF) return false;
    length = static_cast<std::uint16_t>(fields.Position());
    return true;
}

bool CNutritionTb::DecodeCsv(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    const std::uint16_t family = GetRoles().FamilyOf(scale);
    const std::uint16_t market = GetRoles().Setup().m_market;
    const NutritionForm form = family == 10 || family == 12 ? NutritionForm::QuotedCsv : NutritionForm::Csv;
    const std::optional<std::uint32_t> key = ReadNutritionKey({form, market}, data);
    if (!key) return false;
    if (!InKeys(*key)) return true;
    const auto lock = LockRecordBuild();
    // In the USA the standard CSV reader is used in either layout. Under the panel layout
    // StoreStandard refuses new keys, so only existing standard rows are updated.
    if (market == MarketUsa) {
        return StoreStandard(*key, [&](CNutritionRec& row) {
            (void)ReadNutritionRecord({form, market}, data, row);
        });
    }
    if (IsPanelLayout()) {
        // The panel is the quoted field after the key.
        std::vector<char> text(data.begin(), std::ranges::find(data, 0));
        text.push_back('\0');
        std::size_t position = 0;
        CsvFieldReader reader(std::span<char>(text).first(text.size() - 1), position, {});
        reader.Skip();
        std::string field;
        (void)CsvReadText(reader.Buffer(), position, text.size(), field, {});
        const std::optional<PanelNutrition> panel = ReadNutritionPanelCsv(field);
        // A panel field that cannot be parsed is passed over with success.
        return !panel || StorePanel(*key, *panel);
    }
    return StoreStandard(*key, [&](CNutritionRec& row) {
        StandardNutrition values = row.GetValues();
        (void)ReadCustomNutrition(CustomNutritionForm::Csv, data, CustomFields(GetRoles().Fields()), values);
        values.plu = *key;
        row.SetValues(values);
    });
}

bool CNutritionTb::DecodeRecordType9(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    return DecodeCsv(scale, data);
}

bool CNutritionTb::DecodeRecordOther(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    // The record is copied because converting national characters back rewrites its bytes before
    // any parsing.
    std::vector<std::uint8_t> record(data.begin(), data.end());
    const std::uint16_t market = GetRoles().Setup().m_market;
    TranslateNationalBytes(record, market, false);
    if (IsPanelLayout()) return DecodePanelRecord(RecordFamily(GetRoles(), scale), record);
    if (GetRoles().rules.UsesCustomNutrition()) {
        StandardNutrition values;
        const auto fields = CustomFields(GetRoles().Fields());
        // This first parse only needs the key, so the values go into a scratch object. The parse
        // inside fill is repeated on the stored row so that fields the record does not carry are
        // kept.
        const std::optional<std::uint32_t> key = ReadCustomNutrition(CustomNutritionForm::Text, record, fields, values);
        if (!key) return false;
        if (!InKeys(*key)) return true;
        const auto lock = LockRecordBuild();
        return StoreStandard(*key, [&](CNutritionRec& row) {
            StandardNutrition stored = row.GetValues();
            (void)ReadCustomNutrition(CustomNutritionForm::Text, record, fields, stored);
            stored.plu = *key;
            row.SetValues(stored);
        });
    }
    const NutritionRecordSite site{NutritionForm::Text, market};
    const std::optional<std::uint32_t> key = ReadNutritionKey(site, record);
    if (!key) return false;
    if (!InKeys(*key)) return true;
    const auto lock = LockRecordBuild();
    return StoreStandard(*key, [&](CNutritionRec& row) {
        (void)ReadNutritionRecord(site, record, row);
    });
}

std::size_t CNutritionTb::EncodeItemRecord(const CDBRecord& record, std::span<std::uint8_t> buffer)
{
    const auto* row = dynamic_cast<const CNutritionRec*>(&record);
    // A buffer shorter than 89 bytes, or a panel row, yields 0 bytes.
    if (!row || buffer.size() < kDataSaveSize) return 0;
    std::ranges::fill(buffer.first(kDataSaveSize), std::uint8_t{0});
    RecordFields fields(buffer);
    WriteNutritionRecord({NutritionForm::DataSave, GetRoles().Setup().m_market}, record.GetKey(), *row, fields);
    // 0 is also returned when the writer overran the buffer.
    return fields.Ok() ? fields.Position() : 0;
}

bool CNutritionTb::DecodeItemRecord(std::span<const std::uint8_t> record)
{
    if (record.size() < kDataSaveSize) return false;
    const NutritionRecordSite site{NutritionForm::DataSave, GetRoles().Setup().m_market};
    const std::optional<std::uint32_t> key = ReadNutritionKey(site, record);
    if (!key) return false;
    // Panel rows have no standard fields to take the record.
    if (!InKeys(*key) || IsPanelLayout()) return true;
    // A setting of 0 keeps the stored rows unchanged, so only keys the table lacks are added.
    const bool keep = GetRoles().Setup().m_overwriteExisting == 0;
    const auto lock = LockRecordBuild();
    return StoreStandard(
        *key,
        [&](CNutritionRec& row) {
            (void)ReadNutritionRecord(site, record, row);
        },
        keep);
}

}  // namespace varnel
