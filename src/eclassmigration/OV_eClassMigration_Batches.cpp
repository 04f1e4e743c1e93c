/*
 * Works out how many keys one statement can take and cuts key lists to that size, the last batch
 * holding the rest.
 */
#include "eclassmigration/OV_eClassMigration_Batches.h"

#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <algorithm>

int OV_eClassMigration::keysPerBatch(const Orvelo_DB_BaseObject &table, int otherValues)
{
    const OV_SqlDriver driver(table.connection().driverName());
    // Other values use up places too: with a limit of 999 and one other value, 998 keys remain.
    int limit = std::min(maxKeysPerBatch, table.dialect().boundValueLimit(driver) - otherValues);
    // Qt's SQLite driver binds in time square to the number of values.
    if (driver.efficientBoundValues() > 0)
        limit = std::min(limit, driver.efficientBoundValues() - otherValues);
    // A batch size below 1 would never get through the keys.
    return std::max(1, limit);
}

QList<QVariantList> OV_eClassMigration::batches(const QVariantList &values, int size)
{
    size = std::max(1, size);
    QList<QVariantList> result;
    for (qsizetype start = 0; start < values.size(); start += size)
        result.append(values.mid(start, size));
    return result;
}
