// "Edit Index Preset Keys": a copy of one Tarn page, its 105 keys shown a line of 7 at a time (line l
// holds keys 7 l to 7 l + 6), its two names of at most 8 characters. A key is a PLU number picked in
// the PLU picker, cleared, or dragged onto another key of the line. The focus stays on the line shown:
// choosing another line keeps its column, and Up and Down show the line before or after.
#pragma once

#include "keyboards/TarnKeyboard.h"
#include "keyboards/edit/KeyGridForm.h"
#include "keyboards/edit/PresetEditorSite.h"

#include <string_view>

namespace varnel {

class TarnPresetKeysForm final : public KeyGridForm {
public:
    static constexpr IntRect kGridUnits{80, 60, 350, 110};
    static constexpr std::size_t kLineKeys = 7;
    static constexpr std::size_t kLines = CTarnKey::kKeys / kLineKeys;

    TarnPresetKeysForm(const CTarnKey& page, PresetEditorSite site);

    // The page as edited; after OK with the names typed.
    const CTarnKey& GetPage() const { return m_page; }
    const PresetEditorSite& GetSite() const { return m_site; }

    std::size_t GetLine() const { return m_line; }
    void SetLine(std::size_t line);
    // The key a cell of the shown line holds, and the focus key.
    std::size_t KeyOfCell(std::size_t cell) const { return m_line * kLineKeys + cell; }
    std::size_t GetFocusKey() const { return KeyOfCell(GetFocusCell()); }

    // The names as typed, each cut to 8 characters; taken by OK.
    const std::string& GetFirstName() const { return m_firstName; }
    const std::string& GetSecondName() const { return m_secondName; }
    void SetFirstName(std::string_view name);
    void SetSecondName(std::string_view name);
    void OnOK();

    std::string GetCellLabel(std::size_t cell) const override;
    // The PLU picker on the key's number; a PLU chosen becomes the key's.
    void EditFocusKey() override;
    void DeleteFocusKey() override;

protected:
    void Move(KbdNavigation move) override;
    void DropKey(std::size_t source, std::size_t target, bool copy) override;

private:
    CTarnKey m_page;
    PresetEditorSite m_site;
    std::size_t m_line = 0;
    std::string m_firstName;
    std::string m_secondName;
};

}  // namespace varnel
