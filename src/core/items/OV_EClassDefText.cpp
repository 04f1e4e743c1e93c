/*
 * Holds two UUIDs, a number and a text in a shared record, with each UUID reachable under two
 * field ids. Writing through either id of a pair sets the same member, while reading picks the
 * form: one id gives the QUuid, the other its bytes.
 */
#include "core/items/OV_EClassDefText.h"

#include "core/items/OV_UuidValue.h"

#include <QSharedData>
#include <QUuid>

class OV_EClassDefTextData : public QSharedData
{
public:
    QUuid firstId;
    QUuid secondId;
    qint32 number = 0;
    QString text;
};

OV_EClassDefText::OV_EClassDefText()
    : r(new OV_EClassDefTextData)
{
}

OV_EClassDefText::OV_EClassDefText(const OV_EClassDefText &other)
    : OrveloItem()
    , r(other.r)
{
}

OV_EClassDefText &OV_EClassDefText::operator=(const OV_EClassDefText &other)
{
    r = other.r;
    return *this;
}

OV_EClassDefText::~OV_EClassDefText() = default;

bool OV_EClassDefText::setValue(int fieldId, const QVariant &value)
{
    if (fieldId < FieldFirstIdBytes || fieldId > FieldText)
        return false;
    r.detach();
    switch (fieldId) {
    // Both ids fall through to one member, so a QUuid written under 359 can be read under 358 as
    // its 16 bytes.
    case FieldFirstIdBytes:
    case FieldFirstId: r->firstId = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldSecondIdBytes:
    case FieldSecondId: r->secondId = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldNumber: r->number = value.toInt(); break;
    case FieldText: r->text = value.toString(); break;
    }
    return true;
}

QVariant OV_EClassDefText::value(int fieldId) const
{
    switch (fieldId) {
    // A null UUID still gives 16 bytes, all zero, so an empty-array test does not detect it.
    case FieldFirstIdBytes: return r->firstId.toRfc4122();
    case FieldFirstId: return r->firstId;
    case FieldSecondIdBytes: return r->secondId.toRfc4122();
    case FieldSecondId: return r->secondId;
    case FieldNumber: return r->number;
    case FieldText: return r->text;
    default: return QVariant();
    }
}
