/*
 * Stores a configuration document in a record that copies share, with field ids and named setters
 * as two ways to write it. The pointer is explicitly shared and never detaches by itself, so every
 * writer must call detach() before touching the record; without it the change would show in all
 * copies. Reads go to the record alone, not to the base item's payload.
 */
#include "core/items/OV_ConfigItem.h"

#include "core/items/OV_UuidValue.h"

#include <QSharedData>

class OV_ConfigItemData : public QSharedData
{
public:
    QUuid id;
    QUuid groupId;
    QString type;
    QString name;
    QString description;
    QByteArray checksum;
    QByteArray configData;
};

OV_ConfigItem::OV_ConfigItem()
    : r(new OV_ConfigItemData)
{
}

OV_ConfigItem::OV_ConfigItem(const OV_ConfigItem &other)
    : OrveloItem()
    , r(other.r)
{
}

OV_ConfigItem &OV_ConfigItem::operator=(const OV_ConfigItem &other)
{
    r = other.r;
    return *this;
}

OV_ConfigItem::~OV_ConfigItem() = default;

bool OV_ConfigItem::setValue(int fieldId, const QVariant &value)
{
    // Leaves before the detach, so an id outside 357 to 363 costs no copy of the record: 356 and
    // 364 return here. A field added after FieldConfigData must also widen this range.
    if (fieldId < FieldId || fieldId > FieldConfigData)
        return true;
    r.detach();
    switch (fieldId) {
    case FieldId: r->id = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldGroupId: r->groupId = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldName: r->name = value.toString(); break;
    case FieldType: r->type = value.toString(); break;
    case FieldDescription: r->description = value.toString(); break;
    case FieldChecksum: r->checksum = value.toByteArray(); break;
    case FieldConfigData: r->configData = value.toByteArray(); break;
    }
    return true;
}

QVariant OV_ConfigItem::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return r->id;
    case FieldGroupId: return r->groupId;
    case FieldName: return r->name;
    case FieldType: return r->type;
    case FieldDescription: return r->description;
    case FieldChecksum: return r->checksum;
    case FieldConfigData: return r->configData;
    default: return QVariant();
    }
}

QByteArray OV_ConfigItem::configData() const { return r->configData; }
void OV_ConfigItem::setId(const QUuid &id) { r.detach(); r->id = id; }
void OV_ConfigItem::setGroupId(const QUuid &id) { r.detach(); r->groupId = id; }
void OV_ConfigItem::setName(const QString &name) { r.detach(); r->name = name; }
void OV_ConfigItem::setType(const QString &type) { r.detach(); r->type = type; }
// Checksum and data are stored independently; neither setter updates the other field, so a caller
// that changes the data sets both.
void OV_ConfigItem::setChecksum(const QByteArray &checksum) { r.detach(); r->checksum = checksum; }
void OV_ConfigItem::setConfigData(const QByteArray &data) { r.detach(); r->configData = data; }
