// Widths taken from the font a widget uses, so that a window squeezed by a small screen or grown by a
// large font still shows its texts whole rather than scrolled or cut.
#pragma once

class QLineEdit;
class QListWidget;

namespace varnel {

// The width at which the edit shows its text, and any `characters` characters of average width,
// without scrolling.
int LineEditWidth(const QLineEdit& edit, int characters);

// Fixes the edit at the width that shows `digits` digits without scrolling.
void FitToDigits(QLineEdit& edit, int digits);

// Keeps the list at least wide enough to show each of its items, and `characters` characters of
// average width, without a horizontal scroll bar, room kept for the vertical one. Call it again when
// the items change.
void KeepListWideForItems(QListWidget& list, int characters);

}  // namespace varnel
