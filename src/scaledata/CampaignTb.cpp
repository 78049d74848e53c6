/*
 * Stores campaigns as rows of table 10, with their lines in table 11 keyed from
 * FirstCampaignLineKey(campaign) plus the line's place. ShapeOf picks the record form, opening,
 * date layout and record code for a scale's family. EncodeRecord gathers a row and its lines
 * through RecordOf and writes them with WriteCampaignRecord. Every received or Data Save record
 * goes through ReadCampaignRecord to StoreReceived, which replaces the row and all its lines
 * inside one transaction and under the build lock. ConvertOldCampaigns turns table 5 records into
 * campaigns and deletes the ones it converted.
 */
#include "scaledata/CampaignTb.h"

#include "db/plu/PluDatabase.h"
#include "db/records/ScaleRecordOut.h"
#include "db/store/StoreTransaction.h"
#include "db/text/RecordHeader.h"
#include "platform/TextFormat.h"
#include "scaledata/MessageEncoding.h"
#include "scaledata/ReceivedRows.h"
#include "scaledata/ScaleDataMessages.h"

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

// Codes for the CSV families 9 to 12 and the binary family 8, for campaign records and for key
// records.
constexpr std::uint16_t kCsvCode = 1028;
constexpr std::uint16_t kBinaryCode = 20;
constexpr std::uint16_t kCsvKeyCode = 28;
constexpr std::uint16_t kBinaryKeyCode = 18;

// How a family takes a campaign record.
struct CampaignShape {
    CampaignForm form = CampaignForm::Text;
    CampaignRecordSite site;
    std::uint16_t code = 0;
    HeaderKind header = HeaderKind::None;
};

// Returns nullopt for family 2 in the USA and for any family not listed. For the text families 0
// to 3, the record code follows the opening: for example, family 0 in the USA with day-of-week
// campaigns gets Code33, DayOfWeek dates and code 33.
std::optional<CampaignShape> ShapeOf(std::uint16_t family, const CGeneralSetup& setup)
{
    CampaignShape shape;
    shape.site.family = family;
    shape.site.market = setup.m_market;
    CampaignRecordSite& site = shape.site;
    const bool ausNz = IsAusNzNutrition(setup);
    const bool dayOfWeek = setup.m_campaignDayOfWeek != 0;
    switch (family) {
    case 0:
    case 4:
    case 5:
        if (setup.m_market == MarketUsa) {
            site.opening = dayOfWeek ? CampaignOpening::Code33 : CampaignOpening::Code62;
            site.dates = dayOfWeek ? CampaignDates::DayOfWeek : CampaignDates::MonthDayYear;
        } else {
            site.opening = CampaignOpening::Code3302;
            const std::uint16_t m = setup.m_market;
            // Outside the USA, day-of-week campaigns win first. Then Thailand, China and Taiwan
            // get year-month-day, and otherwise AusNz nutrition decides between a short year and
            // month-day-year.
            if (dayOfWeek)
                site.dates = CampaignDates::DayOfWeek;
            else if (m == MarketThailand || m == MarketChina || m == MarketTaiwan)
                site.dates = CampaignDates::YearMonthDay;
            else
                site.dates = ausNz ? CampaignDates::ShortYear : CampaignDates::MonthDayYear;
        }
        shape.code = site.opening == CampaignOpening::Code62 ? 62 : 33;
        return shape;
    case 1:
        site.opening = ausNz ? CampaignOpening::Code62 : CampaignOpening::Code80;
        site.dates = CampaignDates::ShortYear;
        shape.code = ausNz ? 62 : 80;
        return shape;
    case 2:
        if (setup.m_market == MarketUsa) return std::nullopt;
        site.opening = CampaignOpening::Code33;
        site.numbered = false;
        site.dates = CampaignDates::ShortYear;
        shape.code = 33;
        return shape;
    case 3:
        site.opening = CampaignOpening::Code80;
        site.dates = CampaignDates::ShortYear;
        shape.code = 80;
        return shape;
    // For families 8 to 12 the site carries only the family and market set above.
    case 8: return CampaignShape{CampaignForm::Binary, site, kBinaryCode, HeaderKind::Short};
    case 9:
    case 11: return CampaignShape{CampaignForm::Csv, site, kCsvCode, HeaderKind::Long};
    case 10:
    case 12: return CampaignShape{CampaignForm::Mixed, site, kCsvCode, HeaderKind::Long};
    default: return std::nullopt;  // families 6 and 7 take no campaigns
    }
}

CampaignRecordSite ReadSite(const ScaleDataRoles& roles, std::uint16_t family)
{
    // Reading needs only the family and market; the rest of the site keeps its defaults.
    return {family, roles.Setup().m_market};
}

}  // namespace

