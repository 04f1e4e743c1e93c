#include "core/items/OV_ImportProfile.h"

OV_ImportProfile::~OV_ImportProfile() = default;

QUuid OV_ImportProfile::id() const
{
    return value(FieldId).toUuid();
}

void OV_ImportProfile::setId(const QUuid &id)
{
    setValue(FieldId, id);
}

QString OV_ImportProfile::name() const
{
    return value(FieldName).toString();
}

void OV_ImportProfile::setName(const QString &name)
{
    setValue(FieldName, name);
}
