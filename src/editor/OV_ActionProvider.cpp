/*
 * Holds the process-wide provider pointer and the base behaviour of offering no actions.
 */
#include "editor/OV_ActionProvider.h"

namespace {
OV_ActionProvider *actionProviderInstance = nullptr;
} // namespace

OV_ActionProvider::~OV_ActionProvider()
{
    // Clears the pointer only if it is this provider, so one set later stays.
    if (actionProviderInstance == this)
        actionProviderInstance = nullptr;
}

QList<OV_UiAction> OV_ActionProvider::actions(const QString &dataDefId) const
{
    Q_UNUSED(dataDefId);
    return {};
}

OV_ActionProvider *OV_ActionProvider::instance() { return actionProviderInstance; }
void OV_ActionProvider::setInstance(OV_ActionProvider *provider) { actionProviderInstance = provider; }
