// The model of the sale wizard (CSaleWiz, "Sale Wizard"): three pages over a working copy of one sale,
// which the caller takes back only when the wizard finishes.
//   SaleWiz1Form  page 1 (241): the sale's name (1441) and the price zone it changes (1399, 1393).
//   SaleWiz2Form  page 2 (242): the sale's prices (list 1003: PLU No., Description, Zone, Old Price,
//                 New Price), each set in "Set Sale Price" through "Add Items" (122), Edit (1006, or a
//                 double click) and Delete (1007).
//   SaleWiz3Form  page 3 (245): whether the sale makes timers (1444), how they repeat (1072 .. 1075),
//                 its start and end (dates 1372, 1374; times 1373, 1375) and weekdays; Finish checks
//                 the schedule, then makes the timers.
#pragma once

#include "db/plu/FieldChoices.h"
#include "platform/Clock.h"
#include "platform/TaskScheduler.h"
#include "pluedit/SelectPluForm.h"
#include "tools/SaleTasks.h"
#include "tools/SaleWizSale.h"
#include "tools/SetSalePriceForm.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varnel {

class CPluDefTb;
class CPriceZoneList;

struct SaleWizardSite {
    CPluDefTb& plus;
    const CPriceZoneList& zones;
    const IClock& clock;
    // The timers of a sale's earlier name are deleted here; none: no timers.
    ITaskScheduler* tasks = nullptr;
    // Makes or updates the sale's two timers (CreateSaleTasks).
    std::function<SaleTasksOutcome(CSaleWizSale&)> makeTasks;
    PluPicker pickPlu;
};

class SaleWizForm;

class SaleWiz1Form {
public:
    explicit SaleWiz1Form(SaleWizForm& sheet) : m_sheet(sheet) {}

    const std::string& GetName() const;
    void SetName(std::string name);
    // "Price Zone" and the name of the sale's zone ("Use Defaults" for 0).
    static std::string GetZoneCaption() { return "Price Zone"; }
    std::string GetZoneName() const;

private:
    SaleWizForm& m_sheet;
};

class SaleWiz2Form {
public:
    // Runs "Set Sale Price" over its form; the form has applied what OK took.
    using PriceDialog = std::function<void(SetSalePriceForm&)>;

    explicit SaleWiz2Form(SaleWizForm& sheet) : m_sheet(sheet) {}

    static std::vector<std::string> GetColumnTitles();
    // The Zone column shows while the unit price takes values by price zone.
    bool ShowsZoneColumn() const;
    std::size_t GetPriceCount() const;
    std::vector<std::string> GetPriceTexts(std::size_t index) const;
    int GetSelected() const { return m_selected; }
    void SetSelected(int index) { m_selected = index; }
    // Edit and Delete act on the selected price and are off without one (EntryCommands.h).
    bool ArePriceCommandsEnabled() const;
    // Next while the sale holds prices; Back always.
    bool CanGoNext() const { return GetPriceCount() != 0; }

    // On activation a sale without prices goes straight to adding one.
    void OnSetActive(const PriceDialog& dialog);
    void OnAddItems(const PriceDialog& dialog);
    void OnEdit(const PriceDialog& dialog);
    void OnDelete();

private:
    // The dialog on the selected price (none: add mode); the selection kept afterwards where rows remain.
    void RunPriceDialog(const PriceDialog& dialog, const CSalePrice* editing);
    void KeepSelection();

    SaleWizForm& m_sheet;
    int m_selected = -1;
};

// What page 3's controls hold.
struct SaleSchedule {
    bool createTasks = false;
    std::uint32_t type = 0;
    DateTimeParts start;
    DateTimeParts end;
    WeekdayFlags startDays{};
    WeekdayFlags endDays{};
};

// Which of page 3's controls are enabled and which show.
struct SaleScheduleControls {
    bool typesEnabled = false;  // the type buttons, the custom note, the time pickers
    bool datesEnabled = false;
    bool datesShown = false;
    bool timesShown = false;
    bool weekdaysShown = false;
    bool customNoteShown = false;
};

// Whether the sale's schedule (its type, start, end, weekdays and state) makes sense at `now`.
bool IsSaleScheduleAccepted(const CSaleWizSale& sale, const COleDateTime& now);

class SaleWiz3Form {
public:
    static constexpr MessageId kMsgInvalidDates = 31487;
    static constexpr const char* kCustomNote =
        "Selecting a custom schedule will prompt you to enter the systemd timer settings directly for starting and "
        "ending the sale.";

    explicit SaleWiz3Form(SaleWizForm& sheet);

    SaleSchedule& Schedule() { return m_schedule; }
    const SaleSchedule& Schedule() const { return m_schedule; }
    SaleScheduleControls GetControls() const;

    // Stores the schedule in the sale, asks 31487 of a schedule that makes no sense, deletes the timers
    // of the sale's earlier name and makes the new ones; timers that cannot be made are shown, why and
    // what to do, and the sale finishes without them. False keeps the wizard open on the page.
    bool OnFinish();

private:
    SaleWizForm& m_sheet;
    SaleSchedule m_schedule;
};

class SaleWizForm {
public:
    static constexpr MessageId kMsgTitle = 17532;

    // A copy of `sale` to edit; `isNew` for a sale not yet in the file.
    SaleWizForm(SaleWizardSite site, const CSaleWizSale& sale, bool isNew);
    SaleWizForm(const SaleWizForm&) = delete;
    SaleWizForm& operator=(const SaleWizForm&) = delete;

    const SaleWizardSite& Site() const { return m_site; }
    CSaleWizSale& Sale() { return m_sale; }
    const CSaleWizSale& Sale() const { return m_sale; }
    bool IsNew() const { return m_isNew; }
    const std::string& GetOriginalName() const { return m_originalName; }

    SaleWiz1Form& Page1() { return m_page1; }
    SaleWiz2Form& Page2() { return m_page2; }
    SaleWiz3Form& Page3() { return m_page3; }

private:
    SaleWizardSite m_site;
    CSaleWizSale m_sale;
    bool m_isNew;
    std::string m_originalName;
    SaleWiz1Form m_page1{*this};
    SaleWiz2Form m_page2{*this};
    SaleWiz3Form m_page3{*this};
};

}  // namespace varnel
