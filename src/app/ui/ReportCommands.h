// The Reports menu's production and message reports: each asks the document for its report type
// (CVrn3Doc::RunReport) while a database is open and the document's report maker can make it. They
// are registered in the command table, whose data rules and menus hold the user's report rights.
#pragma once

namespace varnel {

class CVrn3Doc;
class MainFrameWindow;

void RegisterReportCommands(MainFrameWindow& window, CVrn3Doc& document);

}  // namespace varnel
