// The VM preset key dialog.
#include "keyboards/edit/VmPresetKeyForm.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/store/ObjDatabase.h"
#include "db/text/DescText.h"
#include "db/text/PriceText.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/VmKeyText.h"
#include "keyboards/edit/PresetKeyMessages.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/ExMsgTb.h"
#include "scaledata/MessageRules.h"
#include "scaledata/PopMsgTb.h"
#include "scaledata/ScaleDataListCommands.h"
#include "settings/OperatorList.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

// The table looked up for a POP key's message text.
constexpr std::uint16_t kPopTable = 37;
// Meanings 64 to 68 pick the free message kinds in order: 64 gives MsgFree1 and 66 gives MsgFree1
// + 2.
constexpr std::uint16_t kFirstFreeMessage = 64;
constexpr std::uint16_t kLastFreeMessage = 68;
// The three size classes (and the three fonts) index the arrays below.
constexpr std::size_t kSizes = 3;
constexpr std::size_t kMaxPluText = 126;
constexpr std::size_t kLongFirstLine = 120;
constexpr std::size_t kMaxPopText = 125;
constexpr std::size_t kImageLineHeight = 15;
// The largest image each size class can show. FillImages offers a Small key only images of at most
// 66 by 49.
constexpr std::array<DibSize, kSizes> kImageRoom{DibSize{66, 49}, DibSize{135, 49}, DibSize{135, 101}};
// Text area per size class, and cell per font. A Small key with font 1 and no image holds 65 / 11
// = 5 characters on 52 / 22 = 2 lines.
constexpr std::array<std::size_t, kSizes> kAreaWidth{65, 133, 133};
constexpr std::array<std::size_t, kSizes> kAreaHeight{52, 52, 94};
constexpr std::array<std::size_t, kSizes> kCellWidth{8, 11, 16};
constexpr std::array<std::size_t, kSizes> kCellHeight{14, 22, 30};
constexpr const char* kCrLf = "\r\n";

bool IsBreak(char ch) { return ch == '\r' || ch == '\n'; }

// The lines of an escape-coded text without their codes, joined by `separator`, at most `limit` bytes.
std::string DescLines(std::string_view text, const CharRule& chars, std::string_view separator, std::size_t limit)
{
    // A line whose font is 0 ends the text. The final cut is needed because the separators add
    // bytes beyond what GetDescLine limits.
    std::string joined;
    for (std::size_t position = 0; position < text.size();) {
        DescLine line;
        const std::size_t next = GetDescLine(text, position, limit, line, chars);
        if (line.font == 0) break;
        if (!joined.empty()) joined += separator;
        joined += line.text;
        // Stops when GetDescLine makes no progress, so a stuck position cannot loop forever.
        if (next == 0 || next <= position) break;
        position = next;
    }
    return joined.substr(0, limit);
}

// For example, 5 with 2 decimals pads to "005" and becomes "0.05"; 1234 with 2 decimals becomes
// "12.34".
std::string FixedText(std::uint32_t value, unsigned decimals)
{
    std::string digits = std::to_string(value);
    if (decimals == 0) return digits;
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    return digits;
}

}  // namespace

// Typed breaks are kept only until the first automatic wrap; after that each one counts as a
// blank. For "AB CD" at 3 per line, the line is full at the blank, is cut back to "AB", and
// reading resumes at "C", giving "AB\r\nCD".
std::string WrapVmKeyText(std::string_view text, std::size_t charsPerLine)
{
    std::string out;
    std::size_t count = 0;
    // The line's last blank: its place in the output and the input (none when blankOut is npos).
    std::size_t blankOut = std::string::npos;
    std::size_t blankIn = 0;
    bool brokenAutomatically = false;
    // Blanks and breaks after a line end are skipped, so no line starts with them.
    const auto skipBreaks = [&](std::size_t& at) {
        while (at < text.size() && (text[at] == ' ' || IsBreak(text[at]))) ++at;
    };
    for (std::size_t at = 0; at < text.size();) {
        char ch = text[at];
        std::size_t step = 1;
        if (IsBreak(ch)) {
            // A CR LF pair is taken as one break.
            if (ch == '\r' && at + 1 < text.size() && text[at + 1] == '\n') step = 2;
            if (!brokenAutomatically) {
                out += kCrLf;
                at += step;
                skipBreaks(at);
                count = 0;
                blankOut = std::string::npos;
                continue;
            }
            ch = ' ';
        }
        // A blank at the very start of the text is copied but never used as a wrap point.
        if (ch == ' ' && at > 0) {
            blankOut = out.size();
            blankIn = at;
        }
        out += ch;
        at += step;
        // Wrapping happens only when the line is full and text remains, so the output never ends
        // with an added CR LF.
        if (++count < charsPerLine || at >= text.size()) continue;
        // The line is full: it ends at its last blank, or here when it has none.
        if (blankOut != std::string::npos) {
            out.resize(blankOut);
            // Everything written after the blank is dropped and read again from the input, so it
            // moves to the next line.
            at = blankIn + 1;
        }
        out += kCrLf;
        skipBreaks(at);
        count = 0;
        blankOut = std::string::npos;
        brokenAutomatically = true;
    }
    return out;
}

