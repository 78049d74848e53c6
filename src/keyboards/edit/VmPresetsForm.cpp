// Edit VM-8100b/QF Presets.
#include "keyboards/edit/VmPresetsForm.h"

#include "keyboards/KeyMeanings.h"
#include "keyboards/SelectPresetPageForm.h"
#include "keyboards/VmKeyText.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

// Slot s of page p holds key number p × kSlots + s, so dividing a key number by kSlots gives its
// page and the remainder gives its slot.
constexpr std::size_t kSlots = CVmKeyboard::kSlots;
constexpr std::size_t kLastRow = VmPresetsForm::kRows - 1;
constexpr std::size_t kLastColumn = VmPresetsForm::kColumns - 1;
constexpr std::size_t kCategoryPage = 1;
constexpr std::size_t kMaxCategoryName = 30;
// Columns where a default key may start. Each default key is Medium or Large and so spans two
// columns: 0–1, 2–3, 4–5 and 6–7.
constexpr std::uint16_t kDefaultKeyColumns[] = {0, 2, 4, 6};
// Font codes kept in a key's text, indexed like the dialog's font box (0 Small, 1 Medium, 2
// Large).
constexpr std::array<std::uint8_t, 3> kFonts{1, 3, 6};
constexpr char kEscape = '\x1B';

// Code 1 gives 0, 3 gives 1 and 6 gives 2. Any other code finds nothing and gives 3, which the key
// dialog treats as Medium.
std::size_t FontIndexOf(std::uint8_t font)
{
    const auto found = std::ranges::find(kFonts, font);
    return static_cast<std::size_t>(found - kFonts.begin());
}

// An index of 3 or more maps back to code 3, the Medium code, so FontIndexOf's 3 returns to a
// Medium font.
std::uint8_t FontOfIndex(std::size_t index) { return index < kFonts.size() ? kFonts.at(index) : 3; }

// Large and Medium keys both take two columns. Any other stored size, such as 0, behaves as one
// cell.
bool IsWide(std::uint16_t size) { return size == VmPresetsForm::kLarge || size == VmPresetsForm::kMedium; }

// The cells a key of that size takes across and down from its own.
std::size_t Across(std::uint16_t size) { return IsWide(size) ? 2 : 1; }
// Only a Large key takes two rows.
std::size_t Down(std::uint16_t size) { return size == VmPresetsForm::kLarge ? 2 : 1; }

// A category key's name from its text: each code dropped, a blank in its place after the start.
std::string CategoryName(std::string_view text)
{
    // A code is the escape character plus the two characters after it. Example: escape, two code
    // characters, "Apple", escape, two more, "Pie" gives "Apple Pie". A code cut short at the end
    // pushes `at` past the text and ends the loop.
    std::string name;
    for (std::size_t at = 0; at < text.size() && name.size() < kMaxCategoryName;) {
        if (text[at] == kEscape) {
            if (at > 0) name += ' ';
            at += 3;
            continue;
        }
        name += text[at++];
    }
    return name.substr(0, kMaxCategoryName);
}

}  // namespace

// The constructor then cleans page 0, which is shown first. A covered key removed there already
// marks the copy changed.
VmPresetsForm::VmPresetsForm(const CVmKeyboard& keyboard, VmPresetsSite site)
    : KeyGridForm(kRows, kColumns, kGridUnits), m_keyboard(keyboard), m_site(std::move(site))
{
    BuildImageMap();
    BuildCategoryList();
    ResetLastPage();
    LoadPageSlots();
}

// Keys are kept in key-number order, so the last key has the highest page. Example: key 130 is on
// page 3. A keyboard that is empty or has keys only on pages 0 and 1 still lists page 2.
void VmPresetsForm::ResetLastPage()
{
    const std::vector<CVmKey>& keys = m_keyboard.GetKeys();
    const std::size_t last = keys.empty() ? 0 : keys.back().m_keyNo / kSlots;
    m_lastPage = std::clamp<std::size_t>(last, 2, kLastPossiblePage);
}

