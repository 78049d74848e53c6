// The class registry and the archive's object tags: classes and objects written and read behind their
// tags, with one shared index counter per archive.
#include "platform/Archive.h"

#include <cassert>
#include <cstdio>
#include <map>
#include <string>

namespace varnel {
namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// A u16 tag with this bit set names a stored class by its index; without it, the tag names an
// object. Index 5 is written 0x8005 for a class and 0x0005 for an object.
constexpr std::uint16_t kClassTag = 0x8000;       // | class index
// 0x7FFF and 0xFFFF stay outside the range of short tags so they can mean "a u32 follows" and "a
// new class". Indexes from 0x7FFF up always use the long form.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;   // a u32 tag follows
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint32_t kMaxIndex = 0x3FFFFFFE;   // the framework's limit of classes and objects per archive
// A stored name longer than this is read as corruption before any of its bytes are taken.
constexpr std::size_t kMaxClassName = 63;

std::map<std::string_view, const CRuntimeClass*>& Registry()
{
    // Built on first use, so registrations made by other files' static objects find it whatever
    // their order. Each key views its class's own name, which must stay alive as long as the
    // registry.
    static std::map<std::string_view, const CRuntimeClass*> registry;
    return registry;
}

// A class name from an archive, fit for a message: bytes outside printable ASCII as \xNN.
std::string Printable(std::string_view name)
{
    std::string text;
    for (const char c : name) {
        if (c >= 0x20 && c < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            // A byte 0x07 becomes \x07, and the whole name is quoted, so "A", 0x07, "B" reads
            // "A\x07B".
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            text += escaped;
        }
    }
    return "\"" + text + "\"";
}

}  // namespace

SerialClassRegistration::SerialClassRegistration(const CRuntimeClass& runtimeClass)
{
    [[maybe_unused]] const bool added = Registry().emplace(runtimeClass.m_name, &runtimeClass).second;
    // A duplicate name is not replaced: the first registration keeps it, and builds with asserts
    // stop here.
    assert(added && "two serialisable classes share a name");
}

