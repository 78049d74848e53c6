// Objects behind their tags: the tag forms byte for byte, the shared index counter, schemas, the class
// registry, and every way a tag can be wrong.
#include "ArchiveBytes.h"
#include "ArchiveTestClasses.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A tag is one u16: 0 is null, a set high bit marks a reference to a class already read (its index
// in the low 15 bits), other values refer back to an object already read, and 0xFFFF starts a new
// class. Classes and objects draw their indices from one counter that starts at 1, so the first
// new class is 1 and its object 2.
TEST(Serializable, TagsNameNewClassesKnownClassesNullAndBackReferences)
{
    CTestLeaf first("ab", 7), second("c", 1);
    CTestEmpty empty;
    const auto stored = SaveArchive([&](CArchive& ar) {
        ar.WriteObject(&first);
        ar.WriteObject(&second);
        // The null pointer takes up no index: the class written next still gets 4, one past object
        // 3.
        ar.WriteObject(nullptr);
        ar.WriteObject(&empty);
        ar.WriteObject(&first);
    });
    ASSERT_TRUE(stored);
    const Bytes expected = ArchiveBytes()
                               .NewClass("CTestLeaf").Short("ab").U16(7)   // class 1, object 2
                               .U16(0x8001).Short("c").U16(1)               // class 1 again, object 3
                               .U16(0x0000)                                 // null
                               .NewClass("CTestEmpty")                      // class 4, object 5
                               .U16(0x0002)                                 // object 2 again
                               .Get();
    EXPECT_EQ(*stored, expected);

    // `n` is typed CTestLeaf although it reads a null tag, so a null reads back as nullptr
    // whatever type is asked for; `e` is read as CObject and its class checked by dynamic_cast.
    std::unique_ptr<CTestLeaf> a, b, n;
    std::unique_ptr<CObject> e, again;
    CArchive ar = CArchive::Loading(expected);
    a = ar.ReadObject<CTestLeaf>();
    b = ar.ReadObject<CTestLeaf>();
    n = ar.ReadObject<CTestLeaf>();
    e = ar.ReadObject<CObject>();
    // Checked before the members are read, since a failed read hands back nullptr.
    ASSERT_TRUE(ar.Ok()) << ar.Status().GetError().message;
    EXPECT_EQ(a->m_text, "ab");
    EXPECT_EQ(a->m_number, 7);
    EXPECT_EQ(b->m_text, "c");
    EXPECT_EQ(n, nullptr);
    EXPECT_NE(dynamic_cast<CTestEmpty*>(e.get()), nullptr);

    // The object at index 2 already belongs to `a`: a second owner is refused, not made.
    again = ar.ReadObject<CObject>();
    EXPECT_EQ(again, nullptr);
    ASSERT_FALSE(ar.Ok());
    EXPECT_EQ(ar.Status().GetError().code, Errc::Unsupported);
}

// 0x7FFC empty objects after the first bring the shared counter to 0x7FFF, where indices take the u32 form.
TEST(Serializable, IndicesFrom0x7FFFTakeTheBigForm)
{
    // 0x7FFD empties take objects 2 through 0x7FFE, so CTestLeaf takes class 0x7FFF, big1 object
    // 0x8000 and big2 object 0x8001.
    std::vector<CTestEmpty> empties(0x7FFD);
    CTestLeaf big1("x", 1), big2("y", 2);
    const auto stored = SaveArchive([&](CArchive& ar) {
        for (CTestEmpty& empty : empties) ar.WriteObject(&empty);
        ar.WriteObject(&big1);
        ar.WriteObject(&big2);
        ar.WriteObject(&big1);
        ar.WriteObject(&empties.back());
    });
    ASSERT_TRUE(stored);

    ArchiveBytes expected;
    expected.NewClass("CTestEmpty");                                      // class 1, object 2
    for (std::size_t i = 1; i < empties.size(); ++i) expected.U16(0x8001);  // objects 3 .. 0x7FFE
    // 0x7FFF is the escape for the big form: a u32 follows, its top bit marking a class, as
    // 0x80007FFF is class 0x7FFF. An index below 0x7FFF keeps the two-byte form even after the
    // counter has passed it.
    expected.NewClass("CTestLeaf").Short("x").U16(1)                       // a new class stays 0xFFFF: class 0x7FFF
        .U16(0x7FFF).U32(0x80007FFF).Short("y").U16(2)                    // class 0x7FFF again
        .U16(0x7FFF).U32(0x00008000)                                      // object 0x8000 again
        .U16(0x7FFE);                                                     // object 0x7FFE again, small form
    // Comparing sizes first and then using EXPECT_TRUE keeps a failure from printing two vectors
    // of about 64K bytes each.
    ASSERT_EQ(stored->size(), expected.Get().size());
    EXPECT_TRUE(*stored == expected.Get());

    CArchive ar = CArchive::Loading(*stored);
    // The empties are read and dropped only to advance the counter in step with the writer.
    for (std::size_t i = 0; i < empties.size(); ++i) ar.ReadObject<CTestEmpty>();
    const auto x = ar.ReadObject<CTestLeaf>();
    const auto y = ar.ReadObject<CTestLeaf>();
    ASSERT_TRUE(ar.Ok()) << ar.Status().GetError().message;
    EXPECT_EQ(x->m_text, "x");
    EXPECT_EQ(y->m_text, "y");
    EXPECT_EQ(y->m_number, 2);
    // The third tag refers back to object 0x8000, which `x` already owns, so it is refused as in
    // the first test.
    EXPECT_EQ(ar.ReadObject<CTestLeaf>(), nullptr);
    EXPECT_EQ(ar.Status().GetError().code, Errc::Unsupported);
}

