// "Text File Export Settings": a definition's settings edited on a copy. Template 211 (`named`) shows
// the name and the file choice, as the list's editor; template 214 shows neither, for a definition
// made for one run.
//
//   controls    format (1333), column headers (1334), description text format (1270), price zone
//               (1432) with the zone combo (1397: "Use Defaults" for zone 0, then the site's zones in
//               zone order), scale names (1473), each scale (1471), POS code (1472), data type (1273),
//               "Specify Fields..." (1063, PLUs only); named also: name (1004), "Specify File" (1329)
//               or "Display File Save As dialog at run time" (1330), "&Select File..." (1331) with
//               the path shortened to 40 characters (1332), both off with the run-time choice.
//   data types  PLUs (2), price changes (14) and PLU production (18) always; the others where the
//               site uses them; each by its caption, in type order.
//   fields      "Specify Fields...": the PLU fields to export ("Field Setup", only the site's defined
//               fields, the PLU number always), then their order ("Set Field Sequence"), which first
//               loses the fields no longer chosen and gains the new ones by field number.
//   OK          named: only for a user who may update the setup (61328 otherwise, nothing taken back).
#pragma once

#include "db/site/TextRules.h"
#include "tools/TextExport.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

class FieldSelectionForm;
class ISiteRules;
class SetFieldSequenceForm;

class IExportFieldsUi {
public:
    // Each shows its dialog over the form; true when it closed with OK.
    virtual bool RunFieldSelection(FieldSelectionForm& form) = 0;
    virtual bool RunFieldSequence(SetFieldSequenceForm& form) = 0;

protected:
    ~IExportFieldsUi() = default;
};

class TextExportSettingsForm {
public:
    static constexpr std::size_t kPathWidth = 40;

    struct Site {
        const ISiteRules& rights;
        CharRule chars;
        std::vector<std::pair<std::uint16_t, std::string>> zones;  // id and name, in id order
        std::vector<std::uint16_t> offeredTypes;                   // in type order
    };

    TextExportSettingsForm(const CTextExport& definition, bool named, Site site);

    bool IsNamed() const { return m_named; }
    static std::vector<std::string> FormatTexts();
    static std::vector<std::string> DescFormatTexts();
    std::vector<std::string> ZoneTexts() const;
    std::vector<std::string> TypeTexts() const;

    // The controls' values.
    std::string m_name;
    bool m_selectAtRunTime = true;
    int m_format = 0;
    bool m_headers = true;
    int m_descFormat = 0;
    bool m_includeZone = false;
    int m_zoneRow = 0;
    bool m_scaleNames = false;
    bool m_eachScale = true;
    bool m_posCode = false;
    int m_typeRow = 0;

    bool IsFileChoiceEnabled() const { return m_named && !m_selectAtRunTime; }
    bool IsZoneComboEnabled() const { return m_includeZone; }
    bool IsSpecifyFieldsEnabled() const;
    // The chosen path as the dialog shows it.
    std::string GetFileText() const;
    // "&Select File..." or, once a file is set, "&Change File...".
    std::string GetFileButtonText() const;
    // "&Select File...": a Save As dialog on the current path (or "*.txt"); true when a file was chosen.
    bool ChooseFile();
    // "Specify Fields...": a Cancel of the selection changes nothing; one of the sequence keeps the
    // selection and the sequence as matched to it.
    void SpecifyFields(IExportFieldsUi& ui);

    // OK: false keeps the dialog open with nothing taken.
    bool Accept();
    // The settings as accepted, with the field choice as specified.
    const CTextExport& GetResult() const { return m_result; }

private:
    std::uint16_t SelectedType() const;

    bool m_named;
    Site m_site;
    CTextExport m_result;
};

}  // namespace varnel
