// Where Varnel keeps its site: the setup files, the links' "ScalesData", the logs, the dated
// backups and the first database. vrn3 works there wherever it is started from; vrnctl looks there
// for the automation server's log, and scripts/lib/site.sh finds it by the same rule for the scripts.
#pragma once

#include <string>

namespace varnel {

// $XDG_DATA_HOME/Norvik/Varnel, or $HOME/.local/share/Norvik/Varnel when XDG_DATA_HOME is unset or,
// as the desktop's base-directory rules ask, not an absolute path.
std::string SiteDirectory();

}  // namespace varnel