VmPresetKeyForm::VmPresetKeyForm(Kind kind, const VmKeyValues& values, const VmKeyPlace& place,
                                 const VmCategories& categories, bool noGroup, const VmKeySources& sources,
                                 VmKeyPickers pickers)
    : m_kind(kind), m_values(values), m_place(place), m_categories(categories), m_noGroup(noGroup),
      m_sources(sources), m_pickers(std::move(pickers))
{
    // The size is clamped to the sizes the key's place allows; in column 7 only Small is offered,
    // so the index becomes 0. The list always has at least one name, so size() - 1 cannot wrap.
    m_values.sizeIndex = std::min(m_values.sizeIndex, GetSizeNames().size() - 1);
    // A default key has only size, font and colours, so images, key types and data are not filled.
    if (m_kind == Kind::DefaultKey) return;
    // The key's own category number is remembered so that CheckData does not refuse it as already
    // used.
    if (m_values.meaning == kMeaningCategory) m_openingCategory = static_cast<int>(m_values.data);
    FillImages();
    FillKeyTypes();
    ShowData();
}

std::vector<std::string> VmPresetKeyForm::GetColourNames() const
{
    return {m_sources.keySetup.m_colourNames.begin(), m_sources.keySetup.m_colourNames.end()};
}

std::optional<std::uint32_t> VmPresetKeyForm::ColourNamed(std::string_view name) const
{
    const auto& names = m_sources.keySetup.m_colourNames;
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) return std::nullopt;
    // The colour is the one at the same index as its name; at() throws when the colour array is
    // shorter than the names.
    return m_sources.keySetup.m_colours.at(static_cast<std::size_t>(found - names.begin()));
}

void VmPresetKeyForm::SetBackground(std::size_t entry)
{
    // Entries at or past kColours are ignored.
    if (entry < CVmKeySetup::kColours) m_values.background = static_cast<std::uint16_t>(entry);
}

void VmPresetKeyForm::SetTextColour(std::size_t entry)
{
    if (entry < CVmKeySetup::kColours) m_values.textColour = static_cast<std::uint16_t>(entry);
}

std::vector<std::string> VmPresetKeyForm::GetSizeNames() const
{
    // Small is always offered, Medium only left of column 7, and Large also only above row 4. The
    // order matches the index into kImageRoom and the area arrays.
    std::vector<std::string> names{SizeClassName(ImageSizeClass::Small)};
    if (m_place.column < 7) names.push_back(SizeClassName(ImageSizeClass::Medium));
    if (m_place.column < 7 && m_place.row < 4) names.push_back(SizeClassName(ImageSizeClass::Large));
    return names;
}

void VmPresetKeyForm::ChooseSize(std::size_t entry)
{
    // Entries outside the offered sizes are ignored.
    if (entry >= GetSizeNames().size()) return;
    m_values.sizeIndex = entry;
    if (m_kind == Kind::DefaultKey) return;
    // A new size changes which images fit, so the key's image and preview are dropped and the
    // offered images are built again.
    m_values.image = 0;
    m_preview = CDib{};
    FillImages();
}

// A stored font index outside the three fonts is shown as entry 1.
std::size_t VmPresetKeyForm::GetFontEntry() const { return m_values.fontIndex >= kSizes ? 1 : m_values.fontIndex; }

void VmPresetKeyForm::ChooseFont(std::size_t entry)
{
    if (entry < kSizes && IsFontEnabled()) m_values.fontIndex = entry;
}

