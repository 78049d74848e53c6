/*
 * Lists the site's scale images, one row each with number, size class and name, and adds, edits
 * and deletes them; in picking mode it only gives back the number chosen. The rows are a snapshot
 * of the image list, read again by ReadRows in InitList and after each store. Every change goes
 * through ChangeAndKeep, which notes the images under the numbers it touches, makes the change,
 * saves the site setup and puts the noted images back when that save fails. Images are sent to or
 * deleted from the scales through the site's callbacks only once the change is kept.
 */
#include "keyboards/edit/ScaleImageListForm.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "scaledata/ScaleDataMessages.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace varnel {

ScaleImageListForm::ScaleImageListForm(ScaleImageListSite site, bool picker, std::uint16_t current)
    : m_site(std::move(site)), m_current(current)
{
    // The picker shows its rows for choosing; otherwise changes are stored at once and the list
    // only closes.
    SetMode(picker ? kPick : kCloseOnly);
    AddColumn(kMsgColumnNumber, 10);
    AddColumn(kMsgColumnSize, 20);
    AddColumn(kMsgColumnName, 69);
}

std::vector<std::string> ScaleImageListForm::RowTexts(const CNorImage& image)
{
    // "%02.2d" pads the number to two digits, so image 7 shows as "07".
    return {FormatText("%02.2d", static_cast<int>(image.m_number)), SizeClassText({image.m_width, image.m_height}),
            image.m_name};
}

bool ScaleImageListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return false;
    texts = RowTexts(*m_rows[static_cast<std::size_t>(index)]);
    return true;
}

int ScaleImageListForm::RowOf(std::uint16_t number) const
{
    // Gives -1 when no row holds that number.
    const auto found = std::ranges::find(m_rows, number, [](const auto& image) { return image->m_number; });
    return found != m_rows.end() ? static_cast<int>(found - m_rows.begin()) : -1;
}

void ScaleImageListForm::InitList(int& selIndex)
{
    Surface().SetTitle(GetMessageText(kMsgTitle));
    const bool picker = GetMode() == kPick;
    for (const ListButton button : {ListButton::Add, ListButton::Edit, ListButton::Delete})
        Surface().ShowButton(button, !picker);
    AllowButton(ListButton::Add, m_site.canAdd);
    AllowButton(ListButton::Delete, m_site.canDelete);
    ReadRows();
    // When the current number is not listed, RowOf gives -1 and the first row is selected.
    selIndex = std::max(RowOf(m_current), 0);
}

void ScaleImageListForm::ReadRows()
{
    m_rows.clear();
    // Rows follow the order in which GetImages yields the images.
    for (const auto& [number, image] : m_site.images.GetImages()) m_rows.push_back(image);
}

void ScaleImageListForm::Refill(std::uint16_t number)
{
    ReadRows();
    FillList(RowOf(number));
}

std::optional<CDib> ScaleImageListForm::ReadScaleBitmap()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = "Select Bitmap File";
    request.defaultExtension = "bmp";
    request.filter = kBitmapFilter;
    const std::optional<std::string> path = AskFileName(request);
    if (!path) return std::nullopt;
    auto file = m_site.fs.Open(*path, FileAccess::Read);
    if (!file) {
        ShowMessage(kMsgFileOpenError);
        return std::nullopt;
    }
    CDib dib;
    // A file that cannot be read as a bitmap is refused without a message here.
    if (!dib.ReadFile(**file)) return std::nullopt;
    // Only 8-bit images whose size falls in one of the known size classes are taken.
    if (dib.GetBitCount() != 8) {
        ShowMessage(kMsgNot256Colours);
        return std::nullopt;
    }
    if (SizeClassOf(dib.GetDimensions()) == ImageSizeClass::Other) {
        ShowMessage(kMsgSizeNotSupported);
        return std::nullopt;
    }
    (void)dib.ConvertToScalePalette();
    return dib;
}