TEST(Serializable, MalformedTagsFailCleanlyAndSayWhy)
{
    const ArchiveBytes leaf = ArchiveBytes().NewClass("CTestLeaf").Short("a").U16(1);  // class 1, object 2
    // Joins a valid prefix to a bad tail, so that a bad index is checked against a counter that
    // has already given out indices 1 and 2.
    auto after = [](const ArchiveBytes& start, const ArchiveBytes& tail) {
        Bytes bytes = start.Get();
        bytes.insert(bytes.end(), tail.Get().begin(), tail.Get().end());
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        Errc code;
        std::string message;
    } const cases[] = {
        {"unknown class", ArchiveBytes().NewClass("CNoSuch").U16(0), Errc::Unsupported, "unknown class \"CNoSuch\""},
        {"class names are case-sensitive", ArchiveBytes().NewClass("ctestleaf"), Errc::Unsupported, "\"ctestleaf\""},
        {"unprintable class name", ArchiveBytes().NewClass(std::string_view("C\x01\xFF", 3)), Errc::Unsupported,
         "\"C\\x01\\xFF\""},
        {"wrong schema", ArchiveBytes().NewClass("CTestLeaf", 2).Short("a").U16(1), Errc::Unsupported,
         "class \"CTestLeaf\" has schema 2 where 1 is expected"},
        {"class name too long", ArchiveBytes().U16(0xFFFF).U16(1).U16(64).Raw(std::string(64, 'C')), Errc::Corrupt,
         "64 bytes is too long"},
        {"class name cut short", ArchiveBytes().U16(0xFFFF).U16(1).U16(9).Raw("CTest"), Errc::Corrupt, "ends early"},
        {"class index 0", ArchiveBytes().U16(0x8000), Errc::Corrupt, "index 0, which holds nothing"},
        {"class index not yet used", after(leaf, ArchiveBytes().U16(0x8003)), Errc::Corrupt, "index 3, which holds"},
        {"class index of an object", after(leaf, ArchiveBytes().U16(0x8002)), Errc::Corrupt, "holds an object"},
        {"object index not yet used", after(leaf, ArchiveBytes().U16(0x0003)), Errc::Corrupt, "index 3, which holds"},
        {"object index of a class", after(leaf, ArchiveBytes().U16(0x0001)), Errc::Corrupt, "holds a class"},
        {"big class index 0", ArchiveBytes().U16(0x7FFF).U32(0x80000000), Errc::Corrupt, "index 0"},
        {"big object index not yet used", ArchiveBytes().U16(0x7FFF).U32(0x00123456), Errc::Corrupt, "index 1193046"},
        {"big tag cut short", ArchiveBytes().U16(0x7FFF).U16(0x8000), Errc::Corrupt, "ends early"},
        {"tag cut short", ArchiveBytes().U8(0xFF), Errc::Corrupt, "at offset 0"},
        {"class of the wrong kind", after(ArchiveBytes().NewClass("CTestEmpty"), leaf), Errc::Corrupt,
         "an object of class \"CTestEmpty\" is not expected here"},
        {"UTF-16 text in a field", ArchiveBytes().NewClass("CTestLeaf").U8(0xFF).U16(0xFFFE).U8(0).U16(1),
         Errc::Unsupported, "UTF-16"},
    };
    // Each case reads CTestLeaf objects until the archive fails or its bytes run out; a case
    // passes only when the archive fails with that code and a message holding that text.
    // 0x00123456 in the big index case is 1193046, the number the message must show.
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CTestLeaf>> read;
        const auto loaded = LoadArchive(c.bytes, [&](CArchive& ar) {
            while (ar.Ok() && ar.Offset() < c.bytes.size()) read.push_back(ar.ReadObject<CTestLeaf>());
        });
        ASSERT_FALSE(loaded) << c.what;
        EXPECT_EQ(loaded.GetError().code, c.code) << c.what;
        EXPECT_NE(loaded.GetError().message.find(c.message), std::string::npos)
            << c.what << ": " << loaded.GetError().message;
        // The last read is the one that failed, and the loop always makes at least one read, so
        // `read` is never empty here.
        EXPECT_EQ(read.back(), nullptr) << c.what << ": the failed read hands back nothing";
    }
}

