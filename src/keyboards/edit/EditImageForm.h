// The model of the image dialog (CEditImageDlg, template 331): an image's "Name" and "Image No."
// (1 to 999) beside a preview of its bitmap, with its size in dots and kilobytes and its size class.
#pragma once

#include "keyboards/Dib.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

class EditImageForm {
public:
    EditImageForm(CDib bitmap, std::string name, std::uint16_t number);

    const CDib& GetBitmap() const { return m_bitmap; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    const std::string& GetNumberText() const { return m_numberText; }
    void SetNumberText(std::string_view text) { m_numberText = text; }
    // The number taken by the last Apply.
    std::uint16_t GetNumber() const { return m_number; }

    std::string GetSizeText() const;
    std::string GetSizeClassText() const;

    // OK: false, after the range message, while "Image No." is not a number from 1 to 999.
    bool Apply();

private:
    CDib m_bitmap;
    std::string m_name;
    std::string m_numberText;
    std::uint16_t m_number;
};

}  // namespace varnel
