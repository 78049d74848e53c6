// The three groups of controls the report setup dialogs share: the scale choice (1284), the
// department and group range (1497 to 1500) and a PLU number edit with its "Select..." button.
#pragma once

#include "db/plu/FieldChoices.h"
#include "reports/ReportSetupSite.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// "All Scales" (0), every scale of every department of scales in list order by its name, and, where
// the dialog offers it, "User Adjustment" (32767). The query's scale is selected when listed, else
// the first entry; no selection chooses all scales.
class ScaleChoice {
public:
    static constexpr std::uint16_t kAllScales = 0;
    static constexpr std::uint16_t kUserAdjustment = 32767;

    ScaleChoice(const ReportSetupSite& site, bool withUserAdjustment, std::uint16_t scale);

    const std::vector<std::string>& Items() const { return m_items; }
    std::optional<std::size_t> Selected() const { return m_selected; }
    void Select(std::optional<std::size_t> index);
    std::uint16_t Chosen() const;

private:
    std::vector<std::string> m_items;
    std::vector<std::uint16_t> m_scales;
    std::optional<std::size_t> m_selected;
};

// The From and To departments (without an "all" entry) and the groups of the department on each
// side ("All Groups" first). A group list is enabled only while its side has a department (65535 is
// none); choosing a department sets that side's group back to "All Groups".
class DeptGroupRange {
public:
    enum class Side { From, To };

    DeptGroupRange(const ReportSetupSite& site, std::uint32_t fromKey, std::uint32_t toKey);

    FieldChoices Departments(Side side) const;
    FieldChoices Groups(Side side) const;
    // A department of no code (the whole range's bounds before one is chosen) has no groups either.
    bool GroupEnabled(Side side) const { return m_codes.FindDept(Bound(side).department) != nullptr; }
    void ChooseDepartment(Side side, std::optional<std::size_t> index);
    void ChooseGroup(Side side, std::optional<std::size_t> index);
    std::uint16_t Department(Side side) const { return Bound(side).department; }
    std::uint16_t Group(Side side) const { return Bound(side).group; }

    // The range as the query's keys. A From bound of "All Groups" starts at its department's first
    // group: read as group 65535 it would leave every group of the department out.
    std::uint32_t FromKey() const;
    std::uint32_t ToKey() const;

private:
    struct DeptGroup {
        std::uint16_t department;
        std::uint16_t group;
    };
    const DeptGroup& Bound(Side side) const { return side == Side::From ? m_from : m_to; }
    DeptGroup& Bound(Side side) { return side == Side::From ? m_from : m_to; }

    const CDeptCodeList& m_codes;
    DeptCodeDisplay m_display;
    DeptGroup m_from;
    DeptGroup m_to;
};

// A PLU number edit: its text ("%u" of the number it was given) and the picker "Select..." runs.
class PluEntry {
public:
    explicit PluEntry(std::uint32_t pluNo);

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // The number the text reads as when it lies in [low, high]; else none, after the entry message
    // "Please enter an integer between <low> and <high>."
    std::optional<std::uint32_t> Take(std::uint32_t low, std::uint32_t high) const;
    // "Select...": the picker on the typed PLU (0 when the text reads as none); a PLU chosen is
    // written into the text. True when it was.
    bool Select(const PluPicker& pick);

private:
    std::string m_text;
};

}  // namespace varnel
