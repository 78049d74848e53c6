/*
 * Holds the QD47FD import or export choices: the file number, the directory and one check box per
 * section type. Site supplies the starting directory, the direction and the scale type. The scale
 * type and the `all` flag decide which boxes can be changed. Browse picks the directory through a
 * file dialog, and GetSelection turns the boxes into the Qd47FdSelection that CQd47FdFiles reads.
 */
#include "comms/filelink/Qd47FdSettingsForm.h"

#include "platform/NumberEntry.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {

Qd47FdSettingsForm::Qd47FdSettingsForm(Site site) : directory(site.currentDirectory), m_site(std::move(site)) {}

const char* Qd47FdSettingsForm::BoxText(Box box)
{
    switch (box) {
    case Plus: return "PLUs (Item File)";
    case Messages: return "Extra Messages";
    case Stores: return "Store Name/Address";
    case Presets: return "Keyboard Presets";
    case Campaigns: return "Campaigns";
    case Coupons: return "Coupon Messages";
    case ScrollMessages: return "Advertising Messages";
    case Nutrition: return "Nutrition";
    // kBoxCount is only a count; it and any value outside the enum get an empty text.
    case kBoxCount: break;
    }
    return "";
}

bool Qd47FdSettingsForm::SetFileNumber(std::string_view text)
{
    // Text outside 0..kHighestFileNumber, or text that is not a number, leaves the previous file
    // number in place and returns false.
    const std::optional<std::uint32_t> number = ReadNumberInRange(text, 0, kHighestFileNumber);
    if (number) m_fileNumber = *number;
    return number.has_value();
}

bool Qd47FdSettingsForm::Browse()
{
    FileRequest request;
    request.kind = m_site.import ? FileRequest::Kind::Open : FileRequest::Kind::Save;
    request.title = m_site.import ? "Import QD47FD" : "Export QD47FD";
    // The suggested name follows the current file number, so number 5 offers "item.005".
    request.fileName = FormatText("item.%03.3d", m_fileNumber);
    request.filter = "PLU files (item.*) |item.*|All Files (*.*)|*.*||";
    request.initialDirectory = directory;
    const std::optional<std::string> file = AskFileName(request);
    if (!file) return false;
    const std::size_t slash = file->find_last_of('/');
    // Only the directory part is kept, including its trailing '/'. A chosen name without any '/'
    // clears the directory, and a cancelled dialog returns false with the directory unchanged.
    directory = slash == std::string::npos ? std::string{} : file->substr(0, slash + 1);
    return true;
}

bool Qd47FdSettingsForm::IsEnabled(Box box) const
{
    if (all) return false;
    // With `all` set, no box can change. Otherwise PLUs and extra messages always can, and every
    // other box only when qd47ScaleType is 0.
    return box == Plus || box == Messages || m_site.qd47ScaleType == 0;
}

void Qd47FdSettingsForm::SetChecked(Box box, bool checked)
{
    // A disabled or hidden box keeps its old state, so GetSelection never picks up a change the
    // user could not make.
    if (IsEnabled(box) && IsShown(box)) m_checked[box] = checked;
}

Qd47FdSelection Qd47FdSettingsForm::GetSelection() const
{
    Qd47FdSelection selection;
    selection.plus = m_checked[Plus];
    selection.messages = m_checked[Messages];
    selection.stores = m_checked[Stores];
    selection.presets = m_checked[Presets];
    selection.campaigns = m_checked[Campaigns];
    selection.coupons = m_checked[Coupons];
    selection.scrollMessages = m_checked[ScrollMessages];
    selection.nutrition = m_checked[Nutrition];
    return selection;
}

}  // namespace varnel
