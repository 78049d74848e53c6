/*
 * Loads a text-import definition into plain control values for a settings dialog. List choices are
 * clamped to the rows each list offers. Accept writes the values back into m_result, a copy of the
 * definition, so fields the form does not show keep their values. ChooseFile is the exception: it
 * changes m_result's file name at once, before and without Accept.
 */
#include "tools/TextImportSettingsForm.h"

#include "db/text/DisplayText.h"
#include "db/text/PathText.h"
#include "platform/UserPrompt.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"

#include <algorithm>

namespace varnel {
namespace {

// Caps a stored choice at the last row of its list. For example, a value of 9 with 3 rows gives
// row 2.
int ClampedRow(std::uint16_t value, std::size_t rows)
{
    return std::min(static_cast<int>(value), static_cast<int>(rows) - 1);
}

}  // namespace

TextImportSettingsForm::TextImportSettingsForm(const CTextImport& definition, bool named, Site site)
    : m_name(definition.m_name), m_selectAtRunTime(definition.m_selectAtRunTime != 0),
      m_format(ClampedRow(definition.m_format, FormatTexts().size())),
      m_operation(ClampedRow(definition.m_operation, OperationTexts().size())),
      m_descFormat(ClampedRow(definition.m_descFormat, DescFormatTexts().size())),
      m_sendToScales(definition.m_sendToScales != 0), m_includesZone(definition.m_includesPriceZone != 0),
      m_posCode(definition.m_usePosCode != 0), m_autoAssign(definition.m_autoAssignByDept != 0),
      m_oldDescLines(definition.m_replaceBlankLines != 0), m_named(named), m_site(std::move(site)),
      m_result(definition)
{
    // A file type that is not offered selects row 0, so Accept then stores the first offered type.
    const auto type = std::ranges::find(m_site.offeredTypes, definition.m_fileType);
    m_typeRow = type == m_site.offeredTypes.end() ? 0 : static_cast<int>(type - m_site.offeredTypes.begin());
}

std::vector<std::string> TextImportSettingsForm::FormatTexts()
{
    return {"Comma-delimited", "Tab-delimited", "SE Asia format", "HV Smart format", "MIZU format", "FreshOwl format"};
}

std::vector<std::string> TextImportSettingsForm::OperationTexts() { return {"Additions", "Updates", "Deletions"}; }

std::vector<std::string> TextImportSettingsForm::DescFormatTexts() { return {"Norvik format", "Line by line"}; }

std::vector<std::string> TextImportSettingsForm::TypeTexts() const
{
    std::vector<std::string> texts;
    for (const std::uint16_t type : m_site.offeredTypes) texts.push_back(GetDataTypeName(type));
    return texts;
}

std::string TextImportSettingsForm::GetFileText() const
{
    return AbbreviatePath(m_result.m_fileName, kPathWidth, m_site.chars);
}

std::string TextImportSettingsForm::GetFileButtonText() const
{
    return m_result.m_fileName.empty() ? "&Select File..." : "&Change File...";
}

bool TextImportSettingsForm::ChooseFile()
{
    const std::optional<std::string> chosen = AskImportFile(m_result.m_fileName);
    if (!chosen) return false;
    m_result.m_fileName = *chosen;
    return true;
}

bool TextImportSettingsForm::Accept()
{
    // A refused permission returns before anything is written into m_result.
    if (m_named && !CheckUserPermission(m_site.rights, kSetupTable, AccessUpdate, true)) return false;
    m_result.m_name = m_name;
    // An unnamed form keeps the definition's run-time choice as it was.
    if (m_named) m_result.m_selectAtRunTime = m_selectAtRunTime ? 1 : 0;
    m_result.m_format = static_cast<std::uint16_t>(m_format);
    m_result.m_operation = static_cast<std::uint16_t>(m_operation);
    m_result.m_descFormat = static_cast<std::uint16_t>(m_descFormat);
    // The bounds check leaves the file type unchanged when no types are offered.
    const auto typeRow = static_cast<std::size_t>(m_typeRow);
    if (typeRow < m_site.offeredTypes.size()) m_result.m_fileType = m_site.offeredTypes[typeRow];
    m_result.m_sendToScales = m_sendToScales ? 1 : 0;
    m_result.m_includesPriceZone = m_includesZone ? 1 : 0;
    m_result.m_usePosCode = m_posCode ? 1 : 0;
    m_result.m_autoAssignByDept = m_autoAssign ? 1 : 0;
    // Where the option is not shown the definition keeps what it had.
    if (m_site.offersOldDescLines) m_result.m_replaceBlankLines = m_oldDescLines ? 1 : 0;
    return true;
}

std::optional<std::string> AskImportFile(const std::string& current)
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = "Select Import File";
    request.defaultExtension = "txt";
    request.fileName = current.empty() ? "*.txt" : current;
    request.filter = CTextImport::kFileFilter;
    return AskFileName(request);
}

}  // namespace varnel
