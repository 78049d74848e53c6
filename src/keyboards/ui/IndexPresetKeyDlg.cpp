// Edit Index Preset Key.
#include "keyboards/ui/IndexPresetKeyDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

using Field = IndexPresetKeyForm::Field;

constexpr int kTextId = 1004;
constexpr int kTrimId = 1187;
constexpr int kFirstRangeId = 1172;

}  // namespace

// Range fields get ids counted on from 1172 by their distance from Start1 in the enum, so this
// relies on the range fields following Start1 in order. Example: Start1 gives 1172, and the field
// two places after it gives 1174. Key Text and Trim have fixed ids.
int CIndexPresetKeyDlg::ControlId(Field field)
{
    if (field == Field::Text) return kTextId;
    if (field == Field::Trim) return kTrimId;
    return kFirstRangeId + static_cast<int>(field) - static_cast<int>(Field::Start1);
}

CIndexPresetKeyDlg::CIndexPresetKeyDlg(IndexPresetKeyForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage)
{
    setObjectName(QStringLiteral("indexPresetKeyDialog"));
    setWindowTitle(QStringLiteral("Edit Index Preset Key"));
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Key Text"), this), 0, 0);
    top->addWidget(AddEdit(Field::Text), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("No. Left\nTrim Chars"), this), 1, 0);
    top->addWidget(AddEdit(Field::Trim), 1, 1);

    auto* ranges = new QGroupBox(QStringLiteral("PLU No. Ranges"), this);
    auto* rangeGrid = new QGridLayout(ranges);
    rangeGrid->addWidget(new QLabel(QStringLiteral("Start"), ranges), 0, 0);
    rangeGrid->addWidget(new QLabel(QStringLiteral("End"), ranges), 0, 1);
    // Row 0 holds the Start and End headings, so range r goes in row r + 1, with its start in
    // column 0 and its end in column 1.
    for (std::size_t range = 0; range < CIndexKey::kRanges; ++range) {
        const int row = static_cast<int>(range) + 1;
        rangeGrid->addWidget(AddEdit(IndexPresetKeyForm::RangeField(range, false)), row, 0);
        rangeGrid->addWidget(AddEdit(IndexPresetKeyForm::RangeField(range, true)), row, 1);
    }
    // The button takes no focus, so that pressing it leaves the focus (and the edit it fills) where it is.
    m_select = MakeButton(*this, QStringLiteral("&Select..."), "3");
    m_select->setFocusPolicy(Qt::NoFocus);
    // It stays disabled until a focus change lets the form decide whether Select applies.
    m_select->setEnabled(false);
    // A successful Select may change any field, so every edit is reloaded from the form. A refused
    // Select leaves the edits as they are.
    connect(m_select, &QPushButton::clicked, this, [this] {
        if (!m_form.Select()) return;
        for (const auto& [field, edit] : m_edits) edit->setText(ToDisplayText(m_form.GetText(field), m_codePage));
    });
    // The button sits under the last range row, spanning both columns and aligned left.
    rangeGrid->addWidget(m_select, static_cast<int>(CIndexKey::kRanges) + 1, 0, 1, 2, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ranges);
    layout->addWidget(MakeOkCancel(*this));
    // Focus is watched application-wide rather than per edit, because Select depends on which
    // edit, if any, holds the focus. The connection is kept so the destructor can cut it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

// The link is cut before the members and child edits are destroyed, so a focus change during
// teardown cannot reach OnFocusChanged and its map of edits.
CIndexPresetKeyDlg::~CIndexPresetKeyDlg() { disconnect(m_focusWatch); }

QLineEdit* CIndexPresetKeyDlg::AddEdit(Field field)
{
    // Each edit starts with the field's current text and is named by its control id. When the form
    // gives a limit, its length is capped, as text for Key Text and as a number otherwise.
    // Registering it in m_edits lets Select, focus tracking and accept find it by field.
    auto* edit = new QLineEdit(ToDisplayText(m_form.GetText(field), m_codePage), this);
    edit->setObjectName(QString::number(ControlId(field)));
    if (const std::optional<std::size_t> limit = m_form.GetLimit(field))
        LimitLength(*edit, *limit, field == Field::Text ? EditContent::Text : EditContent::Number);
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { m_form.SetText(field, FromDisplayText(text, m_codePage)); });
    m_edits[field] = edit;
    return edit;
}

// A focus leaving the window keeps the edit it was in.
void CIndexPresetKeyDlg::OnFocusChanged(QWidget* now)
{
    // Focus on a widget of this dialog that is not one of the edits, such as OK, sets no focus
    // field, so Select is disabled unless the form allows it with none.
    if (now == nullptr || now->window() != this) return;
    std::optional<Field> focused;
    for (const auto& [field, edit] : m_edits)
        if (edit == now) focused = field;
    m_form.SetFocusField(focused);
    m_select->setEnabled(m_form.IsSelectEnabled());
}

void CIndexPresetKeyDlg::accept()
{
    // When OnOK refuses a field, that field's edit takes the focus with its text selected, and the
    // dialog stays open.
    if (const std::optional<Field> refused = m_form.OnOK()) {
        QLineEdit* edit = m_edits.at(*refused);
        edit->setFocus();
        edit->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace varnel
