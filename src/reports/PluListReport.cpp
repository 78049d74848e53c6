/*
 * Runs the PLU list report: Init asks for the PLU and department/group ranges, LoadData picks the
 * printed PLU, price master and nutrition fields, and BuildRows filters the PLUs in table order,
 * measures each one's block and may reorder by description. PaginatePage splits pages by those
 * block heights, DrawPage draws them, and ExportToText writes the same PLUs as comma-separated
 * lines. m_rows and m_blockRows are parallel lists, as are m_fields and m_priceFields, and
 * BuildRows must run again after any change to the range or options. The options in m_kept are
 * copied back to the context's list options after each setter, so they persist beyond this report.
 */
#include "reports/PluListReport.h"

#include "app/Vrn3Doc.h"
#include "db/plu/DBComTb.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/MainFrame.h"
#include "db/text/DescText.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "reports/ProdReportParts.h"
#include "reports/ReportMessages.h"
#include "reports/ReportSetupForm.h"
#include "reports/ReportTextExport.h"
#include "reports/ReportTextOrder.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/RuxPriceTb.h"
#include "settings/SettingsMessages.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>

namespace varnel {
namespace {

constexpr MessageId kMsgActiveOnly = 17579;
constexpr MessageId kMsgInactiveOnly = 17580;
constexpr MessageId kMsgActiveAndInactive = 17581;
constexpr std::uint16_t kAnyGroup = 0xFFFF;
// Document cache numbers of the extra message and coupon tables that Sources() reads.
constexpr std::uint16_t kExtraMessageTable = 4;
constexpr std::uint16_t kCouponTable = 8;
constexpr std::uint16_t kRuxFamily = 9;
// With the PLU's own price shown in the same row as price master 1, the price masters take exactly
// one row each.
constexpr std::size_t kPriceMasterRows = kRuxPriceTableCount;  // price master 1 in the PLU's own row
// Keeping the PLU's own price apart needs one row more than there are price master tables.
constexpr std::size_t kApartPriceMasterRows = kRuxPriceTableCount + 1;
constexpr const char* kNoPriceMaster = "-";
// Used instead of kDescriptionDigits for the description column when the ausNzNutrition setting is
// on.
constexpr int kWideDescriptionDigits = 70;

// The user field maps the scales on the links use, by the mix of families there.
std::vector<FieldDefMap> PrintedMaps(std::uint32_t ruxScaleMix)
{
    // A mix of 0 prints only the Plu map, 2 prints Plu2 and RuxPrice, 4 prints all three, and any
    // other value prints Plu and Plu2. LoadData keeps the first definition of each field number in
    // this order.
    switch (ruxScaleMix) {
    case 0: return {FieldDefMap::Plu};
    case 2: return {FieldDefMap::Plu2, FieldDefMap::RuxPrice};
    case 4: return {FieldDefMap::Plu, FieldDefMap::Plu2, FieldDefMap::RuxPrice};
    default: return {FieldDefMap::Plu, FieldDefMap::Plu2};
    }
}

// Bit 0 of the control flag clear means active, so a flag of 1 or 3 marks the PLU inactive.
bool IsActive(const CPluDefRec& row) { return (row.Get(PluCol::CtrlFlag) & 1) == 0; }

// A field with a value list is drawn as text even if its type is numeric; only list-less, non-text
// fields align right.
bool IsNumberCell(const CLabProp& field) { return field.m_values.empty() && GetPluFieldType(field) != FieldText; }

void AppendQuoted(std::string& text, std::string_view line) { text.append("\"").append(line).append("\""); }

// The export's continuation texts of a PLU: its further description lines in full mode, then its
// extra message and coupon lines, each quoted, then its nutrition values as name=value.
std::size_t ContinuationLineCount(const PluListBlock& block, bool fullText)
{
    // The first description line goes on the PLU's own line, so only the lines after it count,
    // which relies on the description never being empty.
    return (fullText ? block.description.size() - 1 : 0) + block.message.size() + block.coupon.size() +
           block.nutrition.size();
}

void AppendContinuationLine(std::string& text, const PluListBlock& block, bool fullText, std::size_t n)
{
    const std::size_t descLines = fullText ? block.description.size() - 1 : 0;
    if (n < descLines) return AppendQuoted(text, block.description[n + 1]);
    n -= descLines;
    if (n < block.message.size()) return AppendQuoted(text, block.message[n]);
    n -= block.message.size();
    if (n < block.coupon.size()) return AppendQuoted(text, block.coupon[n]);
    n -= block.coupon.size();
    // Whatever remains of n indexes the nutrition values; callers keep n below
    // ContinuationLineCount, so it stays in range.
    const auto& [name, value] = block.nutrition[n];
    text.append(name).append("=").append(value);
}

// The export lines of each row of the list, kept as they are made in another order: side by side in
// blocks that never grow, so that no line is copied twice nor memory claimed twice over.
class LinesByRow {
public:
    // Every row gets a place up front, because rows are kept in number order, not list order.
    explicit LinesByRow(std::size_t rows) : m_places(rows) {}

