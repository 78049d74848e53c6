// The site's PLU picker is made once and kept (the report maker takes it at start-up): it must list the
// database open when the user picks, not the one open when it was made.
#include "app/ui/RecordPickers.h"

#include "FrameCommandsFixture.h"

#include <QAbstractButton>
#include <QTest>

namespace varnel {
namespace {

class RecordPickersTest : public test::FrameCommandsFixture {};

TEST_F(RecordPickersTest, APickerMadeBeforeTheDatabaseOpensListsItsPlus)
{
    const PluPicker pick = FramePluPicker(m_frame, m_document, nullptr);
    OpenNewDatabase();
    AddPlu(12, "Ribeye");

    test::WhenModalShows([](QWidget& picker) {
        QTest::mouseClick(test::Child<QAbstractButton>(picker, "1"), Qt::LeftButton);  // "Select"
    });
    EXPECT_EQ(pick(0), std::optional<std::uint32_t>(12));
}

}  // namespace
}  // namespace varnel
