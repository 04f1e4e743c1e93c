/*
 * Builds the definition of "GroupSystemEntry" that its two table classes start from.
 * registeredDefinition() completes the entry in the registry, and classCopy() detaches a copy from
 * it. Each class adds its own filters to such a copy, so the same filter number can mean different
 * things in the two classes.
 */
#include "db/tables/OV_GroupSystemEntryTable.h"

#include "core/datadef/OV_TableDefRegistry.h"

#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QVariant>

const QString OV_GroupSystemEntryTable::tableName = QStringLiteral("GroupSystemEntry");

OV_TableDef OV_GroupSystemEntryTable::registeredDefinition()
{
    static QMutex mutex;
    // Looking up and completing the definition is one step under the lock; otherwise two threads
    // could both find a column or the update key missing and both add it.
    QMutexLocker lock(&mutex);
    OV_TableDef def = OV_TableDefRegistry::findOrCreate(tableName);
    if (def.tableName().isEmpty())
        def.setTableName(tableName);
    // Each declaration is ignored for a column the definition already holds.
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    // The ids run on from 10306 to 10315. They take effect only for columns declared here; a
    // column already present keeps its own declaration.
    def.addField(QStringLiteral("GroupSystemId"), 10307, QMetaType::QUuid, -1, false);
    def.addField(QStringLiteral("GroupId"), 10308, QMetaType::QString, 60);
    def.addField(QStringLiteral("GroupName"), 10309, QMetaType::QString, 60);
    def.addField(QStringLiteral("GroupType"), 10310, QMetaType::QString, 20);
    def.addField(QStringLiteral("Parent"), 10311, QMetaType::QString, 60);
    def.addField(QStringLiteral("Description"), 10312, QMetaType::QString, 255);
    def.addField(QStringLiteral("Sequence"), 10313, QMetaType::QString, 255);
    def.addField(QStringLiteral("ParentId"), 10314, QMetaType::QUuid, -1, false);
    def.addField(QStringLiteral("Deleted"), 10315, QMetaType::Int, 1, false);
    // Nodes are updated by row id: without an update key every update by
    // the key would fail.
    if (def.updateWhere().isEmpty())
        def.addUpdateWhere(QStringLiteral("Id"), -1);
    return def;
}

OV_TableDef OV_GroupSystemEntryTable::classCopy()
{
    OV_TableDef copy = registeredDefinition();
    // Without detach() the filters a class adds could reach the registered definition and, through
    // it, the other class.
    copy.detach();
    return copy;
}
