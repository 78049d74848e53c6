// "Edit PLU Range Profile" (176) over PluRangeProfileForm: the ranges with "&Add", "&Edit" and
// "&Delete", each of the first two running "Set PLU Range" (177) over SetPluRangeForm: From and To
// PLU No. (typed in as many digits as the largest PLU number has), each with a "Select..." button that
// opens the PLU picker on the entry's number and puts the PLU chosen into the entry, and a comment of
// at most 80 characters; an entry OK refuses takes the focus and the dialog stays open.
#pragma once

#include "settings/PluRange.h"

#include <QDialog>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace varnel {

class PluRangeProfileForm;
class SetPluRangeForm;

// The PLU picker behind the "Select..." buttons (the program's "Select PLU"), opened on the entry's
// number: the PLU chosen, none after Cancel. Without one (no database open) the buttons are off.
using PluRangePicker = std::function<std::optional<std::uint32_t>(std::uint32_t initialPlu)>;

class CSetPluRangeDlg final : public QDialog {
    Q_OBJECT
public:
    CSetPluRangeDlg(SetPluRangeForm& form, PluRangePicker pickPlu, QWidget* parent = nullptr);

    void accept() override;

private:
    void Pick(QLineEdit& entry);

    SetPluRangeForm& m_form;
    PluRangePicker m_pickPlu;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QLineEdit* m_comment;
};

class CEditPluRangeProfileDlg final : public QDialog {
    Q_OBJECT
public:
    // `digits`: how many digits a PLU number entry is typed in.
    CEditPluRangeProfileDlg(PluRangeProfileForm& form, std::size_t digits, PluRangePicker pickPlu,
                            QWidget* parent = nullptr);

private:
    void Refill();
    // "Set PLU Range" on the range: the range entered, none after Cancel.
    std::optional<CPluRange> RunEntry(const CPluRange& range);
    void ShowEntryButtons();
    void OnAdd();
    void OnEdit();
    void OnDelete();

    PluRangeProfileForm& m_form;
    std::size_t m_digits;
    PluRangePicker m_pickPlu;
    QListWidget* m_list;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
};

}  // namespace varnel
