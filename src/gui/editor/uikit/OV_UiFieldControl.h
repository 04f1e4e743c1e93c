#pragma once

#include "core/items/OV_UiParameterSet.h"
#include "editor/OV_UiAction.h"

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMenu;

// The identity every input control of the article editor carries: the field
// it shows, the definition holding that field, the parameter list of the
// field's path (not owned) and whether it refuses mass changes. Also the
// context-menu entries the controls share.
class OV_UiFieldControl
{
public:
    virtual ~OV_UiFieldControl() = default;

    QString dataDefId() const { return m_dataDefId; }
    void setDataDefId(const QString &id) { m_dataDefId = id; }
    QString parentDataDefId() const { return m_parentDataDefId; }
    void setParentDataDefId(const QString &id) { m_parentDataDefId = id; }
    OV_DataDefinitionParameterList *paramList() const { return m_paramList; }
    void setParamList(OV_DataDefinitionParameterList *list) { m_paramList = list; }
    // A read-only field offers no "Mass data change".
    bool isFieldReadOnly() const { return m_fieldReadOnly; }
    void setFieldReadOnly(bool on) { m_fieldReadOnly = on; }

    // The editor actions in menu order.
    QList<OV_UiAction> actions() const { return m_actions; }
    void setActions(const QList<OV_UiAction> &actions);

    // The menu title of an action id; empty when the action table has none.
    static QString actionTitle(int actionId);

protected:
    // Appends "Mass data change" unless the field is read-only.
    QAction *addMassChangeEntry(QMenu *menu) const;
    // Appends one entry per editor action; the entries map to their ids.
    QHash<QAction *, int> addActionEntries(QMenu *menu) const;

private:
    QString m_dataDefId;
    QString m_parentDataDefId;
    OV_DataDefinitionParameterList *m_paramList = nullptr;
    bool m_fieldReadOnly = false;
    QList<OV_UiAction> m_actions;
};
