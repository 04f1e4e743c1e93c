#pragma once

#include "core/items/OrveloItem.h"
#include "models/OV_ItemModel.h"

#include <QList>
#include <QString>
#include <QUuid>

// A product filter: a validation group, by its id and name.
class OV_ProductFilter : public OrveloItem
{
public:
    enum Field { FieldGroupId = 356, FieldName = 357 };

    QUuid groupId() const;
    void setGroupId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);
};

// The product filters, one per validation group, shown by name.
class OV_ProductFilterModel : public OV_ItemModel<OV_ProductFilter>
{
public:
    OV_ProductFilterModel();

    // The rows become one filter per group (rows of the validation group
    // table: id and name), in the given order.
    void setGroups(const QList<OrveloItem> &groups, int idField, int nameField);
};
