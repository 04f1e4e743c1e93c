#pragma once
// The resident memory of a benchmark pass (Linux): the highest resident set
// size sampled while the pass runs, and the growth of its anonymous part
// (heap and stacks, without mapped and cached file pages of a database).

#include "BenchStats.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <atomic>
#include <chrono>
#include <thread>

#include <malloc.h>

namespace Bench {

// The resident set size now in MiB: all of it, or its anonymous part.
inline double residentMiB(bool anonymousOnly = false)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = anonymousOnly ? QByteArrayLiteral("RssAnon:") : QByteArrayLiteral("VmRSS:");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"); -1 when unread.
inline qint64 statusKb(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak resident size ("VmHWM") again from the current size.
inline void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// Gives the heap freed by the pass before back to the system, so that each
// pass's growth starts from the same ground.
inline void releaseFreedHeap()
{
    malloc_trim(0);
}

// Samples the resident set size every 5 ms while it lives.
class PeakSampler
{
public:
    PeakSampler() : m_start(residentMiB()), m_anonStart(residentMiB(true)), m_peak(m_start), m_anonPeak(m_anonStart)
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                const double now = residentMiB();
                if (now > m_peak.load())
                    m_peak.store(now);
                const double anon = residentMiB(true);
                if (anon > m_anonPeak.load())
                    m_anonPeak.store(anon);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PeakSampler() { stop(); }
    void stop()
    {
        if (m_thread.joinable()) {
            m_stop.store(true);
            m_thread.join();
        }
    }
    double peak() const { return m_peak.load(); }
    // Growth of the whole resident set and of its anonymous part over the start.
    double growth() const { return m_peak.load() - m_start; }
    double anonymousGrowth() const { return m_anonPeak.load() - m_anonStart; }

private:
    double m_start;
    double m_anonStart;
    std::atomic<double> m_peak;
    std::atomic<double> m_anonPeak;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The peaks of every pass of one side.
struct MemorySide
{
    QList<double> peakMiB;
    QList<double> growthMiB;
    QList<double> anonymousMiB;

    void add(PeakSampler &sampler)
    {
        sampler.stop();
        peakMiB.append(sampler.peak());
        growthMiB.append(sampler.growth());
        anonymousMiB.append(sampler.anonymousGrowth());
    }
};

// "<label> memory N=100000: peak RSS 751.2 MiB (740.0-760.1), +244.1 MiB over its start (...), +116.9 MiB anonymous (...)"
inline void printMemory(const QString &label, int n, const MemorySide &side)
{
    const Spread peak = spreadOf(side.peakMiB);
    const Spread growth = spreadOf(side.growthMiB);
    const Spread anonymous = spreadOf(side.anonymousMiB);
    std::printf("%s memory N=%d: peak RSS %.1f MiB (%.1f-%.1f), +%.1f MiB over its start (%.1f-%.1f), "
                "+%.1f MiB anonymous (%.1f-%.1f)\n",
                qPrintable(label), n, peak.median, peak.min, peak.max, growth.median, growth.min, growth.max,
                anonymous.median, anonymous.min, anonymous.max);
    // Pass by pass: a first pass that sets up caches stands out.
    std::printf("%s anonymous growth by pass:", qPrintable(label));
    for (double v : side.anonymousMiB)
        std::printf(" %.1f", v);
    std::printf(" MiB\n");
}

} // namespace Bench
