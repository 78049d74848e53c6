// The import subsystem for tests: records each call (with its file), answers the list editors as
// told and every import with 0.
#pragma once

#include "app/ImportCommands.h"

#include <string>
#include <vector>

namespace varnel::test {

// Each override appends a fixed label to m_calls and ignores the document argument, so a test
// compares the order of the commands' calls with one vector.
class RecordingImportExport final : public IImportExport {
public:
    bool EditTextImportDefinitions(SettingsListChanges&) override { return Record("edit text imports", m_editAnswer); }
    bool EditTextExportDefinitions(SettingsListChanges&) override { return Record("edit text exports", m_editAnswer); }
    bool EditDatabaseImportSettings(SettingsListChanges&) override
    {
        return Record("edit database imports", m_editAnswer);
    }
    void ExportNow(CVrn3Doc&) override { m_calls.push_back("export now"); }
    void ImportTextNow(CVrn3Doc&) override { m_calls.push_back("text import now"); }
    void ImportDatabaseNow(CVrn3Doc&) override { m_calls.push_back("database import now"); }
    MessageId ImportTotaraHostFile(const std::string& file) override { return Run("Totara host " + file); }
    MessageId ImportHostFileSet() override { return Run("host file set"); }
    MessageId ImportKauriAucklandHostFile(const std::string& file) override { return Run("Auckland host " + file); }
    MessageId ImportPriceFile(CVrn3Doc&, const std::string& file, PriceTarget target) override
    {
        return Run((target == PriceTarget::Rrp ? "RRPs " : "prices ") + file);
    }
    MessageId ImportTotaraPriceFile(CVrn3Doc&, const std::string& file) override { return Run("Totara prices " + file); }

    // Labels in the order the calls came; the class never clears it, so a test that reuses one
    // instance also sees earlier calls.
    std::vector<std::string> m_calls;
    // All three list editors return this; setting it to false lets a test follow the path where
    // the editor did not end with a change.
    bool m_editAnswer = true;

private:
    // Shared by the three editors: the call is logged before the test's answer is returned.
    bool Record(const std::string& call, bool answer)
    {
        m_calls.push_back(call);
        return answer;
    }
    // Every import returns 0 whatever the file, so only the recorded label tells one import from
    // another.
    MessageId Run(const std::string& call)
    {
        m_calls.push_back(call);
        return 0;
    }
};

}  // namespace varnel::test
