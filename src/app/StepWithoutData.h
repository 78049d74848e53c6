// A step the user may give up when the data waiting for off-line scales cannot be kept: the question
// (LinkStops.h) names what OK then does.
#pragma once

namespace varnel {

enum class StepWithoutData {
    EndVarnel,
    ChangeDepartment,
    OpenDatabase,
    CloseDatabase,
    ReadDatabaseAgain,
    LoadGeneralSetup,
    LoadSiteSetup,
    EditLinks,
};

}  // namespace varnel
