// Number edits: digits only, and length limits that hold for typing only. A QLineEdit's own maximum
// length cuts a paste or a drop as well, so that "1000000" pasted into a six-digit edit shows and is
// taken as 100000 with no word. Under these limits a paste goes in whole, and the window's check on OK
// refuses a number out of its range with its message.
#pragma once

#include <cstddef>
#include <cstdint>

class QKeyEvent;
class QLineEdit;

namespace varnel {

// Whether the key types its text into an edit, as QLineEdit decides it: a printable character
// without Ctrl (or with Ctrl and Shift), which make shortcuts such as the paste.
bool TypesText(const QKeyEvent& key);

// Keys typed into the edit stop at `maxLength` characters (typing over a selection makes room); what
// is pasted or dropped goes in whole. A second call replaces the limit.
void LimitTyping(QLineEdit& edit, std::size_t maxLength);

// For an edit that holds a text or a number by its field: a text is cut to `maxLength` characters,
// pasted or typed, as any text edit cuts it; a number is limited as LimitTyping limits it.
enum class EditContent : std::uint8_t { Text, Number };
void LimitLength(QLineEdit& edit, std::size_t maxLength, EditContent content);

// The edit takes digits only; a paste or a drop of anything else is refused whole.
void AcceptDigitsOnly(QLineEdit& edit);

// Digits only, and typing stops at `maxDigits` of them.
void LimitToDigits(QLineEdit& edit, std::size_t maxDigits);

}  // namespace varnel
