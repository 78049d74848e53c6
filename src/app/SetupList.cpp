// The setup list.
#include "app/SetupList.h"

#include "app/FrameCommandSite.h"
#include "app/MainFrame.h"
#include "platform/AtomicReplace.h"
#include "platform/LocalTime.h"
#include "platform/OleDate.h"
#include "platform/TextFormat.h"
#include "platform/TextViewer.h"
#include "platform/UserPrompt.h"

#include <array>
#include <string_view>

namespace varnel {
namespace {

// Indexed by the default family; an index of eight or more prints as an empty name through NameOf.
constexpr std::array<std::string_view, 8> kFamilyNames = {"TR-5300", "HBKU (TR-5300)", "TR-5200,", "HBKU (TR-5200)",
                                                          "ZNQ",     "GK-6300",        "LumenXT",  "Lumen"};
// Indexed by m_market and printed on the "Version" line; a market of 15 or more prints an empty
// name.
constexpr std::array<std::string_view, 15> kMarketNames = {
    "USA",      "NZ",      "Australia", "Thailand", "South America", "Hong Kong", "Indonesia",   "China",
    "Iceland",  "Philippines", "Taiwan", "Singapore", "Malaysia",     "South Africa", "Sweden"};
// Indexed by m_startDayOfWeek minus one, so a stored 1 prints Sunday and a stored 7 prints
// Saturday.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// A name of the table, or "" for a number past its end (the families and markets it does not name).
template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, std::size_t index)
{
    // Checks the index against N instead of reading past the array: with the eight family names,
    // indices 8 to 12 give an empty string, while the caller still prints the line.
    return index < N ? std::string(names[index]) : std::string();
}

const char* YesNo(bool on) { return on ? "Yes" : "No"; }
const char* EnabledDisabled(bool on) { return on ? "Enabled" : "Disabled"; }

// Appends one formatted line (the format ends in its own CR LF).
template <class... Args>
void Line(std::string& out, std::string_view format, Args... args)
{
    // The arguments are passed on by value, so a c_str() taken from a temporary string stays
    // valid: the temporary lives until the whole Line call ends.
    out += FormatText(format, args...);
}

// Takes the frame and not only the setup, because the backup directory line reads the frame's own
// directory.
void PrintGeneralSettings(std::string& out, const CMainFrame& frame)
{
    const CGeneralSetup& s = frame.GetGeneralSetup();
    out += "\r\nGeneral Settings:\r\n";
    // Families 0 to 12 get a system type line, but only 0 to 7 have names, so 8 to 12 show an
    // empty type; above 12 the line is left out.
    if (s.m_defaultScaleFamily <= 12)
        Line(out, "  Default system type                 : %s\r\n", NameOf(kFamilyNames, s.m_defaultScaleFamily).c_str());
    Line(out, "  Version                             : %s\r\n", NameOf(kMarketNames, s.m_market).c_str());
    Line(out, "  On-line comms                       : %s\r\n", EnabledDisabled(s.m_onlineComms != 0));
    Line(out, "  Left-justified fonts                : %s\r\n", EnabledDisabled(s.m_seriesNumber != 0));
    Line(out, "  Coupon support                      : %s\r\n", EnabledDisabled(s.m_couponSupport != 0));
    Line(out, "  Daisy-chained comms?                : %s\r\n", YesNo(s.m_daisyChainedComms != 0));
    Line(out, "  Campaign includes day of week?      : %s\r\n", YesNo(s.m_campaignDayOfWeek != 0));
    Line(out, "  PLU active/inactive function        : %s\r\n", EnabledDisabled(s.m_pluActiveInactive != 0));
    // The stored switch turns the check off.
    Line(out, "  POS/item code check for new PLU     : %s\r\n", EnabledDisabled(s.m_posCheckNewPlu == 0));
    Line(out, "  Nutrition support                   : %s\r\n", EnabledDisabled(s.m_nutritionInUse != 0));
    Line(out, "  Support one-to-many nutrition       : %s\r\n", EnabledDisabled(s.m_oneToManyNutrition != 0));
    Line(out, "  Use LumenXT price change message    : %s\r\n", EnabledDisabled(s.m_lumenXtPriceChange != 0));
    Line(out, "  Do not delete production totals after loading : %s\r\n",
         EnabledDisabled(s.m_keepProductionAfterLoad != 0));
    // The three larger limits use %d with an int cast, and the campaign and store limits below use
    // %hd with a short cast, so each argument matches its conversion.
    Line(out, "  Max. PLU No.                        : %d\r\n", static_cast<int>(s.m_maxPluNo));
    Line(out, "  Max. Ex. Message No.                : %d\r\n", static_cast<int>(s.m_maxExMessageNo));
    Line(out, "  Max. Coupon No.                     : %d\r\n", static_cast<int>(s.m_maxCouponNo));
    Line(out, "  Max. Campaign No.                   : %hd\r\n", static_cast<short>(s.m_maxCampaignNo));
    Line(out, "  Max. Store No.                      : %hd\r\n", static_cast<short>(s.m_maxStoreNo));
    Line(out, "  Setup password                      : %s\r\n", EnabledDisabled(s.m_setupPasswordInUse != 0));
    // A format of 1 picks the first text, and any other value picks the second.
    out += s.m_defaultDatabaseFormat == 1 ? "  Default database file format        : SQLite (*.MDB)\r\n"
                                          : "  Default database file format        : Norvik (*.PLD)\r\n";
    Line(out, "  Auto-load database at startup?      : %s\r\n", EnabledDisabled(s.m_autoLoadDatabase != 0));
    Line(out, "  Multi-user database access          : %s\r\n", EnabledDisabled(s.m_multiUserAccess != 0));
    Line(out, "  Automatic database file backup      : %s\r\n", EnabledDisabled(s.m_autoBackup != 0));
    // The backup directory is listed, indented, only when automatic backup is on.
    if (s.m_autoBackup != 0) Line(out, "    Backup directory = %s\r\n", frame.GetBackupDirectory().c_str());
    Line(out, "  Use POS code in search window?      : %s\r\n", YesNo(s.m_posCodeInSearch != 0));
    Line(out, "  Use Dept & Group in search window?  : %s\r\n", YesNo(s.m_deptGroupInSearch != 0));
    Line(out, "  Show comms status dialog at startup?: %s\r\n", YesNo(s.m_commsStatusAtStartup != 0));
    Line(out, "  Bypass bug in printer driver?       : %s\r\n", YesNo(s.m_printerDriverBypass != 0));
    Line(out, "  Different dec. pt. for unit/fixed price?: %s\r\n", YesNo(s.m_unitFixedPriceDecimal != 0));
    Line(out, "  Different dec. pt. for markdown percentage?: %s\r\n", YesNo(s.m_markdownPercentDecimal != 0));
}

void PrintReportSettings(std::string& out, const CGeneralSetup& s)
{
    out += "\r\nReport Settings:\r\n";
    // The font size line ends in an extra CR LF, which leaves a blank line before the day and
    // retention lines.
    Line(out, "  Report font size                    : %hd points\r\n\r\n", static_cast<short>(s.m_reportFontSize));
    // The range is checked before 1u is subtracted, so a stored 0 cannot wrap to a huge index; a 0
    // or anything above 7 prints no start day line.
    if (s.m_startDayOfWeek >= 1 && s.m_startDayOfWeek <= 7)
        Line(out, "  Start day of week                   : %s\r\n", NameOf(kDayNames, s.m_startDayOfWeek - 1u).c_str());
    Line(out, "  Save PLU prod. for                  : %hd days\r\n", static_cast<short>(s.m_keepPluDays));
    Line(out, "  Save hourly prod. for               : %hd days\r\n", static_cast<short>(s.m_keepHourlyDays));
    Line(out, "  Save operator prod. for             : %hd days\r\n", static_cast<short>(s.m_keepOperatorDays));
    Line(out, "  Save rewrap prod. for               : %hd days\r\n", static_cast<short>(s.m_keepRewrapDays));
    Line(out, "  Save next day prod. for             : %hd days\r\n", static_cast<short>(s.m_keepNextDayDays));
}

// Takes the frame because the zone names, the zone field list and the zone table are held there,
// not in the general setup.
void PrintPriceZones(std::string& out, const CMainFrame& frame)
{
    const CGeneralSetup& s = frame.GetGeneralSetup();
    out += "Price Zone Settings:\r\n";
    // Bit 0 is tested first and wins, so a mode of 3 prints Disabled and 2 prints Head office;
    // with neither bit set, the local store line names its zone only when the zone list defines
    // m_localPriceZone.
    if ((s.m_priceZoneMode & 1) != 0)
        out += "  Price zone mode:  Disabled\r\n";
    else if ((s.m_priceZoneMode & 2) != 0)
        out += "  Price zone mode:  Head office\r\n";
    else if (frame.PriceZones().IsDefined(s.m_localPriceZone))
        Line(out, "  Price zone mode:  Local store (Zone = %s)\r\n", frame.PriceZones().GetName(s.m_localPriceZone).c_str());
    else
        out += "  Price zone mode:  Local store\r\n";
    // Each field is a message id, and its text, not the number, is printed; the subheading appears
    // only when at least one field is set.
    const std::span<const std::uint16_t> fields = frame.GetPriceZoneFields();
    if (!fields.empty()) {
        out += "  Price Zone Fields:\r\n";
        for (const std::uint16_t field : fields) {
            out += "    ";
            out += GetMessageText(field);
            out += "\r\n";
        }
    }
    frame.PriceZones().Print(out);
    out += "\r\n";
}

void PrintDataSaveSettings(std::string& out, const CGeneralSetup& s)
{
    out += "\r\nData Save Settings:\r\n";
    Line(out, "  Hide Data Save function?            : %s\r\n", YesNo(s.m_hideDataSave != 0));
    Line(out, "  Display options when opening file?  : %s\r\n", YesNo(s.m_dataSaveShowOptions != 0));
    // Only modes 0 and 1 have their own text. Any other value counts as adding to the current
    // database, and only that case adds the overwrite line.
    switch (s.m_dataSaveOpenMode) {
    case 0: out += "  Data Save file open mode            : Open file but don't import\r\n"; break;
    case 1: out += "  Data Save file open mode            : Import into new database\r\n"; break;
    default:
        out += "  Data Save file open mode            : Import, add to current database\r\n";
        Line(out, "  Overwrite existing records?         : %s\r\n", YesNo(s.m_overwriteExisting != 0));
        break;
    }
}

void PrintLabelSizes(std::string& out, const CGeneralSetup& s)
{
    out += "\r\nLabel Size Settings:\r\n";
    out += "  From PLU  To PLU   Label Width  Desc. Length\r\n";
    // The loop is sized by m_labelFromPlu, and the to-PLU, width and length arrays are read at the
    // same index, so each must be at least as long.
    for (std::size_t i = 0; i < s.m_labelFromPlu.size(); ++i)
        Line(out, "    %8d  %8d        %6hd        %6hd\r\n", static_cast<int>(s.m_labelFromPlu[i]),
             static_cast<int>(s.m_labelToPlu[i]), static_cast<short>(s.m_labelWidths[i]),
             static_cast<short>(s.m_descLengths[i]));
    Line(out, "  Desc. text line spacing             : %hd dots\r\n", static_cast<short>(s.m_lineSpacing));
    Line(out, "  60mm label width (dots)             : %hd dots\r\n", static_cast<short>(s.m_labelWidth60mmDots));
}

void PrintPluProfile(std::string& out, const CPluRangeList& ranges)
{
    // An empty range list prints nothing, not even its heading or the closing blank line.
    if (ranges.GetCount() == 0) return;
    out += "PLU Profile:\r\n";
    out += "        From      To  Comment\r\n";
    for (std::size_t i = 0; i < ranges.GetCount(); ++i) {
        const CPluRange& range = ranges.GetAt(i);
        Line(out, "    %8d  %8d  %s\r\n", static_cast<int>(range.m_from), static_cast<int>(range.m_to),
             range.m_comment.c_str());
    }
    out += "\r\n";
}

// The title carries its own CR LF, so the column header goes on the next line, followed by one row
// per map entry.
void PrintFieldSet(std::string& out, const char* title, const CLabPropMap& fields)
{
    out += title;
    out += "                 Name   Display  Print  Width\r\n";
    // The key is not printed, and rows come in the map's own iteration order; each value is
    // dereferenced, so no entry may be null.
    for (const auto& [key, field] : fields)
        Line(out, "  %20s     %3s    %3s   %4hd\r\n", field->m_name.c_str(), YesNo(field->m_display != 0),
             YesNo(field->m_print != 0), static_cast<short>(field->m_width));
    out += "\r\n";
}

}  // namespace