// Entry i of the list is page i, so a list index can be passed straight to SelectPage.
std::vector<std::string> VmPresetsForm::GetPageNames() const
{
    std::vector<std::string> names{std::string(GetMessageText(kMsgFunctionPage)),
                                   std::string(GetMessageText(kMsgCategoryPage))};
    for (std::size_t page = 2; page <= m_lastPage; ++page) names.push_back(PresetPageName(page));
    return names;
}

// A page past the last is ignored. Otherwise the focus goes to slot 0 and the new page is cleaned
// of covered keys.
void VmPresetsForm::SelectPage(std::size_t page)
{
    if (page > m_lastPage) return;
    m_page = page;
    SetFocusCell(0);
    LoadPageSlots();
}

// Any stored size other than Large or Medium, including 0, counts as Small.
std::uint16_t VmPresetsForm::SizeOf(const CVmKey& key) { return IsWide(key.m_size) ? key.m_size : kSmall; }

const CVmKey* VmPresetsForm::KeyInSlot(std::size_t slot) const
{
    // The key number depends on the page shown, so the same slot refers to a different key after
    // SelectPage.
    return slot < kSlots ? m_keyboard.Find(KeyNumber(slot)) : nullptr;
}

// The result holds one entry per slot of that page: 0 for an empty slot, else the key's size.
VmPresetsForm::PageSizes VmPresetsForm::SizesOfPage(std::size_t page) const
{
    PageSizes sizes{};
    for (const CVmKey& key : m_keyboard.GetKeys())
        if (key.m_keyNo / kSlots == page) sizes.at(key.m_keyNo % kSlots) = SizeOf(key);
    return sizes;
}


void VmPresetsForm::RemoveKey(std::uint16_t keyNumber)
{
    // The copy is marked changed only when a key was actually there.
    if (m_keyboard.Find(keyNumber) == nullptr) return;
    m_keyboard.RemoveKey(keyNumber);
    m_changed = true;
}

// Keeps (2): row by row, a key under the keys laid out before it goes.
void VmPresetsForm::LoadPageSlots()
{
    // A removed key's size is zeroed before later slots are tested. Example: with a Large key at
    // slot 0 and keys at slots 9 and 17, slot 9 is covered and its key goes. Once zeroed, that key
    // no longer counts as covering slot 17.
    PageSizes sizes = SizesOfPage(m_page);
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (sizes.at(slot) == 0 || !IsSlotCovered(sizes, slot)) continue;
        RemoveKey(KeyNumber(slot));
        sizes.at(slot) = 0;
    }
}

std::size_t VmPresetsForm::FocusOwner(std::size_t slot) const
{
    const PageSizes sizes = SizesOfPage(m_page);
    // A covered slot hands the focus to the key over it. Example: with a Large key at slot 0, slot
    // 9 goes to 9 − 8 − 1 = 0, and slot 8 (column 0) goes to 8 − 8 = 0 through the check of the
    // key above.
    if (!IsSlotCovered(sizes, slot)) return slot;
    const std::size_t row = slot / kColumns;
    const std::size_t column = slot % kColumns;
    if (row > 0 && column > 0 && sizes.at(slot - kColumns - 1) == kLarge) return slot - kColumns - 1;
    if (row > 0 && sizes.at(slot - kColumns) == kLarge) return slot - kColumns;
    if (column > 0 && IsWide(sizes.at(slot - 1))) return slot - 1;
    return slot;
}

