#include "validation/OV_ScriptWatchdog.h"

#include <QJSEngine>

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

void OV_ScriptWatchdog::arm(int limitMs)
{
    if (limitMs <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        m_armed = true;
        m_fired = false;
        // A watcher asleep until an earlier deadline moves on by itself.
        if (!m_idle)
            return;
    }
    m_wake.notify_one();
}

bool OV_ScriptWatchdog::disarm()
{
    bool fired = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_armed && !m_fired)
            return false;
        fired = m_fired;
        m_armed = false;
        m_fired = false;
    }
    if (fired)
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
        m_wake.wait_until(lock, deadline);
        if (!m_stop && m_armed && m_deadline == deadline && std::chrono::steady_clock::now() >= deadline) {
            m_armed = false;
            m_fired = true;
            m_engine->setInterrupted(true);
        }
    }
}
