// The update rules of the command table.
#include "app/MenuCommands.h"

namespace varnel {
namespace {

// Setup-table view right, shared by four of the rules.
bool MayViewSetup(const MenuState& state) { return state.user.HasTableAccess(kSetupTable, AccessView); }

}  // namespace

// Answers from the command's rule alone; Table is the only rule that reads command.table.
bool IsCommandEnabled(const CommandDef& command, const MenuState& state)
{
    const CUserSetupList& user = state.user;
    const bool notBatch = !state.batchMode;
    switch (command.rule) {
    case CommandRule::Always:
    // These rules enable the command in every state.
    case CommandRule::Handler: return true;
    case CommandRule::Setup: return MayViewSetup(state);
    case CommandRule::SetupNotBatch: return MayViewSetup(state) && notBatch;
    case CommandRule::SetupUpdate: return user.HasTableAccess(kSetupTable, AccessUpdate);
    // Offered only while departments and groups are not kept in their own tables.
    case CommandRule::SetupDeptGroup: return MayViewSetup(state) && !state.switches.deptGroupTables;
    case CommandRule::Table: return user.HasTableAccess(command.table, AccessView);
    case CommandRule::OnlineComms: return state.onlineCommsUsable;
    case CommandRule::NotBatchDocument:
    case CommandRule::NotBatch: return notBatch;
    case CommandRule::NotRestricted: return !user.IsRestrictedAccess();
    case CommandRule::Batch: return state.batchMode;
    case CommandRule::NotBatchNotRestricted: return notBatch && !user.IsRestrictedAccess();
    case CommandRule::ChangeDepartment: return state.departmentsExist && user.CanChangeDatabase();
    case CommandRule::DataSaveFileOpen: return state.dataSaveFileOpen;
    case CommandRule::KeyboardPresets:
        // Needs view on table 12, at least one link and no batch mode.
        return user.HasTableAccess(12, AccessView) && state.linksExist && notBatch;
    case CommandRule::DefaultKeyboard: return !state.keyboardWindowOpen && MayViewSetup(state);
    case CommandRule::LoadBatchFile: return state.documentOpen && notBatch;
    case CommandRule::ShowCommsStatus: return notBatch && state.linksExist && state.onlineCommsOn;
    case CommandRule::PluProdReport: return user.AllowPluProdReport();
    case CommandRule::PluListReport: return user.AllowPluListReport();
    case CommandRule::TextImport: return user.AllowTextImport();
    case CommandRule::DatabaseImport: return user.AllowDatabaseImport();
    case CommandRule::Scheduler: return user.AllowScheduler();
    }
    // Reached only for a rule value outside the listed cases, which is then disabled.
    return false;
}

}  // namespace varnel
