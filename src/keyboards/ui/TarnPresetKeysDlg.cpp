// Edit Index Preset Keys.
#include "keyboards/ui/TarnPresetKeysDlg.h"

#include "platform/ui/CodePageText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace varnel {

// Unlike the presets dialog, which passes a lambda that copies the keyboard, this one passes an
// empty callable. The form is both the grid's model and the source of its site.
CTarnPresetKeysDlg::CTarnPresetKeysDlg(TarnPresetKeysForm& form, CodePage codePage, QWidget* parent)
    : CKeyGridDlg(form, form.GetSite(), codePage, QStringLiteral("Edit Index Preset Keys"), {}, parent),
      m_form(form), m_lines(new QComboBox(this))
{
    setObjectName(QStringLiteral("tarnPresetKeysDialog"));
    auto* names = new QGroupBox(QStringLiteral("Key Name"), this);
    auto* nameRow = new QHBoxLayout(names);
    const auto addName = [&](const std::string& name, const char* id) {
        auto* edit = new QLineEdit(ToDisplayText(name, codePage), names);
        edit->setObjectName(QString::fromLatin1(id));
        // Each name is capped at CTarnKey::kMaxName characters, counted as displayed characters.
        edit->setMaxLength(static_cast<int>(CTarnKey::kMaxName));
        nameRow->addWidget(edit);
        return edit;
    };
    // Every change of the text is written back to the form at once, converted through the dialog's
    // code page.
    connect(addName(form.GetFirstName(), "1127"), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_form.SetFirstName(FromDisplayText(text, GetCodePage())); });
    connect(addName(form.GetSecondName(), "1267"), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_form.SetSecondName(FromDisplayText(text, GetCodePage())); });
    AddAboveGrid(names);

    auto* line = new QGroupBox(QStringLiteral("Key Line"), this);
    auto* lineRow = new QHBoxLayout(line);
    m_lines->setObjectName(QStringLiteral("1266"));
    for (std::size_t number = 1; number <= TarnPresetKeysForm::kLines; ++number)
        m_lines->addItem(QStringLiteral("Line %1").arg(number));
    // The index is set before currentIndexChanged is connected, so this initial choice does not
    // call SetLine.
    m_lines->setCurrentIndex(static_cast<int>(form.GetLine()));
    lineRow->addWidget(m_lines);
    lineRow->addStretch(1);
    AddAboveGrid(line);
    connect(m_lines, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no item is chosen, and it is ignored rather than cast to size_t.
        if (index < 0) return;
        m_form.SetLine(static_cast<std::size_t>(index));
        // The grid shows the keys of the chosen line, so it is repainted after the line changes.
        Grid().update();
    });
    // Up and Down in the grid change the line shown.
    connect(&Grid(), &KeyGridWidget::changed, this,
            [this] { m_lines->setCurrentIndex(static_cast<int>(m_form.GetLine())); });
}

void CTarnPresetKeysDlg::accept()
{
    // The form's OnOK runs before the dialog closes, and no result from it is checked here.
    m_form.OnOK();
    QDialog::accept();
}

}  // namespace varnel
