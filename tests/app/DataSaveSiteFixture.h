// A site for the commands that read Data Save and QD47FD files into the database: the real frame in
// a temporary directory with scripted comms windows, scales on a link whose keyboards the files'
// presets go into, and another program that shares an ".mdb" database with it.
#pragma once

#include "FrameSiteFixture.h"
#include "ScriptedCommsDialogs.h"
#include "app/DataSaveCommands.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "db/plu/PluDefTb.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyboardList.h"
#include "platform/SqliteDatabase.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

namespace varnel::test {

class DataSaveSiteTest : public FrameSiteTest {
protected:
    using PluKeyPair = std::array<std::uint32_t, 2>;
    static constexpr std::uint16_t kKeyboardScale = 4;
    // A preset key record as a file holds it: code 1 (a PLU key), then the PLU 42 in packed BCD.
    static inline const std::string kPluKey42{'\x01', '\x00', '\x00', '\x42'};

    bool HasPlu(std::uint32_t number) const
    {
        return document->IsDatabaseOpen() && document->GetPluTable()->FindRecord(number) != nullptr;
    }

    // Scales on link 1 (scale 4 alone unless told otherwise), whose keyboards a file's presets are read
    // into and written from; a key of code 1 is a PLU key.
    void AddKeyboardScales(std::initializer_list<std::uint16_t> ids = {kKeyboardScale})
    {
        frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; });
        auto link = std::make_unique<CIdEnqSocketLink>();
        link->m_linkId = 1;
        for (const std::uint16_t id : ids) {
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = id;
            scale->m_name = "Scale " + std::to_string(id);
            link->m_scales.push_back(std::move(scale));
        }
        frame.Links().Add(std::move(link));
    }
    // Keyboard `number` with PLU keys of these numbers in its first two cells; none removes it.
    void SetPluKeys(std::optional<PluKeyPair> plus, std::uint16_t number = kKeyboardScale)
    {
        if (!plus) return frame.Keyboards().RemoveKeyboard(number);
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = 0;
        for (std::size_t cell = 0; cell < plus->size(); ++cell) {
            keyboard->m_keys[cell].m_type = kMeaningPlu;
            keyboard->m_keys[cell].m_data = (*plus)[cell];
        }
        frame.Keyboards().SetKeyboard(number, std::move(keyboard));
    }
    // The PLUs of the first two cells of keyboard `number`; none without that keyboard.
    std::optional<PluKeyPair> PluKeys(std::uint16_t number = kKeyboardScale)
    {
        const auto keyboard = frame.Keyboards().Find(number);
        if (keyboard == nullptr) return std::nullopt;
        PluKeyPair plus{};
        for (std::size_t cell = 0; cell < plus.size(); ++cell)
            plus[cell] = keyboard->m_keys[cell].m_type == kMeaningPlu ? keyboard->m_keys[cell].m_data : 0;
        return plus;
    }

    // What the document's Data Save and QD47FD commands take from this frame.
    DataSaveSite DataSaveSiteOfFrame() { return DataSaveSiteOf(frame, dir.Path()); }

    // Whether another program that shares the ".mdb" file can change it at this moment, as one that
    // waits for no lock finds.
    static bool OtherProgramCanWrite(const std::string& path)
    {
        SqliteDatabase other;
        return other.Open(path, SqliteOpen::ReadWrite) && other.Exec("UPDATE \"Version\" SET \"Version\" = \"Version\"");
    }

    ScriptedCommsDialogs dialogs;
};

}  // namespace varnel::test
