#include "pluedit/PluEditLabels.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace varnel {
namespace {

constexpr int kLabelGap = 5;      // pixels between a label and its input, and before the next column
constexpr int kButtonGap = 2;     // pixels between a picker's edit and its button
constexpr int kEditMargin = 6;    // dialog units an edit takes beyond its text: frame and caret
constexpr int kComboMargin = 16;  // dialog units a combo takes beyond its text: frame and arrow
constexpr int kComboChars = 4;    // characters of its value a narrowed combo still shows

// A column: the controls of a page whose labels start at one place.
using LabelColumn = std::pair<std::size_t, int>;
LabelColumn ColumnOf(const PluFieldControl& control) { return {control.page, control.label.left}; }

int RightOf(const PluFieldControl& control)
{
    return control.button != 0 ? control.buttonRect.right : control.input.right;
}

// The narrowest an input may become: an edit with its "..." button as a whole.
int InputRoom(const PluFieldControl& control, const FormUnits& units, const PluLabelFont& font)
{
    if (control.kind != PluControlKind::NumEdit) return units.X(4 * kComboChars + kComboMargin);
    const int edit = font.textWidth(std::string(PluFieldTextLimit(*control.definition), '8')) + units.X(kEditMargin);
    return control.button != 0 ? edit + kButtonGap + std::max(edit / 3, font.pickerWidth) : edit;
}

void PlaceInput(PluFieldControl& control, int left, int right, int pickerWidth)
{
    control.input.left = left;
    control.input.right = right;
    if (control.button != 0) {
        control.input.right = std::min(left + (right - left) * 3 / 4, right - kButtonGap - pickerWidth);
        control.buttonRect.left = control.input.right + kButtonGap;
        control.buttonRect.right = right;
    }
    control.label.right = left - kLabelGap;
}

}  // namespace

void FitPluLabels(std::vector<PluFieldControl>& controls, const std::vector<int>& labelWidths,
                  const PluEditAreas& areas, const FormUnits& units, const PluLabelFont& font)
{
    std::map<LabelColumn, int> longest;
    std::map<LabelColumn, bool> cramped;  // a label needs more room than the form gives it
    std::map<std::size_t, std::set<int>> columnLefts;
    for (const PluFieldControl& control : controls) {
        const int width = labelWidths.at(control.index);
        int& columnLongest = longest[ColumnOf(control)];
        columnLongest = std::max(columnLongest, width);
        cramped[ColumnOf(control)] |= control.label.left + width + kLabelGap > control.input.left;
        columnLefts[control.page].insert(control.label.left);
    }
    const int areaRight = units.ToPixels(areas.fields).right;
    for (PluFieldControl& control : controls) {
        if (!cramped[ColumnOf(control)]) {
            PlaceInput(control, control.input.left, RightOf(control), font.pickerWidth);
            continue;
        }
        const std::set<int>& lefts = columnLefts[control.page];
        const auto next = lefts.upper_bound(control.label.left);
        const int right = next == lefts.end() ? areaRight : *next - kLabelGap;
        const int wanted = control.label.left + longest[ColumnOf(control)] + kLabelGap;
        PlaceInput(control, std::max(control.input.left, std::min(wanted, right - InputRoom(control, units, font))),
                   right, font.pickerWidth);
    }
}

}  // namespace varnel