void VmPresetKeyForm::FillImages()
{
    // Images are offered in the order GetImages gives them; null entries and images larger than
    // the size's room are left out.
    m_offeredImages.clear();
    const DibSize room = kImageRoom.at(m_values.sizeIndex);
    for (const auto& [number, image] : m_sources.images.GetImages())
        if (image && image->m_width <= room.width && image->m_height <= room.height) m_offeredImages.push_back(image);
    // An image the key may not show here is no image of the key.
    if (GetImageEntry() == 0) m_values.image = 0;
    LoadPreview();
}

void VmPresetKeyForm::LoadPreview()
{
    m_preview = CDib{};
    const std::size_t entry = GetImageEntry();
    // The result of LoadBitmap is not checked.
    if (entry > 0) (void)m_offeredImages[entry - 1]->LoadBitmap(m_preview);
}

std::vector<std::string> VmPresetKeyForm::GetImageNames() const
{
    // Entry 0 is "none"; entry n names m_offeredImages[n - 1], the same mapping that GetImageEntry
    // and ChooseImage use.
    std::vector<std::string> names{std::string(GetMessageText(kMsgNone))};
    for (const CNorImageList::Image& image : m_offeredImages) names.push_back(image->m_name);
    return names;
}

std::size_t VmPresetKeyForm::GetImageEntry() const
{
    // This is 0 both when the key has no image and when its image is not among those offered.
    if (m_values.image == 0) return 0;
    const auto found = std::ranges::find_if(m_offeredImages, [&](const CNorImageList::Image& image) {
        return image->m_number == m_values.image;
    });
    return found == m_offeredImages.end() ? 0 : static_cast<std::size_t>(found - m_offeredImages.begin()) + 1;
}

void VmPresetKeyForm::ChooseImage(std::size_t entry)
{
    // An entry equal to the count is still valid, because entry 0 is "none".
    if (entry > m_offeredImages.size()) return;
    m_values.image = entry == 0 ? 0 : m_offeredImages[entry - 1]->m_number;
    // With an image, GetTextArea always uses the font-0 cell, so the font is set to 0 to match.
    if (m_values.image != 0) m_values.fontIndex = 0;
    LoadPreview();
}

void VmPresetKeyForm::EditImages()
{
    if (!m_pickers.editImages) return;
    m_pickers.editImages();
    // The flag is set however the image editor ended; the refill may drop the key's image if it no
    // longer fits or exists.
    m_imagesChanged = true;
    FillImages();
}

void VmPresetKeyForm::FillKeyTypes()
{
    m_keyTypes.clear();
    const std::size_t page = m_place.page;
    for (const auto& [id, type] : m_sources.keySetup.m_keyTypes) {
        if (!type) continue;
        // Category keys are offered only on page 1, and group keys only from page 2 and only when
        // groups are allowed.
        if (type->m_meaning == kMeaningCategory && page != 1) continue;
        if (type->m_meaning == kMeaningGroup && (page < 2 || m_noGroup)) continue;
        m_keyTypes.push_back({type->m_name, type->m_scaleCode, type->m_meaning});
    }
    // A stable sort keeps the setup's order among types that share a scale code.
    std::ranges::stable_sort(m_keyTypes, {}, &KeyType::scaleCode);
}

std::optional<std::size_t> VmPresetKeyForm::GetKeyTypeEntry() const
{
    // This finds the first offered type with the key's meaning; when no offered type has it,
    // nothing is selected.
    const auto found = std::ranges::find(m_keyTypes, m_values.meaning, &KeyType::meaning);
    if (found == m_keyTypes.end()) return std::nullopt;
    return static_cast<std::size_t>(found - m_keyTypes.begin());
}

void VmPresetKeyForm::ChooseKeyType(std::size_t entry)
{
    if (entry >= m_keyTypes.size()) return;
    const CVmKeySetup& setup = m_sources.keySetup;
    // The meaning comes from the setup's type for the entry's scale code, or 0 when that type
    // cannot be found. ShowData then reformats the data for the new meaning.
    const auto found = setup.m_keyTypes.find(setup.TypeOfScaleCode(m_keyTypes[entry].scaleCode));
    m_values.meaning = found != setup.m_keyTypes.end() && found->second ? found->second->m_meaning : 0;
    ShowData();
}

