// "VM-8100b/QF Preset Key Setup" over a copy of the VM key setup: the 16 palette colours (as stored,
// 0x00BBGGRR) with their names (at most 20 characters each), the key types VM keys use (first list, by
// meaning) and further scale codes (second list). Both lists show "%03.3d  %s" of scale code and name
// in ascending scale code, equal codes in the order the setup keeps them (the first list by meaning).
//
// First list: a type edited into another meaning moves there, replacing the type stored under it.
// Second list: an entry added or edited takes its place after the entries of its code or lower.
// The setup taken back keys the second list by scale code, a later entry of a code replacing an earlier.
#pragma once

#include "db/site/PropValue.h"
#include "keyboards/VmKeySetup.h"
#include "keyboards/VmKeyTypeForm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class VmPresetKeySetupForm {
public:
    static constexpr std::size_t kMaxColourName = 20;

    explicit VmPresetKeySetupForm(const CVmKeySetup& setup);

    const std::string& GetColourName(std::size_t row) const { return m_setup.m_colourNames.at(row); }
    void SetColourName(std::size_t row, std::string_view name);
    std::uint32_t GetColour(std::size_t row) const { return m_setup.m_colours.at(row); }
    void SetColour(std::size_t row, std::uint32_t rgb) { m_setup.m_colours.at(row) = rgb; }

    // The first list.
    std::vector<std::string> GetKeyTypeLines() const;
    // The type of a row, for dialog 324; a new one has no name and no meaning.
    VmKeyTypeForm EditKeyType(std::size_t row) const;
    // Stores what dialog 324 gave for the type of `row` (none: a new type); the row of the type after.
    std::size_t StoreKeyType(std::optional<std::size_t> row, const VmKeyTypeForm& edited);
    void DeleteKeyType(std::size_t row);

    // The second list.
    std::vector<std::string> GetScaleCodeLines() const;
    // The entry of a row, for "Set Property Value": its name and its scale code.
    CPropValue EditScaleCode(std::size_t row) const;
    // Stores the entry of `row` (none: a new one) at its place; the row it took.
    std::size_t StoreScaleCode(std::optional<std::size_t> row, const CPropValue& edited);
    void DeleteScaleCode(std::size_t row);

    // What OK stores.
    CVmKeySetup GetSetup() const;

private:
    // The meanings of the first list in display order.
    std::vector<std::uint16_t> KeyTypeOrder() const;
    // Puts an entry of the second list after those of its code or lower; its row.
    std::size_t Place(const CVmKeyType& entry);

    CVmKeySetup m_setup;
    std::vector<CVmKeyType> m_scaleCodes;  // the second list in display order
};

}  // namespace varnel
