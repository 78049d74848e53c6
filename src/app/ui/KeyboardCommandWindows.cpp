// The keyboard commands and their pickers.
#include "app/ui/KeyboardCommandWindows.h"

#include "app/KeyboardCommands.h"
#include "app/MainFrame.h"
#include "app/SelectLinkScaleIdForm.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/SelectLinkScaleIdDlg.h"
#include "keyboards/ui/KbdSeriesDlg.h"
#include "settings/PickerForm.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"
#include "settings/ui/PickerDlgs.h"


namespace varnel {
namespace {

constexpr std::uint32_t kKeyboardPresets = 32788;
constexpr std::uint32_t kEditKeyboard = 32968;
constexpr std::uint32_t kPresetScales = 32902;
constexpr std::uint32_t kIndexPresets = 32903;
constexpr std::uint32_t kImages = 32969;
constexpr std::uint32_t kImageReport = 32994;
constexpr int kImageReportType = 34;
constexpr std::uint16_t kKeyboardTable = 12;

// A Default Keyboard command and the scale family whose default keyboard it opens.
struct DefaultKeyboardCommand {
    std::uint32_t command;
    const char* menuText;
    std::uint16_t family;
};
constexpr DefaultKeyboardCommand kDefaultKeyboards[] = {
    {32815, "Default Keyboard - &LumenXT", 6},   {32855, "Default Keyboard - TR-&5400", 8},
    {32997, "Default Keyboard - &KB-7100", 12},  {32819, "Default Keyboard - TR-&5300", 0},
    {32820, "Default Keyboard - TR-&5200", 2},
};

// Turns scale choices into picker rows carrying each label, every row with the flag false.
std::vector<ScaleChoiceRow> Rows(const std::vector<CScaleChoice>& choices)
{
    std::vector<ScaleChoiceRow> rows;
    for (const CScaleChoice& choice : choices) rows.push_back({choice.label, false});
    return rows;
}

KeyboardCommandUi MakeUi(CMainFrame& frame, QWidget* parent)
{
    KeyboardCommandUi ui;
    // Plain scale picker: it gives the chosen row's index, or nothing when the dialog is
    // cancelled.
    ui.pickScale = [parent](const std::vector<CScaleChoice>& offered) -> std::optional<std::size_t> {
        PickerForm picker = MakeScalePicker(Rows(offered), false);
        if (CSelectScaleDlg(picker, {}, {}, parent).exec() != QDialog::Accepted) return std::nullopt;
        return picker.GetChosenIndex();
    };
    // "&New Scale" adds an HBKU scale whose keyboard is made when the window saves it.
    ui.pickKeyboardScale = [&frame, parent](const std::vector<CScaleChoice>& owners) -> std::optional<CScaleChoice> {
        // Copied so that scales added by New Scale can be appended; the picker's indices refer to
        // this list, not to owners.
        std::vector<CScaleChoice> offered = owners;
        PickerForm picker = MakeScalePicker(Rows(offered), false);
        // Adds a scale from the link-and-scale dialog, using the default scale family, and returns
        // its index as the new last row.
        const auto addScale = [&frame, &offered, parent]() -> std::optional<std::size_t> {
            SelectLinkScaleIdForm form(frame.Links(), frame.Keyboards(), frame.GetGeneralSetup().m_defaultScaleFamily);
            if (CSelectLinkScaleIdDlg(form, parent).exec() != QDialog::Accepted) return std::nullopt;
            offered.push_back({form.GetLinkNumber(), form.GetScaleNumber(), {}, false});
            return offered.size() - 1;
        };
        if (CSelectScaleDlg(picker, {}, addScale, parent).exec() != QDialog::Accepted) return std::nullopt;
        const std::optional<std::size_t> chosen = picker.GetChosenIndex();
        // The picker's index is checked against the grown list before it is used.
        if (!chosen || *chosen >= offered.size()) return std::nullopt;
        return offered[*chosen];
    };
    // The dialog's own result is not looked at; the form alone says what was chosen, or gives
    // nothing.
    ui.chooseKeyboardOrPresets = [parent]() -> std::optional<bool> {
        KbdSeriesForm form;
        CKbdSeriesDlg dialog(form, parent);
        (void)dialog.exec();
        return form.ChoseLayoutKeyboards();
    };
    return ui;
}

}  // namespace

void RegisterKeyboardCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document,
                              IKeyboardWindows* keyboards)
{
    CommandTable& commands = window.Commands();
    // Every keyboard command needs the subsystem and an open database. Because available tests the
    // pointer first, the rules below that call through it are only reached with a subsystem
    // present.
    const auto available = [keyboards, &document] { return keyboards != nullptr && document.IsDatabaseOpen(); };
    const auto keyboardRule = [&frame, &document, available] {
        // Keyboard editing also needs at least one link and the document out of batch mode.
        return EnabledWhen(available() && !frame.Links().GetLinks().empty() && !document.IsBatchMode());
    };
    // Wraps a free command function; the UI and its pickers are built anew on each run, over the
    // main window.
    const auto run = [&frame, &window, keyboards](auto command) {
        return [&frame, &window, keyboards, command] {
            if (keyboards != nullptr) command(frame, *keyboards, MakeUi(frame, &window));
        };
    };
    commands.Register(kKeyboardPresets, "&Keyboard Presets", run(EditKeyboardPresets), keyboardRule);
    commands.Register(kEditKeyboard, "Edit keyboard", run(EditKeyboard), keyboardRule);
    for (const DefaultKeyboardCommand& entry : kDefaultKeyboards) {
        // A default keyboard can be opened only while no keyboard window is open. Capturing entry
        // by reference is valid because it names an element of the constant array.
        commands.Register(
            entry.command, entry.menuText,
            [keyboards, &entry] {
                if (keyboards != nullptr) OpenDefaultKeyboard(*keyboards, entry.family);
            },
            [keyboards, available] { return EnabledWhen(available() && !keyboards->IsKeyboardWindowOpen()); });
    }
    // The preset and image lists are the frame's, not the database's; the image list is built.
    const auto listRule = [keyboards] { return EnabledWhen(keyboards != nullptr && keyboards->HasPresetLists()); };
    // Wraps a parameterless member of the subsystem; with a null subsystem it does nothing.
    const auto list = [keyboards](void (IKeyboardWindows::*edit)()) {
        return [keyboards, edit] {
            if (keyboards != nullptr) (keyboards->*edit)();
        };
    };
    commands.Register(kPresetScales, "PZ4/Tarn4/VM-8100b/QF Presets", list(&IKeyboardWindows::EditPresetScales),
                      listRule);
    commands.Register(kIndexPresets, "Index Presets", list(&IKeyboardWindows::EditIndexPresets), listRule);
    // The image list needs only the subsystem, not an open database or any presets.
    commands.Register(kImages, "VM-8100b/QF Images", list(&IKeyboardWindows::EditImages),
                      [keyboards] { return EnabledWhen(keyboards != nullptr); });
    // The image report shares its menu text with the image list. It is offered only when a
    // database is open, the frame has images and the document can run that report type.
    commands.Register(
        kImageReport, "VM-8100b/QF Images", [&document] { (void)document.RunReport(kImageReportType); },
        [keyboards, available, &document] {
            return EnabledWhen(available() && keyboards->HasImages() && document.CanRunReport(kImageReportType));
        });
}

}  // namespace varnel
