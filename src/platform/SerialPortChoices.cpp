/*
 * Lists the port names a link's settings offer: four fixed COM names, then the USB and ACM serial
 * adapters found in a device directory, sorted by kind and number.
 */
#include "platform/SerialPortChoices.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace varnel {
namespace {

constexpr std::string_view kAdapterKinds[] = {"ttyUSB", "ttyACM"};

// The adapter's kind (its index in kAdapterKinds) and number; none for any other device.
std::optional<std::pair<std::size_t, unsigned>> AdapterOf(std::string_view name)
{
    for (std::size_t kind = 0; kind < std::size(kAdapterKinds); ++kind) {
        const std::string_view prefix = kAdapterKinds[kind];
        // The bare prefix "ttyUSB" is skipped, and so is any name with something other than digits
        // after the prefix, such as "ttyUSB0.lock".
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        const std::string_view digits = name.substr(prefix.size());
        unsigned number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size()) return std::pair{kind, number};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SerialPortChoices(const std::string& deviceDirectory)
{
    std::vector<std::string> choices{"COM1", "COM2", "COM3", "COM4"};
    std::vector<std::pair<std::pair<std::size_t, unsigned>, std::string>> adapters;
    std::error_code error;
    // A directory that cannot be read, or an error while listing it, ends the scan and leaves only
    // the COM names.
    for (std::filesystem::directory_iterator entry(deviceDirectory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (const auto adapter = AdapterOf(name)) adapters.emplace_back(*adapter, (deviceDirectory + '/').append(name));
    }
    // Sorts by kind, then by number, so ttyUSB ports come before ttyACM ones and ttyUSB2 comes
    // before ttyUSB10, the reverse of a text sort.
    std::ranges::sort(adapters);
    for (auto& [order, path] : adapters) choices.push_back(std::move(path));
    return choices;
}

}  // namespace varnel
