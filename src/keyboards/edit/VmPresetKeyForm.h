// The VM preset key dialog: one key of a family-11 scale's page ("Edit Preset Key") or the keyboard's
// default key ("Edit Default Key Settings", which has only its colours, font and size). The key offers
// its colours, size, meaning (a key type of the VM key setup), data, text, font and image as the key
// setup and the site's images allow; OK checks the data by the meaning and the text against the room
// the key's size and font leave, and keeps the dialog open on a refusal.
//
// Text area in dots, by size:   Small 65 x 52, Medium 133 x 52, Large 133 x 94
// Character cell, by font:      Small 8 x 14, Medium 11 x 22, Large 16 x 30
// A key with an image has one line of Small characters (a height of 15).
#pragma once

#include "db/site/FieldDefSet.h"
#include "db/site/GeneralSetup.h"
#include "db/site/TextRules.h"
#include "keyboards/Dib.h"
#include "keyboards/NorImageList.h"
#include "keyboards/VmKeySetup.h"
#include "platform/Messages.h"
#include "pluedit/SelectPluForm.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CObjDatabase;
class COperatorList;
class CPluDefTb;

// A category key of the keyboard's category page: its number and the name made from its text.
struct VmCategory {
    std::uint16_t number = 0;
    std::string name;
    bool operator==(const VmCategory&) const = default;
};
using VmCategories = std::vector<VmCategory>;

// What the dialog edits: colours are palette indexes, the size and font by their box entries (0 Small,
// 1 Medium, 2 Large; a font index of 3 or more is Medium), the text in its display form (lines joined
// by CR LF).
struct VmKeyValues {
    std::uint16_t background = 15;
    std::uint16_t textColour = 0;
    std::size_t sizeIndex = 0;
    std::uint32_t data = 0;
    std::string text;
    std::uint16_t meaning = 0;
    std::uint16_t image = 0;
    std::size_t fontIndex = 3;
    bool operator==(const VmKeyValues&) const = default;
};

// Where the key is: its page (0 function keys, 1 category keys, 2 and up preset keys), the keyboard's
// last page and the key's row (0..4) and column (0..7).
struct VmKeyPlace {
    std::size_t page = 0;
    std::size_t lastPage = 2;
    std::size_t row = 0;
    std::size_t column = 0;
};

// What the dialog reads: the general setup (market, "Max. PLU No."), the key setup's colours and key
// types, the site's images, the PLU and message tables of the open database (none without one), the
// operators, the PLU field definitions (1005 prices, 1010 tares) and the store's character rule.
struct VmKeySources {
    const CGeneralSetup& setup;
    const CVmKeySetup& keySetup;
    const CNorImageList& images;
    const CPluDefTb* plus = nullptr;
    const CObjDatabase* database = nullptr;
    const COperatorList* operators = nullptr;
    FieldDefSet fields;
    CharRule chars;
};

struct VmKeyPickers {
    PluPicker plu;
    std::function<std::optional<std::uint32_t>(std::uint32_t current)> operatorNo;
    // "Edit Images...": the site's image list, which may change the images.
    std::function<void()> editImages;
};

// The text of a VM key broken into lines that fit `charsPerLine` columns.
std::string WrapVmKeyText(std::string_view text, std::size_t charsPerLine);

class VmPresetKeyForm {
public:
    enum class Kind { Key, DefaultKey };
    struct KeyType {
        std::string name;
        std::uint16_t scaleCode = 0;
        std::uint16_t meaning = 0;
    };

    static constexpr std::uint16_t kMeaningGroup = 69;
    static constexpr std::uint16_t kMeaningCategory = 70;
    static constexpr MessageId kMsgNone = 17455;
    static constexpr MessageId kMsgCategoryUsed = 31545;
    static constexpr MessageId kMsgTooManyLines = 31537;
    static constexpr MessageId kMsgLinesTooLong = 31538;

    VmPresetKeyForm(Kind kind, const VmKeyValues& values, const VmKeyPlace& place, const VmCategories& categories,
                    bool noGroup, const VmKeySources& sources, VmKeyPickers pickers);

    Kind GetKind() const { return m_kind; }
    // The values as edited; after OK the key's.
    const VmKeyValues& GetValues() const { return m_values; }
    bool ImagesChanged() const { return m_imagesChanged; }

