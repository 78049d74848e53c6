// Edit Index Presets for the Tarn pages.
#include "keyboards/edit/TarnPresetsForm.h"

#include "keyboards/edit/PresetKeyLabels.h"

namespace varnel {
namespace {

// Three rows of four give 12 cells; a cell's index is used directly as the index of its page.
constexpr std::size_t kRows = 3;
constexpr std::size_t kColumns = 4;

}  // namespace

TarnPresetsForm::TarnPresetsForm(const CTarnKeyboard& keyboard, const CTarnKeyboardList& stored,
                                 PresetEditorSite site, PageEditor editPage)
    : PresetKeyboardForm(kRows, kColumns, kGridUnits, keyboard, stored, std::move(site)), m_editPage(std::move(editPage))
{
}

std::string TarnPresetsForm::GetCellLabel(std::size_t cell) const { return TarnPageLabel(Working().m_pages.at(cell)); }

// The focus page and the page editor are handed to the base's EditCopy.
void TarnPresetsForm::EditFocusKey() { EditCopy(Working().m_pages.at(GetFocusCell()), m_editPage); }

// An emptied page is a value-initialised CTarnKey; DropKey passes the same value.
void TarnPresetsForm::DeleteFocusKey() { Working().m_pages.at(GetFocusCell()) = CTarnKey{}; }

void TarnPresetsForm::DropKey(std::size_t source, std::size_t target, bool copy)
{
    DropItem(Working().m_pages, source, target, copy, CTarnKey{});
}

}  // namespace varnel