    void Keep(std::size_t row, std::string_view lines)
    {
        // A new block is started whenever the current one lacks the spare capacity, so appending
        // never reallocates and earlier offsets stay valid. Text longer than kBlockBytes gets a
        // block of exactly its own size.
        if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < lines.size()) {
            m_blocks.emplace_back().reserve(std::max(kBlockBytes, lines.size()));
        }
        std::string& block = m_blocks.back();
        // The place records the block index, the offset and the length; Of rebuilds the view from
        // these on demand.
        m_places[row] = {m_blocks.size() - 1, block.size(), lines.size()};
        block += lines;
    }
    std::string_view Of(std::size_t row) const
    {
        const Place& place = m_places[row];
        return std::string_view(m_blocks[place.block]).substr(place.begin, place.length);
    }

private:
    static constexpr std::size_t kBlockBytes = ReportTextOut::kPieceBytes;
    struct Place {
        std::size_t block = 0;
        std::size_t begin = 0;
        std::size_t length = 0;
    };
    std::vector<std::string> m_blocks;
    std::vector<Place> m_places;
};

}  // namespace

CPluListReport::CPluListReport(ReportContext context) : CReportBase(std::move(context)) {}

bool CPluListReport::Init(std::uint32_t type)
{
    const CPluDefTb* plus = Document().GetPluTable();
    // Nothing to ask the ranges of.
    if (plus == nullptr || plus->GetRecordCount() == 0) {
        ShowMessage(kMsgNoDataInDatabase);
        return false;
    }
    const CDeptCodeList& departments = ChooseDeptCodes(m_ownDeptCodes);
    PluListQuery query;
    query.pluFrom = 1;
    query.pluTo = Settings().maxPluNo;
    // The key packs the department into the high 16 bits and the group into the low 16, as the
    // unpacking below shows. kAnyGroup as the group means no group bound at that end.
    query.deptGroupFrom = DeptGroupKey(departments.GetFirstDeptId(), kAnyGroup);
    // With no department codes, the upper department is kAnyGroup as well, so every department
    // passes.
    query.deptGroupTo = DeptGroupKey(departments.GetCount() > 0 ? departments.GetLastDeptId() : kAnyGroup, kAnyGroup);
    if (IProdQuerySetup* setup = Context().querySetup)
        if (!setup->RunPluList(departments, query)) return false;
    m_fromDept = static_cast<std::uint16_t>(query.deptGroupFrom >> 16);
    m_fromGroup = static_cast<std::uint16_t>(query.deptGroupFrom);
    m_toDept = static_cast<std::uint16_t>(query.deptGroupTo >> 16);
    m_toGroup = static_cast<std::uint16_t>(query.deptGroupTo);
    m_zone = Settings().priceZone;
    if (const ListReportOptions* kept = Context().listOptions) m_kept = *kept;
    // Nutrition stays off unless custom nutrition is enabled, whatever the kept options say.
    m_kept.nutrition = m_kept.nutrition && Settings().customNutrition;
    (void)CReportBase::Init(type);
    // Snaps the chosen range to existing PLUs and builds the rows.
    SetRange(query.pluFrom, query.pluTo);
    return true;
}