// Builds the whole list in memory: a heading with the date, the setup's sections in a fixed order,
// then the lists that each object prints for itself.
std::string BuildSetupList(const CMainFrame& frame)
{
    const CGeneralSetup& s = frame.GetGeneralSetup();
    std::string out;
    Line(out, "        --- Varnel Setup Data ---        %s\r\n",
         FormatDateTime(ToLocalParts(frame.Clock().WallNow())).c_str());
    PrintGeneralSettings(out, frame);
    PrintReportSettings(out, s);
    // The event log prints its own settings from the same general setup, between the report and
    // price zone sections.
    frame.EventLog().PrintSettings(out, s);
    PrintPriceZones(out, frame);
    PrintDataSaveSettings(out, s);
    PrintLabelSizes(out, s);
    out += "\r\nRUX Settings:\r\n";
    Line(out, "  Single store operation?             : %s\r\n", YesNo(s.m_singleStoreOperation != 0));
    Line(out, "  Scale supports 2-color printing     : %s\r\n", YesNo(s.m_twoColourPrinting != 0));
    out += "\r\n\r\n";
    frame.Links().WriteSetupReport(out, s);
    // Department codes are printed only while m_noDeptGroupSearchFamily10 is zero.
    if (s.m_noDeptGroupSearchFamily10 == 0) frame.DeptCodes().Print(out);
    frame.Access().m_users.Print(out, frame.PriceZones());
    frame.Departments().Print(out);
    PrintPluProfile(out, frame.Access().m_activePluRanges);
    // Each definition list appends its own block and adds nothing when it is empty, so an unbuilt
    // one adds nothing.
    frame.TextImports().Print(out);
    frame.TextExports().Print(out);
    frame.DbImports().Print(out);
    PrintFieldSet(out, "PLU Fields:\r\n", frame.GetFieldDefMap(FieldDefMap::Plu));
    PrintFieldSet(out, "Production Report Fields:\r\n", frame.GetFieldDefMap(FieldDefMap::Production));
    // The two further field sets are printed only when the default family is 9; the PLU and
    // production sets are always printed.
    if (s.m_defaultScaleFamily == 9) {
        PrintFieldSet(out, "PLU Fields (RUX):\r\n", frame.GetFieldDefMap(FieldDefMap::Plu2));
        PrintFieldSet(out, "RUX Price Fields:\r\n", frame.GetFieldDefMap(FieldDefMap::RuxPrice));
    }
    frame.Operators().Print(out);
    return out;
}

// Builds the list, writes it to the text file the user chooses, then offers to open it. It answers
// false only when the chooser is cancelled or the write fails.
bool OnOutputSetupList(FrameCommandSite& site)
{
    const auto path = AskFileName(ExtensionChooser(FileRequest::Kind::Save, "Output Setup List", "txt",
                                                   "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||"));
    if (!path) return false;
    const std::string text = BuildSetupList(site.frame);
    // The whole list is built before the file is touched, and the lambda writes it in one
    // WriteBytes call whose result decides `written`.
    const auto written = ReplaceFile(site.frame.FileSystem(), *path,
                                     [&text](IFile& file) { return WriteBytes(file, text.data(), text.size()); });
    // A failed write shows the general file open message and skips the viewer.
    if (!written) {
        ShowMessage(kMsgFileOpenError);
        return false;
    }
    // Any answer but No opens the viewer; if the viewer fails, its error text is shown, yet the
    // command still answers true because the file was written.
    if (ShowMessage(kViewSetupList, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::No)
        if (const Result<void> shown = OpenInTextViewer(*path); !shown) (void)ShowMessageText(shown.GetError().message);
    return true;
}

}  // namespace varnel
