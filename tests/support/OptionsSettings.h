// The general setup as the Options sheet stores it once the user has set one of its controls: the
// sheet's own model loads the settings, the row of the control (found by its object name, as the
// sheet's view names it) takes the value, and the settings are stored back as the Options command
// stores them on OK. A switch takes 0 or 1.
#pragma once

#include "settings/EditPluedPropsForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {

inline CGeneralSetup SetInOptions(const CGeneralSetup& setup, std::string_view control, std::uint32_t value)
{
    const EventLogSettings log;
    const std::string backupFolder;
    const std::vector<std::uint16_t> zoneFields;
    const CKeyTypeDef keyTypes;
    OptionsValues values = LoadOptions({setup, log, backupFolder, zoneFields, keyTypes});
    int found = 0;
    for (const std::span<const SwitchField> page :
         {GeneralSwitches(), General2Switches(), DataSaveSwitches(), LabelSwitches(), RuxSwitches()}) {
        for (const SwitchField& row : page) {
            if (row.objectName != control) continue;
            row.set(values, value != 0);
            ++found;
        }
    }
    for (const std::span<const NumberField> page : {GeneralNumbers(), ReportNumbers(), LoggingNumbers(), LabelNumbers()}) {
        for (const NumberField& row : page) {
            if (row.objectName != control) continue;
            EXPECT_TRUE(value >= row.min && value <= row.max) << row.caption << " takes no " << value;
            row.set(values, value);
            ++found;
        }
    }
    EXPECT_EQ(found, 1) << "the Options sheet has no one control named " << control;
    return StoredGeneralSetup(values);
}

}  // namespace varnel::test