bool VmPresetKeyForm::IsCategoryBoxShown() const
{
    return m_kind == Kind::Key && IsPresetPage() && m_values.meaning == kMeaningGroup;
}

std::vector<std::string> VmPresetKeyForm::GetCategoryNames() const
{
    std::vector<std::string> names;
    for (const VmCategory& category : m_categories) names.push_back(category.name);
    return names;
}

void VmPresetKeyForm::ChooseCategory(std::size_t entry)
{
    if (entry >= m_categories.size()) return;
    m_categoryEntry = entry;
    // The selection is always recorded, but the key's data changes only while the category box is
    // shown.
    if (IsCategoryBoxShown()) m_values.data = m_categories[entry].number;
}

void VmPresetKeyForm::ShowData()
{
    // The data text uses the meaning's decimals; a markdown of 150 with 2 decimals shows "1.50".
    m_dataText = FixedText(m_values.data, DataDecimals());
    m_categoryEntry.reset();
    // On page 0, or with no categories, no category is selected.
    if (m_place.page < 1 || m_categories.empty()) return;
    const auto found = std::ranges::find(m_categories, m_values.data, &VmCategory::number);
    // Data that matches no category selects the first one; while the box is shown, the data then
    // takes that category's number.
    m_categoryEntry = found == m_categories.end() ? 0 : static_cast<std::size_t>(found - m_categories.begin());
    if (IsCategoryBoxShown()) m_values.data = m_categories[*m_categoryEntry].number;
}

bool VmPresetKeyForm::IsDataEnabled() const { return m_kind == Kind::Key && TypeTakesData(m_values.meaning); }

bool VmPresetKeyForm::IsSelectEnabled() const
{
    return m_kind == Kind::Key && !IsCategoryBoxShown() &&
           (m_values.meaning == kMeaningPlu || m_values.meaning == kMeaningOperator);
}

unsigned VmPresetKeyForm::DataDecimals() const
{
    switch (m_values.meaning) {
    case kMeaningDollarDiscount:
    case kMeaningMarkdown: {
        // The decimals come from the unit price field's definition, or 2 when there is none.
        const CLabProp* price = FindPluFieldDefAny(plufield::kUnitPrice, m_sources.fields);
        return price != nullptr ? price->m_decimals : 2;
    }
    case kMeaningPercentDiscount: return 1;
    default: return 0;
    }
}

std::string VmPresetKeyForm::GetDataName() const
{
    std::int32_t typed = 0;
    // The typed text wins when it parses; otherwise, and whenever the category box is shown, the
    // stored data is used.
    const std::uint32_t data = IsCategoryBoxShown() || !ParsePrice(m_dataText, DataDecimals(), '.', typed)
                                   ? m_values.data
                                   : static_cast<std::uint32_t>(typed);
    return DataText(data);
}

std::string VmPresetKeyForm::MessageText(std::uint16_t tableNo, std::uint32_t number) const
{
    // A table that is missing or not a CExMsgTb gives an empty text.
    const auto* table =
        m_sources.database != nullptr ? dynamic_cast<const CExMsgTb*>(m_sources.database->GetTable(tableNo)) : nullptr;
    const CExMsgRec* message = table != nullptr ? table->FindMessage(number) : nullptr;
    // The codes of a message's lines are no characters of a key.
    return message != nullptr ? DescLines(message->GetText(), m_sources.chars, kCrLf, kMaxVmKeyText) : std::string();
}

