// Small serialisable classes for the archive tests.
#include "ArchiveTestClasses.h"

namespace varnel::test {

// Registers each class with its schema number. Nodes use 7, as the header notes.
VARNEL_IMPLEMENT_SERIAL(CTestLeaf, 1)
VARNEL_IMPLEMENT_SERIAL(CTestEmpty, 1)
VARNEL_IMPLEMENT_SERIAL(CTestNode, 7)

void CTestLeaf::Serialize(CArchive& ar)
{
    // Loading reads the fields in the order storing writes them.
    if (ar.IsStoring())
        ar << m_text << m_number;
    else
        ar >> m_text >> m_number;
}

// The children, whatever their classes, go through the archive's object-list form.
void CTestNode::Serialize(CArchive& ar) { SerializeObjectList(ar, m_children); }

// A depth of 1 or less gives a single node with no children.
std::unique_ptr<CTestNode> MakeNodeChain(int depth)
{
    auto top = std::make_unique<CTestNode>();
    CTestNode* last = top.get();
    for (int i = 1; i < depth; ++i) {
        auto next = std::make_unique<CTestNode>();
        // The raw pointer stays valid after the move, because moving the unique_ptr leaves the
        // node where it is.
        CTestNode* nextRaw = next.get();
        last->m_children.push_back(std::move(next));
        last = nextRaw;
    }
    return top;
}

}  // namespace varnel::test
