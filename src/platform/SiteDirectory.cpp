/*
 * Builds the site path from the environment alone: an absolute XDG_DATA_HOME is used as the base,
 * otherwise HOME's .local/share.
 */
#include "platform/SiteDirectory.h"

#include <cstdlib>

namespace varnel {

std::string SiteDirectory()
{
    std::string data;
    if (const char* xdgData = std::getenv("XDG_DATA_HOME"); xdgData != nullptr && xdgData[0] == '/') {
        data = xdgData;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME unset as well, the base is the empty string and the result is
        // "/.local/share/Norvik/Varnel", rooted at the filesystem root.
        data = std::string(home != nullptr ? home : "") + "/.local/share";
    }
    return data + "/Norvik/Varnel";
}

}  // namespace varnel
