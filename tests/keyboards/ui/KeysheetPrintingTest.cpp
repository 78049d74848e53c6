// The keysheet on paper: turned to fit a page higher than wide, its text running down the page or,
// with the general setup's switch, up it; and printed as a PDF page where no printer is set up.
#include "keyboards/ui/KeysheetPrinting.h"

#include "keyboards/KeyTypeDef.h"
#include "keyboards/KeyboardList.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"

#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <filesystem>
#include <map>

namespace varnel {
namespace {

TEST(SheetOnPage, AWidePageTakesTheSheetAsItStandsAHighOneTurnsIt)
{
    const QSizeF sheet(2880, 1700);
    EXPECT_TRUE(SheetOnPage(QSizeF(297, 210), sheet, false).isIdentity());
    EXPECT_TRUE(SheetOnPage(QSizeF(297, 210), sheet, true).isIdentity());

    // Downwards: the sheet's top edge lies along the page's right edge, its text reads down the page.
    const QTransform down = SheetOnPage(QSizeF(210, 297), sheet, false);
    EXPECT_EQ(down.map(QPointF(0, 0)), QPointF(1700, 0));
    EXPECT_EQ(down.map(QPointF(2880, 1700)), QPointF(0, 2880));
    EXPECT_EQ(down.map(QPointF(1, 0)) - down.map(QPointF(0, 0)), QPointF(0, 1));
    // Upwards: its top edge along the page's left edge, its text reading up the page.
    const QTransform up = SheetOnPage(QSizeF(210, 297), sheet, true);
    EXPECT_EQ(up.map(QPointF(0, 0)), QPointF(0, 2880));
    EXPECT_EQ(up.map(QPointF(2880, 1700)), QPointF(1700, 0));
    EXPECT_EQ(up.map(QPointF(1, 0)) - up.map(QPointF(0, 0)), QPointF(0, -1));
}

class KeysheetPrintingTest : public test::GuiTest {
protected:
    KbdViewForm& Form()
    {
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = 0;
        keyboard->m_keys[0].m_keyText = "Ribeye";
        keyboard->m_keys[0].m_useDefault = 0;
        m_keyboards.SetKeyboard(1, std::move(keyboard));
        KbdViewSite site{m_keyboards, m_keyTypes, [this](std::uint16_t type) -> CKeyboard& { return m_layouts[type]; },
                         [](std::uint16_t) { return std::optional<std::uint16_t>(); }, 0, 0,
                         [](std::uint16_t proposed) { return std::optional(proposed); },
                         [](std::uint16_t) { return true; }, [] { return true; }, [](std::uint16_t) { return true; }};
        m_form = std::make_unique<KbdViewForm>(std::move(site), KbdViewForm::Target{std::nullopt, 1});
        EXPECT_TRUE(m_form->Load());
        return *m_form;
    }

    test::RecordingPrompt m_prompt;
    test::TempDir m_dir;
    CKeyboardList m_keyboards;
    SharedValue<CKeyTypeDef> m_keyTypes;
    std::map<std::uint16_t, CKeyboard> m_layouts;
    std::unique_ptr<KbdViewForm> m_form;
};

TEST_F(KeysheetPrintingTest, WithoutAPrinterTheSheetGoesToThePdfTheUserNames)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    const KbdViewForm& form = Form();
    const std::string path = m_dir.File("keysheet.pdf");
    m_prompt.QueueSaveName(path);
    PrintKeysheet(form, {}, nullptr);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
    EXPECT_TRUE(m_prompt.m_ids.empty());
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(m_prompt.m_fileRequests[0].title, "Print to PDF");

    const std::string missing = m_dir.File("missing/keysheet.pdf");
    m_prompt.QueueSaveName(missing);
    PrintKeysheet(form, {}, nullptr);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61216});
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace varnel
