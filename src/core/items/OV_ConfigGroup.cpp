/*
 * Keeps the three fields in an implicitly shared record and answers field ids from it alone,
 * without asking the base item's payload. QSharedDataPointer detaches on non-const access, so the
 * setters need no explicit detach() and the const getters never copy.
 */
#include "core/items/OV_ConfigGroup.h"

#include "core/items/OV_UuidValue.h"

#include <QSharedData>

class OV_ConfigGroupData : public QSharedData
{
public:
    QUuid id;
    QString name;
    QString description;
};

OV_ConfigGroup::OV_ConfigGroup()
    : r(new OV_ConfigGroupData)
{
}

OV_ConfigGroup::OV_ConfigGroup(const OV_ConfigGroup &other)
    : OrveloItem()
    , r(other.r)
{
}

// Replaces the record only; this item's base part keeps what it held.
OV_ConfigGroup &OV_ConfigGroup::operator=(const OV_ConfigGroup &other)
{
    r = other.r;
    return *this;
}

OV_ConfigGroup::~OV_ConfigGroup() = default;

// Goes through the setters, so each write detaches there. An unknown id is ignored and still
// reports true.
bool OV_ConfigGroup::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId: setId(OV_UuidValue::fromUuidOrBytes(value)); break;
    case FieldName: setName(value.toString()); break;
    case FieldDescription: setDescription(value.toString()); break;
    default: break;
    }
    return true;
}

QVariant OV_ConfigGroup::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return r->id;
    case FieldName: return r->name;
    case FieldDescription: return r->description;
    default: return QVariant();
    }
}

QUuid OV_ConfigGroup::id() const { return r->id; }
QString OV_ConfigGroup::name() const { return r->name; }
QString OV_ConfigGroup::description() const { return r->description; }
void OV_ConfigGroup::setId(const QUuid &id) { r->id = id; }
void OV_ConfigGroup::setName(const QString &name) { r->name = name; }
void OV_ConfigGroup::setDescription(const QString &description) { r->description = description; }
