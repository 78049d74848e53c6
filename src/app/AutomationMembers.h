// The automation interface as the session bus shows it: service, object, interface, and every
// property and method with its D-Bus types ("s" text, "n" 16-bit, "i" 32-bit, "b" boolean), in the
// interface's order, with the names of its arguments and what it does for the client's help. The
// client converts its words by this table; a test holds the server to it.
#pragma once

#include <optional>
#include <string_view>

namespace varnel {

// These three names must agree between server and client, or no call reaches the object; they are
// plain D-Bus names, not looked up anywhere else here.
inline constexpr std::string_view kAutomationService = "com.norvik.Varnel";
inline constexpr std::string_view kAutomationObject = "/Document";
inline constexpr std::string_view kAutomationInterface = "com.norvik.Varnel.Automation";

// One property as the bus shows it: its name, a single D-Bus type letter, whether a client may set
// it, and the help text.
struct AutomationProperty {
    std::string_view name;
    std::string_view type;
    // Here only ShowErrors and ErrorCode are settable; ScalesWithUnsentData and FailedImportPlus
    // are read-only answers.
    bool writable;
    std::string_view meaning;
};

// Entries stay in the interface's order; FindAutomationProperty takes the first match, so a
// repeated name would hide the later entry.
inline constexpr AutomationProperty kAutomationProperties[] = {
    {"ShowErrors", "b", true, "TRUE (the default): failures are also shown on the desktop, when there is one"},
    {"ErrorCode", "i", true, "the message number of the last call's failure, 0 after a success"},
    {"ScalesWithUnsentData", "s", false, "the scales that hold data not sent yet"},
    {"FailedImportPlus", "s", false,
     "the numbers of the lines the last AddRecords did not add (all of them when one failed), separated by commas"},
};

struct AutomationMethod {
    std::string_view name;
    // The letter count is the argument count and matches the words in argumentNames: SendToScales
    // has "nii" for "dataType from to", one 16-bit then two 32-bit values.
    std::string_view arguments;  // one type letter per argument
    // Every method here answers "b" except GetErrorMessage, which answers the failure text as "s".
    std::string_view result;
    std::string_view argumentNames;  // one word per argument, separated by blanks
    std::string_view meaning;
};

// Counts must match in each entry. ImportTextFileEx has nine letters for nine names, and
// ExportTextFileEx has ten for ten. ChangePrice takes its zone as "i" because a negative zone
// means the store's own.
inline constexpr AutomationMethod kAutomationMethods[] = {
    {"ScheduleOpen", "s", "b", "file",
     "opens the schedule file (no database may be open, and none opens until ScheduleClose)"},
    {"ScheduleClose", "", "b", "", "closes the schedule file, saving what a run whose save failed left"},
    {"ScheduleExecOp", "s", "b", "name", "runs the enabled schedule item of that name now and saves the schedule"},
    {"ScheduleExecSched", "", "b", "", "runs every schedule item that is due and saves the schedule"},
    {"DatabaseOpen", "s", "b", "file",
     "opens the database file (.pld or .mdb) and starts the scale links (not while a schedule is open)"},
    {"DatabaseClose", "", "b", "", "stops the links, keeping their unsent data, and closes the database"},
    {"ImportTextFile", "ss", "b", "definition file",
     "runs the text import definition of that name on the file"},
    {"ImportTextFileEx", "snnnnnnnn", "b",
     "file format operation fileType descFormat send includesPriceZone usePosCode autoAssignByDepartment",
     "imports the text file as the numbers say (format 50 and 51: the host files); the last four are 0 "
     "(off) or 1 (on)"},
    {"ExportTextFile", "ss", "b", "definition file",
     "runs the text export definition of that name into the file"},
    {"ExportTextFileEx", "snnnnnnnnn", "b",
     "file format fileType headers descFormat priceZoneSelection priceZone perScale furtherFlag scaleNames",
     "exports into the file as the numbers say; headers, priceZoneSelection, perScale, furtherFlag and "
     "scaleNames are 0 (off) or 1 (on)"},
    {"SendToScales", "nii", "b", "dataType from to",
     "sends the records numbered from..to of the table dataType (2 the PLUs, 14 the PLUs' prices only, "
     "1000 the PLUs to the other maker's scales) to the scales of the current department"},
    {"IsUnsentDataWaiting", "", "b", "", "TRUE when a scale of the current department has data not sent yet"},
    {"SendUnsentData", "", "b", "", "sends the data not sent yet to the scales of the current department"},
    {"ClearProdDatabase", "", "b", "", "deletes the production totals kept on the computer"},
    {"ReadProdFromScales", "", "b", "", "loads the production totals from the scales"},
    {"CompareScalesVsDb", "i", "b", "synchronise",
     "compares the scales' PLUs with the database; synchronise 1 also sends the differences (with 0, "
     "FALSE and error code 0 mean differences were found)"},
    {"DeleteRecords", "nii", "b", "dataType from to",
     "deletes the records numbered from..to of the table dataType from the database and the scales "
     "(from 0: every record)"},
    {"DatabaseCompact", "", "b", "", "compacts the open database"},
    {"LoadSetup", "s", "b", "file", "loads the general setup file (no database may be open)"},
    {"LoadSiteSetup", "s", "b", "file", "loads the site setup file (no database may be open)"},
    {"SetEventLogFile", "s", "b", "file", "writes the event log into the file (no database may be open)"},
    {"LoadBatch", "sn", "b", "file send",
     "loads the batch file; send 1 also sends it to the scales; the database opened stays the open one"},
    {"StartSale", "s", "b", "sale", "starts the sale of that name: its prices take effect"},
    {"EndSale", "s", "b", "sale", "ends the sale of that name: the old prices come back"},
    {"ImportSales", "ss", "b", "file secondFile",
     "imports sales from the text file and makes their timers for the open database"},
    {"ChangePrice", "iii", "b", "pluNo price zone",
     "sets the PLU's unit price (in the price's smallest unit) in the price zone (0: the PLU's own, "
     "negative: the store's own) and sends it when that zone is the store's own or in head-office mode"},
    {"AddRecords", "iss", "b", "type titles data",
     "adds the records of the table type (2, 4, 8 or 9) from the data under the column titles, all of "
     "them or none, and sends them"},
    {"GetErrorMessage", "", "s", "", "the text of the last call's failure"},
};

// Linear search by exact, case-sensitive name. It returns the entry by value, whose views point at
// the string literals above, or nullopt so the caller can reject an unknown method.
inline std::optional<AutomationMethod> FindAutomationMethod(std::string_view name)
{
    for (const AutomationMethod& method : kAutomationMethods) {
        if (method.name == name) return method;
    }
    return std::nullopt;
}

// Same search over the properties: an exact name match or nullopt, with no case folding.
inline std::optional<AutomationProperty> FindAutomationProperty(std::string_view name)
{
    for (const AutomationProperty& property : kAutomationProperties) {
        if (property.name == name) return property;
    }
    return std::nullopt;
}

}  // namespace varnel
