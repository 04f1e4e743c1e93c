/*
 * Keeps the input parameters of one field in a reference-counted record and offers them through
 * typed accessors, through numeric field ids and as JSON. The id switches and the accessors work
 * on the same record, so a value set one way is read back the other way. The list functions
 * convert element by element through the single-object ones. Nothing here detaches the record, so
 * a write reaches every object that shares it.
 */
#include "core/datadef/OV_DataParameter.h"

#include "core/datadef/OV_TypeNames.h"

#include <QJsonValue>
#include <QSharedData>

class OV_DataParameterData : public QSharedData
{
public:
    QString dataDefId;
    int variantType = 0;
    // A new object starts at -1, whereas one read from JSON without "maxLen" gets 0.
    int maxLength = -1;
    QString inputMask;
    QString regExp;
};

OV_DataParameter::OV_DataParameter() : d(new OV_DataParameterData) {}
// The defaulted copy takes over the pointer and raises the count. These members are defined here
// because releasing the last reference deletes the record, which needs its complete type.
OV_DataParameter::OV_DataParameter(const OV_DataParameter &other) = default;
OV_DataParameter &OV_DataParameter::operator=(const OV_DataParameter &other) = default;
OV_DataParameter::~OV_DataParameter() = default;

// True means that the id is known, not that the value converted: the text "abc" for 375 stores 0
// and still returns true.
bool OV_DataParameter::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldDataDefId: d->dataDefId = value.toString(); return true;
    case FieldVariantType: d->variantType = value.toInt(); return true;
    case FieldMaxLength: d->maxLength = value.toInt(); return true;
    case FieldInputMask: d->inputMask = value.toString(); return true;
    case FieldRegExp: d->regExp = value.toString(); return true;
    default: return false;
    }
}

QVariant OV_DataParameter::value(int fieldId) const
{
    switch (fieldId) {
    case FieldDataDefId: return d->dataDefId;
    // The number itself, so that value and setValue of the type agree.
    case FieldVariantType: return d->variantType;
    case FieldMaxLength: return d->maxLength;
    case FieldInputMask: return d->inputMask;
    case FieldRegExp: return d->regExp;
    default: return QVariant();
    }
}

void OV_DataParameter::setDataDef(const QString &dataDefId)
{
    d->dataDefId = dataDefId;
}

QHash<QString, int> OV_DataParameter::fieldIdsByName() const
{
    return parameterFieldIds();
}

const QHash<QString, int> &OV_DataParameter::parameterFieldIds()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QHash<QString, int> table = {
        {QStringLiteral("DataDefId"), FieldDataDefId},
        {QStringLiteral("VariantType"), FieldVariantType},
        {QStringLiteral("MaxLength"), FieldMaxLength},
        {QStringLiteral("InputMask"), FieldInputMask},
        {QStringLiteral("RegExp"), FieldRegExp},
    };
    return table;
}

void OV_DataParameter::initFieldTable()
{
    parameterFieldIds();
}

QString OV_DataParameter::dataDefId() const { return d->dataDefId; }
void OV_DataParameter::setDataDefId(const QString &key) { d->dataDefId = key; }
int OV_DataParameter::variantType() const { return d->variantType; }
void OV_DataParameter::setVariantType(const int &type) { d->variantType = type; }
int OV_DataParameter::maxLength() const { return d->maxLength; }
void OV_DataParameter::setMaxLength(int length) { d->maxLength = length; }
QString OV_DataParameter::inputMask() const { return d->inputMask; }
void OV_DataParameter::setInputMask(const QString &mask) { d->inputMask = mask; }
QString OV_DataParameter::regExp() const { return d->regExp; }
void OV_DataParameter::setRegExp(const QString &pattern) { d->regExp = pattern; }

// Overwrites all five values in the existing record, so copies of the parameter change too. Absent
// keys do not keep the old value: texts become empty. The return value is the input object,
// unchanged.
QJsonObject OV_DataParameter::fromJson(const QJsonObject &object, OV_DataParameter &parameter)
{
    parameter.d->dataDefId = object.value(QLatin1String("dataDefId")).toString();
    parameter.d->variantType = OV_TypeNames::typeForName(object.value(QLatin1String("type")).toString());
    // A missing or non-numeric "maxLen" gives 0; a stored -1 is read back as -1.
    parameter.d->maxLength = object.value(QLatin1String("maxLen")).toInt(0);
    parameter.d->inputMask = object.value(QLatin1String("inputMask")).toString();
    parameter.d->regExp = object.value(QLatin1String("regExp")).toString();
    return object;
}

QJsonObject OV_DataParameter::toJson(const OV_DataParameter &parameter)
{
    QJsonObject object;
    object.insert(QLatin1String("dataDefId"), parameter.d->dataDefId);
    object.insert(QLatin1String("type"), OV_TypeNames::nameForType(parameter.d->variantType));
    object.insert(QLatin1String("maxLen"), parameter.d->maxLength);
    object.insert(QLatin1String("inputMask"), parameter.d->inputMask);
    object.insert(QLatin1String("regExp"), parameter.d->regExp);
    return object;
}

// Appends to the list without clearing it. An element that is no object still adds an entry,
// filled as from an empty object.
QJsonArray OV_DataParameter::listFromJson(const QJsonArray &array, QList<OV_DataParameter> &list)
{
    for (const QJsonValue &element : array) {
        // Must be a new object on each pass: list entries share their record with it, so one
        // declared outside the loop would leave every entry showing the last element.
        OV_DataParameter parameter;
        fromJson(element.toObject(), parameter);
        list.append(parameter);
    }
    return array;
}

QJsonArray OV_DataParameter::listToJson(const QList<OV_DataParameter> &list)
{
    QJsonArray array;
    for (const OV_DataParameter &parameter : list)
        array.append(toJson(parameter));
    return array;
}
