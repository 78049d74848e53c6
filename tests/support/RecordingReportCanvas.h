// A report canvas for tests: it records every call as a line of text and measures text with fixed
// metrics (each character half the font's height wide), so what a page draws, and where, can be
// compared exactly.
//
//   font 400 800        SetFont (height, weight; 0 the report font's own)
//   pen 20              SetPen
//   line 40 -40 11480 -40
//   text L 500 -500 11020 -1500 PLU LIST     (alignment L, C or R; the rectangle; the text)
//   picture 4000 -80 6000 -1500 135x101      (the rectangle; the picture's pixels)
#pragma once

#include "reports/ReportCanvas.h"

#include <string>
#include <vector>

namespace varnel::test {

class RecordingReportCanvas final : public IReportCanvas {
public:
    void SetFont(const ReportFont& font) override
    {
        m_font = font;
        m_calls.push_back("font " + std::to_string(font.height) + " " + std::to_string(font.weight));
    }
    void SetPen(int width) override { m_calls.push_back("pen " + std::to_string(width)); }
    void DrawLine(int x1, int y1, int x2, int y2) override
    {
        m_calls.push_back("line " + Numbers({x1, y1, x2, y2}));
    }
    void DrawText(const ReportRect& rect, std::string_view text, TextAlign align) override
    {
        const char* side = align == TextAlign::Left ? "L" : align == TextAlign::Centre ? "C" : "R";
        m_calls.push_back(std::string("text ") + side + " " +
                          Numbers({rect.left, rect.top, rect.right, rect.bottom}) + " " + std::string(text));
    }
    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * m_font.height / 2; }
    void DrawPicture(const ReportRect& rect, const RgbImage& picture) override
    {
        m_calls.push_back("picture " + Numbers({rect.left, rect.top, rect.right, rect.bottom}) + " " +
                          std::to_string(picture.width) + "x" + std::to_string(picture.height));
    }

    // The text calls only.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const std::string& call : m_calls)
            if (call.starts_with("text ")) texts.push_back(call);
        return texts;
    }

    std::vector<std::string> m_calls;

private:
    static std::string Numbers(std::initializer_list<int> values)
    {
        std::string text;
        for (const int value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
        return text;
    }

    ReportFont m_font;
};

}  // namespace varnel::test
