/*
 * Edits one keyboard in a window. Load fills m_keyboard from a stored keyboard, from the layout of
 * a template's system type, or from the layout of a type the user is asked for, and numbers the
 * keys by cell. Each position has an upper key at the position and a lower key kLowerLevel further
 * on. A key joined right or below covers its neighbour, which then carries the owner's type and
 * data. Focus, drops, pastes and key edits all go through the join owner and set m_modified, which
 * Save clears only once the site setup is written; the keyboard is then queued for its scales.
 */
#include "keyboards/edit/KbdViewForm.h"

#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "keyboards/KeyGrid.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTemplate.h"
#include "platform/AtomicReplace.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace varnel {
namespace {

// The two key levels; the lower key of a position lies kLowerLevel after its upper key.
constexpr std::size_t kLevels = 2;
// Join codes are read from an upper key: 1 covers the next column and 2 covers the next row.
constexpr std::uint16_t kJoinRight = 1;
constexpr std::uint16_t kJoinBelow = 2;
// The key type whose data GetFunctionFace shows through the value names of the unit field.
constexpr std::uint16_t kUnitFunction = 29;

// The face and join of a key, UseDefault to CharColor.
void CopyAttributes(const CKbdKey& from, CKbdKey& to)
{
    // The target's number, type and data are saved before the whole-struct copy and put back after
    // it.
    const std::uint8_t keyNo = to.m_keyNo;
    const std::uint8_t type = to.m_type;
    const std::uint32_t data = to.m_data;
    to = from;
    to.m_keyNo = keyNo;
    to.m_type = type;
    to.m_data = data;
}

bool IsHbkuType(std::uint16_t generalType) { return generalType == 1 || generalType == 3; }

bool ShowsMoney(std::uint16_t type)
{
    constexpr std::array<std::uint16_t, 7> kMoney{3, 9, 11, 32, 35, 48, 72};
    return std::ranges::find(kMoney, type) != kMoney.end();
}

bool ShowsPercent(std::uint16_t type) { return type == 4 || type == 36 || type == 73; }

constexpr const char* kTemplateFilter = "Keyboard Templates (*.kpt) |*.kpt|All Files (*.*)|*.*||";
constexpr const char* kExportFilter = "Text files (*.txt) |*.txt|All Files (*.*)|*.*||";

std::string FormatMoney(std::uint32_t value, int decimals)
{
    std::string digits = std::to_string(value);
    if (decimals <= 0) return digits;
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
    return digits;
}

}  // namespace

KbdViewForm::KbdViewForm(KbdViewSite site, Target target) : m_site(std::move(site)), m_target(target)
{
    // A template always opens on the keysheet.
    if (IsTemplate()) m_display = KbdDisplay::Keysheet;
}

bool KbdViewForm::IsStored() const
{
    return !IsTemplate() && m_site.keyboards.Find(m_target.keyboardNumber) != nullptr;
}

std::optional<std::uint16_t> KbdViewForm::AskKeyboardType() const
{
    const std::uint16_t general = m_site.generalType;
    // General type 1 and scale family 12 ask the user; general type 3 is always type 2; other
    // families map directly; when no type is chosen, Load fails.
    if (general == 1) return m_site.askKeyboardType(general);
    if (general == 3) return 2;
    const std::uint16_t family = m_site.scaleFamily(m_target.keyboardNumber).value_or(general);
    if (family == 12) return m_site.askKeyboardType(family);
    return SysTypeForFamily(family);
}

bool KbdViewForm::Load()
{
    m_focus = 0;
    if (IsTemplate()) {
        m_keyboard.LoadDefaultLayout(*m_target.templateSysType, m_site.layoutKeyboard(*m_target.templateSysType));
    } else if (const CKeyboardList::Ptr stored = m_site.keyboards.Find(m_target.keyboardNumber)) {
        m_keyboard = *stored;
        // A keyboard takes the grid that serves its scale (type 12 scales keep the keyboard's).
        const auto family = m_site.scaleFamily(m_target.keyboardNumber);
        if (!IsHbkuType(m_site.generalType) && family && *family != 12)
            m_keyboard.m_sysType = SysTypeForFamily(*family);
    } else {
        const auto sysType = AskKeyboardType();
        if (!sysType) return false;
        m_keyboard.LoadDefaultLayout(*sysType, m_site.layoutKeyboard(*sysType));
    }
    TakeLoaded();
    return true;
}

