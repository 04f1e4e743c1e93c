/*
 * Registers the action type and its list with Qt's meta-type system when the application object is
 * constructed.
 */
#include "editor/OV_UiAction.h"

#include <QCoreApplication>

void OV_UiAction::registerMetaTypes()
{
    qRegisterMetaType<OV_UiAction>("OV_UiAction");
    qRegisterMetaType<QList<OV_UiAction>>("QList<OV_UiAction>");
}

namespace {
void uiActionRegisterAtStartup() { OV_UiAction::registerMetaTypes(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(uiActionRegisterAtStartup)
