// "Timer Schedule": the calendar of a sale's custom timer, typed as a systemd calendar expression
// ("Mon,Fri *-*-* 08:00:00", "*-*-01 06:00:00") and checked by systemd before it is taken.
#pragma once

#include "platform/Messages.h"

#include <functional>
#include <string>

namespace varnel {

constexpr MessageId kMsgNotACalendar = 90851;

class CalendarExpressionForm {
public:
    using Check = std::function<bool(const std::string& expression)>;

    CalendarExpressionForm(std::string task, std::string expression, Check isCalendar);

    const std::string& GetTask() const { return m_task; }
    const std::string& GetExpression() const { return m_expression; }
    void SetExpression(std::string expression) { m_expression = std::move(expression); }
    // OK is offered while the expression holds more than blanks.
    bool CanAccept() const;
    // True when systemd reads the expression (blanks around it dropped); else says so (90851).
    bool Accept();

private:
    std::string m_task;
    std::string m_expression;
    Check m_isCalendar;
};

}  // namespace varnel
