// The preset key windows of family-9 scales: the index preset list and the preset scale list, "Edit
// Index Presets" with its key dialog, the Tarn pages and keys of the USA, and "Edit Memo Presets" with
// the page box and with Taiwan's page radios.
#include "ScreenShots.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "keyboards/ui/IndexPresetKeyDlg.h"
#include "keyboards/ui/IndexPresetsDlg.h"
#include "keyboards/ui/MemoPresetsDlg.h"
#include "keyboards/ui/PresetListDlgs.h"
#include "keyboards/ui/TarnPresetKeysDlg.h"
#include "keyboards/ui/TarnPresetsDlg.h"
#include "support/ScaleDataRegistration.h"
#include "support/TestMainFrame.h"

namespace varnel::screens {
namespace {

// Market numbers given to the setup and the editor sites.
constexpr std::uint16_t kUsa = 0;
constexpr std::uint16_t kAustralia = 2;
constexpr std::uint16_t kTaiwan = 10;

// Three family-9 scales and a family-11 one, their keyboards, and a PLU table that names the keys.
class PresetSite : private test::ScaleDataRegistration {
public:
    // The private ScaleDataRegistration base is constructed before any member, so its registration
    // comes before the database is built. The site's market is Australia. Scale 2 is the only one
    // of family 11.
    PresetSite()
    {
        m_frame.m_setup.m_market = kAustralia;
        for (const auto& [number, family, name] : {std::tuple{1, 9, "Deli"}, std::tuple{2, 11, "Bakery"},
                                                   std::tuple{3, 9, "Produce"}, std::tuple{4, 9, "Seafood"}}) {
            CLinkScaleSettings& scale = m_scales.emplace_back();
            scale.m_scaleNo = static_cast<std::uint16_t>(number);
            scale.m_scaleType = static_cast<std::uint16_t>(family);
            scale.m_name = name;
        }
        m_database.CreateAllTables();
        for (const auto& [number, name] : {std::pair{1234, "Ribeye Steak"}, std::pair{17, "Lamb Chops"},
                                           std::pair{205, "Chicken Breast"}, std::pair{8, "Salmon"}}) {
            // Each of the four PLUs gets a record with only its name set.
            auto* plu = dynamic_cast<CPluDefRec*>(m_database.GetPluTable()->GetOrAddRecord(number, 264));
            plu->Set(PluCol::Name, name);
        }
        auto index = std::make_unique<CIndexKeyboard>();
        const std::array<const char*, 6> texts{"Beef", "Pork Chops", "Poultry", "SEAFOODSPECIALS", "Lamb", "Deli Meats"};
        // Keys 0, 7, 14, 21, 28 and 35 get the six texts (key times 7). at() throws if the
        // keyboard has fewer than 36 keys.
        for (std::size_t key = 0; key < texts.size(); ++key) index->m_keys.at(key * 7).m_text = texts.at(key);
        // Key 0 also gets two PLU ranges and a trim count of 2.
        index->m_keys[0].m_ranges[0] = {1000, 1999};
        index->m_keys[0].m_ranges[1] = {20000, 20500};
        index->m_keys[0].m_trimChars = 2;
        m_keyboards.index.SetKeyboard(1, std::move(index));
        auto memo = std::make_unique<CMemoKeyboard>(kAustralia);
        // Nine keys are set and the rest are padded with 0 up to kKeys.
        memo->m_keys = {1234, 17, 0, 205, 8, 0, 0, 0, 1234};
        memo->m_keys.resize(CMemoKeyboard::kKeys, 0);
        m_keyboards.memo.SetKeyboard(1, std::move(memo));
        auto tarn = std::make_unique<CTarnKeyboard>();
        const std::array<std::pair<const char*, const char*>, 5> names{
            std::pair{"Beef", "Cuts"}, std::pair{"Pork", ""}, std::pair{"Poultry", "Fresh"},
            std::pair{"Seafood", "Shellfsh"}, std::pair{"Vegetabl", "Organic"}};
        // Five pages get a first and second name. Page 1's second name is empty.
        for (std::size_t page = 0; page < names.size(); ++page) {
            tarn->m_pages.at(page).m_firstName = names.at(page).first;
            tarn->m_pages.at(page).m_secondName = names.at(page).second;
        }
        // Page 0's keys include 99, which is not one of the four PLUs added above.
        tarn->m_pages[0].m_keys = {1234, 17, 0, 205, 8, 0, 99, 1234, 17};
        m_keyboards.tarn.SetKeyboard(1, std::move(tarn));
    }

