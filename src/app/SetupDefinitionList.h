// A list of definitions that the general setup file keeps but whose entries belong to a subsystem
// above this library (the text import and export definitions). The frame holds one of each kind and
// reads a load into a fresh empty one (MakeEmpty), whose entries it takes (TakeEntriesOf) only when
// the whole file read cleanly; its own list stays the same object. Until a subsystem hands in its
// list, the frame keeps an unbuilt one: written empty, and a file that holds entries is refused, so
// nothing of them is lost by a later save.
#pragma once

#include "platform/Archive.h"

#include <memory>
#include <string>
#include <string_view>

namespace varnel {

class CSetupDefinitionList {
public:
    virtual ~CSetupDefinitionList() = default;

    // The list's archive form inside the setup file.
    virtual void Serialize(CArchive& ar) = 0;
    // Appends the list's block of the setup list (nothing when it is empty).
    virtual void Print(std::string& out) const = 0;
    // A new empty list of the same kind.
    virtual std::unique_ptr<CSetupDefinitionList> MakeEmpty() const = 0;
    // Replaces the entries with those of `loaded`, a list of the same kind (MakeEmpty's), which is
    // left empty.
    virtual void TakeEntriesOf(CSetupDefinitionList& loaded) = 0;

protected:
    CSetupDefinitionList() = default;
    CSetupDefinitionList(const CSetupDefinitionList&) = default;
    CSetupDefinitionList& operator=(const CSetupDefinitionList&) = default;
};

class UnbuiltDefinitionList final : public CSetupDefinitionList {
public:
    // `what` names the entries in the refusal ("text import definitions").
    explicit UnbuiltDefinitionList(std::string_view what) : m_what(what) {}

    void Serialize(CArchive& ar) override;
    void Print(std::string&) const override {}
    std::unique_ptr<CSetupDefinitionList> MakeEmpty() const override
    {
        return std::make_unique<UnbuiltDefinitionList>(m_what);
    }
    // It holds no entries: a file with some is refused.
    void TakeEntriesOf(CSetupDefinitionList& /*loaded*/) override {}

private:
    std::string m_what;
};

}  // namespace varnel
