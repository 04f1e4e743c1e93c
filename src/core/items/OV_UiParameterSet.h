#pragma once

#include "core/items/OV_UiParameter.h"

#include <QExplicitlySharedDataPointer>
#include <QMetaType>

class OV_UiParameterSetData;

// The UI parameters of one data-definition path: at most one parameter per
// path level (level 0 at the item where a walk starts). Copies share one
// record, so a parameter set through one copy shows in all of them.
class OV_UiParameterSet
{
public:
    OV_UiParameterSet();
    OV_UiParameterSet(const OV_UiParameterSet &other);
    OV_UiParameterSet &operator=(const OV_UiParameterSet &other);
    ~OV_UiParameterSet();

    bool isEmpty() const;
    // Stores the parameter for the level, replacing the one held there.
    void setParameter(int level, const OV_UiParameter &parameter);
    // The parameter stored for the level, none when the level holds none;
    // asking never adds a level. The pointer refers into the set.
    OV_UiParameter *parameter(int level);
    const OV_UiParameter *parameter(int level) const;

private:
    QExplicitlySharedDataPointer<OV_UiParameterSetData> d;
};

// The editor's controls and signals name the set by this name.
using OV_DataDefinitionParameterList = OV_UiParameterSet;

Q_DECLARE_METATYPE(OV_UiParameterSet *)
