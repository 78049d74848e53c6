// Widths taken from the font a widget uses, so that a window squeezed by a small screen or grown by a
// large font still shows its texts whole rather than scrolled or cut.
#pragma once

class QFontMetrics;
class QLineEdit;
class QListWidget;
class QPushButton;
class QString;

namespace varnel {

// The width at which the edit shows its text, and any `characters` characters of average width,
// without scrolling.
int LineEditWidth(const QLineEdit& edit, int characters);

// What a one-line text takes across in a plain label with these metrics, as the label measures it:
// its laid-out width rounded up, which may pass the rounded sum of its characters' advances.
int LabelTextWidth(const QFontMetrics& metrics, const QString& text);

// The narrowest the button shows its text whole: the text with the style's margin and frame (its
// wider minimum for a short text, which only adds space around it, left aside).
int ButtonWidthForText(const QPushButton& button);

// Fixes the edit at the width that shows `digits` digits without scrolling.
void FitToDigits(QLineEdit& edit, int digits);

// Keeps the list at least wide enough to show each of its items, and `characters` characters of
// average width, without a horizontal scroll bar, room kept for the vertical one. Call it again when
// the items change.
void KeepListWideForItems(QListWidget& list, int characters);

}  // namespace varnel
