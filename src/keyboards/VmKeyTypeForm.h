// "Preset Key Type Definition": one key type of the VM key setup's first list: its name (at most 30
// characters), the key meaning it stands for (0 to 87, chosen by name; none yet for a new type) and
// the code the scales know it by (0 to 255). OK waits for a meaning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class VmKeyTypeForm {
public:
    static constexpr std::size_t kMaxName = 30;
    static constexpr std::uint32_t kMaxScaleCode = 255;

    VmKeyTypeForm() = default;
    VmKeyTypeForm(std::string_view name, std::uint16_t meaning, std::uint16_t scaleCode);

    const std::string& GetName() const { return m_name; }
    // Cut to 30 characters.
    void SetName(std::string_view name);
    std::optional<std::uint16_t> GetMeaning() const { return m_meaning; }
    // A meaning of 88 or more is none.
    void SetMeaning(std::optional<std::uint16_t> meaning);
    std::uint16_t GetScaleCode() const { return m_scaleCode; }
    // False, the code as it was, for one above 255.
    bool SetScaleCode(std::uint32_t code);
    bool CanAccept() const { return m_meaning.has_value(); }

private:
    std::string m_name;
    std::optional<std::uint16_t> m_meaning;
    std::uint16_t m_scaleCode = 0;
};

}  // namespace varnel
