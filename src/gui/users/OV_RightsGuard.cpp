#include "gui/users/OV_RightsGuard.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace OV_RightsGuard {

void guardAction(QAction *action, OV_AccessRights::Scope scope)
{
    OV_AccessRights *rights = OV_AccessRights::instance();
    const QString ownTip = action->toolTip();
    const QPointer<QAction> guarded(action);
    const auto apply = [guarded, scope, rights, ownTip] {
        if (!guarded)
            return;
        const bool refused = !rights->may(scope);
        // Only what the guard turned off is turned on again.
        if (refused) {
            if (guarded->isEnabled())
                guarded->setProperty("ivRightsDisabled", true);
            guarded->setEnabled(false);
            guarded->setToolTip(OV_AccessRights::refusalText(scope));
        } else {
            if (guarded->property("ivRightsDisabled").toBool()) {
                guarded->setProperty("ivRightsDisabled", false);
                guarded->setEnabled(true);
            }
            if (guarded->toolTip() == OV_AccessRights::refusalText(scope))
                guarded->setToolTip(ownTip);
        }
    };
    QObject::connect(rights, &OV_AccessRights::changed, action, apply);
    apply();
}

bool allowed(QWidget *parent, OV_AccessRights::Scope scope)
{
    const QString refusal = OV_AccessRights::instance()->require(scope);
    if (refusal.isEmpty())
        return true;
    QMessageBox::warning(parent, QCoreApplication::translate("OV_RightsGuard", "Access rights"), refusal);
    return false;
}

} // namespace OV_RightsGuard
