// The model of the image list (CScaleImageListDlg, the list dialog of template 285, "VM Images"): one
// row per image in number order, its number ("%02.2d"), size class and name. Add reads a ".bmp" file
// that the scales can take (8 bits, one of the three sizes), turns it into the scales' palette and asks
// for its name and number in the image dialog; Edit changes the name and may move the image to another
// number; Delete asks first. Each change is made in the list (an image of the same number replaced)
// and kept in the site setup; once kept it is queued for the scales (a moved image also deleted under
// its old number). A change the site setup cannot keep is taken back out of the list, so the list and
// the scales hold what the file holds. As a picker (from the VM key dialog) the list has no Add, Edit
// or Delete and gives back the number chosen.
#pragma once

#include "keyboards/NorImageList.h"
#include "keyboards/edit/EditImageForm.h"
#include "platform/FileSystem.h"
#include "pluedit/SelectionListForm.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

namespace varnel {

struct ScaleImageListSite {
    CNorImageList& images;
    IFileSystem& fs;
    bool canAdd = false;     // the user's update right on the images
    bool canDelete = false;  // the user's delete right
    // The image dialog over the form; true on OK (the form applied).
    std::function<bool(EditImageForm& form)> editImage;
    // Queue the image of the number, or its deletion, for the scales.
    std::function<void(std::uint16_t number)> sendImage;
    std::function<void(std::uint16_t number)> deleteImage;
    // Keeps the list in the site setup after a change; false (after its own message) when the site
    // setup could not be saved.
    std::function<bool()> saveSiteSetup;
};

class ScaleImageListForm final : public SelectionListForm {
public:
    static constexpr MessageId kMsgTitle = 20469;
    static constexpr MessageId kMsgNot256Colours = 31544;
    static constexpr MessageId kMsgSizeNotSupported = 31543;
    static constexpr const char* kBitmapFilter = "Bitmap Files (*.bmp)|*.bmp||";

    // As a picker, `current` is the image selected first.
    explicit ScaleImageListForm(ScaleImageListSite site, bool picker = false, std::uint16_t current = 0);

    // The image chosen in picker mode.
    std::optional<std::uint16_t> GetChosenNumber() const { return m_chosen; }

    static std::vector<std::string> RowTexts(const CNorImage& image);

protected:
    bool GetRowText(int index, std::vector<std::string>& texts) override;
    void InitList(int& selIndex) override;
    bool AddItem(int& index, bool& inserted) override;
    bool EditItem(int& index, bool& inserted) override;
    bool DeleteItem(int index) override;
    bool OnSelect(int index) override;

private:
    // The bitmap of the file the user chooses, as the scales take it; none, after its message, when
    // there is none.
    std::optional<CDib> ReadScaleBitmap();
    // Stores the image under its number (an image of that number replaced), taking it from number
    // `from` when that is another, keeps the list and, once kept, queues it; then shows the rows again
    // with the image selected (the rows' order is the numbers').
    void Store(const CNorImage& image, std::uint16_t from);
    // Runs `change` on the list and keeps the list in the site setup; when that fails, the images of
    // `numbers` are put back as they were. True once kept.
    bool ChangeAndKeep(std::initializer_list<std::uint16_t> numbers, const std::function<void()>& change);
    void ReadRows();
    // The rows again from the list, the image of `number` selected.
    void Refill(std::uint16_t number);
    int RowOf(std::uint16_t number) const;

    ScaleImageListSite m_site;
    std::uint16_t m_current;
    std::optional<std::uint16_t> m_chosen;
    std::vector<CNorImageList::Image> m_rows;  // the images as the rows show them
};

}  // namespace varnel
