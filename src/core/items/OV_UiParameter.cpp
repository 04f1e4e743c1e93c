/*
 * Keeps a parameter's id, value and type in an implicitly shared record and converts single
 * parameters and whole lists to and from JSON. Getters read the shared record; setters and
 * fromJson() write through the QSharedDataPointer, whose non-const access first gives this copy a
 * record of its own. Two static tables translate type names to numbers and back.
 */
#include "core/items/OV_UiParameter.h"

#include "core/items/OV_NameTable.h"

#include <QJsonValue>
#include <QSharedData>

class OV_UiParameterData : public QSharedData
{
public:
    QString id;
    QVariant value;
    QString type;
};

namespace {
const QString kId = QStringLiteral("id");
const QString kValue = QStringLiteral("value");
const QString kType = QStringLiteral("type");
}

OV_UiParameter::OV_UiParameter()
    : d(new OV_UiParameterData)
{
}

// Defaulted in this file because the record type is complete here, while the header only declares
// it.
OV_UiParameter::OV_UiParameter(const OV_UiParameter &other) = default;
OV_UiParameter &OV_UiParameter::operator=(const OV_UiParameter &other) = default;
OV_UiParameter::~OV_UiParameter() = default;

QString OV_UiParameter::id() const { return d->id; }
void OV_UiParameter::setId(const QString &id) { d->id = id; }
QVariant OV_UiParameter::value() const { return d->value; }
void OV_UiParameter::setValue(const QVariant &value) { d->value = value; }
QString OV_UiParameter::type() const { return d->type; }

void OV_UiParameter::fromJson(const QJsonObject &object)
{
    d->id = object.value(kId).toString();
    d->value = object.value(kValue).toString();
    d->type = object.value(kType).toString();
}

QJsonObject OV_UiParameter::toJson() const
{
    QJsonObject object;
    object.insert(kId, d->id);
    // The value goes out as text, so a number 5 set through setValue() comes back from JSON as the
    // text "5".
    object.insert(kValue, d->value.toString());
    object.insert(kType, d->type);
    return object;
}

QList<OV_UiParameter> OV_UiParameter::listFromJson(const QJsonArray &array)
{
    QList<OV_UiParameter> parameters;
    parameters.reserve(array.size());
    for (const QJsonValue &element : array) {
        OV_UiParameter parameter;
        // An element that is no object becomes an empty object, so it still yields a parameter and
        // the list keeps the array's length and positions.
        parameter.fromJson(element.toObject());
        parameters.append(parameter);
    }
    return parameters;
}

QJsonArray OV_UiParameter::listToJson(const QList<OV_UiParameter> &parameters)
{
    QJsonArray array;
    for (const OV_UiParameter &parameter : parameters)
        array.append(parameter.toJson());
    return array;
}

const QHash<QString, int> &uiParameterTypeByName()
{
    static const QHash<QString, int> table = {{QStringLiteral("None"), 0},
                                              {QStringLiteral("Language"), 1}};
    return table;
}

const QHash<int, QString> &uiParameterTypeNames()
{
    // Derived from the name table, so a type added there shows up here as well.
    static const QHash<int, QString> table = OV_NameTable::reversed(uiParameterTypeByName());
    return table;
}
