// The label batch dialogs.
#include "scaledata/ui/LabelBatchDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"
#include "platform/ui/TextWidths.h"
#include "scaledata/ui/ListBoxRows.h"
#include "scaledata/EditLabelBatchesForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace varnel {
namespace {

// The quantity column of the line list, the only one whose in-place edits reach the form.
constexpr int kQuantityColumn = 2;

// autoDefault is off, so a focused button does not take Enter away from the dialog's default
// button. The buttons stack in the order they are added.
QPushButton* AddButton(QWidget& parent, QVBoxLayout& layout, const char* text, const char* id)
{
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(id);
    button->setAutoDefault(false);
    layout.addWidget(button);
    return button;
}

// The quantity typed in place takes at most four characters.
class QuantityDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line-edit editor gets the limit and the object name; any other editor is returned
        // as the base delegate made it.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName("quantityEdit");
            LimitTyping(*line, EditLabelBatchForm::kQuantityChars);
        }
        return editor;
    }
};

}  // namespace

CEditLabelBatchesDlg::CEditLabelBatchesDlg(EditLabelBatchesForm& form, LabelBatchPluForm::PluPicker picker,
                                           CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_list(new QListWidget(this))
{
    setObjectName("editLabelBatchesDialog");
    setWindowTitle("Edit Batch Label Sets");
    // The form receives its dialog callbacks before any command can run: the batch editor and the
    // line dialog, both modal over this one, and the PLU picker passed in.
    form.SetDialogs(
        [this](EditLabelBatchForm& batch) { return CEditLabelBatchDlg(batch, m_codePage, this).Run(); },
        std::move(picker),
        [this](LabelBatchPluForm& line) { return CLabelBatchPluDlg(line, this).exec() == QDialog::Accepted; });
    m_list->setObjectName("1003");
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 34, m_list->fontMetrics().height() * 12);
    auto* buttons = new QVBoxLayout;
    auto* add = AddButton(*this, *buttons, "&Add...", "122");
    auto* edit = AddButton(*this, *buttons, "&Edit...", "1006");
    auto* remove = AddButton(*this, *buttons, "&Delete", "1002");
    auto* print = AddButton(*this, *buttons, "Print...", "1011");
    // Close ends the dialog as accepted; no form step runs.
    auto* close = AddButton(*this, *buttons, "Close", "1");
    buttons->addStretch(1);
    // Each command runs its form step and then redraws the list from the form.
    connect(add, &QPushButton::clicked, this, [this] { Run(&EditLabelBatchesForm::OnAdd); });
    connect(edit, &QPushButton::clicked, this, [this] { Run(&EditLabelBatchesForm::OnEdit); });
    connect(remove, &QPushButton::clicked, this, [this] { Run(&EditLabelBatchesForm::OnDelete); });
    connect(print, &QPushButton::clicked, this, [this] { Run(&EditLabelBatchesForm::OnPrint); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Run(&EditLabelBatchesForm::OnEdit); });
    // Row -1, when the list has no current row, is passed on to the form as it is.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_form.SetSelection(row);
        ShowBatchButtons();
    });
    // Edit, Delete and Print are enabled together from the form.
    m_batchButtons = {edit, remove, print};
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    Refill();
}

void CEditLabelBatchesDlg::Run(void (EditLabelBatchesForm::*step)())
{
    (m_form.*step)();
    Refill();
}

void CEditLabelBatchesDlg::Refill()
{
    // Names, selection and code page come from the form, so the list shows the form's state after
    // each step.
    FillListBox(*m_list, m_form.GetNames(), m_form.GetSelection(), m_codePage);
    ShowBatchButtons();
}

void CEditLabelBatchesDlg::ShowBatchButtons()
{
    for (QPushButton* button : m_batchButtons) button->setEnabled(m_form.AreBatchCommandsEnabled());
}