const CRuntimeClass* FindSerialClass(std::string_view name)
{
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

bool CArchive::TakeIndex()
{
    // Each class and each object takes the next index from this one counter, in writing and
    // reading alike, so both sides number them in the same order. Past kMaxIndex the archive
    // fails.
    if (m_nextIndex > kMaxIndex) {
        Fail(Errc::Unsupported, "an archive holds at most " + std::to_string(kMaxIndex) + " classes and objects");
        return false;
    }
    ++m_nextIndex;
    return true;
}

void CArchive::WriteIndexTag(std::uint32_t index, bool isClass)
{
    // The test is against kBigObjectTag so that a class index of 0x7FFF never forms 0xFFFF, the
    // new-class tag.
    if (index < kBigObjectTag) {
        Put(static_cast<std::uint16_t>(isClass ? kClassTag | index : index));
    } else {
        Put(kBigObjectTag);
        Put(isClass ? kBigClassTag | index : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass& runtimeClass)
{
    // A class already written is named by its index. A new one is written in full (0xFFFF, schema,
    // name length, name) and takes the next index.
    if (const auto found = m_storedIndex.find(&runtimeClass); found != m_storedIndex.end()) {
        WriteIndexTag(found->second, true);
        return;
    }
    Put(kNewClassTag);
    Put(runtimeClass.m_schema);
    Put(static_cast<std::uint16_t>(runtimeClass.m_name.size()));
    Write(std::span(reinterpret_cast<const std::uint8_t*>(runtimeClass.m_name.data()), runtimeClass.m_name.size()));
    m_storedIndex.emplace(&runtimeClass, m_nextIndex);
    (void)TakeIndex();
}

void CArchive::WriteObject(CObject* object)
{
    assert(m_storing);
    if (!Ok()) return;
    if (object == nullptr) {
        Put(kNullTag);
        return;
    }
    // A second write of the same object puts only its index tag, never its content again.
    if (const auto found = m_storedIndex.find(object); found != m_storedIndex.end()) {
        WriteIndexTag(found->second, false);
        return;
    }
    const CRuntimeClass& runtimeClass = *object->GetRuntimeClass();
    WriteClass(runtimeClass);
    // The index is recorded before Serialize, so objects reached during it that point back here
    // get the tag.
    m_storedIndex.emplace(object, m_nextIndex);
    if (!TakeIndex()) return;
    object->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadNewClass()
{
    const std::uint16_t schema = Take<std::uint16_t>();
    const std::uint16_t nameLength = Take<std::uint16_t>();
    // Reading stops at a bad length, an unknown name or a different schema, each with its own
    // error; only a class that passes takes an index.
    if (Ok() && nameLength > kMaxClassName) {
        Fail(Errc::Corrupt, "a class name of " + std::to_string(nameLength) + " bytes is too long");
        return nullptr;
    }
    if (!Need(nameLength)) return nullptr;
    const std::string_view name(reinterpret_cast<const char*>(m_loading.data() + m_position), nameLength);
    m_position += nameLength;

    const CRuntimeClass* runtimeClass = FindSerialClass(name);
    if (runtimeClass == nullptr) {
        Fail(Errc::Unsupported, "unknown class " + Printable(name));
        return nullptr;
    }
    if (schema != runtimeClass->m_schema) {
        Fail(Errc::Unsupported, "class " + Printable(name) + " has schema " + std::to_string(schema) +
                                    " where " + std::to_string(runtimeClass->m_schema) + " is expected");
        return nullptr;
    }
    if (!TakeIndex()) return nullptr;
    m_loaded.push_back(runtimeClass);
    return runtimeClass;
}

const CRuntimeClass* CArchive::FindLoadedClass(std::uint32_t index)
{
    // Index 0 and indexes not reached yet are refused. An object's slot holds null, which tells a
    // class reference apart from an object reference.
    if (index == 0 || index >= m_loaded.size()) {
        Fail(Errc::Corrupt, "a class tag refers to index " + std::to_string(index) + ", which holds nothing yet");
        return nullptr;
    }
    if (m_loaded[index] == nullptr) {
        Fail(Errc::Corrupt, "a class tag refers to index " + std::to_string(index) + ", which holds an object");
        return nullptr;
    }
    return m_loaded[index];
}

void CArchive::RefuseObjectReference(std::uint32_t index)
{
    if (index >= m_loaded.size())
        Fail(Errc::Corrupt, "an object tag refers to index " + std::to_string(index) + ", which holds nothing yet");
    else if (m_loaded[index] != nullptr)
        Fail(Errc::Corrupt, "an object tag refers to index " + std::to_string(index) + ", which holds a class");
    else
        Fail(Errc::Unsupported, "object " + std::to_string(index) + " is stored a second time (shared objects are "
                                "not supported)");
}

std::unique_ptr<CObject> CArchive::ReadObjectIf(Accepts accepts)
{
    assert(!m_storing);
    const std::uint16_t tag = Take<std::uint16_t>();
    // A u16 tag widens to the u32 form: its class bit moves to bit 31.
    const std::uint32_t fullTag = tag == kBigObjectTag ? Take<std::uint32_t>()
                                                       : (static_cast<std::uint32_t>(tag & kClassTag) << 16) |
                                                             static_cast<std::uint32_t>(tag & ~kClassTag);
    // Tag 0x8005 widens to 0x80000005, a reference to class 5. Tag 0xFFFF widens to 0x80007FFF,
    // which passes as a class tag and then reads a new class below.
    if (!Ok() || fullTag == kNullTag) return nullptr;
    // Tags without the class bit name objects read before, which are never returned a second time;
    // the three errors say which case it was.
    if ((fullTag & kBigClassTag) == 0) {
        RefuseObjectReference(fullTag);
        return nullptr;
    }
    const CRuntimeClass* runtimeClass =
        tag == kNewClassTag ? ReadNewClass() : FindLoadedClass(fullTag & ~kBigClassTag);
    if (runtimeClass == nullptr) return nullptr;
    // The depth check comes before CreateObject, so a deeply nested archive fails without creating
    // any more objects.
    if (m_depth >= kMaxObjectDepth) {
        Fail(Errc::Corrupt, "objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        return nullptr;
    }
    std::unique_ptr<CObject> object = runtimeClass->CreateObject();
    if (!accepts(*object)) {
        Fail(Errc::Corrupt, "an object of class " + Printable(runtimeClass->m_name) + " is not expected here");
        return nullptr;
    }
    // Only an accepted object takes an index, and its slot holds null so that class tags cannot
    // point at it.
    if (!TakeIndex()) return nullptr;
    m_loaded.push_back(nullptr);

    // m_depth counts objects being read inside one another and comes back down after each
    // Serialize. A failure inside drops the object, which the unique_ptr destroys.
    ++m_depth;
    object->Serialize(*this);
    --m_depth;
    if (!Ok()) return nullptr;
    return object;
}

}  // namespace varnel
