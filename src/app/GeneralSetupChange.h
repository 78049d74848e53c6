// A change that a general setup editor makes in the frame's own settings: the price zones, the
// department codes, the text import, text export and database import definitions, the file link's and
// the Lumen link's settings, the default line fonts and the VM key setup. Unless Keep saves the general setup, they are put back as they were
// when the change began, which is what the file holds: no later save of the general setup, made for
// anything else, writes a change the user was told was not kept.
#pragma once

#include "comms/lumen/LumenRs232Link.h"
#include "db/text/DefLineFont.h"
#include "keyboards/VmKeySetup.h"
#include "platform/SharedValue.h"
#include "settings/DeptCode.h"
#include "settings/PriceZone.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class CMainFrame;
class CSetupDefinitionList;
struct GeneralSetupContents;
struct GeneralSetupParts;

class GeneralSetupChange {
public:
    explicit GeneralSetupChange(CMainFrame& frame);
    // Puts the settings back unless they were kept.
    ~GeneralSetupChange();
    GeneralSetupChange(const GeneralSetupChange&) = delete;
    GeneralSetupChange& operator=(const GeneralSetupChange&) = delete;

    // Saves the general setup. False, after the save's own message, when it could not: the settings are
    // then put back at once.
    bool Keep();

    // While the change is open (neither kept nor put back), for a save of what the file keeps: `parts`
    // made to name the settings as they were when the change began, those held only in their stored
    // form made anew in `made`. False, and nothing done, once the change is settled.
    bool PointAtKept(GeneralSetupParts& parts, GeneralSetupContents& made);

private:
    void PutBack();

    CMainFrame& m_frame;
    CPriceZoneList m_priceZones;
    CDeptCodeList m_deptCodes;
    // The definition lists hold their entries by pointer: these are copies made through their archive form.
    std::unique_ptr<CSetupDefinitionList> m_textImports;
    std::unique_ptr<CSetupDefinitionList> m_textExports;
    std::unique_ptr<CSetupDefinitionList> m_dbImports;
    // The file link is never copied (it owns its port and worker): its stored settings, archived.
    std::vector<std::uint8_t> m_qd47Settings;
    LumenLinkSettings m_lumenLink;
    LumenSerialSettings m_lumenSerial;
    CDefLineFont m_lineFonts;
    SharedValue<CVmKeySetup>::Ptr m_vmKeySetup;  // put back whole: a link's worker may read the one replaced
    bool m_settled = false;  // kept, or put back
};

}  // namespace varnel
