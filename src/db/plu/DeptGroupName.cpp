/*
 * Gives the name a department or group code is shown under. When the general setup asks for names
 * by text, the name is the description text of the record with that code in table `tableNo`,
 * without its line font code. Otherwise, or when no such text is found, the name is the table's
 * data-type caption followed by the code.
 */
#include "db/plu/DeptGroupName.h"

#include "db/plu/DBComTb.h"
#include "db/site/GeneralSetup.h"
#include "db/store/ObjDatabase.h"
#include "db/text/DisplayText.h"
#include "platform/TextFormat.h"

namespace varnel {
namespace {

constexpr std::size_t kLineCodeBytes = 3;  // ESC 'C' and the font code

std::optional<std::string_view> TextOfCode(const CObjDatabase& database, std::uint16_t tableNo, std::uint16_t code)
{
    // A table that is not a CDBComTb, or a code with no record, gives no text.
    const auto* table = dynamic_cast<const CDBComTb*>(database.GetTable(tableNo));
    const CDBRecord* record = table ? table->FindRecord(code) : nullptr;
    return record ? table->GetDescText(*record) : std::nullopt;
}

}  // namespace

std::string GetDeptGroupName(const CGeneralSetup& setup, const CObjDatabase& database, std::uint16_t tableNo,
                             std::uint16_t code)
{
    if (setup.m_deptGroupByText != 0) {
        const std::optional<std::string_view> text = TextOfCode(database, tableNo, code);
        // The text is used only when it opens with ESC 'C' and its font byte. Those three bytes
        // are cut off; a shorter text, or one without that opening, falls back to the caption.
        if (text && text->size() >= kLineCodeBytes && (*text)[0] == '\x1B' && (*text)[1] == 'C')
            return std::string(text->substr(kLineCodeBytes));
    }
    return std::string(GetDataTypeCaption(tableNo)) + FormatText(" %d", int{code});
}

}  // namespace varnel
