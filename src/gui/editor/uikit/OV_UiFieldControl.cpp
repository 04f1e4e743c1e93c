#include "gui/editor/uikit/OV_UiFieldControl.h"

#include "articletools/OV_Actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

QString OV_UiFieldControl::actionTitle(int actionId)
{
    return OV_Actions::actionTitle(actionId);
}

void OV_UiFieldControl::setActions(const QList<OV_UiAction> &actions)
{
    // A list sharing the current data changes nothing.
    if (!actions.isSharedWith(m_actions))
        m_actions = actions;
}

QAction *OV_UiFieldControl::addMassChangeEntry(QMenu *menu) const
{
    if (m_fieldReadOnly)
        return nullptr;
    return menu->addAction(QCoreApplication::translate("OV_UiFieldControl", "Mass data change"));
}

QHash<QAction *, int> OV_UiFieldControl::addActionEntries(QMenu *menu) const
{
    QHash<QAction *, int> entries;
    for (const OV_UiAction &action : m_actions)
        entries.insert(menu->addAction(actionTitle(action.id)), action.id);
    return entries;
}
