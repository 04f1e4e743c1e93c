#pragma once
// The entries of an export mapping, one row per export column (the row is
// the column position). Rows come from dragged fields ("ovDataType") and
// move or copy by dragging entries ("ovMapEntry" with "ovIndexRows").
// mappedDataChanged gives the entries by field name after every rebuild.

#include "core/items/ORVMapEntry.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QMultiHash>

class ORVMapEntryModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ORVMapEntryModel(QObject *parent = nullptr);

    void setEntries(const QList<ORVMapEntry> &entries);
    QList<ORVMapEntry> entries() const { return m_entries; }
    bool isModified() const { return m_modified; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

Q_SIGNALS:
    void mappedDataChanged(const QMultiHash<QString, ORVMapEntry> &mappedSources);

private:
    void rebuildMappedSources();
    void renumber();

    bool m_modified = false;
    QList<ORVMapEntry> m_entries;
    QMultiHash<QString, ORVMapEntry> m_mappedSources;
    QHash<int, QString> m_headers;
};
