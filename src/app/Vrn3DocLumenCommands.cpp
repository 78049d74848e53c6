// The Lumen serial transfers of the document.
#include "app/LumenCommands.h"

#include "app/Vrn3Doc.h"
#include "comms/dialogs/CommsDialogs.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/LinkScale.h"
#include "comms/lumen/LumenLink.h"
#include "comms/manager/SiteScales.h"
#include "db/store/StoreFailure.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <array>
#include <utility>

namespace varnel {
namespace {

constexpr std::uint16_t kLumenXtFamily = CLumenLink::kLumenXt;
// The two families that LumenScaleChoices keeps and that PresetLumenSendData treats as the large
// ones.
constexpr std::uint16_t kLargeLumenXtFamily = 8;

// NoScale means the site lists no Lumen scales at all; Cancelled means the picker was shown and
// returned nothing.
enum class Chosen { Scale, NoScale, Cancelled };

// The scale whose settings the transfer's records follow: the one chosen, else a scale of the link's
// family alone.
Chosen ChooseScale(const LumenCommandSite& site, std::uint16_t family, CLinkScaleSettings& settings)
{
    // Reset first so that every outcome, including NoScale, leaves settings that carry only the
    // family.
    settings = CLinkScaleSettings{};
    settings.m_scaleType = family;
    if (site.lumenScales.empty()) return Chosen::NoScale;
    const std::optional<CScaleChoice> chosen =
        SelectScaleForData(site.lumenScales, [](const CScaleChoice&) { return true; }, site.pick);
    if (!chosen) return Chosen::Cancelled;
    // A chosen scale that the links no longer find still counts as Scale, with the family-only
    // settings left in place.
    if (const CLinkScale* scale = site.links->FindScaleByDef(CScaleDef(chosen->linkId, chosen->scaleId)))
        settings = *scale;
    return Chosen::Scale;
}

// Shows only a non-zero message and hands the id back unchanged, so a result of 0 passes through
// silently.
MessageId Shown(MessageId result)
{
    if (result != 0) (void)ShowMessage(result);
    return result;
}

}  // namespace

std::vector<CScaleChoice> LumenScaleChoices(const CIdEnqLinkList& links, const std::optional<ScaleDefs>& scales,
                                            const CGeneralSetup& setup)
{
    std::vector<CScaleChoice> choices = BuildScaleChoiceList(links, scales, setup, false);
    // A choice whose scale is not found gets family 0 and is dropped along with those of any other
    // family.
    std::erase_if(choices, [&](const CScaleChoice& choice) {
        const CLinkScale* scale = links.FindScaleByDef(CScaleDef(choice.linkId, choice.scaleId));
        const std::uint16_t family = scale ? scale->GetScaleType(setup.m_defaultScaleFamily) : 0;
        return family != kLumenXtFamily && family != kLargeLumenXtFamily;
    });
    // Sorted by link and then scale, e.g. link 2 scale 5 gives key 205 and comes before link 3
    // scale 1 at 301; ties keep the built order.
    std::ranges::stable_sort(choices, {}, [](const CScaleChoice& c) { return c.linkId * 100 + c.scaleId; });
    return choices;
}

MessageId ReceiveFromLumen(CVrn3Doc& document, std::uint16_t family, const LumenCommandSite& site)
{
    // The link takes the family before the user is asked, and keeps it even if the receive is
    // cancelled.
    site.link->m_scaleType = family;
    if (ShowMessage(kMsgAskLumenReceive, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
        return kMsgCancelledByUser;
    CLinkScaleSettings scale;
    // NoScale goes on with the family-only settings; only a cancelled pick stops the receive.
    if (ChooseScale(site, family, scale) == Chosen::Cancelled) return Shown(kMsgCancelledByUser);
    document.BeginLumenReceive(scale);
    MessageId result = site.link->ReceiveFromScale(document, site.market, *site.ui);
    // What came is kept however the transfer ended; a commit that failed loses what it held.
    if (!document.EndLumenReceive()) result = kMsgReceivedNotStored;
    // The records stored before a refusal are shown too.
    if (result == 0 || result == kMsgReceivedNotStored) document.UpdateAllViews();
    // An unstored receive is explained by the store's failure report instead of its bare message.
    if (result != kMsgReceivedNotStored) return Shown(result);
    (void)ShowStoreFailure(document.GetDatabase(), result);
    return result;
}

void PresetLumenSendData(SelectSendDataForm& form, std::uint16_t family, std::uint16_t market, bool ausNzNutrition)
{
    using Box = SelectSendDataForm::Box;
    // These boxes start checked for every family and market.
    for (const Box box : {Box::Plus, Box::StoreNameAddress, Box::ExtraMessages1, Box::KeyboardPresets, Box::Nutrition})
        form.SetChecked(box, true);
    const bool largeFamily = family == kLumenXtFamily || family == kLargeLumenXtFamily;
    if (largeFamily) {
        form.SetChecked(Box::ExtraMessages2, true);
        form.SetChecked(Box::ExtraMessages3, true);
    }
    // e.g. a small family in market 2 with ausNzNutrition still gets coupons checked; in market 3
    // it does not.
    if (largeFamily || ((market == 1 || market == 2) && ausNzNutrition)) form.SetChecked(Box::CouponMessages, true);
}

std::vector<std::uint16_t> LumenSendTables(const SelectSendDataForm& form)
{
    using Box = SelectSendDataForm::Box;
    // This order, not the form's layout, fixes the order in which tables are sent, since
    // GetNextLumenRecord walks the list front to back.
    static constexpr std::array<std::pair<Box, std::uint16_t>, 8> kOrder = {{
        {Box::Plus, 2},
        {Box::StoreNameAddress, 7},
        {Box::ExtraMessages1, 4},
        {Box::Nutrition, 9},
        {Box::KeyboardPresets, kLumenKeyboardTable},
        {Box::ExtraMessages2, 29},
        {Box::ExtraMessages3, 30},
        {Box::CouponMessages, 8},
    }};
    std::vector<std::uint16_t> tables;
    for (const auto& [box, table] : kOrder)
        if (form.IsChecked(box)) tables.push_back(table);
    return tables;
}

MessageId SendToLumen(CVrn3Doc& document, std::uint16_t family, const LumenCommandSite& site)
{
    site.link->m_scaleType = family;
    SelectSendDataForm form(family, site.ausNzNutrition, site.canEditNutrition);
    PresetLumenSendData(form, family, site.market, site.ausNzNutrition);
    ICommsDialogs* dialogs = GetCommsDialogs();
    // A missing dialog service counts as a cancel, and no message is shown for it.
    if (dialogs == nullptr || !dialogs->RunSelectSendData(form)) return kMsgCancelledByUser;
    std::vector<std::uint16_t> tables = LumenSendTables(form);
    // With every box unchecked nothing is sent, and the cancel is shown.
    if (tables.empty()) return Shown(kMsgCancelledByUser);
    CLinkScaleSettings scale;
    scale.m_scaleType = family;
    // A scale is chosen only when keyboards are sent; otherwise the settings hold just the family.
    if (std::ranges::find(tables, kLumenKeyboardTable) != tables.end()) {
        switch (ChooseScale(site, family, scale)) {
        case Chosen::Cancelled: return Shown(kMsgCancelledByUser);
        case Chosen::NoScale:
            // With no Lumen scales the keyboards are left out and the rest still goes; if
            // keyboards were all that was ticked, the user is told there are no scales.
            std::erase(tables, kLumenKeyboardTable);
            if (tables.empty()) return Shown(kMsgNoLumenScales);
            break;
        case Chosen::Scale: break;
        }
    }
    document.BeginLumenTransfer(std::move(tables), scale);
    return Shown(site.link->SendToScale(document, site.market, *site.ui));
}

}  // namespace varnel
