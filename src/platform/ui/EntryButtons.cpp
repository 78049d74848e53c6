/*
 * Turns a widget's current row into an optional index and keeps buttons enabled only while a row
 * is current. Qt's -1 for no row becomes nullopt.
 */
#include "platform/ui/EntryButtons.h"

#include "platform/EntryCommands.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace varnel {
namespace {

std::optional<std::size_t> RowIndex(int row)
{
    return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

}  // namespace

std::optional<std::size_t> SelectedRow(const QListWidget& list) { return RowIndex(list.currentRow()); }

std::optional<std::size_t> SelectedRow(const QTreeWidget& list)
{
    QTreeWidgetItem* item = list.currentItem();
    // A child item has index -1 among the top-level items, so it counts as no row.
    return item != nullptr ? RowIndex(list.indexOfTopLevelItem(item)) : std::nullopt;
}

void KeepEntryButtons(QListWidget& list, std::vector<QPushButton*> buttons)
{
    const auto show = [&list, buttons = std::move(buttons)] {
        for (QPushButton* button : buttons) button->setEnabled(IsEntryCommandEnabled(SelectedRow(list).has_value()));
    };
    QObject::connect(&list, &QListWidget::currentRowChanged, &list, show);
    // Run once now so the buttons match the row before any change.
    show();
}

}  // namespace varnel
