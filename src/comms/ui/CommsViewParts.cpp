/*
 * Builds and fills the widgets shared by the communication dialogs. Each new widget is parented to
 * the widget passed in, and model texts are converted with ToDisplayText for the given code page.
 * The fill functions block the list's signals while they rebuild, so selection handlers never see
 * the transient clear or the restored selection. QueuedWake wraps a handler in a queued call, so
 * the model's wake runs later in the receiver's event loop.
 */
#include "comms/ui/CommsViewParts.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/NumberEdits.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace varnel {

QComboBox* MakeCombo(QWidget& parent, const char* objectName, const std::vector<std::string>& items, CodePage codePage)
{
    auto* combo = new QComboBox(&parent);
    combo->setObjectName(objectName);
    for (const std::string& item : items) combo->addItem(ToDisplayText(item, codePage));
    return combo;
}

QComboBox* MakePortCombo(QWidget& parent, const char* objectName, const std::vector<std::string>& ports,
                         const std::string& port)
{
    QComboBox* combo = MakeCombo(parent, objectName, ports);
    combo->setEditable(true);
    const QString shown = QString::fromStdString(port);
    // findText needs an exact match; a port not in the list, such as another device path, is shown
    // as the combo's edit text instead.
    const int found = combo->findText(shown);
    if (found >= 0)
        combo->setCurrentIndex(found);
    else
        combo->setEditText(shown);
    return combo;
}

QLineEdit* MakeLineEdit(QWidget& parent, const char* objectName, const QString& text, int widthChars)
{
    auto* edit = new QLineEdit(text, &parent);
    edit->setObjectName(objectName);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * widthChars);
    return edit;
}

QHBoxLayout* MakeAddressRow(QWidget& parent, const std::array<const char*, 4>& objectNames,
                            const std::array<std::uint16_t, 4>& address, std::array<QLineEdit*, 4>& edits)
{
    constexpr int kOctetChars = 6;  // three digits and the box's margins
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        edits[i] = MakeLineEdit(parent, objectNames[i], QString::number(address[i]), kOctetChars);
        LimitTyping(*edits[i], 3);
        // Capping the maximum at the minimum fixes each octet box at its six-character width.
        edits[i]->setMaximumWidth(edits[i]->minimumWidth());
        row->addWidget(edits[i]);
        if (i + 1 < edits.size()) row->addWidget(new QLabel(".", &parent));
    }
    row->addStretch(1);
    return row;
}

QTreeWidget* MakeReportList(QWidget& parent, const char* objectName, const std::vector<QString>& headers,
                            std::span<const int> percents, int widthUnits)
{
    auto* list = new QTreeWidget(&parent);
    list->setObjectName(objectName);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(QStringList(headers.begin(), headers.end()));
    list->header()->setStretchLastSection(true);
    // A dialog unit across is a quarter of the font's average character.
    const int unit = list->fontMetrics().averageCharWidth();
    int total = 0;
    for (std::size_t i = 0; i < percents.size(); ++i) {
        // At least the heading's own width, so no heading is cut.
        const int width = std::max(percents[i] * widthUnits * unit / 400,
                                   list->fontMetrics().horizontalAdvance(headers[i]) + unit * 3);
        list->setColumnWidth(static_cast<int>(i), width);
        total += width;
    }
    // The list's minimum width is the sum of the column widths plus 4 pixels.
    list->setMinimumWidth(total + 4);
    return list;
}

void FillReportList(QTreeWidget& list, const std::vector<std::vector<std::string>>& rows,
                    std::optional<std::size_t> selection, CodePage codePage)
{
    // The blocker lasts to the end of the function, so neither clear nor setCurrentItem emits
    // currentItemChanged to the dialog's handler.
    const QSignalBlocker quiet(list);
    list.clear();
    for (const auto& row : rows) {
        QStringList cells;
        for (const std::string& cell : row) cells << ToDisplayText(cell, codePage);
        list.addTopLevelItem(new QTreeWidgetItem(cells));
    }
    // An empty or out-of-range selection leaves the list with no current item.
    if (selection && *selection < rows.size()) list.setCurrentItem(list.topLevelItem(static_cast<int>(*selection)));
}

void FillList(QListWidget& list, const std::vector<std::string>& rows, std::optional<std::size_t> selection,
              CodePage codePage)
{
    const QSignalBlocker quiet(list);
    list.clear();
    for (const std::string& row : rows) list.addItem(ToDisplayText(row, codePage));
    if (selection && *selection < rows.size()) list.setCurrentRow(static_cast<int>(*selection));
}

std::function<void()> QueuedWake(QObject* receiver, std::function<void()> handle)
{
    // Each call posts a fresh queued invocation, so the handle always runs later in the receiver's
    // event loop, even when the wake is called on that same thread.
    return [receiver, handle = std::move(handle)] { QMetaObject::invokeMethod(receiver, handle, Qt::QueuedConnection); };
}

void MinimizeWithMainWindow(QDialog& dialog)
{
    // The main window is the top-level window of the dialog's parent; a dialog without a parent is
    // left as it is.
    const QWidget* main = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    // The minimized flag is added to the existing window state rather than replacing it.
    if (main && main->isMinimized()) dialog.setWindowState(dialog.windowState() | Qt::WindowMinimized);
}

}  // namespace varnel