void KbdViewForm::TakeLoaded()
{
    for (std::size_t cell = 0; cell < CKeyboard::kKeys; ++cell)
        m_keyboard.m_keys[cell].m_keyNo = static_cast<std::uint8_t>(cell + 1);
    // The geometry follows the system type, so it is rebuilt after every load.
    m_geometry = KeysheetGeometry(m_keyboard.m_sysType);
    m_modified = false;
}

void KbdViewForm::ClearChanges()
{
    // A template or a stored keyboard reloads from its source; Load asks for a type only for a
    // keyboard that is not stored.
    if (IsTemplate() || IsStored()) {
        (void)Load();
        return;
    }
    // A new keyboard keeps the type the user gave it.
    m_focus = 0;
    m_keyboard.LoadDefaultLayout(m_keyboard.m_sysType, m_site.layoutKeyboard(m_keyboard.m_sysType));
    TakeLoaded();
}

KbdViewForm::DeleteResult KbdViewForm::DeleteKeyboard()
{
    // Only a stored keyboard can be deleted, and only after the user confirms.
    if (!IsStored() || ShowMessage(kMsgDeleteKeyboard, MessageButtons::OkCancel) != MessageAnswer::Ok)
        return DeleteResult::Kept;
    const std::uint16_t number = m_target.keyboardNumber;
    // Else the keyboard would come back with the site setup the program loads next. One the file still
    // holds stays, on its scales too; the failed save showed its own message.
    if (!m_site.keyboards.ReplaceKeyboardIfSaved(number, nullptr, m_site.saveSiteSetup)) return DeleteResult::Kept;
    (void)m_site.queueDelete(number);
    m_modified = false;
    // After the delete the keyboard is no longer stored, so Load would ask for a type; a family-12
    // keyboard, or a Load in which no type is chosen, closes the window instead.
    if (m_site.scaleFamily(number) == 12 || !Load()) return DeleteResult::Close;
    return DeleteResult::Reloaded;
}

bool KbdViewForm::CopyKeyboardFrom(std::uint16_t number)
{
    const CKeyboardList::Ptr source = m_site.keyboards.Find(number);
    if (source == nullptr) return false;
    // A keyboard of another system type is copied only after the user agrees.
    if (source->m_sysType != m_keyboard.m_sysType &&
        ShowMessage(kMsgOtherModel, MessageButtons::OkCancel) != MessageAnswer::Ok)
        return false;
    for (std::size_t cell = 0; cell < CKeyboard::kKeys; ++cell) {
        CKbdKey& key = m_keyboard.m_keys.at(cell);
        const std::uint8_t keyNo = key.m_keyNo;
        key = source->m_keys.at(cell);
        // Keys keep their own numbers, which TakeLoaded set by cell.
        key.m_keyNo = keyNo;
    }
    m_keyboard.m_defaultKey = source->m_defaultKey;
    // Joins in the copy that this grid cannot hold are dropped.
    DropImpossibleJoins();
    m_modified = true;
    return true;
}

