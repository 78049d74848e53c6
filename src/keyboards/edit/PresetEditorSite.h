// What a preset key editor knows besides the keyboard it edits: the scale (its id, and its name shown
// in the dialog), the site's market, the PLU table that names the keys' PLUs and the PLU picker, and
// "Copy Kbd.": whether it is offered and the preset list that picks the scale to copy from.
#pragma once

#include "pluedit/SelectPluForm.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace varnel {

class CPluDefTb;

struct PresetEditorSite {
    std::uint16_t scaleId = 0;
    std::string scaleName;
    std::uint16_t market = 0;
    const CPluDefTb* plus = nullptr;  // none without an open database
    PluPicker pickPlu;
    // "Copy Kbd." is shown only where more than one scale of the family is on the links.
    bool offersCopy = false;
    // The preset list in its picking mode: the scale chosen; none when cancelled.
    std::function<std::optional<std::uint16_t>()> pickScale;

    // The scale "Copy Kbd." copies from: the one picked, unless the pick was cancelled or it is the
    // scale being edited.
    std::optional<std::uint16_t> PickCopySource() const
    {
        if (!offersCopy || !pickScale) return std::nullopt;
        const std::optional<std::uint16_t> chosen = pickScale();
        if (!chosen || *chosen == scaleId) return std::nullopt;
        return chosen;
    }
    // The PLU picker opened on `current`; none when cancelled or there is no picker.
    std::optional<std::uint32_t> PickPlu(std::uint32_t current) const
    {
        return pickPlu ? pickPlu(current) : std::nullopt;
    }
};

}  // namespace varnel
