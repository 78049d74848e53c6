// The "Specify Keyboard Type" question of "Edit keyboard" when both kinds of keyboard are in use: the
// layout keyboards of the TR-5300, LumenXT and 5400 series (answer 0) or the preset keys of the VM,
// QF, RUX, PZ4 and Tarn4 series (answer 1). Either button ends the question with its answer; Cancel
// gives none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel {

class KbdSeriesForm {
public:
    static constexpr std::string_view kQuestion = "Which type of keyboard do you wish to edit?";
    static constexpr std::uint16_t kLayoutKeyboards = 0;
    static constexpr std::uint16_t kPresetKeys = 1;
    // The buttons' captions ('&' marks a shortcut), by answer.
    static constexpr std::array<std::string_view, 2> kAnswers{"TR-&5300/LumenXT/5400 series",
                                                              "VM/QF/RUX/PZ4/Tarn4 series"};

    void Answer(std::uint16_t answer) { m_answer = answer; }
    // The layout keyboard editor was chosen; none when the question was cancelled.
    std::optional<bool> ChoseLayoutKeyboards() const
    {
        if (!m_answer) return std::nullopt;
        return *m_answer == kLayoutKeyboards;
    }

private:
    std::optional<std::uint16_t> m_answer;
};

}  // namespace varnel
