// The PLU list window's host for tests: it records what the list asks of it and answers as the test set.
#pragma once

#include "app/PluListViewForm.h"

#include <optional>
#include <utility>
#include <vector>

namespace varnel::test {

// Each member the list calls either appends its arguments to a public vector or returns a public
// optional that the test fills beforehand. An optional the test leaves unset returns std::nullopt.
class RecordingPluListHost final : public IPluListViewHost {
public:
    std::optional<std::uint32_t> GetPluInEditor() const override { return inEditor; }
    void EditPlu(std::uint32_t pluNumber) override { edited.push_back(pluNumber); }
    // Only counts calls, so a test checks how many refreshes a command asked for, not when.
    void UpdateAllViews() override { ++viewUpdates; }
    // The starting number is logged before `pick` is returned, and the same `pick` answers every
    // call until the test changes it.
    std::optional<long> PickNewPluNumber(std::uint32_t initial) override
    {
        pickedFrom.push_back(initial);
        return pick;
    }
    // Not recorded: a test sees only what the list did with `range`.
    std::optional<PluDeleteRange> PickDeleteRange() override { return range; }
    std::optional<PasteChoice> AskPasteTarget(std::uint32_t clipboardPlu, bool pluSelected) override
    {
        // The clipboard's PLU is paired with whether a PLU was selected, one pair for each time
        // the question was asked.
        pasteAsked.emplace_back(clipboardPlu, pluSelected);
        return paste;
    }
    void RunPriceDialog(int dialog, std::uint32_t command, std::uint32_t pluNumber) override
    {
        priceDialogs.push_back({dialog, command, pluNumber});
    }
    void EditNutrition(NutritionDialog dialog, std::uint32_t pluNumber, bool hostControlled) override
    {
        nutritionDialogs.push_back({dialog, pluNumber, hostControlled});
    }
    void EditIngredients(std::uint32_t pluNumber, std::uint16_t labelWidth) override
    {
        ingredients.emplace_back(pluNumber, labelWidth);
    }
    // PutPluBlock and GetPluBlock share `clipboard`, so a block copied through the host comes back
    // on the next paste. Before any put, GetPluBlock returns whatever the test set, std::nullopt
    // by default.
    void PutPluBlock(const std::vector<std::uint8_t>& block) override { clipboard = block; }
    std::optional<std::vector<std::uint8_t>> GetPluBlock() const override { return clipboard; }

    // The defaulted == lets EXPECT_EQ compare the whole recorded list against an expected list.
    struct PriceDialog {
        int dialog;
        std::uint32_t command;
        std::uint32_t plu;
        bool operator==(const PriceDialog&) const = default;
    };
    std::optional<std::uint32_t> inEditor;
    std::vector<std::uint32_t> edited;
    int viewUpdates = 0;
    std::optional<long> pick;
    std::vector<std::uint32_t> pickedFrom;
    std::optional<PluDeleteRange> range;
    std::optional<PasteChoice> paste;
    std::vector<std::pair<std::uint32_t, bool>> pasteAsked;
    std::vector<PriceDialog> priceDialogs;
    struct NutritionOpened {
        NutritionDialog dialog;
        std::uint32_t plu;
        bool hostControlled;
        bool operator==(const NutritionOpened&) const = default;
    };
    std::vector<NutritionOpened> nutritionDialogs;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> ingredients;
    std::optional<std::vector<std::uint8_t>> clipboard;
};

}  // namespace varnel::test
