/*
 * Keeps the fields of one class row in a reference-counted record and maps numeric field ids onto
 * its members. Writes go through setValue, which splits the record off first so that copies
 * sharing it keep their old values; reads leave the sharing as it is. Both ids are held as QUuid,
 * but one of them is handed out as bytes.
 */
#include "core/items/OV_EClassDef.h"

#include "core/items/OV_UuidValue.h"

#include <QDateTime>
#include <QHash>
#include <QSharedData>
#include <QUuid>

class OV_EClassDefData : public QSharedData
{
public:
    QUuid id;
    QUuid versionId;
    QString classId;
    QString irdi;
    QString codedName;
    qint32 level = 0;
    QString supplier;
    QDateTime publicationDate;
    QHash<int, OV_EClassDefText> texts;
};

OV_EClassDef::OV_EClassDef()
    : r(new OV_EClassDefData)
{
}

OV_EClassDef::OV_EClassDef(const OV_EClassDef &other) = default;

OV_EClassDef &OV_EClassDef::operator=(const OV_EClassDef &other)
{
    r = other.r;
    OrveloItem::operator=(other);
    return *this;
}

// Defaulted here because releasing the pointer may delete the record, which takes the complete
// type.
OV_EClassDef::~OV_EClassDef() = default;

bool OV_EClassDef::setValue(int fieldId, const QVariant &value)
{
    if (fieldId < FieldIrdi || fieldId > FieldVersionIdBytes)
        return true;
    // An explicitly shared pointer does not detach by itself, so without this call the write would
    // show in each copy sharing the record.
    r.detach();
    switch (fieldId) {
    case FieldIrdi: r->irdi = value.toString(); break;
    case FieldId: r->id = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldCodedName: r->codedName = value.toString(); break;
    case FieldLevel: r->level = value.toInt(); break;
    case FieldSupplier: r->supplier = value.toString(); break;
    case FieldClassId: r->classId = value.toString(); break;
    case FieldPublicationDate: r->publicationDate = value.toDateTime(); break;
    case FieldVersionIdBytes: r->versionId = OV_UuidValue::fromUuidOrBytes(value); break;
    }
    return true;
}

QVariant OV_EClassDef::value(int fieldId) const
{
    switch (fieldId) {
    case FieldIrdi: return r->irdi;
    case FieldId: return r->id;
    case FieldCodedName: return r->codedName;
    case FieldLevel: return r->level;
    case FieldSupplier: return r->supplier;
    case FieldClassId: return r->classId;
    case FieldPublicationDate: return r->publicationDate;
    // Reads as a 16-byte array even after a QUuid was written; a null id gives 16 zero bytes, not
    // an empty array.
    case FieldVersionIdBytes: return r->versionId.toRfc4122();
    default: return true;
    }
}
