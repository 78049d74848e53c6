// The settings entry dialogs' fields.
#include "settings/ui/EntryFields.h"

#include "platform/ui/NumberEdits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varnel {
namespace {

// Names the field, sets its enabled state and adds it as a row. The field comes back under its own
// type, so each Add function can return the concrete widget it built.
template <class Field>
Field* AddField(QFormLayout& fields, const QString& label, Field* field, const char* objectName, bool enabled)
{
    field->setObjectName(objectName);
    field->setEnabled(enabled);
    fields.addRow(label, field);
    // The label widget exists only after addRow has built it from the text, so it is switched
    // here, after the row is added. A label left on would look live beside a field that is off.
    if (QWidget* caption = fields.labelForField(field)) caption->setEnabled(enabled);
    return field;
}

QLineEdit* MakeEdit(QFormLayout& fields, const QString& text, std::size_t maxLength)
{
    auto* edit = new QLineEdit(text, fields.parentWidget());
    // Text longer than the limit is cut at it, and that includes the text passed in.
    edit->setMaxLength(static_cast<int>(maxLength));
    return edit;
}

}  // namespace

QLineEdit* AddNumberEdit(QFormLayout& fields, const QString& label, const char* objectName, const QString& text,
                         std::size_t maxDigits, bool enabled)
{
    auto* edit = new QLineEdit(text, fields.parentWidget());
    // No setMaxLength is set here; how many digits may be typed is left wholly to LimitToDigits.
    LimitToDigits(*edit, maxDigits);
    return AddField(fields, label, edit, objectName, enabled);
}

QLineEdit* AddDigitsTextEdit(QFormLayout& fields, const QString& label, const char* objectName, const QString& text,
                             std::size_t maxLength, bool enabled)
{
    QLineEdit* edit = MakeEdit(fields, text, maxLength);
    AcceptDigitsOnly(*edit);
    return AddField(fields, label, edit, objectName, enabled);
}

QLineEdit* AddTextEdit(QFormLayout& fields, const QString& label, const char* objectName, const QString& text,
                       std::size_t maxLength, bool enabled)
{
    return AddField(fields, label, MakeEdit(fields, text, maxLength), objectName, enabled);
}

QComboBox* AddCombo(QFormLayout& fields, const QString& label, const char* objectName,
                    const std::vector<std::string>& items, std::optional<std::size_t> selected, bool enabled)
{
    auto* combo = new QComboBox(fields.parentWidget());
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    // An absent or out-of-range choice gives index -1, so no row is shown. With 3 items and
    // selected 5, the combo shows none.
    combo->setCurrentIndex(selected && *selected < items.size() ? static_cast<int>(*selected) : -1);
    return AddField(fields, label, combo, objectName, enabled);
}

std::optional<std::size_t> ComboSelection(const QComboBox& combo)
{
    const int index = combo.currentIndex();
    // Qt reports -1 when nothing is selected, an empty combo included, and that becomes an empty
    // optional.
    return index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index));
}

}  // namespace varnel
