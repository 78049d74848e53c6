// The list dialog on screen.
#include "pluedit/ui/SelectionListDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/ListColumns.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace varnel {

namespace {

// Buttons are named by their decimal id, and Button looks them up by that name, so every button
// added must use this naming.
QString ButtonName(int id) { return QString::number(id); }

}  // namespace

// The list column and the button column exist before the body runs, so AddAboveList and AddButton
// can insert into them later.
CSelectionListDlg::CSelectionListDlg(SelectionListForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_list(new QTreeWidget(this)),
      m_listColumn(new QVBoxLayout), m_buttons(new QVBoxLayout)
{
    setObjectName("selectionListDialog");
    setWindowTitle("Selection List");
    m_list->setObjectName("1009");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setUniformRowHeights(true);
    // The last column is not stretched, because FitColumns sets every column's width.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    // The minimum size is 60 average characters wide and 16 text lines high in the dialog's font.
    m_list->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 16);
    // The filter sits on the viewport, so clicks and resizes of the row area reach eventFilter.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { m_form.OnItemChanged(); });

    // addButton appends at the end of the button column.
    const auto addButton = [this](ListButton id, const char* text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(ButtonName(static_cast<int>(id)));
        m_buttons->addWidget(button);
        return button;
    };
    connect(addButton(ListButton::Add, "Add"), &QPushButton::clicked, this, [this] { m_form.OnAdd(); });
    connect(addButton(ListButton::Edit, "Edit"), &QPushButton::clicked, this, [this] { m_form.OnEdit(); });
    connect(addButton(ListButton::Delete, "Delete"), &QPushButton::clicked, this, [this] { m_form.OnDelete(); });
    // With Add, Edit and Delete at indexes 0 to 2, m_nextButton is 3, the place before the
    // stretch. AddButton inserts there and counts up, so added buttons come below Delete in the
    // order added, above the stretch, OK and Cancel.
    m_nextButton = m_buttons->count();
    m_buttons->addStretch(1);
    QPushButton* ok = addButton(ListButton::Ok, "OK");
    ok->setDefault(true);
    // OK goes through accept(), so the form decides how the dialog ends.
    connect(ok, &QPushButton::clicked, this, &CSelectionListDlg::accept);
    connect(addButton(ListButton::Cancel, "Cancel"), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    m_listColumn->addWidget(m_list, 1);
    layout->addLayout(m_listColumn, 1);
    layout->addLayout(m_buttons);
}

// The list is the column's last item, so each widget goes in just above it. With only the list
// present, the index is 0.
void CSelectionListDlg::AddAboveList(QWidget* widget)
{
    m_listColumn->insertWidget(m_listColumn->count() - 1, widget);
}

QPushButton* CSelectionListDlg::AddButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    m_buttons->insertWidget(m_nextButton++, button);
    return button;
}

// The form's setup runs on the first show only, when the list has its real width for GetListWidth.
// Later shows do nothing more.
void CSelectionListDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_initialised) return;
    m_initialised = true;
    m_form.OnInitDialog(*this);
    FitColumns();
}

// Ok closes through QDialog::accept, bypassing this class's accept so the form's OnOK is not asked
// again. Cancel rejects, and any other end leaves the dialog open.
void CSelectionListDlg::End(ListDlgEnd end)
{
    if (end == ListDlgEnd::Ok) QDialog::accept();
    else if (end == ListDlgEnd::Cancel) reject();
}

void CSelectionListDlg::accept() { End(m_form.OnOK()); }

// Many row changes in one pass queue a single fit: m_fitQueued stays set until FitColumns runs
// from the event loop.
void CSelectionListDlg::FitColumnsLater()
{
    if (m_fitQueued) return;
    m_fitQueued = true;
    QMetaObject::invokeMethod(this, [this] { FitColumns(); }, Qt::QueuedConnection);
}

void CSelectionListDlg::FitColumns()
{
    // The flag is cleared first, so changes after this fit can queue another.
    m_fitQueued = false;
    varnel::FitColumns(*m_list, *m_list->header(), m_columnWidths);
}

