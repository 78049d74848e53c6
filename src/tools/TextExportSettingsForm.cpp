/*
 * Holds a copy of a text export definition together with the dialog's control values taken from
 * it. The constructor clamps the indexes and turns the definition's zone and data type into combo
 * rows, and the text methods fill the combos. ChooseFile and SpecifyFields write the path and the
 * field choice straight into the copy. Accept then copies the control values into that same copy,
 * turning rows back into ids, so GetResult holds both kinds of change.
 */
#include "tools/TextExportSettingsForm.h"

#include "db/site/FieldDefSet.h"
#include "db/text/DisplayText.h"
#include "db/text/PathText.h"
#include "platform/UserPrompt.h"
#include "pluedit/SetFieldSequenceForm.h"
#include "settings/FieldSelectionForm.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"
#include "tools/ExportFieldChoice.h"

#include <algorithm>

namespace varnel {
namespace {

// Data type number of PLUs, the only type for which "Specify Fields..." is enabled.
constexpr std::uint16_t kPluType = 2;

// Row of the first element equal to value. A value not in the list gives row 0, so the combo shows
// its first entry: with list {2, 14, 18}, value 18 gives row 2 and value 7 gives row 0.
template <class List, class Value>
int RowOf(const List& list, const Value& value)
{
    const auto found = std::ranges::find(list, value);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

}  // namespace

// Each 0/1 word of the definition becomes a bool control value. m_result keeps the whole
// definition, so what the controls do not show, such as the path and the field choice, carries
// into the result.
TextExportSettingsForm::TextExportSettingsForm(const CTextExport& definition, bool named, Site site)
    : m_name(definition.m_name), m_selectAtRunTime(definition.m_selectAtRunTime != 0), m_format(definition.m_format),
      m_headers(definition.m_outputHeaders != 0), m_descFormat(definition.m_descFormat),
      m_includeZone(definition.m_includePriceZone != 0), m_scaleNames(definition.m_scaleNames != 0),
      m_eachScale(definition.m_eachScale != 0), m_posCode(definition.m_usePosCode != 0), m_named(named),
      m_site(std::move(site)), m_result(definition)
{
    // A stored format outside the three texts is pulled into range, so the combo always has a row:
    // 5 becomes 2, and -1 becomes 0.
    m_format = std::clamp(m_format, 0, static_cast<int>(FormatTexts().size()) - 1);
    m_descFormat = std::clamp(m_descFormat, 0, 1);
    const auto zone =
        std::ranges::find(m_site.zones, definition.m_priceZone, &std::pair<std::uint16_t, std::string>::first);
    // Zone rows are one past the zone's index because row 0 is "Use Defaults". A zone id not among
    // the site's zones, zone 0 included, selects that row.
    m_zoneRow = zone == m_site.zones.end() ? 0 : static_cast<int>(zone - m_site.zones.begin()) + 1;
    // A data type the site does not offer shows as the first offered type, and Accept stores
    // whatever SelectedType reads back.
    m_typeRow = RowOf(m_site.offeredTypes, definition.m_dataType);
}

std::vector<std::string> TextExportSettingsForm::FormatTexts()
{
    return {"Comma-delimited", "Tab-delimited", "SE Asia format"};
}

std::vector<std::string> TextExportSettingsForm::DescFormatTexts() { return {"Norvik format", "Line by line"}; }

// Row 0 stands for zone 0 and row n for m_site.zones[n-1], the mapping Accept reverses.
std::vector<std::string> TextExportSettingsForm::ZoneTexts() const
{
    std::vector<std::string> texts = {"Use Defaults"};
    for (const auto& [id, name] : m_site.zones) texts.push_back(name);
    return texts;
}

std::vector<std::string> TextExportSettingsForm::TypeTexts() const
{
    std::vector<std::string> texts;
    for (const std::uint16_t type : m_site.offeredTypes) texts.push_back(GetDataTypeName(type));
    return texts;
}

// A row past the list, as when the site offers no types, keeps the definition's own type.
std::uint16_t TextExportSettingsForm::SelectedType() const
{
    const auto row = static_cast<std::size_t>(m_typeRow);
    return row < m_site.offeredTypes.size() ? m_site.offeredTypes[row] : m_result.m_dataType;
}

bool TextExportSettingsForm::IsSpecifyFieldsEnabled() const { return SelectedType() == kPluType; }

std::string TextExportSettingsForm::GetFileText() const
{
    return AbbreviatePath(m_result.m_filePath, kPathWidth, m_site.chars);
}

std::string TextExportSettingsForm::GetFileButtonText() const
{
    return m_result.m_filePath.empty() ? "&Select File..." : "&Change File...";
}

bool TextExportSettingsForm::ChooseFile()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = "Select Export File";
    request.defaultExtension = "txt";
    // Without a stored path the dialog opens on the "*.txt" pattern, otherwise on the current
    // path.
    request.fileName = m_result.m_filePath.empty() ? "*.txt" : m_result.m_filePath;
    request.filter = CTextExport::kFileFilter;
    const std::optional<std::string> chosen = AskFileName(request);
    // A cancelled dialog keeps the old path and the old button text.
    if (!chosen) return false;
    m_result.m_filePath = *chosen;
    return true;
}

void TextExportSettingsForm::SpecifyFields(IExportFieldsUi& ui)
{
    const FieldDefSet definitions(m_site.rights);
    const CLabPropMap& pluFields = definitions.Map(FieldDefMap::Plu);
    // The selection is edited on a copy, so a cancelled field dialog leaves m_result's fields
    // untouched.
    std::vector<std::uint16_t> selected = m_result.m_selectedFields;
    PrepareFieldSelection(selected);
    FieldSelectionForm selection = FieldSelectionForm::ForTextExport(selected, pluFields);
    if (!ui.RunFieldSelection(selection)) return;
    m_result.m_selectedFields = selection.GetFlags();
    // The sequence is matched to the new selection before it is shown, and it stays matched even
    // when the sequence dialog is cancelled.
    MatchFieldSequence(m_result.m_fieldSequence, m_result.m_selectedFields, pluFields);
    SetFieldSequenceForm sequence(m_result.m_fieldSequence, definitions);
    if (ui.RunFieldSequence(sequence)) m_result.m_fieldSequence = sequence.GetFields();
}

bool TextExportSettingsForm::Accept()
{
    // A named export is a setting of the site, as the text and database imports' are.
    if (m_named && !CheckUserPermission(m_site.rights, kSetupTable, AccessUpdate, true)) return false;
    m_result.m_name = m_name;
    // An unnamed form does not show the run-time choice, so the definition's own value is kept.
    if (m_named) m_result.m_selectAtRunTime = m_selectAtRunTime ? 1 : 0;
    m_result.m_format = static_cast<std::uint16_t>(m_format);
    m_result.m_outputHeaders = m_headers ? 1 : 0;
    m_result.m_descFormat = static_cast<std::uint16_t>(m_descFormat);
    m_result.m_includePriceZone = m_includeZone ? 1 : 0;
    const auto zoneRow = static_cast<std::size_t>(m_zoneRow);
    // A zone row turns back into a zone id: row 0, or a row past the list, gives zone 0, and row 2
    // gives m_site.zones[1].first.
    m_result.m_priceZone = zoneRow > 0 && zoneRow <= m_site.zones.size() ? m_site.zones[zoneRow - 1].first : 0;
    m_result.m_scaleNames = m_scaleNames ? 1 : 0;
    m_result.m_eachScale = m_eachScale ? 1 : 0;
    m_result.m_usePosCode = m_posCode ? 1 : 0;
    m_result.m_dataType = SelectedType();
    return true;
}

}  // namespace varnel
