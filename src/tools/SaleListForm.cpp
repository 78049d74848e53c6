// The sale list.
#include "tools/SaleListForm.h"

#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "scaledata/ScaleDataMessages.h"
#include "tools/SaleRunNotice.h"
#include "tools/SaleTasks.h"
#include "tools/SalesText.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint32_t kScheduleTypes = 4;

// A daily sale's times are times of day.
std::string TimeText(const CSaleWizSale& sale, const COleDateTime& at)
{
    // Other schedules show their full date; a daily one shows hours and minutes, and nothing when
    // the time is invalid or cannot be split into parts.
    if (sale.m_scheduleType != static_cast<std::uint32_t>(ScheduleType::Daily)) return SaleDateText(at);
    const auto parts = at.status == DateTimeStatus::Valid ? OleDateToParts(at.value) : std::nullopt;
    return parts ? FormatText("%02d:%02d", parts->hour, parts->minute) : std::string();
}

}  // namespace

// Close-only mode with five columns (name, type, start, end, status) and two entry buttons, start
// now and end now.
SaleListForm::SaleListForm(CSaleWizList& list, SaleListSite site) : m_list(list), m_site(std::move(site))
{
    SetMode(kCloseOnly);
    AddColumn(kMsgColumnName, 16);
    AddColumn(kColumnType, 15);
    AddColumn(kColumnStart, 24);
    AddColumn(kColumnEnd, 24);
    AddColumn(kColumnStatus, 20);
    AddEntryButton(static_cast<int>(SaleListButton::StartNow));
    AddEntryButton(static_cast<int>(SaleListButton::EndNow));
}

std::vector<std::string> SaleListForm::RowTexts(const CSaleWizSale& sale)
{
    const std::string state(GetMessageText(SaleStateMessage(sale.m_state)));
    if (sale.m_createTasks == 0) {
        // No timer runs the sale: its times are those of its runs, and one never run waits for nothing.
        const bool run = sale.m_state != static_cast<std::uint16_t>(SaleState::Waiting);
        return {sale.m_name, std::string(GetMessageText(kMsgNoTimers)), SaleDateText(sale.m_lastStarted),
                SaleDateText(sale.m_lastEnded), run ? state : std::string()};
    }
    // Schedule types 0 to 3 map onto consecutive messages from kMsgOneTime, so type 2 shows
    // kMsgOneTime + 2; any other type shows message 0.
    const MessageId type = sale.m_scheduleType < kScheduleTypes ? kMsgOneTime + sale.m_scheduleType : 0;
    return {sale.m_name, std::string(GetMessageText(type)), TimeText(sale, sale.m_start), TimeText(sale, sale.m_end),
            state};
}

bool SaleListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    const auto& sales = m_list.GetSales();
    // An index outside the sales gives no row.
    if (index < 0 || static_cast<std::size_t>(index) >= sales.size()) return false;
    texts = RowTexts(*sales[static_cast<std::size_t>(index)]);
    return true;
}

void SaleListForm::Refill(int select)
{
    const int count = static_cast<int>(m_list.GetSales().size());
    // The selection is clamped to the last row; with no sales it becomes -1.
    FillList(std::min(select, count - 1));
}

bool SaleListForm::Change(const std::function<CSaleWizList::Change(CSaleWizList&)>& change)
{
    // Update changes the list through `change`; any nonzero result puts back this copy, so the
    // form keeps the list as it was, and the user is told.
    CSaleWizList before = m_list;
    const MessageId result = m_list.Update(m_site.files, change);
    if (result == 0) return true;
    m_list = std::move(before);
    ShowMessage(result);
    return false;
}

bool SaleListForm::AddItem(int& index, bool& inserted)
{
    CSaleWizSale sale;
    // The new sale gets a fresh id, a name numbered after the sales there are (three sales give
    // 4), and start and end both at the present local time.
    sale.m_id = NewSaleId();
    sale.m_name = FormatText(kNewSaleName, static_cast<int>(m_list.GetSales().size() + 1));
    sale.m_start = sale.m_end = COleDateTime{ToLocalOleDate(m_site.files.clock.WallNow()), DateTimeStatus::Valid};
    sale.m_priceZone = m_site.defaultZone;
    // Without a wizard, or when it is cancelled, nothing is stored.
    return m_site.runWizard && m_site.runWizard(sale, true) && Store(sale, index, inserted);
}

bool SaleListForm::EditItem(int& index, bool& inserted)
{
    // The wizard edits a copy, so a cancelled edit leaves the list untouched.
    CSaleWizSale sale = *m_list.GetSales().at(static_cast<std::size_t>(index));
    return m_site.runWizard && m_site.runWizard(sale, false) && Store(sale, index, inserted);
}

