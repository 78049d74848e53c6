// "Edit Short Message".
#include "scaledata/EditShortMsgForm.h"

#include "scaledata/MessageRules.h"

namespace varnel {
namespace {

constexpr std::size_t kShortMsgNumberChars = 2;
constexpr int kShortEditorMode = 2;

// The short-message limits: the row's text maximum, the scale's, a two-character number and a name
// field.
MessageTextEditForm::Rules RulesFor()
{
    MessageTextEditForm::Rules rules;
    rules.textMax = CShortMsgRec::kTextMax;
    rules.scaleMax = EditShortMsgForm::kScaleTextMax;
    rules.numberChars = kShortMsgNumberChars;
    rules.hasName = true;
    return rules;
}

}  // namespace

EditShortMsgForm::EditShortMsgForm(const CShortMsgTb& table, std::uint32_t number, const ILabelTextMeasure* measure)
    : MessageTextEditForm(table, table.GetRoles(), RulesFor(), number, measure), m_kind(table.GetKind())
{
    // The editor's text kind follows the table number, in short-message mode.
    Editor().SetTextKind(table.GetTableNo(), kShortEditorMode);
}

std::string EditShortMsgForm::GetTitle() const
{
    // Temperature storage messages take the temperature title; every other kind takes the
    // instructions title.
    return std::string(GetMessageText(m_kind == MsgStorageTemp ? kMsgTitleTemperature : kMsgTitleInstructions));
}

}  // namespace varnel
