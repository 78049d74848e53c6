/*
 * Reads and writes department and group name rows. The kind is held in m_kind and added to the
 * record codes, so both kinds share one layout. Names go to scales only in CSV families and are
 * encoded from the MsgData column. Received CSV records are decoded and stored through
 * StoreReceivedMessage. The list description skips the name's three-byte opening and takes the
 * opening's third byte as the font.
 */
#include "scaledata/RuxDeptTb.h"

#include "scaledata/CsvFamilies.h"
#include "scaledata/MessageEncoding.h"

namespace varnel {
namespace {

constexpr auto kRuxDeptName = AsText(FindColumn(ruxdept_columns::kColumns, "MsgData"));
constexpr std::size_t kScaleNameMax = 28;
// A record code per kind: kind 2, for example, sends code 1017 here and key code 17 below.
constexpr std::uint16_t kRuxDeptCode = 1015;    // + kind
constexpr std::uint16_t kRuxDeptKeyCode = 15;   // + kind
constexpr std::size_t kRuxDeptOpeningCode = 3;


}  // namespace

std::string_view CRuxDeptRec::GetName() const { return Get(kRuxDeptName); }
// Names longer than kNameMax are cut to that length before they are stored.
void CRuxDeptRec::SetName(std::string_view name) { Set(kRuxDeptName, name.substr(0, std::min(name.size(), kNameMax))); }
// One byte more than the name, rounded up to a multiple of 4: a 10-byte name gives 11, stored as
// 12.
std::uint16_t CRuxDeptRec::CalcDataSize() const { return RoundUpTo4(1 + GetName().size()); }

CRuxDeptTb::CRuxDeptTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, const ScaleDataRoles& roles, std::uint32_t kind)
    : CScaleDataRowTb(tableNo, database, std::move(name), roles), m_kind(kind)
{
}

CRuxDeptRec* CRuxDeptTb::FindName(std::uint32_t number) const { return FindRow(number); }

bool CRuxDeptTb::EncodeRecord(const BuildLock&, const CLinkScaleSettings& scale, const CDBRecord& record,
                              ScaleRecordOut& out)
{
    // Cleared first so that a refused row leaves no bytes to send.
    out.length = 0;
    const CRuxDeptRec* row = AsRow(record);
    const std::uint16_t family = GetRoles().FamilyOf(scale);
    if (!row || !IsCsvFamily(family)) return false;
    return EncodeFormRecord(scale, MessageForm::Csv, PlainRecordSite(GetRoles(), family), HeaderKind::Long,
                            static_cast<std::uint16_t>(kRuxDeptCode + m_kind), record.GetKey(), row->GetName(),
                            kScaleNameMax, out);
}

bool CRuxDeptTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings& scale, std::uint32_t key,
                                 ScaleRecordOut& out)
{
    out.length = 0;
    if (!IsCsvFamily(GetRoles().FamilyOf(scale))) return false;
    return EncodeCsvKeyRecord(key, static_cast<std::uint16_t>(kRuxDeptKeyCode + m_kind), out);
}

bool CRuxDeptTb::DecodeRecordType9(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    const MessageRecordSite site = PlainRecordSite(GetRoles(), GetRoles().FamilyOf(scale));
    const auto received = DecodeFormRecord(scale, MessageForm::Csv, site, data, CRuxDeptRec::kNameMax);
    return StoreReceivedMessage(*this, received, [](CDBRecord& record, const std::string& text) -> std::uint16_t {
        dynamic_cast<CRuxDeptRec&>(record).SetName(text);
        // Received rows are stored at the fixed row size, not at the CalcDataSize used for edited
        // rows.
        return CRuxDeptRec::kSize;
    });
}

std::optional<std::string_view> CRuxDeptTb::GetDescText(const CDBRecord& record) const
{
    const CRuxDeptRec* row = AsRow(record);
    return row ? std::optional(row->GetName()) : std::nullopt;
}

std::size_t CRuxDeptTb::GetDescLine(const CDBRecord& record, std::size_t, std::size_t maxLength,
                                    DescLine& line, const CharRule&) const
{
    line = DescLine{};
    const CRuxDeptRec* row = AsRow(record);
    const std::string_view name = row ? row->GetName() : std::string_view{};
    // A name shorter than the opening, or a zero maxLength, gives an empty line; the return is 0
    // in every case.
    if (name.size() < kRuxDeptOpeningCode || maxLength == 0) return 0;
    line.font = name[2];
    line.text = name.substr(kRuxDeptOpeningCode, std::min(name.size() - kRuxDeptOpeningCode, maxLength));
    return 0;
}

}  // namespace varnel