bool SaleListForm::Store(const CSaleWizSale& sale, int& index, bool& inserted)
{
    std::size_t stored = 0;
    // The sale is matched by id inside the updated list, replacing the one found or appended at
    // the end; `stored` is its place either way.
    const bool changed = Change([&sale, &stored](CSaleWizList& list) {
        if (CSaleWizSale* found = list.FindSaleById(sale.m_id, &stored)) {
            *found = sale;
        } else {
            list.GetSales().push_back(std::make_unique<CSaleWizSale>(sale));
            stored = list.GetSales().size() - 1;
        }
        return CSaleWizList::Change{0, true};
    });
    if (!changed) return false;
    index = static_cast<int>(stored);
    inserted = false;
    Refill(index);
    return true;
}

bool SaleListForm::DeleteItem(int index)
{
    // The id is read before the update so the deletion finds the sale again by id in the updated
    // list; a sale no longer there changes nothing and leaves `deleted` empty.
    const SaleId id = m_list.GetSales().at(static_cast<std::size_t>(index))->m_id;
    std::string deleted;
    const bool changed = Change([&id, &deleted](CSaleWizList& list) {
        std::size_t at = 0;
        const CSaleWizSale* found = list.FindSaleById(id, &at);
        if (found == nullptr) return CSaleWizList::Change{0, false};
        deleted = found->m_name;
        list.GetSales().erase(list.GetSales().begin() + static_cast<std::ptrdiff_t>(at));
        return CSaleWizList::Change{0, true};
    });
    // The timers go once the file no longer holds the sale, so a failed write leaves both in place; those
    // that cannot be deleted are named to the user.
    if (changed && !deleted.empty() && m_site.tasks != nullptr) (void)DeleteSaleTasks(*m_site.tasks, deleted);
    Refill(index);
    // The rows are the file's now; the base class only selects the row at the place.
    return false;
}

void SaleListForm::RunSelected(bool start)
{
    // The row for the pressed button's entry; with none nothing happens.
    const std::optional<int> row = RowFor(static_cast<int>(start ? SaleListButton::StartNow : SaleListButton::EndNow));
    if (!row) return;
    const int index = *row;
    const std::string name = m_list.GetSales().at(static_cast<std::size_t>(index))->m_name;
    SaleRunOutcome run;
    // Without a runner the sale is reported missing.
    if (m_site.runSale)
        run = m_site.runSale(name, start);
    else
        run.result = kMsgNoSuchSale;
    if (run.ran) {
        // The sale ran, in whole or in part: its timer would only run it again over what came since.
        const std::string task = start ? name : SaleEndTaskName(name);
        const Result<bool> deleted =
            m_site.tasks != nullptr ? DeleteSaleTask(*m_site.tasks, task) : Result<bool>(false);
        // Whether prices wait to be sent is asked only after a send failed.
        const bool waiting = run.sendFailure != 0 && m_site.pricesWaiting && m_site.pricesWaiting();
        const SaleRunNotice notice = DescribeSaleRun(run, start, waiting, deleted);
        ShowFormattedMessage(notice.id, notice.text, MessageButtons::Ok, notice.icon);
    } else {
        ShowMessage(run.result);
    }
    // The sale's state may have changed whatever the outcome, so the rows are refilled and the
    // views updated when the site gives a way to.
    Refill(index);
    if (m_site.updateViews) m_site.updateViews();
}

void SaleListForm::OnRefresh()
{
    const int selected = GetSelectedIndex();
    // A load error is shown, and the rows are still refilled from whatever the list now holds.
    if (const MessageId result = m_list.LoadFile(m_site.files); result != 0) ShowMessage(result);
    // A negative selection becomes row 0.
    Refill(std::max(selected, 0));
}

void SaleListForm::OnImport()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = "Import Sales";
    request.defaultExtension = "txt";
    request.fileName = "*.txt";
    request.filter = kTextFilter;
    const std::optional<std::string> path = AskFileName(request);
    // A cancelled dialog or no importer does nothing; the import's own result is not checked here.
    if (!path || !m_site.importSales) return;
    (void)m_site.importSales(*path);
    Refill(std::max(GetSelectedIndex(), 0));
}

void SaleListForm::OnExport()
{
    const std::optional<std::string> path = AskSaveFileName("txt", "*.txt", kTextFilter, "Export Sales");
    if (!path) return;
    // Only a failed export is reported.
    if (const MessageId result = ExportSales(m_site.files.fs, *path, m_list, m_site.priceDecimals); result != 0)
        ShowMessage(result);
}

}  // namespace varnel
