#pragma once

#include "core/items/OV_TreeItem.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class Orvelo_DB_BaseObject;

// The item model over a tree of OV_TreeItem nodes. An index's internal
// pointer is its node; an invalid index stands for the (invisible) root.
// Column c of a node shows field columnTable[node.dataDefNo()][c]; roles
// from Qt::UserRole (256) on address the field of that id directly.
// Subclasses fill the tables in their constructors and override saveItem to
// write an edited node.
class OV_TreeItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit OV_TreeItemModel(QObject *parent = nullptr);
    ~OV_TreeItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // One row moves per call.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

    virtual void setParentValue(const QVariant &value);
    virtual void setParentField(int fieldId);
    // Writes an edited node; the base writes nothing and answers false.
    virtual bool saveItem(OV_TreeItem *item);

    // Replaces the root within a model reset.
    void setRootItem(const OV_TreeItemPtr &item);
    OV_TreeItem *rootItem() const { return m_root.data(); }
    QList<int> valuesForKey(int dataDefNo) const { return m_columnTable.value(dataDefNo); }
    QHash<int, QString> headerTexts() const { return m_headerTexts; }
    QVariant parentValue() const { return m_parentValue; }
    void setDefaultValues(const QHash<int, QVariant> &values) { m_defaultValues = values; }
    QModelIndex indexForItem(OV_TreeItem *item) const;
    // Inserts one node under parent at row (appended past the end).
    bool insertItem(int row, const OV_TreeItemPtr &item, const QModelIndex &parent = QModelIndex());
    // Removes one node; false outside the parent's children.
    bool removeItem(int row, const QModelIndex &parent = QModelIndex());
    // The node of an index; the root for an invalid one.
    OV_TreeItem *itemFor(const QModelIndex &index) const;

Q_SIGNALS:
    void error(QString error, QString errorDetails, int errorId);
    void restoreExpanded();

protected:
    // The column list of a node's data definition; null when there is none.
    const QList<int> *columnsOf(const OV_TreeItem *node) const;

    QHash<int, QString> m_headerTexts;
    QHash<int, QList<int>> m_columnTable;
    Orvelo_DB_BaseObject *m_dbObject = nullptr;
    int m_manualSave = 0;
    int m_checkColumn = -1;
    int m_headerKey = 0;
    int m_columnCount = 1;
    QVariant m_parentValue;
    int m_parentField = -1;
    QHash<int, QVariant> m_defaultValues;
    OV_TreeItemPtr m_root;
};
