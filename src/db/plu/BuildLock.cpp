/*
 * Implements the holds of a table's build lock. RecordBuildMutex hands out BuildLock objects that
 * record which kind of hold they took, and a BuildLock gives that hold back through Release when
 * it ends, is assigned over, or is unlocked. A hold alone can be taken again by the same thread,
 * tracked through m_owner and m_depth. A shared request from the thread that holds the lock alone
 * gets a WithinAlone hold, which releases nothing. On a thread marked by LinkWorkerThread,
 * thread-local state records which table's lock it holds and how many times, so debug builds can
 * assert that it never asks for a second table.
 */
#include "db/plu/BuildLock.h"

#include <cassert>
#include <cstddef>
#include <utility>

namespace varnel {
namespace {

// On a link's worker: the table whose lock it holds, and how many holds of it.
thread_local bool t_linkWorker = false;
thread_local const RecordBuildMutex* t_workerHeld = nullptr;
thread_local std::size_t t_workerHolds = 0;

}  // namespace

LinkWorkerThread::LinkWorkerThread() { t_linkWorker = true; }

LinkWorkerThread::~LinkWorkerThread() { t_linkWorker = false; }

// The source is left with no mutex, so its destructor releases nothing. The copied m_hold is then
// unused there.
BuildLock::BuildLock(BuildLock&& other) noexcept
    : m_mutex(std::exchange(other.m_mutex, nullptr)), m_hold(other.m_hold), m_scratch(std::exchange(other.m_scratch, nullptr))
{
}

BuildLock& BuildLock::operator=(BuildLock&& other) noexcept
{
    if (this != &other) {
        // Unlock first gives back whatever this object held before it takes over the other's hold.
        Unlock();
        m_mutex = std::exchange(other.m_mutex, nullptr);
        m_hold = other.m_hold;
        m_scratch = std::exchange(other.m_scratch, nullptr);
    }
    return *this;
}

void BuildLock::Unlock()
{
    if (m_mutex == nullptr) return;
    // m_mutex is cleared before Release, so a later Unlock, or the destructor, returns early.
    std::exchange(m_mutex, nullptr)->Release(m_hold);
    m_scratch = nullptr;
}

void RecordBuildMutex::NoteTaken()
{
    if (!t_linkWorker) return;
    // A worker that waited here for a second table while holding one could wait for the window's
    // thread, which may be waiting for the first.
    assert((t_workerHeld == nullptr || t_workerHeld == this) && "a link's worker asks for a second table's lock");
    t_workerHeld = this;
    ++t_workerHolds;
}

void RecordBuildMutex::NoteReleased()
{
    // Only releases of the tracked table count down. When the count reaches zero, the worker may
    // take another table's lock.
    if (!t_linkWorker || t_workerHeld != this) return;
    if (--t_workerHolds == 0) t_workerHeld = nullptr;
}

BuildLock RecordBuildMutex::LockAlone()
{
    NoteTaken();
    // This is true only when this thread already holds the lock alone, so a nested call just
    // deepens m_depth. For example, two nested holds give depth 2, and only the second Release
    // unlocks.
    if (!HeldAloneHere()) {
        m_mutex.lock();
        // The owner is stored after the lock is taken and cleared before it is unlocked, so no
        // other thread can find its own id here.
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    ++m_depth;
    return BuildLock(*this, BuildLock::Hold::Alone, nullptr);
}

BuildLock RecordBuildMutex::LockShared(BuildScratch& scratch)
{
    NoteTaken();
    // Calling lock_shared while this thread holds the lock exclusively would wait on itself.
    // Instead, the alone hold already covers the read.
    if (HeldAloneHere()) return BuildLock(*this, BuildLock::Hold::WithinAlone, &scratch);
    m_mutex.lock_shared();
    return BuildLock(*this, BuildLock::Hold::Shared, &scratch);
}

void RecordBuildMutex::Release(BuildLock::Hold hold)
{
    NoteReleased();
    switch (hold) {
    case BuildLock::Hold::Alone:
        if (--m_depth == 0) {
            m_owner.store(std::thread::id(), std::memory_order_relaxed);
            m_mutex.unlock();
        }
        break;
    case BuildLock::Hold::Shared: m_mutex.unlock_shared(); break;
    // The enclosing alone hold still owns the lock and will unlock it.
    case BuildLock::Hold::WithinAlone: break;
    }
}

}  // namespace varnel
