// "Edit Index Preset Key": one index key as typed: its text (at most 16 characters), the count of
// characters the scale trims from the left of a PLU name (0 to 99) and five PLU number ranges, each
// end 0 to "Max. PLU No." and typed in as many digits as that number has. The numbers are kept whole
// as entered (a paste may pass the typing limit), so that OK refuses a longer one rather than taking
// its first digits. "&Select..." works while a range edit has the focus and fills it from the PLU
// picker. OK reads every field in the dialog's order, refusing the first that does not read (the
// window focuses it), and puts each range in ascending order.
#pragma once

#include "keyboards/IndexKeyboard.h"
#include "pluedit/SelectPluForm.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class IndexPresetKeyForm {
public:
    static constexpr std::size_t kMaxText = 16;
    static constexpr std::uint32_t kMaxTrim = 99;

    // The dialog's edits, in its order; the ranges' starts and ends alternate.
    enum class Field : std::uint8_t { Text, Trim, Start1, End1, Start2, End2, Start3, End3, Start4, End4, Start5, End5 };
    static constexpr std::size_t kRangeEdits = 2 * CIndexKey::kRanges;
    static Field RangeField(std::size_t range, bool end);

    IndexPresetKeyForm(const CIndexKey& key, std::uint32_t maxPlu, PluPicker pickPlu);

    // The text of an edit, and an edit typed into (the key text cut to its limit, a number kept whole).
    const std::string& GetText(Field field) const { return m_texts.at(static_cast<std::size_t>(field)); }
    void SetText(Field field, std::string_view text);
    // The most characters typed into an edit; none for the trim count.
    std::optional<std::size_t> GetLimit(Field field) const;

    // The edit that has the focus; none while it is elsewhere.
    void SetFocusField(std::optional<Field> field) { m_focus = field; }
    bool IsSelectEnabled() const;
    // "&Select...": the PLU chosen goes into the focused range edit; false when nothing changed.
    bool Select();

    // OK: the key as read; on refusal (after its message) the edit to focus.
    std::optional<Field> OnOK();
    const CIndexKey& GetKey() const { return m_key; }

private:
    static bool IsRange(Field field) { return field >= Field::Start1; }

    CIndexKey m_key;
    std::uint32_t m_maxPlu;
    std::size_t m_pluDigits;
    PluPicker m_pickPlu;
    std::array<std::string, 2 + kRangeEdits> m_texts;
    std::optional<Field> m_focus;
};

}  // namespace varnel
