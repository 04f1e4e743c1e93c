/*
 * Resolves the columns of a group-system node from names to field ids and keeps the ids in one
 * process-wide table that the accessors read. initFieldIds fills that table and has to run before
 * an entry is built from a group id, because the constructor stores the text under whatever id the
 * table holds then.
 */
#include "core/items/OV_GroupSystemEntry.h"

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_DefinitionLookup.h"

#include <QAtomicInt>
#include <QHash>

namespace {

// Indexes both s_gseFieldIds and the names in initFieldIds, so the two orders must match;
// GseFieldCount stays last because it sizes them.
enum GseField { GseId, GseSystem, GseGroupId, GseName, GseType, GseParent, GseDescription, GseSequence, GseDeleted, GseFieldCount };

QAtomicInt s_gseFieldIds[GseFieldCount];

int gseFieldId(GseField field)
{
    return s_gseFieldIds[field].loadRelaxed();
}

} // namespace

OV_GroupSystemEntry::OV_GroupSystemEntry(const QString &groupId)
{
    setDataDefOnNewItem(OV_DefinitionLookup::byName(QStringLiteral("GroupSystemEntry")));
    setValue(groupIdField(), groupId);
}

void OV_GroupSystemEntry::initFieldIds(const OV_DataDef &definition)
{
    static const char *const names[GseFieldCount] = {"Id",       "GroupSystemId", "GroupId",  "GroupName", "GroupType",
                                                   "Parent",   "Description",   "Sequence", "Deleted"};
    const QHash<QString, int> &ids = definition.fieldIdsByName();
    // A name the definition lacks gets id 0, which also replaces an id taken by an earlier call.
    for (int i = 0; i < GseFieldCount; ++i)
        s_gseFieldIds[i].storeRelaxed(ids.value(QLatin1String(names[i]), 0));
}

int OV_GroupSystemEntry::idField() { return gseFieldId(GseId); }
int OV_GroupSystemEntry::groupSystemIdField() { return gseFieldId(GseSystem); }
int OV_GroupSystemEntry::groupIdField() { return gseFieldId(GseGroupId); }
int OV_GroupSystemEntry::groupNameField() { return gseFieldId(GseName); }
int OV_GroupSystemEntry::groupTypeField() { return gseFieldId(GseType); }
int OV_GroupSystemEntry::parentField() { return gseFieldId(GseParent); }
int OV_GroupSystemEntry::descriptionField() { return gseFieldId(GseDescription); }
int OV_GroupSystemEntry::sequenceField() { return gseFieldId(GseSequence); }
int OV_GroupSystemEntry::deletedField() { return gseFieldId(GseDeleted); }
