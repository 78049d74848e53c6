// The keyboards of one list by number (the layout keyboards, or one family's keyboards by scale id)
// as the links' workers and the user's windows share them. A keyboard in the list never changes: a
// change puts a new keyboard in its place, and the list itself is replaced whole under a lock, so
// whoever took the list or a keyboard of it reads what they took however the windows change the list
// meanwhile; the last one to let go of an old keyboard frees it. The list is changed from one thread
// at a time (the user's).
//
// A walk of a job keeps the list its job's first record found in the job's walk hold
// (ScaleRecordOut::walkHold), so that one job sends one whole keyboard. An editor's keyboard reaches
// the walks only once the site setup has kept it (ReplaceKeyboardIfSaved): the scales get only what
// the file holds.
//
// Archive form: the framework's map of u16 number to the keyboard object.
#pragma once

#include "db/plu/DBComTb.h"
#include "platform/ArchiveCollections.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace varnel {

template <class Keyboard>
class SharedKeyboards {
public:
    using Ptr = std::shared_ptr<const Keyboard>;
    using Map = std::map<std::uint16_t, Ptr>;
    using Snapshot = std::shared_ptr<const Map>;

    SharedKeyboards() = default;
    SharedKeyboards(const SharedKeyboards&) = delete;
    SharedKeyboards& operator=(const SharedKeyboards&) = delete;
    // A setup load moves the list it read into the frame's, under both lists' locks.
    SharedKeyboards(SharedKeyboards&& other) noexcept
    {
        const std::lock_guard lock(other.m_lock);
        m_keyboards = std::exchange(other.m_keyboards, Empty());
        m_sent = std::exchange(other.m_sent, other.m_keyboards);
    }
    SharedKeyboards& operator=(SharedKeyboards&& other) noexcept
    {
        if (this == &other) return *this;
        const std::scoped_lock lock(m_lock, other.m_lock);
        m_keyboards = std::exchange(other.m_keyboards, Empty());
        m_sent = std::exchange(other.m_sent, other.m_keyboards);
        return *this;
    }
    ~SharedKeyboards() = default;

    // Loading replaces the list; keyboards stored as null objects are left out.
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            const Snapshot keyboards = GetKeyboards();
            ar.WriteCount(keyboards->size());
            for (const auto& [number, keyboard] : *keyboards) {
                ar << number;
                // Storing only reads the keyboard.
                ar.WriteObject(const_cast<Keyboard*>(keyboard.get()));
            }
            return;
        }
        std::map<std::uint16_t, std::unique_ptr<Keyboard>> loaded;
        SerializeMapWordToOb(ar, loaded);
        auto keyboards = std::make_shared<Map>();
        for (auto& [number, keyboard] : loaded)
            if (keyboard) keyboards->emplace(number, std::move(keyboard));
        const std::lock_guard lock(m_lock);
        m_keyboards = std::move(keyboards);
        m_sent = m_keyboards;
    }

    // The list as it is now.
    Snapshot GetKeyboards() const
    {
        const std::lock_guard lock(m_lock);
        return m_keyboards;
    }
    Ptr Find(std::uint16_t number) const
    {
        const Snapshot keyboards = GetKeyboards();
        const auto found = keyboards->find(number);
        return found != keyboards->end() ? found->second : nullptr;
    }
    std::size_t GetCount() const { return GetKeyboards()->size(); }

    // Puts the keyboard under its number (null: the number has none).
    void SetKeyboard(std::uint16_t number, Ptr keyboard)
    {
        const std::lock_guard lock(m_lock);
        m_keyboards = With(*m_keyboards, number, std::move(keyboard));
        m_sent = m_keyboards;
    }
    void RemoveKeyboard(std::uint16_t number) { SetKeyboard(number, nullptr); }

    // Makes `keyboard` the keyboard of `number` (null: the number's keyboard leaves the list) and runs
    // `save`; when the save fails, the keyboard it replaced is put back. The walks go on with the
    // keyboard the file holds until the save has kept the new one. True once saved.
    template <class Save>
    bool ReplaceKeyboardIfSaved(std::uint16_t number, Ptr keyboard, Save&& save)
    {
        Snapshot kept;
        {
            const std::lock_guard lock(m_lock);
            kept = m_keyboards;
            m_keyboards = With(*kept, number, std::move(keyboard));
        }
        const bool saved = std::forward<Save>(save)();
        const std::lock_guard lock(m_lock);
        if (saved)
            m_sent = m_keyboards;
        else
            m_keyboards = std::move(kept);
        return saved;
    }

protected:
    static const Keyboard* FindIn(const Map& keyboards, std::uint16_t number)
    {
        const auto found = keyboards.find(number);
        return found != keyboards.end() ? found->second.get() : nullptr;
    }

    // The list a walk reads: the one its job's first record found, kept in the job's walk hold, or the
    // list the walks see now where the caller keeps no hold.
    Snapshot ForWalk(ScaleRecordOut& out) const
    {
        if (out.walkHold == nullptr) return Sent();
        if (const auto* held = dynamic_cast<const WalkedList*>(out.walkHold->get()); held && held->list == this)
            return held->keyboards;
        Snapshot keyboards = Sent();
        *out.walkHold = std::make_unique<WalkedList>(this, keyboards);
        return keyboards;
    }

    // `change` run on a copy of the keyboard of `number` (of `fresh` where the number has none), which
    // takes its place when `change` gives true. False, nothing changed, when there was no keyboard to
    // change or `change` gave false.
    template <class Change>
    bool ChangeKeyboard(std::uint16_t number, std::optional<Keyboard> fresh, Change&& change)
    {
        const Ptr held = Find(number);
        if (!held && !fresh) return false;
        Keyboard changed = held ? *held : std::move(*fresh);
        if (!std::forward<Change>(change)(changed)) return false;
        SetKeyboard(number, std::make_shared<const Keyboard>(std::move(changed)));
        return true;
    }

private:
    struct WalkedList final : JobWalkHold {
        WalkedList(const SharedKeyboards* owner, Snapshot held) : list(owner), keyboards(std::move(held)) {}
        const SharedKeyboards* list;
        Snapshot keyboards;
    };

    static Snapshot Empty() { return std::make_shared<const Map>(); }
    // A copy of `keyboards` with `keyboard` under `number` (null: none there).
    static Snapshot With(const Map& keyboards, std::uint16_t number, Ptr keyboard)
    {
        auto changed = std::make_shared<Map>(keyboards);
        if (keyboard)
            (*changed)[number] = std::move(keyboard);
        else
            changed->erase(number);
        return changed;
    }
    Snapshot Sent() const
    {
        const std::lock_guard lock(m_lock);
        return m_sent;
    }

    mutable std::mutex m_lock;
    Snapshot m_keyboards = Empty();  // the list: what the windows read and the site setup saves
    Snapshot m_sent = m_keyboards;   // what the walks read: the list, but for a replacement not yet saved
};

}  // namespace varnel
