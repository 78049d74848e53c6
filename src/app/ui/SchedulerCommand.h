// "S&cheduler" (32878): starts the scheduler copy of this program ("-S") in the site's working
// directory, whose setup files it loads, leaving this process's current directory as it is. It is
// registered in the command table, whose data rule holds the user's scheduler right; the menu that
// shows it is built elsewhere.
#pragma once

namespace varnel {

class CMainFrame;
class MainFrameWindow;

void RegisterSchedulerCommand(CMainFrame& frame, MainFrameWindow& window);

}  // namespace varnel
