/*
 * Holds a key type's name, meaning and scale code as edited, each setter keeping its value in
 * range.
 */
#include "keyboards/VmKeyTypeForm.h"

#include "keyboards/KeyMeanings.h"

namespace varnel {

VmKeyTypeForm::VmKeyTypeForm(std::string_view name, std::uint16_t meaning, std::uint16_t scaleCode)
{
    SetName(name);
    SetMeaning(meaning);
    (void)SetScaleCode(scaleCode);
}

void VmKeyTypeForm::SetName(std::string_view name) { m_name = name.substr(0, kMaxName); }

void VmKeyTypeForm::SetMeaning(std::optional<std::uint16_t> meaning)
{
    m_meaning = meaning && *meaning < kKeyMeanings ? meaning : std::nullopt;
}

bool VmKeyTypeForm::SetScaleCode(std::uint32_t code)
{
    if (code > kMaxScaleCode) return false;
    m_scaleCode = static_cast<std::uint16_t>(code);
    return true;
}

}  // namespace varnel
