// The PLU edit window in its child frame.
#include "app/ui/PluEditorWindow.h"

#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/MenuBars.h"
#include "app/ui/PluEditorNutrition.h"
#include "app/ui/PriceMasterDialog.h"
#include "app/ui/RecordPickers.h"
#include "db/site/FieldDefSet.h"
#include "db/site/TextRules.h"
#include "platform/LocalTime.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditForm.h"
#include "pluedit/SelectionListForm.h"
#include "pluedit/ui/Plued1PluVw.h"
#include "scaledata/CampaignTb.h"
#include "scaledata/EditCampaignsForm.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/MessageRules.h"
#include "scaledata/RuxPriceTb.h"
#include "scaledata/ui/CampaignDlgs.h"
#include "scaledata/ui/ScaleDataListWindows.h"
#include "scaledata/ui/StoreWindows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace varnel {
namespace {

constexpr std::uint16_t kPluTable = 2;
constexpr std::uint8_t kUpdate = 2;
// Indexed by extra message set minus one: set 1 reads table 4, set 2 reads 29 and set 3 reads 30.
constexpr std::array<std::uint16_t, 3> kExtraMessageTables{4, 29, 30};
constexpr std::uint16_t kIngredientsTable = 78;

// What the PLU edit window takes from the frame, the document and the other subsystems' lists.
class PluEditServices final : public IPluEditServices {
public:
    // m_stores reads m_lists.codePage. This works only because m_lists is declared, and so built,
    // before m_stores.
    PluEditServices(CMainFrame& frame, CVrn3Doc& document, QWidget& parent)
        : m_frame(frame), m_document(document),
          m_lists{document.GetDatabase(), frame.GetExtraMessageSetsInUse(), StoreCodePage(frame.GetGeneralSetup()),
                  &parent},
          m_stores{document.GetDatabase(), m_lists.codePage, &parent}
    {
    }

    // Maps an edit window field number to its picker; an unknown field gives nothing. A result
    // with no number means the field keeps its value.
    std::optional<std::uint32_t> PickFieldNumber(std::uint16_t fieldNo, std::uint32_t current) override
    {
        // With Australia/New Zealand nutrition, fields 1044 and 1045 both pick from MsgExtra
        // instead of the second and third extra sets.
        const bool ausNz = m_frame.IsAusNzNutrition();
        switch (fieldNo) {
        case 1018: return PickMessage(MsgExtra, current);
        case 1044: return PickMessage(ausNz ? MsgExtra : MsgExtra2, current);
        case 1045: return PickMessage(ausNz ? MsgExtra : MsgExtra3, current);
        // Where the scales take comments for coupons, the coupon field names a comment.
        case 1019:
            return PickMessage(CommentsAsCoupons(m_frame, m_frame.GetGeneralSetup()) ? MsgComment : MsgCoupon, current);
        case 1057: return PickScaleDataNumber(ScaleDataList::StorageMessages, 80, current, m_lists);
        case 1058: return PickScaleDataNumber(ScaleDataList::StorageMessages, 81, current, m_lists);
        case 1059: return PickScaleDataNumber(ScaleDataList::PopMessages, 79, current, m_lists);
        case 1060:
        case 1061:
        case 1062:
        case 1063:
        // The five free-text fields map to kinds counted from MsgFree1: field 1062 gives MsgFree1
        // + 2.
        case 1064: return PickMessage(MsgFree1 + (fieldNo - 1060u), current);
        case 1065: return RunStoreList(m_stores, SelectionListForm::kPick, current);
        case 1082: return PickMessage(MsgComment, current);
        case 1054: return PickMessage(MsgIngredients, current);
        case 1038: return RunTrayList(m_stores, SelectionListForm::kPick, current);
        case 1017: return PickScaleDataNumber(ScaleDataList::PopMessages, 37, current, m_lists);
        case 1014: return PickScaleDataNumber(ScaleDataList::Categories, 82, current, m_lists);
        case 1015: return PickScaleDataNumber(ScaleDataList::Categories, 83, current, m_lists);
        default: return std::nullopt;
        }
    }

    int GetPluPromotionState(std::uint32_t pluNumber) override
    {
        // Only the state is returned; the campaign number the call fills in is not used.
        std::uint32_t campaign = 0;
        return m_document.GetPluPromotionState(pluNumber, campaign);
    }
    // The PLU's campaign, running or to come, in "Edit Campaign".
    void EditPluPromotion(std::uint32_t pluNumber) override
    {
        std::uint32_t campaign = 0;
        const int state = m_document.GetPluPromotionState(pluNumber, campaign);
        auto* campaigns = dynamic_cast<CCampaignTb*>(m_document.GetCachedTable(CCampaignTb::kTableNo));
        // Only states 2 and 4 lead to editing. Any other state, or a document without a campaign
        // table, returns without showing anything.
        if ((state != 2 && state != 4) || campaigns == nullptr) return;
        // The list form gets the PLU table, a dialog runner built on the frame's PLU picker, and a
        // clock giving local time now; the result of EditCampaign is not used.
        EditCampaignsForm list(*campaigns, m_document.GetPluTable(),
                               RunEditCampaignDlg(FramePluPicker(m_frame, m_document, m_lists.parent), m_lists.codePage),
                               [] { return ToLocalParts(std::chrono::system_clock::now()); });
        (void)list.EditCampaign(campaign);
    }