KbdCommandState KbdViewForm::StateOf(std::uint32_t command, bool clipboardHoldsKey) const
{
    using namespace KbdCommand;
    const auto display = [this](KbdDisplay shown) {
        return KbdCommandState{IsDisplayEnabled(shown), m_display == shown};
    };
    // The zoom commands form a range that is checked before the switch; each one shows as checked
    // when its step is the current zoom.
    if (command >= kFirstZoom && command < kFirstZoom + kZoomSteps.size())
        return {true, m_zoom == kZoomSteps.at(command - kFirstZoom)};
    switch (command) {
    case kCut:
    case kCopy:
    case kEditKey:
    case kDeleteKey: return {HasFocusKey(), std::nullopt};
    case kPaste: return {HasFocusKey() && clipboardHoldsKey, std::nullopt};
    case kUpperKeys: return display(KbdDisplay::UpperKeys);
    case kLowerKeys: return display(KbdDisplay::LowerKeys);
    case kKeysheet: return display(KbdDisplay::Keysheet);
    case kClearChanges: return {m_modified, std::nullopt};
    case kDeleteKeyboard: return {IsStored(), std::nullopt};
    case kCopyKeyboardFrom: return {!IsTemplate() && m_site.keyboards.GetCount() > 0, std::nullopt};
    // Template import is disabled for system type 6.
    case kImportTemplate: return {m_keyboard.m_sysType != 6, std::nullopt};
    default: return {true, std::nullopt};
    }
}

void KbdViewForm::SetDisplay(KbdDisplay display)
{
    if (IsDisplayEnabled(display)) m_display = display;
}

bool KbdViewForm::SetZoom(long zoom)
{
    if (zoom < kMinZoom || zoom > kMaxZoom) {
        ShowMessage(kMsgBadZoom);
        return false;
    }
    m_zoom = static_cast<int>(zoom);
    return true;
}

bool KbdViewForm::SetZoomText(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const long zoom = std::strtol(begin, &end, 10);
    // strtol reads the leading digits, so "150%" gives 150; text with no leading digits passes 0
    // to SetZoom's range check.
    return SetZoom(end == begin ? 0 : zoom);
}

std::size_t KbdViewForm::LastPosition() const
{
    const std::size_t grid = m_geometry.Rows() * m_geometry.Columns();
    // With 8 columns and 6 rows the last position is 47, unless the sheet has the extra key.
    return m_geometry.HasExtraKey() ? KeysheetGeometry::kExtraKey : grid - 1;
}

void KbdViewForm::SetFocus(std::size_t position)
{
    // A covered position passes the focus to its join owner, and a position past the last one
    // leaves no focus.
    m_focus = position <= LastPosition() ? FindJoinOwner(position) : kNoKey;
}

void KbdViewForm::Navigate(KbdNavigation move)
{
    if (!HasFocusKey()) return;
    const std::size_t columns = m_geometry.Columns();
    const std::size_t grid = m_geometry.Rows() * columns;
    const std::size_t p = m_focus;
    const std::uint16_t link = KeyAt(p, 0).m_linkKey;
    // The extra key answers only Tab, BackTab and Left: Tab wraps to position 0, BackTab goes to
    // the last grid cell and Left goes to the end of the first row.
    if (m_geometry.HasExtraKey() && p == KeysheetGeometry::kExtraKey) {
        if (move == KbdNavigation::Tab) SetFocus(0);
        if (move == KbdNavigation::BackTab) SetFocus(grid - 1);
        if (move == KbdNavigation::Left) SetFocus(columns - 1);
        return;
    }
    const std::size_t row = p / columns;
    const std::size_t column = p % columns;
    switch (move) {
    case KbdNavigation::Tab: {
        // The sheet's keys in turn, then back to the first.
        const std::size_t next = p + (link == kJoinRight ? 2 : 1);
        // E.g. position 5 joined right moves on to 7, skipping the covered 6.
        SetFocus(next > LastPosition() ? 0 : next);
        break;
    }
    // A BackTab that lands on a covered key reaches its owner through SetFocus.
    case KbdNavigation::BackTab: SetFocus(p == 0 ? KeysheetGeometry::kExtraKey : p - 1); break;
    case KbdNavigation::Home: SetFocus(row * columns); break;
    case KbdNavigation::End: SetFocus(row * columns + columns - 1); break;
    case KbdNavigation::Left:
        if (column > 0) SetFocus(p - 1);
        break;
    case KbdNavigation::Up:
        if (row > 0) SetFocus(p - columns);
        break;
    case KbdNavigation::Right: {
        const std::size_t step = link == kJoinRight ? 2 : 1;
        // At the right edge of the first row, Right moves on to the extra key.
        if (column + step < columns)
            SetFocus(p + step);
        else if (m_geometry.HasExtraKey() && row == 0)
            SetFocus(KeysheetGeometry::kExtraKey);
        break;
    }
    case KbdNavigation::Down: {
        // Down steps over the key that a join below covers.
        const std::size_t step = link == kJoinBelow ? 2 * columns : columns;
        if (p + step < grid) SetFocus(p + step);
        break;
    }
    }
}

