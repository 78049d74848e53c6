// The report canvas on a QPainter: the page's twips (y up) are mapped to the device's pixels by one
// transform (scaled by the device's dots per inch, y flipped); text stays upright, drawn in the report
// face at the height the report asks with a glyph for each letter (no ligatures, so a PDF's text reads
// as printed), and the store's bytes are turned into the screen's text here.
#pragma once

#include "platform/CodePage.h"
#include "reports/ReportCanvas.h"

#include <QFont>
#include <QTransform>

class QPainter;

namespace varnel {

// How reports look on a device: the report face (the display font's, at any size) and the store's
// code page.
struct ReportLook {
    QFont face;
    CodePage codePage = CodePage::Western;
};

class QtReportCanvas final : public IReportCanvas {
public:
    // `dotsPerInchX`, `dotsPerInchY`: the device's; twips are 1440 to the inch.
    QtReportCanvas(QPainter& painter, const ReportLook& look, double dotsPerInchX, double dotsPerInchY);

    void SetFont(const ReportFont& font) override;
    void SetPen(int width) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawText(const ReportRect& rect, std::string_view text, TextAlign align) override;
    int TextWidth(std::string_view text) override;
    void DrawPicture(const ReportRect& rect, const RgbImage& picture) override;

private:
    QString Text(std::string_view bytes) const;

    QPainter& m_painter;
    const ReportLook& m_look;
    QTransform m_toDevice;
};

}  // namespace varnel
