// The list part of the "Select Text Export" and "Select Text Import" dialogs: the definitions of one
// list by name, the first one selected; "&Select" takes a copy of the selected one to run.
#pragma once

#include "tools/DefinitionList.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

template <class Definition>
class DefinitionPicker {
public:
    explicit DefinitionPicker(const CDefinitionList<Definition>& list) : m_list(list)
    {
        for (std::size_t i = 0; i < m_list.GetCount(); ++i) m_rows.push_back(m_list.GetAt(i).m_name);
        if (!m_rows.empty()) m_selection = 0;
    }

    const std::vector<std::string>& GetRows() const { return m_rows; }
    std::optional<std::size_t> m_selection;
    bool IsSelectEnabled() const { return m_selection && *m_selection < m_rows.size(); }

    // "&Select": true (the dialog ends) with a definition chosen.
    bool Select()
    {
        if (!IsSelectEnabled()) return false;
        m_chosen.CopyFrom(m_list.GetAt(*m_selection));
        return true;
    }
    // The definition to run, once chosen.
    const Definition& GetChosen() const { return m_chosen; }

protected:
    Definition m_chosen;

private:
    const CDefinitionList<Definition>& m_list;
    std::vector<std::string> m_rows;
};

}  // namespace varnel
