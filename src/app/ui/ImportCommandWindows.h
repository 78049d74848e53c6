// The import and export commands in the command table (ImportCommands.h): every run needs an open
// database, and the user's rights are the command table's data rules. Without the import subsystem
// (null) they stay disabled.
#pragma once

namespace varnel {

class CMainFrame;
class CVrn3Doc;
class IImportExport;
class MainFrameWindow;

void RegisterImportCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document, IImportExport* imports);

}  // namespace varnel
