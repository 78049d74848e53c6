// The widgets of the groups the report setup dialogs share, each bound to its part of the form and
// named by its control id: the date pickers (1229, 1230), the scale list (1284), the department and
// group range (1497 to 1500) and a PLU edit with its "Select..." button.
#pragma once

#include "reports/ReportSetupForm.h"

#include <QGroupBox>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace varnel {

// "From" and "To" date pickers over the dates, written back by Store.
class ReportDateEdits {
public:
    ReportDateEdits(QWidget& parent, QFormLayout& layout, const ReportDates& dates);
    void Store(ReportDates& dates) const;

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
};

// The scale list, choosing as the user picks.
QComboBox* MakeScaleCombo(QWidget& parent, ScaleChoice& scales, CodePage codePage);

// The From and To department and group lists of a range.
class DeptGroupRangeBox final : public QGroupBox {
    Q_OBJECT
public:
    DeptGroupRangeBox(DeptGroupRange& range, CodePage codePage, QWidget* parent = nullptr);

private:
    void Show();

    DeptGroupRange& m_range;
    CodePage m_codePage;
    QComboBox* m_departments[2];
    QComboBox* m_groups[2];
};

// A PLU edit (id `editId`) and its "Select..." button (`buttonId`); the text goes to the entry as
// it is typed, and Select writes the picked PLU into both.
class PluEntryEdit {
public:
    PluEntryEdit(QWidget& parent, PluEntry& entry, std::function<bool(PluEntry&)> select, const char* editId,
                 const char* buttonId);
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* Button() const { return m_button; }
    void SetEnabled(bool edit, bool button);

private:
    QLineEdit* m_edit;
    QPushButton* m_button;
};

}  // namespace varnel
