// List columns widened to their texts: the arithmetic over a table of cases, and a list whose entry
// is wider than the share its window gives its column.
#include "platform/ui/ListColumns.h"

#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <numeric>

namespace varnel {
namespace {

// A case gives the set widths, the widths the texts need, and the room in the list. Needs may be
// fewer than columns.
struct FitCase {
    const char* what;
    std::vector<int> given;
    std::vector<int> needs;
    int available;
    std::vector<int> widths;
};

TEST(ListColumnsTest, FitColumnWidthsKeepsTheGivenWidthsAndWidensTheColumnsThatNeedMore)
{
    // In the proportional case, column 0 gains 10, so 30 must come from the spare widths 60 (120 −
    // 60) and 30 (120 − 90). Split 2:1 that is 20 and 10, giving 100 and 110. In the rounding case
    // 14 comes off three spare 10s; the columns get 5, 5 and 6, and the last takes the leftover
    // pixel.
    const FitCase cases[] = {
        {"all fit their widths", {30, 120, 120}, {20, 100, 90}, 300, {30, 120, 120}},
        {"a wider need takes the unused room", {30, 120, 120}, {40, 100, 130}, 300, {40, 120, 130}},
        {"past the list, the room comes from the spare widths in proportion",
         {30, 120, 120},
         {40, 60, 90},
         250,
         {40, 100, 110}},
        {"rounding leaves no pixel over", {10, 10, 10, 10}, {20, 0, 0, 0}, 36, {20, 5, 5, 6}},
        {"needs alone past the list get what they need", {30, 120, 120}, {60, 150, 150}, 300, {60, 150, 150}},
        {"a column without a need keeps its width", {30, 120}, {40}, 200, {40, 120}},
    };
    for (const FitCase& fit : cases) {
        const std::vector<int> widths = FitColumnWidths(fit.given, fit.needs, fit.available);
        EXPECT_EQ(widths, fit.widths) << fit.what;
        // The total is bounded only when the needs fit; otherwise the columns take what they need.
        if (std::accumulate(fit.needs.begin(), fit.needs.end(), 0) < fit.available) {
            EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), fit.available) << fit.what;
        }
    }
}

class ListColumnsListTest : public test::GuiTest {};

TEST_F(ListColumnsListTest, AnEntryWiderThanItsShareWidensItsColumnAndTheListGrowsWhenTheColumnsCannotFit)
{
    QTreeWidget list;
    list.setRootIsDecorated(false);
    list.setHeaderLabels({"No.", "Address"});
    list.header()->setStretchLastSection(false);
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"0001", "12 Quay Street, Port Ellis"}));
    // Forty average characters wide, which leaves the address entry wider than its 40% share.
    list.resize(list.fontMetrics().averageCharWidth() * 40, list.fontMetrics().height() * 10);
    list.show();
    const int width = list.viewport()->width();
    const std::vector<int> shares{width / 10, width * 4 / 10};
    FitColumns(list, *list.header(), shares);
    EXPECT_THAT(test::CutTexts(list), ::testing::IsEmpty());
    EXPECT_GT(list.columnWidth(0), shares[0]);
    EXPECT_LE(list.columnWidth(0) + list.columnWidth(1), width);

    // Sixty "M"s cannot fit in any share, so the list's minimum width must grow to hold both
    // columns.
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"0002", QString(60, 'M')}));
    FitColumns(list, *list.header(), shares);
    EXPECT_GE(list.minimumWidth(), list.columnWidth(0) + list.columnWidth(1));
    // Lets the resize take effect before the cut texts are checked.
    test::ProcessEvents();
    EXPECT_THAT(test::CutTexts(list), ::testing::IsEmpty());
}

}  // namespace
}  // namespace varnel
