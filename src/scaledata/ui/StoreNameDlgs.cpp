// The store name dialogs.
#include "scaledata/ui/StoreNameDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"
#include "platform/ui/TextWidths.h"
#include "scaledata/ui/ListBoxRows.h"
#include "scaledata/EditStoreNamesForm.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

// Entries are added in the order FontEntries() gives them, so a font value is used directly as the
// row index. accept() reads the row back with std::max(index, 0), so a combo with no selection
// (index -1) is saved as font 0.
QComboBox* MakeFontCombo(QWidget& parent, const char* id, std::uint8_t font)
{
    auto* combo = new QComboBox(&parent);
    combo->setObjectName(id);
    for (const std::string& entry : EditStoreNameForm::FontEntries()) combo->addItem(QString::fromStdString(entry));
    combo->setCurrentIndex(font);
    return combo;
}

// The styles in the order of their check boxes: bold, italic, reverse.
constexpr std::array<std::uint8_t, 3> kStyles{StoreBold, StoreItalic, StoreReverse};
// These are parallel to kStyles. Check box `style` of text `text` (0 is the name, 1 is the
// address) gets object name 1410 + text * 3 + style.
constexpr std::array<const char*, 3> kStyleNames{"Bold", "Italic", "Reverse"};

}  // namespace

CEditStoreNamesDlg::CEditStoreNamesDlg(EditStoreNamesForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_list(new QListWidget(this))
{
    setObjectName("editStoreNamesDialog");
    setWindowTitle("Edit Store Name and Address (TR-5300/LumenXT)");
    // The form calls this editor from OnAdd and OnEdit and runs the dialog modally. Its result
    // tells the form whether the edit was accepted. The lambda holds `this`, so it only works
    // while this list dialog exists.
    form.SetEditor([this](EditStoreNameForm& editor) {
        if (editor.IsExtended()) return CEditStoreNameExDlg(editor, m_codePage, this).exec() == QDialog::Accepted;
        return CEditStoreNameDlg(editor, m_codePage, this).exec() == QDialog::Accepted;
    });
    m_list->setObjectName("1072");
    // The list is at least 44 average characters wide and 14 text lines high.
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 44, m_list->fontMetrics().height() * 14);
    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> labels[] = {
        {"&Add", "122"}, {"&Edit", "1006"}, {"&Delete", "1003"}, {"&Close", "1011"}};
    // Each button's object name is its id, and the click handler tells the buttons apart by
    // comparing that id.
    for (const auto& [text, id] : labels) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(id);
        // With auto-default off, pressing Enter does not fire whichever of these buttons has
        // focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        const QString name(id);
        connect(button, &QPushButton::clicked, this, [this, name] {
            // Close accepts at once, without a refill. Add, Edit and Delete change the form first,
            // and then Refill rebuilds the list from the form's rows and selection.
            if (name == "1011") return accept();
            if (name == "122") m_form.OnAdd();
            if (name == "1006") m_form.OnEdit();
            if (name == "1003") m_form.OnDelete();
            Refill();
        });
    }
    buttons->addStretch(1);
    // Every change of the current row is copied into the form, so OnEdit and OnDelete act on the
    // row the user sees. When the list is emptied, row -1 is passed on unchanged.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_form.SetSelection(row); });
    // The click that starts a double-click has already moved the current row, so OnEdit edits the
    // row that was double-clicked.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        m_form.OnEdit();
        Refill();
    });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // The list is filled once here so the dialog opens showing the form's rows.
    Refill();
}

void CEditStoreNamesDlg::Refill()
{
    // The list is rebuilt from the form rather than edited in place. Row text goes through the
    // dialog's code page, and the form's selection is restored.
    FillListBox(*m_list, m_form.GetRows(), m_form.GetSelection(), m_codePage);
}

