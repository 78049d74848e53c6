// "Select Preset Key Page": the preset key pages of a VM keyboard, "Preset Key Page 2" to the last
// page, of which the user chooses the one to copy; the first is chosen at first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace varnel {

class SelectPresetPageForm {
public:
    static constexpr std::size_t kFirstPresetPage = 2;

    explicit SelectPresetPageForm(std::size_t lastPage) : m_lastPage(lastPage) {}

    std::vector<std::string> GetEntries() const;
    std::size_t GetChosenEntry() const { return m_chosen; }
    void ChooseEntry(std::size_t entry);
    // The page of the chosen entry.
    std::size_t GetChosenPage() const { return m_chosen + kFirstPresetPage; }

private:
    std::size_t m_lastPage;
    std::size_t m_chosen = 0;
};

// "Preset Key Page" (18106) and the page's number.
std::string PresetPageName(std::size_t page);

}  // namespace varnel
