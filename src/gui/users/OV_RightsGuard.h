#pragma once

#include "users/OV_AccessRights.h"

class QAction;
class QWidget;

// Guards for actions of the desktop program: a guarded action is disabled,
// with a tool tip naming its scope, while the signed-in user lacks the
// scope, and follows every change of the rights. The slot behind it checks
// again before it writes:
//     OV_RightsGuard::guardAction(ui->actionTable_Definitions, OV_AccessRights::Scope::DataModel);
//     ...
//     if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
//         return;
namespace OV_RightsGuard {
void guardAction(QAction *action, OV_AccessRights::Scope scope);
// require() now; a refusal is shown over parent.
bool allowed(QWidget *parent, OV_AccessRights::Scope scope);
} // namespace OV_RightsGuard
