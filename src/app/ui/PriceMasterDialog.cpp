/*
 * Runs the Price Master Settings dialog over a PLU's extra price records, built from the frame's
 * field definitions and setup flags, and copies the form's records back only when it reports a
 * change, returning whether it did.
 */
#include "app/ui/PriceMasterDialog.h"

#include "app/MainFrame.h"
#include "scaledata/ui/RuxPricePickers.h"
#include "settings/EditRuxPriceForm.h"
#include "settings/ui/EditRuxPrice.h"

namespace varnel {

bool EditPriceMasters(const CMainFrame& frame, const ScaleDataListSite& lists, ExtraPriceRecords& records)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    const RuxPriceDialogSite site{frame.GetFieldDefMap(FieldDefMap::RuxPrice), setup.m_markdownPercentDecimal != 0,
                                  setup.m_unitFixedPriceDecimal != 0, frame.GetTextRules().chars,
                                  setup.m_defaultScaleFamily};
    EditRuxPriceForm form(records, site);
    RuxPricePickers pickers(lists);
    CEditRuxPrice dialog(form, pickers, lists.codePage, lists.parent);
    (void)dialog.exec();
    if (!form.IsModified()) return false;
    records = form.GetRecords();
    return true;
}

}  // namespace varnel
