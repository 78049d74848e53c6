// "SaleWizLog.txt": one line per start or end of a sale ("name,run time,OK" or the failure's text)
// after the header line "Sales_Name,Runtime,Result". Appends within the process are serialised; the
// processes that run sales already hold the sale file's lock while they write it.
#pragma once

#include "platform/FileSystem.h"

#include <string>
#include <string_view>

namespace varnel {

inline constexpr std::string_view kSaleLogHeader = "Sales_Name,Runtime,Result\r\n";

// Appends "name,time,result" with CR LF; a log that is missing starts with the header. A line that
// cannot be written is dropped: the run itself has happened.
void LogSaleRun(IFileSystem& fs, const std::string& path, std::string_view sale, std::string_view time,
                std::string_view result);

// A log longer than 10,000 bytes keeps the header and the tail of its last 2,500 bytes that begins
// at a line start; it is replaced whole, so a failure leaves it as it was.
void TrimSaleLog(IFileSystem& fs, const std::string& path);

}  // namespace varnel
