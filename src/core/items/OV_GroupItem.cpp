/*
 * Presents entry rows as if they were columns of one item. The data definition decides whether an
 * id belongs to a group column; if so, the call is redirected to the entry row filed under that
 * column, otherwise to the base item. Reading leaves a missing row missing, whereas the write
 * paths obtain it through groupEntry(). changeValue also keeps the entry's state in step with the
 * value.
 */
#include "core/items/OV_GroupItem.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OrveloItemData.h"

OV_GroupItem::OV_GroupItem()
    : OrveloItem(TypeGroup)
{
}

OV_GroupItem::OV_GroupItem(const OrveloItem &item)
    : OrveloItem(item)
{
}

OV_GroupItem::~OV_GroupItem() = default;

QVariant OV_GroupItem::value(int fieldId) const
{
    const OV_DataDef &def = dataDef();
    const int column = def.linkedGroupFieldId(fieldId);
    if (!def.isGroupField(column))
        return OrveloItem::value(fieldId);
    const auto entry = items().constFind(column);
    if (entry == items().constEnd())
        return QVariant();
    // The column's own id stands for the entry's main field; a linked id is translated to another
    // field of the same entry row.
    if (fieldId == column)
        return entry.value().value(def.groupEntryField());
    return entry.value().value(def.mapToGroupEntryFieldId(fieldId));
}

bool OV_GroupItem::setValue(int fieldId, const QVariant &value)
{
    const OV_DataDef def = dataDef();
    const int column = def.linkedGroupFieldId(fieldId);
    OrveloItem *entry = groupEntry(column);
    if (!entry)
        return OrveloItem::setValue(fieldId, value);
    if (fieldId == column)
        return entry->setValue(def.groupEntryField(), value);
    return entry->setValue(def.mapToGroupEntryFieldId(fieldId), value);
}

bool OV_GroupItem::changeValue(int fieldId, const QVariant &value, bool force)
{
    // A null clears a column only when forced; otherwise nothing is touched, and no entry row is
    // requested.
    if (Qt5Compat::isNull(value) && !force)
        return false;
    OrveloItem *entry = groupEntry(fieldId);
    if (!entry)
        return OrveloItem::changeValue(fieldId, value, force);
    const OV_DataDef def = dataDef();
    const int target = def.linkedGroupFieldId(fieldId) == fieldId ? def.groupEntryFieldId()
                                                                  : def.mapToGroupEntryFieldId(fieldId);
    if (!Qt5Compat::isNull(value)) {
        if (entry->state() == StateDeleted)
            entry->setState(StateNew);
        // Tested after the step above, so an entry just revived from deleted also takes the plain
        // write instead of a tracked change.
        if (entry->state() == StateNew)
            return entry->setValue(target, value);
        return entry->changeValue(target, value, force);
    }
    // A forced null empties the field and marks the whole entry row for removal, but leaves it in
    // items().
    entry->setValue(target, value);
    entry->setState(StateRemove);
    entry->setDeleted(true);
    return true;
}

bool OV_GroupItem::isValid() const
{
    return true;
}

bool OV_GroupItem::hasData() const
{
    // An entry row counts whatever its value or state. Nested groups are then asked recursively
    // and dynamic lists last; the first hit ends the search.
    if (!items().isEmpty())
        return true;
    for (const OV_GroupItem &group : groups()) {
        if (group.hasData())
            return true;
    }
    for (const QList<OrveloItem> &list : dynamicLists()) {
        if (!list.isEmpty())
            return true;
    }
    return false;
}

QVariant OV_GroupItem::effectiveValue(int fieldId, bool *packageOwn) const
{
    // The pointer may be null if the caller does not want the flag. It reports this item's own
    // flag, not one of the entry row that supplies the value.
    if (packageOwn)
        *packageOwn = constData()->packageOwn;
    return value(fieldId);
}
