// A site for schedule tests: the real frame and document in a temporary folder with a schedule, an
// operation site whose save and exit are counted, and items made in one call.
#pragma once

#include "FrameSiteFixture.h"
#include "platform/OleDate.h"
#include "tools/SchedOpSite.h"
#include "tools/ScheduleList.h"

#include <memory>
#include <string>

namespace varnel::test {

inline COleDateTime At(int year, int month, int day, int hour, int minute, int second = 0)
{
    return COleDateTime{*PartsToOleDate({year, month, day, hour, minute, second})};
}

inline COleDateTime TimeOfDay(int hour, int minute) { return At(1899, 12, 30, hour, minute); }

inline std::string Text(const COleDateTime& date) { return FormatDateTime(*OleDateToParts(date.value)); }

class ScheduleSiteTest : public FrameSiteTest {
protected:
    ScheduleSiteTest()
    {
        RegisterScheduleList(frame);
        opSite.saveSchedule = [this] {
            ++saves;
            return true;
        };
        opSite.closeProgram = [this] { ++closes; };
        frame.SetLastDatabasePath(File("main.pld"));
    }

    CScheduleList& Schedule() { return ScheduleOf(frame); }
    CScheduleItem& AddItem(const std::string& name, std::unique_ptr<CSchedOp> operation, std::uint16_t choice,
                           const std::string& database)
    {
        auto item = std::make_unique<CScheduleItem>(At(2026, 3, 9, 9, 0));
        item->m_name = name;
        item->m_operation = std::move(operation);
        item->m_databaseChoice = choice;
        item->m_database = database;
        item->m_enabled = 1;
        item->m_state = CScheduleItem::Waiting;
        CScheduleItem& added = *item;
        Schedule().Add(std::move(item));
        return added;
    }
    SchedOpSite opSite{frame, model, nullptr, {}, {}, {}};
    SchedOpSiteScope scope{opSite};
    int saves = 0;
    int closes = 0;
};

}  // namespace varnel::test
