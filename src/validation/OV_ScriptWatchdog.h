#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Interrupts a script engine whose call runs past its time limit. One thread
// per watchdog waits for the armed deadline; arm() before a call, disarm()
// after it (which also clears the engine's interrupt).
class OV_ScriptWatchdog
{
public:
    explicit OV_ScriptWatchdog(QJSEngine *engine);
    ~OV_ScriptWatchdog();
    OV_ScriptWatchdog(const OV_ScriptWatchdog &) = delete;
    OV_ScriptWatchdog &operator=(const OV_ScriptWatchdog &) = delete;

    // limitMs <= 0: no limit.
    void arm(int limitMs);
    // True when the limit was reached since arm().
    bool disarm();

private:
    void watch();

    QJSEngine *m_engine;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_fired = false;
    bool m_stop = false;
    bool m_idle = false;
    std::thread m_thread;
};
