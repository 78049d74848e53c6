// A setting that worker threads read while the user's thread may replace it (the key types, the VM key
// setup): never changed in place, it is replaced whole under a lock, so whoever took it (Get) reads what
// they took for as long as they keep it, and the last one to let go of an old value frees it. It is
// replaced from one thread at a time (the user's).
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace varnel {

template <class T>
class SharedValue {
public:
    using Ptr = std::shared_ptr<const T>;

    SharedValue() = default;
    SharedValue(const SharedValue&) = delete;
    SharedValue& operator=(const SharedValue&) = delete;
    ~SharedValue() = default;

    Ptr Get() const
    {
        const std::lock_guard lock(m_lock);
        return m_value;
    }
    void Set(Ptr value)
    {
        const std::lock_guard lock(m_lock);
        m_value = std::move(value);
    }
    void Set(T value) { Set(std::make_shared<const T>(std::move(value))); }
    // `change` made on a copy, which then takes the value's place.
    template <class Change>
    void Change(Change&& change)
    {
        T changed = *Get();
        std::forward<Change>(change)(changed);
        Set(std::move(changed));
    }

private:
    mutable std::mutex m_lock;
    Ptr m_value = std::make_shared<const T>();
};

}  // namespace varnel
