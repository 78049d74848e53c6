// The PLU edit window's save through the real document, as the window hands it the row, in the fault
// loop (StoreFaultLoop.h) on each kind of store: a PLU changed or added is stored whole or not at all,
// and the scale, the event log and the POS update file hear of it only when it was stored.
#include "DocumentEditServices.h"
#include "DocumentFaultLoop.h"

#include "pluedit/PluEditForm.h"

namespace varnel::test {
namespace {

class PluEditorSaveFaultTest : public DocumentFaultLoop {
protected:
    // PLU 3 shown in the editor, `edit` made, and saved.
    bool Save(FaultRun& outcome, const std::function<void(PluEditForm&)>& edit)
    {
        RecordingPrompt prompt;
        DocumentEditServices services(doc, 5);  // Select PLU gives PLU 5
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
