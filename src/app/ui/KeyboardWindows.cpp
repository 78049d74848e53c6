/*
 * Puts the keyboard subsystem on screen for the main window: it looks up the keyboard MDI child
 * and opens a new one on a keyboard or on a family's default template. It also runs the preset,
 * index-preset and image lists. The sites built here hand the form layers the frame's setup,
 * tables and pickers. Pickers are made at the moment they are used, so their dialogs open over
 * whichever modal window is in front.
 */
#include "app/ui/KeyboardWindows.h"

#include "app/KeyboardSends.h"
#include "app/KeyboardWindowSite.h"
#include "app/MainFrame.h"
#include "app/PresetLists.h"
#include "app/Vrn3Doc.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/ImageWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/MenuBars.h"
#include "app/ui/RecordPickers.h"
#include "app/ui/ScaleChoicePicker.h"
#include "comms/idenq/IdEnqLink.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/manager/SiteScales.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/TextRules.h"
#include "keyboards/KeyGrid.h"
#include "keyboards/ui/KbdView.h"
#include "keyboards/ui/QtPresetWindows.h"
#include "keyboards/ui/SpecifyKbdTypeDlg.h"
#include "platform/TextFormat.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace varnel {
namespace {

// Field number whose definition gives the price's decimal places; when it has no definition, two
// decimals are used.
constexpr std::uint16_t kFieldPrice = 1005;
constexpr std::size_t kScaleTitleLength = 20;
constexpr std::size_t kLinkTitleLength = 14;

bool IsHbkuFamily(std::uint16_t family) { return family == 1 || family == 3; }

// Asks before the window closes while the keyboard is modified; the view's copy is dropped otherwise.
class KeyboardWork final : public QObject, public IUnsavedWork {
public:
    // Parented to the view, so it is deleted with it. Unsaved state is whatever the view's form
    // reports, and Save goes to that form.
    explicit KeyboardWork(CKbdView& view) : QObject(&view), m_view(view) {}
    bool HasUnsavedChanges() const override { return m_view.Form().IsModified(); }
    bool SaveChanges() override { return m_view.Form().Save(); }
    void DiscardChanges() override {}

private:
    CKbdView& m_view;
};

// Returns the first MDI child that is a keyboard child window, or null when none is open.
QMdiSubWindow* KeyboardChild(const MainFrameWindow& window)
{
    for (QMdiSubWindow* child : window.GetMdiArea()->subWindowList())
        if (qobject_cast<CKbdChildWnd*>(child) != nullptr) return child;
    return nullptr;
}

CKbdView* KeyboardView(const MainFrameWindow& window)
{
    QMdiSubWindow* child = KeyboardChild(window);
    return child != nullptr ? child->findChild<CKbdView*>() : nullptr;
}

// The scale's name for the dialog bar: under families 1 and 3 keyboards are numbered per link.
std::string KeyboardScaleTitle(const CIdEnqLinkList& links, std::uint16_t family, std::uint16_t number)
{
    // Example: number 205 under family 1 is link 3 (205 / 100 + 1) and key 5 (205 % 100), shown as
    // the link name cut to 14 characters followed by " - #5". Other families show the scale name
    // cut to 20 characters.
    if (!IsHbkuFamily(family)) return links.GetScaleName(number).substr(0, kScaleTitleLength);
    const CIdEnqLink* link = links.FindLink(static_cast<std::uint16_t>(number / 100 + 1));
    const std::string name = link != nullptr ? link->m_name.substr(0, kLinkTitleLength) : std::string();
    return FormatText("%s - #%d", name.c_str(), number % 100);
}

}  // namespace

KeyboardWindows::KeyboardWindows(CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document)
    : m_frame(frame), m_model(model), m_window(window), m_document(document)
{
    // Registers the keyboard view's commands. The lookup runs each time, so it finds the keyboard
    // view open at that moment, or none.
    RegisterViewCommands<CKbdView>(window.Commands(), MenuWindow::Keyboard,
                                   [&window] { return KeyboardView(window); });
}

