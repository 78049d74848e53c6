// The PLU list window's view.
#include "app/ui/Vrn3View.h"

#include "app/MainFrame.h"
#include "app/PastePluForm.h"
#include "app/Vrn3Doc.h"
#include "app/ui/PastePluDlg.h"
#include "app/ui/PluEditorNutrition.h"
#include "app/ui/PluPriceDialogs.h"
#include "app/ui/RecordPickers.h"
#include "db/site/FieldDefSet.h"
#include "db/site/TextRules.h"
#include "platform/ui/DialogParts.h"
#include "platform/Messages.h"
#include "pluedit/SelectPluRangeForm.h"
#include "pluedit/ui/PluListPanel.h"
#include "pluedit/ui/PluSearchControls.h"
#include "pluedit/ui/SelectPluRangeDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

// The message shown as the question in the range dialog that PickDeleteRange opens.
constexpr MessageId kMsgDeleteRangeQuestion = 16390;

// Builds the panel form's settings from the frame's general setup, field definitions, department
// or group search choice, current price zone and text rule characters. The constructor reads them
// only once, when the view is made.
PluListSettings ListSettings(const CMainFrame& frame)
{
    return PluListSettings::Of(frame.GetGeneralSetup(), FieldDefSet(frame), frame.UseDeptGroupSearch(),
                               frame.GetCurrentPriceZone(), frame.GetTextRules().chars);
}

// Copies the frame's nutrition, head office, price zone and scale mix state into the view form's
// settings. nutritionPerPlu is true only when m_oneToManyNutrition is 0. RunCommand rebuilds these
// settings before each command, so the form sees any change made in the frame since the view
// opened.
PluListViewSettings ViewSettings(const CMainFrame& frame)
{
    PluListViewSettings settings;
    settings.nutritionPerPlu = frame.GetGeneralSetup().m_oneToManyNutrition == 0;
    settings.standardNutrition = frame.UsesStandardNutrition();
    settings.customNutrition = frame.UsesCustomNutrition();
    settings.canEditNutrition = frame.CanEditNutrition();
    settings.canEditCustomNutrition = frame.CanEditCustomNutrition();
    settings.ausNzNutrition = frame.IsAusNzNutrition();
    settings.headOffice = frame.IsHeadOfficeMode();
    settings.localZone = frame.GetCurrentPriceZone();
    settings.scaleMix = frame.GetRuxScaleMix();
    return settings;
}

}  // namespace

