/*
 * Shows the meat cut test form in a dialog: a date and a store at the top, then a buy list and a
 * sell list, with print, export and close buttons. Changing the date or the store passes it to the
 * form and refills the buy list, which in turn refills the sell list. Choosing a buy row tells the
 * form and refills only the sell list. The lists' columns are shared out by each column's share
 * after every fill and on each viewport resize, through the event filter. Print only records the
 * choice and accepts, so the caller prints once the dialog has closed.
 */
#include "reports/ui/MeatCutTestDlg.h"

#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/ListColumns.h"
#include "reports/ReportMessages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace varnel {
namespace {

QDate DateOf(double day)
{
    // A day the conversion rejects falls back to default parts.
    const DateTimeParts parts = OleDateToParts(day).value_or(DateTimeParts{});
    return QDate(parts.year, parts.month, parts.day);
}

double DayOf(const QDate& date)
{
    // The time is set to midnight, and a date that fails to convert becomes 0.
    return PartsToOleDate({date.year(), date.month(), date.day(), 0, 0, 0}).value_or(0);
}

QTableWidget* MakeList(QWidget& parent, const char* name, const std::vector<MeatCutListColumn>& columns)
{
    auto* list = new QTableWidget(&parent);
    list->setObjectName(name);
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const MeatCutListColumn& column : columns) titles << QString::fromStdString(column.title);
    list->setHorizontalHeaderLabels(titles);
    // Whole rows are selected, one at a time, and cells can't be edited; a selection in the buy
    // list drives ChooseBuy.
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    // Fixed sections stop the user from resizing columns, because Share sets the widths.
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return list;
}

void FillRow(QTableWidget& list, int row, const std::vector<std::string>& cells)
{
    for (std::size_t column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(QString::fromStdString(cells[column]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list.setItem(row, static_cast<int>(column), item);
    }
}

// Each column's share of the list's width in proportion to its field's width, widened where its title
// or an entry needs more.
void Share(QTableWidget& list, const std::vector<MeatCutListColumn>& columns)
{
    // For example, shares of 2 and 3 in a 500-pixel viewport give 200 and 300 before FitColumns
    // widens any column.
    int total = 0;
    for (const MeatCutListColumn& column : columns) total += column.share;
    const int width = list.viewport()->width();
    // With no shares, or no width before the list is shown, the widths are left alone; a later
    // resize event shares them out.
    if (total <= 0 || width <= 0) return;
    std::vector<int> shares;
    for (const MeatCutListColumn& column : columns) shares.push_back(width * column.share / total);
    FitColumns(list, *list.horizontalHeader(), shares);
}

}  // namespace

CMeatCutTestDlg::CMeatCutTestDlg(MeatCutTestForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName("meatCutTestDialog");
    setWindowTitle(QString::fromUtf8(GetMessageText(kMsgMeatCutTest).data()));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    m_date = new QDateEdit(DateOf(form.GetDay()), this);
    m_date->setObjectName("date");
    m_date->setCalendarPopup(true);
    m_store = new QComboBox(this);
    m_store->setObjectName("store");
    // The combo's indices follow the form's store list, and SetStore receives them as they are.
    for (const MeatCutStore& store : form.GetStores()) m_store->addItem(QString::fromStdString(store.name));
    m_store->setMinimumContentsLength(16);
    choice->addWidget(new QLabel("Date", this));
    choice->addWidget(m_date);
    choice->addSpacing(16);
    choice->addWidget(new QLabel("Store", this));
    choice->addWidget(m_store);
    choice->addStretch();
    layout->addLayout(choice);

    m_buyList = MakeList(*this, "buyList", form.GetBuyColumns());
    m_sellList = MakeList(*this, "sellList", form.GetSellColumns());
    layout->addWidget(m_buyList);
    layout->addWidget(m_sellList);
    // The filters go on the viewports, whose resize events carry the width the columns share.
    m_buyList->viewport()->installEventFilter(this);
    m_sellList->viewport()->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    m_printButton = MakeButton(*this, "&Print", "print");
    m_exportButton = MakeButton(*this, "&Export", "export");
    QPushButton* close = MakeButton(*this, "Close", "close");
    buttons->addStretch();
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(fontMetrics().averageCharWidth() * 126, fontMetrics().height() * 33);

    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        m_form.SetDay(DayOf(date));
        ShowBuyRows();
    });
    // An index of -1 (an emptied combo) is ignored.
    connect(m_store, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        m_form.SetStore(static_cast<std::size_t>(index));
        ShowBuyRows();
    });
    connect(m_buyList, &QTableWidget::itemSelectionChanged, this, [this] {
        const QModelIndexList rows = m_buyList->selectionModel()->selectedRows();
        // In single selection the first row is the only one; an empty selection leaves the form's
        // choice unchanged.
        if (rows.isEmpty()) return;
        m_form.ChooseBuy(static_cast<std::size_t>(rows.front().row()));
        ShowSellRows();
    });
    connect(m_printButton, &QPushButton::clicked, this, [this] {
        // Nothing prints here: the flag records the choice, and PrintChosen reports it after
        // accept.
        m_print = true;
        accept();
    });
    // Export runs without closing the dialog.
    connect(m_exportButton, &QPushButton::clicked, this, [this] { m_form.Export(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ShowBuyRows();
}

void CMeatCutTestDlg::ShowBuyRows()
{
    // Blocking signals keeps the clear and the reselect from firing itemSelectionChanged and
    // calling ChooseBuy again.
    const QSignalBlocker quiet(m_buyList);
    m_buyList->clearContents();
    m_buyList->setRowCount(static_cast<int>(m_form.GetBuyRowCount()));
    for (std::size_t row = 0; row < m_form.GetBuyRowCount(); ++row)
        FillRow(*m_buyList, static_cast<int>(row), m_form.GetBuyRow(row));
    Share(*m_buyList, m_form.GetBuyColumns());
    // The form's remembered choice is selected again; with none, the list stays unselected.
    if (const std::optional<std::size_t> chosen = m_form.GetChosenBuy())
        m_buyList->selectRow(static_cast<int>(*chosen));
    // Both buttons follow the form after every refill of the buy list.
    m_printButton->setEnabled(m_form.CanPrintOrExport());
    m_exportButton->setEnabled(m_form.CanPrintOrExport());
    // The sell rows depend on the buy choice, so they are refreshed after every buy refill.
    ShowSellRows();
}

void CMeatCutTestDlg::ShowSellRows()
{
    const auto& rows = m_form.GetSellRows();
    m_sellList->clearContents();
    m_sellList->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) FillRow(*m_sellList, static_cast<int>(row), rows[row]);
    Share(*m_sellList, m_form.GetSellColumns());
}

void CMeatCutTestDlg::ShareColumns()
{
    Share(*m_buyList, m_form.GetBuyColumns());
    Share(*m_sellList, m_form.GetSellColumns());
}

bool CMeatCutTestDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only resize events on the two viewports share the columns out again; every event still
    // reaches the base filter.
    if (event->type() == QEvent::Resize && (watched == m_buyList->viewport() || watched == m_sellList->viewport()))
        ShareColumns();
    return QDialog::eventFilter(watched, event);
}

}  // namespace varnel