void CPluListReport::LoadData()
{
    m_fields.clear();
    const FieldDefSet definitions = CurrentFieldDefs();
    for (const FieldDefMap map : PrintedMaps(Settings().ruxScaleMix))
        for (const auto& [key, definition] : definitions.Map(map)) {
            // Fields that are not printed and the PLU code field are skipped; the PLU number has
            // its own column.
            if (!definition || definition->m_print == 0 || definition->m_fieldNo == plufield::kPluCode) continue;
            const std::uint16_t fieldNo = definition->m_fieldNo;
            // m_fields stays sorted by field number. A number already present, perhaps from an
            // earlier map, is not added again.
            const auto at = std::ranges::lower_bound(m_fields, fieldNo, {}, &CLabProp::m_fieldNo);
            if (at != m_fields.end() && at->m_fieldNo == fieldNo) continue;
            CLabProp& copy = *m_fields.insert(at, *definition);
            // The copy's width is the print width, so a value-list field is as wide as its longest
            // value text.
            copy.m_width = PrintWidthOf(copy);
        }
    m_priceFields.clear();
    for (const CLabProp& field : m_fields) {
        const CLabProp* priceField = MapPluFieldToRuxPrice(field, definitions);
        // One entry per field, in the same order, so m_priceFields[i] is the price master
        // counterpart of m_fields[i], or empty.
        m_priceFields.push_back(priceField != nullptr ? std::optional<CLabProp>(*priceField) : std::nullopt);
    }
    m_nutritionFields.clear();
    for (const auto& [key, definition] : definitions.Map(FieldDefMap::Nutrition))
        if (definition && definition->m_print != 0) m_nutritionFields.push_back(*definition);
    // The stable sort keeps definitions that share a number in map order.
    std::ranges::stable_sort(m_nutritionFields, {}, &CLabProp::m_fieldNo);
}

void CPluListReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    from = m_from;
    to = m_to;
}

void CPluListReport::SetRange(std::uint32_t from, std::uint32_t to)
{
    const CPluDefTb* plus = Document().GetPluTable();
    if (plus == nullptr) return;
    bool changed = false;
    if (from != m_from) {
        KeyCursor cursor = from;
        const CDBRecord* first = plus->PeekNextRecord(cursor);
        // The bound becomes the key of the record PeekNextRecord finds from `from`, or `from`
        // itself when it finds none. The upper bound below mirrors this with PeekPrevRecord.
        m_from = first != nullptr ? first->GetKey() : from;
        changed = true;
    }
    if (to != m_to) {
        KeyCursor cursor = to;
        const CDBRecord* last = plus->PeekPrevRecord(cursor);
        m_to = last != nullptr ? last->GetKey() : to;
        changed = true;
    }
    // Rows are rebuilt only when a bound moved, since a rebuild re-measures every PLU in range.
    if (changed) BuildRows();
}

bool CPluListReport::Passes(const CPluDefRec& row) const
{
    // The active or inactive option that matches the PLU must be on.
    if (!(IsActive(row) ? m_kept.active : m_kept.inactive)) return false;
    const std::uint16_t department = row.Get(PluCol::Dept);
    const std::uint16_t group = row.Get(PluCol::Group);
    if (department < m_fromDept || department > m_toDept) return false;
    // Group bounds apply only in the boundary departments. Example: from department 3 group 5 to
    // department 7 with any group rejects department 3 group 4, but passes department 5 group 1
    // and department 7 group 99.
    if (department == m_fromDept && m_fromGroup != kAnyGroup && group < m_fromGroup) return false;
    return !(department == m_toDept && m_toGroup != kAnyGroup && group > m_toGroup);
}

void CPluListReport::BuildRows()
{
    m_rows.clear();
    m_blockRows.clear();
    m_pages.Reset();
    m_pageCount = 0;
    const CPluDefTb* plus = Document().GetPluTable();
    if (plus == nullptr) return;
    // Each PLU's block is measured here, where the PLUs come in table order, rather than looked up
    // again page by page in print order.
    const PluListSources sources = Sources();
    const PluListOptions options = BlockOptions();
    TextSortKeys keys(CurrentTextRules().chars);
    std::string readable;
    bool found = false;
    std::uint32_t pluNo = 0;
    // The walk starts at the index position of m_from and ends at the first missing record or the
    // first number above m_to. Rows that fail the filter are skipped, not ended on.
    for (std::size_t position = plus->GetIndex().FindPosition(m_from, found);; ++position) {
        const CDBRecord* record = plus->GetRecordAt(position, pluNo);
        if (record == nullptr || pluNo > m_to) break;
        const CPluDefRec* row = AsPluRow(record);
        if (row == nullptr || !Passes(*row)) continue;
        m_rows.push_back(pluNo);
        // Sources() points the block at m_nutritionFields, so the nutrition fields LoadData
        // collected change the counted rows.
        m_blockRows.push_back(PluListRowCount(sources, *row, pluNo, options));
        if (m_kept.sortByNumber) continue;
        readable.clear();
        AppendReadableDescText(row->GetDesc(), readable);
        // Keys are added only for PLUs that passed, so key i belongs to m_rows[i].
        keys.Add(readable);
    }
    if (m_kept.sortByNumber) return;
    // The stable order keeps PLUs with equal descriptions in number order. Both parallel lists are
    // permuted alike.
    const std::vector<std::size_t> order = keys.StableOrder();
    std::vector<std::uint32_t> sorted(order.size());
    std::vector<std::size_t> sortedBlockRows(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted[i] = m_rows[order[i]];
        sortedBlockRows[i] = m_blockRows[order[i]];
    }
    m_rows = std::move(sorted);
    m_blockRows = std::move(sortedBlockRows);
}