    // The PLU number is not used. The records are edited in place, and the result is true only
    // when the dialog changed them.
    bool EditExtraPrices(std::uint32_t, ExtraPriceRecords& records) override
    {
        return EditPriceMasters(m_frame, m_lists, records);
    }

    void InitExtraPriceRecord(std::span<std::uint8_t> record, std::uint32_t pluNumber) override
    {
        CRuxPriceTb::InitRecord(m_frame.GetFieldDefMap(FieldDefMap::RuxPrice), record, pluNumber);
    }

    std::optional<std::string> GetExtraMessageText(int set, std::uint32_t number) override
    {
        // Sets outside 1 to 3 give nothing, which also keeps the index below within the
        // three-entry array.
        if (set < 1 || set > 3) return std::nullopt;
        CObjDBTable* table = m_document.GetDatabase().GetTable(kExtraMessageTables[static_cast<std::size_t>(set - 1)]);
        // A missing table, a missing record or a record that is not a message all give nothing.
        const auto* message = table ? dynamic_cast<const CExMsgRec*>(table->FindRecord(number)) : nullptr;
        if (message == nullptr) return std::nullopt;
        return std::string(message->GetText());
    }

    bool SavePluRecord(CPluDefRec& row, std::uint32_t pluNumber, bool isNew) override
    {
        return m_document.SavePluRecord(row, pluNumber, isNew);
    }

    void UpdateOtherViews() override { m_document.UpdateViewsButPluEditor(); }

    std::optional<long> SelectPluNumber(std::uint32_t offered) override
    {
        return FrameTypedPluPicker(m_frame, m_document, m_lists.parent)(offered);
    }

    std::optional<std::uint32_t> EditNutrition(NutritionDialog dialog, std::uint32_t pluNumber,
                                               bool hostControlled) override
    {
        return RunPluNutrition(m_frame, m_document, m_lists.parent, dialog, pluNumber, hostControlled);
    }

    bool EditIngredients(std::uint32_t pluNumber, std::uint16_t labelWidth) override
    {
        return RunPluIngredients(m_frame, m_document, m_lists.parent, kIngredientsTable, pluNumber, labelWidth);
    }

private:
    // The document's message picker; a cancelled pick of these kinds gives the current number back.
    std::optional<std::uint32_t> PickMessage(std::uint32_t kind, std::uint32_t current)
    {
        // Choosing the current number again looks the same as a cancel, so it also leaves the
        // field unchanged.
        const std::uint32_t chosen = SelectMessageNo(m_frame.GetGeneralSetup(), kind, current, m_lists);
        return chosen == current ? std::nullopt : std::optional<std::uint32_t>(chosen);
    }

