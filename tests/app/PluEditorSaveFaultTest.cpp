// The PLU edit window's save through the real document, as the window hands it the row, in the fault
// loop (StoreFaultLoop.h) on each kind of store: a PLU changed or added is stored whole or not at all,
// and the scale, the event log and the POS update file hear of it only when it was stored.
#include "DocumentFaultLoop.h"

#include "pluedit/PluEditForm.h"

namespace varnel::test {
namespace {

// The window's services that a save reaches: the row goes to the document, as the window sends it;
// no other dialog opens. Select PLU gives PLU 5.
class DocumentSaves final : public IPluEditServices {
public:
    explicit DocumentSaves(CVrn3Doc& document) : m_document(document) {}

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
    std::optional<long> SelectPluNumber(std::uint32_t) override { return 5; }
    std::optional<std::uint32_t> EditNutrition(NutritionDialog, std::uint32_t, bool) override { return std::nullopt; }
    bool EditIngredients(std::uint32_t, std::uint16_t) override { return false; }

private:
    CVrn3Doc& m_document;
};

class PluEditorSaveFaultTest : public DocumentFaultLoop {
protected:
    // PLU 3 shown in the editor, `edit` made, and saved.
    bool Save(FaultRun& outcome, const std::function<void(PluEditForm&)>& edit)
    {
        RecordingPrompt prompt;
        DocumentSaves services(doc);
        PluEditForm form(PluEditSite{
            doc.GetDatabase(), frame.PriceZones(), frame.DeptCodes(), PluEditSettings{},
            LabelTextSettings::Of(frame.GetGeneralSetup(), false, frame.GetScaleFontList(), frame.GetDefLineFont()),
            doc.GetPluEditState(), services, frame, frame});
        form.Build(FormUnits{6, 13});
        EXPECT_TRUE(form.ShowPlu(3));
        edit(form);
        const bool saved = form.OnSave();
        outcome.told = prompt.m_ids;
        if (!prompt.m_texts.empty()) outcome.lastText = prompt.m_texts.back();
        return saved;
    }
};

TEST_P(PluEditorSaveFaultTest, AChangedPluIsStoredWholeOrNotAtAllAndToldAsItWasStored)
{
    const auto change = [this](FaultRun& outcome) {
        return Save(outcome, [](PluEditForm& form) {
            EXPECT_EQ(form.Editor().SetText("\x1b"
                                            "C0LAMB"),
                      1);
        });
    };
    ExpectEveryFaultToldAsKept(Before(),
                               [&](std::uint64_t call, bool persistent) { return Run(call, persistent, change); });
}

TEST_P(PluEditorSaveFaultTest, ANewPluIsStoredWholeOrNotAtAllAndToldAsItWasStored)
{
    const auto add = [this](FaultRun& outcome) {
        return Save(outcome, [](PluEditForm& form) {
            EXPECT_TRUE(form.OnNewPlu());
            EXPECT_EQ(form.Editor().SetText("\x1b"
                                            "C0VEAL"),
                      1);
        });
    };
    ExpectEveryFaultToldAsKept(Before(),
                               [&](std::uint64_t call, bool persistent) { return Run(call, persistent, add); });
}

INSTANTIATE_TEST_SUITE_P(Store, PluEditorSaveFaultTest, ::testing::ValuesIn(kEveryStoreKind),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace varnel::test