void CPluListReport::ResetPages()
{
    BuildRows();
}

PluListOptions CPluListReport::BlockOptions() const
{
    // fullText comes from m_options; the extra lines come from the kept options.
    PluListOptions options = m_options;
    options.extraMsg = m_kept.extraMsg;
    options.coupon = m_kept.coupon;
    options.nutrition = m_kept.nutrition;
    // Each shown zone adds a row; with zones hidden, zoneRows is 0.
    options.zoneRows = ZonesShown() ? Settings().priceZones.size() : 0;
    if (ListsPriceMasters()) options.priceMasterRows = Settings().ownPriceApart ? kApartPriceMasterRows : kPriceMasterRows;
    return options;
}

PluListSources CPluListReport::Sources() const
{
    const CVrn3Doc& document = Document();
    PluListSources sources;
    sources.extraMessages = dynamic_cast<const CDBComTb*>(document.GetCachedTable(kExtraMessageTable));
    sources.coupons = dynamic_cast<const CDBComTb*>(document.GetCachedTable(kCouponTable));
    sources.nutrition = dynamic_cast<const CNutritionTb*>(document.GetCachedTable(CNutritionTb::kTableNo));
    sources.chars = CurrentTextRules().chars;
    sources.couponByPluNumber = Settings().ausNzNutrition;
    sources.nutritionFields = &m_nutritionFields;
    if (ListsPriceMasters())
        for (std::size_t table = 0; table < sources.priceMasters.size(); ++table)
            sources.priceMasters[table] = dynamic_cast<const CRuxPriceTb*>(
                document.GetCachedTable(static_cast<std::uint16_t>(kFirstRuxPriceTable + table)));
    return sources;
}

PageLayout CPluListReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // Page 0 starts a new pass, so the record count restarts there.
    if (page == 0) m_recordCount = 0;
    const PageLayout layout = m_pages.Paginate(page, rows, m_rows.size(), [this](std::size_t index) {
        // A block's height is its row count times the row height, as counted in BuildRows.
        return static_cast<int>(m_blockRows[index]) * m_rowHeight;
    });
    m_pageCount = m_pages.PageCount();
    // The end line sits a third of a row below the last page's bottom.
    m_lastPageBottom = m_pages.LastPageBottom() - m_rowHeight / 3;
    // Rows end is an index into m_rows, so the count is every PLU up to the end of this page.
    if (layout != PageLayout::Empty) m_recordCount = m_pages.RowsOf(page).end;
    return layout;
}

void CPluListReport::KeepOptions()
{
    if (ListReportOptions* kept = Context().listOptions) *kept = m_kept;
}

void CPluListReport::SetShowExtraMsg(bool show)
{
    m_kept.extraMsg = show;
    KeepOptions();
}

void CPluListReport::SetShowCoupon(bool show)
{
    m_kept.coupon = show;
    KeepOptions();
}

void CPluListReport::SetShowPriceZones(bool show)
{
    m_kept.priceZones = show;
    KeepOptions();
}

void CPluListReport::SetShowInactive(bool show)
{
    m_kept.inactive = show;
    KeepOptions();
}

void CPluListReport::SetShowActive(bool show)
{
    m_kept.active = show;
    KeepOptions();
}

void CPluListReport::SetShowNutrition(bool show)
{
    m_kept.nutrition = show && Settings().customNutrition;
    KeepOptions();
}

