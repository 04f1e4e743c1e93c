#pragma once

#include "core/items/OrveloItem.h"
#include "gui/editor/uikit/OV_TreeView.h"

#include <QPointer>
#include <QTableView>

class QAbstractItemModel;
class QMimeData;
class OV_ItemModelBase;
class OV_NewEntryRow;
class OV_TableView;

// What a table view asks of the binding that serves it (OV_ItemObject).
class OV_TableViewHost
{
public:
    virtual ~OV_TableViewHost();
    // The current article has a base article.
    virtual bool isAlternativeMode() const = 0;
    // The view registered under a list-model id, null when none.
    virtual QAbstractItemView *viewForListModelId(const QString &listModelId) const = 0;
    // The description of the UI entry of that list.
    virtual QString listDescription(const QString &listModelId) const = 0;
};

// The editor's table view over a detail list: keeps its view state and header
// state, inserts and deletes entries itself (actions 19 and 20), reports the
// other editor actions, double clicks on reference lists and drops, and gets
// a "+ New entry" row when its list offers inserting.
class OV_TableView : public QTableView
{
    Q_OBJECT
public:
    explicit OV_TableView(QWidget *parent = nullptr);
    ~OV_TableView() override;

    QString dataDefId() const { return m_dataDefId; }
    // Also loads the default actions of the list.
    void setDataDefId(const QString &dataDefId);
    QString parentDataDefId() const { return m_parentDataDefId; }
    void setParentDataDefId(const QString &parentDataDefId) { m_parentDataDefId = parentDataDefId; }
    OV_DataDefinitionParameterList *paramList() const { return m_paramList; }
    void setParamList(OV_DataDefinitionParameterList *paramList) { m_paramList = paramList; }
    QList<OV_UiAction> actions() const { return m_actions; }
    void setActions(const QList<OV_UiAction> &actions);
    QString parentListModelId() const { return m_parentListModelId; }
    void setParentListModelId(const QString &id) { m_parentListModelId = id; }
    OV_TableViewHost *itemObject() const { return m_itemObject; }
    void setItemObject(OV_TableViewHost *itemObject) { m_itemObject = itemObject; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    OV_NewEntryRow *newEntryRow() const;

    // Takes the provider's actions when the view has none and an id.
    void loadDefaultActions();
    bool hasAction(int id) const;

    OV_ViewState &viewState() { return m_viewState; }
    // Applies the read record when it has one entry per model column.
    void applyViewState();

    // The item model behind a view's model, null when it is none.
    static OV_ItemModelBase *itemModel(QAbstractItemView *view, QAbstractItemModel *model);
    QList<OrveloItem *> selectedItems() const;

    void insertEntry();
    void deleteSelectedEntries();

    // Also follows the model: while it has no rows, each column is at least
    // as wide as its header text.
    void setModel(QAbstractItemModel *model) override;

Q_SIGNALS:
    void localActionEvent(QString dataDefId, QString parentDataDefId, OV_DataDefinitionParameterList *pParamList,
                          int actionId, QWidget *pWidget);
    void massDataChange(QString dataDefId, QString parentDataDefId, OV_DataDefinitionParameterList *pParamList,
                        QString input_value);
    void tableViewDoubleClicked(QString dataDefId);
    void mimeDataDroped(QString dataDefId, const QMimeData *pMimeData, QAbstractItemModel *pModel);
    void articleDataChanged();

public Q_SLOTS:
    void insertNewEntry();
    void ourDoubleClick(const QModelIndex &index);
    void myColumnsMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void columnResized(int logicalIndex, int oldSize, int newSize);
    void rowClicked(const QModelIndex &index);
    void columnsSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Asks before the first own entry of an article with a base article;
    // false when the user declines.
    bool confirmAlternativeItems(OV_ItemModelBase *model);
    void attachNewEntryRow();
    void fitHeadersWhenEmpty();

    QString m_parentListModelId;
    QPointer<QAbstractItemView> m_parentView;
    OV_ViewState m_viewState;
    QList<OV_UiAction> m_actions;
    QString m_dataDefId;
    QString m_parentDataDefId;
    OV_DataDefinitionParameterList *m_paramList = nullptr;
    OV_TableViewHost *m_itemObject = nullptr;
    QPointer<OV_NewEntryRow> m_newEntryRow;
    QList<QMetaObject::Connection> m_modelConnections;
    // Set while empty columns are widened: no width the user chose.
    bool m_fittingHeaders = false;
    bool m_shown = false;
    bool m_readOnly = false;
};
