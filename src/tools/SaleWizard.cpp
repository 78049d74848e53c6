/*
 * Holds the frame's sales and hands out the sites, callbacks and timer setup that the sale code
 * elsewhere works through. Each site it builds pairs the stored file system and clock with a
 * directory: the frame's working directory for running and importing sales, and the loaded file's
 * own directory for LoadFile. The callbacks given to the frame and the document capture this
 * object, so it has to outlive both of them.
 */
#include "tools/SaleWizard.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"
#include "tools/SalePrices.h"
#include "tools/SaleRun.h"
#include "tools/SaleTasks.h"
#include "tools/SalesText.h"

#include <filesystem>

namespace varnel {

SaleWizard::SaleWizard(CMainFrame& frame, IFileSystem& fs, const IClock& clock)
    : m_frame(frame), m_fs(fs), m_clock(clock)
{
}

SaleWizSite SaleWizard::Site() const { return SaleWizSite{m_fs, m_clock, m_frame.GetWorkingDirectory()}; }

MessageId SaleWizard::LoadFile(const std::string& path)
{
    // The sales are read from the directory that holds `path`, not from the frame's working
    // directory.
    const SaleWizSite site{m_fs, m_clock, std::filesystem::path(path).parent_path().string()};
    // Leftovers of interrupted saves are cleared before the read, so the load never sees them.
    m_frame.RemoveInterruptedSavesOf(path);
    return m_sales.LoadFile(site);
}

void SaleWizard::LoadFrameSales(const std::string& path)
{
    if (const MessageId loaded = LoadFile(path); loaded != 0) m_frame.WriteEvent(EventGeneral, GetMessageText(loaded));
}

void SaleWizard::Connect(CMainFrame& frame)
{
    frame.SetSaleListLoader([this](const std::string& path) { LoadFrameSales(path); });
}

void SaleWizard::Connect(CVrn3Doc& document)
{
    // On a hit, the sale's position in the list goes out through `sale` and its state is the
    // result. A PLU that no sale holds gives nullopt and leaves `sale` untouched.
    document.SetSaleFinder([this](std::uint32_t pluNumber, std::uint32_t& sale) -> std::optional<std::uint16_t> {
        std::size_t index = 0;
        const CSaleWizSale* found = m_sales.FindSaleWithPlu(pluNumber, &index);
        if (found == nullptr) return std::nullopt;
        sale = static_cast<std::uint32_t>(index);
        return found->m_state;
    });
}

SaleRunOutcome SaleWizard::RunSale(CVrn3Doc& document, const std::string& name, bool start)
{
    SalePricesOfDocument prices(document);
    const SaleWizSite site = Site();
    return RunStoredSale(SaleRunSite{site, prices, m_frame}, m_sales, name, start);
}

MessageId SaleWizard::ImportSales(CVrn3Doc& document, const std::string& path, bool showMessages)
{
    SalePricesOfDocument prices(document);
    const SaleWizSite site = Site();
    SalesImportSite import{site, prices, m_frame, {}};
    if (m_tasks != nullptr)
        import.makeTasks = [this, &document](CSaleWizSale& sale) { return CreateTasks(document, sale); };
    return varnel::ImportSales(import, m_sales, path, showMessages, &m_lastImport);
}

void SaleWizard::SetTimers(ITaskScheduler* tasks, std::string controlProgram)
{
    m_tasks = tasks;
    m_controlProgram = std::move(controlProgram);
}

SaleTasksOutcome SaleWizard::CreateTasks(CVrn3Doc& document, CSaleWizSale& sale, const AskCalendar& askCalendar) const
{
    // Clearing the flag means that a sale whose timers cannot be made is stored as one that makes
    // none.
    if (m_tasks == nullptr) {
        sale.m_createTasks = 0;
        return {kMsgSaleTasksFailed, std::string(GetMessageText(kMsgSaleTasksFailed))};
    }
    const SaleTaskSite timers{*m_tasks,         m_clock, m_controlProgram, m_frame.GetWorkingDirectory(),
                              document.GetPathName(), askCalendar};
    return CreateSaleTasks(timers, sale);
}

}  // namespace varnel
