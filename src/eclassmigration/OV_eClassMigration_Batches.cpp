#include "eclassmigration/OV_eClassMigration_Batches.h"

#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <algorithm>

int OV_eClassMigration::keysPerBatch(const Orvelo_DB_BaseObject &table, int otherValues)
{
    const int limit = table.dialect().boundValueLimit(OV_SqlDriver(table.connection().driverName())) - otherValues;
    return std::max(1, std::min(maxKeysPerBatch, limit));
}

QList<QVariantList> OV_eClassMigration::batches(const QVariantList &values, int size)
{
    size = std::max(1, size);
    QList<QVariantList> result;
    for (qsizetype start = 0; start < values.size(); start += size)
        result.append(values.mid(start, size));
    return result;
}
