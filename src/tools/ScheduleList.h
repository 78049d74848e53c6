// CScheduleList: the main frame's schedule, kept in the schedule file as the framework's object list
// of CScheduleItem. It runs its items on the installed operation site (SchedOpSite.h): one item, the
// items that are due, the enabled items of a name, and the resending of what earlier runs could not
// deliver. Each run opens the item's database, starts the links around an operation that needs them,
// reports a failure, moves the next run on and closes the database again; afterwards the frame's
// current database is the one before the run and no department is current, whatever failed.
#pragma once

#include "app/SetupDefinitionList.h"
#include "tools/ScheduleItem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

class CMainFrame;
class CVrn3Doc;

class CScheduleList final : public CSetupDefinitionList {
public:
    using Items = std::vector<std::unique_ptr<CScheduleItem>>;

    void Serialize(CArchive& ar) override;
    // The schedule has no block in the setup list.
    void Print(std::string& /*out*/) const override {}
    std::unique_ptr<CSetupDefinitionList> MakeEmpty() const override { return std::make_unique<CScheduleList>(); }
    void TakeEntriesOf(CSetupDefinitionList& loaded) override
    {
        m_items = std::move(dynamic_cast<CScheduleList&>(loaded).m_items);
    }

    const Items& GetItems() const { return m_items; }
    void Add(std::unique_ptr<CScheduleItem> item) { m_items.push_back(std::move(item)); }
    void RemoveAt(std::size_t index);
    // Items that have not chosen a database take the frame's current one (after a load).
    void SetItemDatabases(const CMainFrame& frame);

    // Runs one item now, whatever its state and time: true when it succeeded. "Save schedule and
    // exit" saves the schedule and ends the program instead (it does nothing under automation).
    bool RunItem(CScheduleItem& item, CVrn3Doc& document);
    // Runs every enabled item in state 0 or 4 whose next run has passed; an item that finished and
    // deletes itself then leaves the schedule. False when one failed.
    bool RunDueItems(CVrn3Doc& document);
    // Runs every enabled item of that name (case-sensitive): the last run's answer, false for none.
    bool RunItemByName(CVrn3Doc& document, const std::string& name);
    // Offers the undelivered data of every enabled item to its scales again.
    void ResendUnsentData(CVrn3Doc& document);

private:
    // After an item ran: the item leaves the schedule when it finished and deletes itself.
    bool RemoveIfFinished(std::size_t index);

    Items m_items;
};

// The frame's schedule (RegisterScheduleList must have run).
CScheduleList& ScheduleOf(CMainFrame& frame);
// Hands the frame an empty schedule of items before its first schedule file is read.
void RegisterScheduleList(CMainFrame& frame);

}  // namespace varnel
