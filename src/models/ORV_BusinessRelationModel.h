#pragma once

#include "core/items/ORV_BusinessRelation.h"

#include <QAbstractItemModel>
#include <QList>

// The business relations as a flat list of eight columns, one per supplier
// text; roles Qt::UserRole + 100 .. + 107 read the same texts by name.
class ORV_BusinessRelationModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { FirstRole = Qt::UserRole + 100, LastRole = FirstRole + ORV_RelationSupplier::TextCount - 1 };

    explicit ORV_BusinessRelationModel(QObject *parent = nullptr);
    ~ORV_BusinessRelationModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

    // The relations shown.
    QList<ORV_BusinessRelation> relations;
};
