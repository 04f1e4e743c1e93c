#pragma once
// The data-definition tree as a drag source for mappings: filtered by a
// case-insensitive wildcard text, and dragging rows without children gives
// "ovDataType" data, a hash from the row's path ("definition,...,field") to
// whether its owner is a detail definition. Rows with children are left
// out of a drag and announced with complexTypeElement.
//
// Given the export mapping's entries by field name, a mapped field shows a
// green mark and, in column 1, the export column it fills.

#include "core/items/ORVMapEntry.h"

#include <QMultiHash>
#include <QSortFilterProxyModel>

class OV_MapExportDataProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    static const QString MimeType;

    explicit OV_MapExportDataProxyModel(QObject *parent = nullptr);

    // "*" any run, "?" one character; an empty text shows everything.
    void setFilterText(const QString &pattern);

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The entry filed under the source item's name whose parent definition
    // is the item's parent ("article" at the top); a default entry if none.
    ORVMapEntry mappedEntry(const QModelIndex &sourceIndex) const;

public Q_SLOTS:
    void mappedDatachanged(const QMultiHash<QString, ORVMapEntry> &mappedSources);

Q_SIGNALS:
    void complexTypeElement(const QModelIndex &index) const;

private:
    QMultiHash<QString, ORVMapEntry> m_mappedSources;
};
