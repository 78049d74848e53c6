/*
 * Keeps a batch's number text, name and lines for the "Edit Batch Label Set" dialog; the view
 * reads row texts and the selection, and passes Add, Edit, Delete, drops and in-place quantities
 * back. Add and Edit both go through RunLineDialog, which opens the injected line dialog on a
 * LabelBatchPluForm and accepts only PLUs on file with a fixed price. After each change
 * m_selection is -1 or a valid row, so the line commands can index m_lines. OnEnd checks the
 * number text and records the ending button, after which the owner reads the number, name, lines
 * and end.
 */
#include "scaledata/EditLabelBatchForm.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/text/DbcsString.h"
#include "platform/EntryCommands.h"
#include "platform/NumberEntry.h"
#include "platform/UserPrompt.h"
#include "scaledata/MessageTextEditForm.h"
#include "scaledata/ScaleDataMessages.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint32_t kHighestBatch = 9999;

}  // namespace

const CPluDefRec* EditLabelBatchForm::FindPlu(std::uint32_t number) const
{
    // Without a PLU table every lookup misses, so rows read "<PLU not on file>" and no line passes
    // RunLineDialog.
    return m_plus ? dynamic_cast<const CPluDefRec*>(m_plus->FindRecord(number)) : nullptr;
}

EditLabelBatchForm::EditLabelBatchForm(const CPluDefTb* plus, const ScaleDataRoles& roles, std::uint32_t number,
                                       std::string_view name, std::vector<BatchLine> lines,
                                       LabelBatchPluForm::PluPicker picker, LineDialog lineDialog)
    : m_plus(plus), m_roles(roles), m_picker(std::move(picker)), m_lineDialog(std::move(lineDialog)), m_number(number),
      m_numberText(std::to_string(number)), m_lines(std::move(lines))
{
    // The given name goes through SetName, so a stored name is cut at a whole character just like
    // a typed one.
    SetName(name);
    // Lines beyond the record's limit are dropped, which also leaves CanAdd false for a full
    // batch.
    if (m_lines.size() > CLabelBatchRec::kLinesMax) m_lines.resize(CLabelBatchRec::kLinesMax);
    // The first line starts selected so Edit and Delete work at once; an empty batch starts with
    // -1.
    if (!m_lines.empty()) m_selection = 0;
}

std::vector<std::string> EditLabelBatchForm::GetColumnTitles() const
{
    std::vector<std::string> titles;
    for (const MessageId column : kColumns) titles.emplace_back(GetMessageText(column));
    return titles;
}

void EditLabelBatchForm::SetName(std::string_view name)
{
    m_name = CutToWholeChars(name, CLabelBatchRec::kNameMax, m_roles.Text().chars);
}

std::vector<std::string> EditLabelBatchForm::GetRowTexts(std::size_t row) const
{
    const BatchLine& line = m_lines.at(row);
    const auto* plu = FindPlu(line.plu);
    // A form with no picker, built only to format the unit price of this PLU and quantity as the
    // line dialog would.
    LabelBatchPluForm shown(m_plus, m_roles.rules, line.plu, line.quantity, {});
    return {std::to_string(line.plu),
            plu ? std::string(plu->Get(PluCol::Name)) : std::string(GetMessageText(kMsgPluNotOnFile)),
            std::to_string(line.quantity), shown.GetPriceText()};
}

void EditLabelBatchForm::SetSelection(int row)
{
    if (row >= -1 && row < static_cast<int>(m_lines.size())) m_selection = row;
}

std::optional<BatchLine> EditLabelBatchForm::RunLineDialog(BatchLine line)
{
    LabelBatchPluForm dialog(m_plus, m_roles.rules, line.plu, line.quantity, m_picker);
    // A missing dialog counts as Cancel, and the line stays as it was.
    if (!m_lineDialog || !m_lineDialog(dialog)) return std::nullopt;
    const auto* plu = FindPlu(dialog.GetPlu());
    // The check runs after OK on the PLU the dialog ended with; a refused PLU discards the whole
    // edit instead of reopening the dialog.
    if (!plu || plu->Get(PluCol::SalesMode) != kFixedPrice) {
        ShowMessage(kMsgNotFixedPrice);
        return std::nullopt;
    }
    return BatchLine{dialog.GetPlu(), dialog.GetQuantity()};
}

void EditLabelBatchForm::OnAdd()
{
    if (!CanAdd()) return;
    std::uint32_t first = 0;
    // With no PLU table, or an empty one, the picker is skipped and the line dialog opens on PLU
    // 0.
    if (m_plus && m_plus->GetRecordCount() > 0) {
        const std::optional<std::uint32_t> chosen = m_picker ? m_picker(0) : std::nullopt;
        if (!chosen) return;
        first = *chosen;
    }
    // New lines start at quantity 1 and are appended and selected only when the dialog accepts
    // them.
    if (const std::optional<BatchLine> line = RunLineDialog({first, 1})) {
        m_lines.push_back(*line);
        m_selection = static_cast<int>(m_lines.size()) - 1;
    }
}

bool EditLabelBatchForm::AreLineCommandsEnabled() const { return IsEntryCommandEnabled(m_selection >= 0); }

void EditLabelBatchForm::OnEdit()
{
    if (!AreLineCommandsEnabled()) return;
    const auto row = static_cast<std::size_t>(m_selection);
    if (const std::optional<BatchLine> line = RunLineDialog(m_lines[row])) m_lines[row] = *line;
}

void EditLabelBatchForm::OnDelete()
{
    if (!AreLineCommandsEnabled()) return;
    m_lines.erase(m_lines.begin() + m_selection);
    // The selection moves up when the last row goes: three lines with row 2 selected leave min(2,
    // 1) = 1; deleting the only line leaves -1.
    m_selection = std::min(m_selection, static_cast<int>(m_lines.size()) - 1);
}

void EditLabelBatchForm::OnDrop(int from, int pointerY, int rowHeight)
{
    if (from < 0 || from >= static_cast<int>(m_lines.size()) || rowHeight <= 0) return;
    // Integer division picks the row: pointerY 47 with rowHeight 20 gives row 2. A drop below the
    // last row clamps to the last row.
    const int to = std::clamp(pointerY / rowHeight, 0, static_cast<int>(m_lines.size()) - 1);
    // The line is copied before the erase, and `to` counts rows after the removal: moving row 0 to
    // 2 in A B C D gives B C A D.
    const BatchLine moved = m_lines[static_cast<std::size_t>(from)];
    m_lines.erase(m_lines.begin() + from);
    m_lines.insert(m_lines.begin() + to, moved);
    m_selection = to;
}

void EditLabelBatchForm::SetQuantityText(std::size_t row, std::string_view text)
{
    // A text that is too long is ignored rather than cut, so a fifth typed digit leaves the
    // quantity unchanged.
    if (row >= m_lines.size() || text.size() > kQuantityChars) return;
    if (const std::optional<std::uint32_t> quantity = ReadTypedCount(text)) m_lines[row].quantity = *quantity;
}

bool EditLabelBatchForm::OnEnd(BatchEditEnd end)
{
    // A number outside 1 to 9999 leaves m_number and m_end untouched.
    const std::optional<std::uint32_t> number = ReadNumberInRange(m_numberText, 1, kHighestBatch);
    if (!number) return false;
    m_number = *number;
    m_end = end;
    return true;
}

}  // namespace varnel