// The scales whose keyboard Copy Keyboard from offers: under families 1 and 3 those that own one, else
// those of the current department (or of all links) but the families with preset keys only; never
// the keyboard's own.
std::optional<std::uint16_t> KeyboardWindows::PickSourceKeyboard(std::uint16_t own, QWidget* parent) const
{
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    const CIdEnqLinkList& links = m_frame.Links();
    // Under families 1 and 3 a scale is numbered from its link and scale through
    // HbkuKeyboardNumber, elsewhere by its scale id alone; own is compared in that same numbering.
    const bool hbku = IsHbkuFamily(setup.m_defaultScaleFamily);
    const auto numberOf = [hbku](const CScaleChoice& choice) {
        return static_cast<std::uint16_t>(hbku ? HbkuKeyboardNumber(choice.linkId, choice.scaleId) : choice.scaleId);
    };
    std::vector<CScaleChoice> offered =
        hbku ? BuildKeyboardScaleList(m_frame.Keyboards(), links, setup)
             : BuildScaleChoiceList(links, GetMasterScaleScales(m_frame.Departments(), nullptr), setup, false);
    std::erase_if(offered, [&](const CScaleChoice& choice) {
        if (numberOf(choice) == own) return true;
        if (hbku) return false;
        // A scale missing from the links counts as type 0 and stays on offer; scales of type 9 or
        // 11 are removed.
        const CLinkScale* scale = links.FindScale(choice.scaleId);
        const std::uint16_t type = scale != nullptr ? scale->GetScaleType(setup.m_defaultScaleFamily) : 0;
        return type == 9 || type == 11;
    });
    if (offered.empty()) return std::nullopt;
    const auto chosen = PickScaleChoice(offered, parent);
    if (!chosen) return std::nullopt;
    // The value returned is the keyboard number in the numbering above, not the list index.
    return numberOf(offered.at(*chosen));
}

void KeyboardWindows::EditImages() { (void)RunScaleImageList(m_frame, &m_window); }

bool KeyboardWindows::HasImages() const { return !m_frame.Images().IsEmpty(); }
QWidget* KeyboardWindows::FrontWindow() const
{
    QWidget* front = QApplication::activeModalWidget();
    return front != nullptr ? front : &m_window;
}

// The picker opens over the dialog in front when the user picks.
PluPicker KeyboardWindows::PluPickerOverFront()
{
    // FrontWindow is called inside the lambda, so the picker opens over the dialog in front when
    // the user picks, not when this was built.
    return [this](std::uint32_t plu) { return FramePluPicker(m_frame, m_document, FrontWindow())(plu); };
}

PresetListSite KeyboardWindows::MakePresetSite()
{
    return MakePresetListSite(m_frame, m_document, PluPickerOverFront());
}

QtPresetWindows KeyboardWindows::MakePresetWindows() const
{
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    return QtPresetWindows(m_frame.PresetKeyboards(), setup.m_maxPluNo, StoreCodePage(setup), &m_window);
}

VmKeySources KeyboardWindows::MakeVmKeySources(const CVmKeySetup& keySetup)
{
    const bool open = m_document.IsDatabaseOpen();
    return VmKeySources{m_frame.GetGeneralSetup(),
                        keySetup,
                        m_frame.Images(),
                        open ? m_document.GetPluTable() : nullptr,
                        open ? &m_document.GetDatabase() : nullptr,
                        &m_frame.Operators(),
                        FieldDefSet(m_frame),
                        m_frame.GetTextRules().chars};
}

// The VM editor's Save keeps the keyboard in the site setup at once and sends it as a send job of its
// own, showing how the send went.
VmEditorSite KeyboardWindows::MakeVmEditorSite(const VmKeySources& keys)
{
    VmKeyPickers pickers;
    pickers.plu = PluPickerOverFront();
    // Built per call so the operator picker, like the PLU picker, opens over the dialog in front.
    pickers.operatorNo = [this](std::uint32_t current) {
        return MakeKeyDataPickers(m_frame, m_document, FrontWindow()).operatorNo(current);
    };
    pickers.editImages = [this] { (void)RunScaleImageList(m_frame, FrontWindow()); };
    // The send hook queues a VM preset keyboard send for a range of one scale, from scaleId to
    // scaleId. Whether online comms can be used is asked of the document on each call.
    return VmEditorSite{
        keys, std::move(pickers),
        [this](std::uint16_t scaleId, const CVmKeyboard& keyboard) { return StoreVmKeyboard(m_frame, scaleId, keyboard); },
        [this] { return m_document.CanUseOnlineComms(); },
        [this](std::uint16_t scaleId) {
            (void)QueuePresetKeyboardJob(m_document, m_frame.Links(), m_frame.PresetKeyboards(), PresetKeyboard::Vm,
                                         PresetKeyboardJob::Send, scaleId, scaleId, true);
        }};
}

void KeyboardWindows::EditPresetScales()
{
    PresetListSite site = MakePresetSite();
    QtPresetWindows windows = MakePresetWindows();
    // The editors read the VM key setup as it stands when they open.
    const SharedValue<CVmKeySetup>::Ptr keySetup = m_frame.VmKeySetup().Get();
    const VmKeySources keys = MakeVmKeySources(*keySetup);
    windows.SetVmEditor(MakeVmEditorSite(keys));
    PresetScaleListForm list(site, windows);
    (void)windows.RunPresetScaleList(list);
}

