// File > Print Setup answered without its dialog for the test's lifetime: the page the user chooses
// there (none: Cancel), and how the dialog was opened. The test starts on the default page; the
// real dialog and the page chosen before come back when it ends. A test of the real dialog starts on
// the default page alone (NoChosenPage).
#pragma once

#include "platform/ui/PagePrinting.h"

#include <QPrinter>

#include <optional>
#include <utility>

namespace varnel::test {

// No page chosen in Print Setup for the object's lifetime; the page chosen before comes back when it ends.
class NoChosenPage final {
public:
    NoChosenPage() : m_previous(SetChosenPageLayout(std::nullopt)) {}
    ~NoChosenPage() { (void)SetChosenPageLayout(m_previous); }
    NoChosenPage(const NoChosenPage&) = delete;
    NoChosenPage& operator=(const NoChosenPage&) = delete;

private:
    std::optional<QPageLayout> m_previous;
};

class ScriptedPageSetup final {
public:
    explicit ScriptedPageSetup(std::optional<QPageLayout> choice = std::nullopt)
        : m_choice(std::move(choice)),
          m_previousDialog(SetPageSetupDialog([this](QPrinter& printer, QWidget*) { return Answer(printer); }))
    {
    }
    ~ScriptedPageSetup() { (void)SetPageSetupDialog(m_previousDialog); }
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
    NoChosenPage m_noChosenPage;  // put back after the dialog, as it was taken after it
};

}  // namespace varnel::test