bool ScaleImageListForm::ChangeAndKeep(std::initializer_list<std::uint16_t> numbers, const std::function<void()>& change)
{
    CNorImageList& images = m_site.images;
    std::vector<std::pair<std::uint16_t, CNorImageList::Image>> before;
    // Each number's image, or none, is noted before the change. When image 3 is moved to 5 and the
    // save fails, 3 is set back and 5 removed.
    for (const std::uint16_t number : numbers) before.emplace_back(number, images.Find(number));
    change();
    // A missing saveSiteSetup counts as saved.
    if (!m_site.saveSiteSetup || m_site.saveSiteSetup()) return true;
    for (const auto& [number, image] : before) {
        if (image)
            images.SetImage(*image);
        else
            images.Remove(number);
    }
    return false;
}

void ScaleImageListForm::Store(const CNorImage& image, std::uint16_t from)
{
    const std::uint16_t number = image.m_number;
    const bool kept = ChangeAndKeep({from, number}, [&] {
        // Removing before setting matters when from equals number: the other order would remove
        // the image just set.
        m_site.images.Remove(from);
        m_site.images.SetImage(image);
    });
    if (kept) {
        if (m_site.sendImage) m_site.sendImage(number);
        // Else the scales would go on showing the image under a number the site no longer has.
        if (from != number && m_site.deleteImage) m_site.deleteImage(from);
    }
    // The row selected afterwards is the new number when the change was kept, otherwise the one it
    // came from.
    Refill(kept ? number : from);
}

// The rows are shown again by Store: the base class has no row to change.
bool ScaleImageListForm::AddItem(int& /*index*/, bool& /*inserted*/)
{
    // A full list is refused before the user is asked for a file.
    if (m_site.images.GetCount() >= CNorImageList::kMaxImages) {
        ShowMessage(kMsgListFull);
        return false;
    }
    const std::uint16_t proposed = m_site.images.GetProposedNumber();
    std::optional<CDib> bitmap = ReadScaleBitmap();
    if (!bitmap) return false;
    EditImageForm form(std::move(*bitmap), {}, proposed);
    if (!m_site.editImage || !m_site.editImage(form)) return false;
    CNorImage image;
    image.m_number = form.GetNumber();
    image.m_name = form.GetName();
    image.SetImage(form.GetBitmap(), true);
    Store(image, image.m_number);
    return false;
}

bool ScaleImageListForm::EditItem(int& index, bool& /*inserted*/)
{
    // The row's image is the one edited, and its index is taken as valid.
    const CNorImageList::Image old = m_rows.at(static_cast<std::size_t>(index));
    CDib bitmap;
    (void)old->LoadBitmap(bitmap);
    EditImageForm form(std::move(bitmap), old->m_name, old->m_number);
    if (!m_site.editImage || !m_site.editImage(form)) return false;
    // The copy keeps everything else of the old image; only its number and name come from the
    // form.
    CNorImage image = *old;
    image.m_number = form.GetNumber();
    image.m_name = form.GetName();
    // A new number moves the image: the old number is free again.
    Store(image, old->m_number);
    return false;
}

bool ScaleImageListForm::DeleteItem(int index)
{
    if (ShowMessage(kMsgDeleteMessage, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
        return false;
    const std::uint16_t number = m_rows.at(static_cast<std::size_t>(index))->m_number;
    // When the save fails, the list has its image back and the rows stay as they were.
    if (!ChangeAndKeep({number}, [&] { m_site.images.Remove(number); })) return false;
    if (m_site.deleteImage) m_site.deleteImage(number);
    // The row is dropped here to keep the rows in step with the image list.
    m_rows.erase(m_rows.begin() + index);
    return true;
}

bool ScaleImageListForm::OnSelect(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return false;
    // Read back through the chosen number once the picker's dialog closes.
    m_chosen = m_rows[static_cast<std::size_t>(index)]->m_number;
    return true;
}

}  // namespace varnel
