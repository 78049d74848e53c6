// Amounts pasted into a price edit of a price-change window, whose field (as ChangePricesData defines
// prices) has 2 decimals and holds 0 to 999999, and what OK makes of each: an amount the field cannot
// hold, or no amount, is refused with its message, the window stays open and nothing is stored; an
// amount that fits is stored exactly.
#pragma once

#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnel::test {

struct PastedAmount {
    const char* text;
    const char* message;  // shown on OK; null: stored as `stored`
    std::int32_t stored;
};

inline constexpr const char* kAmountOutOfRange =
    "The specified value is outside the allowed range. (Min = 0, Max = 999999)";
inline constexpr const char* kAmountNotNumeric = "Invalid input. Please enter a numeric value.";

// The last one fits and closes the window.
inline constexpr PastedAmount kPastedAmounts[] = {
    {"12345678901", kAmountOutOfRange, 0},  // beyond 32 bits
    {"99999999.99", kAmountOutOfRange, 0},  // beyond 32 bits in cents
    {"1234567", kAmountOutOfRange, 0},      // seven digits without a point: 12345.67
    {"10000.00", kAmountOutOfRange, 0},
    {"-1.00", kAmountNotNumeric, 0},
    {"1.2.3", kAmountNotNumeric, 0},
    {"", kAmountNotNumeric, 0},
    {"9999.99", nullptr, 999999},
};

// Pastes each amount over the edit, with the focus in it as a user has it, and presses OK; `stored`
// reads the amount the window stores. An amount out of range gives way to the one shown before.
inline void ExpectPastedAmountsCheckedOnOk(QDialog& dialog, const char* editName, RecordingPrompt& prompt,
                                           const std::function<std::int32_t()>& stored)
{
    for (const PastedAmount& amount : kPastedAmounts) {
        prompt.m_texts.clear();
        const std::int32_t before = stored();
        auto* edit = Child<QLineEdit>(dialog, editName);
        const QString shown = edit->text();
        edit->setFocus();
        PasteOver(*edit, amount.text);
        EXPECT_EQ(edit->text(), amount.text);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        ProcessEvents();
        if (amount.message != nullptr) {
            EXPECT_EQ(prompt.m_texts, std::vector<std::string>{amount.message}) << '"' << amount.text << '"';
            EXPECT_TRUE(dialog.isVisible()) << '"' << amount.text << '"';
            EXPECT_EQ(stored(), before) << '"' << amount.text << '"';
            if (amount.message == kAmountOutOfRange) EXPECT_EQ(edit->text(), shown) << "shown again";
        } else {
            EXPECT_EQ(prompt.m_texts, std::vector<std::string>{}) << '"' << amount.text << '"';
            EXPECT_FALSE(dialog.isVisible()) << '"' << amount.text << '"';
            EXPECT_EQ(stored(), amount.stored) << '"' << amount.text << '"';
        }
    }
}

}  // namespace varnel::test