const CKbdKey& KbdViewForm::KeyAt(std::size_t position, std::size_t level) const
{
    // Level 0 is the upper key and level 1 the lower; at throws for a position outside the key
    // array.
    return m_keyboard.m_keys.at(position + level * kLowerLevel);
}

CKbdKey KbdViewForm::FaceOf(std::size_t position, std::size_t level) const
{
    CKbdKey key = KeyAt(position, level);
    // A key that uses the default is shown in the default key's face, keeping its own number, type
    // and data.
    if (key.m_useDefault != 0) CopyAttributes(m_keyboard.m_defaultKey, key);
    return key;
}

std::size_t KbdViewForm::FindJoinOwner(std::size_t position) const
{
    const std::size_t columns = m_geometry.Columns();
    // Positions outside the grid, such as the extra key, own themselves; with 8 columns, position
    // 10 belongs to 2 when 2 joins below, or to 9 when 9 joins right.
    if (position >= m_geometry.Rows() * columns) return position;
    if (position >= columns && KeyAt(position - columns, 0).m_linkKey == kJoinBelow) return position - columns;
    if (position % columns > 0 && KeyAt(position - 1, 0).m_linkKey == kJoinRight) return position - 1;
    return position;
}

bool KbdViewForm::CanJoin(std::size_t position, std::uint16_t linkKey) const
{
    const std::size_t columns = m_geometry.Columns();
    const std::size_t grid = m_geometry.Rows() * columns;
    // Removing a join is always possible.
    if (linkKey == 0) return true;
    if (position >= grid) return false;
    // A key that another joined key covers already is never taken over: it does that key's function.
    const auto free = [&](std::size_t neighbour) {
        return KeyAt(neighbour, 0).m_linkKey == 0 && !IsCoveredByOther(neighbour, position);
    };
    // A right join needs a column to the right and a join below needs a row beneath; any other
    // code cannot be joined.
    if (linkKey == kJoinRight) return position % columns + 1 < columns && free(position + 1);
    if (linkKey == kJoinBelow) return position + columns < grid && free(position + columns);
    return false;
}

bool KbdViewForm::IsCoveredByOther(std::size_t neighbour, std::size_t position) const
{
    const std::size_t columns = m_geometry.Columns();
    // The key asking to join is not counted as covering its own neighbour.
    const bool fromAbove = neighbour >= columns && neighbour - columns != position &&
                           KeyAt(neighbour - columns, 0).m_linkKey == kJoinBelow;
    const bool fromLeft =
        neighbour % columns > 0 && neighbour - 1 != position && KeyAt(neighbour - 1, 0).m_linkKey == kJoinRight;
    return fromAbove || fromLeft;
}

void KbdViewForm::DropImpossibleJoins()
{
    // Joins are kept on upper keys only, so only the upper level is walked; DropJoin then clears
    // both levels.
    for (std::size_t position = 0; position < kLowerLevel; ++position) {
        const std::uint16_t link = KeyAt(position, 0).m_linkKey;
        if (link != 0 && !CanJoin(position, link)) DropJoin(position);
    }
}

void KbdViewForm::DropJoin(std::size_t position)
{
    for (std::size_t level = 0; level < kLevels; ++level) m_keyboard.m_keys.at(position + level * kLowerLevel).m_linkKey = 0;
}

