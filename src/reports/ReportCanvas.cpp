/*
 * Draws a rectangle's outline as four canvas lines, each starting where the previous one ended,
 * with the current pen.
 */
#include "reports/ReportCanvas.h"

namespace varnel {

void DrawRect(IReportCanvas& canvas, int left, int top, int right, int bottom)
{
    canvas.DrawLine(left, top, right, top);
    canvas.DrawLine(right, top, right, bottom);
    canvas.DrawLine(right, bottom, left, bottom);
    canvas.DrawLine(left, bottom, left, top);
}

}  // namespace varnel
