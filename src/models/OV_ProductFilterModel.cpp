/*
 * Turns generic group records into filter rows that hold an id and a name in numbered fields.
 * setGroups reads both by the field numbers the caller passes, builds the whole list and then
 * replaces the rows at once.
 */
#include "models/OV_ProductFilterModel.h"

#include "core/items/OV_UuidValue.h"

QUuid OV_ProductFilter::groupId() const
{
    return OV_UuidValue::read(value(FieldGroupId));
}

void OV_ProductFilter::setGroupId(const QUuid &id)
{
    setValue(FieldGroupId, id);
}

QString OV_ProductFilter::name() const
{
    return value(FieldName).toString();
}

void OV_ProductFilter::setName(const QString &name)
{
    setValue(FieldName, name);
}

OV_ProductFilterModel::OV_ProductFilterModel()
{
    // The id gets no column; it is reached through groupId.
    columns = {OV_ProductFilter::FieldName};
    headerTexts.insert(OV_ProductFilter::FieldName, OV_ItemModelBase::tr("Name"));
}

void OV_ProductFilterModel::setGroups(const QList<OrveloItem> &groups, int idField, int nameField)
{
    QList<OV_ProductFilter> filters;
    filters.reserve(groups.size());
    for (const OrveloItem &group : groups) {
        OV_ProductFilter filter;
        filter.setGroupId(OV_UuidValue::read(group.value(idField)));
        filter.setName(group.value(nameField).toString());
        filters.append(filter);
    }
    resetRows(filters);
}
