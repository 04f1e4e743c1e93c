#pragma once

#include "users/OV_AccessRights.h"

#include <QPointer>
#include <QWidget>

#include <initializer_list>

class QAbstractItemView;
class QAction;

// Guards for actions and controls of the desktop program: a guarded action
// or control is disabled, with a tool tip naming its scope, while the
// signed-in user lacks the scope, and follows every change of the rights.
// The slot behind it checks again before it writes:
//     OV_RightsGuard::guardAction(ui->actionTable_Definitions, OV_AccessRights::Scope::DataModel);
//     ...
//     if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
//         return;
namespace OV_RightsGuard {
// While the scope is refused, the action's shortcut (when it has one and a
// widget as parent) answers with the refusal instead of doing nothing.
void guardAction(QAction *action, OV_AccessRights::Scope scope);
// A write control of a window everyone may view. The window's own enabling
// of the control stays in charge while the scope is held; while it is
// refused the control stays disabled whatever the window enables. A window
// that may switch such a control off while it is refused applies its own
// enabling again after a change of the rights (queued, after the guards).
void guardWidget(QWidget *widget, OV_AccessRights::Scope scope);
void guardWidgets(std::initializer_list<QWidget *> widgets, OV_AccessRights::Scope scope);
// A view whose cells write when edited: no editing while the scope is refused.
void guardView(QAbstractItemView *view, OV_AccessRights::Scope scope);
// require() now; a refusal is shown over parent.
bool allowed(QWidget *parent, OV_AccessRights::Scope scope);
// Every write of an item model (its writeCheck) asks allowed() first.
template <class Model> void guardWrites(Model *model, QWidget *parent, OV_AccessRights::Scope scope)
{
    const QPointer<QWidget> over(parent);
    model->writeCheck = [over, scope] { return allowed(over, scope); };
}
} // namespace OV_RightsGuard
