// Column widths of the lists whose windows give each column a share of the list: the share holds
// while the column's title and entries fit it in the list's font, so no text is cut by a share that
// was reckoned for another font.
#pragma once

#include <vector>

class QAbstractItemView;
class QHeaderView;

namespace varnel {

// Each column keeps its `given` width unless it `needs` more. The room a column lacks comes from the
// list's unused width first, then from the columns wider than they need, in proportion to what each
// could spare. When the needs alone pass the `available` width, each column gets what it needs.
std::vector<int> FitColumnWidths(const std::vector<int>& given, const std::vector<int>& needs, int available);

// Sets the columns of `view` (whose column titles `header` shows) to FitColumnWidths of `given`,
// measuring the titles and the entries in the view's font, over the width of its viewport. A view too
// narrow for what its columns need together gets that as its minimum width, so that its window grows
// rather than hiding columns behind a scroll bar.
void FitColumns(QAbstractItemView& view, QHeaderView& header, const std::vector<int>& given);

}  // namespace varnel
