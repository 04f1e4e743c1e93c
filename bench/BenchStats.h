#pragma once
// Repeated, alternated timings of a benchmark's two sides (the project's
// code and its raw baseline): each side runs the same number of passes,
// pass p runs the project's side first when p is even and the baseline
// first when it is odd, times are summed in nanoseconds per pass, and the
// summary gives the median with the spread (min–max) of every figure.
// A side timed with a Stopwatch also keeps the process's CPU time of each
// pass (all threads), printed beside the wall time with its own ratio.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Bench {

// Passes per side: BENCH_PASSES when it is larger, else three.
inline int passes()
{
    return qMax(3, qEnvironmentVariableIntValue("BENCH_PASSES"));
}

// Runs both sides of one pass in alternating order; false as soon as one fails.
template<typename Own, typename Raw>
bool alternate(int pass, Own own, Raw raw)
{
    return pass % 2 == 0 ? own() && raw() : raw() && own();
}

// CPU time of the whole process (every thread), in nanoseconds.
inline qint64 processCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Wall and process CPU time from its construction (or restart) to elapsed().
class Stopwatch
{
public:
    Stopwatch() { restart(); }
    void restart()
    {
        m_cpuStart = processCpuNs();
        m_wall.start();
    }
    qint64 wallNs() const { return m_wall.nsecsElapsed(); }
    qint64 cpuNs() const { return processCpuNs() - m_cpuStart; }

private:
    QElapsedTimer m_wall;
    qint64 m_cpuStart = 0;
};

// Wall and process CPU time summed over several timed stretches of one pass
// (the work between them, such as making input, left out).
class Laps
{
public:
    void start() { m_watch.restart(); }
    void stop()
    {
        m_cpu += m_watch.cpuNs();
        m_wall += m_watch.wallNs();
    }
    qint64 wallNs() const { return m_wall; }
    qint64 cpuNs() const { return m_cpu; }

private:
    Stopwatch m_watch;
    qint64 m_wall = 0;
    qint64 m_cpu = 0;
};

struct Spread
{
    double median = 0;
    double min = 0;
    double max = 0;
};

inline Spread spreadOf(QList<double> values)
{
    Spread s;
    if (values.isEmpty())
        return s;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    s.median = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
    s.min = values.first();
    s.max = values.last();
    return s;
}

// The nanoseconds of every pass of one side, with the rows each pass moved.
struct Side
{
    QList<qint64> ns;
    QList<qint64> cpuNs;
    qint64 rowsPerPass = 0;

    void add(qint64 nanoseconds) { ns.append(nanoseconds); }
    // One pass from a stopwatch started at the pass's beginning.
    void add(const Stopwatch &watch)
    {
        cpuNs.append(watch.cpuNs());
        ns.append(watch.wallNs());
    }
    // One pass summed over laps.
    void add(const Laps &laps) { add(laps.wallNs(), laps.cpuNs()); }
    // One pass measured elsewhere (another process): its wall and CPU time.
    void add(qint64 wallNanoseconds, qint64 cpuNanoseconds)
    {
        ns.append(wallNanoseconds);
        cpuNs.append(cpuNanoseconds);
    }
    Spread ms() const { return msOf(ns); }
    Spread cpuMs() const { return msOf(cpuNs); }
    static Spread msOf(const QList<qint64> &list)
    {
        QList<double> values;
        for (qint64 v : list)
            values.append(v / 1e6);
        return spreadOf(values);
    }
    Spread rate() const
    {
        QList<double> values;
        for (qint64 v : ns)
            values.append(v > 0 ? rowsPerPass * 1e9 / v : 0.0);
        return spreadOf(values);
    }
};

// Per pass: the project's rate over the baseline's, for the same rows
// (above 1: the project's side is faster).
inline Spread ratioOf(const QList<qint64> &own, const QList<qint64> &raw, double rowFactor)
{
    QList<double> values;
    for (qsizetype p = 0; p < qMin(own.size(), raw.size()); ++p) {
        if (own.at(p) > 0)
            values.append(double(raw.at(p)) / double(own.at(p)) * rowFactor);
    }
    return spreadOf(values);
}

inline double rowFactor(const Side &own, const Side &raw)
{
    return double(own.rowsPerPass) / double(qMax<qint64>(1, raw.rowsPerPass));
}

inline Spread ratio(const Side &own, const Side &raw)
{
    return ratioOf(own.ns, raw.ns, rowFactor(own, raw));
}

// The same over CPU time (empty when a side was not timed with a Stopwatch).
inline Spread cpuRatio(const Side &own, const Side &raw)
{
    return ratioOf(own.cpuNs, raw.cpuNs, rowFactor(own, raw));
}

// "<label> <side>: 3 passes of 600 rows, median 12.3 ms (11.9–13.0), 48780 rows/s (46150–50420)"
inline void printSide(const QString &label, const char *unit, const Side &side)
{
    const Spread ms = side.ms();
    const Spread rate = side.rate();
    std::printf("%s: %lld passes of %lld %s, median %.2f ms (%.2f-%.2f), %.0f %s/s (%.0f-%.0f)",
                qPrintable(label), static_cast<long long>(side.ns.size()), static_cast<long long>(side.rowsPerPass),
                unit, ms.median, ms.min, ms.max, rate.median, unit, rate.min, rate.max);
    if (!side.cpuNs.isEmpty()) {
        const Spread cpu = side.cpuMs();
        std::printf(", CPU %.2f ms (%.2f-%.2f)", cpu.median, cpu.min, cpu.max);
    }
    std::printf("\n");
}

// "<label> ratio 0.84 (0.80-0.88) over 3 passes, CPU ratio 0.71 (0.69-0.75)"
inline void printRatio(const QString &label, const Side &own, const Side &raw)
{
    const Spread r = ratio(own, raw);
    std::printf("%s ratio %.2f (%.2f-%.2f) over %lld passes", qPrintable(label), r.median, r.min, r.max,
                static_cast<long long>(qMin(own.ns.size(), raw.ns.size())));
    if (!own.cpuNs.isEmpty() && !raw.cpuNs.isEmpty()) {
        const Spread c = cpuRatio(own, raw);
        std::printf(", CPU ratio %.2f (%.2f-%.2f)", c.median, c.min, c.max);
    }
    std::printf("\n");
}

} // namespace Bench
