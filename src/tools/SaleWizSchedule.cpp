// The sale wizard's schedule page and its Finish.
#include "comms/dialogs/LinkMessages.h"
#include "tools/SaleWizForm.h"

#include "platform/LocalTime.h"
#include "platform/UserPrompt.h"
#include "tools/SaleTasks.h"

#include <algorithm>

namespace varnel {
namespace {

DateTimeParts PartsOr(const COleDateTime& at, const DateTimeParts& otherwise)
{
    if (at.status != DateTimeStatus::Valid) return otherwise;
    return OleDateToParts(at.value).value_or(otherwise);
}

// The whole minute the pickers name; none for a date that does not exist.
COleDateTime ToMinute(DateTimeParts parts)
{
    parts.second = 0;
    const auto value = PartsToOleDate(parts);
    return value ? COleDateTime{*value, DateTimeStatus::Valid} : COleDateTime{0.0, DateTimeStatus::Invalid};
}

std::ptrdiff_t DaysTicked(const WeekdayFlags& days)
{
    return std::ranges::count_if(days, [](std::uint16_t day) { return day != 0; });
}

}  // namespace

bool IsSaleScheduleAccepted(const CSaleWizSale& sale, const COleDateTime& now)
{
    switch (static_cast<ScheduleType>(sale.m_scheduleType)) {
    case ScheduleType::Weekly: {
        const std::ptrdiff_t starts = DaysTicked(sale.m_startDays);
        return starts > 0 && DaysTicked(sale.m_endDays) == starts;
    }
    case ScheduleType::OneTime: {
        if (sale.m_start.status != DateTimeStatus::Valid || sale.m_end.status != DateTimeStatus::Valid) return false;
        const double start = sale.m_start.value;
        const double end = sale.m_end.value;
        if (sale.m_state == static_cast<std::uint16_t>(SaleState::Waiting) && start < now.value) return false;
        if (sale.HasEnded()) return start < end;
        return start < end && end >= now.value;
    }
    default: return true;
    }
}

SaleWiz3Form::SaleWiz3Form(SaleWizForm& sheet) : m_sheet(sheet)
{
    const CSaleWizSale& sale = sheet.Sale();
    const DateTimeParts now = ToLocalParts(sheet.Site().clock.WallNow());
    m_schedule = {sale.m_createTasks != 0, sale.m_scheduleType, PartsOr(sale.m_start, now), PartsOr(sale.m_end, now),
                  sale.m_startDays, sale.m_endDays};
}

SaleScheduleControls SaleWiz3Form::GetControls() const
{
    const auto type = static_cast<ScheduleType>(m_schedule.type);
    SaleScheduleControls controls;
    controls.typesEnabled = m_schedule.createTasks;
    controls.datesEnabled = m_schedule.createTasks && type == ScheduleType::OneTime;
    controls.datesShown = type == ScheduleType::OneTime;
    controls.timesShown = type != ScheduleType::Custom;
    controls.weekdaysShown = type == ScheduleType::Weekly;
    controls.customNoteShown = type == ScheduleType::Custom;
    return controls;
}

bool SaleWiz3Form::OnFinish()
{
    const SaleWizardSite& site = m_sheet.Site();
    CSaleWizSale& sale = m_sheet.Sale();
    sale.m_start = ToMinute(m_schedule.start);
    sale.m_end = ToMinute(m_schedule.end);
    sale.m_scheduleType = m_schedule.type;
    sale.m_startDays = m_schedule.startDays;
    sale.m_endDays = m_schedule.endDays;
    if (m_schedule.createTasks) {
        // The pickers name whole minutes: a start in the current minute has not passed yet.
        const COleDateTime now = ToMinute(ToLocalParts(site.clock.WallNow()));
        if (!IsSaleScheduleAccepted(sale, now) &&
            ShowMessage(kMsgInvalidDates, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
            return false;
    }
    sale.m_createTasks = m_schedule.createTasks ? 1 : 0;
    // Timers that cannot be deleted are named to the user; the sale is finished all the same.
    if (site.tasks != nullptr) {
        if (m_sheet.IsNew() || sale.m_name != m_sheet.GetOriginalName())
            (void)DeleteSaleTasks(*site.tasks, m_sheet.GetOriginalName());
        // A sale that no longer makes timers keeps none that would still run it.
        if (!m_schedule.createTasks) (void)DeleteSaleTasks(*site.tasks, sale.m_name);
    }
    if (!m_schedule.createTasks || !site.makeTasks) return true;
    const SaleTasksOutcome made = site.makeTasks(sale);
    if (made.result == kMsgCancelledByUser) return false;
    // Finished all the same: a sale whose timers do not run is kept without them.
    if (made.result != 0) ShowFormattedMessage(made.result, made.text, MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

}  // namespace varnel