// The name and address are stored in the code page and are converted for display here. accept()
// converts them back.
CEditStoreNameDlg::CEditStoreNameDlg(EditStoreNameForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage),
      m_number(new QLineEdit(QString::fromStdString(form.GetNumberText()), this)),
      m_name(new QLineEdit(ToDisplayText(form.GetNameText(), codePage), this)),
      m_address(new QLineEdit(ToDisplayText(form.GetAddressText(), codePage), this)),
      m_nameFont(MakeFontCombo(*this, "1183", form.GetName().font))
{
    // The same class builds both layouts. The choice depends only on form.IsExtended(), not on
    // whether the CEditStoreNameExDlg subclass was used.
    setObjectName(form.IsExtended() ? "editStoreNameExDialog" : "editStoreNameDialog");
    setWindowTitle(ToDisplayText(form.GetTitle(), codePage));
    m_number->setObjectName("storeNumber");
    LimitTyping(*m_number, 6);
    FitToDigits(*m_number, 8);
    m_name->setObjectName("1003");
    m_address->setObjectName("1004");
    // The name and address boxes are both capped at CStoreNameRec::kTextMax characters and are at
    // least 47 average characters wide.
    for (QLineEdit* text : {m_name, m_address}) {
        text->setMaxLength(static_cast<int>(CStoreNameRec::kTextMax));
        text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 47);
    }
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Store No.", this), 0, 0);
    fields->addWidget(m_number, 0, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel("Name", this), 1, 0);
    fields->addWidget(m_name, 1, 1);
    fields->addWidget(new QLabel("Address", this), 2, 0);
    fields->addWidget(m_address, 2, 1);
    // In the extended layout this combo holds only the name's font, because the address gets its
    // own font combo below.
    fields->addWidget(new QLabel(form.IsExtended() ? "Name Font" : "Font", this), 0, 2);
    fields->addWidget(m_nameFont, 0, 3);
    if (form.IsExtended()) {
        m_addressFont = MakeFontCombo(*this, "1184", form.GetAddress().font);
        fields->addWidget(new QLabel("Address Font", this), 2, 2);
        fields->addWidget(m_addressFont, 2, 3);
        // texts[0] is the name and texts[1] is the address. A check box starts checked when its
        // style bit is set in that text's style.
        const StoreText texts[] = {form.GetName(), form.GetAddress()};
        for (std::size_t text = 0; text < 2; ++text) {
            auto* row = new QHBoxLayout;
            for (std::size_t style = 0; style < kStyles.size(); ++style) {
                const std::string id = std::to_string(1410 + text * 3 + style);
                auto* box = MakeCheckBox(*this, kStyleNames[style], id.c_str(), (texts[text].style & kStyles[style]) != 0);
                // m_styles holds the name's bold, italic and reverse boxes at 0 to 2 and the
                // address's at 3 to 5. For example, address italic is 1 * 3 + 1 = 4, with id 1414.
                m_styles[text * 3 + style] = box;
                row->addWidget(box);
            }
            row->addStretch(1);
            // The name's style row goes at grid row 1, column 2, spanning two columns, next to the
            // name field. The address's style row goes at row 3, column 0, spanning all four
            // columns, below the address.
            fields->addLayout(row, text == 0 ? 1 : 3, text == 0 ? 2 : 0, 1, text == 0 ? 2 : 4);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
    // Tab order runs from the number to the name to the address. The font combos and check boxes
    // follow in their default order.
    QWidget::setTabOrder(m_number, m_name);
    QWidget::setTabOrder(m_name, m_address);
}

void CEditStoreNameDlg::accept()
{
    // Every field is copied into the form before OnOK, because OnOK checks and saves what the form
    // holds, not what the widgets show.
    m_form.SetNumberText(m_number->text().toStdString());
    m_form.SetNameText(FromDisplayText(m_name->text(), m_codePage));
    m_form.SetAddressText(FromDisplayText(m_address->text(), m_codePage));
    const auto font = static_cast<std::uint8_t>(std::max(m_nameFont->currentIndex(), 0));
    // m_addressFont is only created by the extended layout, so here it tells the two layouts
    // apart.
    if (m_addressFont) {
        m_form.SetNameFont(font);
        m_form.SetAddressFont(static_cast<std::uint8_t>(std::max(m_addressFont->currentIndex(), 0)));
        // The name's boxes are m_styles[0..2] and the address's are m_styles[3..5], in kStyles
        // order.
        for (std::size_t style = 0; style < kStyles.size(); ++style) {
            m_form.SetNameStyle(kStyles[style], m_styles[style]->isChecked());
            m_form.SetAddressStyle(kStyles[style], m_styles[3 + style]->isChecked());
        }
    } else {
        m_form.SetFont(font);
    }
    // When the form refuses, the dialog stays open. The field the form names gets focus with its
    // text selected, so typing replaces it.
    if (m_form.OnOK()) {
        QDialog::accept();
        return;
    }
    // A refused number goes to the number box and a refused address to the address box. Any other
    // answer puts focus on the name.
    QLineEdit* focus = m_form.GetRefusedFocus() == EditStoreNameForm::Focus::Number    ? m_number
                       : m_form.GetRefusedFocus() == EditStoreNameForm::Focus::Address ? m_address
                                                                                       : m_name;
    focus->setFocus(Qt::OtherFocusReason);
    focus->selectAll();
}

// This subclass adds nothing. The extended layout is chosen by the base constructor from the form.
CEditStoreNameExDlg::CEditStoreNameExDlg(EditStoreNameForm& form, CodePage codePage, QWidget* parent)
    : CEditStoreNameDlg(form, codePage, parent)
{
}

}  // namespace varnel
