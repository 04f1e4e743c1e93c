#include "db/tables/OV_CodeIdCache.h"

#include <QMutexLocker>

int OV_CodeIdCache::lookup(const QString &code, int missing, const Fill &fill)
{
    return all(fill).value(code, missing);
}

QHash<QString, int> OV_CodeIdCache::all(const Fill &fill)
{
    if (!isFilled()) {
        QMutexLocker lock(&m_mutex);
        if (!isFilled()) {
            m_ids = fill();
            // Read without the lock once set: the table does not change again.
            m_filled.store(!m_ids.isEmpty(), std::memory_order_release);
        }
    }
    return isFilled() ? m_ids : QHash<QString, int>();
}
