/*
 * Builds pickers that return the number of a record the user chooses, or nothing, over the frame's
 * settings and the document's database. `PickRecord` dispatches on a data kind to the PLU picker,
 * the scale-data lists, the tray or store lists, or the operator picker. The exported makers wrap
 * it, or its parts, in lambdas that hold `frame`, `document` and `parent` by reference, so these
 * must outlive the returned pickers. Each lambda reads the database and settings only when it is
 * called.
 */
#include "app/ui/RecordPickers.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/SiteListWindows.h"
#include "db/site/FieldDefSet.h"
#include "db/site/TextRules.h"
#include "pluedit/SelectionListForm.h"
#include "pluedit/ui/SelectPluDlg.h"
#include "scaledata/ScaleDataListCommands.h"
#include "scaledata/ui/ScaleDataListWindows.h"
#include "scaledata/ui/StoreWindows.h"

#include <limits>

namespace varnel {
namespace {

// This kind is checked before the database test in `PickRecord`, so operators can be picked with
// no database open.
constexpr std::uint16_t kOperatorKind = 61;

ScaleDataListSite ListSite(CMainFrame& frame, CVrn3Doc& document, QWidget* parent)
{
    return {document.GetDatabase(), frame.GetExtraMessageSetsInUse(), StoreCodePage(frame.GetGeneralSetup()), parent};
}

// `PickOperator` works in 16 bits, so the current number is clamped rather than wrapped: 70000
// becomes 65535. The chosen number is widened back to 32 bits.
std::optional<std::uint32_t> PickOperatorNo(CMainFrame& frame, std::uint32_t current, QWidget* parent)
{
    constexpr std::uint32_t kHighest = std::numeric_limits<std::uint16_t>::max();
    const std::optional<std::uint16_t> chosen =
        PickOperator(frame, static_cast<std::uint16_t>(std::min(current, kHighest)), parent);
    return chosen ? std::optional<std::uint32_t>(*chosen) : std::nullopt;
}

std::optional<std::uint32_t> PickRecord(CMainFrame& frame, CVrn3Doc& document, QWidget* parent, std::uint16_t kind,
                                        std::uint32_t current)
{
    if (kind == kOperatorKind) return PickOperatorNo(frame, current, parent);
    if (!document.IsDatabaseOpen()) return std::nullopt;
    // Both sites are built only once a database is known to be open.
    const ScaleDataListSite site = ListSite(frame, document, parent);
    const StoreWindowSite storeSite{site.database, site.codePage, parent};
    // Paired kinds share one list, and the kind itself is passed on to `PickScaleDataNumber`. Any
    // kind not listed here gives nothing.
    switch (kind) {
    case 2:
    // A new PLU picker is made for each pick, so it reads the current PLU table.
    case 9: return FramePluPicker(frame, document, parent)(current);
    case 37:
    case 79: return PickScaleDataNumber(ScaleDataList::PopMessages, kind, current, site);
    case 53: return RunTrayList(storeSite, SelectionListForm::kPick, current);
    case 71: return RunStoreList(storeSite, SelectionListForm::kPick, current);
    case 80:
    case 81: return PickScaleDataNumber(ScaleDataList::StorageMessages, kind, current, site);
    case 82:
    case 83: return PickScaleDataNumber(ScaleDataList::Categories, kind, current, site);
    default: return std::nullopt;
    }
}

// Read from the frame's setup on each call, so a changed setup or price zone takes effect at the
// next pick.
PluListSettings PickerSettings(const CMainFrame& frame)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    return PluListSettings::Of(setup, FieldDefSet(frame), false, frame.GetCurrentPriceZone(),
                               CharRuleOf(setup, frame.GetSystemDoubleByteFlag()));
}

}  // namespace

// The table and settings are taken when the user picks, not when the picker is made: a picker kept from
// start-up, or across a change of database, lists the database open now (and never a closed one's table).
PluPicker FramePluPicker(CMainFrame& frame, CVrn3Doc& document, QWidget* parent)
{
    return [&frame, &document, parent](std::uint32_t initialPlu) {
        return MakePluPicker(document.GetPluTable(), frame.DeptCodes(), PickerSettings(frame), parent)(initialPlu);
    };
}

TypedPluPicker FrameTypedPluPicker(CMainFrame& frame, CVrn3Doc& document, QWidget* parent)
{
    // Binds as late as `FramePluPicker` does; the only difference is `MakeTypedPluPicker`.
    return [&frame, &document, parent](std::uint32_t initialPlu) {
        return MakeTypedPluPicker(document.GetPluTable(), frame.DeptCodes(), PickerSettings(frame),
                                  parent)(initialPlu);
    };
}

std::optional<std::uint32_t> PickMessageNo(CMainFrame& frame, CVrn3Doc& document, QWidget* parent,
                                           std::uint32_t messageKind, std::uint32_t current)
{
    if (!document.IsDatabaseOpen()) return std::nullopt;
    // A message kind with no list in the general setup gives nothing, as does a closed database.
    const std::optional<MessagePickerList> list = FindMessagePickerList(frame.GetGeneralSetup(), messageKind);
    if (!list) return std::nullopt;
    return PickScaleDataNumber(list->list, list->table, current, ListSite(frame, document, parent));
}

RecordPicker MakeCommCenterPicker(CMainFrame& frame, CVrn3Doc& document, QWidget* parent)
{
    // Forwards straight to `PickRecord`, so the Communication Center gets the same kind dispatch
    // and database checks.
    return [&frame, &document, parent](std::uint16_t kind, std::uint32_t current) {
        return PickRecord(frame, document, parent, kind, current);
    };
}

KeyDataPickers MakeKeyDataPickers(CMainFrame& frame, CVrn3Doc& document, QWidget* parent)
{
    KeyDataPickers pickers;
    pickers.plu = [&frame, &document, parent](std::uint32_t current) {
        // Goes through `PickRecord` with PLU kind 2, so the open-database check applies.
        return PickRecord(frame, document, parent, 2, current);
    };
    pickers.message = [&frame, &document, parent](std::uint32_t messageType, std::uint32_t current) {
        return PickMessageNo(frame, document, parent, messageType, current);
    };
    // Calls `PickOperatorNo` directly, so no open database is needed, matching `PickRecord`'s
    // operator kind.
    pickers.operatorNo = [&frame, parent](std::uint32_t current) { return PickOperatorNo(frame, current, parent); };
    pickers.store = [&document](std::uint32_t current) -> std::optional<std::uint32_t> {
        if (!document.IsDatabaseOpen()) return std::nullopt;
        // The store number comes from the document's own selection, not from a list here.
        return document.SelectStoreNo(current);
    };
    return pickers;
}

}  // namespace varnel
