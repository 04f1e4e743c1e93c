#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

// A process-wide code -> id table, filled once on the first lookup that
// finds it empty and never refreshed. A fill that gives no codes leaves it
// empty, so the next lookup fills again: a failure is not kept as an empty
// answer. Lookups from several threads are safe; the fill runs once, under
// the cache's lock.
class OV_CodeIdCache
{
public:
    using Fill = std::function<QHash<QString, int>()>;

    // The id of code, or missing when the cache holds no such code.
    int lookup(const QString &code, int missing, const Fill &fill);
    // Every code with its id (filled as lookup fills); empty when the fill gave none.
    QHash<QString, int> all(const Fill &fill);
    bool isFilled() const { return m_filled.load(std::memory_order_acquire); }

private:
    QMutex m_mutex;
    std::atomic<bool> m_filled{false};
    QHash<QString, int> m_ids;
};
