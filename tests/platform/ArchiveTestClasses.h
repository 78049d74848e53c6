// Small serialisable classes for the archive tests: a leaf with fields, an empty class and a node that
// nests objects.
#pragma once

#include "platform/ArchiveCollections.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel::test {

class CTestLeaf : public CObject {
    VARNEL_DECLARE_SERIAL(CTestLeaf)
public:
    CTestLeaf() = default;
    CTestLeaf(std::string text, std::uint16_t number) : m_text(std::move(text)), m_number(number) {}
    void Serialize(CArchive& ar) override;

    std::string m_text;
    std::uint16_t m_number = 0;
};

class CTestEmpty : public CObject {
    VARNEL_DECLARE_SERIAL(CTestEmpty)
public:
    void Serialize(CArchive&) override {}
};

// Schema 7.
class CTestNode : public CObject {
    VARNEL_DECLARE_SERIAL(CTestNode)
public:
    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CObject>> m_children;
};

// A chain of `depth` nodes, each holding the next.
std::unique_ptr<CTestNode> MakeNodeChain(int depth);

}  // namespace varnel::test
