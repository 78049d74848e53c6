// The four Change Prices dialogs (unit price, markdown, per zone and multi-price) opened together on
// one PLU, each with an amount to type.
#pragma once

#include "pluedit/ChangeMultiPriceForm.h"
#include "pluedit/ChangePriceForm.h"
#include "pluedit/ChangeZonePriceForm.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace varnel::test {

// The four dialogs open on PLU 5 (price 100, zones 1 and 2): each case types a new amount, not yet
// applied, and names the control a refusal puts the focus on.
class EveryDialog {
public:
    struct Case {
        const char* name;
        ChangePricesForm& form;
        std::function<void()> type;
        int focus;
    };

    EveryDialog(const std::function<ChangePricesSite(MessageId)>& site, const TestMainFrame& frame,
                const CLabProp* flag)
        : m_price(site(ChangePricesForm::kMsgPriceChanges), nullptr, 0), m_markdown(site(ChangePricesForm::kMsgMarkdownChanges), flag, 0),
          m_zones(site(ChangePricesForm::kMsgPriceChanges), frame.m_priceZones, 0), m_multi(site(ChangePricesForm::kMsgPriceChanges), flag, 0)
    {
        for (const Case& c : Cases()) c.form.OnInitDialog();
    }

    std::vector<Case> Cases()
    {
        return {
            {"price", m_price, [this] { m_price.SetAmountText("1.20"); }, ChangePriceForm::kAmount},
            {"markdown", m_markdown,
             [this] {
                 m_markdown.OnFlagChange(1);
                 m_markdown.SetAmountText("0.10");
             },
             ChangePriceForm::kAmount},
            {"zones", m_zones, [this] { ASSERT_TRUE(m_zones.OnAmountKillFocus(1, "1.30")); },
             ChangeZonePriceForm::kDefaultAmount},
            {"multi", m_multi, [this] { m_multi.SetAmountText(1, "1.40"); }, ChangeMultiPriceForm::kAmounts[1]},
        };
    }

private:
    ChangePriceForm m_price;
    ChangePriceForm m_markdown;
    ChangeZonePriceForm m_zones;
    ChangeMultiPriceForm m_multi;
};

}  // namespace varnel::test
