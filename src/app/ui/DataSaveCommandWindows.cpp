// The Data Save, QD47FD and compact commands.
#include "app/ui/DataSaveCommandWindows.h"

#include "app/DataSaveCommands.h"
#include "app/KeyboardCommands.h"
#include "app/MainFrame.h"
#include "app/SelectLinkScaleIdForm.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/SelectLinkScaleIdDlg.h"
#include "keyboards/KeyboardList.h"
#include "settings/PickerForm.h"
#include "settings/ui/PickerDlgs.h"

#include <QGuiApplication>

#include <array>
#include <filesystem>
#include <system_error>

namespace varnel {
namespace {

using DataSaveCommand = bool (*)(CVrn3Doc&, const DataSaveSite&);

// A row of the table below; needsCurrentFile restricts the command to a frame that has a current
// Data Save file.
struct DataSaveEntry {
    std::uint32_t command;
    const char* text;
    DataSaveCommand run;
    bool needsCurrentFile;
};

// All six commands share the single registration loop below, differing only in number, label,
// function and file requirement.
constexpr std::array<DataSaveEntry, 6> kDataSaveCommands = {{
    {Commands::kSaveDataSave, "&Save (Data Save)", SaveDataSave, true},
    {Commands::kSaveDataSaveAs, "Sa&ve As (Data Save)", SaveDataSaveAs, true},
    {Commands::kReceiveDataSave, "&Receive (Data Save)", ReceiveDataSave, false},
    {Commands::kSendDataSave, "&Send (Data Save)", SendDataSave, false},
    {Commands::kImportQd47Fd, "&Import QD47FD", ImportQd47Fd, false},
    {Commands::kExportQd47Fd, "&Export QD47FD", ExportQd47Fd, false},
}};

// The error_code overload of current_path does not throw; on failure it returns an empty path, so
// the site gets an empty directory string.
DataSaveSite SiteOf(CMainFrame& frame)
{
    std::error_code error;
    return DataSaveSiteOf(frame, std::filesystem::current_path(error).string());
}

}  // namespace

void RegisterDataSaveCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document)
{
    // Each offered scale becomes a row with nothing preselected; a cancelled dialog returns none,
    // otherwise the index the picker kept.
    frame.Presets().SetPick([&window](const std::vector<CScaleChoice>& offered) -> std::optional<std::size_t> {
        std::vector<ScaleChoiceRow> rows;
        for (const CScaleChoice& choice : offered) rows.push_back({choice.label, false});
        PickerForm picker = MakeScalePicker(rows, false);
        CSelectScaleDlg dialog(picker, {}, {}, &window);
        dialog.setWindowTitle(QStringLiteral("Select Scale for Keyboard Import/Export"));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return picker.GetChosenIndex();
    });
    frame.Presets().SetUnitPick([&frame, &window](bool replacing) -> std::optional<std::uint32_t> {
        // Only a pick whose keyboard the file's keys may replace asks before it takes a registered one.
        const CKeyboardList unregistered;
        SelectLinkScaleIdForm form(frame.Links(), replacing ? frame.Keyboards() : unregistered,
                                   frame.GetGeneralSetup().m_defaultScaleFamily);
        if (CSelectLinkScaleIdDlg(form, &window).exec() != QDialog::Accepted) return std::nullopt;
        // The keyboard number is built from the link and scale numbers chosen in the form.
        return HbkuKeyboardNumber(form.GetLinkNumber(), form.GetScaleNumber());
    });
    CommandTable& commands = window.Commands();
    // Capturing entry by reference is sound because it refers into a namespace-scope array that
    // lives for the whole program.
    for (const DataSaveEntry& entry : kDataSaveCommands) {
        commands.Register(
            entry.command, entry.text, [&frame, &document, &entry] { (void)entry.run(document, SiteOf(frame)); },
            [&frame, &document, &entry] {
                // For example, Save needs an open database and a current file, while Receive needs
                // only the open database.
                const bool enabled = document.IsDatabaseOpen() &&
                                     (!entry.needsCurrentFile || !frame.GetCurrentDataSaveFile().empty());
                return CommandState{enabled, std::nullopt};
            });
    }
    commands.Register(
        Commands::kCompactDatabase, "Com&pact Database",
        [&document] {
            // The wait cursor covers the whole compaction and is restored afterwards; the
            // compaction's result is ignored.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            (void)CompactDatabase(document);
            QGuiApplication::restoreOverrideCursor();
        },
        [&document] { return CommandState{document.IsDatabaseOpen(), std::nullopt}; });
}

}  // namespace varnel
