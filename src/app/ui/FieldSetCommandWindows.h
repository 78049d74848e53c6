// The field-set commands (app/FieldSetCommands.h) on screen: each runs "Field Setup" on its set after
// the setup password. They are registered in the command table, whose data rule offers them to a
// user who may view the setup; the Setup menu's "&Fields" popup that shows them is built elsewhere.
#pragma once

namespace varnel {

class CMainFrame;
class MainFrameWindow;

void RegisterFieldSetCommands(CMainFrame& frame, MainFrameWindow& window);

}  // namespace varnel
