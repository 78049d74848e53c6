/*
 * Converts store name and address rows to and from the scales' record forms and the data-save item
 * form. The scale's family chooses the form. Families 0 to 5 get a text record, and 1 to 3 take
 * its narrow variant. Families 6 and 8 get a binary record with a short header, and 7 is handled
 * only by the Lumen methods. Key records exist only for families 0, 1, 4, 5, 6 and 8. Every writer
 * goes through WriteStoreRecord with a site carrying the text rules, whether a series number is
 * set, and the byte order. Every reader hands the number from ReadStoreNumber, together with a
 * fill of the row, to StoreReceivedNumber.
 */
#include "scaledata/StoreNameTb.h"

#include "db/store/MdbTableDef.h"
#include "db/text/NationalChars.h"
#include "scaledata/MessageEncoding.h"
#include "scaledata/ReceivedRows.h"
#include "scaledata/StoreNameRecords.h"

namespace varnel {
namespace {

constexpr std::uint16_t kStoreTextCode = 34;
constexpr std::uint16_t kStoreBinaryCode = 31;
constexpr std::uint16_t kStoreTextKeyCode = 23;
constexpr std::uint16_t kStoreBinaryKeyCode = 1;
constexpr std::size_t kDataSaveRecordSize = 89;

// bigEndian stays false except on the Lumen paths: decoding families 6 and 8, and every Lumen
// encode. Decoding family 7 keeps false.
StoreRecordSite StoreSiteOf(const ScaleDataRoles& roles, bool bigEndian = false)
{
    return {roles.Text(), roles.Setup().m_seriesNumber != 0, bigEndian};
}

// Families 0 through 5 take the text record in EncodeRecord; any higher family falls through to
// the binary check.
bool IsTextFamily(std::uint16_t family) { return family <= 5; }

}  // namespace

CStoreNameRec* CStoreNameTb::FindStore(std::uint32_t number) const { return FindRow(number); }

void CStoreNameTb::CreateTableDef(MdbTableDef& definition) const
{
    CObjDBTable::CreateTableDef(definition);
    DeclareTextWidth(*this, definition, "Name", store_name_columns::kDeclaredTextWidth);
    DeclareTextWidth(*this, definition, "Address", store_name_columns::kDeclaredTextWidth);
}

std::uint32_t CStoreNameTb::GetMaxKey() const { return GetRoles().Setup().m_maxStoreNo; }

bool CStoreNameTb::EncodeRecord(const BuildLock&, const CLinkScaleSettings& scale, const CDBRecord& record,
                                ScaleRecordOut& out)
{
    ClearScaleRecordOut(out);
    const CStoreNameRec* row = AsRow(record);
    const std::uint32_t key = record.GetKey();
    const std::uint16_t family = GetRoles().FamilyOf(scale);
    if (!row) return false;
    const StoreRecordSite site = StoreSiteOf(GetRoles());
    if (IsTextFamily(family)) {
        // Text records only accept keys from 1 to kTextFamilyStores; key 0 or a larger key
        // produces no record and returns false.
        if (key < 1 || key > kTextFamilyStores) return false;
        const bool narrow = family >= 1 && family <= 3;
        return BuildScaleRecord(out, HeaderKind::None, kStoreTextCode, [&](RecordFields& f) {
            WriteStoreRecord(narrow ? StoreForm::Narrow : StoreForm::Text, site, key, *row, f);
            // Only the wide text families (0, 4 and 5) translate national bytes, over everything
            // written from position 0, and only when the writes fit (Ok). The terminator follows
            // in both variants.
            if (!narrow && f.Ok()) TranslateNationalBytes(f.WrittenSince(0), site.rules.market, true);
            f.Terminate();
        });
    }
    // Beyond the text families, only 6 and 8 are encoded here; family 7 and every other family
    // return false with out cleared.
    if (family != 6 && family != 8) return false;
    return BuildScaleRecord(out, HeaderKind::Short, kStoreBinaryCode,
                            [&](RecordFields& f) { WriteStoreRecord(StoreForm::Binary, site, key, *row, f); });
}

bool CStoreNameTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings& scale, std::uint32_t key,
                                   ScaleRecordOut& out)
{
    ClearScaleRecordOut(out);
    const std::uint16_t family = GetRoles().FamilyOf(scale);
    if (family == 6 || family == 8)
        return BuildScaleRecord(out, HeaderKind::None, kStoreBinaryKeyCode,
                                [key](RecordFields& f) { f.Bcd("Store_No", key, 4); });
    if (family != 0 && family != 1 && family != 4 && family != 5) return false;
    const bool usa = GetRoles().Setup().m_market == MarketUsa;
    return BuildScaleRecord(out, HeaderKind::None, kStoreTextKeyCode, [&](RecordFields& f) {
        // The text key record begins with a fixed prefix, which is shorter for the USA market,
        // then the number at width 2, then the terminator.
        f.Text(usa ? "23" : "2302");
        f.Decimal("Store_No", key, 2);
        f.Terminate();
    });
}

