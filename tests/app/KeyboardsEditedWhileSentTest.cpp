// Keyboards the editors replace while the links send them: the keyboard window's Save on a layout
// keyboard going to an ID-ENQ scale (over the in-memory line), and the preset list's Edit on a VM
// keyboard going to a block scale. Every key of a test keyboard carries the PLU number the keyboard was made with, so the
// records a scale took tell which keyboard each came from. A send begun before a Save goes out whole,
// of the keyboard it began with; sends and Saves run side by side without the link's worker reading
// what the editor let go (the program is also run under ThreadSanitizer).
#include "KeyboardSendsFixture.h"
#include "app/KeyboardWindowSite.h"
#include "app/PresetLists.h"
#include "keyboards/KeyMeanings.h"
#include "support/FakeSelectionList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::uint16_t kScale = kIdEnqScale;
constexpr std::uint16_t kVmScale = 41;  // the family-11 block scale and its VM keyboard
constexpr std::uint16_t kVmPluType = 1;

// Holds a scale's thread at one message until the test lets it go, so that the test saves a keyboard
// while a send of it is under way. The link waits for the scale's answer on a test clock, which stands
// still while the scale is held.
class ScaleGate {
public:
    ScaleGate() = default;
    ScaleGate(const ScaleGate&) = delete;
    ScaleGate& operator=(const ScaleGate&) = delete;
    ~ScaleGate() { Open(); }

    // On the scale's thread.
    void Hold()
    {
        std::unique_lock lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // A real-time guard fails a send that never reaches the held message instead of hanging the test.
    ::testing::AssertionResult WaitHeld()
    {
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_held; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the send never reached the held message";
    }
    void Open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_open = false;
};

// Each send the records show, as the PLU numbers of its keys in the order they went.
using Sends = std::vector<std::vector<std::uint32_t>>;

// True when every key of each send carries one PLU number: the send went out of one keyboard.
::testing::AssertionResult EachSendIsWhole(const Sends& sends)
{
    for (std::size_t send = 0; send < sends.size(); ++send) {
        const std::vector<std::uint32_t>& plus = sends[send];
        for (const std::uint32_t plu : plus)
            if (plu != plus.front())
                return ::testing::AssertionFailure() << "send " << send << " mixes the keys of PLU " << plus.front()
                                                     << " and PLU " << plu;
    }
    return ::testing::AssertionSuccess();
}

class KeyboardsEditedWhileSent : public IdEnqKeyboardSends {
protected:
    KeyboardsEditedWhileSent()
    {
        m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; });
        m_frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_keyTypes[kVmPluType] = std::make_unique<CVmKeyType>("PLU", 21, kVmPluType); });
    }
    // The links and the scales stop before the lines and test clocks they run on go.
    ~KeyboardsEditedWhileSent() override
    {
        (void)m_frame.Links().StopLinks(false);
        for (const auto& sim : m_sims) sim->Stop();
    }

    // In the keyboard window of the scale: every key made a key of PLU `plu`, then Save.
    void SaveInKeyboardWindow(std::uint32_t plu)
    {
        KbdViewForm form(MakeKbdViewSite(m_frame, m_document, {}, nullptr), {std::nullopt, kScale});
        ASSERT_TRUE(form.Load());
        CKbdKey key;
        key.m_type = kMeaningPlu;
        key.m_data = plu;
        for (std::size_t position = 0; position < CKeyboard::kKeys / 2; ++position) {
            form.SetFocus(position);
            if (form.HasFocusKey()) form.TakeEditedKey(key, key);
        }
        ASSERT_TRUE(form.Save());
    }
    // The ID-ENQ scale's sends: each from its clear record on, the key records' data.
    Sends IdEnqSends()
    {
        Sends sends;
        for (const Bytes& packet : m_idEnq.Packets(1)) {
            const std::string text = Text(packet);
            if (text == "15")
                sends.emplace_back();
            else if (!sends.empty() && text.size() == 12)
                sends.back().push_back(static_cast<std::uint32_t>(std::stoul(text.substr(6))));
        }
        return sends;
    }

    // The family-11 block scale, on its own test clock, with a VM keyboard of PLU `plu`.
    BlockScaleSimulator& AddVmScale(std::uint32_t plu)
    {
        BlockScaleSimulator& sim = AddSimulatedBlockScale(kVmScale, 11, &m_vmClock);
        m_frame.PresetKeyboards().vm.SetKeyboard(kVmScale, std::make_unique<CVmKeyboard>(VmKeyboardOf(plu)));
        return sim;
    }
    // A key of PLU `plu` on each of the preset pages 2 to 5, which go out one a block.
    static CVmKeyboard VmKeyboardOf(std::uint32_t plu)
    {
        CVmKeyboard keyboard;
        for (std::uint16_t page = 2; page <= 5; ++page) {
            CVmKey key;
            key.m_keyNo = static_cast<std::uint16_t>(page * CVmKeyboard::kSlots);
            key.m_type = kVmPluType;
            key.m_data = plu;
            keyboard.SetKey(key);
        }
        return keyboard;
    }
    // In the preset scale list: Edit of the VM scale, the editor's copy made the keyboard of PLU
    // `plu`, then OK.
    void EditInPresetList(std::uint32_t plu)
    {
        PresetListSite site = MakePresetListSite(m_frame, m_document, {});
        VmEditor editor(VmKeyboardOf(plu));
        PresetScaleListForm list(site, editor);
        FakeSelectionList surface;
        list.OnInitDialog(surface);
        surface.Select(0);
        list.OnEdit();
        ASSERT_TRUE(editor.edited);
    }
    // The VM scale's sends: each from its first page on, the data of the PLU keys of its pages.
    static Sends VmSends(const BlockScaleSimulator& sim)
    {
        static const std::regex pluKey("3,21,([0-9]+),");
        Sends sends;
        for (const std::string& record : RecordsOf(sim, 1018)) {
            const std::string body = record.substr(8);
            if (body.starts_with("0,")) sends.emplace_back();
            if (sends.empty()) continue;
            for (std::sregex_iterator key(body.begin(), body.end(), pluKey), end; key != end; ++key)
                sends.back().push_back(static_cast<std::uint32_t>(std::stoul((*key)[1].str())));
        }
        return sends;
    }

    // The VM editor the preset list runs: its copy becomes the keyboard given, and OK.
    class VmEditor final : public IPresetWindows {
    public:
        explicit VmEditor(CVmKeyboard keyboard) : m_keyboard(std::move(keyboard)) {}
        bool RunIndexList(IndexPresetListForm& /*list*/) override { return false; }
        bool RunPresetScaleList(PresetScaleListForm& /*list*/) override { return false; }
        bool EditIndexPresets(const PresetEditorSite& /*site*/, CIndexKeyboard& /*keyboard*/) override { return false; }
        bool EditTarnPresets(const PresetEditorSite& /*site*/, CTarnKeyboard& /*keyboard*/) override { return false; }
        bool EditMemoPresets(const PresetEditorSite& /*site*/, CMemoKeyboard& /*keyboard*/) override { return false; }
        bool HasVmEditor() const override { return true; }
        bool EditVmPresets(const PresetEditorSite& /*site*/, CVmKeyboard& keyboard, bool& saved) override
        {
            keyboard = m_keyboard;
            saved = false;
            edited = true;
            return true;
        }
        bool edited = false;

    private:
        CVmKeyboard m_keyboard;
    };

    FakeClock m_vmClock;
};