IntRect KbdViewForm::KeyRect(std::size_t position) const
{
    // The rect spans both cells of a joined key.
    return m_geometry.KeyRect(position, KeyAt(position, 0).m_linkKey);
}

void KbdViewForm::ResetKey(std::size_t position)
{
    for (std::size_t level = 0; level < kLevels; ++level) {
        CKbdKey& key = m_keyboard.m_keys.at(position + level * kLowerLevel);
        // The default key's face and join replace those of each level, and useDefault makes later
        // faces follow the default key.
        CopyAttributes(m_keyboard.m_defaultKey, key);
        key.m_useDefault = 1;
        key.m_type = 0;
        key.m_data = 0;
    }
}

// A join that cannot be made is dropped; one that can makes the covered key do what its owner does.
void KbdViewForm::CheckJoin(std::size_t position)
{
    CKbdKey& upper = m_keyboard.m_keys.at(position);
    if (upper.m_linkKey == 0) return;
    if (!CanJoin(position, upper.m_linkKey)) {
        DropJoin(position);
        return;
    }
    // The covered key is in the next column for a right join and in the next row otherwise: with 8
    // columns, 10 joined below covers 18.
    const std::size_t covered = position + (upper.m_linkKey == kJoinRight ? 1 : m_geometry.Columns());
    // The reset comes first, so the covered key shows the default face while taking the owner's
    // type and data on both levels.
    ResetKey(covered);
    for (std::size_t level = 0; level < kLevels; ++level) {
        const CKbdKey& owner = KeyAt(position, level);
        CKbdKey& key = m_keyboard.m_keys.at(covered + level * kLowerLevel);
        key.m_type = owner.m_type;
        key.m_data = owner.m_data;
    }
}

bool KbdViewForm::Drop(std::size_t target, bool copy)
{
    if (!HasFocusKey() || target > LastPosition()) return false;
    // A drop on a covered key lands on its owner; dropping a key onto itself does nothing.
    const std::size_t owner = FindJoinOwner(target);
    if (owner == m_focus) return false;
    for (std::size_t level = 0; level < kLevels; ++level) {
        const CKbdKey& source = KeyAt(m_focus, level);
        CKbdKey& key = m_keyboard.m_keys.at(owner + level * kLowerLevel);
        const std::uint8_t keyNo = key.m_keyNo;
        key = source;
        key.m_keyNo = keyNo;
    }
    // A move leaves the default key behind at the source; a copy leaves the source as it was.
    if (!copy) ResetKey(m_focus);
    m_modified = true;
    // The target may carry the source's join, so its neighbour is checked and made to follow it.
    CheckJoin(owner);
    m_focus = owner;
    return true;
}

void KbdViewForm::DeleteKey()
{
    if (!HasFocusKey()) return;
    ResetKey(m_focus);
    m_modified = true;
}

std::optional<KeyPairBlock> KbdViewForm::CopyKey() const
{
    if (!HasFocusKey()) return std::nullopt;
    // The block holds both levels of the focused position, upper first.
    return WriteKeyPairBlock(KeyAt(m_focus, 0), KeyAt(m_focus, 1));
}

bool KbdViewForm::PasteKey(std::span<const std::uint8_t> block)
{
    if (!HasFocusKey()) return false;
    const auto pasted = ReadKeyPairBlock(block);
    if (!pasted) return false;
    for (std::size_t level = 0; level < kLevels; ++level) {
        CKbdKey& key = m_keyboard.m_keys.at(m_focus + level * kLowerLevel);
        // The block carries the number of the place it was copied from; the scale's records and the
        // export read the number, so the key keeps its own.
        const std::uint8_t keyNo = key.m_keyNo;
        key = (*pasted)[level];
        key.m_keyNo = keyNo;
    }
    m_modified = true;
    // The pasted join is checked as it is for a drop.
    CheckJoin(m_focus);
    return true;
}

