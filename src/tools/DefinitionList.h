// The general setup's list of text import or text export definitions: an object list that owns its
// definitions, stored in the framework's list form (count, then each definition behind its class
// tag). Its setup-list block is the title line, each definition's block and an empty line pair;
// nothing when the list is empty.
#pragma once

#include "app/SetupDefinitionList.h"
#include "platform/ArchiveCollections.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel {

template <class Definition>
class CDefinitionList : public CSetupDefinitionList {
public:
    void Serialize(CArchive& ar) override
    {
        SerializeObjectList(ar, m_definitions);
        if (ar.IsLoading()) std::erase(m_definitions, nullptr);
    }

    void TakeEntriesOf(CSetupDefinitionList& loaded) override
    {
        m_definitions = std::move(dynamic_cast<CDefinitionList&>(loaded).m_definitions);
    }

    void Print(std::string& out) const override
    {
        if (m_definitions.empty()) return;
        out += Title();
        for (const auto& definition : m_definitions) definition->Print(out);
        out += "\r\n\r\n";
    }

    std::size_t GetCount() const { return m_definitions.size(); }
    Definition& GetAt(std::size_t index) { return *m_definitions.at(index); }
    const Definition& GetAt(std::size_t index) const { return *m_definitions.at(index); }
    // The first definition of that name (case-sensitive), or null.
    const Definition* FindByName(std::string_view name) const
    {
        for (const auto& definition : m_definitions)
            if (definition->m_name == name) return definition.get();
        return nullptr;
    }
    void Add(std::unique_ptr<Definition> definition) { m_definitions.push_back(std::move(definition)); }
    void RemoveAt(std::size_t index)
    {
        m_definitions.erase(m_definitions.begin() + static_cast<std::ptrdiff_t>(index));
    }

protected:
    // The block's first line, with its CR LF.
    virtual std::string_view Title() const = 0;

private:
    std::vector<std::unique_ptr<Definition>> m_definitions;
};

}  // namespace varnel
