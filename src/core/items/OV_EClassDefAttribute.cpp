/*
 * Holds one attribute row as a shared record and reaches its fields by number. The record's text()
 * and number() helpers turn an id into a pointer to the matching member, and setValue and value
 * try them in turn before they handle the UUIDs and the flag. Separately, static tables translate
 * valency and data type names to codes and back, the reverse tables being derived from the forward
 * ones.
 */
#include "core/items/OV_EClassDefAttribute.h"

#include "core/items/OV_NameTable.h"
#include "core/items/OV_UuidValue.h"

#include <QMetaType>
#include <QSharedData>
#include <QUuid>

class OV_EClassDefAttributeData : public QSharedData
{
public:
    QUuid id;
    QUuid versionId;
    QString identifier;
    qint32 versionNumber = 1;
    QString format;
    QString uomShortName;
    QString uomCode;
    QString category;
    qint32 valency = OV_EClassDefAttribute::ValencyNone;
    // 0 is QMetaType::UnknownType, which has no entry in the data type tables below.
    qint32 dataType = 0;
    bool isMeasure = false;
    // Starts at -1, as do the next two, so a row never given a limit reads differently from one
    // given 0.
    qint32 digitsBeforeComma = -1;
    qint32 digitsAfterComma = -1;
    qint32 maxLength = -1;
    QHash<int, OV_EClassDefAttributeText> texts;

    // Gives the address of the QString member for a text id and null for other ids; null tells the
    // caller to try the next kind. The address lies inside this record, so for writing it must be
    // taken after the detach.
    QString *text(int fieldId)
    {
        switch (fieldId) {
        case OV_EClassDefAttribute::FieldIdentifier: return &identifier;
        case OV_EClassDefAttribute::FieldFormat: return &format;
        case OV_EClassDefAttribute::FieldUomShortName: return &uomShortName;
        case OV_EClassDefAttribute::FieldUomCode: return &uomCode;
        case OV_EClassDefAttribute::FieldCategory: return &category;
        default: return nullptr;
        }
    }

    // Works like text() for the qint32 members: 366 gives the address of valency, while 368, a
    // bool, gives null.
    qint32 *number(int fieldId)
    {
        switch (fieldId) {
        case OV_EClassDefAttribute::FieldVersionNumber: return &versionNumber;
        case OV_EClassDefAttribute::FieldValency: return &valency;
        case OV_EClassDefAttribute::FieldDataType: return &dataType;
        case OV_EClassDefAttribute::FieldDigitsBeforeComma: return &digitsBeforeComma;
        case OV_EClassDefAttribute::FieldDigitsAfterComma: return &digitsAfterComma;
        case OV_EClassDefAttribute::FieldMaxLength: return &maxLength;
        default: return nullptr;
        }
    }
    const qint32 *number(int fieldId) const
    {
        // The non-const overload only picks an address and changes nothing, so one switch can
        // serve both; the result is const again on return.
        return const_cast<OV_EClassDefAttributeData *>(this)->number(fieldId);
    }
    const QString *text(int fieldId) const
    {
        return const_cast<OV_EClassDefAttributeData *>(this)->text(fieldId);
    }
};

namespace {
// The ids run without a gap from 358 to 371, so a range test is enough. A field added after the
// last one has to move the upper bound here.
bool isAttributeField(int fieldId)
{
    return fieldId >= OV_EClassDefAttribute::FieldId && fieldId <= OV_EClassDefAttribute::FieldMaxLength;
}
}

OV_EClassDefAttribute::OV_EClassDefAttribute()
    : r(new OV_EClassDefAttributeData)
{
}

OV_EClassDefAttribute::OV_EClassDefAttribute(const OV_EClassDefAttribute &other)
    : OrveloItem()
    , r(other.r)
{
}

OV_EClassDefAttribute &OV_EClassDefAttribute::operator=(const OV_EClassDefAttribute &other)
{
    r = other.r;
    return *this;
}

OV_EClassDefAttribute::~OV_EClassDefAttribute() = default;

bool OV_EClassDefAttribute::setValue(int fieldId, const QVariant &value)
{
    if (!isAttributeField(fieldId))
        return false;
    r.detach();
    // The two helpers settle eleven of the fourteen ids. That leaves 358, 359 and, by elimination,
    // 368, which the last branch takes without naming it; an id added to the range but to no
    // helper would end up in isMeasure.
    if (QString *text = r->text(fieldId))
        *text = value.toString();
    else if (qint32 *number = r->number(fieldId))
        *number = value.toInt();
    else if (fieldId == FieldId)
        r->id = OV_UuidValue::fromUuidOrBytes(value);
    else if (fieldId == FieldVersionId)
        r->versionId = OV_UuidValue::fromUuidOrBytes(value);
    else
        r->isMeasure = value.toBool();
    return true;
}

QVariant OV_EClassDefAttribute::value(int fieldId) const
{
    if (!isAttributeField(fieldId))
        return QVariant();
    if (const QString *text = r->text(fieldId))
        return *text;
    if (const qint32 *number = r->number(fieldId))
        return *number;
    if (fieldId == FieldId)
        return r->id;
    if (fieldId == FieldVersionId)
        return r->versionId;
    return r->isMeasure;
}

const QHash<QString, int> &OV_EClassDefAttribute::valencyCodes()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("multivalent"), ValencyMultivalent},
        {QStringLiteral("univalent"), ValencyUnivalent},
        {QStringLiteral(""), ValencyNone},
    };
    return table;
}

const QHash<int, QString> &OV_EClassDefAttribute::valencyNames()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(valencyCodes());
    return table;
}

const QHash<QString, int> &OV_EClassDefAttribute::dataTypeCodes()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("BOOLEAN"), QMetaType::Bool},
        {QStringLiteral("INTEGER"), QMetaType::Int},
        {QStringLiteral("REAL"), QMetaType::Double},
        {QStringLiteral("STRING"), QMetaType::QString},
    };
    return table;
}

const QHash<int, QString> &OV_EClassDefAttribute::dataTypeNames()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(dataTypeCodes());
    return table;
}

void OV_EClassDefAttribute::initCodeTables()
{
    // Each reverse table is built from its forward table, so these two calls fill all four.
    valencyNames();
    dataTypeNames();
}
