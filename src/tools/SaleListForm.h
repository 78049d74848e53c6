// The model of the sale list (CSaleListDlg, template 288): one row per sale of "SaleWiz.def" with its
// name, type, start, end and state. Add, Edit and Delete change the file at once, each a
// read-modify-write under the file's lock after which the rows show the file as it now is; "Start
// Sale Now" (1061) and "End Sale Now" (1062) run the selected sale and, once it ran, even with prices
// refused or unsent, delete the timer that would run it again, and tell what the run did
// (SaleRunNotice.h); "Refresh List" (1063), "Import Sales" (1064) and "Export Sales" (1065) read,
// import and write the sales. Every other failure is shown as its message and leaves the rows as they
// were.
#pragma once

#include "platform/TaskScheduler.h"
#include "pluedit/SelectionListForm.h"
#include "tools/SaleRun.h"
#include "tools/SaleWizList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace varnel {

// The sale list's own buttons, by their template ids.
enum class SaleListButton { StartNow = 1061, EndNow = 1062, Refresh = 1063, Import = 1064, Export = 1065 };

struct SaleListSite {
    const SaleWizSite& files;
    // The timers deleted with a sale, or after the run they would have made; none: no timers.
    ITaskScheduler* tasks = nullptr;
    // Starts (or ends) the named sale in the file and the list.
    std::function<SaleRunOutcome(const std::string& name, bool start)> runSale;
    // Whether price changes wait for scales that a send could not reach.
    std::function<bool()> pricesWaiting;
    // Imports the text file into the file (and the list), showing what it did.
    std::function<MessageId(const std::string& path)> importSales;
    // The sale wizard on the sale (a new one when `isNew`); true on Finish, with the sale as finished.
    std::function<bool(CSaleWizSale& sale, bool isNew)> runWizard;
    std::uint16_t defaultZone = 0;    // a new sale's price zone
    std::uint16_t priceDecimals = 2;  // of the unit price, for exports
    // Told after a sale ran, so that the document's views show its prices.
    std::function<void()> updateViews;
};

class SaleListForm final : public SelectionListForm {
public:
    static constexpr MessageId kColumnType = 90852;
    static constexpr MessageId kColumnStart = 90853;
    static constexpr MessageId kColumnEnd = 90854;
    static constexpr MessageId kColumnStatus = 90855;
    static constexpr MessageId kMsgOneTime = 18017;  // .. 18020 by schedule type
    static constexpr MessageId kMsgNoTimers = 18021;
    static constexpr const char* kNewSaleName = "Sale Wiz %d";
    static constexpr const char* kTextFilter = "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||";

    SaleListForm(CSaleWizList& list, SaleListSite site);

    // The row texts of a sale: name, type, start, end, state.
    static std::vector<std::string> RowTexts(const CSaleWizSale& sale);

    void OnStartNow() { RunSelected(true); }
    void OnEndNow() { RunSelected(false); }
    void OnRefresh();
    void OnImport();
    void OnExport();

protected:
    bool GetRowText(int index, std::vector<std::string>& texts) override;
    bool AddItem(int& index, bool& inserted) override;
    bool EditItem(int& index, bool& inserted) override;
    bool DeleteItem(int index) override;

private:
    // One read-modify-write of the file; a failure is shown and puts the list back as it was. True
    // when it succeeded.
    bool Change(const std::function<CSaleWizList::Change(CSaleWizList&)>& change);
    // The sale finished in the wizard written to the file: in place of the sale with its identifier,
    // else appended. On true `index` is its row, which shows it.
    bool Store(const CSaleWizSale& sale, int& index, bool& inserted);
    // The rows again from the list, `select` (or the last) selected.
    void Refill(int select);
    void RunSelected(bool start);

    CSaleWizList& m_list;
    SaleListSite m_site;
};

}  // namespace varnel
