/*
 * Reads a host file's nutrition lines in fixed columns and gathers them per PLU. Read parses one
 * line into a nutrient of the current PLU's panel. When a line names a different PLU, Read first
 * calls Close, which stores the gathered panel through the run and links the PLU row to it. The
 * last PLU's panel stays gathered until Close is called.
 */
#include "tools/HostNutrition.h"

#include "app/AppMessages.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreFailure.h"
#include "tools/HostColumns.h"
#include "tools/HostImportRun.h"

#include <array>

namespace varnel {
namespace {

constexpr std::size_t kValueChars = 5;

enum class NutritionColumn { Plu, Row, PerServe, UnitServe, Per100, Unit100 };

constexpr std::array<HostColumn<NutritionColumn>, 6> kColumns{{
    {1, 6, NutritionColumn::Plu, HostRule::Number},
    {11, 2, NutritionColumn::Row, HostRule::Number},
    {13, 6, NutritionColumn::PerServe, HostRule::Text},
    {19, 2, NutritionColumn::UnitServe, HostRule::Text},
    {21, 6, NutritionColumn::Per100, HostRule::Text},
    {27, 2, NutritionColumn::Unit100, HostRule::Text},
}};

}  // namespace

std::optional<std::uint8_t> ReadHostNutrientUnit(std::string_view unit)
{
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    // A blank unit counts as grams, like "g", and returns 1; "mg" returns 0; any other unit fails
    // the line.
    if (unit.empty() || unit == "g") return 1;
    if (unit == "mg") return 0;
    return std::nullopt;
}

std::string HostNutrientValue(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Only the first kValueChars characters after leading spaces are kept: "  12.345" becomes
    // "12.34".
    return std::string(text.substr(0, kValueChars));
}

MessageId HostNutritionRows::Read(std::string_view line)
{
    std::optional<std::uint32_t> plu;
    std::size_t nutrient = 0;
    PanelNutrient value;
    const bool read = ReadHostColumns(line, kColumns, [&](const HostColumn<NutritionColumn>& column,
                                                                     const std::optional<HostValue>& field) {
        if (!field) return false;
        switch (column.target) {
        case NutritionColumn::Plu: plu = static_cast<std::uint32_t>(field->number); break;
        case NutritionColumn::Row:
            // Row numbers run from 1 to the size of kHostNutrientOrder; row 1 maps to entry 0,
            // which gives the nutrient's slot.
            if (field->number < 1 || field->number > static_cast<long long>(kHostNutrientOrder.size())) return false;
            nutrient = kHostNutrientOrder[static_cast<std::size_t>(field->number - 1)];
            break;
        case NutritionColumn::PerServe: value.perServe = HostNutrientValue(field->text); break;
        case NutritionColumn::Per100: value.per100 = HostNutrientValue(field->text); break;
        case NutritionColumn::UnitServe:
        case NutritionColumn::Unit100: {
            const std::optional<std::uint8_t> unit = ReadHostNutrientUnit(field->text);
            if (!unit) return false;
            (column.target == NutritionColumn::UnitServe ? value.unitServe : value.unit100) = *unit;
            break;
        }
        }
        return true;
    });
    if (!read || !plu) return kMsgUnrecognizedFormat;
    // If storing the previous PLU fails, Read returns that failure and the new line is not kept.
    if (m_plu && *m_plu != *plu) {
        if (const MessageId result = Close(); result != 0) return result;
    }
    if (!m_plu) {
        m_plu = *plu;
        // A new PLU starts from the panel record's defaults, so nutrients without a line keep
        // those defaults; a repeated row for the same PLU overwrites the earlier value.
        m_values = CNutrPanelRec().GetValues();
        m_values.plu = *plu;
    }
    m_values.nutrients[nutrient] = value;
    return 0;
}

MessageId HostNutritionRows::Close()
{
    // Requires a gathered PLU; m_plu is cleared before storing, so a failed store is not attempted
    // again by a later Close.
    const std::uint32_t plu = *m_plu;
    m_plu.reset();
    if (const MessageId stored = m_run.StoreNutrition(plu, m_values); stored != 0) return stored;
    auto* pluRow = dynamic_cast<CPluDefRec*>(m_run.Plus().GetRecord(plu));
    // A nutrition record whose PLU has no row, or whose PLU the rules refuse, is left unlinked and
    // counts as success.
    if (pluRow == nullptr || !m_run.Plus().CheckPluAllowed(plu)) return 0;
    return m_run.RewritePlu(*pluRow, [plu](CPluDefRec& row) { HostImportRun::LinkNutrition(row, plu); })
               ? 0
               : kMsgDatabaseError;
}

}  // namespace varnel