CEditLabelBatchDlg::CEditLabelBatchDlg(EditLabelBatchForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage),
      m_name(new QLineEdit(ToDisplayText(form.GetName(), codePage), this)),
      m_number(new QLineEdit(QString::fromStdString(form.GetNumberText()), this)), m_lines(new QTreeWidget(this))
{
    setObjectName("editLabelBatchDialog");
    setWindowTitle("Edit Batch Label Set");
    m_name->setObjectName("1009");
    // The name cap is the record's kNameMax, counted in characters of the shown text.
    m_name->setMaxLength(static_cast<int>(CLabelBatchRec::kNameMax));
    m_number->setObjectName("1008");
    // ID: up to 4 characters typed, in a field sized for 6 digits.
    LimitTyping(*m_number, 4);
    FitToDigits(*m_number, 6);
    m_lines->setObjectName("1004");
    m_lines->setRootIsDecorated(false);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing in place starts on a click on the selected row or on the edit key, not on a
    // double-click, which opens the line editor instead.
    m_lines->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Only the quantity column gets the limited editor; the tree owns it.
    m_lines->setItemDelegateForColumn(kQuantityColumn, new QuantityDelegate(m_lines));
    QStringList titles;
    for (const std::string& title : form.GetColumnTitles()) titles << QString::fromStdString(title);
    m_lines->setHeaderLabels(titles);
    m_lines->setMinimumSize(m_lines->fontMetrics().averageCharWidth() * 70, m_lines->fontMetrics().height() * 12);
    const int unit = m_lines->fontMetrics().averageCharWidth();
    // Column widths in average characters: 10, 28 and 10.
    for (const auto& [column, chars] : {std::pair{0, 10}, std::pair{1, 28}, std::pair{2, 10}})
        m_lines->header()->resizeSection(column, unit * chars);
    // The viewport's mouse events come to eventFilter first, for dragging lines into a new order.
    m_lines->viewport()->installEventFilter(this);

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel("Name", this));
    head->addWidget(m_name, 1);
    head->addWidget(new QLabel("ID", this));
    head->addWidget(m_number);
    auto* buttons = new QVBoxLayout;
    auto* add = AddButton(*this, *buttons, "&Add", "122");
    auto* edit = AddButton(*this, *buttons, "&Edit", "1006");
    auto* remove = AddButton(*this, *buttons, "&Delete", "1003");
    buttons->addStretch(1);
    auto* send = AddButton(*this, *buttons, "Send To Scale", "1");
    auto* save = AddButton(*this, *buttons, "Save Without Sending", "1010");
    auto* cancel = AddButton(*this, *buttons, "Cancel", "2");
    // Enter sends the batch to the scale.
    send->setDefault(true);
    connect(add, &QPushButton::clicked, this, [this] { Run(&EditLabelBatchForm::OnAdd); });
    connect(edit, &QPushButton::clicked, this, [this] { Run(&EditLabelBatchForm::OnEdit); });
    connect(remove, &QPushButton::clicked, this, [this] { Run(&EditLabelBatchForm::OnDelete); });
    connect(send, &QPushButton::clicked, this, [this] { End(BatchEditEnd::Send); });
    connect(save, &QPushButton::clicked, this, [this] { End(BatchEditEnd::Save); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on the quantity column opens nothing; on any other column it opens the line
    // editor.
    connect(m_lines, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column != kQuantityColumn) Run(&EditLabelBatchForm::OnEdit);
    });
    connect(m_lines, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Only quantity edits go to the form; the list is then redrawn from the form, so it shows
        // the quantity as the form holds it.
        if (column != kQuantityColumn) return;
        m_form.SetQuantityText(static_cast<std::size_t>(m_lines->indexOfTopLevelItem(item)), item->text(column).toStdString());
        Refill();
    });
    connect(m_lines, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_form.SetSelection(m_lines->indexOfTopLevelItem(item));
        ShowLineButtons();
    });
    m_lineButtons = {edit, remove};
    auto* body = new QHBoxLayout;
    body->addWidget(m_lines, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(body, 1);
    Refill();
}

void CEditLabelBatchDlg::Run(void (EditLabelBatchForm::*step)())
{
    (m_form.*step)();
    Refill();
}

// A rejected dialog, from Cancel or Escape, ends as Cancel. An accepted one ends as the form
// recorded it in End, Send or Save.
BatchEditEnd CEditLabelBatchDlg::Run() { return exec() == QDialog::Accepted ? m_form.GetEnd() : BatchEditEnd::Cancel; }

void CEditLabelBatchDlg::Refill()
{
    // Blocked so that clearing and refilling neither fire itemChanged nor move the form's
    // selection through currentItemChanged.
    const QSignalBlocker quiet(m_lines);
    m_lines->clear();
    for (std::size_t row = 0; row < m_form.GetLines().size(); ++row) {
        QStringList texts;
        for (const std::string& text : m_form.GetRowTexts(row)) texts << ToDisplayText(text, m_codePage);
        auto* item = new QTreeWidgetItem(m_lines, texts);
        // Items are flagged editable so the quantity cell can be typed into.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (m_form.GetSelection() >= 0) m_lines->setCurrentItem(m_lines->topLevelItem(m_form.GetSelection()));
    // The Add button is found by its object name, 122.
    findChild<QPushButton*>("122")->setEnabled(m_form.CanAdd());
    ShowLineButtons();
}

void CEditLabelBatchDlg::ShowLineButtons()
{
    for (QPushButton* button : m_lineButtons) button->setEnabled(m_form.AreLineCommandsEnabled());
}

// Name and ID go to the form, which decides. A refused end keeps the dialog open with the ID text
// selected for retyping.
void CEditLabelBatchDlg::End(BatchEditEnd end)
{
    m_form.SetName(FromDisplayText(m_name->text(), m_codePage));
    m_form.SetNumberText(m_number->text().toStdString());
    if (m_form.OnEnd(end)) {
        QDialog::accept();
        return;
    }
    m_number->setFocus(Qt::OtherFocusReason);
    m_number->selectAll();
}

bool CEditLabelBatchDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the list's viewport is watched; a mouse event OnListMouse handles is swallowed, and
    // anything else goes the normal way.
    if (watched == m_lines->viewport() && OnListMouse(event)) return true;
    return QDialog::eventFilter(watched, event);
}