    // The colour boxes: the key setup's 16 names; the key's entries.
    std::vector<std::string> GetColourNames() const;
    // The colour (0x00BBGGRR) of the entry named so; none for a name no colour has.
    std::optional<std::uint32_t> ColourNamed(std::string_view name) const;
    void SetBackground(std::size_t entry);
    void SetTextColour(std::size_t entry);

    // "Key Size": Small, then Medium outside the last column, then Large outside the last row too.
    std::vector<std::string> GetSizeNames() const;
    // The key's size changes; its image is dropped, as another size takes other images.
    void ChooseSize(std::size_t entry);

    // "Font": Small, Medium, Large; fixed to Small while the key has an image.
    std::size_t GetFontEntry() const;
    void ChooseFont(std::size_t entry);
    bool IsFontEnabled() const { return m_values.image == 0; }

    // "Image ID": "None" and the images that fit the key's size, in number order; the key's entry
    // (0 "None").
    std::vector<std::string> GetImageNames() const;
    std::size_t GetImageEntry() const;
    void ChooseImage(std::size_t entry);
    // The key's image as a bitmap; empty without one.
    const CDib& GetPreview() const { return m_preview; }
    // "Edit Images...".
    void EditImages();

    // "Key Type": the key types of the key setup the key may have here, by scale code; the key's entry
    // (none when its meaning has no key type offered).
    const std::vector<KeyType>& GetKeyTypes() const { return m_keyTypes; }
    std::optional<std::size_t> GetKeyTypeEntry() const;
    void ChooseKeyType(std::size_t entry);

    // On preset pages a Group key takes its data from the category box instead of the data edit.
    bool IsCategoryBoxShown() const;
    std::vector<std::string> GetCategoryNames() const;
    std::optional<std::size_t> GetCategoryEntry() const { return m_categoryEntry; }
    void ChooseCategory(std::size_t entry);
    bool IsDataEditShown() const { return !IsCategoryBoxShown(); }
    bool IsDataEnabled() const;
    bool IsSelectEnabled() const;
    // The data as typed; the key's data as fixed-point text with its meaning's decimals at first.
    const std::string& GetDataText() const { return m_dataText; }
    void SetDataText(std::string_view text) { m_dataText = text; }
    // The line under the data: the PLU's description, the operator's or category's name, the
    // message's text.
    std::string GetDataName() const;
    // "Select...": the PLU or the operator chosen becomes the data (and the text, when it has none).
    void Select();
    // "Copy Text": the data's text broken into the key's lines, else the key type's name.
    void CopyText();

    const std::string& GetText() const { return m_values.text; }
    void SetText(std::string_view text) { m_values.text = text; }

    // "Chars/line" and "Max. lines".
    std::size_t GetCharsPerLine() const;
    std::size_t GetMaxLines() const;

    // OK: false, after its message, when the data or the text is refused; `refusedData` then tells
    // whether the data edit is to take the focus.
    bool OnOK(bool& refusedData);

private:
    struct Area {
        std::size_t width = 0;
        std::size_t height = 0;
        std::size_t cellWidth = 0;
        std::size_t cellHeight = 0;
    };
    Area GetTextArea() const;
    bool IsPresetPage() const { return m_place.page >= 2; }
    void FillImages();
    void LoadPreview();
    void FillKeyTypes();
    // The data box's text and the category choice follow the meaning and the data.
    void ShowData();
    unsigned DataDecimals() const;
    std::optional<std::uint32_t> ReadData(bool& refusedData) const;
    bool CheckData(std::uint32_t data) const;
    bool CheckText();
    std::string DataText(std::uint32_t data) const;
    std::string MessageText(std::uint16_t tableNo, std::uint32_t number) const;

    Kind m_kind;
    VmKeyValues m_values;
    VmKeyPlace m_place;
    const VmCategories& m_categories;
    bool m_noGroup;
    const VmKeySources& m_sources;
    VmKeyPickers m_pickers;
    int m_openingCategory = -1;
    bool m_imagesChanged = false;
    std::vector<CNorImageList::Image> m_offeredImages;
    CDib m_preview;
    std::vector<KeyType> m_keyTypes;
    std::optional<std::size_t> m_categoryEntry;
    std::string m_dataText;
};

}  // namespace varnel