TEST_F(KeyboardsEditedWhileSent, ASendBegunBeforeTheKeyboardWindowsSaveSendsTheKeyboardItBeganWith)
{
    AddIdEnqScale(1);
    OpenSite();
    ScaleGate gate;
    // The clear record and three keys are in when the scale holds the fifth frame.
    m_idEnq.SetFaults([&gate](ScaleFaults& faults) {
        faults.nakFrame = [&gate](std::size_t frame) {
            if (frame == 4) gate.Hold();
            return false;
        };
    });
    ASSERT_TRUE(QueueKeyboardSend(m_document, m_frame.Links(), 0, kScale, kScale, false));
    ASSERT_TRUE(gate.WaitHeld());
    SaveInKeyboardWindow(2);
    gate.Open();

    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const Sends sends = IdEnqSends();
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_TRUE(EachSendIsWhole(sends));
    EXPECT_EQ(sends[0], std::vector<std::uint32_t>(176, 1));
    EXPECT_EQ(sends[1], std::vector<std::uint32_t>(176, 2));
}

TEST_F(KeyboardsEditedWhileSent, ASendBegunBeforeThePresetListsEditSendsTheVmKeyboardItBeganWith)
{
    BlockScaleSimulator& sim = AddVmScale(1);
    OpenSite();
    ScaleGate gate;
    // Pages 0 to 2 are in when the scale holds page 3.
    sim.SetScript([&gate](const BlockMessage& message, std::size_t /*index*/) -> std::optional<BlockAnswer> {
        if (message.code == 1018 && BodyOf(message).starts_with("3,")) gate.Hold();
        return std::nullopt;
    });
    ASSERT_TRUE(QueuePresets(PresetKeyboard::Vm, PresetKeyboardJob::Send, kVmScale, kVmScale));
    ASSERT_TRUE(gate.WaitHeld());
    EditInPresetList(2);
    gate.Open();

    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const Sends sends = VmSends(sim);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_TRUE(EachSendIsWhole(sends));
    EXPECT_EQ(sends[0], std::vector<std::uint32_t>(4, 1));
    EXPECT_EQ(sends[1], std::vector<std::uint32_t>(4, 2));
}

TEST_F(KeyboardsEditedWhileSent, SavingOverAndOverWhileTheLinkSendsLeavesEverySendWhole)
{
    AddIdEnqScale(1);
    OpenSite();
    constexpr std::uint32_t kSaves = 12;
    for (std::uint32_t plu = 2; plu <= kSaves + 1; ++plu) SaveInKeyboardWindow(plu);

    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const Sends sends = IdEnqSends();
    ASSERT_FALSE(sends.empty());
    EXPECT_TRUE(EachSendIsWhole(sends));
    // The scale ends with the keyboard saved last.
    EXPECT_EQ(sends.back(), std::vector<std::uint32_t>(176, kSaves + 1));
}

}  // namespace
}  // namespace varnel::test
