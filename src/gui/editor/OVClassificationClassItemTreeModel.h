#pragma once

#include "models/OV_TreeItemModel.h"

#include <QList>
#include <QSortFilterProxyModel>

// The classes of a class system as a tree of OV_ClassificationClassItem
// nodes, in two columns: class code (10310) and name (10312).
class OVClassificationClassItemTreeModel : public OV_TreeItemModel
{
    Q_OBJECT
public:
    enum Field { FieldClassCode = 10310, FieldName = 10312 };

    explicit OVClassificationClassItemTreeModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int m_dataDefNo = 0;
};

// Sorts the class tree; filters on class code and name once a pattern is set
// (a class shows with its ancestors).
class ClassficationClassSotFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ClassficationClassSotFilterProxyModel(QObject *parent = nullptr);

    QList<int> filterFields() const { return m_filterFields; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QList<int> m_filterFields;
};
