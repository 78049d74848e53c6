/*
 * Holds the Timer Schedule form's task and expression, and accepts the expression only after it is
 * trimmed of spaces and tabs and passes the check given at construction.
 */
#include "tools/CalendarExpressionForm.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Last minus first plus one keeps both ends: in "  ab " that is 3 - 2 + 1 = 2 characters.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CalendarExpressionForm::CalendarExpressionForm(std::string task, std::string expression, Check isCalendar)
    : m_task(std::move(task)), m_expression(std::move(expression)), m_isCalendar(std::move(isCalendar))
{
}

bool CalendarExpressionForm::CanAccept() const { return !Trimmed(m_expression).empty(); }

bool CalendarExpressionForm::Accept()
{
    // The trimmed text is kept even when it is refused, so the form shows it without the blanks.
    m_expression = Trimmed(m_expression);
    if (!m_expression.empty() && m_isCalendar(m_expression)) return true;
    (void)ShowMessageText(FormatMessage(kMsgNotACalendar, m_expression.c_str()));
    return false;
}

}  // namespace varnel
