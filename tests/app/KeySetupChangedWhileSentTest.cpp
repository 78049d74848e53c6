// The key types and the VM key setup changed on the window's thread while the links' workers encode
// keyboards with them: a VM keyboard going to a block scale names its keys' types by the VM key
// setup's scale codes, a layout keyboard going to an ID-ENQ scale by the key types' codes. Escape
// from Price Zones (which puts the general setup's settings back), the VM key setup editor's OK and
// the Options sheet's OK each replace what the workers read; a worker keeps reading what it took
// (the test command runs this under ThreadSanitizer, which reports a change made under it), and every
// send goes out whole, under the codes the site keeps.
#include "KeyboardSendsFixture.h"
#include "app/OptionsCommand.h"
#include "app/SetupCommands.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/VmPresetKeySetupForm.h"

#include <gtest/gtest.h>

#include <regex>

namespace varnel::test {
namespace {

constexpr std::uint16_t kVmKeysScale = 41;
constexpr std::uint16_t kVmKeysPluType = 1;
constexpr std::uint16_t kVmPluCode = 21;
constexpr std::uint8_t kLayoutPluCode = 7;
constexpr int kKeyboardSends = 12;
constexpr int kSetupChanges = 12;

class KeySetupChangedWhileSent : public IdEnqKeyboardSends {
protected:
    KeySetupChangedWhileSent()
    {
        m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = kLayoutPluCode; });
        m_frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_keyTypes[kVmKeysPluType] = std::make_unique<CVmKeyType>("PLU", kVmPluCode, kVmKeysPluType); });
    }
    ~KeySetupChangedWhileSent() override
    {
        (void)m_frame.Links().StopLinks(false);
        for (const auto& sim : m_sims) sim->Stop();
    }

    // The family-11 block scale with a VM keyboard of a PLU key on each of the pages 2 to 5.
    BlockScaleSimulator& AddVmScale()
    {
        BlockScaleSimulator& sim = AddSimulatedBlockScale(kVmKeysScale, 11, &m_vmClock);
        CVmKeyboard keyboard;
        for (std::uint16_t page = 2; page <= 5; ++page) {
            CVmKey key;
            key.m_keyNo = static_cast<std::uint16_t>(page * CVmKeyboard::kSlots);
            key.m_type = kVmKeysPluType;
            key.m_data = page;
            keyboard.SetKey(key);
        }
        m_frame.PresetKeyboards().vm.SetKeyboard(kVmKeysScale, std::make_unique<CVmKeyboard>(keyboard));
        return sim;
    }
    // Price Zones opened and left with Escape: the general setup's settings are put back.
    void EscapeFromPriceZones()
    {
        const SettingsListSteps steps{.passwordGuarded = false, .siteSetup = false};
        EXPECT_FALSE(RunSettingsListCommand(m_frame, steps, {}, [](SettingsListChanges&) { return false; }));
    }
    // The VM key setup editor ended with OK, the setup unchanged.
    void OkInVmKeySetup()
    {
        EXPECT_TRUE(EditVmKeySetup(m_frame, [](VmPresetKeySetupForm&) { return true; }));
    }
    // The Options sheet ended with OK, the settings unchanged.
    void OkInOptions()
    {
        OptionsCommandUi ui;
        ui.runSheet = [](OptionsValues&) { return true; };
        EXPECT_TRUE(RunOptionsCommand(m_frame, {&m_document, nullptr}, ui));
    }

    FakeClock m_vmClock;
};

TEST_F(KeySetupChangedWhileSent, VmKeyboardsGoOutUnderTheVmKeySetupWhileItIsPutBackAndReplaced)
{
    BlockScaleSimulator& sim = AddVmScale();
    OpenSite();
    for (int n = 0; n < kKeyboardSends; ++n) ASSERT_TRUE(QueuePresets(PresetKeyboard::Vm, PresetKeyboardJob::Send, kVmKeysScale, kVmKeysScale));
    for (int n = 0; n < kSetupChanges; ++n) {
        EscapeFromPriceZones();
        OkInVmKeySetup();
    }

    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    // Each page's PLU key, under the type's scale code.
    static const std::regex pluKey("3," + std::to_string(kVmPluCode) + ",([0-9]+),");
    std::vector<std::uint32_t> pages;
    for (const std::string& record : RecordsOf(sim, 1018))
        for (std::sregex_iterator key(record.begin(), record.end(), pluKey), end; key != end; ++key)
            pages.push_back(static_cast<std::uint32_t>(std::stoul((*key)[1].str())));
    std::vector<std::uint32_t> expected;
    for (int n = 0; n < kKeyboardSends; ++n) expected.insert(expected.end(), {2, 3, 4, 5});
    EXPECT_EQ(pages, expected);
}

TEST_F(KeySetupChangedWhileSent, LayoutKeyboardsGoOutUnderTheKeyTypesWhileOptionsReplacesThem)
{
    AddIdEnqScale(1);
    OpenSite();
    for (int n = 0; n < kKeyboardSends; ++n) ASSERT_TRUE(QueueKeyboardSend(m_document, m_frame.Links(), 0, kIdEnqScale, kIdEnqScale, false));
    for (int n = 0; n < kSetupChanges; ++n) OkInOptions();

    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    // Each send from its clear record on: every one the same as the first, the keys under the codes the
    // site keeps.
    std::vector<std::vector<std::string>> sends;
    for (const Bytes& packet : m_idEnq.Packets(1)) {
        const std::string text = Text(packet);
        if (text == "15") sends.emplace_back();
        if (!sends.empty()) sends.back().push_back(text);
    }
    ASSERT_EQ(sends.size(), std::size_t{kKeyboardSends});
    EXPECT_EQ(sends.front().size(), 177u);
    for (const std::vector<std::string>& send : sends) EXPECT_EQ(send, sends.front());
}

}  // namespace
}  // namespace varnel::test