    // The scale pointers point into m_scales, so the returned site is only usable while this
    // PresetSite lives and m_scales is not resized.
    PresetListSite ListSite()
    {
        std::vector<const CLinkScaleSettings*> scales;
        for (const CLinkScaleSettings& scale : m_scales) scales.push_back(&scale);
        return PresetListSite{m_frame, m_frame, m_keyboards, scales, nullptr, m_database.GetPluTable(), {}, {}, {}};
    }
    // An editor site for scale 1, named Deli, in the given market, with copying offered.
    PresetEditorSite EditorSite(std::uint16_t market)
    {
        PresetEditorSite site;
        site.scaleId = 1;
        site.scaleName = "Deli";
        site.market = market;
        site.plus = m_database.GetPluTable();
        site.offersCopy = true;
        return site;
    }
    FamilyKeyboards& Keyboards() { return m_keyboards; }
    test::TestMainFrame& Frame() { return m_frame; }

private:
    test::TestMainFrame m_frame;
    std::vector<CLinkScaleSettings> m_scales;
    FamilyKeyboards m_keyboards;
    CPluDatabase m_database;
};

// A list's windows that open nothing: the screens show the lists alone.
class NoPresetWindows final : public IPresetWindows {
public:
    // Each request returns false without opening a window.
    bool RunIndexList(IndexPresetListForm&) override { return false; }
    bool RunPresetScaleList(PresetScaleListForm&) override { return false; }
    bool EditIndexPresets(const PresetEditorSite&, CIndexKeyboard&) override { return false; }
    bool EditTarnPresets(const PresetEditorSite&, CTarnKeyboard&) override { return false; }
    bool EditMemoPresets(const PresetEditorSite&, CMemoKeyboard&) override { return false; }
};

// All three list dialogs share one site. The third one is given the family list {9} and is put
// into pick mode before its dialog is built.
void TakeLists(ScreenShots& shots, PresetSite& presets)
{
    NoPresetWindows windows;
    PresetListSite site = presets.ListSite();
    IndexPresetListForm index(site, windows);
    CIndexPresetListDlg indexDialog(index, CodePage::Western);
    shots.Take("dialog-index-preset-list", indexDialog);
    PresetScaleListForm scales(site, windows);
    CPresetScaleListDlg scaleDialog(scales, CodePage::Western);
    shots.Take("dialog-preset-scale-list", scaleDialog);
    PresetScaleListForm picking(site, windows, {9});
    picking.SetMode(SelectionListForm::kPick);
    CPresetScaleListDlg pickDialog(picking, CodePage::Western);
    shots.Take("dialog-preset-scale-list-picking", pickDialog);
}

}  // namespace

void AddPresetScreens(ScreenShots& shots)
{
    PresetSite presets;
    TakeLists(shots, presets);
    // Keyboard 1 of each kind was stored by the constructor, so the Find(1) calls below find it.
    const FamilyKeyboards& stored = presets.Keyboards();

    IndexPresetsForm index(*stored.index.Find(1), stored.index, presets.EditorSite(kAustralia), {});
    index.SetFocusCell(7);
    CIndexPresetsDlg indexDialog(index, CodePage::Western);
    shots.Take("dialog-index-presets", indexDialog);
    // The key form edits key 0, which holds the two ranges and the trim count, up to the setup's
    // maximum PLU number.
    IndexPresetKeyForm key(stored.index.Find(1)->m_keys[0], presets.Frame().m_setup.m_maxPluNo, {});
    CIndexPresetKeyDlg keyDialog(key, CodePage::Western);
    shots.Take("dialog-index-preset-key", keyDialog);

    // The Tarn editors use the USA market, while the index and memo editors use Australia.
    TarnPresetsForm tarn(*stored.tarn.Find(1), stored.tarn, presets.EditorSite(kUsa), {});
    CTarnPresetsDlg tarnDialog(tarn, CodePage::Western);
    shots.Take("dialog-tarn-presets", tarnDialog);
    // Edits page 0, the page with keys set.
    TarnPresetKeysForm tarnKeys(stored.tarn.Find(1)->m_pages[0], presets.EditorSite(kUsa));
    tarnKeys.SetFocusCell(2);
    CTarnPresetKeysDlg tarnKeysDialog(tarnKeys, CodePage::Western);
    shots.Take("dialog-tarn-preset-keys", tarnKeysDialog);

    MemoPresetsForm memo(*stored.memo.Find(1), stored.memo, presets.EditorSite(kAustralia));
    CMemoPresetsDlg memoDialog(memo, CodePage::Western);
    shots.Take("dialog-memo-presets", memoDialog);
    // A new, empty Taiwan keyboard instead of stored keyboard 1. The stored memo collection is
    // still passed as the second argument.
    MemoPresetsForm taiwan(CMemoKeyboard(kTaiwan), stored.memo, presets.EditorSite(kTaiwan));
    CMemoPresetsDlg taiwanDialog(taiwan, CodePage::Western);
    shots.Take("dialog-memo-presets-taiwan", taiwanDialog);
}

}  // namespace varnel::screens