bool CStoreNameTb::StoreReceived(StoreForm form, const StoreRecordSite& site, std::span<const std::uint8_t> data,
                                 bool keepExisting)
{
    // keepExisting passes straight through: every scale path gives false, and only the data-save
    // path derives it from the overwrite setting.
    return StoreReceivedNumber(
        *this, ReadStoreNumber(form, data),
        [&](CDBRecord& record) -> std::uint16_t {
            // A dynamic_cast to a reference throws std::bad_cast when the record handed over is
            // not a CStoreNameRec.
            ReadStoreRecord(form, site, data, dynamic_cast<CStoreNameRec&>(record));
            return CStoreNameRec::kSize;
        },
        keepExisting);
}

bool CStoreNameTb::DecodeRecordType6or8(const CLinkScaleSettings&, std::span<const std::uint8_t> data)
{
    return StoreReceived(StoreForm::Binary, StoreSiteOf(GetRoles()), data, false);
}

bool CStoreNameTb::DecodeLumenRecord(std::uint16_t family, std::span<const std::uint8_t> data)
{
    if (family == 7) return StoreReceived(StoreForm::Lumen, StoreSiteOf(GetRoles()), data, false);
    if (family == 6 || family == 8) return StoreReceived(StoreForm::Binary, StoreSiteOf(GetRoles(), true), data, false);
    return false;
}

bool CStoreNameTb::EncodeLumenRecord(std::uint16_t family, std::uint32_t key, std::span<std::uint8_t> buffer,
                                     std::uint16_t& length)
{
    // length is zeroed first, so every false return leaves it at 0.
    length = 0;
    const CStoreNameRec* row = FindStore(key);
    // Only families 6 to 8 are accepted: 7 writes the Lumen form and 6 and 8 the binary form, both
    // big-endian.
    if (!row || family < 6 || family > 8) return false;
    RecordFields f(buffer);
    WriteStoreRecord(family == 7 ? StoreForm::Lumen : StoreForm::Binary, StoreSiteOf(GetRoles(), true), key, *row, f);
    if (!f.Ok()) return false;
    // The write position after the last field is the record length, narrowed to 16 bits.
    length = static_cast<std::uint16_t>(f.Position());
    return true;
}

std::size_t CStoreNameTb::EncodeItemRecord(const CDBRecord& record, std::span<std::uint8_t> buffer)
{
    const CStoreNameRec* row = AsRow(record);
    if (!row) return 0;
    RecordFields f(buffer);
    WriteStoreRecord(StoreForm::DataSave, StoreSiteOf(GetRoles()), record.GetKey(), *row, f);
    // 0 stands for both a record that is not a store name row and writes that did not fit (Ok
    // false).
    return f.Ok() ? f.Position() : 0;
}

bool CStoreNameTb::DecodeItemRecord(std::span<const std::uint8_t> record)
{
    // An item shorter than 89 bytes is refused before reading. With m_overwriteExisting at 0,
    // existing rows are kept (keepExisting true).
    if (record.size() < kDataSaveRecordSize) return false;
    const bool overwrite = GetRoles().Setup().m_overwriteExisting != 0;
    return StoreReceived(StoreForm::DataSave, StoreSiteOf(GetRoles()), record, !overwrite);
}

}  // namespace varnel
