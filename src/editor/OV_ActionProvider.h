#pragma once

#include "editor/OV_UiAction.h"

#include <QList>
#include <QString>

// Tells the editor's list views which actions they offer for a data
// definition. The base offers none. One provider serves the process; it is
// set once by the window that loads the UI description.
class OV_ActionProvider
{
public:
    virtual ~OV_ActionProvider();

    virtual QList<OV_UiAction> actions(const QString &dataDefId) const;
    QList<OV_UiAction> actionsFor(const QString &dataDefId) const { return actions(dataDefId); }

    // The process-wide provider; null until one is set. Not owned.
    static OV_ActionProvider *instance();
    static void setInstance(OV_ActionProvider *provider);
};