void VmPresetsForm::Move(KbdNavigation move)
{
    std::size_t row = GetFocusCell() / kColumns;
    std::size_t column = GetFocusCell() % kColumns;
    // The focus cell is always a key's own slot, so this size tells how far Right and Down must
    // jump to leave the key.
    const CVmKey* key = KeyInSlot(GetFocusCell());
    const std::uint16_t size = key != nullptr ? SizeOf(*key) : kSmall;
    switch (move) {
    case KbdNavigation::Home: column = 0; break;
    case KbdNavigation::End: column = kLastColumn; break;
    case KbdNavigation::Left:
        if (column > 0) --column;
        break;
    case KbdNavigation::Up:
        if (row > 0) --row;
        break;
    case KbdNavigation::Right:
        // Right skips the second column of a wide key unless that would pass column 7. Example: a
        // Medium key at column 4 moves the focus to column 6. Left, Up and Down may land on a
        // covered cell, which FocusOwner maps to its key.
        if (column < kLastColumn && ++column < kLastColumn && IsWide(size)) ++column;
        break;
    case KbdNavigation::Down:
        if (row < kLastRow && ++row < kLastRow && size == kLarge) ++row;
        break;
    case KbdNavigation::Tab:
    // Tab and BackTab leave the focus where it is.
    case KbdNavigation::BackTab: return;
    }
    SetFocusCell(FocusOwner(row * kColumns + column));
}

bool VmPresetsForm::CanDrag(std::size_t slot) const
{
    const CVmKey* key = KeyInSlot(slot);
    // Empty slots and Group keys cannot be dragged.
    return key != nullptr && key->m_type != VmPresetKeyForm::kMeaningGroup;
}

void VmPresetsForm::ApplyKeySize(std::size_t slot, std::uint16_t size)
{
    const std::size_t row = slot / kColumns;
    const std::size_t column = slot % kColumns;
    const auto numberAt = [this](std::size_t r, std::size_t c) { return KeyNumber(r * kColumns + c); };
    const auto remove = [&](std::size_t r, std::size_t c) { RemoveKey(numberAt(r, c)); };
    // The key there becomes Small when its size is one of `sizes`.
    const auto shrink = [&](std::size_t r, std::size_t c, bool wideToo) {
        // Without this, a wide key to the left, or a Large key above, would still cover the slot
        // just given to the placed key.
        const CVmKey* key = m_keyboard.Find(numberAt(r, c));
        if (key == nullptr || !(key->m_size == kLarge || (wideToo && key->m_size == kMedium))) return;
        CVmKey small = *key;
        small.m_size = kSmall;
        m_keyboard.SetKey(small);
        m_changed = true;
    };
    // The cell that a wide key now covers loses its key. A wide key to its left is shrunk, as is a
    // wide key below-left when a Large key is placed. A Large key above it, and above its second
    // column, is shrunk too.
    if (IsWide(size) && column < kLastColumn) remove(row, column + 1);
    if (column > 0) {
        shrink(row, column - 1, true);
        if (size == kLarge && row < kLastRow) shrink(row + 1, column - 1, true);
    }
    if (row > 0) {
        shrink(row - 1, column, false);
        if (IsWide(size) && column < kLastColumn) shrink(row - 1, column + 1, false);
    }
    // A Large key also removes the keys in the two cells below it.
    if (size == kLarge && row < kLastRow) {
        remove(row + 1, column);
        if (column < kLastColumn) remove(row + 1, column + 1);
    }
}

void VmPresetsForm::DropKey(std::size_t source, std::size_t target, bool copy)
{
    const CVmKey* dragged = KeyInSlot(source);
    // An empty source slot drops nothing.
    if (dragged == nullptr) return;
    const std::uint16_t size = SizeOf(*dragged);
    // Keeps (3).
    if ((target % kColumns == kLastColumn && IsWide(size)) || (target / kColumns == kLastRow && size == kLarge)) return;
    CVmKey placed = *dragged;
    // The source number and the placed key are copied out before SetKey changes the keyboard that
    // `dragged` points into.
    const std::uint16_t from = dragged->m_keyNo;
    placed.m_keyNo = KeyNumber(target);
    m_keyboard.SetKey(placed);
    // ApplyKeySize may already remove the source key when the two areas overlap. RemoveKey then
    // finds nothing and does nothing.
    ApplyKeySize(target, size);
    if (!copy) RemoveKey(from);
    m_changed = true;
}

