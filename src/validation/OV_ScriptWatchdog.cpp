/*
 * Enforces the limits of script calls from one background thread per watchdog: it sleeps until a
 * call is armed, then until the deadline or the next memory sample, and interrupts the engine when
 * a limit is passed. The caller brackets each call with arm() and disarm(), which share their
 * state with watch() under m_mutex. A call number tells the thread whether the call it waited on
 * is still the running one.
 */
#include "validation/OV_ScriptWatchdog.h"

#include <QJSEngine>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

// m_thread is the last member declared, so the other fields are initialised before watch() starts
// reading them.
OV_ScriptWatchdog::OV_ScriptWatchdog(QJSEngine *engine)
    : m_engine(engine)
    , m_thread([this] { watch(); })
{
}

OV_ScriptWatchdog::~OV_ScriptWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

qint64 OV_ScriptWatchdog::residentBytes()
{
    // The second field of statm: resident pages.
    std::FILE *file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    // The kernel counts pages: 2560 pages of 4096 bytes give 10485760 bytes.
    return read == 2 ? qint64(resident) * qint64(sysconf(_SC_PAGESIZE)) : 0;
}

void OV_ScriptWatchdog::setMemoryLimit(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_memoryLimit = std::max<qint64>(0, bytes);
}

qint64 OV_ScriptWatchdog::memoryLimit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memoryLimit;
}

void OV_ScriptWatchdog::arm(int limitMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (limitMs <= 0 && m_memoryLimit <= 0)
            return;
        m_deadline = limitMs > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs)
                                 : std::chrono::steady_clock::time_point::max();
        m_armed = true;
        m_fired = NotStopped;
        ++m_call;
        // A watcher asleep until an earlier deadline or sample moves on by
        // itself.
        if (!m_idle)
            return;
    }
    m_wake.notify_one();
}

OV_ScriptWatchdog::Stop OV_ScriptWatchdog::disarm()
{
    Stop fired = NotStopped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_armed && m_fired == NotStopped)
            return NotStopped;
        fired = m_fired;
        m_armed = false;
        m_fired = NotStopped;
    }
    // A raised interrupt stays set and would stop the next call too. The watcher cleared m_armed
    // when it fired, so it cannot raise it again before the next arm().
    if (fired != NotStopped)
        m_engine->setInterrupted(false);
    return fired;
}

void OV_ScriptWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (!m_armed) {
            m_idle = true;
            m_wake.wait(lock);
            m_idle = false;
            continue;
        }
        const auto deadline = m_deadline;
        const quint64 call = m_call;
        const bool sampling = m_memoryLimit > 0;
        const auto wakeAt =
            sampling ? std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(sampleMs)) : deadline;
        // The wait can also end through a notify or spuriously, so the state and the clock are
        // checked again afterwards.
        m_wake.wait_until(lock, wakeAt);
        if (m_stop || !m_armed || m_call != call)
            continue;
        Stop fire = NotStopped;
        if (std::chrono::steady_clock::now() >= deadline) {
            fire = TimeLimit;
        } else if (m_memoryLimit > 0) {
            // Sampled outside the lock: arm() and disarm() never wait on it.
            const qint64 limit = m_memoryLimit;
            lock.unlock();
            const qint64 resident = residentBytes();
            lock.lock();
            if (m_stop || !m_armed || m_call != call)
                continue;
            // The first sample of a call only sets the baseline. With a baseline of 300 MiB and a
            // limit of 512 MiB, a later sample fires above 812 MiB.
            if (m_sampledCall != call) {
                m_sampledCall = call;
                m_baseline = resident;
            } else if (resident - m_baseline > limit) {
                fire = MemoryLimit;
            }
        }
        if (fire != NotStopped) {
            // Still under the lock, so disarm() sees the stop and its interrupt together, or ends
            // the call first and no interrupt follows.
            m_armed = false;
            m_fired = fire;
            m_engine->setInterrupted(true);
        }
    }
}
