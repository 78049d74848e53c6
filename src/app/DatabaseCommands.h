// The main frame's database and department commands. Each answers whether it opened a database (or,
// for Change Department, whether it did anything); a cancelled chooser changes nothing. When the
// department chosen does not get its database open (a Cancel at the close's questions, a missing or
// unmade file, a failed open), the department current before is current again, so that no send goes
// to the chosen department's scales from another database.
//
//   OnOpenDatabase      57601  an existing database file; the chooser starts on the format of the
//                              open database, else of the last one used, else on the default format
//   OnChangeDatabase    32804  a file that may be new (its chooser starts as Open Database's): made
//                              empty first, then opened in place of the open one
//   OnNewDatabase       32840  "Specify Database File" (overwrite asked); the named file is replaced by
//                              an empty database, which then opens
//   OnOpenDepartment    32900  "Change Department", then the current department's database (61378,
//                              with the file, when it is missing)
//   OnChangeDepartment  32873  as Open Department with a database open; the same database stays open
//                              and batch mode goes on into the department's database; the setup
//                              flags are recomputed and the views told
//   Save As             32811  the open database written whole to a file the user names, and kept on
//                              there (CVrn3Doc::SaveDatabaseAs)
#pragma once

#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CMainFrame;
struct FrameCommandSite;
class IFileSystem;

namespace Commands {
inline constexpr std::uint32_t kOpenDatabase = 57601;
inline constexpr std::uint32_t kChangeDatabase = 32804;
inline constexpr std::uint32_t kNewDatabase = 32840;
inline constexpr std::uint32_t kOpenDepartment = 32900;
inline constexpr std::uint32_t kChangeDepartment = 32873;
inline constexpr std::uint32_t kSaveDatabaseAs = 32811;
}  // namespace Commands

inline constexpr MessageId kSpecifyDatabaseFile = 17530;
inline constexpr MessageId kDepartmentDatabaseMissing = 61378;
inline constexpr MessageId kRecentDatabaseGone = 91022;            // the file
inline constexpr MessageId kRecentDepartmentDatabaseGone = 91025;  // the file, the department
inline constexpr MessageId kRecentDatabaseOfNoDepartment = 91026;  // the file

bool OnOpenDatabase(FrameCommandSite& site);
bool OnChangeDatabase(FrameCommandSite& site);
bool OnNewDatabase(FrameCommandSite& site);
bool OnOpenDepartment(FrameCommandSite& site);
bool OnChangeDepartment(FrameCommandSite& site);

// The open database (when there is one) is closed, its links stopped, and `path` opened in its place.
bool SwitchDatabase(FrameCommandSite& site, const std::string& path);
// The recent files the File menu offers: while the site has departments only their databases (a file of
// no department would open under the current one, whose scales every later send goes to).
std::vector<std::string> OfferedRecentFiles(const CMainFrame& frame);
// The same as SwitchDatabase for a file of the File menu's recent files: while the site has departments
// the file's department becomes current and its database opens as Change Department opens it (a file of
// no department is refused, 91026). One that is not there any more (91022, or 91025 for a department's)
// or does not open leaves the list, and one the user stayed away from (Cancel at the close's questions)
// stays in it.
bool OpenRecentDatabase(FrameCommandSite& site, const std::string& path);
// Writes an empty database with every table at `path` (its format by the extension), replacing a file
// of that name as a whole; 61298, with the file and why, when it cannot be written or another opener
// holds the file.
bool CreateEmptyDatabase(IFileSystem& fs, const std::string& path);
// The open database closed and the file at `path` replaced by an empty database; when that fails the
// database that was open opens again.
bool ReplaceWithEmptyDatabase(FrameCommandSite& site, const std::string& path);
// File names compared as the store's file system does: without case.
bool SameFileName(const std::string& left, const std::string& right);

}  // namespace varnel