std::vector<VmPresetsForm::Cell> VmPresetsForm::GetCells() const
{
    const CVmKeySetup& setup = m_site.keys.keySetup;
    const auto colour = [&setup](std::uint16_t index) {
        // A colour index past the key setup's last colour uses the last one.
        return setup.m_colours.at(std::min<std::size_t>(index, CVmKeySetup::kColours - 1));
    };
    const CVmKey& defaults = m_keyboard.m_defaultKey;
    const IntRect& grid = GetGridRect();
    const int width = GetCellWidth();
    const int height = GetCellHeight();
    const PageSizes sizes = SizesOfPage(m_page);
    std::vector<Cell> cells;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (IsSlotCovered(sizes, slot)) continue;
        const CVmKey* key = KeyInSlot(slot);
        // A default key, with m_useDefault nonzero, is drawn like an empty slot: the default key's
        // colours and no text or image.
        const bool ownKey = key != nullptr && key->m_useDefault == 0;
        const std::uint16_t size = key != nullptr ? SizeOf(*key) : kSmall;
        const auto row = static_cast<int>(slot / kColumns);
        const auto column = static_cast<int>(slot % kColumns);
        // The span is cut at the grid's edge. Example: a Large key in row 4 gives row2 = 4 +
        // min(2, 1) = 5, one row high.
        const int row2 = row + static_cast<int>(std::min(Down(size), kRows - static_cast<std::size_t>(row)));
        const int column2 =
            column + static_cast<int>(std::min(Across(size), kColumns - static_cast<std::size_t>(column)));
        Cell cell;
        cell.slot = slot;
        // A one-pixel inset on every side keeps the grid lines showing between cells.
        cell.rect = {grid.left + column * width + 1, grid.top + row * height + 1, grid.left + column2 * width - 1,
                     grid.top + row2 * height - 1};
        cell.textRect = {cell.rect.left, grid.top + row * height + 2, cell.rect.right, grid.top + row2 * height - 2};
        cell.focus = slot == GetFocusCell();
        cell.background = colour(ownKey ? key->m_background : defaults.m_background);
        cell.textColour = colour(ownKey ? key->m_textColour : defaults.m_textColour);
        if (ownKey) {
            cell.text = VmKeyDisplayText(key->m_text);
            cell.font = VmKeyTextFont(key->m_text);
            // An image that failed to load in BuildImageMap is left off the cell.
            if (m_images.contains(key->m_imageId)) cell.image = key->m_imageId;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

const CDib* VmPresetsForm::FindImage(std::uint16_t number) const
{
    const auto found = m_images.find(number);
    return found != m_images.end() ? &found->second : nullptr;
}

std::string VmPresetsForm::GetCellLabel(std::size_t cell) const
{
    const CVmKey* key = KeyInSlot(cell);
    // Default keys have no label, as empty slots have none.
    return key != nullptr && key->m_useDefault == 0 ? VmKeyDisplayText(key->m_text) : std::string();
}

bool VmPresetsForm::PageHoldsGroupKey() const
{
    // Only the page shown is searched, which limits a page to one Group key.
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        if (const CVmKey* key = KeyInSlot(slot); key != nullptr && key->m_type == VmPresetKeyForm::kMeaningGroup)
            return true;
    return false;
}

std::optional<VmKeyValues> VmPresetsForm::RunKeyDialog(VmPresetKeyForm::Kind kind, const VmKeyValues& values,
                                                       const VmKeyPlace& place, bool noGroup)
{
    VmPresetKeyForm form(kind, values, place, m_categories, noGroup, m_site.keys, m_site.pickers);
    // With no editKey set, the dialog counts as cancelled.
    const bool accepted = m_site.editKey && m_site.editKey(form);
    // The image map is rebuilt even on Cancel, since "Edit Images..." changes the site's images
    // whether or not the key is kept.
    if (form.ImagesChanged()) BuildImageMap();
    if (!accepted) return std::nullopt;
    return form.GetValues();
}

void VmPresetsForm::EditFocusKey()
{
    const std::size_t slot = GetFocusCell();
    const CVmKey& defaults = m_keyboard.m_defaultKey;
    const CVmKey* key = KeyInSlot(slot);
    VmKeyValues values;
    values.background = defaults.m_background;
    values.textColour = defaults.m_textColour;
    values.fontIndex = FontIndexOf(VmKeyTextFont(defaults.m_text));
    // An empty slot opens as a PLU key in the default colours and font. A default key keeps these
    // colours and the PLU meaning, but shows its own size, data, image and text.
    values.meaning = kMeaningPlu;
    if (key != nullptr) {
        if (key->m_useDefault == 0) {
            values.background = key->m_background;
            values.textColour = key->m_textColour;
            values.meaning = key->m_type;
        }
        values.sizeIndex = static_cast<std::size_t>(kSmall - SizeOf(*key));
        values.data = key->m_data;
        values.image = key->m_imageId;
        values.text = VmKeyDisplayText(key->m_text);
        values.fontIndex = FontIndexOf(VmKeyTextFont(key->m_text));
    }
    // Group is withheld when there are no categories or the page already has a Group key. The key
    // that is itself the Group key may keep it, unless no categories are left, in which case its
    // meaning is cleared.
    bool noGroup = m_categories.empty() || PageHoldsGroupKey();
    if (values.meaning == VmPresetKeyForm::kMeaningGroup) {
        noGroup = m_categories.empty();
        if (noGroup) values.meaning = 0;
    }
    const std::optional<VmKeyValues> edited =
        RunKeyDialog(VmPresetKeyForm::Kind::Key, values, {m_page, m_lastPage, slot / kColumns, slot % kColumns}, noGroup);
    if (!edited) return;
    // Starting from the old key keeps its other fields. Setting m_useDefault to 0 turns a default
    // key into the key's own.
    CVmKey changed = key != nullptr ? *key : CVmKey{};
    changed.m_keyNo = KeyNumber(slot);
    changed.m_background = edited->background;
    changed.m_textColour = edited->textColour;
    changed.m_size = static_cast<std::uint16_t>(kSmall - edited->sizeIndex);
    changed.m_data = edited->data;
    changed.m_type = edited->meaning;
    changed.m_imageId = edited->image;
    changed.m_useDefault = 0;
    changed.m_text = MakeVmKeyText(changed.m_text, edited->text, FontOfIndex(edited->fontIndex));
    m_keyboard.SetKey(changed);
    ApplyKeySize(slot, changed.m_size);
    // Category names and numbers come from the keys of page 1, so the category list is rebuilt
    // after an edit there.
    if (m_page == kCategoryPage) BuildCategoryList();
    m_changed = true;
}

void VmPresetsForm::DeleteFocusKey()
{
    const CVmKey* key = KeyInSlot(GetFocusCell());
    if (key == nullptr) return;
    RemoveKey(key->m_keyNo);
    if (m_page == kCategoryPage) BuildCategoryList();
}

void VmPresetsForm::DeleteAll()
{
    if (ShowMessage(kMsgDeleteAll, MessageButtons::OkCancel) != MessageAnswer::Ok) return;
    // Only the page shown is cleared, and the copy is marked changed only if a key was removed.
    for (std::size_t slot = 0; slot < kSlots; ++slot) RemoveKey(KeyNumber(slot));
    if (m_page == kCategoryPage) BuildCategoryList();
}

void VmPresetsForm::EditDefaultKey()
{
    CVmKey& defaults = m_keyboard.m_defaultKey;
    VmKeyValues values;
    values.background = defaults.m_background;
    values.textColour = defaults.m_textColour;
    values.fontIndex = FontIndexOf(VmKeyTextFont(defaults.m_text));
    values.sizeIndex = static_cast<std::size_t>(kSmall - SizeOf(defaults));
    const std::optional<VmKeyValues> edited =
        RunKeyDialog(VmPresetKeyForm::Kind::DefaultKey, values, {0, m_lastPage, 0, 0}, true);
    if (!edited) return;
    defaults.m_background = edited->background;
    defaults.m_textColour = edited->textColour;
    // Only the font of the default key's text changes. The text itself is kept.
    defaults.m_text = MakeVmKeyText(defaults.m_text, VmKeyDisplayText(defaults.m_text), FontOfIndex(edited->fontIndex));
    const auto size = static_cast<std::uint16_t>(kSmall - edited->sizeIndex);
    if (size != SizeOf(defaults)) {
        defaults.m_size = size;
        // Placeholder numbers are collected first, so that keys are not removed while GetKeys is
        // being walked. Every page's default keys then go and are laid out again in the new size.
        // A Small default adds none back.
        std::vector<std::uint16_t> placeholders;
        for (const CVmKey& key : m_keyboard.GetKeys())
            if (key.m_useDefault != 0) placeholders.push_back(key.m_keyNo);
        for (const std::uint16_t number : placeholders) m_keyboard.RemoveKey(number);
        RefillDefaultKeys();
    }
    m_changed = true;
}

// Default keys go where no key of the page overlaps them (in the default size, Medium in the last row
// for a Large default), in the rows and columns 0, 2, 4, 6 of a Large default or every row of a
// Medium one.
void VmPresetsForm::AddDefaultKeys(std::size_t page)
{
    const std::uint16_t defaultSize = SizeOf(m_keyboard.m_defaultKey);
    if (!IsWide(defaultSize)) return;
    const PageSizes sizes = SizesOfPage(page);
    // This is a rectangle test of the new key against each key already on the page. Example: a
    // Large key at slot 10 spans rows 1–2 and columns 2–3, so a Large default at row 0, column 2
    // (rows 0–1, columns 2–3) overlaps it and is skipped.
    const auto overlaps = [&sizes](std::size_t row, std::size_t column, std::uint16_t size) {
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            const std::uint16_t other = sizes.at(slot);
            if (other == 0) continue;
            const std::size_t r = slot / kColumns;
            const std::size_t c = slot % kColumns;
            if (r < row + Down(size) && row < r + Down(other) && c < column + Across(size) && column < c + Across(other))
                return true;
        }
        return false;
    };
    for (std::size_t row = 0; row < kRows; row += Down(defaultSize)) {
        // A Large default steps through rows 0, 2 and 4, and row 4 gets a Medium key. A Medium
        // default fills every row.
        const std::uint16_t size = defaultSize == kLarge && row == kLastRow ? kMedium : defaultSize;
        for (const std::uint16_t column : kDefaultKeyColumns) {
            if (overlaps(row, column, size)) continue;
            CVmKey placeholder;
            placeholder.m_keyNo = static_cast<std::uint16_t>(page * kSlots + row * kColumns + column);
            placeholder.m_background = m_keyboard.m_defaultKey.m_background;
            placeholder.m_textColour = m_keyboard.m_defaultKey.m_textColour;
            placeholder.m_size = size;
            placeholder.m_useDefault = 1;
            m_keyboard.SetKey(placeholder);
        }
    }
}

void VmPresetsForm::RefillDefaultKeys()
{
    // Only the page shown is cleaned of covered keys afterwards.
    for (std::size_t page = 0; page <= m_lastPage; ++page) AddDefaultKeys(page);
    LoadPageSlots();
}

bool VmPresetsForm::AddPage()
{
    if (!IsAddPageEnabled()) return false;
    ++m_lastPage;
    // A new page gets default keys only when the default is Medium or Large.
    AddDefaultKeys(m_lastPage);
    SelectPage(m_lastPage);
    m_changed = true;
    return true;
}

void VmPresetsForm::CopyPage()
{
    if (!IsCopyPageEnabled() || !m_site.selectPage) return;
    const std::optional<std::size_t> source = m_site.selectPage(m_lastPage);
    // A cancelled choice, the page shown itself or a page past the last copies nothing.
    if (!source || *source == m_page || *source > m_lastPage) return;
    for (std::size_t slot = 0; slot < kSlots; ++slot) RemoveKey(KeyNumber(slot));
    std::vector<CVmKey> copies;
    // Copies are taken out first, so that SetKey does not change the list being walked. Each copy
    // is renumbered to the same slot of the page shown, and default keys stay default keys.
    for (const CVmKey& key : m_keyboard.GetKeys())
        if (key.m_keyNo / kSlots == *source) copies.push_back(key);
    for (CVmKey& copy : copies) {
        copy.m_keyNo = KeyNumber(copy.m_keyNo % kSlots);
        m_keyboard.SetKey(copy);
    }
    LoadPageSlots();
    m_changed = true;
}

void VmPresetsForm::CopyKeyboard()
{
    const std::optional<std::uint16_t> source = m_site.editor.PickCopySource();
    if (!source) return;
    const CVmKeyboardList::Ptr chosen = m_site.stored.Find(*source);
    // A number with no stored keyboard leaves the copy as it was.
    if (chosen == nullptr) {
        ShowMessage(kMsgNoKeyboard);
        return;
    }
    m_keyboard.RemoveAll();
    for (const CVmKey& key : chosen->GetKeys()) m_keyboard.SetKey(key);
    // The page list is the copied keyboard's, and so are the category keys.
    ResetLastPage();
    BuildCategoryList();
    m_changed = true;
    SelectPage(0);
}

void VmPresetsForm::Save()
{
    // A refused store leaves the copy changed and unsent. With no store function, Save counts as
    // stored.
    if (m_site.store && !m_site.store(m_keyboard)) return;
    m_saved = true;
    m_changed = false;
    // The keyboard is sent only when canUseOnlineComms is set and returns true.
    if (!m_site.canUseOnlineComms || !m_site.canUseOnlineComms()) return;
    ShowMessage(kMsgSending, MessageButtons::Ok, MessageIcon::Information);
    if (m_site.queueSend) m_site.queueSend();
}

bool VmPresetsForm::OnOK()
{
    // This only tells the user the keyboard is being sent. The caller stores and sends it.
    if (m_site.canUseOnlineComms && m_site.canUseOnlineComms())
        ShowMessage(kMsgSending, MessageButtons::Ok, MessageIcon::Information);
    return true;
}

std::optional<bool> VmPresetsForm::OnCancel()
{
    // An unchanged copy closes without OK. Yes acts as OK, and Cancel or closing the message box
    // keeps the dialog open.
    if (!m_changed) return false;
    switch (ShowMessage(kMsgUnsaved, MessageButtons::YesNoCancel, MessageIcon::Question)) {
    case MessageAnswer::Yes: return OnOK();
    case MessageAnswer::No: return false;
    default: return std::nullopt;
    }
}

void VmPresetsForm::BuildCategoryList()
{
    m_categories.clear();
    for (const CVmKey& key : m_keyboard.GetKeys()) {
        // Keys are in number order, so the scan stops at the first key past page 1.
        if (key.m_keyNo / kSlots > kCategoryPage) break;
        if (key.m_keyNo / kSlots < kCategoryPage || key.m_type != VmPresetKeyForm::kMeaningCategory || key.m_data == 0)
            continue;
        // Only category keys with nonzero data count. The number is the data's low 16 bits.
        // Example: data 70000 gives 70000 − 65536 = 4464.
        VmCategory category{static_cast<std::uint16_t>(key.m_data & 0xFFFF), CategoryName(key.m_text)};
        if (category.name.empty()) category.name = FormatMessage(kMsgCategoryName, static_cast<int>(category.number));
        // Inserting after any equal numbers keeps the list sorted by number, and duplicates stay
        // in key order.
        const auto after = std::ranges::upper_bound(m_categories, category.number, {}, &VmCategory::number);
        m_categories.insert(after, std::move(category));
    }
}

void VmPresetsForm::BuildImageMap()
{
    m_images.clear();
    for (const auto& [number, image] : m_site.keys.images.GetImages()) {
        CDib dib;
        // Null images, and images whose bitmap fails to load, are left out of the map.
        if (image && image->LoadBitmap(dib)) m_images.emplace(number, std::move(dib));
    }
}

}  // namespace varnel