std::uint16_t KbdViewForm::DecidingSysType() const
{
    // A type-6 keyboard that belongs to a scale decides by the scale's family when that family is
    // known; templates and keyboards of other types decide by their own type.
    if (m_keyboard.m_sysType != 6 || IsTemplate()) return m_keyboard.m_sysType;
    return m_site.scaleFamily(m_target.keyboardNumber).value_or(m_keyboard.m_sysType);
}

std::optional<KeyTemplateSettingsForm::Key> KbdViewForm::GetKeyToEdit() const
{
    if (!HasFocusKey()) return std::nullopt;
    KeyTemplateSettingsForm::Key key;
    key.upper = FaceOf(m_focus, 0);
    key.lower = FaceOf(m_focus, 1);
    key.decidingSysType = DecidingSysType();
    key.ownSysType = m_keyboard.m_sysType;
    const IntRect rect = KeyRect(m_focus);
    key.previewWidth = rect.Width() - 2;
    // top lies above bottom, so the height is top minus bottom; the preview takes 2 dots off the
    // width and 1 off the height.
    key.previewHeight = rect.top - rect.bottom - 1;
    return key;
}

void KbdViewForm::TakeEditedKey(const CKbdKey& upper, const CKbdKey& lower)
{
    if (!HasFocusKey()) return;
    const std::array<const CKbdKey*, kLevels> edited{&upper, &lower};
    for (std::size_t level = 0; level < kLevels; ++level) {
        CKbdKey& key = m_keyboard.m_keys.at(m_focus + level * kLowerLevel);
        CopyAttributes(*edited[level], key);
        // An edited key has its own face from now on.
        key.m_useDefault = 0;
        key.m_type = edited[level]->m_type;
        // A type that carries no data for this system type and market stores 0.
        key.m_data = KeyTypeHasNoData(key.m_type, DecidingSysType(), m_site.market) ? 0 : edited[level]->m_data;
    }
    m_modified = true;
    CheckJoin(m_focus);
}

KeyTemplateSettingsForm::Key KbdViewForm::GetDefaultKeyToEdit() const
{
    KeyTemplateSettingsForm::Key key;
    key.upper = m_keyboard.m_defaultKey;
    key.lower = m_keyboard.m_defaultKey;
    // The upper copy shows no join.
    key.upper.m_linkKey = 0;
    key.isDefault = true;
    key.decidingSysType = DecidingSysType();
    key.ownSysType = m_keyboard.m_sysType;
    // One narrow column by one row.
    const IntRect cell = m_geometry.KeyRect(0, 0);
    key.previewWidth = cell.Width();
    key.previewHeight = cell.top - cell.bottom;
    return key;
}

void KbdViewForm::TakeEditedDefaultKey(const CKbdKey& key)
{
    CopyAttributes(key, m_keyboard.m_defaultKey);
    // The default key never holds a join, so keys reset to it are never joined.
    m_keyboard.m_defaultKey.m_linkKey = 0;
    m_modified = true;
}

KbdViewForm::FunctionFace KbdViewForm::GetFunctionFace(std::size_t position, std::size_t level, int decimals) const
{
    const CKbdKey& key = KeyAt(position, level);
    const std::uint16_t sysType = m_keyboard.m_sysType;
    FunctionFace face;
    face.offered = m_site.keyTypes.Get()->IsKeyTypeAllowed(sysType, key.m_type);
    // A type not offered on this system type shows nothing, and type 0 or a type past the known
    // meanings shows no name.
    if (!face.offered || key.m_type == 0 || key.m_type >= kKeyMeanings) return face;
    face.name = GetKeyFunctionName(key.m_type, m_site.market);
    if (KeyTypeHasNoData(key.m_type, sysType, m_site.market)) return face;
    if (ShowsMoney(key.m_type)) {
        face.data = FormatMoney(key.m_data, decimals);
    } else if (ShowsPercent(key.m_type) && m_site.market == 0 && (sysType == 6 || sysType == 10 || sysType == 12)) {
        // In market 0 on system types 6, 10 and 12 the percent is stored in tenths, so 125 shows
        // "12.5%"; elsewhere it shows "125%".
        face.data = std::to_string(key.m_data / 10) + "." + std::to_string(key.m_data % 10) + "%";
    } else if (ShowsPercent(key.m_type)) {
        face.data = std::to_string(key.m_data) + "%";
    } else if (key.m_type == kUnitFunction) {
        face.data = UnitText(key.m_data);
    } else {
        face.data = std::to_string(key.m_data);
    }
    return face;
}

