// The objects one setup file holds, read fresh so that the frame takes what they hold only when the
// whole file read cleanly (the frame's own members stay as they were after any failure); and the
// objects each file's layout names, for its reader and its writer alike.
#pragma once

#include "app/SetupDefinitionList.h"
#include "comms/filelink/Qd47ComLink.h"
#include "comms/lumen/LumenRs232Link.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/GeneralSetup.h"
#include "db/site/LabProp.h"
#include "db/text/DefLineFont.h"
#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/NorImageList.h"
#include "keyboards/Keyboard.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/VmKeySetup.h"
#include "settings/AppEventLog.h"
#include "settings/DeptCode.h"
#include "settings/EMailSettings.h"
#include "settings/MasterScaleList.h"
#include "settings/OperatorList.h"
#include "settings/PluRange.h"
#include "settings/PriceZone.h"
#include "settings/UserSetupList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

// The site's objects: all of the site setup file, and what the old general setup files held of them.
struct SiteSetupContents {
    SiteSetupContents(IClock& clock, IFileSystem& fs) : links(clock, fs), eventLog(clock, fs) {}

    CIdEnqLinkList links;
    COperatorList operators;
    CMasterScaleList departments;
    CUserSetupList users;
    CUserSetupList userProfiles;
    CAppEventLog eventLog;
    CKeyboardList keyboardList;
    std::array<CKeyboard, 5> keyboards;
    FamilyKeyboards familyKeyboards;
    CNorImageList images;
    CPluRangeList pluRanges;
};

// The general setup file's objects. Those a file of its version does not hold start as the frame's.
struct GeneralSetupContents {
    CGeneralSetup setup;
    std::array<CLabPropMap, 5> fieldDefs;  // by FieldDefMap
    CPriceZoneList priceZones;
    std::vector<std::uint16_t> wordList;
    // Empty lists of the frame's kinds, read into; null when the file holds none (the frame keeps its own).
    std::unique_ptr<CSetupDefinitionList> textImports;
    std::unique_ptr<CSetupDefinitionList> textExports;
    std::unique_ptr<CSetupDefinitionList> dbImports;
    std::unique_ptr<CQd47ComLink> qd47Link;  // null: the file holds none, the frame keeps its own
    CDeptCodeList deptCodes;
    CLumenRs232Link lumenLink;
    CKeyTypeDef keyTypes;
    CDefLineFont lineFonts;
    CEMailSettings eMailSettings;
    CVmKeySetup vmKeySetup;
    std::string databasePath;
    std::optional<std::string> backupDirectory;
    std::unique_ptr<SiteSetupContents> site;  // the old files' site objects (versions 100 to 220)
};

// What the site setup file stores, in its order.
struct SiteSetupParts {
    CIdEnqLinkList* links;
    COperatorList* operators;
    CMasterScaleList* departments;
    CUserSetupList* users;
    CUserSetupList* userProfiles;
    CAppEventLog* eventLog;
    CKeyboardList* keyboardList;
    std::array<CKeyboard, 5>* keyboards;
    FamilyKeyboards* familyKeyboards;
    CNorImageList* images;
    CPluRangeList* pluRanges;
};

// What the general setup file's current layout stores, in its order.
struct GeneralSetupParts {
    std::array<CLabPropMap*, 5> fieldDefs;
    CGeneralSetup* setup;
    CPriceZoneList* priceZones;
    std::vector<std::uint16_t>* wordList;
    CSetupDefinitionList* textImports;
    CSetupDefinitionList* textExports;
    CQd47ComLink* qd47Link;
    CSetupDefinitionList* dbImports;
    CDeptCodeList* deptCodes;
    CLumenRs232Link* lumenLink;
    CKeyTypeDef* keyTypes;
    CDefLineFont* lineFonts;
    CEMailSettings* eMailSettings;
    CVmKeySetup* vmKeySetup;
    std::string* databasePath;
    std::string* backupDirectory;
};

}  // namespace varnel
