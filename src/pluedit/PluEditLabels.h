// The generated fields' labels in the window's font. The form's arithmetic gives a label a width in
// dialog units, and a font whose letters run wider than its average (or a long field name) would cut
// it. Each column's labels are made as wide as its longest label instead: its inputs start right of
// them, narrowed no further than leaves each room for what it shows.
#pragma once

#include "pluedit/PluEditLayout.h"

#include <functional>
#include <string_view>
#include <vector>

namespace varnel {

// What a text takes across in the window's font, in pixels (bytes in the store's code page).
using TextWidth = std::function<int(std::string_view text)>;

// The window font's measures the controls are fitted to.
struct PluLabelFont {
    TextWidth textWidth;  // a label's text as its label measures it
    int pickerWidth = 0;  // the narrowest a "..." button shows its text whole, in pixels
};

// Widens the label columns of the laid-out controls; `labelWidths` holds each label's text width in
// pixels by the control's index. Every label ends 5 pixels before its own input (so a picker's edit,
// which starts further left, no longer covers its end). In a column where a label needs more room
// than that, the inputs start 5 pixels after the column's longest label, and may reach to 5 pixels
// before the next column (the last column to the field area's right edge); an edit keeps room for
// its characters, a combo for its arrow and the start of its value. A "..." button takes its input's
// last quarter, or from its edit what it needs to show its text where a quarter is less.
void FitPluLabels(std::vector<PluFieldControl>& controls, const std::vector<int>& labelWidths,
                  const PluEditAreas& areas, const FormUnits& units, const PluLabelFont& font);

}  // namespace varnel
