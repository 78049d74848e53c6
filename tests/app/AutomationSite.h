// What the automation tests build a site from: a database file with PLUs, written by the program's
// own document, the PLU field definitions a scale's records need and a general setup file of the old
// kind that holds the site's links; and the prices a file holds.
#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace varnel {
class CIdEnqSocketLink;
class CMainFrame;
}

namespace varnel::test {

// Writes a database at `path` with the PLUs of these numbers ("Item <n>", unit price 100 times n).
void MakePluDatabase(const std::string& path, const std::vector<std::uint32_t>& plus, IClock& clock);

// The unit prices the database file at `path` holds, by PLU, read by a frame of its own in the file's
// folder.
std::map<std::uint32_t, std::int32_t> StoredUnitPrices(const std::string& path);
// Their descriptions, the same way.
std::map<std::uint32_t, std::string> StoredDescriptions(const std::string& path);

// The department, group and POS code fields with their widths.
void AddPluFieldDefs(CMainFrame& frame);

// Writes a general setup file of version 220 at `path`, the newest of the old files that held the
// site's lists: on-line communication on and PLU numbers up to 999999 in its record, this one link,
// and empty operators, price zones, departments, users and definition lists.
void WriteOldGeneralSetup(const std::string& path, CIdEnqSocketLink& link);

}  // namespace varnel::test
