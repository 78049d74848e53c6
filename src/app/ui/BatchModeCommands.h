// "&Start Batch Mode..." (32880, off in batch mode) and "End &Batch Mode..." (32883, on only in batch
// mode) over the document (CVrn3Doc::StartBatchMode, EndBatchMode), each followed by the frame's
// title. They are registered in the command table; the menu that shows them, built elsewhere, offers
// them to a user allowed batch mode.
#pragma once

namespace varnel {

class CMainFrame;
class CVrn3Doc;
class IBatchFileWindows;
class MainFrameWindow;

void RegisterBatchModeCommands(MainFrameWindow& window, CVrn3Doc& document);

// "&Load Batch File..." (32881, BatchFileCommand.h) outside batch mode; without its windows (null) it
// stays disabled.
void RegisterLoadBatchFileCommand(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document,
                                  IBatchFileWindows* windows);

}  // namespace varnel
