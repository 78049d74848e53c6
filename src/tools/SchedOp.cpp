#include "tools/SchedOp.h"

namespace varnel {

std::string FileTitleOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace varnel