CCampDataTb::CCampDataTb(std::uint16_t tableNo, CObjDatabase* database, std::string name)
    : CCompanionTb(tableNo, database, std::move(name), CCampaignTb::kTableNo)
{
}

std::unique_ptr<CDBRecord> CCampDataTb::CreateRecord(std::size_t size) { return MakeRowUpTo<CCampDataRec>(size); }

void CCampDataTb::BindColumns() { AddColumns(*this, campdata_columns::kColumns); }

CTable5Tb::CTable5Tb(std::uint16_t tableNo, CObjDatabase* database, std::string name)
    : CCompanionTb(tableNo, database, std::move(name), CCampaignTb::kTableNo)
{
}

std::unique_ptr<CDBRecord> CTable5Tb::CreateRecord(std::size_t size) { return MakeRowUpTo<CTable5Rec>(size); }

CCampaignRec* CCampaignTb::FindCampaign(std::uint32_t number) const { return FindRow(number); }

CObjDBTable* CCampaignTb::GetLineTable() const
{
    CObjDatabase* database = GetDatabase();
    // Null when the table has no database.
    return database ? database->GetOrCreateTable(kLineTableNo) : nullptr;
}

std::uint32_t CCampaignTb::GetMaxKey() const
{
    // For example, a "Max. Campaign No." of 300 gives 255.
    return std::min<std::uint32_t>(GetRoles().Setup().m_maxCampaignNo, kHighestCampaign);
}

std::vector<CCampDataRec*> CCampaignTb::GetCampaignLines(std::uint32_t campaign) const
{
    std::vector<CCampDataRec*> lines;
    const CObjDBTable* table = GetLineTable();
    if (!table) return lines;
    // The walk starts at the campaign's first key. It stops at the first record that is not a line
    // or that names another campaign.
    KeyCursor cursor = static_cast<KeyCursor>(FirstCampaignLineKey(campaign));
    while (auto* line = dynamic_cast<CCampDataRec*>(table->PeekNextRecord(cursor))) {
        if (line->GetCampaignNo() != campaign) break;
        lines.push_back(line);
    }
    return lines;
}

std::vector<const CCampDataRec*> CCampaignTb::GetCampaignPlus(std::uint32_t campaign) const
{
    const std::vector<CCampDataRec*> found = GetCampaignLines(campaign);
    std::vector<const CCampDataRec*> lines(found.begin(), found.end());
    // Stable, so lines of one PLU keep their key order.
    std::ranges::stable_sort(lines, {}, &CCampDataRec::GetPluNo);
    return lines;
}

bool CCampaignTb::DeleteCampaignPlus(std::uint32_t campaign)
{
    CObjDBTable* table = GetLineTable();
    if (!table) return true;
    std::vector<std::uint32_t> keys;
    // Walks the whole table from key 0, so lines lying outside the campaign's key range are found
    // too. Keys are collected before any delete, so the walk never runs over rows being removed.
    KeyCursor cursor = 0;
    while (const auto* line = dynamic_cast<const CCampDataRec*>(table->PeekNextRecord(cursor)))
        if (line->GetCampaignNo() == campaign) keys.push_back(line->GetKey());
    bool deleted = true;
    // Every key is tried even after a refusal. The result is false if any delete was refused.
    for (const std::uint32_t key : keys) deleted = table->DeleteKey(key) && deleted;
    return deleted;
}

bool CCampaignTb::AddCampaignLine(std::uint32_t campaign, std::size_t place, const CampaignLine& line)
{
    CObjDBTable* table = GetLineTable();
    // The sum is 64-bit, so a large place cannot wrap around. A place past the campaign's last key
    // is refused rather than taking a key of the next campaign.
    const std::uint64_t key = FirstCampaignLineKey(campaign) + place;
    if (!table || key > LastCampaignLineKey(campaign) || key > 0xFFFFFFFF) return false;
    auto row = std::make_unique<CCampDataRec>();
    row->SetCampaignNo(campaign);
    row->SetPluNo(line.plu);
    row->SetSalesMode(static_cast<std::uint16_t>(line.salesMode));
    row->SetPrice(line.price);
    row->SetOldPrice(line.oldPrice);
    return table->AddRecord(static_cast<std::uint32_t>(key), CCampDataRec::kSize, std::move(row));
}

CampaignRecord CCampaignTb::RecordOf(const CCampaignRec& row) const
{
    CampaignRecord record;
    record.number = row.GetKey();
    // A missing start or end date is sent as all zeros.
    record.start = row.GetStart().value_or(DateTimeParts{0, 0, 0, 0, 0, 0});
    record.end = row.GetEnd().value_or(DateTimeParts{0, 0, 0, 0, 0, 0});
    record.dayOfWeek = row.GetDayOfWeek();
    for (const CCampDataRec* line : GetCampaignPlus(row.GetKey()))
        record.lines.push_back({line->GetPluNo(), line->GetSalesMode(), line->GetPrice(), line->GetOldPrice()});
    return record;
}

