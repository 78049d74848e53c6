/*
 * Maps the standard and panel nutrition values to and from a row's columns, and declares those
 * columns to a database table. Each layout has one EachColumn list pairing every member with its
 * column, and ReadValues and WriteValues both walk it, so an entry added there is both read and
 * written. AddNutritionColumns names the same columns separately and has to be kept in step with
 * the lists by hand. The custom-nutrition field numbers reach energy, calories and the percents
 * through GetField and SetField on values, and through GetFieldValue on a row.
 */
#include "scaledata/NutritionRows.h"

#include "db/store/ObjDBTable.h"

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>

namespace varnel {
namespace {

using namespace nutrition_columns;

// The unit flag value meaning milligrams.
constexpr std::uint8_t kMilligrams = 0;

// The const qualifier is removed so that the const values WriteValues passes select the same
// overload as the mutable values ReadValues fills.
template <class Values>
concept Standard = std::same_as<std::remove_const_t<Values>, StandardNutrition>;
template <class Values>
concept Panel = std::same_as<std::remove_const_t<Values>, PanelNutrition>;

// Each value of a layout beside its column, in one list that both reading and writing walk: `each`
// takes the column and the member.
template <Standard Values, class Each>
void EachColumn(Values& values, Each each)
{
    each(kPluNo, values.plu);
    each(kServeSize, values.serveSize);
    each(kServeCont, values.serveCont);
    each(kServeGram, values.serveGram);
    each(kServeOz, values.serveOz);
    each(kCalories, values.calories);
    each(kFatCalories, values.fatCalories);
    // Per nutrient i there are three columns (content text, percent and unit byte), each offset by
    // i from its base column.
    for (std::size_t i = 0; i < kNutrients; ++i) {
        auto& nutrient = values.nutrients[i];
        each(TextAt(kContent, i), nutrient.content);
        each(ShortAt(kPercent, i), nutrient.percent);
        each(ByteAt(kUnit, i), nutrient.unit);
    }
    // Energy in kilojoules comes last in the list.
    each(kEnergyKj, values.energyKj);
}

template <Panel Values, class Each>
void EachColumn(Values& values, Each each)
{
    each(kPluNo, values.plu);
    each(kServeSize, values.serveSize);
    each(kServeCont, values.serveCont);
    each(kExtra1, values.extra1);
    each(kExtra2, values.extra2);
    // Per nutrient i there are four columns: the per-serve and per-100 g texts and their two unit
    // bytes.
    for (std::size_t i = 0; i < kNutrients; ++i) {
        auto& nutrient = values.nutrients[i];
        each(TextAt(kPerServe, i), nutrient.perServe);
        each(TextAt(kPer100, i), nutrient.per100);
        each(ByteAt(kUnitServe, i), nutrient.unitServe);
        each(ByteAt(kUnit100, i), nutrient.unit100);
    }
}

template <class Values>
Values ReadValues(const CScaleDataRow& row)
{
    Values values;
    EachColumn(values, [&row](auto column, auto& member) {
        // Each column's value is cast to the member's own type.
        member = static_cast<std::remove_reference_t<decltype(member)>>(row.Get(column));
    });
    return values;
}

// Texts are cut to their columns.
template <class Values>
void WriteValues(CScaleDataRow& row, const Values& values)
{
    // Row.Set is chosen by the column type, and texts are cut to their columns' widths.
    EachColumn(values, [&row](auto column, const auto& member) { row.Set(column, member); });
}

// The column of a custom-nutrition field; none for any other number.
std::optional<ShortColumn> CustomFieldColumn(std::uint16_t fieldNo)
{
    if (fieldNo == StandardNutrition::kEnergyKjField) return kEnergyKj;
    if (fieldNo == StandardNutrition::kCaloriesField) return kCalories;
    // A percent field maps to the percent column of nutrient `fieldNo - kFirstPercentField`.
    if (fieldNo >= StandardNutrition::kFirstPercentField && fieldNo <= StandardNutrition::kLastPercentField)
        return Percent(fieldNo - StandardNutrition::kFirstPercentField);
    return std::nullopt;
}

}  // namespace

std::int32_t StandardNutrition::GetField(std::uint16_t fieldNo) const
{
    if (fieldNo == kEnergyKjField) return energyKj;
    if (fieldNo == kCaloriesField) return calories;
    if (fieldNo >= kFirstPercentField && fieldNo <= kLastPercentField) return nutrients[fieldNo - kFirstPercentField].percent;
    // An unknown field gives 0, the same as a stored 0.
    return 0;
}

bool StandardNutrition::SetField(std::uint16_t fieldNo, std::int32_t value)
{
    // The value is cut to 16 bits: 70000 stores 4464, and -1 stores 65535.
    const auto narrow = static_cast<std::uint16_t>(value);
    if (fieldNo == kEnergyKjField)
        energyKj = narrow;
    else if (fieldNo == kCaloriesField)
        calories = narrow;
    else if (fieldNo >= kFirstPercentField && fieldNo <= kLastPercentField)
        nutrients[fieldNo - kFirstPercentField].percent = narrow;
    else
        return false;
    return true;
}

CNutritionRec::CNutritionRec()
{
    StandardNutrition values;
    // Each content starts as "0", and the third and fourth nutrients start in milligrams; every
    // other value keeps StandardNutrition's default.
    for (StandardNutrient& nutrient : values.nutrients) nutrient.content = "0";
    values.nutrients[2].unit = kMilligrams;
    values.nutrients[3].unit = kMilligrams;
    SetValues(values);
}

StandardNutrition CNutritionRec::GetValues() const { return ReadValues<StandardNutrition>(*this); }

std::int32_t CNutritionRec::GetFieldValue(std::uint16_t fieldNo) const
{
    const std::optional<ShortColumn> column = CustomFieldColumn(fieldNo);
    // A field with no column gives 0.
    return column ? Get(*column) : 0;
}
void CNutritionRec::SetValues(const StandardNutrition& values) { WriteValues(*this, values); }

// Writing the default values makes every panel column hold them from the start.
CNutrPanelRec::CNutrPanelRec() { SetValues({}); }

PanelNutrition CNutrPanelRec::GetValues() const { return ReadValues<PanelNutrition>(*this); }
void CNutrPanelRec::SetValues(const PanelNutrition& values) { WriteValues(*this, values); }

void AddNutritionColumns(CObjDBTable& table, bool panel)
{
    const auto text = [&](std::string name, TextColumn c) { table.AddField(std::move(name), DaoText, c.size, c.offset, 0); };
    const auto number = [&](std::string name, std::uint16_t type, std::uint16_t size, std::uint16_t offset) {
        table.AddField(std::move(name), type, size, offset, 0);
    };
    // The key is declared at the key offset, separately from the columns the values map.
    table.AddField("Nutrition_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0);
    number("Plu_No", DaoLong, 4, kPluNo.offset);
    text("ServeSize", kServeSize);
    text("ServeCont", kServeCont);
    // Panel tables stop after their own columns and get none of the standard ones.
    if (panel) {
        text("Extra1", kExtra1);
        text("Extra2", kExtra2);
        for (std::size_t i = 0; i < kNutrients; ++i) {
            const std::string n = std::to_string(i + 1);
            text("PerServe" + n, TextAt(kPerServe, i));
            text("Per100_" + n, TextAt(kPer100, i));
            // Each flag's column takes the byte after it as its high byte.
            number("UnitServe" + n, DaoShort, 2, ByteAt(kUnitServe, i).offset);
            number("Unit100_" + n, DaoShort, 2, ByteAt(kUnit100, i).offset);
        }
        return;
    }
    // The numeric standard columns are declared as two-byte shorts, each unit byte included.
    number("ServeGram", DaoShort, 2, kServeGram.offset);
    number("ServeOz", DaoShort, 2, kServeOz.offset);
    number("Calories", DaoShort, 2, kCalories.offset);
    number("FatCalories", DaoShort, 2, kFatCalories.offset);
    for (std::size_t i = 0; i < kNutrients; ++i) {
        const std::string n = std::to_string(i + 1);
        text("Content" + n, TextAt(kContent, i));
        number("Percent" + n, DaoShort, 2, ShortAt(kPercent, i).offset);
        number("Unit" + n, DaoShort, 2, ByteAt(kUnit, i).offset);
    }
    number("EnergyKj", DaoShort, 2, kEnergyKj.offset);
}

}  // namespace varnel
