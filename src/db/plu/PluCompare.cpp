/*
 * Writes the compare result lines of one PLU that both the scale and the database hold.
 * PluDifferenceLines passes each line on to the results and puts the "does not match" line, and
 * the PLU's entry in the different list, before the first one. ComparePluWithScale walks the PLU
 * field definitions. Numeric fields are compared by value; of the other fields only the POS code
 * and the pack type are compared, as text.
 */
#include "db/plu/PluCompare.h"

#include "db/plu/DbMessages.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "platform/TextFormat.h"

namespace varnel {
namespace {

constexpr MessageId kMsgDoesNotMatch = 20554;
constexpr std::size_t kPosCodeDigits = 13;
constexpr std::size_t kPackTypeCompared = 3;

std::string RightAligned(std::string_view code)
{
    std::string aligned(code);
    // A code of 13 characters or more is kept as it is; "12345" becomes "0000000012345".
    if (aligned.size() < kPosCodeDigits) aligned.insert(0, kPosCodeDigits - aligned.size(), '0');
    return aligned;
}

}  // namespace

void PluDifferenceLines::Write(std::string_view line)
{
    if (!m_any) {
        // Only a PLU's first difference writes the heading and marks the PLU different. A PLU with
        // three differing fields gets one heading and three field lines.
        m_results.WriteLine(FormatMessage(kMsgDoesNotMatch, static_cast<unsigned long>(m_pluNumber)));
        m_results.AddDifferent(m_pluNumber);
    }
    m_any = true;
    m_results.WriteLine(line);
}

void PluDifferenceLines::Field(std::string_view name, std::int32_t scale, std::int32_t database)
{
    Write('"' + FormatMessage(kMsgFieldDiffers, std::string(name).c_str(), scale, database) + '"');
}

void PluDifferenceLines::Field(std::string_view name, std::string_view scale, std::string_view database)
{
    Write(FormatText("\"%s : Scale = %s DB = %s\"", std::string(name).c_str(), std::string(scale).c_str(),
                     std::string(database).c_str()));
}

bool ComparePluWithScale(PluDifferenceLines& lines, const CPluDefRec& scalePlu, const CPluDefRec& databasePlu,
                         const FieldDefSet& fields)
{
    bool differs = false;
    for (const CLabProp* definition : GetPluFieldDefs(fields)) {
        const std::uint16_t kind = GetPluFieldType(*definition);
        // Field types from FieldByte to FieldLong are compared as numbers. Every other type is
        // skipped unless it is the POS code or the pack type.
        if (kind >= FieldByte && kind <= FieldLong) {
            const std::int32_t scale = GetPluFieldValue(scalePlu, *definition);
            const std::int32_t database = GetPluFieldValue(databasePlu, *definition);
            if (scale == database) continue;
            lines.Field(definition->m_name, scale, database);
            differs = true;
            continue;
        }
        std::string scaleText;
        std::string databaseText;
        if (definition->m_fieldNo == plufield::kPosCode) {
            // The scale's code comes back right-aligned to 13 digits; the database's is compared at the
            // same width, or an unchanged PLU with a shorter code would always differ.
            scaleText = RightAligned(scalePlu.Get(PluCol::PosCode));
            databaseText = RightAligned(databasePlu.Get(PluCol::PosCode));
        } else if (definition->m_fieldNo == plufield::kPackType) {
            // Only the first 3 characters count, so "ABCD" and "ABCX" match. A shorter pack type
            // is compared whole.
            scaleText = scalePlu.Get(PluCol::PackType).substr(0, kPackTypeCompared);
            databaseText = databasePlu.Get(PluCol::PackType).substr(0, kPackTypeCompared);
        } else {
            continue;
        }
        if (scaleText == databaseText) continue;
        lines.Field(definition->m_name, scaleText, databaseText);
        differs = true;
    }
    return differs;
}

}  // namespace varnel