bool CCampaignTb::EncodeRecord(const BuildLock&, const CLinkScaleSettings& scale, const CDBRecord& record,
                               ScaleRecordOut& out)
{
    // The output is cleared first, so a refused encode leaves no stale record behind.
    out.refusedField = {};
    ClearScaleRecordOut(out);
    const CCampaignRec* row = AsRow(record);
    const std::optional<CampaignShape> shape = ShapeOf(GetRoles().FamilyOf(scale), GetRoles().Setup());
    if (!row || !shape) return false;
    RecordFields fields(out.buffer);
    // Room for the header is zeroed before the body is written, then filled in once the body is in
    // place.
    if (shape->header != HeaderKind::None) fields.ZeroBytes(kRecordHeaderSize);
    WriteCampaignRecord(shape->form, shape->site, RecordOf(*row), fields);
    if (shape->header != HeaderKind::None)
        PutScaleRecordHeader(out, fields, shape->code, shape->header == HeaderKind::Short);
    return FinishScaleRecord(fields, shape->code, out);
}

bool CCampaignTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings& scale, std::uint32_t key,
                                  ScaleRecordOut& out)
{
    out.refusedField = {};
    ClearScaleRecordOut(out);
    const CGeneralSetup& setup = GetRoles().Setup();
    const std::uint16_t family = GetRoles().FamilyOf(scale);
    RecordFields fields(out.buffer);
    std::uint16_t code = 0;
    switch (family) {
    case 0:
    case 4:
    case 5:
    case 1: {
        // Families 0, 4 and 5 take the short code 22 in the USA, and family 1 takes it with AusNz
        // nutrition. Otherwise the key record opens with "1602" under code 16.
        const bool short22 = family == 1 ? IsAusNzNutrition(setup) : setup.m_market == MarketUsa;
        code = short22 ? 22 : 16;
        fields.Text(short22 ? "22" : "1602");
        fields.Decimal("Campaign_No", key, 2);
        break;
    }
    case 2:
        code = 16;
        fields.Text("16");
        fields.Decimal("Campaign_No", key, 2);
        break;
    case 3:
        code = 71;
        fields.Text("71");
        fields.Decimal("Campaign_No", key, 2);
        break;
    case 8:
        code = kBinaryKeyCode;
        fields.Bcd("Campaign_No", key, 2);
        break;
    case 9:
    case 10:
    case 11:
    // The CSV families encode their key records through a shared CSV writer.
    case 12: return EncodeCsvKeyRecord(key, kCsvKeyCode, out);
    default: return false;
    }
    return FinishScaleRecord(fields, code, out);
}

bool CCampaignTb::Decode(CampaignForm form, const CampaignRecordSite& site, std::span<const std::uint8_t> data)
{
    const std::optional<CampaignRecord> received = ReadCampaignRecord(form, site, data);
    return received && StoreReceived(*received, false);
}

bool CCampaignTb::DecodeRecordType9(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    return Decode(CampaignForm::Csv, ReadSite(GetRoles(), GetRoles().FamilyOf(scale)), data);
}

bool CCampaignTb::DecodeRecordType10to12(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    const std::uint16_t family = GetRoles().FamilyOf(scale);
    // Family 11 reads CSV, and families 10 and 12 read the mixed form, matching ShapeOf.
    return Decode(family == 11 ? CampaignForm::Csv : CampaignForm::Mixed, ReadSite(GetRoles(), family), data);
}

bool CCampaignTb::DecodeRecordType6or8(const CLinkScaleSettings& scale, std::span<const std::uint8_t> data)
{
    return Decode(CampaignForm::Binary, ReadSite(GetRoles(), GetRoles().FamilyOf(scale)), data);
}

bool CCampaignTb::DecodeLumenRecord(std::uint16_t family, std::span<const std::uint8_t> data)
{
    // Any family other than 8 is refused without reading.
    return family == 8 && Decode(CampaignForm::Binary, ReadSite(GetRoles(), family), data);
}

std::size_t CCampaignTb::EncodeItemRecord(const CDBRecord& record, std::span<std::uint8_t> buffer)
{
    const CCampaignRec* row = AsRow(record);
    if (!row) return 0;
    RecordFields fields(buffer);
    WriteCampaignRecord(CampaignForm::DataSave, {}, RecordOf(*row), fields);
    // Returns the number of bytes written. It returns 0 when the record is not a campaign or the
    // fields did not fit.
    return fields.Ok() ? fields.Position() : 0;
}

bool CCampaignTb::DecodeItemRecord(std::span<const std::uint8_t> record)
{
    const std::optional<CampaignRecord> received = ReadCampaignRecord(CampaignForm::DataSave, {}, record);
    // A held campaign is kept unless "overwrite existing" is set.
    return received && StoreReceived(*received, GetRoles().Setup().m_overwriteExisting == 0);
}

