#pragma once

#include "core/items/OV_UiParameterSet.h"
#include "editor/OV_UiAction.h"
#include "gui/editor/uikit/OV_ViewState.h"

#include <QList>
#include <QTreeView>

using OV_DataDefinitionParameterList = OV_UiParameterSet;

// The editor's tree view (the classification attributes): keeps its view
// state, offers the list's editor actions in its context menu and reports
// them and double clicks.
class OV_TreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit OV_TreeView(QWidget *parent = nullptr);
    ~OV_TreeView() override;

    QString dataDefId() const { return m_dataDefId; }
    void setDataDefId(const QString &dataDefId);
    QString parentDataDefId() const { return m_parentDataDefId; }
    void setParentDataDefId(const QString &parentDataDefId) { m_parentDataDefId = parentDataDefId; }
    OV_DataDefinitionParameterList *paramList() const { return m_paramList; }
    void setParamList(OV_DataDefinitionParameterList *paramList) { m_paramList = paramList; }
    QList<OV_UiAction> actions() const { return m_actions; }
    void setActions(const QList<OV_UiAction> &actions);
    // Read-only views offer no "Mass data change".
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    OV_ViewState &viewState() { return m_viewState; }
    // Applies the record the form builder read into viewState().
    void applyViewState();

Q_SIGNALS:
    void localActionEvent(QString dataDefId, QString parentDataDefId, OV_DataDefinitionParameterList *pParamList,
                          int actionId, QWidget *pWidget);
    void massDataChange(QString dataDefId, QString parentDataDefId, OV_DataDefinitionParameterList *pParamList,
                        QString input_value);
    void treeViewDoubleClick(QWidget *pWidget);

public Q_SLOTS:
    void ourDoubleClick(const QModelIndex &index);
    void myColumnsMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void columnResized(int logicalIndex, int oldSize, int newSize);
    void rowClicked(const QModelIndex &index);
    void columnsSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);

protected:
    // Right clicks reach the viewport, which hands them on here.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    OV_ViewState m_viewState;
    QList<OV_UiAction> m_actions;
    QString m_dataDefId;
    QString m_parentDataDefId;
    OV_DataDefinitionParameterList *m_paramList = nullptr;
    bool m_readOnly = false;
};
