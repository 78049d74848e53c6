// "Timer Schedule" on screen over CalendarExpressionForm: the task's name ("task"), the expression
// ("expression"), examples, OK ("ok", on while the expression holds more than blanks) and Cancel.
#pragma once

#include "platform/CodePage.h"
#include "tools/CalendarExpressionForm.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace varnel {

class CCalendarExpressionDlg final : public QDialog {
    Q_OBJECT
public:
    CCalendarExpressionDlg(CalendarExpressionForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    CalendarExpressionForm& m_form;
    QLineEdit* m_expression;
    QPushButton* m_ok = nullptr;
};

// What a sale's custom timers ask the user: the dialog on the task and its current calendar, checked
// by `isCalendar`; none when cancelled.
std::function<std::optional<std::string>(const std::string& task, const std::string& current)>
CalendarExpressionAsker(CalendarExpressionForm::Check isCalendar, CodePage codePage, QWidget* parent);

}  // namespace varnel
