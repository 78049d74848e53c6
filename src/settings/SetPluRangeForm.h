// "Set PLU Range": one range of a PLU range profile as its dialog enters it. "From PLU No." and "To
// PLU No." are typed in as many digits as the PLU table's largest number has (PluNumberEntryDigits)
// and read whole on OK, so that a longer number, which only a paste puts there, is refused rather than
// cut to its first digits; so are an entry that reads as no number and From above To. Each refusal
// shows 61231 "Invalid value entered." and names the entry to focus; the dialog stays open.
#pragma once

#include "settings/PluRange.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

class SetPluRangeForm {
public:
    enum class Entry : std::uint8_t { From, To };

    // `digits`: how many digits an entry is typed in.
    SetPluRangeForm(const CPluRange& range, std::size_t digits);

    std::size_t GetDigits() const { return m_digits; }

    // The entries as entered.
    std::string m_from;
    std::string m_to;
    std::string m_comment;

    // OK: none when the entries read; else, after the message, the entry to focus.
    std::optional<Entry> OnOK();
    // The range the last accepted OK read.
    const CPluRange& GetRange() const { return m_range; }

private:
    std::size_t m_digits;
    CPluRange m_range;
};

}  // namespace varnel
