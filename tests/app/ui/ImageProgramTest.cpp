// The program as a store user adds a scale image: vrn3's own start-up in a fresh site, offscreen, with
// a family-11 scale on its links; "VM-8100b/QF Images" opens "VM Images", Add takes a ".bmp" file
// through the image dialog, and the image list report shows it; the image is in the site setup the
// program leaves.
#include "app/MainFrame.h"
#include "app/ui/CommandTable.h"
#include "reports/ui/PrintView.h"
#include "support/BmpFiles.h"
#include "support/ui/GuiTest.h"
#include "ui/ProgramSession.h"

#include <QTreeWidget>

namespace varnel {
namespace {

constexpr std::uint32_t kImages = 32969;
constexpr std::uint32_t kImageReport = 32994;

class ImageProgramTest : public test::ProgramTest {};

TEST_F(ImageProgramTest, AnImageIsAddedFromTheMenuAndPrinted)
{
    const std::string bitmap = m_site.File("logo.bmp");
    test::WriteWholeFile(bitmap, test::AsText(test::MakeBmp({.width = 66, .height = 49})));
    QStringList row;
    std::size_t pages = 0;
    test::ModalAnswers modals;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        AddOfflineScale(11);

        modals.Expect([&](QWidget& list) {
            EXPECT_EQ(list.windowTitle(), "VM Images");
            Click(list, "122");
            const QTreeWidgetItem* item = test::Child<QTreeWidget>(list, "1009")->topLevelItem(0);
            for (int column = 0; item != nullptr && column < item->columnCount(); ++column) row << item->text(column);
            Click(list, "1");
        });
        modals.Expect(ChooseFile(bitmap));
        modals.Expect([](QWidget& image) {
            EXPECT_EQ(image.objectName(), "editImageDialog");
            TypeInto(image, "name", "Bakery logo");
            Click(image, "ok");
        });
        window.Commands().UpdateActions();
        EXPECT_FALSE(window.Commands().Action(kImageReport)->isEnabled());
        ASSERT_TRUE(window.Commands().Action(kImages)->isEnabled());
        window.Commands().Action(kImages)->trigger();

        window.Commands().UpdateActions();
        ASSERT_TRUE(window.Commands().Action(kImageReport)->isEnabled());
        window.Commands().Action(kImageReport)->trigger();
        if (const auto* view = window.findChild<CPrintView*>()) pages = view->Form().PageCount();
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(row, (QStringList{"01", "Small", "Bakery logo"}));
    EXPECT_EQ(pages, 1U);
    CMainFrame site(m_site.Path());
    ASSERT_TRUE(site.LoadSiteSetup(site.GetSiteSetupPath()));
    ASSERT_TRUE(site.Images().Find(1));
    EXPECT_EQ(site.Images().Find(1)->m_name, "Bakery logo");
}

}  // namespace
}  // namespace varnel
