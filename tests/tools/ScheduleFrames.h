// Schedules of the program tests, made and read by the real main frame: a frame of its own in a site
// folder, and the daily items the tests fill it with.
#pragma once

#include "app/MainFrame.h"
#include "tools/ScheduleList.h"

#include <functional>
#include <memory>
#include <string>

namespace varnel::test {

// Runs `use` with a main frame of its own in `folder`, installed and holding an empty schedule (to fill
// and save, or to load a schedule file into).
inline void WithScheduleFrame(const std::string& folder, const std::function<void(CMainFrame&)>& use)
{
    CMainFrame site(folder + "/");
    IMainFrame* previous = SetMainFrame(&site);
    RegisterScheduleList(site);
    use(site);
    SetMainFrame(previous);
}

// An enabled item that repeats daily, waiting since 06:00 on 1 January of `year`, to run `operation`
// on the database file.
inline std::unique_ptr<CScheduleItem> DailyItem(const std::string& name, std::unique_ptr<CSchedOp> operation,
                                                const std::string& database, int year)
{
    auto item = std::make_unique<CScheduleItem>(COleDateTime{PartsToOleDate({year, 1, 1, 6, 0, 0}).value_or(0.0)});
    item->m_name = name;
    item->m_operation = std::move(operation);
    item->m_databaseChoice = CScheduleItem::DatabaseFile;
    item->m_database = database;
    item->m_enabled = 1;
    item->m_repeat = 1;
    item->m_state = CScheduleItem::Waiting;
    return item;
}

}  // namespace varnel::test
