// Widening list columns to their texts.
#include "platform/ui/ListColumns.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace varnel {

std::vector<int> FitColumnWidths(const std::vector<int>& given, const std::vector<int>& needs, int available)
{
    // A column that has no entry in needs, or a negative one, needs 0.
    const auto need = [&needs](std::size_t column) { return column < needs.size() ? std::max(needs[column], 0) : 0; };
    std::vector<int> widths;
    std::vector<int> spares;
    for (std::size_t column = 0; column < given.size(); ++column) {
        widths.push_back(std::max(given[column], need(column)));
        // A column's spare is how far its width exceeds its need. A column given less than it
        // needs starts with none.
        spares.push_back(widths.back() - need(column));
    }
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    const int spare = std::accumulate(spares.begin(), spares.end(), 0);
    // Example: given {100,100}, needs {80,120}, available 230. The widths are {100,120} and the
    // spares {20,0}, so the total of 220 fits as it is.
    if (total <= available) return widths;
    // When cutting every spare still overflows, each column falls to its need, and the total may
    // then pass available.
    if (total - spare >= available) {
        for (std::size_t column = 0; column < widths.size(); ++column) widths[column] = need(column);
        return widths;
    }
    // The spare room exceeds the excess, so every cut stays within its column's spare.
    const int excess = total - available;
    int cut = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        // Here spare is positive, since total-spare < available < total. Example: widths
        // {100,120}, spares {20,0}, available 210 give an excess of 10, and column 0 loses
        // 10*20/20=10. The long long keeps the product from overflowing int.
        const int share = static_cast<int>(static_cast<long long>(excess) * spares[column] / spare);
        widths[column] -= share;
        spares[column] -= share;
        cut += share;
    }
    // What rounding left over, a pixel from each column that can still spare one.
    for (std::size_t column = 0; cut < excess && column < widths.size(); ++column) {
        if (spares[column] == 0) continue;
        --widths[column];
        ++cut;
    }
    return widths;
}

void FitColumns(QAbstractItemView& view, QHeaderView& header, const std::vector<int>& given)
{
    std::vector<int> needs;
    for (int column = 0; column < static_cast<int>(given.size()); ++column) {
        needs.push_back(header.isSectionHidden(column)
                            ? 0
                            : std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column)));
    }
    const std::vector<int> widths = FitColumnWidths(given, needs, view.viewport()->width());
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        if (!header.isSectionHidden(column)) header.resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
    const int around = view.frameWidth() * 2 + view.verticalScrollBar()->sizeHint().width();
    // Hidden columns were measured as 0, so only visible ones count, plus both frame edges and the
    // scroll bar.
    const int needed = std::accumulate(needs.begin(), needs.end(), 0) + around;
    // This only ever raises the minimum width, never lowers it.
    if (needed > view.minimumWidth()) view.setMinimumWidth(needed);
}

}  // namespace varnel
