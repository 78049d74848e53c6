/*
 * Keeps the image dialog's name and typed number as text beside the bitmap's size lines, and turns
 * the text into a number only when Apply runs.
 */
#include "keyboards/edit/EditImageForm.h"

#include "keyboards/NorImageList.h"
#include "platform/NumberEntry.h"

namespace varnel {

EditImageForm::EditImageForm(CDib bitmap, std::string name, std::uint16_t number)
    : m_bitmap(std::move(bitmap)), m_name(std::move(name)), m_numberText(std::to_string(number)), m_number(number)
{
}

std::string EditImageForm::GetSizeText() const
{
    return DotsSizeLine(m_bitmap.GetDimensions(), m_bitmap.GetDataSize());
}

std::string EditImageForm::GetSizeClassText() const { return SizeClassText(m_bitmap.GetDimensions()); }

bool EditImageForm::Apply()
{
    // After a refused number, m_number keeps the last number applied.
    const std::optional<std::uint32_t> number = ReadNumberInRange(m_numberText, 1, CNorImageList::kHighestNumber);
    if (!number) return false;
    m_number = static_cast<std::uint16_t>(*number);
    return true;
}

}  // namespace varnel
