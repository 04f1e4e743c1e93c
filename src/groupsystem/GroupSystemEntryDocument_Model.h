#pragma once
// The document rows of a group-system entry: Sequence, DocumentGroup,
// Source, DocumentType and Description. Without a table object the rows
// stay in memory; with one, edits and removals are written at once.

#include "core/items/OrveloItem.h"
#include "models/OV_ItemModel.h"

#include <QSortFilterProxyModel>

class GroupSystemEntryDocument_Model : public OV_ItemModel<OrveloItem>
{
    Q_OBJECT
public:
    explicit GroupSystemEntryDocument_Model(QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The field id of a column of "GroupSystemEntryDocument".
    static int field(const QString &name);
    // The largest Sequence of the rows, at least 0.
    int largestSequence() const;
    // Rows already written appended, and rows already deleted taken out,
    // without writing.
    void appendStored(const QList<OrveloItem> &stored);
    void dropRows(QList<int> rowNumbers);
};

class GroupSystemEntryDocument_ProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
};
