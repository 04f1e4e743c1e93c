#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Interrupts a script engine whose call runs past its time limit, or during
// which the process's resident memory grows by more than the memory limit.
// One thread per watchdog waits for the armed deadline and, with a memory
// limit, samples the resident size while a call runs; arm() before a call,
// disarm() after it (which also clears the engine's interrupt).
class OV_ScriptWatchdog
{
public:
    enum Stop { NotStopped = 0, TimeLimit, MemoryLimit };

    explicit OV_ScriptWatchdog(QJSEngine *engine);
    ~OV_ScriptWatchdog();
    OV_ScriptWatchdog(const OV_ScriptWatchdog &) = delete;
    OV_ScriptWatchdog &operator=(const OV_ScriptWatchdog &) = delete;

    // Growth of the resident size one call may cause; <= 0: none.
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const;
    // limitMs <= 0: no time limit.
    void arm(int limitMs);
    // Why the call was stopped since arm(), if it was.
    Stop disarm();

    // The process's resident size in bytes (0 when unknown).
    static qint64 residentBytes();
    // How often the resident size is sampled while a call runs.
    static constexpr int sampleMs = 10;

private:
    void watch();

    QJSEngine *m_engine;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    qint64 m_memoryLimit = 0;
    // Counts the calls armed; the resident size when the watcher first saw
    // the current one.
    quint64 m_call = 0;
    quint64 m_sampledCall = 0;
    qint64 m_baseline = 0;
    bool m_armed = false;
    Stop m_fired = NotStopped;
    bool m_stop = false;
    bool m_idle = false;
    std::thread m_thread;
};
