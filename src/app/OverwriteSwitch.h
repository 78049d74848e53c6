// The same-number rule of one import: the tables' readers take it from the general setup's
// "Overwrite existing records?", so an import whose dialog chose otherwise sets that switch for as
// long as it reads and gives the user's own setting back afterwards, whatever way the import ends.
#pragma once

#include "db/site/GeneralSetup.h"

#include <cstdint>

namespace varnel {

class OverwriteSwitch {
public:
    OverwriteSwitch(CGeneralSetup& setup, bool overwrite) : m_setup(setup), m_saved(setup.m_overwriteExisting)
    {
        m_setup.m_overwriteExisting = overwrite ? 1 : 0;
    }
    ~OverwriteSwitch() { m_setup.m_overwriteExisting = m_saved; }
    OverwriteSwitch(const OverwriteSwitch&) = delete;
    OverwriteSwitch& operator=(const OverwriteSwitch&) = delete;

private:
    CGeneralSetup& m_setup;
    std::uint16_t m_saved;
};

}  // namespace varnel
