// File > Print Setup answered without its dialog for the test's lifetime: the page the user chooses
// there (none: Cancel), and how the dialog was opened. The test starts on the default page; the
// real dialog and the page chosen before come back when it ends.
#pragma once

#include "platform/ui/PagePrinting.h"

#include <QPrinter>

#include <optional>
#include <utility>

namespace varnel::test {

class ScriptedPageSetup final {
public:
    explicit ScriptedPageSetup(std::optional<QPageLayout> choice = std::nullopt)
        : m_choice(std::move(choice)),
          m_previousDialog(SetPageSetupDialog([this](QPrinter& printer, QWidget*) { return Answer(printer); })),
          m_previousPage(SetChosenPageLayout(std::nullopt))
    {
    }
    ~ScriptedPageSetup()
    {
        (void)SetPageSetupDialog(m_previousDialog);
        (void)SetChosenPageLayout(m_previousPage);
    }
    ScriptedPageSetup(const ScriptedPageSetup&) = delete;
    ScriptedPageSetup& operator=(const ScriptedPageSetup&) = delete;

    // A page of that size and orientation without margins.
    static QPageLayout Page(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
    {
        return QPageLayout(QPageSize(size), orientation, QMarginsF());
    }

    std::optional<QPageLayout> m_choice;
    int m_shown = 0;
    QPrinter::OutputFormat m_openedFormat = QPrinter::NativeFormat;
    QPageLayout m_openedPage;

private:
    bool Answer(QPrinter& printer)
    {
        ++m_shown;
        m_openedFormat = printer.outputFormat();
        m_openedPage = printer.pageLayout();
        if (!m_choice) return false;
        printer.setPageLayout(*m_choice);
        return true;
    }

    PageSetupDialog m_previousDialog;
    std::optional<QPageLayout> m_previousPage;
};

}  // namespace varnel::test