std::string VmPresetKeyForm::DataText(std::uint32_t data) const
{
    // Data 0 names nothing for any meaning.
    if (data == 0) return {};
    const std::uint16_t meaning = m_values.meaning;
    const auto messageOfKind = [&](std::uint32_t kind) {
        const std::optional<MessagePickerList> list = FindMessagePickerList(m_sources.setup, kind);
        return list ? MessageText(list->table, data) : std::string();
    };
    switch (meaning) {
    case kMeaningPlu: {
        const auto* plu =
            m_sources.plus != nullptr ? dynamic_cast<const CPluDefRec*>(m_sources.plus->FindRecord(data)) : nullptr;
        if (plu == nullptr) return {};
        std::string first;
        std::string second;
        char font = 0;
        // The first description line is always used. A second line is added only when the first is
        // shorter than 120 characters and the second has a nonzero font; the result is then cut to
        // 126.
        const std::size_t next = plu->GetDescLineFont(0, kMaxPluText, first, font, m_sources.chars);
        if (next != 0 && first.size() < kLongFirstLine) {
            (void)plu->GetDescLineFont(next, kMaxPluText, second, font, m_sources.chars);
            if (font != 0) first += kCrLf + second;
        }
        return first.substr(0, kMaxPluText);
    }
    case kMeaningOperator: return m_sources.operators != nullptr ? m_sources.operators->GetName(static_cast<std::uint16_t>(data)) : std::string();
    case kMeaningPop: {
        const auto* table =
            m_sources.database != nullptr ? dynamic_cast<const CPopMsgTb*>(m_sources.database->GetTable(kPopTable)) : nullptr;
        const auto* message = table != nullptr ? dynamic_cast<const CPopMsgRec*>(table->FindRecord(data)) : nullptr;
        return message != nullptr ? DescLines(message->GetText(), m_sources.chars, "", kMaxPopText) : std::string();
    }
    case kMeaningGroup:
        return m_categoryEntry && *m_categoryEntry < m_categories.size() ? m_categories[*m_categoryEntry].name
                                                                          : std::string();
    case 5: return messageOfKind(MsgExtra);
    case 19: return messageOfKind(MsgExtra2);
    case 20: return messageOfKind(MsgExtra3);
    // Meaning 7 reads comments in Australia and coupons in every other market.
    case 7: return messageOfKind(m_sources.setup.m_market == MarketAustralia ? MsgComment : MsgCoupon);
    default:
        if (meaning >= kFirstFreeMessage && meaning <= kLastFreeMessage)
            return messageOfKind(MsgFree1 + (meaning - kFirstFreeMessage));
        return {};
    }
}

void VmPresetKeyForm::Select()
{
    if (!IsSelectEnabled()) return;
    std::int32_t typed = 0;
    // The text is parsed without decimals, since only PLU and operator keys select; text that does
    // not parse leaves the picker on the stored data.
    const std::uint32_t current =
        ParsePrice(m_dataText, 0, '.', typed) ? static_cast<std::uint32_t>(typed) : m_values.data;
    std::optional<std::uint32_t> chosen;
    if (m_values.meaning == kMeaningPlu && m_pickers.plu) chosen = m_pickers.plu(current);
    if (m_values.meaning == kMeaningOperator && m_pickers.operatorNo) chosen = m_pickers.operatorNo(current);
    if (!chosen) return;
    m_values.data = *chosen;
    // A picked number fills in the key text only when the text is empty, so typed text is kept.
    if (m_values.text.empty()) m_values.text = WrapVmKeyText(DataText(m_values.data), GetCharsPerLine());
    ShowData();
}

void VmPresetKeyForm::CopyText()
{
    // The key's text is always replaced; when the data names nothing, the name of the key type is
    // used instead.
    m_values.text = WrapVmKeyText(GetDataName(), GetCharsPerLine());
    if (m_values.text.empty())
        if (const std::optional<std::size_t> entry = GetKeyTypeEntry()) m_values.text = m_keyTypes[*entry].name;
}

VmPresetKeyForm::Area VmPresetKeyForm::GetTextArea() const
{
    const std::size_t size = m_values.sizeIndex;
    // A key with an image leaves one line of height 15 for text, in font-0 cells, at its size's
    // width.
    if (m_values.image != 0) return {kAreaWidth.at(size), kImageLineHeight, kCellWidth[0], kCellHeight[0]};
    const std::size_t font = GetFontEntry();
    return {kAreaWidth.at(size), kAreaHeight.at(size), kCellWidth.at(font), kCellHeight.at(font)};
}

std::size_t VmPresetKeyForm::GetCharsPerLine() const
{
    const Area area = GetTextArea();
    // Integer division: a Large key with font 2 and no image gets 133 / 16 = 8 characters per line
    // and 94 / 30 = 3 lines.
    return area.width / area.cellWidth;
}

std::size_t VmPresetKeyForm::GetMaxLines() const
{
    const Area area = GetTextArea();
    return area.height / area.cellHeight;
}