bool CCampaignTb::StoreReceived(const CampaignRecord& received, bool keepExisting)
{
    const std::uint32_t number = received.number;
    const std::optional<double> start = PartsToOleDate(received.start);
    const std::optional<double> end = PartsToOleDate(received.end);
    // Refuses numbers outside 1 to GetMaxKey, and dates that PartsToOleDate cannot convert.
    if (number < GetMinKey() || number > GetMaxKey() || !start || !end) return false;
    CObjDatabase* database = GetDatabase();
    if (!database) return false;
    if (keepExisting) {
        const BuildLock lock = LockRecordBuild();
        // A campaign already held counts as stored, with nothing changed.
        if (FindRecord(number)) return true;
    }
    // The row and its lines change together: one transaction in an ".mdb" database, opened before
    // the build lock, which a rolled-back operation takes to read the rows again.
    StoreTransaction operation(*database);
    bool stored = false;
    {
        const BuildLock lock = LockRecordBuild();
        const std::string name = FormatMessage(kMsgCampaignNumber, static_cast<long>(number));
        // StoreReceivedRow hands the row to this callback to be filled. The callback returns the
        // row's size.
        stored = StoreReceivedRow(*this, number, [&](CDBRecord& record) -> std::uint16_t {
            auto& row = dynamic_cast<CCampaignRec&>(record);
            row.SetName(name);
            row.SetStartValue(*start);
            row.SetEndValue(*end);
            return CCampaignRec::kSize;
        });
        // A line the store refuses fails the campaign: it is never reported stored without it.
        stored = stored && DeleteCampaignPlus(number);
        const std::uint32_t maxPlu = GetRoles().Setup().m_maxPluNo;
        for (std::size_t place = 0; stored && place < received.lines.size(); ++place)
            if (received.lines[place].plu <= maxPlu) stored = AddCampaignLine(number, place, received.lines[place]);
    }
    // The commit is reached only when the row and every line were stored.
    return stored && operation.Commit();
}

CCampaignRec* CCampaignTb::ConvertOldCampaign(const CTable5Rec& old)
{
    // The campaign and its lines come in one after another: a link builds it before them or after
    // them all.
    const BuildLock lock = LockRecordBuild();
    const std::uint32_t number = old.GetKey();
    // A campaign already held is returned as it is, with its lines untouched.
    if (CCampaignRec* held = FindCampaign(number)) return held;
    auto row = std::make_unique<CCampaignRec>();
    row->SetName(old.GetName());
    const auto dateOf = [](const CTable5Rec::When& when) {
        // Seconds are set to 0.
        return DateTimeParts{when.year, when.month, when.day, when.hour, when.minute, 0};
    };
    row->SetStart(dateOf(old.GetStart()));
    row->SetEnd(dateOf(old.GetEnd()));
    if (!AddRecord(number, CCampaignRec::kSize, std::move(row))) return nullptr;
    for (std::size_t i = 0; i < CTable5Rec::kLines; ++i) {
        const CTable5Rec::Line line = old.GetLine(i);
        // The first line with PLU 0 ends the old record's lines.
        if (line.plu == 0) break;
        // Old records carry no old price, so it is stored as 0.
        if (!AddCampaignLine(number, i, {line.plu, line.salesMode, line.price, 0})) {
            // Half a campaign would be sent as the whole one: the old record stays its one copy.
            // The clean-up after a refused write is best effort: the store refuses most of it alike.
            (void)DeleteCampaignPlus(number);
            (void)DeleteKey(number);
            return nullptr;
        }
    }
    // Returns the row as the table now holds it.
    return FindCampaign(number);
}

std::vector<std::uint32_t> ConvertOldCampaigns(CPluDatabase& database)
{
    CObjDBTable* old = database.GetTable(CCampaignTb::kOldTableNo);
    if (!old) return {};
    auto* campaigns = dynamic_cast<CCampaignTb*>(database.GetOrCreateTable(CCampaignTb::kTableNo));
    std::vector<std::uint32_t> converted;
    std::vector<std::uint32_t> kept;
    KeyCursor cursor = 0;
    while (const CDBRecord* record = old->PeekNextRecord(cursor)) {
        const auto* oldCampaign = dynamic_cast<const CTable5Rec*>(record);
        // A record that is not an old campaign, or a missing campaign table, leaves the record
        // kept.
        const bool made = campaigns && oldCampaign && campaigns->ConvertOldCampaign(*oldCampaign);
        (made ? converted : kept).push_back(record->GetKey());
    }
    // An old record that stays beside its campaign loses nothing; the next open no longer reads it.
    for (const std::uint32_t key : converted) (void)old->DeleteKey(key);
    return kept;
}

}  // namespace varnel
