/*
 * Runs the image list dialog over the frame's images. Its site carries the user's update and
 * delete rights on the image table, an image editor dialog, single-image send and delete jobs and
 * a site-setup save, and every dialog uses the store code page.
 */
#include "app/ui/ImageWindows.h"

#include "app/ImageSends.h"
#include "app/MainFrame.h"
#include "db/site/TextRules.h"
#include "keyboards/ui/EditImageDlg.h"
#include "keyboards/ui/ScaleImageListDlg.h"

namespace varnel {
namespace {

constexpr std::size_t kImageTable = 69;

}  // namespace

std::optional<std::uint16_t> RunScaleImageList(CMainFrame& frame, QWidget* parent, bool picker, std::uint16_t current)
{
    const CodePage codePage = StoreCodePage(frame.GetGeneralSetup());
    // Each send or delete job covers a range of one image, from the number to itself.
    ScaleImageListSite site{
        frame.Images(),
        frame.FileSystem(),
        frame.HasTableAccess(kImageTable, AccessUpdate),
        frame.HasTableAccess(kImageTable, AccessDelete),
        [codePage, parent](EditImageForm& form) {
            CEditImageDlg dialog(form, codePage, parent);
            return dialog.exec() == QDialog::Accepted;
        },
        [&frame](std::uint16_t number) { (void)QueueImageSend(frame, number, number, false); },
        [&frame](std::uint16_t number) { (void)QueueImageDelete(frame, number, number, false); },
        // The save shows its own message when it fails.
        [&frame] { return frame.SaveSiteSetup(frame.GetSiteSetupPath()); }};
    ScaleImageListForm form(std::move(site), picker, current);
    CScaleImageListDlg dialog(form, codePage, parent);
    // Cancelling gives nothing; after OK the form decides whether a number was chosen.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return form.GetChosenNumber();
}

}  // namespace varnel