std::optional<std::uint32_t> VmPresetKeyForm::ReadData(bool& refusedData) const
{
    // A shown category box gives the selected category's number, or 0 with none selected. Types
    // without data give 0 without any check.
    if (IsCategoryBoxShown()) return m_categoryEntry ? m_categories[*m_categoryEntry].number : 0;
    if (!TypeTakesData(m_values.meaning)) return 0;
    // refusedData stays true on every failure below and is cleared only when the data is accepted,
    // so the caller can tell a refused data field from a refused text.
    refusedData = true;
    std::int32_t value = 0;
    // Text that does not parse, or a negative value, is refused with its message.
    if (!ParsePrice(m_dataText, DataDecimals(), '.', value) || value < 0) {
        ShowMessage(kMsgNotNumeric);
        return std::nullopt;
    }
    if (!CheckData(static_cast<std::uint32_t>(value))) return std::nullopt;
    refusedData = false;
    return static_cast<std::uint32_t>(value);
}

bool VmPresetKeyForm::CheckData(std::uint32_t data) const
{
    const auto refuse = [](MessageId message) {
        ShowMessage(message);
        return false;
    };
    // Each check shows its message and fails; inField accepts any value when the PLU field
    // definition is missing.
    const auto atMost = [&](std::uint32_t highest, MessageId message = kMsgKeyDataOutOfRange) {
        return data <= highest || refuse(message);
    };
    const auto inField = [&](std::uint16_t fieldNo) {
        const CLabProp* field = FindPluFieldDefAny(fieldNo, m_sources.fields);
        const auto value = static_cast<std::int64_t>(data);
        return field == nullptr || (value >= field->m_min && value <= field->m_max) || refuse(kMsgKeyDataOutOfRange);
    };
    const bool usa = m_sources.setup.m_market == MarketUsa;
    switch (m_values.meaning) {
    // A PLU number must be from 1 to the setup's highest PLU number.
    case kMeaningPlu: return (data >= 1 && data <= m_sources.setup.m_maxPluNo) || refuse(kMsgKeyDataOutOfRange);
    case kMeaningTare:
        if (!inField(plufield::kTare)) return false;
        if (usa && data % 5 != 0) ShowMessage(kMsgWeightSteps);  // told, and taken
        return true;
    case kMeaningDollarDiscount:
    case kMeaningMarkdown: return inField(plufield::kUnitPrice);
    // The limit is on the stored value: 999 in the USA and 99 elsewhere.
    case kMeaningPercentDiscount: return atMost(usa ? 999 : 99, kMsgPercentTooHigh);
    case kMeaningOperator: return atMost(9999);
    case kMeaningKeyImage: return atMost(999);
    case kMeaningCategory: {
        // On page 1, a number already used by another category is refused, but the number the key
        // opened with is allowed.
        const bool otherNumber = static_cast<int>(data) != m_openingCategory;
        if (m_place.page == 1 && otherNumber && std::ranges::find(m_categories, data, &VmCategory::number) != m_categories.end())
            return refuse(kMsgCategoryUsed);
        return (data >= 1 && data <= 999) || refuse(kMsgKeyDataOutOfRange);
    }
    default: return true;
    }
}

bool VmPresetKeyForm::CheckText()
{
    std::string& text = m_values.text;
    while (!text.empty() && IsBreak(text.back())) text.pop_back();
    std::size_t lines = text.empty() ? 0 : 1;
    std::size_t longest = 0;
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!IsBreak(text[at])) {
            longest = std::max(longest, ++length);
            continue;
        }
        // A CR or LF right after a break belongs to it.
        if (at + 1 < text.size() && IsBreak(text[at + 1])) ++at;
        ++lines;
        length = 0;
    }
    const Area area = GetTextArea();
    // Lines times cell height must fit the area: 3 lines of 22 on a Small key need 66, more than
    // 52, and are refused.
    if (lines * area.cellHeight > area.height) {
        ShowMessage(kMsgTooManyLines);
        return false;
    }
    if (longest * area.cellWidth > area.width) {
        ShowMessage(kMsgLinesTooLong);
        return false;
    }
    return true;
}

bool VmPresetKeyForm::OnOK(bool& refusedData)
{
    refusedData = false;
    if (m_kind == Kind::DefaultKey) return true;
    // Data is read before the text is checked, and m_values.data changes only when both pass.
    const std::optional<std::uint32_t> data = ReadData(refusedData);
    if (!data) return false;
    if (!CheckText()) return false;
    m_values.data = *data;
    return true;
}

}  // namespace varnel