    CMainFrame& m_frame;
    CVrn3Doc& m_document;
    ScaleDataListSite m_lists;
    StoreWindowSite m_stores;
};

// Builds a snapshot of the frame's settings when the window opens; only logsPluChanges reads the
// frame again, at each call.
PluEditSettings SettingsOf(const CMainFrame& frame, const MainFrameWindow& window)
{
    PluEditSettings settings;
    settings.layoutKind = frame.GetRuxScaleMix();
    settings.headOffice = frame.IsHeadOfficeMode();
    // The price zone is taken only in head office mode; otherwise it is 0.
    settings.siteZone = settings.headOffice ? frame.GetCurrentPriceZone() : 0;
    settings.deptGroupSearch = frame.UseDeptGroupSearch();
    settings.deptCodeDisplay = DeptCodeDisplay::Of(frame.GetGeneralSetup(), FieldDefSet(frame));
    settings.canEditNutrition = frame.CanEditNutrition();
    settings.canEditCustomNutrition = frame.CanEditCustomNutrition();
    settings.ausNzNutrition = frame.IsAusNzNutrition();
    settings.mayUpdatePlus = frame.HasTableAccess(kPluTable, kUpdate);
    settings.family9Scale = frame.HasScaleType(9, false);
    // Keeps a reference to the frame's event log, so the frame must outlive the settings. Both
    // flags must be nonzero for PLU changes to be logged.
    settings.logsPluChanges = [&log = frame.EventLog()] { return log.LoggingOn != 0 && log.LogPluDetails != 0; };
    settings.maxDescLength = frame.Links().GetMaxDescLength();
    // Without a user list or its field list, fieldPermissions keeps its default value.
    if (const CUserSetupList* users = frame.GetUserList())
        if (const std::vector<std::uint16_t>* fields = users->GetFieldList()) settings.fieldPermissions = *fields;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        settings.screenLimitPixels =
            screen->availableGeometry().height() - 3 * window.menuBar()->sizeHint().height();
    return settings;
}

// Whether the key is one that accelerator table 156 gives a command of the window's own (Ctrl+A is
// New PLU), rather than a clipboard key, which the edits keep.
bool IsOwnCommandKey(const QKeyEvent& key)
{
    // Built once, on the first call, from accelerator table 156, keeping only the keys of the six
    // listed commands.
    static const QList<QKeySequence> ownKeys = [] {
        using namespace PluEditCommand;
        constexpr std::uint32_t kKeyedCommands[] = {kSave, kClose, kNext, kPrev, kNewPlu, kNextLineFont};
        QList<QKeySequence> keys;
        for (const Accelerator& accelerator : AcceleratorTable(156))
            if (std::ranges::find(kKeyedCommands, accelerator.command) != std::end(kKeyedCommands))
                keys.push_back(QKeySequence(QString::fromLatin1(accelerator.keys)));
        return keys;
    }();
    // Compares the whole key combination, so Ctrl+A matches but plain A does not.
    return ownKeys.contains(QKeySequence(key.keyCombination()));
}

// The view with what it works on, which lives as long as the view.
class PluEditorPane final : public QWidget {
public:
    // Members are built in declaration order: the services first, then the form that holds a
    // reference to them, then the view over the form.
    PluEditorPane(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document)
        : m_services(frame, document, window),
          m_form(PluEditSite{document.GetDatabase(), frame.PriceZones(), frame.DeptCodes(), SettingsOf(frame, window),
                             LabelTextSettings::Of(frame.GetGeneralSetup(), frame.GetSystemDoubleByteFlag(),
                                                   frame.GetScaleFontList(), frame.GetDefLineFont()),
                             document.GetPluEditState(), m_services, frame, frame}),
          m_view(std::make_unique<CPlued1PluVw>(m_form, StoreCodePage(frame.GetGeneralSetup()), this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view.get());
        // Only the line edits that exist now are filtered; an edit the view creates later would
        // keep its own use of these keys.
        for (QLineEdit* edit : m_view->findChildren<QLineEdit*>()) edit->installEventFilter(this);
    }

    CPlued1PluVw& View() { return *m_view; }

protected:
    // The window's command keys come before an edit's own use of them, as the accelerator table's
    // did: the edit does not claim the key, so its command runs when offered.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // All other events, and keys that are not the window's commands, go through the base
        // filter unchanged.
        if (event->type() == QEvent::ShortcutOverride && IsOwnCommandKey(static_cast<const QKeyEvent&>(*event)))
            return true;
        return QWidget::eventFilter(watched, event);
    }

private:
    PluEditServices m_services;
    PluEditForm m_form;
    std::unique_ptr<CPlued1PluVw> m_view;  // goes first, before the form it shows
};

CPlued1PluVw* ActivePluEditor(const MainFrameWindow& window)
{
    // Null when no subwindow is active or the active one is not a PLU child frame.
    auto* frame = qobject_cast<CPluChildWnd*>(window.GetMdiArea()->activeSubWindow());
    return frame != nullptr ? frame->findChild<CPlued1PluVw*>() : nullptr;
}

}  // namespace

CPlued1PluVw* OpenPluEditorWindow(CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document)
{
    // Without an open database, the user is shown a message and no window opens.
    if (!document.IsDatabaseOpen()) {
        ShowMessage(kMsgNoWindowWithoutDatabase);
        return nullptr;
    }
    auto* pane = new PluEditorPane(frame, window, document);
    CPlued1PluVw& view = pane->View();
    // The close check asks the view to save any changes; it captures the view by reference, so the
    // view must live as long as the frame.
    auto* child = new CPluChildWnd(model, pane, [&view] { return view.SaveModified(); });
    // Queued, so the frame closes after the view's signal has returned, not while the view is
    // still inside the call that emitted it.
    QObject::connect(&view, &CPlued1PluVw::closeRequested, child, &QWidget::close, Qt::QueuedConnection);
    // The document learns that the editor has closed when the frame is destroyed, whatever closed
    // it.
    QObject::connect(child, &QObject::destroyed, [&document] { document.OnPluEditorClosed(); });
    // The view shows its PLU before the frame is placed and shown: placing moves the focus, and the
    // PLU number edit takes its text as the user's when the focus leaves it.
    view.OnUpdate();
    window.AddChildFrame(child);
    return &view;
}

void ClosePluEditorWindow(CPlued1PluVw& view)
{
    // Walks up the parents to the first MDI subwindow and closes it through its normal close, so
    // the save check still runs. A view outside any subwindow is left open.
    for (QWidget* widget = view.parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) {
            frame->close();
            return;
        }
    }
}

void RegisterPluEditorCommands(MainFrameWindow& window)
{
    // The active editor is looked up again at each use, so the commands follow whichever PLU edit
    // window is active.
    RegisterViewCommands<CPlued1PluVw>(window.Commands(), MenuWindow::PluEditor,
                                       [&window] { return ActivePluEditor(window); });
}

}  // namespace varnel
