// The keyboard window's site.
#include "app/KeyboardWindowSite.h"

#include "app/KeyboardSends.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "keyboards/KeyboardList.h"

namespace varnel {

// The callbacks hold the frame, the document and the links by reference, so the site must not
// outlive them. The default family is copied when the site is built, so a later general setup load
// does not reach these callbacks.
KbdViewSite MakeKbdViewSite(CMainFrame& frame, CVrn3Doc& document,
                            std::function<std::optional<std::uint16_t>(std::uint16_t proposed)> askKeyboardType,
                            const KeyPalette* palette)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    const std::uint16_t family = setup.m_defaultScaleFamily;
    const CIdEnqLinkList& links = frame.Links();
    return KbdViewSite{
        frame.Keyboards(),
        frame.KeyTypes(),
        [&frame](std::uint16_t sysType) -> CKeyboard& { return frame.GetLayoutKeyboard(sysType); },
        [&links, family](std::uint16_t number) -> std::optional<std::uint16_t> {
            // Under families 1 and 3 keyboards are numbered per unit, not per scale.
            if (IsUnitFamily(family)) return std::nullopt;
            // A number that no scale on any link carries has no family, just as under the unit
            // families.
            const CLinkScale* scale = links.FindScale(number);
            if (scale == nullptr) return std::nullopt;
            return scale->GetScaleType(family);
        },
        family,
        setup.m_market,
        std::move(askKeyboardType),
        [&document, &links, family](std::uint16_t number) {
            // Each store is a one-keyboard range, queued without showing the result.
            return QueueKeyboardSend(document, links, family, number, number, false);
        },
        [&frame] { return frame.SaveSiteSetup(frame.GetSiteSetupPath()); },
        [&document, &links, family](std::uint16_t number) {
            // False when no scale takes the keyboard, or when it lies outside 1..999.
            return QueueKeyboardDelete(document, links, family, number, number, false);
        },
        FieldDefSet(frame),
        palette};
}

}  // namespace varnel
