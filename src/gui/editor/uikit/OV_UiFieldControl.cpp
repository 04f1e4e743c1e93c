#include "gui/editor/uikit/OV_UiFieldControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

QString OV_UiFieldControl::actionTitle(int actionId)
{
    Q_UNUSED(actionId)
    return QString();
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
    for (int id : m_actionIds)
        entries.insert(menu->addAction(actionTitle(id)), id);
    return entries;
}
