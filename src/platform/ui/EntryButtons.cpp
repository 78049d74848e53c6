#include "platform/ui/EntryButtons.h"

#include "platform/EntryCommands.h"

#include <QListWidget>
#include <QPushButton>

namespace varnel {

void KeepEntryButtons(QListWidget& list, std::vector<QPushButton*> buttons)
{
    const auto show = [&list, buttons = std::move(buttons)] {
        for (QPushButton* button : buttons) button->setEnabled(IsEntryCommandEnabled(list.currentRow() >= 0));
    };
    QObject::connect(&list, &QListWidget::currentRowChanged, &list, show);
    show();
}

}  // namespace varnel
