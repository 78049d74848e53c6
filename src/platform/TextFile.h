// A text file read whole at once: the small files the program reads in one go (timer units, a file
// shown to the user).
#pragma once

#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <string>

namespace varnel {

// The file's bytes as they are: no code page or line end changed.
Result<std::string> ReadTextFile(IFileSystem& fs, const std::string& path);

}  // namespace varnel
