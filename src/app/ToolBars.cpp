// The tool bars' contents. The narrow-screen main bars put the PLU commands in front, as the PLU list
// window has no bar of its own there.
#include "app/ToolBars.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

// Command 0 with no caption or icon, which the header treats as a separator.
constexpr ToolButton kSeparator{};
constexpr ToolButton kChangeDepartment{32873, "Change Department", "go-jump"};
constexpr ToolButton kNewPlu{32773, "New PLU", "document-new"};
constexpr ToolButton kEditPlu{32779, "Edit PLU", "document-properties"};
constexpr ToolButton kDeletePlu{32960, "Delete PLU", "edit-delete"};
constexpr ToolButton kPriceChanges{32781, "Price Changes", "accessories-calculator"};

// Concatenates the arrays in argument order at compile time. The fold copies each array at `next`,
// then moves `next` past it. For example, Join(kPluCommands, kPluList) gives 5 + 2 = 7 buttons for
// bar 243.
template <std::size_t... Sizes>
constexpr auto Join(const std::array<ToolButton, Sizes>&... parts)
{
    std::array<ToolButton, (Sizes + ...)> joined{};
    std::size_t next = 0;
    ((std::ranges::copy(parts, joined.begin() + static_cast<std::ptrdiff_t>(next)), next += parts.size()), ...);
    return joined;
}

constexpr auto kPluCommands = std::to_array<ToolButton>({kNewPlu, kEditPlu, kDeletePlu, kPriceChanges, kSeparator});
constexpr auto kDepartment = std::to_array<ToolButton>({kChangeDepartment, kSeparator});
constexpr auto kMainCommands = std::to_array<ToolButton>({
    {32787, "Extra Messages", "accessories-text-editor"},
    {32968, "Edit Keyboard", "preferences-desktop-keyboard"},
    kSeparator,
    {32860, "PLU Production", "x-office-spreadsheet"},
    kSeparator,
    {32952, "Transmit/Receive Scale Data", "network-transmit-receive"},
    {32836, "Compare PLUs (Scale vs. DB)", "edit-find-replace"},
    kSeparator,
    {32877, "Import from Text File", "document-open"},
    {32878, "Scheduler", "x-office-calendar"},
    {32879, "Customize", "document-print-preview"},
    kSeparator,
    {57666, "Index", "help-contents"},
});
constexpr auto kStatusLog = std::to_array<ToolButton>({{32961, "Update Scale Status Log", "view-refresh"}});

// Each bar is built from shared blocks. For example, 248 is the PLU commands (5), department (2),
// main commands (13) and status log (1), which makes 21 buttons.
constexpr auto kBar238 = Join(kDepartment, kMainCommands, kStatusLog);
constexpr auto kBar248 = Join(kPluCommands, kDepartment, kMainCommands, kStatusLog);
constexpr auto kBar251 = Join(kMainCommands, kStatusLog);
// Bar 239 alone lacks the status log button.
constexpr auto kBar239 = kMainCommands;
constexpr auto kBar247 = Join(kPluCommands, kMainCommands, kStatusLog);

constexpr auto kPluList = std::to_array<ToolButton>({{32818, "PLU List", "document-print"}, kSeparator});
constexpr ToolButton kNutrition{3001, "Nutrition", "applications-science"};
constexpr ToolButton kIngredients{32867, "Ingredients", "format-justify-fill"};
constexpr ToolButton kMarkActive{32951, "Mark Active", "emblem-default"};

constexpr auto kBar243 = Join(kPluCommands, kPluList);
constexpr auto kBar245 = Join(kPluCommands, kPluList, std::to_array({kNutrition}));
constexpr auto kBar246 = Join(kPluCommands, kPluList, std::to_array({kMarkActive}));
constexpr auto kBar244 = Join(kPluCommands, kPluList, std::to_array({kNutrition, kMarkActive}));
constexpr auto kBar250 = Join(kPluCommands, kPluList, std::to_array({kNutrition, kIngredients, kMarkActive}));

// A width of exactly 640 counts as narrow; only wider screens are wide.
constexpr int kNarrowScreen = 640;

}  // namespace

int ChooseMainToolBar(bool departmentsExist, bool exceptionLogOn, int screenWidth)
{
    const bool wide = screenWidth > kNarrowScreen;
    // Departments outrank the exception log. Bar 251 is chosen at any width, so a narrow screen
    // with no departments and the log on still gets no PLU commands.
    if (departmentsExist) return wide ? 238 : 248;
    if (exceptionLogOn) return 251;
    return wide ? 239 : 247;
}

int ChoosePluListToolBar(NutritionUse nutrition, bool markActive)
{
    // Australian/New Zealand nutrition picks bar 250 whatever `markActive` is.
    if (nutrition == NutritionUse::AustraliaNewZealand) return 250;
    if (nutrition == NutritionUse::Editable) return markActive ? 244 : 245;
    return markActive ? 246 : 243;
}

bool PluListHasToolBar(int screenWidth)
{
    return screenWidth > kNarrowScreen;
}

std::span<const ToolButton> ToolBarButtons(int resource)
{
    switch (resource) {
    case 238: return kBar238;
    case 248: return kBar248;
    case 251: return kBar251;
    case 239: return kBar239;
    case 247: return kBar247;
    case 243: return kBar243;
    case 244: return kBar244;
    case 245: return kBar245;
    case 246: return kBar246;
    case 250: return kBar250;
    // An unknown number yields an empty span, not an error.
    default: return {};
    }
}

}  // namespace varnel
