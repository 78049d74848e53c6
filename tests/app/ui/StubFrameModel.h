// A main frame for window tests: fixed answers the test sets, and what the windows handed back.
#pragma once

#include "app/FrameModel.h"

#include <optional>
#include <string>

namespace varnel::test {

// Stands in for the main frame's model in window tests: each getter returns a public field the
// test sets directly, and the exit and close hooks record what the window handed back in counters
// and the saved placement. SaveModifiedAtExit refuses the first m_refusedCloses calls.
class StubFrameModel final : public IFrameModel {
public:
    RunMode GetRunMode() const override { return m_mode; }
    int GetMainToolBar(int) const override { return m_toolBar; }
    std::string GetCommsStatusText() const override { return m_commsStatus; }
    // Only null versus non-null matters: any active document gives "Varnel - Shop".
    std::string GetFrameTitle(const IFrameDocument* active) const override
    {
        return active != nullptr ? "Varnel - Shop" : "Varnel";
    }
    RestoredPlacement GetRestoredPlacement() const override { return m_restored; }
    // Counts first, then compares: with m_refusedCloses = 1 the first call returns false and the
    // second true.
    bool SaveModifiedAtExit() override
    {
        ++m_documentCloses;
        return m_documentCloses > m_refusedCloses;
    }
    void CloseDocumentAtExit() override {}
    // Keeps only the latest placement; m_saves tells how many calls there were.
    void SaveOnClose(const ClosingPlacement& placement) override
    {
        m_saved = placement;
        ++m_saves;
    }
    IFrameDocument* GetFrameDocument() const override { return m_document; }
    const CUserSetupList* GetUsers() const override { return nullptr; }
    std::string GetDataSourceName() const override { return "Shop"; }
    std::string GetSchedulePath() const override { return "/home/u/day.sch"; }
    int GetMarket() const override { return 0; }
    std::pair<int, int> GetSearchWindowSize() const override { return m_searchSize; }
    void SetSearchWindowSize(int width, int height) override { m_searchSize = {width, height}; }
    void OnDataSaveReceived() override { ++m_dataSaveReceived; }

    RunMode m_mode = RunMode::Normal;
    int m_toolBar = 239;
    std::string m_commsStatus = "Scale Comms: Off-Line";
    RestoredPlacement m_restored{{20, 30, 620, 530}, ShowCommand::Normal, false, true, true};
    IFrameDocument* m_document = nullptr;
    std::pair<int, int> m_searchSize{0, 0};
    std::optional<ClosingPlacement> m_saved;
    int m_saves = 0;
    int m_documentCloses = 0;
    int m_refusedCloses = 0;  // how many of the first closes the document refuses
    int m_dataSaveReceived = 0;
};

}  // namespace varnel::test
