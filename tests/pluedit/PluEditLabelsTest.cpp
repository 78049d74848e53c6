// The generated fields' labels fitted to a font of 7 pixels a character: four columns of the form's
// layout, the first with short labels, the second with one label longer than its room, the third
// with "..." pickers, the last with a name no column could hold; and "..." buttons that need more
// than their quarter of the input.
#include "pluedit/PluEditLabels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace varnel {
namespace {

constexpr int kCharWidth = 7;

class PluEditLabelsTest : public ::testing::Test {
protected:
    PluEditLabelsTest()
    {
        // The first 19 fields of the form's order, five to a column.
        for (const std::uint16_t fieldNo : {1002, 1005, 1007, 1008, 1086, 1010, 1094, 1012, 1013, 1027, 1018, 1044,
                                            1045, 1019, 1049, 1032, 1003, 1004, 1028}) {
            auto definition = std::make_unique<CLabProp>();
            definition->m_key = static_cast<std::uint16_t>(m_map.size() + 1);
            definition->m_fieldNo = fieldNo;
            definition->m_display = 1;
            definition->m_width = 6;
            definition->m_name = "Name";
            m_map[definition->m_key] = std::move(definition);
        }
    }

    void Name(std::uint16_t fieldNo, std::size_t length)
    {
        for (auto& [key, definition] : m_map)
            if (definition->m_fieldNo == fieldNo) definition->m_name = std::string(length, 'x');
    }

    // The controls as the form lays them out, and as fitted to their labels and to a "..." button
    // that needs `pickerWidth` pixels.
    void LayOut(int pickerWidth = 0)
    {
        m_pages = BuildPluEditPages(0, m_map, {});
        m_areas = ComputePluEditAreas({1, 19, false, m_units.Y(286), 0});
        m_form = LayOutPluFields(m_pages, m_areas, m_units, {});
        m_fitted = m_form;
        std::vector<int> labelWidths;
        for (const PluFieldControl& control : m_fitted) labelWidths.push_back(Width(control.definition->m_name));
        FitPluLabels(m_fitted, labelWidths, m_areas, m_units, {Width, pickerWidth});
        ASSERT_EQ(m_areas.columns, 4);
    }

    static int Width(std::string_view text) { return static_cast<int>(text.size()) * kCharWidth; }

    const FormUnits m_units{kCharWidth, 16};
    CLabPropMap m_map;
    PluEditPages m_pages;
    PluEditAreas m_areas;
    std::vector<PluFieldControl> m_form;
    std::vector<PluFieldControl> m_fitted;
};

TEST_F(PluEditLabelsTest, EachColumnsLabelsAreAsWideAsItsLongestAndNoneEndsUnderItsInput)
{
    Name(1013, 15);  // second column, 105 pixels
    Name(1028, 60);  // last column: wider than any column
    LayOut();
    const int areaRight = m_units.ToPixels(m_areas.fields).right;
    const int editRoom = Width("888888") + m_units.X(6);
    for (std::size_t n = 0; n < m_fitted.size(); ++n) {
        const PluFieldControl& form = m_form[n];
        const PluFieldControl& fitted = m_fitted[n];
        SCOPED_TRACE(fitted.definition->m_fieldNo);
        EXPECT_EQ(fitted.label.left, form.label.left);
        EXPECT_EQ(fitted.label.right, fitted.input.left - 5);
        const int right = fitted.button != 0 ? fitted.buttonRect.right : fitted.input.right;
        switch (n / 5) {
        case 0:  // short labels: the form's inputs
        case 2:  // pickers whose labels the form let run under their edits
            EXPECT_EQ(fitted.input, form.input);
            EXPECT_EQ(fitted.buttonRect, form.buttonRect);
            EXPECT_GE(fitted.label.Width(), Width("Name"));
            break;
        case 1:  // the inputs start after the longest label and reach to 5 pixels before the next column
            EXPECT_EQ(fitted.input.left, std::max(form.input.left, form.label.left + 105 + 5));
            EXPECT_EQ(right, m_fitted[10].label.left - 5);
            break;
        default:  // the longest label takes what the inputs leave, to the area's right edge
            EXPECT_EQ(right, areaRight);
            EXPECT_EQ(right - fitted.input.left, editRoom);
            break;
        }
        if (fitted.button != 0) {
            EXPECT_EQ(fitted.input.right, fitted.input.left + (right - fitted.input.left) * 3 / 4);
            EXPECT_EQ(fitted.buttonRect.left, fitted.input.right + 2);
        }
    }
}

// A button whose "..." needs more than its quarter takes what it lacks from its edit, where the
// form's column keeps its inputs and where a long label moves them; the edit then still holds its
// characters, in the room the picker leaves it.
TEST_F(PluEditLabelsTest, APickerNarrowerThanItsTextTakesWhatItNeedsFromItsEdit)
{
    constexpr int kPickerWidth = 30;
    const int editRoom = Width("888888") + m_units.X(6);
    for (const bool longLabel : {false, true}) {
        SCOPED_TRACE(longLabel ? "a long label in the pickers' column" : "the form's column");
        if (longLabel) Name(1044, 40);
        LayOut(kPickerWidth);
        int pickers = 0;
        for (std::size_t n = 0; n < m_fitted.size(); ++n) {
            const PluFieldControl& form = m_form[n];
            const PluFieldControl& fitted = m_fitted[n];
            if (fitted.button == 0) continue;
            SCOPED_TRACE(fitted.definition->m_fieldNo);
            ++pickers;
            ASSERT_LT(form.buttonRect.Width(), kPickerWidth);
            EXPECT_EQ(fitted.buttonRect.Width(), kPickerWidth);
            EXPECT_EQ(fitted.buttonRect.left, fitted.input.right + 2);
            if (longLabel) {
                EXPECT_EQ(fitted.buttonRect.right, m_fitted[15].label.left - 5);
                EXPECT_EQ(fitted.input.Width(), editRoom);
            } else {
                EXPECT_EQ(fitted.buttonRect.right, form.buttonRect.right);
                EXPECT_EQ(fitted.input.left, form.input.left);
            }
        }
        EXPECT_EQ(pickers, 4);
    }
}

}  // namespace
}  // namespace varnel