void CPluListReport::SetSortByNumber(bool byNumber)
{
    m_kept.sortByNumber = byNumber;
    KeepOptions();
}

bool CPluListReport::ListsPriceMasters() const
{
    // Price masters are listed only for the family numbered kRuxFamily, and only when not in
    // single-store mode; in that case the zone option is not offered.
    return Settings().defaultFamily == kRuxFamily && !Settings().singleStore;
}

bool CPluListReport::HasPriceZoneOption() const
{
    return !ListsPriceMasters();
}

void CPluListReport::LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body)
{
    int zoneWidth = 0;
    if (ZonesShown()) {
        // Wide enough for the zones' names too.
        zoneWidth = canvas.TextWidth(std::string(GetMessageText(kMsgPriceZoneLabel)) + " ");
        zoneWidth = std::max(zoneWidth, canvas.TextWidth(GetMessageText(kMsgDefaultZone)) + 80);
        for (const CPriceZone& zone : Settings().priceZones)
            zoneWidth = std::max(zoneWidth, canvas.TextWidth(zone.m_name) + 80);
    }
    // The description gets all the width it asks, and the fields that no longer fit are left out; only
    // a page too narrow for it and the zone column narrows it, so that both stay on the page.
    const int descriptionDigits = Settings().ausNzNutrition ? kWideDescriptionDigits : kDescriptionDigits;
    ReportRect room = body;
    // The zone column's width comes off the room given to the PLU columns, then is added after the
    // description column.
    room.right -= zoneWidth;
    LayoutPluColumns(canvas, digitWidth, room, descriptionDigits * digitWidth + 40);
    if (zoneWidth > 0) m_columns.push_back(m_columns.back() + zoneWidth);
    // Value columns are fitted to the whole body, and fields that no longer fit drop out through
    // m_columnCount.
    FitValueColumns(canvas, digitWidth, m_fields, body, m_columns, m_columnCount);
}

void CPluListReport::DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page,
                                        int pageBottom)
{
    DrawPluHeadings(canvas, body);
    // Headings sit 20 units above the body, one row high.
    const int top = body.top - 20;
    const int bottom = top - m_rowHeight;
    if (ZonesShown())
        canvas.DrawText({m_columns[1] + 20, top, m_columns[2], bottom}, GetMessageText(kMsgPriceZoneLabel),
                        TextAlign::Left);
    DrawValueTitles(canvas, m_fields, m_columns, FirstFieldColumn(), m_columnCount, top, m_rowHeight);
    DrawColumnLines(canvas, body, page, pageBottom);
}

bool CPluListReport::IsZoneField(std::uint16_t fieldNo) const
{
    return std::ranges::find(Settings().priceZoneFields, fieldNo) != Settings().priceZoneFields.end();
}

void CPluListReport::DrawFieldCells(IReportCanvas& canvas, const CPluDefRec& row, int top, bool zoneOnly,
                                    bool priceColumns) const
{
    const std::size_t first = FirstFieldColumn();
    const PriceDecimalRules rules = PriceDecimalRulesOf(CurrentGeneralSetup());
    for (std::size_t column = first; column < m_columnCount; ++column) {
        // Field columns start at FirstFieldColumn, so column minus first indexes m_fields. Each
        // cell is inset 40 units from its column lines.
        const CLabProp& field = m_fields[column - first];
        // The extra price fields show the price masters' values, never a PLU's own.
        if (IsRuxPriceField(field) || (zoneOnly && !IsZoneField(field.m_fieldNo))) continue;
        // Without priceColumns, fields that have a price master counterpart are left empty for
        // DrawPriceMasterCells to fill.
        if (!priceColumns && m_priceFields[column - first]) continue;
        canvas.DrawText({m_columns[column - 1] + 40, top, m_columns[column] - 40, top - m_rowHeight},
                        PluFieldText(field, row, rules, FieldTextUse::Page),
                        IsNumberCell(field) ? TextAlign::Right : TextAlign::Left);
    }
}

