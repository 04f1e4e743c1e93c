/*
 * Keeps one value row in a record that copies share and maps the ids 358 to 362 to its members.
 * setValue refuses other ids, detaches and converts the input to the member's type; value hands
 * out the member, so the type read can differ from the type written.
 */
#include "core/items/OV_EClassDefAttributeValue.h"

#include "core/items/OV_UuidValue.h"

#include <QHash>
#include <QSharedData>
#include <QUuid>

class OV_EClassDefAttributeValueData : public QSharedData
{
public:
    QUuid id;
    QUuid versionId;
    QString identifier;
    qint32 versionNumber = 1;
    QString irdi;
    QHash<int, OV_EClassDefAttributeValueText> texts;
};

OV_EClassDefAttributeValue::OV_EClassDefAttributeValue()
    : r(new OV_EClassDefAttributeValueData)
{
}

OV_EClassDefAttributeValue::OV_EClassDefAttributeValue(const OV_EClassDefAttributeValue &other)
    : OrveloItem()
    , r(other.r)
{
}

OV_EClassDefAttributeValue &OV_EClassDefAttributeValue::operator=(const OV_EClassDefAttributeValue &other)
{
    r = other.r;
    return *this;
}

OV_EClassDefAttributeValue::~OV_EClassDefAttributeValue() = default;

bool OV_EClassDefAttributeValue::setValue(int fieldId, const QVariant &value)
{
    // Refusing before the detach means a failed write does not split a shared record.
    if (fieldId < FieldId || fieldId > FieldIrdi)
        return false;
    r.detach();
    switch (fieldId) {
    case FieldId: r->id = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldVersionId: r->versionId = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldIdentifier: r->identifier = value.toString(); break;
    // toInt() gives 0 for text that is not a number, so such input replaces the initial 1 with 0.
    case FieldVersionNumber: r->versionNumber = value.toInt(); break;
    case FieldIrdi: r->irdi = value.toString(); break;
    }
    // True says that the id is known, not that the conversion succeeded.
    return true;
}

QVariant OV_EClassDefAttributeValue::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return r->id;
    case FieldVersionId: return r->versionId;
    case FieldIdentifier: return r->identifier;
    case FieldVersionNumber: return r->versionNumber;
    case FieldIrdi: return r->irdi;
    default: return QVariant();
    }
}
