#pragma once
// The code lists as top rows with the mappings of the current mapping group
// below them; columns: the list's name, the mapping's DataDefId and its
// FieldName. Data-definition fields (of a known definition, known there)
// dropped onto a code-list row ("ovDataType": a hash from
// "definition,...,field" to bool) become new mappings of the current group
// there; they stay in memory until the owner writes mappings(). Removing
// rows removes mapping rows only.

#include "codelists/OV_CodeListTreeItem.h"

#include <QAbstractItemModel>
#include <QUuid>

#include <memory>

class OV_CodeListDataDefModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static const QString MimeType;

    explicit OV_CodeListDataDefModel(QObject *parent = nullptr);
    ~OV_CodeListDataDefModel() override;

    // Takes the tree over (code-list nodes, built by the owner).
    void setRootItem(OV_CodeListTreeItem *root);
    OV_CodeListTreeItem *rootItem() const { return m_root.get(); }
    OV_CodeListTreeItem *node(const QModelIndex &index) const;

    void setCurrentGroup(const QUuid &groupId) { m_groupId = groupId; }
    QUuid currentGroup() const { return m_groupId; }

    QList<OV_CodeListMapping> mappings() const;
    void setMappings(const QList<OV_CodeListMapping> &mappings);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    std::unique_ptr<OV_CodeListTreeItem> m_root;
    QList<int> m_columns;
    QUuid m_groupId;
};