void CPluListReport::DrawPriceMasterCells(IReportCanvas& canvas, const CRuxPriceRec* record, int top) const
{
    const std::size_t first = FirstFieldColumn();
    for (std::size_t column = first; column < m_columnCount; ++column) {
        const std::optional<CLabProp>& priceField = m_priceFields[column - first];
        if (!priceField) continue;
        const ReportRect cell{m_columns[column - 1] + 40, top, m_columns[column] - 40, top - m_rowHeight};
        if (record == nullptr) {
            // A PLU with no record in that price master shows kNoPriceMaster in every mapped
            // column.
            canvas.DrawText(cell, kNoPriceMaster, TextAlign::Right);
            continue;
        }
        const bool number = priceField->m_values.empty() && GetRuxPriceFieldType(*priceField) != FieldText;
        // The value is fitted to the PLU field's print width, since the column was laid out for
        // that field.
        canvas.DrawText(cell, PriceMasterFieldText(*priceField, *record, m_fields[column - first].m_width),
                        number ? TextAlign::Right : TextAlign::Left);
    }
}

void CPluListReport::DrawNutrition(IReportCanvas& canvas, const PluListBlock& block, int top, std::size_t firstRow) const
{
    const int h = m_rowHeight;
    const int left = m_columns[0] + 40;
    const int right = m_columns[1] - 40;
    const int middle = (left + right) / 2;
    // The box starts firstRow rows below the PLU's top line, under the description, message and
    // coupon lines.
    const int boxTop = top - static_cast<int>(firstRow) * h;
    // Two values per row, rounded up: 5 values take 3 rows, and value 4 sits in row 2, left half.
    const int rows = static_cast<int>((block.nutrition.size() + 1) / 2);
    DrawRect(canvas, left, boxTop, right, boxTop - rows * h);
    canvas.DrawLine(middle, boxTop, middle, boxTop - rows * h);
    for (std::size_t i = 0; i < block.nutrition.size(); ++i) {
        const int y = boxTop - static_cast<int>(i / 2) * h;
        const int halfLeft = i % 2 == 0 ? left : middle;
        const int halfRight = i % 2 == 0 ? middle : right;
        canvas.DrawText({halfLeft + 40, y, halfRight - 40, y - h}, block.nutrition[i].first, TextAlign::Left);
        canvas.DrawText({halfLeft + 40, y, halfRight - 40, y - h}, block.nutrition[i].second, TextAlign::Right);
    }
}

void CPluListReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    CPluDefTb* plus = Document().GetPluTable();
    if (page >= m_pageCount || plus == nullptr) return;
    // The lock is held for the whole page, since every zone view of every PLU is built through it.
    const BuildLock lock = plus->LockRecordBuild();
    const PluListSources sources = Sources();
    const PluListOptions options = BlockOptions();
    const std::vector<CPriceZone>& zones = Settings().priceZones;
    const int h = m_rowHeight;
    const ReportRowPages::Rows rows = m_pages.RowsOf(page);
    CPluPriceZoneTb* zoneTable = plus->GetPriceZoneTable();
    PriceZoneEntries zoneValues;
    // One block serves every PLU on the page, so its lines keep their room from one PLU to the
    // next.
    PluListBlock block;
    int y = area.top;
    const auto fits = [&area, h](int top) { return top - h >= area.bottom; };
    // Drawing stops at the first PLU whose first row would cross the bottom of the area.
    for (std::size_t i = rows.first; i < rows.end && fits(y); ++i) {
        const std::uint32_t pluNo = m_rows[i];
        const CPluDefRec* stored = AsPluRow(plus->FindRecord(pluNo));
        if (stored == nullptr) continue;
        if (zoneTable != nullptr) (void)zoneTable->LoadEveryZoneFromIndex(pluNo, zoneValues);
        // The PLU is drawn as seen in the report's zone; the zone rows below build their own views
        // from the stored record.
        const CPluDefRec row = plus->GetZonePlu(lock, *stored, m_zone, zoneValues);
        ReadPluListBlock(sources, row, pluNo, options, block);
        canvas.DrawText({area.left + 40, y, m_columns[0], y - h}, PluNumberText(pluNo), TextAlign::Left);
        canvas.DrawText({m_columns[0] + 40, y, m_columns[1], y - h}, block.description.front(), TextAlign::Left);
        if (ZonesShown())
            canvas.DrawText({m_columns[1] + 40, y, m_columns[2], y - h}, GetMessageText(kMsgDefaultZone),
                            TextAlign::Left);
        const bool priceMasters = options.priceMasterRows > 0;
        // Price master 1 fills the PLU's own row unless the PLU's own price is kept apart.
        DrawFieldCells(canvas, row, y, false, !priceMasters || FirstPriceMasterRow() > 0);
        if (priceMasters && FirstPriceMasterRow() == 0) DrawPriceMasterCells(canvas, FindPriceMaster(sources, 0, pluNo), y);
        if (options.fullText) {
            // Continuation lines start one row below the PLU's own line, in the description
            // column.
            std::vector<std::string_view> lines(block.description.begin() + 1, block.description.end());
            lines.insert(lines.end(), block.message.begin(), block.message.end());
            lines.insert(lines.end(), block.coupon.begin(), block.coupon.end());
            for (std::size_t n = 0; n < lines.size(); ++n) {
                const int top = y - static_cast<int>(n + 1) * h;
                if (fits(top)) canvas.DrawText({m_columns[0] + 40, top, m_columns[1], top - h}, lines[n], TextAlign::Left);
            }
            // The nutrition box follows the continuation lines: 2 further description lines and 1
            // message line start it at row 4.
            if (!block.nutrition.empty()) DrawNutrition(canvas, block, y, lines.size() + 1);
            // Zone rows also start at row 1, in the zone column, beside the continuation lines.
            for (std::size_t z = 0; z < options.zoneRows; ++z) {
                const int top = y - static_cast<int>(z + 1) * h;
                if (!fits(top)) break;
                canvas.DrawText({m_columns[1] + 40, top, m_columns[2], top - h}, zones[z].m_name, TextAlign::Left);
                DrawFieldCells(canvas, plus->GetZonePlu(lock, *stored, zones[z].m_id, zoneValues), top, true, true);
            }
            for (std::size_t table = 0; priceMasters && table < kRuxPriceTableCount; ++table) {
                const std::size_t blockRow = FirstPriceMasterRow() + table;
                // A price master row at 0 was already drawn in the PLU's own row.
                if (blockRow == 0) continue;  // in the PLU's own row
                const int top = y - static_cast<int>(blockRow) * h;
                if (!fits(top)) break;
                DrawPriceMasterCells(canvas, FindPriceMaster(sources, table, pluNo), top);
            }
        }
        // The step down is the block's row count recounted for this view, so the next PLU starts
        // below this block.
        y -= static_cast<int>(PluListRowCount(sources, row, pluNo, options)) * h;
    }
    (void)DrawRowsEndLine(canvas, area, page + 1 == m_pageCount, m_lastPageBottom);
}

void CPluListReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    std::string text = FormatMessage(kMsgRecordCount, static_cast<int>(m_recordCount));
    if (Settings().activeInactive) {
        // Only one of the two options on picks the matching message; both on, or both off, picks
        // the combined one.
        const MessageId which = m_kept.active && !m_kept.inactive   ? kMsgActiveOnly
                                : m_kept.inactive && !m_kept.active ? kMsgInactiveOnly
                                                                    : kMsgActiveAndInactive;
        text += " : ";
        text += GetMessageText(which);
    }
    canvas.DrawText({area.left, area.top, area.right, area.top - m_rowHeight}, text, TextAlign::Left);
}

void CPluListReport::AppendExportFields(std::string& text, const CPluDefRec& row, bool zoneOnly,
                                        const PriceDecimalRules& rules) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const CLabProp& field = m_fields[i];
        // The comma precedes every field after the first, even skipped ones, so every line has one
        // cell per field and skipped fields give empty cells.
        if (i > 0) text += ',';
        // In zone lines, only price zone fields are written; price master fields are always empty
        // cells.
        if (IsRuxPriceField(field) || (zoneOnly && !IsZoneField(field.m_fieldNo))) continue;
        text += PluFieldText(field, row, rules, FieldTextUse::Export);
    }
}

struct CPluListReport::ExportPass {
    CPluDefTb& plus;
    // Refers to the lock held in ExportToText's writer, which outlives the pass.
    const BuildLock& lock;
    const PluListSources sources;
    const PluListOptions options;
    const PriceDecimalRules rules;
    std::span<const CPriceZone> zones;  // the zone rows: none when zones are not shown
    CPluPriceZoneTb* zoneTable;
    PriceZoneEntries zoneValues;  // of the PLU being written
    PluListBlock block;           // of the PLU being written
};

