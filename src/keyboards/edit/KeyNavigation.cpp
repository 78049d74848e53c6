// The keys that move the focus.
#include "keyboards/edit/KeyNavigation.h"

#include "pluedit/KeyDownSink.h"

namespace varnel {

std::optional<KbdNavigation> NavigationOfKey(std::uint32_t virtualKey, std::uint32_t flags)
{
    // Only Tab reads the flags: with Shift it becomes BackTab. The other keys ignore Shift and
    // Ctrl.
    switch (virtualKey) {
    case kVkTab: return (flags & kKeyShift) != 0 ? KbdNavigation::BackTab : KbdNavigation::Tab;
    case kVkHome: return KbdNavigation::Home;
    case kVkEnd: return KbdNavigation::End;
    case kVkLeft: return KbdNavigation::Left;
    case kVkRight: return KbdNavigation::Right;
    case kVkUp: return KbdNavigation::Up;
    case kVkDown: return KbdNavigation::Down;
    // Any other key, Enter and Delete included, gives no move, so the caller handles it some other
    // way.
    default: return std::nullopt;
    }
}

}  // namespace varnel
