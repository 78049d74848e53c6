#include "tools/HostNutrition.h"

#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "scaledata/NutritionTb.h"
#include "tools/HostColumns.h"
#include "tools/HostImportRun.h"

#include <array>

namespace varnel {
namespace {

constexpr MessageId kImportOperation = 20507;
constexpr std::size_t kValueChars = 5;

// The nutrient (its place in the nutrition row) of each row number from 1.
constexpr std::array<std::size_t, 9> kRowNutrients{12, 6, 0, 1, 4, 7, 3, 13, 14};

enum class NutritionColumn { Plu, Row, PerServe, UnitServe, Per100, Unit100 };

constexpr std::array<HostColumn<NutritionColumn>, 6> kColumns{{
    {1, 6, NutritionColumn::Plu, HostRule::Number},
    {11, 2, NutritionColumn::Row, HostRule::Number},
    {13, 6, NutritionColumn::PerServe, HostRule::Text},
    {19, 2, NutritionColumn::UnitServe, HostRule::Text},
    {21, 6, NutritionColumn::Per100, HostRule::Text},
    {27, 2, NutritionColumn::Unit100, HostRule::Text},
}};

// 1 grams, 0 milligrams; none for another unit.
std::optional<std::uint8_t> ReadUnit(std::string_view unit)
{
    if (unit.empty() || unit == "g") return 1;
    if (unit == "mg") return 0;
    return std::nullopt;
}

std::string ValueText(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(text.substr(0, kValueChars));
}

StandardNutrition AsStandard(const PanelNutrition& panel)
{
    StandardNutrition standard = CNutritionRec().GetValues();
    standard.plu = panel.plu;
    for (std::size_t n = 0; n < kNutrients; ++n) {
        if (panel.nutrients[n].perServe.empty()) continue;
        standard.nutrients[n].content = panel.nutrients[n].perServe;
        standard.nutrients[n].unit = panel.nutrients[n].unitServe;
    }
    return standard;
}

}  // namespace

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
            if (field->number < 1 || field->number > static_cast<long long>(kRowNutrients.size())) return false;
            nutrient = kRowNutrients[static_cast<std::size_t>(field->number - 1)];
            break;
        case NutritionColumn::PerServe: value.perServe = ValueText(field->text); break;
        case NutritionColumn::Per100: value.per100 = ValueText(field->text); break;
        case NutritionColumn::UnitServe:
        case NutritionColumn::Unit100: {
            const std::optional<std::uint8_t> unit = ReadUnit(ValueText(field->text));
            if (!unit) return false;
            (column.target == NutritionColumn::UnitServe ? value.unitServe : value.unit100) = *unit;
            break;
        }
        }
        return true;
    });
    if (!read || !plu) return HostImportRun::kBadFormat;
    if (m_plu && *m_plu != *plu) {
        if (const MessageId result = Close(); result != 0) return result;
    }
    if (!m_plu) {
        m_plu = *plu;
        m_values = CNutrPanelRec().GetValues();
        m_values.plu = *plu;
    }
    m_values.nutrients[nutrient] = value;
    return 0;
}

MessageId HostNutritionRows::Close()
{
    const std::uint32_t plu = *m_plu;
    m_plu.reset();
    auto* table = dynamic_cast<CNutritionTb*>(m_run.Document().GetCachedTable(CNutritionTb::kTableNo));
    if (table == nullptr) return HostImportRun::kDatabaseError;
    if (!table->IsKeyAllowed(plu) || !m_run.Plus().CheckPluAllowed(plu)) {
        m_run.Refuse();
        return 0;
    }
    const CObjDBTable::RowChange change(*table);
    CDBRecord* present = table->GetRecord(plu);
    std::unique_ptr<CDBRecord> made;
    if (present == nullptr) {
        made = table->CreateRecord(0);
        if (made == nullptr) return HostImportRun::kDatabaseError;
        made->InitNew(plu);
    }
    CDBRecord& row = present != nullptr ? *present : *made;
    if (auto* panel = dynamic_cast<CNutrPanelRec*>(&row)) panel->SetValues(m_values);
    else if (auto* standard = dynamic_cast<CNutritionRec*>(&row)) standard->SetValues(AsStandard(m_values));
    if (present != nullptr) {
        if (!table->UpdateRecord(present, CNutritionRowBase::kSize)) return HostImportRun::kDatabaseError;
        table->LogRecordUpdated(plu, kImportOperation, {}, true);
    } else {
        if (!table->AddRecord(plu, CNutritionRowBase::kSize, std::move(made))) return HostImportRun::kDatabaseError;
        table->LogRecordAdded(plu, kImportOperation, {}, true);
    }
    m_run.QueueSend(CNutritionTb::kTableNo, plu);
    auto* pluRow = dynamic_cast<CPluDefRec*>(m_run.Plus().GetRecord(plu));
    if (pluRow == nullptr) return 0;
    pluRow->Set(PluCol::NutritionID, static_cast<std::int32_t>(plu));
    return m_run.RewritePlu(*pluRow) ? 0 : HostImportRun::kDatabaseError;
}

}  // namespace varnel
