// The main frame as its windows see it (IFrameModel), as its shutdown saves it (ISetupFiles) and as
// the document reaches it (IDocumentHost): one adapter over CMainFrame and its run, so the frame
// itself stays the owner of the settings only.
#pragma once

#include "app/DocumentHost.h"
#include "app/FrameModel.h"
#include "app/FrameTeardown.h"
#include "app/ReceivedListsChange.h"
#include "keyboards/FamilyKeyboardLists.h"

#include <functional>
#include <optional>

namespace varnel {

class CMainFrame;
class CVrn3Doc;

class MainFrameModel final : public IFrameModel, public ISetupFiles, public IDocumentHost {
public:
    explicit MainFrameModel(CMainFrame& frame);

    // IFrameModel.
    RunMode GetRunMode() const override;
    int GetMainToolBar(int screenWidth) const override;
    std::string GetCommsStatusText() const override;
    std::string GetFrameTitle(const IFrameDocument* active) const override;
    RestoredPlacement GetRestoredPlacement() const override;
    bool SaveModifiedAtExit() override;
    void CloseDocumentAtExit() override;
    void SaveOnClose(const ClosingPlacement& placement) override;
    IFrameDocument* GetFrameDocument() const override;
    const CUserSetupList* GetUsers() const override;
    std::string GetDataSourceName() const override;
    std::string GetSchedulePath() const override;
    int GetMarket() const override;
    std::pair<int, int> GetSearchWindowSize() const override;
    void SetSearchWindowSize(int width, int height) override;
    void OnDataSaveReceived() override;

    // ISetupFiles.
    bool IsGeneralSetupLoaded() const override;
    bool IsSiteSetupLoaded() const override;
    bool SaveGeneralSetup() override;
    bool SaveSiteSetup() override;

    // IDocumentHost.
    DocumentSwitches GetDocumentSwitches() const override;
    void RegisterDocument(CVrn3Doc* document) override;
    std::string GetLastDatabasePath() const override;
    void SetLastDatabasePath(const std::string& path) override;
    CMasterScale* GetCurrentDepartment() const override;
    std::string GetBackupDirectory() const override;
    CIdEnqLinkList& GetLinks() override;
    LinkRoles GetLinkRoles() override { return LinkRoles::Of(m_frame); }
    void SetLinksStarted(bool started) override;
    const CAppEventLog& GetEventLog() const override;
    std::string GetDatabaseFilter() const override;
    bool NextLumenKeyboardRecord(const CLinkScaleSettings& scale, std::size_t& position, std::span<std::uint8_t> buffer,
                                 std::uint32_t& length) override;
    bool StoreLumenListRecord(std::uint32_t kind, const CLinkScaleSettings& scale,
                              std::span<const std::uint8_t> record) override;
    bool NextListJobRecord(std::uint32_t kind, const CLinkScaleSettings& scale, IEventLog& log, KeyCursor& cursor,
                           std::uint32_t last, ScaleRecordOut& out, KeyCursor& key) override;
    bool StoreListRecord(std::uint16_t dataKind, CLinkScale& scale, std::span<const std::uint8_t> record) override;
    bool KeepReceivedLists() override;
    CKeyboardList* GetKeyboardList() override;
    const CKeyboard* GetLayoutKeyboard(std::uint16_t sysType) const override;

    // Set when OnDataSaveReceived may open the received file (the Data Save commands' issue fills it).
    void SetDataSaveOpener(std::function<void()> opener) { m_openDataSave = std::move(opener); }

private:
    bool NextPresetKeyboardRecord(std::uint32_t kind, const FamilyKeyboardSite& site, IEventLog& log,
                                  KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out, KeyCursor& key);

    // The lists as they were before the first record of a receive not yet kept changed them.
    void NoteListsReceiving();

    CMainFrame& m_frame;
    CVrn3Doc* m_document = nullptr;
    std::optional<ReceivedListsChange> m_receivedLists;
    std::function<void()> m_openDataSave;
};

}  // namespace varnel
