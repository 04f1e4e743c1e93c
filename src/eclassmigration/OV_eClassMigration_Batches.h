#pragma once
// Key lists of the migration's reads and deletes cut into batches: at most
// 10000 keys, no more than the statement may bind beside its other values
// on the table's connection, and no more than its driver binds quickly
// (SQLite). No empty batch.

#include <QList>
#include <QVariantList>

class Orvelo_DB_BaseObject;

namespace OV_eClassMigration {

constexpr int maxKeysPerBatch = 10000;

// Keys one statement on the table binds besides otherValues other values.
int keysPerBatch(const Orvelo_DB_BaseObject &table, int otherValues = 0);
// The values in batches of at most size (size below 1 counts as 1).
QList<QVariantList> batches(const QVariantList &values, int size);

} // namespace OV_eClassMigration
