#include "core/datadef/OV_Variable.h"

#include <QSharedData>

class OV_VariableData : public QSharedData
{
public:
    QString name;
    QVariant value;
};

OV_Variable::OV_Variable()
    : r(new OV_VariableData)
{
}

OV_Variable::OV_Variable(const OV_Variable &other) = default;
OV_Variable &OV_Variable::operator=(const OV_Variable &other) = default;
OV_Variable::~OV_Variable() = default;

bool OV_Variable::setValue(int fieldId, const QVariant &value)
{
    if (fieldId == FieldName)
        r->name = value.toString();
    else if (fieldId == FieldValue)
        r->value = value;
    return true;
}

QVariant OV_Variable::value(int fieldId) const
{
    if (fieldId == FieldName)
        return QVariant(r->name);
    if (fieldId == FieldValue)
        return r->value;
    return QVariant();
}

QString OV_Variable::name() const
{
    return r->name;
}

QVariant OV_Variable::variableValue() const
{
    return r->value;
}
