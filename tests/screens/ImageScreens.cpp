// The image windows: "VM Images" with images of every size class, the same list as the VM key dialog's
// picker, and the image dialog of a picture turned into the scales' palette.
#include "ScreenShots.h"

#include "keyboards/ui/EditImageDlg.h"
#include "keyboards/ui/ScaleImageListDlg.h"
#include "support/BmpFiles.h"

#include <cmath>

namespace varnel::screens {
namespace {

// A sunset over the sea in a 3-3-2 colour table, turned into the scales' palette.
CDib Picture(int width, int height)
{
    test::BmpSpec spec{.width = width, .height = height};
    // Each index splits into 3 red, 3 green and 2 blue bits, scaled so the top level is near full:
    // index 255 gives red 7*36 = 252, green 7*36 = 252 and blue 3*85 = 255.
    for (std::uint32_t i = 0; i < 256; ++i)
        spec.colours.push_back((i >> 5) * 36 << 16 | (i >> 2 & 7) * 36 << 8 | (i & 3) * 85);
    spec.pixel = [width, height](int x, int y) {
        const double sky = static_cast<double>(y) / height;
        // Integer maths puts the sea on rows past six tenths of the height: for a height of 101
        // that is y from 61 to 100.
        const bool sea = y > height * 6 / 10;
        // A disc of radius height/5 centred at 0.6 of the width and 0.55 of the height; below the
        // sea line the sea branches ignore it.
        const double sun = std::hypot(x - width * 0.6, y - height * 0.55) < height / 5.0 ? 1.0 : 0.0;
        const int r = sea ? 40 : static_cast<int>(std::min(255.0, 255 * (1 - sky * 0.3) + 40 * sun));
        const int g = sea ? 90 + (x * 7 + y * 3) % 40 : static_cast<int>(120 + 100 * sky * sun + 60 * sky);
        const int b = sea ? 170 : static_cast<int>(90 + 100 * (1 - sky));
        // Each channel is capped at 255 and packed back into the table's bit layout: r 255, g 90,
        // b 170 gives 7<<5 | 2<<2 | 2 = 234.
        return static_cast<std::uint32_t>((std::min(r, 255) / 36) << 5 | (std::min(g, 255) / 36) << 2 |
                                          std::min(b, 255) / 85);
    };
    CDib dib;
    (void)dib.LoadFromMemory(test::MakeBmp(spec));
    (void)dib.ConvertToScalePalette();
    return dib;
}

// Both dialogs are built over the same image list through this site.
ScaleImageListSite Site(CNorImageList& images) { return {images, RealFileSystem(), true, true, {}, {}, {}, {}}; }

}  // namespace

void AddImageScreens(ScreenShots& shots)
{
    CNorImageList images;
    const struct {
        std::uint16_t number;
        const char* name;
        int width;
        int height;
    } samples[] = {{1, "Bakery logo", 66, 49},
                   {2, "Fresh fish", 135, 49},
                   {4, "Weekly special", 135, 101},
                   {12, "Deli counter banner", 200, 40}};
    for (const auto& sample : samples) {
        CNorImage image;
        image.m_number = sample.number;
        image.m_name = sample.name;
        image.SetImage(Picture(sample.width, sample.height), true);
        images.SetImage(image);
    }
    ScaleImageListForm list(Site(images));
    CScaleImageListDlg listDialog(list, CodePage::Western);
    shots.Take("dialog-scale-image-list", listDialog);
    // The 4 matches the number of the Weekly special sample.
    ScaleImageListForm picker(Site(images), true, 4);
    CScaleImageListDlg pickerDialog(picker, CodePage::Western);
    shots.Take("dialog-scale-image-list-picker", pickerDialog);

    // The same size, name and number as the Weekly special sample.
    EditImageForm edit(Picture(135, 101), "Weekly special", 4);
    CEditImageDlg editDialog(edit, CodePage::Western);
    shots.Take("dialog-edit-image", editDialog);
}

}  // namespace varnel::screens