void KeyboardWindows::EditIndexPresets()
{
    PresetListSite site = MakePresetSite();
    QtPresetWindows windows = MakePresetWindows();
    IndexPresetListForm list(site, windows);
    (void)windows.RunIndexList(list);
}

bool KeyboardWindows::IsKeyboardWindowOpen() const { return KeyboardChild(m_window) != nullptr; }

void KeyboardWindows::BringKeyboardWindowToTop()
{
    if (QMdiSubWindow* child = KeyboardChild(m_window)) m_window.GetMdiArea()->setActiveSubWindow(child);
}

bool KeyboardWindows::OpenKeyboardWindow(const KeyboardWindowTarget& target)
{
    // This is the only path that returns false: it is taken when no database is open. Every other
    // path returns true, including a new keyboard left unmade.
    if (!m_document.IsDatabaseOpen()) return false;
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    const std::uint16_t family = setup.m_defaultScaleFamily;
    const CIdEnqLinkList& links = m_frame.Links();
    KbdViewForm::Target shown;
    // A default-family target shows that family's template. Otherwise the keyboard number is used,
    // falling back to the scale id when that number is 0.
    if (target.defaultFamily)
        shown.templateSysType = SysTypeForFamily(*target.defaultFamily);
    else
        shown.keyboardNumber = static_cast<std::uint16_t>(target.keyboardNumber != 0 ? target.keyboardNumber : target.scaleId);
    QWidget* parent = &m_window;
    // The type dialog is how the site asks for a new keyboard's type; it gives nothing on cancel.
    KbdViewSite site = MakeKbdViewSite(
        m_frame, m_document,
        [parent](std::uint16_t proposed) -> std::optional<std::uint16_t> {
            CSpecifyKbdTypeDlg dialog(SpecifyKbdTypeForm(proposed), parent);
            if (dialog.exec() != QDialog::Accepted) return std::nullopt;
            return dialog.GetSysType();
        },
        &m_palette);
    auto form = std::make_unique<KbdViewForm>(std::move(site), shown);
    // A new keyboard whose type the user did not give is not made.
    if (!form->Load()) return true;

    const CLabProp* price = FindPluFieldDefAny(kFieldPrice, FieldDefSet(m_frame));
    // Look holds the store code page, the price field's decimals (2 when that field has no
    // definition) and whether the printer driver bypass flag is set.
    const CKbdView::Look look{StoreCodePage(setup), price != nullptr ? int{price->m_decimals} : 2,
                              setup.m_printerDriverBypass != 0};
    auto editKey = [this, parent, look](const KeyTemplateSettingsForm::Key& key)
        -> std::optional<std::array<CKbdKey, 2>> {
        // The setup, key types and pickers are read at each key edit, not when the window opens.
        const KeyTemplateSources sources{m_frame.GetGeneralSetup(), m_document.GetPluTable(),
                                         &m_document.GetDatabase(), FieldDefSet(m_frame)};
        const SharedValue<CKeyTypeDef>::Ptr keyTypes = m_frame.KeyTypes().Get();
        KeyTemplateSettingsForm edit(key, *keyTypes, sources, MakeKeyDataPickers(m_frame, m_document, parent));
        CKeyTemplateSettingsDlg dialog(edit, m_palette, look.codePage, parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return std::array<CKbdKey, 2>{edit.GetKey(KeyTemplateSettingsForm::Upper),
                                      edit.GetKey(KeyTemplateSettingsForm::Lower)};
    };
    // Templates have no scale, so they get an empty bar title and no source picker for Copy
    // Keyboard from.
    const std::string title =
        shown.templateSysType ? std::string() : KeyboardScaleTitle(links, family, shown.keyboardNumber);
    auto* view = new CKbdView(std::move(form), std::move(editKey), look);
    if (!shown.templateSysType)
        view->SetSourcePicker([this, number = shown.keyboardNumber, parent] { return PickSourceKeyboard(number, parent); });
    QWidget* bar = view->MakeDialogBar(QString::fromStdString(title));
    auto* work = new KeyboardWork(*view);
    auto* child = new CKbdChildWnd(m_model, view, bar, *work);
    // Queued so the close runs after the view's signal has returned, not while the view is still
    // emitting it.
    QObject::connect(view, &CKbdView::closeRequested, child, &QWidget::close, Qt::QueuedConnection);
    m_window.AddChildFrame(child);
    view->setFocus();
    return true;
}

}  // namespace varnel
