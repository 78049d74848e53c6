// "Specify Keyboard Type": the question a new layout keyboard asks when its scale does not settle the
// grid. Two answers are offered; which two depends on the system type proposed: for 12 the standard
// and the bench keyboards of that scale (types 6 and 12), else the two older sheets (types 2 and 0).
#pragma once

#include <cstdint>
#include <string_view>

namespace varnel {

class SpecifyKbdTypeForm {
public:
    explicit SpecifyKbdTypeForm(std::uint16_t proposedSysType) : m_proposed(proposedSysType) {}

    struct Answer {
        std::string_view caption;  // '&' marks the button's shortcut
        std::uint16_t sysType;
    };
    // The answer of the first (1099) and the second (1100) button.
    Answer GetFirst() const;
    Answer GetSecond() const;

private:
    bool ProposesBench() const { return m_proposed == 12; }

    std::uint16_t m_proposed;
};

}  // namespace varnel