TEST(Serializable, NestingIsBounded)
{
    // Saving succeeds at both depths; only loading is bounded, and one level past kMaxObjectDepth
    // is Corrupt and hands back no root.
    for (const int depth : {kMaxObjectDepth, kMaxObjectDepth + 1}) {
        const std::unique_ptr<CTestNode> chain = MakeNodeChain(depth);
        const auto stored = SaveArchive([&](CArchive& ar) { ar.WriteObject(chain.get()); });
        ASSERT_TRUE(stored);
        std::unique_ptr<CTestNode> read;
        const auto loaded = LoadArchive(*stored, [&](CArchive& ar) { read = ar.ReadObject<CTestNode>(); });
        if (depth <= kMaxObjectDepth) {
            ASSERT_TRUE(loaded) << loaded.GetError().message;
            EXPECT_NE(read, nullptr);
        } else {
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.GetError().code, Errc::Corrupt);
            EXPECT_NE(loaded.GetError().message.find("nested"), std::string::npos);
            EXPECT_EQ(read, nullptr);
        }
    }
}

// The tree mixes a 300-character text, a null child, a nested chain and an empty text, so the cuts
// fall inside tags, lengths, texts and nested objects.
TEST(Serializable, EveryPrefixOfAValidArchiveFailsCleanly)
{
    auto root = std::make_unique<CTestNode>();
    root->m_children.push_back(std::make_unique<CTestLeaf>(std::string(300, 'w'), 5));
    root->m_children.push_back(nullptr);
    root->m_children.push_back(std::make_unique<CTestLeaf>("x", 0xBEEF));
    root->m_children.push_back(MakeNodeChain(3));
    root->m_children.push_back(std::make_unique<CTestLeaf>("", 6));
    const auto stored = SaveArchive([&](CArchive& ar) { ar.WriteObject(root.get()); });
    ASSERT_TRUE(stored);

    // The loop runs from the empty prefix up to the whole archive inclusive, and only the whole
    // archive may load; every shorter one must fail as Corrupt and hand back no root.
    for (std::size_t size = 0; size <= stored->size(); ++size) {
        // A span over the front of the stored bytes, so no prefix is copied.
        const std::span<const std::uint8_t> prefix(stored->data(), size);
        std::unique_ptr<CTestNode> read;
        const auto loaded = LoadArchive(prefix, [&](CArchive& ar) { read = ar.ReadObject<CTestNode>(); });
        if (size == stored->size()) {
            ASSERT_TRUE(loaded) << loaded.GetError().message;
            ASSERT_EQ(read->m_children.size(), 5u);
            EXPECT_EQ(dynamic_cast<CTestLeaf&>(*read->m_children[0]).m_text, std::string(300, 'w'));
            EXPECT_EQ(dynamic_cast<CTestLeaf&>(*read->m_children[2]).m_number, 0xBEEF);
        } else {
            ASSERT_FALSE(loaded) << size;
            EXPECT_EQ(loaded.GetError().code, Errc::Corrupt) << size;
            EXPECT_EQ(read, nullptr) << size;
        }
    }
}

// The lookup takes only the exact, case-sensitive name: a prefix of a name, or the name in other
// case, finds no class.
TEST(Serializable, ClassesAreFoundByTheirExactName)
{
    EXPECT_EQ(FindSerialClass("CTestLeaf"), &CTestLeaf::s_runtimeClass);
    // The class found makes objects that report that same class.
    EXPECT_EQ(FindSerialClass("CTestLeaf")->CreateObject()->GetRuntimeClass(), &CTestLeaf::s_runtimeClass);
    EXPECT_EQ(FindSerialClass("CTestLea"), nullptr);
    EXPECT_EQ(FindSerialClass("ctestleaf"), nullptr);
}

}  // namespace
}  // namespace varnel::test