bool CSelectionListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list->viewport()) return QDialog::eventFilter(watched, event);
    // Column widths are percentages of the viewport's width, so a resize queues a refit.
    if (event->type() == QEvent::Resize) FitColumnsLater();
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    // A click below the rows leaves no row selected, as the report list does.
    const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The position is in viewport coordinates, the same ones itemAt expects, since the filter sits
    // on the viewport.
    if (m_list->itemAt(point) == nullptr) m_list->clearSelection();
    if (event->type() != QEvent::MouseButtonDblClick) return QDialog::eventFilter(watched, event);
    // The form decides what a double click does. Returning true stops the list from also handling
    // the event.
    End(m_form.OnDblClk());
    return true;
}

// Returns nullptr when no button has that id, and the callers below then do nothing.
QPushButton* CSelectionListDlg::Button(int id) const { return findChild<QPushButton*>(ButtonName(id)); }

void CSelectionListDlg::InsertRow(int index, const std::vector<std::string>& texts)
{
    auto* item = new QTreeWidgetItem;
    for (std::size_t column = 0; column < texts.size(); ++column)
        item->setText(static_cast<int>(column), ToDisplayText(texts[column], m_codePage));
    // Each insert or text change queues a refit, so the columns can widen for new entries.
    m_list->insertTopLevelItem(index, item);
    FitColumnsLater();
}

void CSelectionListDlg::SetRowTexts(int index, const std::vector<std::string>& texts)
{
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    // An index outside the rows changes nothing.
    if (item == nullptr) return;
    for (std::size_t column = 0; column < texts.size(); ++column)
        item->setText(static_cast<int>(column), ToDisplayText(texts[column], m_codePage));
    FitColumnsLater();
}

// takeTopLevelItem gives null for an index out of range, and deleting null does nothing.
void CSelectionListDlg::DeleteRow(int index) { delete m_list->takeTopLevelItem(index); }

void CSelectionListDlg::DeleteAllRows() { m_list->clear(); }

int CSelectionListDlg::GetRowCount() const { return m_list->topLevelItemCount(); }

void CSelectionListDlg::SetRowSelected(int index, bool selected)
{
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    if (item == nullptr) return;
    // Selecting also makes the row current and scrolls it into view; deselecting only clears its
    // selected state.
    if (selected) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    item->setSelected(selected);
}

int CSelectionListDlg::GetSelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // Returns -1 when no row is selected. With single selection, the first selected item is the
    // only one.
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.front());
}

bool CSelectionListDlg::ListHasFocus() const { return m_list->hasFocus(); }

// This is the width of the row area, without the frame or a vertical scroll bar.
int CSelectionListDlg::GetListWidth() const { return m_list->viewport()->width(); }

void CSelectionListDlg::SetColumns(const std::vector<std::string>& titles, const std::vector<int>& widths)
{
    QStringList labels;
    for (const std::string& title : titles) labels << ToDisplayText(title, m_codePage);
    m_list->setColumnCount(static_cast<int>(titles.size()));
    m_list->setHeaderLabels(labels);
    // The widths are kept so that later fits, on a resize or a row change, use the same
    // percentages.
    m_columnWidths = widths;
    FitColumns();
}

void CSelectionListDlg::SetTitle(std::string_view title) { setWindowTitle(ToDisplayText(title, m_codePage)); }

void CSelectionListDlg::SetButtonText(ListButton button, std::string_view text)
{
    // A button that does not exist is skipped without notice.
    if (QPushButton* found = Button(button)) found->setText(ToDisplayText(text, m_codePage));
}

void CSelectionListDlg::ShowButton(ListButton button, bool show)
{
    if (QPushButton* found = Button(button)) found->setVisible(show);
}

void CSelectionListDlg::EnableButton(int id, bool enable)
{
    if (QPushButton* found = Button(id)) found->setEnabled(enable);
}

}  // namespace varnel
