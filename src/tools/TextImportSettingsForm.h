// "Text File Import Settings": a definition's settings edited on a copy. Named (the list's editor)
// it shows the name and the file choice; unnamed (a definition made for one run, or a schedule
// item's) neither.
//
//   controls    file format (1269), operation (1268), description text format (1270), the data the
//               file holds (1273: the site's types by caption, in type order), send to scales
//               (1377), price zone field (1432), bar code instead of PLU (1472), PLU No. by
//               department (1053), old description lines (1205, with its note 1206, only in the
//               markets whose hosts send blank lines); named also: name (1004), "Specify File"
//               (1329) or "Display File Open dialog at run time" (1330), "&Select File..." (1331)
//               with the path shortened to 40 characters (1332), both off with the run-time choice.
//   OK          named: only for a user who may update the setup (the rights message otherwise,
//               nothing taken back).
#pragma once

#include "db/site/TextRules.h"
#include "tools/TextImport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class ISiteRules;

class TextImportSettingsForm {
public:
    static constexpr std::size_t kPathWidth = 40;

    struct Site {
        const ISiteRules& rights;
        CharRule chars;
        std::vector<std::uint16_t> offeredTypes;  // in type order
        bool offersOldDescLines = false;
    };

    TextImportSettingsForm(const CTextImport& definition, bool named, Site site);

    bool IsNamed() const { return m_named; }
    static std::vector<std::string> FormatTexts();
    static std::vector<std::string> OperationTexts();
    static std::vector<std::string> DescFormatTexts();
    std::vector<std::string> TypeTexts() const;
    bool ShowsOldDescLines() const { return m_site.offersOldDescLines; }

    // The controls' values.
    std::string m_name;
    bool m_selectAtRunTime = true;
    int m_format = 0;
    int m_operation = 0;
    int m_descFormat = 0;
    int m_typeRow = 0;
    bool m_sendToScales = true;
    bool m_includesZone = false;
    bool m_posCode = false;
    bool m_autoAssign = false;
    bool m_oldDescLines = false;

    bool IsFileChoiceEnabled() const { return m_named && !m_selectAtRunTime; }
    // The chosen path as the dialog shows it.
    std::string GetFileText() const;
    // "&Select File..." or, once a file is set, "&Change File...".
    std::string GetFileButtonText() const;
    // "&Select File...": an Open dialog on the current path (or "*.txt"); true when a file was chosen.
    bool ChooseFile();

    // OK: false keeps the dialog open with nothing taken.
    bool Accept();
    const CTextImport& GetResult() const { return m_result; }

private:
    bool m_named;
    Site m_site;
    CTextImport m_result;
};

// The Open dialog of an import's file, on `current` (or "*.txt"); none when cancelled.
std::optional<std::string> AskImportFile(const std::string& current);

}  // namespace varnel
