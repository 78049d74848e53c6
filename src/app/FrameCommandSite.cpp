// The setup password gate of the frame's commands.
#include "app/FrameCommandSite.h"

#include "app/MainFrame.h"
#include "app/SetupCommands.h"

namespace varnel {

// The password goes through site.ui. The default IFrameCommandUi refuses it, so the gate passes
// there only when the setup password is off.
bool PassPasswordGate(FrameCommandSite& site)
{
    return PassSetupPassword(site.frame.GetGeneralSetup(),
                             [&site](const std::string& password) { return site.ui.EnterSetupPassword(password); });
}

// Example: extension "set" gives defaultExtension "set" and the preset file name "*.set".
FileRequest ExtensionChooser(FileRequest::Kind kind, std::string_view title, std::string_view extension,
                             std::string_view filter)
{
    FileRequest request;
    request.kind = kind;
    request.title = title;
    request.defaultExtension = extension;
    request.fileName = "*.";
    request.fileName += extension;
    request.filter = filter;
    return request;
}

}  // namespace varnel