// Moves a line by hand. The press notes the row, moves with the left button held mark the drag,
// and the release hands the drop point to the form.
bool CEditLabelBatchDlg::OnListMouse(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        QTreeWidgetItem* item = m_lines->itemAt(at);
        // A press outside any row gives -1, so no drag can start; the press itself still reaches
        // the tree for selection.
        m_dragRow = item ? m_lines->indexOfTopLevelItem(item) : -1;
        m_dragging = false;
        return false;
    }
    // While dragging, the move is swallowed, so the tree itself never sees it. The cursor shows
    // whether the point is inside the list.
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && m_dragRow >= 0) {
        m_dragging = true;
        m_lines->viewport()->setCursor(m_lines->viewport()->rect().contains(at) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        return true;
    }
    // A release with no drag, such as an ordinary click, passes on to the tree.
    if (type != QEvent::MouseButtonRelease || !m_dragging) return false;
    m_lines->viewport()->unsetCursor();
    m_dragging = false;
    // The start row is taken and reset in one step, so the next press starts fresh.
    const int from = std::exchange(m_dragRow, -1);
    QTreeWidgetItem* first = m_lines->topLevelItem(0);
    // An empty list or a release outside the viewport ends the drag with nothing moved.
    if (!first || !m_lines->viewport()->rect().contains(at)) return true;
    const QRect firstRow = m_lines->visualItemRect(first);
    // The drop is the release's distance below the first row's top, sent with the row height. A
    // release at y 55, with the first row at top 10 and 15 high, sends 45 and 15.
    m_form.OnDrop(from, at.y() - firstRow.top(), firstRow.height());
    Refill();
    return true;
}

CLabelBatchPluDlg::CLabelBatchPluDlg(LabelBatchPluForm& form, QWidget* parent)
    : QDialog(parent), m_form(form), m_plu(new QLineEdit(QString::fromStdString(form.GetPluText()), this)),
      m_quantity(new QLineEdit(QString::fromStdString(form.GetQuantityText()), this)), m_weight(new QLabel(this)),
      m_price(new QLabel(this))
{
    setObjectName("labelBatchPluDialog");
    setWindowTitle("Label Batch PLU");
    m_plu->setObjectName("103");
    m_quantity->setObjectName("1476");
    m_weight->setObjectName("1477");
    m_price->setObjectName("1076");
    auto* select = new QPushButton("Select...", this);
    select->setObjectName("3");
    select->setAutoDefault(false);
    auto* pluRow = new QHBoxLayout;
    pluRow->addWidget(m_plu, 1);
    pluRow->addWidget(select);
    auto* fields = new QFormLayout;
    fields->addRow("PLU No.", pluRow);
    fields->addRow("Quantity", m_quantity);
    fields->addRow("Weight", m_weight);
    fields->addRow("Price", m_price);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
    // The typed PLU goes to the form before the pick, and the picked PLU text comes back with its
    // weight and price.
    connect(select, &QPushButton::clicked, this, [this] {
        m_form.SetPluText(m_plu->text().toStdString());
        m_form.OnSelect();
        m_plu->setText(QString::fromStdString(m_form.GetPluText()));
        ShowPlu();
    });
    // textEdited fires only for typing, not for setText, so showing the picked PLU does not loop
    // back. Each keystroke refreshes weight and price.
    connect(m_plu, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.SetPluText(text.toStdString());
        ShowPlu();
    });
    ShowPlu();
}

void CLabelBatchPluDlg::ShowPlu()
{
    // Weight and price are read-only labels, filled from the form's texts for the current PLU.
    m_weight->setText(QString::fromStdString(m_form.GetWeightText()));
    m_price->setText(QString::fromStdString(m_form.GetPriceText()));
}

void CLabelBatchPluDlg::accept()
{
    // Both texts go to the form before OnOK checks them.
    m_form.SetPluText(m_plu->text().toStdString());
    m_form.SetQuantityText(m_quantity->text().toStdString());
    if (m_form.OnOK()) {
        QDialog::accept();
        return;
    }
    // The refused field gets focus with its text selected: the quantity, or the PLU for any other
    // refusal.
    QLineEdit* focus = m_form.GetRefusedFocus() == LabelBatchPluForm::Focus::Quantity ? m_quantity : m_plu;
    focus->setFocus(Qt::OtherFocusReason);
    focus->selectAll();
}

}  // namespace varnel
