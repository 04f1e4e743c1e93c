#include "core/items/OV_UiParameterSet.h"

#include <QSharedData>

#include <map>

class OV_UiParameterSetData : public QSharedData
{
public:
    // A map: pointers handed out by parameter() stay valid while levels are
    // added (a QHash moves its elements when it grows).
    std::map<int, OV_UiParameter> parameters;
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
    return d->parameters.empty();
}

void OV_UiParameterSet::setParameter(int level, const OV_UiParameter &parameter)
{
    d->parameters[level] = parameter;
}

OV_UiParameter *OV_UiParameterSet::parameter(int level)
{
    const auto it = d->parameters.find(level);
    return it == d->parameters.end() ? nullptr : &it->second;
}

const OV_UiParameter *OV_UiParameterSet::parameter(int level) const
{
    const auto it = d->parameters.find(level);
    return it == d->parameters.cend() ? nullptr : &it->second;
}