std::string KbdViewForm::UnitText(std::uint32_t data) const
{
    // Looks up the unit field's value name when the data fits in 16 bits; otherwise, or when no
    // name is stored, the number is shown.
    if (const CLabProp* units = FindPluFieldDefAny(plufield::kUnit, m_site.fields); units != nullptr && data <= 0xFFFF) {
        const auto found = units->m_values.find(static_cast<std::uint16_t>(data));
        if (found != units->m_values.end() && found->second) return found->second->m_text;
    }
    return std::to_string(data);
}

bool KbdViewForm::ImportTemplate(IFileSystem& fs)
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = "Import Keyboard Template";
    request.defaultExtension = "kpt";
    request.fileName = "*.kpt";
    request.filter = kTemplateFilter;
    const std::optional<std::string> path = AskFileName(request);
    if (!path) return false;
    CKeyboard read;
    // The template is read into a scratch keyboard, so a failed read leaves this one unchanged.
    return ImportTemplateFile(read, fs, *path) && TakeTemplate(read);
}

bool KbdViewForm::TakeTemplate(const CKeyboard& read)
{
    if (read.m_sysType != m_keyboard.m_sysType &&
        ShowMessage(kMsgOtherModel, MessageButtons::OkCancel) != MessageAnswer::Ok)
        return false;
    for (std::size_t cell = 0; cell < CKeyboard::kKeys; ++cell)
        CopyAttributes(read.m_keys.at(cell), m_keyboard.m_keys.at(cell));
    CopyAttributes(read.m_defaultKey, m_keyboard.m_defaultKey);
    DropImpossibleJoins();
    m_modified = true;
    return true;
}

bool KbdViewForm::ExportText(IFileSystem& fs) const
{
    const std::optional<std::string> path = AskSaveFileName("txt", "*.txt", kExportFilter, "Export to VRN 4.x");
    if (!path) return false;
    // Without a site palette, the export uses a default-constructed one.
    const std::string text = KeyboardTextExport(m_keyboard, m_site.palette != nullptr ? *m_site.palette : KeyPalette{});
    const Result<void> written =
        ReplaceFile(fs, *path, [&text](IFile& file) { return WriteBytes(file, text.data(), text.size()); });
    if (!written) ShowMessage(kMsgFileOpenError);
    return static_cast<bool>(written);
}

bool KbdViewForm::Save()
{
    // What the site setup could not keep stays only in this window.
    const bool saved = IsTemplate() ? SaveLayout()
                                    : m_site.keyboards.ReplaceKeyboardIfSaved(
                                          m_target.keyboardNumber, std::make_shared<const CKeyboard>(m_keyboard),
                                          m_site.saveSiteSetup);
    // A failed save keeps the window marked as modified.
    m_modified = !saved;
    // The scales get only a keyboard the site setup holds.
    if (saved && !IsTemplate()) (void)m_site.queueSend(m_target.keyboardNumber);
    return saved;
}

bool KbdViewForm::SaveLayout()
{
    CKeyboard& layout = m_site.layoutKeyboard(m_keyboard.m_sysType);
    // exchange puts the edit in place and keeps the old layout, which is restored when the site
    // setup cannot be written, so memory matches the file.
    const CKeyboard stored = std::exchange(layout, m_keyboard);
    if (m_site.saveSiteSetup()) return true;
    layout = stored;
    return false;
}

}  // namespace varnel
