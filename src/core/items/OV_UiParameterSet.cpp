#include "core/items/OV_UiParameterSet.h"

#include <QHash>
#include <QSharedData>

class OV_UiParameterSetData : public QSharedData
{
public:
    QHash<int, OV_UiParameter> parameters;
};

OV_UiParameterSet::OV_UiParameterSet()
    : d(new OV_UiParameterSetData)
{
}

OV_UiParameterSet::OV_UiParameterSet(const OV_UiParameterSet &other) = default;
OV_UiParameterSet &OV_UiParameterSet::operator=(const OV_UiParameterSet &other) = default;
OV_UiParameterSet::~OV_UiParameterSet() = default;

bool OV_UiParameterSet::isEmpty() const
{
    return d->parameters.isEmpty();
}

void OV_UiParameterSet::setParameter(int level, const OV_UiParameter &parameter)
{
    d->parameters.insert(level, parameter);
}

OV_UiParameter *OV_UiParameterSet::parameter(int level)
{
    const auto it = d->parameters.find(level);
    return it == d->parameters.end() ? nullptr : &it.value();
}

const OV_UiParameter *OV_UiParameterSet::parameter(int level) const
{
    const auto it = d->parameters.constFind(level);
    return it == d->parameters.constEnd() ? nullptr : &it.value();
}
