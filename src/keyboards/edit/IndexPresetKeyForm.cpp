// Edit Index Preset Key.
#include "keyboards/edit/IndexPresetKeyForm.h"

#include "platform/NumberEntry.h"

#include <charconv>
#include <utility>

namespace varnel {
namespace {

// The index in m_texts of the first range edit; each range takes two edits from there on.
constexpr std::size_t kFirstRange = static_cast<std::size_t>(IndexPresetKeyForm::Field::Start1);

// The number an edit holds, for the picker to open on; 0 when it holds none.
std::uint32_t NumberIn(std::string_view text)
{
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} ? number : 0;
}

}  // namespace

IndexPresetKeyForm::Field IndexPresetKeyForm::RangeField(std::size_t range, bool end)
{
    // E.g. range 2, end: 2 + 2 * 2 + 1 = 7, which is End3.
    return static_cast<Field>(kFirstRange + 2 * range + (end ? 1 : 0));
}

IndexPresetKeyForm::IndexPresetKeyForm(const CIndexKey& key, std::uint32_t maxPlu, PluPicker pickPlu)
    : m_key(key), m_maxPlu(maxPlu), m_pluDigits(std::to_string(maxPlu).size()), m_pickPlu(std::move(pickPlu))
{
    SetText(Field::Text, key.m_text);
    SetText(Field::Trim, std::to_string(key.m_trimChars));
    for (std::size_t range = 0; range < CIndexKey::kRanges; ++range) {
        SetText(RangeField(range, false), std::to_string(key.m_ranges[range].start));
        SetText(RangeField(range, true), std::to_string(key.m_ranges[range].end));
    }
}

std::optional<std::size_t> IndexPresetKeyForm::GetLimit(Field field) const
{
    if (field == Field::Text) return kMaxText;
    // Two digits would turn "100" into 10 unseen: OK's range check refuses it instead.
    if (field == Field::Trim) return std::nullopt;
    return m_pluDigits;
}

void IndexPresetKeyForm::SetText(Field field, std::string_view text)
{
    m_texts.at(static_cast<std::size_t>(field)) = std::string(field == Field::Text ? text.substr(0, kMaxText) : text);
}

bool IndexPresetKeyForm::IsSelectEnabled() const { return m_focus && IsRange(*m_focus); }

bool IndexPresetKeyForm::Select()
{
    if (!IsSelectEnabled() || !m_pickPlu) return false;
    // The picker opens on the edit's current number, or on 0 when the edit holds no leading
    // digits.
    const std::optional<std::uint32_t> chosen = m_pickPlu(NumberIn(GetText(*m_focus)));
    if (!chosen) return false;
    SetText(*m_focus, std::to_string(*chosen));
    return true;
}

std::optional<IndexPresetKeyForm::Field> IndexPresetKeyForm::OnOK()
{
    // Fields are read into a copy, so m_key changes only when every field reads.
    CIndexKey key = m_key;
    key.m_text = GetText(Field::Text);
    const std::optional<std::uint32_t> trim = ReadNumberInRange(GetText(Field::Trim), 0, kMaxTrim);
    if (!trim) return Field::Trim;
    key.m_trimChars = *trim;
    for (std::size_t range = 0; range < CIndexKey::kRanges; ++range) {
        CIndexKey::PluRange& read = key.m_ranges[range];
        for (const bool end : {false, true}) {
            const Field field = RangeField(range, end);
            // Each end must read as a number from 0 to maxPlu; the first edit that fails is
            // returned for focusing.
            const std::optional<std::uint32_t> number = ReadNumberInRange(GetText(field), 0, m_maxPlu);
            if (!number) return field;
            (end ? read.end : read.start) = *number;
        }
        // A range typed backwards is turned round: start 50 and end 10 are stored as 10 to 50.
        if (read.start > read.end) std::swap(read.start, read.end);
    }
    m_key = key;
    return std::nullopt;
}

}  // namespace varnel
