// What the PLU edit window asks of the program, for tests that open the window over the real document:
// its saves go to the document as the program's do, Select PLU gives the number the test chose, and no
// other dialog opens.
#pragma once

#include "app/Vrn3Doc.h"
#include "pluedit/PluEditSite.h"

#include <optional>
#include <span>
#include <string>

namespace varnel::test {

class DocumentEditServices final : public IPluEditServices {
public:
    explicit DocumentEditServices(CVrn3Doc& document, std::optional<long> selectedPlu = std::nullopt)
        : m_document(document), m_selectedPlu(selectedPlu)
    {
    }
    std::optional<std::uint32_t> PickFieldNumber(std::uint16_t, std::uint32_t) override { return std::nullopt; }
    int GetPluPromotionState(std::uint32_t) override { return 0; }
    void EditPluPromotion(std::uint32_t) override {}
    bool EditExtraPrices(std::uint32_t, ExtraPriceRecords&) override { return false; }
    void InitExtraPriceRecord(std::span<std::uint8_t>, std::uint32_t) override {}
    std::optional<std::string> GetExtraMessageText(int, std::uint32_t) override { return std::nullopt; }
    bool SavePluRecord(CPluDefRec& row, std::uint32_t pluNumber, bool isNew) override
    {
        return m_document.SavePluRecord(row, pluNumber, isNew);
    }
    void UpdateOtherViews() override {}
    std::optional<long> SelectPluNumber(std::uint32_t) override { return m_selectedPlu; }
    std::optional<std::uint32_t> EditNutrition(NutritionDialog, std::uint32_t, bool) override { return std::nullopt; }
    bool EditIngredients(std::uint32_t, std::uint16_t) override { return false; }

private:
    CVrn3Doc& m_document;
    std::optional<long> m_selectedPlu;
};

}  // namespace varnel::test