void CPluListReport::AppendExportHeader(std::string& text) const
{
    // The header follows the line layout: number, description, zone label when zones are shown,
    // then one name per field.
    text += GetMessageText(kMsgPluNoLabel);
    text += ',';
    text += GetMessageText(kMsgDescriptionLabel);
    text += ',';
    if (ZonesShown()) text.append(GetMessageText(kMsgPriceZoneLabel)).append(",");
    for (std::size_t i = 0; i < m_fields.size(); ++i) text.append(i > 0 ? "," : "").append(m_fields[i].m_name);
    text += "\r\n";
}

void CPluListReport::AppendExportLines(std::string& text, std::uint32_t pluNo, ExportPass& pass) const
{
    const CPluDefRec* stored = AsPluRow(pass.plus.FindRecord(pluNo));
    if (stored == nullptr) return;
    // One look at the price-zone table serves the zone the PLU is seen in and every zone row.
    if (pass.zoneTable != nullptr) (void)pass.zoneTable->LoadEveryZoneFromIndex(pluNo, pass.zoneValues);
    // The zone rows below reuse the row the PLU is seen in: it is done with by then.
    const CPluDefRec& row = pass.plus.GetZonePlu(pass.lock, *stored, m_zone, pass.zoneValues);
    const PluListBlock& block = pass.block;
    ReadPluListBlock(pass.sources, row, pluNo, pass.options, pass.block);
    text += std::to_string(pluNo);
    text += ',';
    // The first description line is quoted, so commas inside it stay in one cell.
    AppendQuoted(text, block.description.front());
    text += ',';
    if (ZonesShown()) text.append(GetMessageText(kMsgDefaultZone)).append(",");
    AppendExportFields(text, row, false, pass.rules);
    text += "\r\n";
    const std::size_t moreLines = ContinuationLineCount(block, pass.options.fullText);
    // Each further line has an empty number cell, a continuation text in the description cell and
    // a zone in the zone cell. Example: 2 continuation texts and 3 zones give 3 lines, the third
    // with an empty description cell.
    for (std::size_t n = 0; n < std::max(moreLines, pass.zones.size()); ++n) {
        text += ',';
        if (n < moreLines) AppendContinuationLine(text, block, pass.options.fullText, n);
        if (n < pass.zones.size()) {
            // The comma before the zone name closes the description cell even when no continuation
            // text was written.
            text.append(",").append(pass.zones[n].m_name).append(",");
            AppendExportFields(text, pass.plus.GetZonePlu(pass.lock, *stored, pass.zones[n].m_id, pass.zoneValues), true,
                               pass.rules);
        }
        text += "\r\n";
    }
}

void CPluListReport::ExportToText()
{
    CPluDefTb* plus = Document().GetPluTable();
    if (plus == nullptr) return;
    (void)ExportReportText([this, plus](ReportTextOut& out) {
        AppendExportHeader(out.Text());
        const BuildLock lock = plus->LockRecordBuild();
        const std::span<const CPriceZone> zones = Settings().priceZones;
        // With zones hidden, the span is empty, so no zone lines or cells are written.
        ExportPass pass{*plus,
                        lock,
                        Sources(),
                        BlockOptions(),
                        PriceDecimalRulesOf(CurrentGeneralSetup()),
                        ZonesShown() ? zones : zones.first(0),
                        plus->GetPriceZoneTable(),
                        {},
                        {}};
        // The PLUs' lines are made in number order, in which their rows and the rows beside them lie
        // one after another, and then written in the list's order: read in alphabetical order, each
        // PLU would wait on memory for every row it reads.
        std::vector<std::size_t> inNumberOrder(m_rows.size());
        std::iota(inNumberOrder.begin(), inNumberOrder.end(), std::size_t{0});
        // The sort orders indices by PLU number; when sorting by number, m_rows is already in that
        // order.
        std::ranges::sort(inNumberOrder, {}, [this](std::size_t index) { return m_rows[index]; });
        LinesByRow linesByRow(m_rows.size());
        std::string lines;
        for (const std::size_t index : inNumberOrder) {
            lines.clear();
            AppendExportLines(lines, m_rows[index], pass);
            // Lines are kept under the PLU's list index, so the second loop can write them in list
            // order.
            linesByRow.Keep(index, lines);
        }
        for (std::size_t index = 0; index < m_rows.size(); ++index) {
            out.Text() += linesByRow.Of(index);
            // Each PLU's lines are written as they are added, so the output text never holds more
            // than one PLU's lines.
            out.WriteFullPiece();
        }
    });
}

}  // namespace varnel