// Member order matters. m_form takes *m_panelForm and m_panel is built over it, so m_panelForm
// must be made first, as its declaration order ensures. The cast hands this view to the form as
// its host, and the form calls back into it for dialogs, the clipboard and the cursor.
CVrn3View::CVrn3View(CMainFrame& frame, CVrn3Doc& document, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_document(document),
      m_panelForm(std::make_unique<PluListPanelForm>(document.GetPluTable(), frame.DeptCodes(), ListSettings(frame))),
      m_form(std::make_unique<PluListViewForm>(document.GetDatabase(), *m_panelForm, frame,
                                               static_cast<IPluListViewHost&>(*this), ViewSettings(frame))),
      m_panel(new CPluListPanel(*m_panelForm, StoreCodePage(frame.GetGeneralSetup()), this))
{
    setObjectName("vrn3View");
    m_panel->setObjectName("pluListPanel");
    const PluSearchControls controls = MakePluSearchControls(*m_panel, this);
    auto* buttons = new QVBoxLayout;
    for (const auto& [text, command] : {std::pair{"&New", PluCommand::kNewPluButton},
                                        std::pair{"&Edit", PluCommand::kEditButton},
                                        std::pair{"&Delete", PluCommand::kDeleteButton}}) {
        QPushButton* button = MakeButton(*this, text, QByteArray::number(command).constData());
        // The init capture copies each button's command into its own lambda, because a structured
        // binding cannot be captured directly before C++20.
        connect(button, &QPushButton::clicked, this, [this, command = command] { RunCommand(command); });
        buttons->addWidget(button);
        m_buttons.emplace_back(button, command);
    }
    buttons->addStretch(1);
    connect(m_panel, &CPluListPanel::listDoubleClicked, this, [this] { RunCommand(PluCommand::kEditPlu); });
    // After every panel sync, ShowButtons re-enables New, Edit and Delete by the form's IsEnabled,
    // so the buttons follow the list's current state.
    connect(m_panel, &CPluListPanel::synced, this, &CVrn3View::ShowButtons);

    LayOutPluListHost(*this, controls, buttons, *m_panel);

    // The database the window shows is the newest of File's recent files from now on.
    m_frame.GetRun().recentFiles.Add(document.GetPathName());
    // The panel is created, then filled by Sync. The sort combo then goes back to its first entry,
    // and the PLU number edit is cleared and given focus.
    m_panel->Create();
    m_panel->Sync();
    controls.sort->setCurrentIndex(0);
    controls.pluNo->clear();
    controls.pluNo->setFocus(Qt::OtherFocusReason);
}

CVrn3View::~CVrn3View() = default;

bool CVrn3View::IsEnabled(std::uint32_t command) const
{
    return m_form->IsEnabled(command);
}

void CVrn3View::ShowButtons()
{
    for (const auto& [button, command] : m_buttons) button->setEnabled(m_form->IsEnabled(command));
}

// Settings are refreshed before the form runs the command. The panel syncs even when the command
// did not run (ran is false), so the list always shows the database as it is afterwards.
bool CVrn3View::RunCommand(std::uint32_t command)
{
    m_form->SetSettings(ViewSettings(m_frame));
    const bool ran = m_form->RunCommand(command);
    m_panel->Sync();
    return ran;
}

void CVrn3View::OnUpdate()
{
    // The panel form reloads its data first, so the panel's Sync draws the current state.
    m_panelForm->Refresh();
    m_panel->Sync();
}

std::optional<std::uint32_t> CVrn3View::GetPluInEditor() const
{
    // nullopt while the PLU editor is closed; otherwise the PLU last shown in it.
    if (!m_document.IsPluEditorOpen()) return std::nullopt;
    return m_document.GetPluEditState().lastShown;
}

void CVrn3View::EditPlu(std::uint32_t pluNumber)
{
    m_document.ShowPluEditor(pluNumber);
}

void CVrn3View::UpdateAllViews()
{
    // The document updates every view, then this view's panel syncs.
    m_document.UpdateAllViews();
    m_panel->Sync();
}

std::optional<long> CVrn3View::PickNewPluNumber(std::uint32_t initial)
{
    return FrameTypedPluPicker(m_frame, m_document, this)(initial);
}

std::optional<PluDeleteRange> CVrn3View::PickDeleteRange()
{
    // Both ends of the range start at the selected PLU, or at 1 when none is selected; the range
    // is bounded by m_maxPluNo. For example, a selected PLU 250 opens the dialog at 250 to 250.
    const std::uint32_t selected = m_panelForm->GetSelectedPluNumber().value_or(1);
    SelectPluRangeForm form(selected, selected, m_frame.GetGeneralSetup().m_maxPluNo,
                            std::string(GetMessageText(kMsgDeleteRangeQuestion)), "");
    CSelectPluRangeDlg dialog(form, FramePluPicker(m_frame, m_document, this), this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Delete-all is returned as {true, 0, 0}. An accepted dialog with neither delete-all nor a
    // range gives nullopt, just as a cancel does.
    if (form.IsDeleteAll()) return PluDeleteRange{true, 0, 0};
    if (!form.HasRange()) return std::nullopt;
    return PluDeleteRange{false, form.GetFrom(), form.GetTo()};
}

std::optional<PasteChoice> CVrn3View::AskPasteTarget(std::uint32_t clipboardPlu, bool pluSelected)
{
    PastePluForm form(clipboardPlu, pluSelected, m_frame.GetGeneralSetup().m_maxPluNo, m_frame);
    CPastePluDlg dialog(form, this);
    // A cancelled Paste PLU dialog gives nullopt, so the form pastes nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return form.GetChoice();
}

void CVrn3View::RunPriceDialog(int dialog, std::uint32_t command, std::uint32_t pluNumber)
{
    RunPluPriceDialog(m_frame, m_document, dialog, command, pluNumber, this);
}

void CVrn3View::EditNutrition(NutritionDialog dialog, std::uint32_t pluNumber, bool hostControlled)
{
    (void)RunPluNutrition(m_frame, m_document, this, dialog, pluNumber, hostControlled);
}

void CVrn3View::EditIngredients(std::uint32_t pluNumber, std::uint16_t labelWidth)
{
    (void)RunPluIngredients(m_frame, m_document, this, PluListViewForm::kIngredientsTable, pluNumber, labelWidth);
}

void CVrn3View::PutPluBlock(const std::vector<std::uint8_t>& block)
{
    // Qt's clipboard takes ownership of the mime data passed to setMimeData. The block's bytes are
    // copied into it under the private PLU type.
    auto* mime = new QMimeData;
    mime->setData(kPluClipboardMimeType,
                  QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
    QApplication::clipboard()->setMimeData(mime);
}

std::optional<std::vector<std::uint8_t>> CVrn3View::GetPluBlock() const
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // nullopt when the clipboard is empty or holds no PLU block; otherwise the bytes are copied
    // out.
    if (mime == nullptr || !mime->hasFormat(kPluClipboardMimeType)) return std::nullopt;
    const QByteArray bytes = mime->data(kPluClipboardMimeType);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void CVrn3View::BeginWaitCursor()
{
    // Qt stacks override cursors, so each BeginWaitCursor needs exactly one matching
    // EndWaitCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CVrn3View::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

}  // namespace varnel
