// Keyboards put into the lists the site setup keeps, and taken back out when the file does not take
// them: the lists in memory then hold what the file holds, so that no later save of the site setup,
// made for something else, writes a keyboard that the user was told was not saved and the scales
// never got.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace varnel {

// Puts `value` under `key` (a null one leaves the key free) and gives back what was there (null when
// nothing was).
template <class Key, class Value>
std::unique_ptr<Value> ExchangeEntry(std::map<Key, std::unique_ptr<Value>>& map, Key key,
                                     std::unique_ptr<Value> value)
{
    const auto found = map.find(key);
    if (found == map.end()) {
        if (value) map.emplace(key, std::move(value));
        return nullptr;
    }
    std::unique_ptr<Value> previous = std::exchange(found->second, std::move(value));
    if (!found->second) map.erase(found);
    return previous;
}

// Makes `keyboard` the list's keyboard of `number` (null: the number's keyboard leaves the list) and
// runs `save`; when the save fails, the keyboard it replaced is put back. True once saved.
template <class List, class Keyboard, class Save>
bool ReplaceKeyboardIfSaved(List& list, std::uint16_t number, std::unique_ptr<Keyboard> keyboard, Save&& save)
{
    std::unique_ptr<Keyboard> previous = list.ExchangeKeyboard(number, std::move(keyboard));
    if (std::forward<Save>(save)()) return true;
    (void)list.ExchangeKeyboard(number, std::move(previous));
    return false;
}

}  // namespace varnel
