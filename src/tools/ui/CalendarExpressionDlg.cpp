/*
 * Edits a task's timer schedule as a systemd calendar expression. The dialog shows the task text
 * in the given code page and passes every edit of the expression to CalendarExpressionForm,
 * enabling OK only while the form's CanAccept holds. OK then asks the form's Accept and keeps the
 * dialog open if it refuses. CalendarExpressionAsker wraps all this in a function that returns the
 * new expression, or nothing on Cancel.
 */
#include "tools/ui/CalendarExpressionDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

CCalendarExpressionDlg::CCalendarExpressionDlg(CalendarExpressionForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_expression(new QLineEdit(QString::fromStdString(form.GetExpression()), this))
{
    setObjectName("calendarExpressionDialog");
    setWindowTitle("Timer Schedule");
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    auto* task = new QLabel(ToDisplayText(form.GetTask(), codePage), this);
    task->setObjectName("task");
    fields->addRow("Task:", task);
    m_expression->setObjectName("expression");
    m_expression->setMinimumWidth(m_expression->fontMetrics().averageCharWidth() * 36);
    fields->addRow("&When:", m_expression);
    layout->addLayout(fields);
    layout->addWidget(new QLabel("A systemd calendar expression, for example:", this));
    auto* examples = new QLabel("Mon,Fri *-*-* 08:00:00    Mondays and Fridays at 8:00\n"
                                "*-*-01 06:00:00           the first of each month at 6:00\n"
                                "2024-12-24 18:00:00       once",
                                this);
    examples->setObjectName("examples");
    examples->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    examples->setContentsMargins(examples->fontMetrics().averageCharWidth() * 2, 0, 0, 0);
    layout->addWidget(examples);
    QDialogButtonBox* buttons = MakeOkCancel(*this);
    layout->addWidget(buttons);
    // The OK button is kept so its enabled state can follow the form.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    const auto update = [this] {
        m_form.SetExpression(m_expression->text().toStdString());
        m_ok->setEnabled(m_form.CanAccept());
    };
    connect(m_expression, &QLineEdit::textChanged, this, update);
    // Run once at the start, so OK's state matches the starting text before any edit.
    update();
}

void CCalendarExpressionDlg::accept()
{
    // Set again so Accept judges exactly the text on screen. On refusal the text is selected so it
    // can be retyped.
    m_form.SetExpression(m_expression->text().toStdString());
    if (!m_form.Accept()) {
        m_expression->setFocus();
        m_expression->selectAll();
        return;
    }
    QDialog::accept();
}

std::function<std::optional<std::string>(const std::string& task, const std::string& current)>
CalendarExpressionAsker(CalendarExpressionForm::Check isCalendar, CodePage codePage, QWidget* parent)
{
    // The check is moved into the returned function, and the code page and parent are copied. Each
    // call builds a fresh form and dialog, and on OK returns the form's expression after Accept.
    return [isCalendar = std::move(isCalendar), codePage, parent](const std::string& task,
                                                                  const std::string& current) -> std::optional<std::string> {
        CalendarExpressionForm form(task, current, isCalendar);
        CCalendarExpressionDlg dialog(form, codePage, parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return form.GetExpression();
    };
}

}  // namespace varnel
